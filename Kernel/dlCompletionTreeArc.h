// An arc of the completion graph. Arcs come in pairs: the one in A's children
// with target B and role R states A R B, its reverse in B's parents has target
// A and role R⁻. Only the list holding an arc tells its direction. An arc whose
// role has been cleared is invalid: it stays in the lists (and in the graph's
// pool) but is nobody's neighbour.
#ifndef KERROW_DLCOMPLETIONTREEARC_H
#define KERROW_DLCOMPLETIONTREEARC_H

#include <ostream>

#include "depSet_bdd.h"
#include "tRestorer.h"

class TRole;
class DlCompletionTree;

class DlCompletionTreeArc
{
	friend class DlCompletionGraph;

public:
	/// puts back the role of an invalidated arc pair
	class TCTEdgeRestorer : public TRestorer
	{
		DlCompletionTreeArc* arc;
		const TRole* role;

	public:
		TCTEdgeRestorer(DlCompletionTreeArc* a, const TRole* r) : arc(a), role(r) {}
		void restore() override;
	};

	/// puts back the dependency set an arc had before addDep
	class TCTEdgeDepRestorer : public TRestorer
	{
		DlCompletionTreeArc* arc;
		depSet_bdd dep;

	public:
		TCTEdgeDepRestorer(DlCompletionTreeArc* a, const depSet_bdd& d) : arc(a), dep(d) {}
		void restore() override { arc->dep = dep; }
	};

protected:
	/// the target
	DlCompletionTree* node = nullptr;
	/// null once the arc has been invalidated
	const TRole* role = nullptr;
	depSet_bdd dep;
	/// the paired arc in the other direction
	DlCompletionTreeArc* reverse = nullptr;

public:
	DlCompletionTreeArc() = default;
	DlCompletionTreeArc(const DlCompletionTreeArc&) = delete;
	DlCompletionTreeArc& operator=(const DlCompletionTreeArc&) = delete;

	/// (re)initialises a pooled arc
	void init(const TRole* r, const depSet_bdd& d, DlCompletionTree* target)
	{
		role = r;
		dep = d;
		node = target;
		reverse = nullptr;
	}

	DlCompletionTree* getArcEnd() const { return node; }
	const TRole* getRole() const { return role; }
	const depSet_bdd& getDep() const { return dep; }
	DlCompletionTreeArc* getReverse() const { return reverse; }
	bool isValid() const { return role != nullptr; }

	/// the arc has a role and it is a sub-role of R
	bool isNeighbour(const TRole* R) const;
	/// the same; on success dep becomes this arc's set
	bool isNeighbour(const TRole* R, depSet_bdd& d) const
	{
		if (!isNeighbour(R))
			return false;
		d = dep;
		return true;
	}
	/// a loop: both ends are the same node
	bool isReflexiveEdge() const { return reverse != nullptr && node == reverse->node; }

	/// adds d to this arc's set (not the reverse's); null when d is empty
	TRestorer* addDep(const depSet_bdd& d);
	/// invalidates the pair; null when it was invalid already
	TRestorer* save();

	/// "<R{deps}>", "-" for the role of an invalidated arc
	void Print(std::ostream& o) const;
};

#endif
