// The tester's meeting point with data nodes: the clash test over a data
// node's label, run whenever the label changes.
#include "Reasoner.h"

#include "dlTBox.h"

namespace
{
[[noreturn]] void refuseInDataRange(const char* what)
{
	throw EKerrow(std::string("Kerrow Kernel: ") + what + " in a data range are not supported yet");
}
}

void DlSatTester::initDataTypeReasoner()
{
	tBox.getDataTypeCenter()->initDataTypeReasoner(DTReasoner);
}

tacticUsage DlSatTester::addDataConcept(const ConceptWDep& c)
{
	// data nodes never reach the ToDo list, so a conjunction of data ranges
	// is opened here; conjunctions nest through named ranges, hence a stack
	dataConcepts.clear();
	dataConcepts.push_back(c);
	while (!dataConcepts.empty())
	{
		const ConceptWDep cur = dataConcepts.back();
		dataConcepts.pop_back();
		const DLVertex& v = vertexOf(cur.bp());
		if (isDataTag(v.getTag()))
		{
			if (DTReasoner.addDataEntry(cur))
				return utClash;
			continue;
		}
		if (v.getTag() != dtAnd)
			refuseInDataRange("concepts other than datatypes, values and their conjunctions");
		if (cur.bp() < 0)
			refuseInDataRange("disjunctions");
		for (auto p = v.end(); p != v.begin();)
		{
			const DagIndex part = *--p;
			if (part == dagBottom)
				return reportClash(cur.getDep(), "data");
			if (part != dagTop)
				dataConcepts.emplace_back(part, cur.getDep());
		}
	}
	return utDone;
}

tacticUsage DlSatTester::checkDataClash(DlCompletionTree* Node)
{
	kr_assert(Node && Node->isDataNode());
	if (!Node->getLabel().getComplexLabel().empty())
		refuseInDataRange("value and at-most restrictions");

	DTReasoner.clear();
	for (const ConceptWDep& c : Node->getLabel().getSimpleLabel())
		if (addDataConcept(c) == utClash)
			return utClash;
	if (DTReasoner.checkClash())
		return utClash;

	// a data node that must differ from other data nodes is tested alone:
	// that is only sound while it has more values to choose from than any
	// number restriction can ask for
	if (!Node->getIR().empty() && DTReasoner.hasFiniteValueSpace())
		throw EKerrow("Kerrow Kernel: several distinct values of a finite data range are not supported yet");
	return utDone;
}
