// The full model cache: what the root of a model holds about concept names
// and singletons (positively and negatively), which roles it has edges for,
// which roles its value, at-most and irreflexivity restrictions constrain,
// and which top functional roles its edges use. Two such summaries merge into
// a model of both when no name is held with both signs and no edge of one can
// be touched by a restriction of the other.
#ifndef KERROW_MODELCACHEVASK_H
#define KERROW_MODELCACHEVASK_H

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "DagIndex.h"
#include "modelCacheInterface.h"

class DLDag;
class DLVertex;
class DlCompletionTree;
class DlCompletionTreeArc;
class TRole;
class CWDArray;
class modelCacheSingleton;

/// a set of ints kept sorted and free of duplicates
typedef std::vector<int> cacheIndexSet;

template<class Set>
bool set_contains(const Set& set, const typename Set::value_type& x)
{
	return std::binary_search(set.begin(), set.end(), x);
}

/// whether two sorted sets share an element; linear in their sizes
template<class Set>
bool sets_intersect(const Set& a, const Set& b)
{
	auto p = a.begin(), q = b.begin();
	while (p != a.end() && q != b.end())
	{
		if (*p < *q)
			++p;
		else if (*q < *p)
			++q;
		else
			return true;
	}
	return false;
}

class modelCacheVask : public modelCacheInterface
{
public:
	static constexpr int cacheType = 3;

	/// a neighbour of the summarised root: the roles of the arcs to it (as
	/// seen from the root) and the summary of its own model. Kept for the roots of satisfiability tests, so that
	/// a value restriction over roles the root has edges for can still be
	/// checked against the neighbours instead of refusing the merge.
	struct Neighbour
	{
		std::vector<const TRole*> roles;
		/// the summary of the neighbour's own model (its subtree's root, its
		/// blocker, or the caches that closed it); none when not known
		std::shared_ptr<const modelCacheVask> summary;
	};

protected:
	/// positive concept names and singletons
	cacheIndexSet posConcepts;
	/// names and singletons whose complement is present
	cacheIndexSet negConcepts;
	/// ids of the roles of the edges and at-least restrictions, with ancestors
	cacheIndexSet existsRoles;
	/// ids of the roles constrained by value, at-most and irreflexivity
	cacheIndexSet forallRoles;
	/// ids of the top functional roles among existsRoles
	cacheIndexSet funcRoles;
	modelCacheState curState = mcsSat;
	/// no fact of the summary rests on a branching choice
	bool isDeterministic = true;
	/// scratch space for unions, so that a reused cache stops allocating
	cacheIndexSet unionBuffer;
	/// the root's neighbours, when recorded (see recordNeighbours)
	std::vector<Neighbour> neighbours;
	bool neighboursKnown = false;

	static void addToSet(cacheIndexSet& set, int x);
	void uniteInto(cacheIndexSet& set, const cacheIndexSet& other);

	void initCacheByLabel(const DLDag& dag, const DlCompletionTree* node, const std::vector<DagIndex>& everywhere);
	void processEdgeInterval(const std::vector<DlCompletionTreeArc*>& arcs);
	void processConcept(const DLVertex& v, DagIndex c);
	void processLabelInterval(const DLDag& dag, const CWDArray& label, const std::vector<DagIndex>& everywhere);
	void processAutomaton(const DLVertex& v);

public:
	/// an empty summary
	explicit modelCacheVask(bool nominal) : modelCacheInterface(nominal) {}
	/// the summary of NODE's label and arcs. EVERYWHERE (sorted) lists the
	/// value restrictions that every node's label holds; they constrain no
	/// merge, as the other model's root holds them and satisfied them there
	modelCacheVask(const DLDag& dag, const DlCompletionTree* node, bool nominal,
		const std::vector<DagIndex>& everywhere = {});

	/// back to an empty, deterministic summary; keeps the sets' storage
	void clear(bool nominal);

	modelCacheState getState() const override;
	modelCacheState canMerge(const modelCacheInterface* other) const override;
	int getCacheType() const override { return cacheType; }
	bool shallowCache() const override { return existsRoles.empty(); }

	/// adds OTHER's model to this one; the joint state
	modelCacheState merge(const modelCacheInterface* other);
	modelCacheState isMergableSingleton(const modelCacheSingleton* s) const;
	modelCacheState isMergableVask(const modelCacheVask* other) const;

	/// the roles of NODE's parent and child arcs
	void initRolesFromArcs(const DlCompletionTree* node);
	/// the summary of a neighbour's model, or none when it is not known
	using NeighbourSummariser = std::function<std::shared_ptr<const modelCacheVask>(const DlCompletionTree*)>;
	/// keeps NODE's neighbours and their summaries; gives up (and keeps
	/// none) past LIMIT neighbours, on an arc from NODE to itself or to a
	/// nominal node
	void recordNeighbours(const DlCompletionTree* node, size_t limit, const NeighbourSummariser& summarise);
	/// whether the neighbours were recorded
	bool hasNeighbours() const { return neighboursKnown; }
	/// neighbours told one by one (for a model merged from caches)
	void addNeighbour(Neighbour n) { neighbours.push_back(std::move(n)); }
	void setNeighboursKnown(bool known) { neighboursKnown = known; }
	const std::vector<Neighbour>& getNeighbours() const { return neighbours; }
	/// R and its ancestors have an edge here
	void addExistsRole(const TRole* R);
	/// R is constrained here (R's id)
	void addForallRole(const TRole* R);
	/// concept C (a name or singleton index, either sign) is in the root
	void addConcept(DagIndex c);
	/// C (a name or singleton index, either sign) is in the summarised root
	bool covers(DagIndex c) const
	{
		return c > 0 ? set_contains(posConcepts, c) : set_contains(negConcepts, -c);
	}
	void setDeterministic(bool value) { isDeterministic = value; }
	bool getDeterministic() const { return isDeterministic; }

	const cacheIndexSet& getPosConcepts() const { return posConcepts; }
	const cacheIndexSet& getNegConcepts() const { return negConcepts; }
	const cacheIndexSet& getExistsRoles() const { return existsRoles; }
	const cacheIndexSet& getForallRoles() const { return forallRoles; }
	const cacheIndexSet& getFuncRoles() const { return funcRoles; }
};

#endif
