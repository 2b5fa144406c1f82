/*
 * Changes, undoes and queries the state of a single completion graph node. Undo takes two routes:
 * labels, arc lists and the cached flag return through per-level records, while merges and
 * inequality entries return through undo objects handed to the caller. A node must be saved at the
 * current level before its label or arcs change, or the change outlives a restore. Adding a
 * concept also drives the blocking checks. The successor walks share a stack and a mark counter in
 * the session, so they must not overlap.
 */
#include "dlCompletionTree.h"

#include <vector>

#include "logging.h"
#include "tRole.h"

// Resets a pooled object for reuse; id, session and walkMark keep their values. The node starts as
// affected so that its blocking status gets computed.
void DlCompletionTree::init(unsigned level)
{
	dataNode = false;
	nominalLevel = BlockableLevel;
	curLevel = level;
	cached = false;
	affected = true;
	label.init();
	saves.clear();
	IR.init(0);
	parents.clear();
	children.clear();
	dBlocker = nullptr;
	iBlocker = nullptr;
	pBlocker = nullptr;
	pDep.clear();
}

// ---- saving ----

void DlCompletionTree::save(unsigned level)
{
	SaveState* s = saves.push();
	s->curLevel = curLevel;
	s->nParents = static_cast<unsigned>(parents.size());
	s->nChildren = static_cast<unsigned>(children.size());
	label.save(s->labelState);
	s->cached = cached;
	// Raising curLevel makes needSave answer false for this level, so later changes at it add no
	// second record.
	curLevel = level;
}

void DlCompletionTree::restore(unsigned level)
{
	auto s = saves.pop(level);
	// No record to go back to leaves the node as it is.
	if (!s)
		return;
	curLevel = s->curLevel;
	label.restore(s->labelState, level);
	// Cutting the lists to their old sizes is enough only while arcs are appended at the end;
	// removing or reordering arcs after a save would break this.
	parents.resize(s->nParents);
	children.resize(s->nChildren);
	cached = s->cached;
	// the blocking status itself comes back through the graph's blocking
	// log; the mark makes the next check re-validate it
	affected = true;
}

void DlCompletionTree::addConcept(DagIndex c, const depSet_bdd& dep, DagTag tag)
{
	// The label must grow first, since the blocking checks below have to see the new concept.
	label.add(c, dep, tag);
	if (session->blockingLog != nullptr && session->flags->allowsAnywhereBlocking && !session->flags->hasInverseRoles
		&& !CGLabel::isComplexTag(tag) && isBlockableNode() && !dataNode)
		session->blockingLog->addHolder(c, id);
	setAffected();
	// a blocked node whose label grows may stop being blocked; its skipped
	// generating rules are lost unless that is noticed now
	if (dBlocker != nullptr)
		recheckDBlocker();
	if (!session->lazyBlocking)
		updateBlockedStatus();
}

// ---- inequality relation ----

bool DlCompletionTree::initIR(unsigned n, const depSet_bdd& dep)
{
	ConceptWDep entry(static_cast<DagIndex>(n), dep);
	// The entry already carries dep, so an empty set is passed. A number already present is
	// reported as a clash and not added again.
	if (inIRwithC(entry, depSet_bdd()))
		return true;
	IR.add(entry);
	return false;
}

bool DlCompletionTree::inIRwithC(const ConceptWDep& entry, const depSet_bdd& dep) const
{
	const ConceptWDep* found = IR.find(entry.conceptIndex);
	if (found == nullptr)
		return false;
	// The shared clashSet is overwritten on a clash and left alone otherwise, so it is meaningful
	// only after a true result.
	CWDArray::clashSet = found->depSet + entry.depSet;
	CWDArray::clashSet.add(dep);
	return true;
}

bool DlCompletionTree::nonMergable(const DlCompletionTree* other, const depSet_bdd& dep) const
{
	if (IR.empty() || other->IR.empty())
		return false;
	for (const ConceptWDep& e : other->IR)
		if (inIRwithC(e, dep))
			return true;
	return false;
}

TRestorer* DlCompletionTree::updateIR(const DlCompletionTree* other, const depSet_bdd& dep)
{
	if (other->IR.empty())
		return nullptr;
	// The size is taken before the additions: with 2 entries here and 3 in other, the undo object
	// remembers 2 and cuts back to that.
	TRestorer* undo = new IRRestorer(this, IR.size());
	for (const ConceptWDep& e : other->IR)
		IR.add(ConceptWDep(e, dep));
	return undo;
}

// ---- merging ----

TRestorer* DlCompletionTree::setPBlocked(DlCompletionTree* node, const depSet_bdd& dep)
{
	// The undo object must copy the old link and reason before they are overwritten.
	TRestorer* undo = new UnPurge(this, pBlocker, pDep);
	pBlocker = node;
	if (isNominalNode())
		pDep = dep;
	return undo;
}

DlCompletionTree* DlCompletionTree::resolvePBlocker()
{
	DlCompletionTree* p = this;
	// The target of a merge may itself be merged later: with 5 merged into 3 and 3 into 1, node 5
	// resolves to 1.
	while (p->pBlocker != nullptr)
		p = p->pBlocker;
	return p;
}

