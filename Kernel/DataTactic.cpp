// The tester's meeting point with data nodes. A data node stands for one
// data value; its label is a boolean combination of datatypes, values and
// restricted datatypes, whose values are computed exactly as a set
// (disjunctions and complements included, so nothing branches here). Data
// nodes of one parent that must differ (an at-least restriction's
// successors, successors over disjoint data roles) must find distinct
// values, which counts values of finite ranges.
#include "Reasoner.h"

#include <algorithm>
#include <optional>

#include "DistinctValues.h"
#include "dlTBox.h"
#include "tRole.h"

namespace
{
[[noreturn]] void refuseInDataRange(const std::string& what)
{
	throw EKerrow("Kerrow Kernel: " + what + " in a data range is not supported");
}
}

const DataValueSet& DlSatTester::dataValuesOf(DagIndex c)
{
	auto found = dataValueCache.find(c);
	if (found != dataValueCache.end())
		return found->second;

	DataValueSet values;
	const DagIndex positive = c > 0 ? c : -c;
	const DLVertex& v = vertexOf(positive);
	if (positive == dagTop)
		values = DataValueSet::allValues();
	else if (isDataTag(v.getTag()))
	{
		const auto* entry = static_cast<const TDataEntry*>(v.getConcept());
		if (!entry->getValues())
			refuseInDataRange(std::string("datatype ") + entry->getName());
		values = *entry->getValues();
	}
	else if (v.getTag() == dtAnd)
	{
		values = DataValueSet::allValues();
		for (DagIndex part : v)
			values = values.intersect(dataValuesOf(part));
	}
	else
		refuseInDataRange(std::string("a concept of kind ") + v.getTagName());
	if (c < 0)
		values = values.complement();
	return dataValueCache.emplace(c, std::move(values)).first->second;
}

DataValueSet DlSatTester::dataValuesOfNode(const DlCompletionTree* node, depSet_bdd& dep)
{
	// the first concept's values to start with, not every value: an
	// intersection with all strings is an automaton product, and most data
	// nodes hold one value and its datatype
	std::optional<DataValueSet> values;
	const CGLabel& label = node->getLabel();
	for (const CWDArray* part : {&label.getSimpleLabel(), &label.getComplexLabel()})
		for (const ConceptWDep& c : *part)
		{
			values = values ? values->intersect(dataValuesOf(c.bp())) : dataValuesOf(c.bp());
			dep.add(c.getDep());
			if (values->empty())
				return *values;	// the concepts so far are the reason
		}
	return values ? *values : DataValueSet::allValues();
}

tacticUsage DlSatTester::checkDataClash(DlCompletionTree* Node)
{
	kr_assert(Node && Node->isDataNode());
	depSet_bdd dep;
	if (dataValuesOfNode(Node, dep).empty())
		return reportClash(dep, "data");
	return checkDistinctDataValues(Node);
}

tacticUsage DlSatTester::checkDistinctDataValues(DlCompletionTree* Node)
{
	// the data nodes of each parent, with the arc that leads to each
	for (const DlCompletionTreeArc* up : Node->getParents())
	{
		if (!up->isValid())
			continue;
		const DlCompletionTree* parent = up->getArcEnd();
		std::vector<const DlCompletionTreeArc*> arcs;
		std::vector<const DlCompletionTree*> nodes;
		for (const DlCompletionTreeArc* arc : parent->getChildren())
		{
			const DlCompletionTree* child = arc->getArcEnd();
			if (!arc->isValid() || !child->isDataNode() || child->isPBlocked())
				continue;
			arcs.push_back(arc);
			if (std::find(nodes.begin(), nodes.end(), child) == nodes.end())
				nodes.push_back(child);
		}
		if (nodes.size() < 2)
			continue;

		auto indexOf = [&](const DlCompletionTree* n) {
			return static_cast<unsigned>(std::find(nodes.begin(), nodes.end(), n) - nodes.begin());
		};
		depSet_bdd dep;
		std::vector<std::pair<unsigned, unsigned>> different;
		// nodes sharing an inequality number must differ
		std::unordered_map<DagIndex, std::vector<std::pair<unsigned, const ConceptWDep*>>> byNumber;
		for (unsigned a = 0; a < nodes.size(); ++a)
			for (const ConceptWDep& e : nodes[a]->getIR())
				byNumber[e.conceptIndex].emplace_back(a, &e);
		for (const auto& [number, members] : byNumber)
			for (std::size_t x = 0; x < members.size(); ++x)
				for (std::size_t y = x + 1; y < members.size(); ++y)
				{
					different.emplace_back(members[x].first, members[y].first);
					dep.add(members[x].second->getDep());
					dep.add(members[y].second->getDep());
				}
		for (std::size_t x = 0; x < arcs.size(); ++x)
			for (std::size_t y = x + 1; y < arcs.size(); ++y)
			{
				const TRole* R = arcs[x]->getRole();
				const TRole* S = arcs[y]->getRole();
				if (R->isDisjoint() && R->isDisjoint(S))
				{
					different.emplace_back(indexOf(arcs[x]->getArcEnd()), indexOf(arcs[y]->getArcEnd()));
					dep.add(arcs[x]->getDep());
					dep.add(arcs[y]->getDep());
				}
			}
		if (different.empty())
			continue;
		std::vector<DataValueSet> sets;
		for (const DlCompletionTree* n : nodes)
			sets.push_back(dataValuesOfNode(n, dep));
		if (!distinctValuesExist(sets, different))
			return reportClash(dep, "distinct data values");
	}
	return utDone;
}
