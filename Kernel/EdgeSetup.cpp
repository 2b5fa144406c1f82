// What a new edge (or a role added to an edge) brings with it: the domains of
// the role and of its super-roles at the source, the ranges and the inverse's
// functional restrictions at the target, the role's functional restrictions
// at the source, and the restrictions of both ends over the arc; and the
// rules for role properties that are not restrictions on neighbours:
// reflexive roles, ∃R.Self and its negation, disjoint roles.
#include "Reasoner.h"

#include "tRole.h"

// --- edge set-up ---

tacticUsage DlSatTester::setupEdge(DlCompletionTreeArc* arc, DlCompletionTree* from, const depSet_bdd& dep,
	unsigned int flags)
{
	DlCompletionTree* to = arc->getArcEnd();
	const TRole* R = arc->getRole();
	tacticUsage ret = utUnusable;

	if (addRoleFactsToEnds(from, to, dep, R, ret))
		return utClash;
	if (addUsage(ret, applyUniversalNR(from, arc, dep, flags)))
		return utClash;

	tacticUsage last;
	if (to->isNominalNode() || arc->isReflexiveEdge())
		// the target's restrictions reach back over the reverse arc; on a
		// loop the target is the source, seen from the other end
		last = applyUniversalNR(to, arc->getReverse(), dep, flags);
	else if (to->isDataNode())
	{
		checkDataNode = true;
		last = checkDataClash(to);
	}
	else
		last = tryCacheNode(to);

	if (last == utClash)
		return utClash;
	return last == utDone ? utDone : ret;
}

tacticUsage DlSatTester::setupAddedRole(DlCompletionTreeArc* arc, DlCompletionTree* from, const depSet_bdd& dep)
{
	DlCompletionTree* to = arc->getArcEnd();
	const TRole* R = arc->getRole();
	tacticUsage ret = utUnusable;

	if (addRoleFactsToEnds(from, to, dep, R, ret))
		return utClash;
	if (to->isDataNode())
	{
		// the source's restrictions over R now reach the data node too (a
		// value restriction over R met first here when a functional
		// super-role made this node the R-filler)
		if (addUsage(ret, applyUniversalNR(from, arc, dep, 15)))
			return utClash;
		checkDataNode = true;
		return addUsage(ret, checkDataClash(to)) ? utClash : ret;
	}
	// both ends are old nodes: every restriction of both over R counts now
	if (addUsage(ret, applyUniversalNR(from, arc, dep, 15)))
		return utClash;
	if (addUsage(ret, applyUniversalNR(to, arc->getReverse(), dep, 15)))
		return utClash;
	return ret;
}

bool DlSatTester::addRoleFactsToEnds(DlCompletionTree* from, DlCompletionTree* to, const depSet_bdd& dep,
	const TRole* R, tacticUsage& ret)
{
	// the Some rule puts R's functional restrictions into the source, but an
	// edge made by any other rule (at-least, reflexive roles, ∃R.Self) must
	// bring them as well, or two R-successors are never merged
	return addUsage(ret, initDomainOfNewEdge(from, dep, R)) || addUsage(ret, initRangeOfNewEdge(to, dep, R))
		|| addUsage(ret, addFunctional(from, dep, R));
}

tacticUsage DlSatTester::initDomainOfNewEdge(DlCompletionTree* from, const depSet_bdd& dep, const TRole* R)
{
	tacticUsage ret = utUnusable;
	if (addUsage(ret, addSingleDomain(from, dep, R)))
		return utClash;
	for (const TRole* S : R->getAncestor())
		if (addUsage(ret, addSingleDomain(from, dep, S)))
			return utClash;
	return ret;
}

tacticUsage DlSatTester::initRangeOfNewEdge(DlCompletionTree* to, const depSet_bdd& dep, const TRole* R)
{
	tacticUsage ret = utUnusable;
	// inverse-functional roles merge the target's predecessors
	if (addUsage(ret, addFunctional(to, dep, R->inverse())))
		return utClash;
	if (addUsage(ret, addSingleRange(to, dep, R)))
		return utClash;
	for (const TRole* S : R->getAncestor())
		if (addUsage(ret, addSingleRange(to, dep, S)))
			return utClash;
	return ret;
}

namespace
{
/// a role without a domain may still hold "no vertex" before preprocessing
/// has given it TOP
DagIndex orTop(DagIndex p) { return p == dagNoVertex ? dagTop : p; }
}