DlCompletionTree* DlCompletionTree::resolvePBlocker(depSet_bdd& dep)
{
	DlCompletionTree* p = this;
	while (p->pBlocker != nullptr)
	{
		dep.add(p->pDep);
		p = p->pBlocker;
	}
	return p;
}

// ---- navigation ----

bool DlCompletionTree::isParentArcLabelled(const TRole* R) const
{
	for (const DlCompletionTreeArc* arc : parents)
		if (arc->isNeighbour(R))
			return true;
	return false;
}

DlCompletionTreeArc* DlCompletionTree::getEdgeLabelled(const TRole* R, const DlCompletionTree* node,
	bool isPredEdge) const
{
	for (DlCompletionTreeArc* arc : isPredEdge ? parents : children)
		if (arc->getArcEnd() == node && arc->isNeighbour(R))
			return arc;
	return nullptr;
}

// ---- existential shortcut ----

bool DlCompletionTree::isSomeApplicable(const TRole* R, DagIndex C) const
{
	return R->isTransitive() ? isTSomeApplicable(R, C) : isNSomeApplicable(R, C);
}

bool DlCompletionTree::isNSomeApplicable(const TRole* R, DagIndex C) const
{
	// the label first: a look at a few concepts is cheaper than a role
	// comparison, and most successors fail it
	for (const DlCompletionTreeArc* arc : children)
		if (arc->getArcEnd()->label.contains(C) && arc->isNeighbour(R))
			return true;
	if (session->flags->hasInverseRoles)
		for (const DlCompletionTreeArc* arc : parents)
			if (arc->getArcEnd()->label.contains(C) && arc->isNeighbour(R))
				return true;
	return false;
}

bool DlCompletionTree::isTSomeApplicable(const TRole* R, DagIndex C) const
{
	// The neighbour's own label is tested first in that walk, so a direct R-neighbour holding C
	// counts too.
	for (const DlCompletionTreeArc* arc : children)
		if (arc->isNeighbour(R) && arc->getArcEnd()->isTSuccLabelled(R, C))
			return true;
	if (session->flags->hasInverseRoles)
		for (const DlCompletionTreeArc* arc : parents)
			if (arc->isNeighbour(R) && arc->getArcEnd()->isTPredLabelled(R, C, this))
				return true;
	return false;
}

bool DlCompletionTree::isTSuccLabelled(const TRole* R, DagIndex C) const
{
	// an R-path of successors may be as long as the graph; walk it with an
	// explicit stack, each node once
	++session->walkLabel;
	// The fresh walkLabel has made marks of earlier walks stale, so no node needs resetting.
	session->succWalk.clear();
	session->succWalk.push_back(this);
	walkMark = session->walkLabel;
	while (!session->succWalk.empty())
	{
		const DlCompletionTree* n = session->succWalk.back();
		session->succWalk.pop_back();
		if (n->label.contains(C))
			return true;
		// A nominal node's own label counts, but the walk does not continue through it.
		if (n->isNominalNode())
			continue;
		for (const DlCompletionTreeArc* arc : n->children)
		{
			const DlCompletionTree* t = arc->getArcEnd();
			if (t->walkMark != session->walkLabel && arc->isNeighbour(R))
			{
				// Marking on push keeps a node off the stack twice. A node whose arc fails the
				// role test stays unmarked and can still be reached by another arc.
				t->walkMark = session->walkLabel;
				session->succWalk.push_back(t);
			}
		}
	}
	return false;
}

bool DlCompletionTree::isTPredLabelled(const TRole* R, DagIndex C, const DlCompletionTree* from) const
{
	const DlCompletionTree* n = this;
	for (unsigned steps = 0;; ++steps)
	{
		if (n->label.contains(C))
			return true;
		if (n->isNominalNode())
			return false;
		// The subtree the climb came from is skipped, as it is the one being asked about or was
		// searched a step earlier.
		for (const DlCompletionTreeArc* arc : n->children)
			if (arc->getArcEnd() != from && arc->isNeighbour(R) && arc->getArcEnd()->isTSuccLabelled(R, C))
				return true;
		// the way up ends at the root; a longer way means a cycle of parents
		if (!n->hasParent() || !n->isParentArcLabelled(R) || steps > 1u << 30)
			return false;
		from = n;
		n = n->getParentNode();
	}
}

// ---- output ----

void DlCompletionTree::PrintBody(std::ostream& o) const
{
	// Node 7 with nominal level 2 and curLevel 3 starts as 7o2(3); a d before the label marks a
	// data node, one after it a direct blocker.
	o << id;
	if (isNominalNode())
		o << "o" << nominalLevel;
	o << "(" << curLevel << ")";
	if (dataNode)
		o << "d";
	label.print(o);
	logNodeBStatus(o);
}

void DlCompletionTree::logNodeBStatus(std::ostream& o) const
{
	if (pBlocker != nullptr)
		o << "p" << pBlocker->id;
	if (iBlocker != nullptr)
		o << "i" << iBlocker->id;
	if (dBlocker != nullptr)
		o << "d" << dBlocker->id;
	if (cached)
		o << "c";
}

void DlCompletionTree::logNode() const
{
	// Held across both writes, so that other writers taking this lock cannot split the entry.
	std::lock_guard<std::mutex> guard(LLM.writeLock());
	if (!LL.is_open())
		return;
	LL << id;
	logNodeBStatus(LL);
}
