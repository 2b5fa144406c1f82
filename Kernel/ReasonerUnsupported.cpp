// The tester's meeting points with nominals and data nodes. Neither is in
// place yet: every path that needs one of them refuses with an EKerrow naming
// what is missing, so that no test is ever answered as if the construct were
// not there.
#include "Reasoner.h"

namespace
{
[[noreturn]] void refuse(const char* what)
{
	throw EKerrow(std::string(what) + " are not supported yet");
}
}

// --- nominals ---

// The nominal cloud is built lazily by the rules that meet an individual;
// with those rules refusing, no individual ever gets a node, so the list of
// individuals and their nodes stays empty and clearing it is a no-op.
void DlSatTester::initNominalVector()
{
	nominals.clear();
}

void DlSatTester::clearNominalCloud()
{
}

tacticUsage DlSatTester::commonTacticBodySingleton(const DLVertex& /*v*/)
{
	refuse("nominals");
}

tacticUsage DlSatTester::commonTacticBodyValue(const TRole* /*R*/, const TIndividual* /*nom*/)
{
	refuse("nominals");
}

bool DlSatTester::consistentNominalCloud()
{
	refuse("nominals");
}

// --- data nodes ---

tacticUsage DlSatTester::checkDataClash(DlCompletionTree* /*node*/)
{
	refuse("data values and datatypes");
}
