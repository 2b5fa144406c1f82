// The tester's meeting point with data nodes. It is not in place yet: every
// path that needs it refuses with an EKerrow naming what is missing, so that
// no test is ever answered as if the construct were not there. (Nominals are
// in Kernel/NominalReasoner.cpp.)
#include "Reasoner.h"

namespace
{
[[noreturn]] void refuse(const char* what)
{
	throw EKerrow(std::string(what) + " are not supported yet");
}
}

// --- data nodes ---

tacticUsage DlSatTester::checkDataClash(DlCompletionTree* /*node*/)
{
	refuse("data values and datatypes");
}