tacticUsage DlSatTester::addSingleDomain(DlCompletionTree* node, const depSet_bdd& dep, const TRole* R)
{
	return addToDoEntry(node, orTop(R->getBPDomain()), dep, "RD");
}

tacticUsage DlSatTester::addSingleRange(DlCompletionTree* node, const depSet_bdd& dep, const TRole* R)
{
	return addToDoEntry(node, orTop(R->getBPRange()), dep, "RR");
}

tacticUsage DlSatTester::addFunctional(DlCompletionTree* node, const depSet_bdd& dep, const TRole* R)
{
	tacticUsage ret = utUnusable;
	for (const TRole* F : R->getTopFunc())
		if (F->getFunctional() != dagNoVertex && addUsage(ret, addToDoEntry(node, F->getFunctional(), dep, "fr")))
			return utClash;
	return ret;
}

// --- reflexive roles ---

bool DlSatTester::applyReflexiveRoles(DlCompletionTree* node, const depSet_bdd& dep)
{
	for (const TRole* R : reflexiveRoles)
	{
		// the loops of earlier reflexive roles may be disjoint with this one
		if (R->isDisjoint() && checkDisjointRoleClash(node, node, R, dep) == utClash)
			return true;
		DlCompletionTreeArc* arc = graph.addRoleLabel(node, node, false, R, dep);
		if (setupEdge(arc, node, dep, 0) == utClash)
			return true;
	}
	return false;
}

// --- irreflexivity and ∃R.Self ---

tacticUsage DlSatTester::commonTacticBodyIrrefl(const TRole* R)
{
	const depSet_bdd& dep = curConcept.depSet;
	for (DlCompletionTreeArc* arc : curNode->getParents())
		if (checkIrreflexivity(arc, R, dep) == utClash)
			return utClash;
	for (DlCompletionTreeArc* arc : curNode->getChildren())
		if (checkIrreflexivity(arc, R, dep) == utClash)
			return utClash;
	return utDone;
}

tacticUsage DlSatTester::checkIrreflexivity(DlCompletionTreeArc* arc, const TRole* R, const depSet_bdd& dep)
{
	if (arc->isReflexiveEdge() && arc->isNeighbour(R))
		return reportClash(dep + arc->getDep(), "irrefl");
	return utDone;
}

tacticUsage DlSatTester::commonTacticBodySomeSelf(const TRole* R)
{
	for (const DlCompletionTreeArc* arc : curNode->getParents())
		if (arc->isReflexiveEdge() && arc->isNeighbour(R))
			return utUnusable;
	for (const DlCompletionTreeArc* arc : curNode->getChildren())
		if (arc->isReflexiveEdge() && arc->isNeighbour(R))
			return utUnusable;

	const depSet_bdd dep = curConcept.depSet;
	// a loop of a role disjoint with R would be the same pair of nodes
	if (R->isDisjoint() && checkDisjointRoleClash(curNode, curNode, R, dep) == utClash)
		return utClash;
	DlCompletionTreeArc* arc = graph.addRoleLabel(curNode, curNode, false, R, dep);
	return setupEdge(arc, curNode, dep, 15);
}

// --- disjoint roles ---

tacticUsage DlSatTester::checkDisjointRoleClash(DlCompletionTree* from, DlCompletionTree* to, const TRole* R,
	const depSet_bdd& dep)
{
	// a loop of R is a loop of R's inverse as well, and that second arc does
	// not exist yet: an asymmetric R (disjoint with its inverse), or an R
	// whose inverse lies below a role disjoint with R, cannot loop
	if (from == to && (R->isDisjoint(R->inverse()) || R->isDisjoint(R)))
	{
		CWDArray::clashSet = dep;
		return utClash;
	}
	for (DlCompletionTreeArc* arc : from->getParents())
		if (checkDisjointRoleClash(arc, to, R, dep))
			return utClash;
	for (DlCompletionTreeArc* arc : from->getChildren())
		if (checkDisjointRoleClash(arc, to, R, dep))
			return utClash;
	return utDone;
}

bool DlSatTester::checkDisjointRoleClash(DlCompletionTreeArc* arc, DlCompletionTree* to, const TRole* R,
	const depSet_bdd& dep)
{
	if (arc->getArcEnd() != to || arc->getRole() == nullptr || !arc->getRole()->isDisjoint(R))
		return false;
	CWDArray::clashSet = dep + arc->getDep();
	return true;
}
