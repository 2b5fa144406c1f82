// Labels of nodes known to be satisfiable, kept across the tests of one
// tester. A node of a finished, clash-free graph that was expanded fully
// (not blocked, merged away or closed by caches) has a model: its subtree,
// with blocked nodes taking their blockers' models. Without inverse roles and
// nominals nothing outside that subtree constrains it, so in a later test a
// node whose label is covered by such a label needs no successors of its own:
// it is blocked by a summary node that holds the recorded label.
#ifndef KERROW_SATLABELCACHE_H
#define KERROW_SATLABELCACHE_H

#include <memory>
#include <unordered_map>
#include <vector>

#include "dlCompletionTree.h"

class DlCompletionGraph;

class SatLabelCache
{
	/// what the summary nodes share (they are never worked on: only compared)
	DlNodeSession summarySession;
	/// summary nodes: id 0 (older than every node that has a parent), never
	/// blocked, cached or merged, their labels without dependencies
	std::vector<std::unique_ptr<DlCompletionTree>> summaries;
	/// for each concept, the summaries whose labels hold it
	std::unordered_map<DagIndex, std::vector<unsigned>> byConcept;
	/// for each summary, the roles of the arcs to the recorded node's
	/// successors: with the label, what a model cache of that node holds
	std::unordered_map<const DlCompletionTree*, std::vector<const TRole*>> successorRoles;

	/// the summaries that hold every concept of label, as the shortest
	/// candidate list (null when some concept is in no summary)
	const std::vector<unsigned>* candidates(const CGLabel& label) const;
	/// EDGESKNOWN: every successor of NODE has its arc (no cover stands for one)
	void add(const DlCompletionTree* node, bool edgesKnown);

public:
	/// how many labels one cache keeps, and how many of them one search looks at
	static constexpr unsigned maxSummaries = 8192;
	static constexpr unsigned maxCompared = 64;

	/// a summary whose label covers label, or null
	DlCompletionTree* findCover(const CGLabel& label) const;
	/// records the label of every fully expanded node of a finished graph that
	/// no recorded label covers yet; the root only withRoot (the root of a
	/// subsumption test holds its question, C and not D, met nowhere again);
	/// the nodes of COVERED (sorted) keep no successor roles: a cover stands
	/// for one of their successors, which has no arc
	void record(const DlCompletionGraph& graph, bool withRoot, const std::vector<const DlCompletionTree*>& covered);
	unsigned size() const { return static_cast<unsigned>(summaries.size()); }
	/// the roles of the arcs to the successors of the node recorded as
	/// SUMMARY, or null when SUMMARY is not one of this cache's summaries
	const std::vector<const TRole*>* getSuccessorRoles(const DlCompletionTree* summary) const
	{
		auto it = successorRoles.find(summary);
		return it == successorRoles.end() ? nullptr : &it->second;
	}
	void clear()
	{
		summaries.clear();
		byConcept.clear();
		successorRoles.clear();
	}
};

#endif
