/*
 * Keeps copies of node labels from completion graphs and finds a stored label that contains a
 * given one. Recording copies a node's concepts into a stand-alone summary node and lists its
 * index under each concept; lookup uses those lists to choose few summaries to compare. Both the
 * number of summaries and the comparisons per lookup are bounded, so a null answer does not prove
 * that no cover exists.
 */
#include "SatLabelCache.h"

#include <algorithm>

#include "dlCompletionGraph.h"
#include "dlCompletionTreeArc.h"

// A covering summary appears in the list of every concept of the label, so searching the shortest
// list is enough: with lists of 40 and 2 entries, only 2 are candidates. A concept with no list
// rules out a cover, and an empty label also gives null.
const std::vector<unsigned>* SatLabelCache::candidates(const CGLabel& label) const
{
	const std::vector<unsigned>* best = nullptr;
	auto narrow = [&](const CWDArray& part) {
		for (const ConceptWDep& c : part)
		{
			auto it = byConcept.find(c.conceptIndex);
			if (it == byConcept.end())
				return false;
			if (best == nullptr || it->second.size() < best->size())
				best = &it->second;
		}
		return true;
	};
	if (!narrow(label.getSimpleLabel()) || !narrow(label.getComplexLabel()))
		return nullptr;
	return best;
}

DlCompletionTree* SatLabelCache::findCover(const CGLabel& label) const
{
	const std::vector<unsigned>* list = candidates(label);
	if (list == nullptr)
		return nullptr;
	unsigned compared = 0;
	// newest first: later labels come from later, usually larger, tests
	for (auto i = list->rbegin(); i != list->rend() && compared < maxCompared; ++i, ++compared)
		if (label <= summaries[*i]->getLabel())
			return summaries[*i].get();
	return nullptr;
}

void SatLabelCache::add(const DlCompletionTree* node, bool edgesKnown)
{
	auto summary = std::make_unique<DlCompletionTree>(0, summarySession);
	summary->init(0);
	CGLabel& label = summary->getLabel();
	const unsigned index = static_cast<unsigned>(summaries.size());
	// the tags only choose the part of the label: any simple and any complex one
	for (const ConceptWDep& c : node->getLabel().getSimpleLabel())
	{
		label.add(c.conceptIndex, depSet_bdd(), dtPrimConcept);
		byConcept[c.conceptIndex].push_back(index);
	}
	for (const ConceptWDep& c : node->getLabel().getComplexLabel())
	{
		label.add(c.conceptIndex, depSet_bdd(), dtAll);
		byConcept[c.conceptIndex].push_back(index);
	}
	if (edgesKnown)
	{
		// The lookup creates the entry even when no arc is valid, so an empty list means no
		// successors, while a missing entry means the edges are unknown.
		std::vector<const TRole*>& roles = successorRoles[summary.get()];
		for (const DlCompletionTreeArc* arc : node->getChildren())
			if (arc->isValid())
				roles.push_back(arc->getRole());
	}
	summaries.push_back(std::move(summary));
}

// The covered list must be sorted by pointer, as binary_search requires.
void SatLabelCache::record(const DlCompletionGraph& graph, bool withRoot,
	const std::vector<const DlCompletionTree*>& covered)
{
	for (unsigned i = withRoot ? 0 : 1; i < graph.size() && summaries.size() < maxSummaries; ++i)
	{
		const DlCompletionTree* n = graph.getNode(i);
		if (n->isNominalNode() || n->isDataNode() || n->isPBlocked() || n->isCached() || n->isBlocked())
			continue;
		if (n->getLabel().getSimpleLabel().empty() && n->getLabel().getComplexLabel().empty())
			continue;
		if (findCover(n->getLabel()) == nullptr)
			add(n, !std::binary_search(covered.begin(), covered.end(), n));
	}
}
