// The Boolean and quantifier rules: And, Or (with semantic branching), Id,
// Some, All, the creation of successors and the propagation of value
// restrictions along one arc, through the role's automaton.
#include "Reasoner.h"

#include <algorithm>

#include "dlTBox.h"
#include "tIndividual.h"
#include "tRole.h"

// --- And, Id ---

tacticUsage DlSatTester::commonTacticBodyAnd(const DLVertex& v)
{
	andOps.inc();
	const depSet_bdd dep = curConcept.depSet;
	tacticUsage ret = utUnusable;
	// last to first: the queues serve newer entries of one kind later, so the
	// first conjunct still comes first among its kind
	for (DLVertex::const_iterator q = v.end(); q != v.begin();)
		if (addUsage(ret, addToDoEntry(curNode, *--q, dep)))
			return utClash;
	return ret;
}

tacticUsage DlSatTester::commonTacticBodyId(const DLVertex& v)
{
	cnOps.inc();
	const DagIndex body = curConcept.bp() > 0 ? v.getC() : -v.getC();
	return addToDoEntry(curNode, body, curConcept.depSet);
}

// --- Or ---

tacticUsage DlSatTester::commonTacticBodyOr(const DLVertex& v)
{
	orOps.inc();
	if (curBC == nullptr)	// first visit, not a return after a restore
	{
		const int orType = getOrType(v);
		if (orType == -1)	// satisfied already
		{
			determiniseBranchingOp();
			return utUnusable;
		}
		if (orType == 0)	// every disjunct's complement is present
		{
			CWDArray::clashSet = curBC->branchDep;
			determiniseBranchingOp();
			return utClash;
		}
	}
	if (curBC->applicableOrEntries.size() == curBC->branchIndex + 1)
		return finOrProcessing();
	return contOrProcessing();
}

int DlSatTester::getOrType(const DLVertex& v)
{
	initBC(btOr);
	std::vector<DagIndex>& entries = curBC->applicableOrEntries;
	entries.clear();
	const depSet_bdd noDep;
	for (DagIndex c : v)
	{
		const DagIndex disjunct = -c;
		switch (tryAddConcept(curNode->getLabel(), tagOf(c), disjunct, noDep))
		{
		case acrExist:
			entries.assign(1, disjunct);
			return -1;
		case acrDone:
			entries.push_back(disjunct);
			break;
		case acrClash:	// refused: its reason joins the branch's reasons
			updateBranchDep();
			break;
		default:
			kr_unreachable("0");
		}
	}
	if (namedDisjunctsLast)
		std::stable_partition(entries.begin(), entries.end(),
			[this](DagIndex d) { return !(d > 0 && (tagOf(d) == dtPrimConcept || tagOf(d) == dtConcept)); });
	// the complement of a primitive name expands to nothing and names
	// nothing: tried first, it is the cheapest branch, and the model found
	// holds fewer names, so more model caches refute a subsumer. Absorbed
	// axioms make such disjunctions everywhere (not B or the consequence)
	// (in place, keeping the order otherwise: this runs on every disjunction)
	size_t front = 0;
	for (size_t i = 0; i < entries.size(); ++i)
		if (entries[i] < 0 && tagOf(entries[i]) == dtPrimConcept)
		{
			std::rotate(entries.begin() + front, entries.begin() + i, entries.begin() + i + 1);
			++front;
		}
	if (reversedDisjuncts)
		std::reverse(entries.begin(), entries.end());
	return static_cast<int>(entries.size());
}

tacticUsage DlSatTester::contOrProcessing()
{
	BranchingContext* bc = curBC;
	const DagIndex d = bc->orCur();
	const depSet_bdd dep(tryLevel);
	save();
	processSemanticBranching(bc, bc->branchIndex, dep);
	return insertToDoEntry(curNode, d, dep, tagOf(d));
}

tacticUsage DlSatTester::finOrProcessing()
{
	prepareBranchDep();
	BranchingContext* bc = curBC;
	const DagIndex d = bc->orCur();
	const depSet_bdd dep = bc->branchDep;
	processSemanticBranching(bc, bc->branchIndex, dep);
	tacticUsage r = insertToDoEntry(curNode, d, dep, tagOf(d));
	determiniseBranchingOp();
	return r;
}

void DlSatTester::processSemanticBranching(const BranchingContext* bc, unsigned int last,
	const depSet_bdd& dep)
{
	if (!useSemanticBranching)
		return;
	// the disjuncts tried before have failed: their complements hold here
	for (unsigned int i = 0; i < last; ++i)
		if (addToDoEntry(curNode, -bc->applicableOrEntries[i], dep, "sb") != utDone)
			kr_unreachable("0");
}

// --- Some ---

tacticUsage DlSatTester::commonTacticBodySome(const DLVertex& v)
{
	const TRole* R = v.getRole();
	const DagIndex C = -v.getC();

	if (isUsed(C) && curNode->isSomeApplicable(R, C))
		return utUnusable;
	if (C > 0 && (tagOf(C) == dtPrimSingleton || tagOf(C) == dtSingleton) && graph.sessionFlags().hasNominals)
		return commonTacticBodyValue(R, static_cast<const TIndividual*>(vertexOf(C).getConcept()));

	someOps.inc();
	const depSet_bdd& curDep = curConcept.depSet;

	// R's own functional restrictions belong in the label whether or not a
	// neighbour is reused; they are not queued here, the edge set-up does that
	for (const TRole* T : R->getTopFunc())
	{
		const DagIndex f = T->getFunctional();
		if (f == dagNoVertex)
			continue;
		switch (tryAddConcept(curNode->getLabel(), dtAtMost, f, curDep))
		{
		case acrClash:
			return utClash;
		case acrDone:
			updateLevel(curNode, curDep);
			curNode->addConcept(ConceptWDep(f, curDep), dtAtMost);
			setUsed(f);
			break;
		case acrExist:
			break;
		default:
			kr_unreachable("0");
		}
	}

	// the topmost functional restriction over a super-role of R; the label
	// is scanned only where the DAG has one to find
	const TRole* F = nullptr;
	depSet_bdd funcDep;
	if (mayHaveFunctionalAbove(R))
	for (const ConceptWDep& p : curNode->getLabel().getComplexLabel())
	{
		if (p.bp() <= 0)
			continue;
		const DLVertex& fv = vertexOf(p.bp());
		if (!fv.isFunctional() || !(*fv.getRole() >= *R))
			continue;
		if (F == nullptr || *fv.getRole() >= *F)
		{
			F = fv.getRole();
			funcDep = p.depSet;
		}
	}

	if (F != nullptr)
	{
		for (DlCompletionTreeArc* arc : curNode->getParents())
			if (arc->isNeighbour(F))
				return addRoleToFunctionalNeighbour(R, C, arc, true, curDep + funcDep);
		for (DlCompletionTreeArc* arc : curNode->getChildren())
			if (arc->isNeighbour(F))
				return addRoleToFunctionalNeighbour(R, C, arc, false, curDep + funcDep);
	}

	return createNewEdge(R, C, curDep, 5);
}

bool DlSatTester::mayHaveFunctionalAbove(const TRole* R)
{
	// the DAG only grows during a test, and queries add to it between tests
	if (functionalRolesDagSize != dlHeap.size())
	{
		functionalRestrictionRoles.clear();
		for (unsigned i = 1; i < dlHeap.size(); ++i)
		{
			const DLVertex& fv = dlHeap[static_cast<DagIndex>(i)];
			if (fv.isFunctional())
				functionalRestrictionRoles.push_back(fv.getRole());
		}
		functionalRolesDagSize = dlHeap.size();
	}
	for (const TRole* S : functionalRestrictionRoles)
		if (*S >= *R)
			return true;
	return false;
}

// The F-neighbour Y is the only F-neighbour there can be, so R ⊑ F goes to Y
// instead of a new node. R's label on the arc is a new edge as far as R is
// concerned: domain and range of R, R's and its inverse's functional
// restrictions, and every restriction of both ends over R must be looked at.
tacticUsage DlSatTester::addRoleToFunctionalNeighbour(const TRole* R, DagIndex C,
	DlCompletionTreeArc* arcToY, bool isPredEdge, const depSet_bdd& reasons)
{
	DlCompletionTree* Y = arcToY->getArcEnd();
	const depSet_bdd dep = arcToY->getDep() + reasons;

	if (R->isDisjoint() && checkDisjointRoleClash(curNode, Y, R, dep) == utClash)
		return utClash;
	const bool hadRole = curNode->getEdgeLabelled(R, Y, isPredEdge) != nullptr;
	DlCompletionTreeArc* a = graph.addRoleLabel(curNode, Y, isPredEdge, R, dep);

	tacticUsage ret = utUnusable;
	if (addUsage(ret, addToDoEntry(Y, C, dep)))
		return utClash;
	if (hadRole)	// the arc was an R-arc already: it was set up back then
		return ret;
	if (addUsage(ret, setupAddedRole(a, curNode, dep)))
		return utClash;
	return ret;
}

// --- successors ---

tacticUsage DlSatTester::createNewEdge(const TRole* R, DagIndex C, const depSet_bdd& dep,
	unsigned int flags)
{
	if (recheckNodeDBlocked(dep))
	{
		naOps.inc();
		return utUnusable;
	}
	if (DlCompletionTree* w = findSuccessorCover(curNode, R, C))
	{
		recordSkip(w);
		naOps.inc();
		return utUnusable;
	}
	DlCompletionTreeArc* a = createOneNeighbour(R, dep);
	if (initNewNode(a->getArcEnd(), dep, C) == utClash)
		return utClash;
	if (setupEdge(a, curNode, dep, flags) == utClash)
		return utClash;
	return utDone;
}

DlCompletionTreeArc* DlSatTester::createOneNeighbour(const TRole* R, const depSet_bdd& dep,
	unsigned int level)
{
	const bool isNominal = level != DlCompletionTree::BlockableLevel;
	DlCompletionTreeArc* a = graph.createNeighbour(curNode, isNominal, R, dep);
	DlCompletionTree* node = a->getArcEnd();
	if (isNominal)
		node->setNominalLevel(level);
	if (R->isDataRole())
		node->setDataNode();
	return a;
}

// --- All ---

tacticUsage DlSatTester::commonTacticBodyAll(const DLVertex& v)
{
	if (!v.getRole()->isSimple())
		return commonTacticBodyAllComplex(v);
	if (!curNode->getChildren().empty() || curNode->hasParent())
		return commonTacticBodyAllSimple(v);
	naOps.inc();
	return utUnusable;
}

tacticUsage DlSatTester::commonTacticBodyAllSimple(const DLVertex& v)
{
	allOps.inc();
	const RoleAutomaton& A = v.getRole()->getAutomaton();
	const DagIndex C = v.getC();
	const depSet_bdd dep = curConcept.depSet;
	tacticUsage ret = utUnusable;
	// index loops: a self-loop target may gain arcs while we walk
	for (unsigned int i = 0; i < curNode->getParents().size(); ++i)
		if (addUsage(ret, applySimpleAutomaton(curNode->getParents()[i], A, C, dep)))
			return utClash;
	for (unsigned int i = 0; i < curNode->getChildren().size(); ++i)
		if (addUsage(ret, applySimpleAutomaton(curNode->getChildren()[i], A, C, dep)))
			return utClash;
	return ret;
}

tacticUsage DlSatTester::commonTacticBodyAllComplex(const DLVertex& v)
{
	const RoleAutomaton& A = v.getRole()->getAutomaton();
	const unsigned int state = v.getState();
	const DagIndex self = curConcept.bp();
	const DagIndex base = self - static_cast<DagIndex>(state);
	const depSet_bdd dep = curConcept.depSet;
	tacticUsage ret = utUnusable;

	for (RoleAutomaton::const_trans_iterator t = A.begin(state); t != A.end(state); ++t)
		if ((*t)->isEpsilon())
			if (addUsage(ret, addToDoEntry(curNode, base + static_cast<DagIndex>((*t)->target), dep, "e")))
				return utClash;
	if (state == RoleAutomaton::final())
		if (addUsage(ret, addToDoEntry(curNode, v.getC(), dep)))
			return utClash;

	allOps.inc();
	for (unsigned int i = 0; i < curNode->getParents().size(); ++i)
		if (addUsage(ret, applyAutomaton(curNode->getParents()[i], A, state, self, dep)))
			return utClash;
	for (unsigned int i = 0; i < curNode->getChildren().size(); ++i)
		if (addUsage(ret, applyAutomaton(curNode->getChildren()[i], A, state, self, dep)))
			return utClash;
	return ret;
}

tacticUsage DlSatTester::applySimpleAutomaton(DlCompletionTreeArc* arc, const RoleAutomaton& A,
	DagIndex C, const depSet_bdd& dep, const char* reason)
{
	const TRole* S = arc->getRole();
	if (S == nullptr)	// invalidated by a merge
		return utUnusable;
	if (A.begin(RoleAutomaton::initial()) == A.end(RoleAutomaton::initial()))
		return utUnusable;
	if (!(*A.begin(RoleAutomaton::initial()))->applicable(S))
		return utUnusable;
	return addToDoEntry(arc->getArcEnd(), C, dep + arc->getDep(), reason);
}

tacticUsage DlSatTester::applyAutomaton(DlCompletionTreeArc* arc, const RoleAutomaton& A,
	unsigned int s, DagIndex c, const depSet_bdd& dep, const char* reason)
{
	const TRole* S = arc->getRole();
	if (S == nullptr)
		return utUnusable;
	const DagIndex base = c - static_cast<DagIndex>(s);
	const depSet_bdd arcDep = dep + arc->getDep();
	tacticUsage ret = utUnusable;
	for (RoleAutomaton::const_trans_iterator t = A.begin(s); t != A.end(s); ++t)
		if ((*t)->applicable(S))
			if (addUsage(ret, addToDoEntry(arc->getArcEnd(), base + static_cast<DagIndex>((*t)->target), arcDep, reason)))
				return utClash;
	return ret;
}

// --- restrictions of a node over a new arc ---

tacticUsage DlSatTester::applyUniversalNR(DlCompletionTree* node, DlCompletionTreeArc* arc,
	const depSet_bdd& dep, unsigned int flags)
{
	if (flags == 0)
		return utUnusable;
	const TRole* S = arc->getRole();
	if (S == nullptr)
		return utUnusable;

	tacticUsage ret = utUnusable;
	// by index and up to the size at entry: on a loop the node itself gains
	// concepts, and those are expanded over every arc on their own
	// only value, at-most and irreflexivity restrictions act on a new arc:
	// the positive entries, listed apart from the existentials
	const unsigned int n = static_cast<unsigned>(node->getLabel().getPositiveComplex().size());
	for (unsigned int k = 0; k < n; ++k)
	{
		const unsigned int i = node->getLabel().getPositiveComplex()[k];
		const ConceptWDep p = node->getLabel().getComplexLabel()[i];
		const DLVertex& v = vertexOf(p.bp());
		switch (v.getTag())
		{
		case dtAtMost:
			if ((flags & (v.isFunctional() ? 2 : 4)) != 0 && *v.getRole() >= *S)
			{
				addExistingToDoEntry(node, CGLabel::getCCOffset(i), "ae");
				ret = utDone;
			}
			break;
		case dtIrreflexive:
			if ((flags & 8) != 0 && addUsage(ret, checkIrreflexivity(arc, v.getRole(), p.depSet + dep)))
				return utClash;
			break;
		case dtAll:
			if ((flags & 1) == 0)
				break;
			if (v.getRole()->isSimple())
			{
				if (addUsage(ret, applySimpleAutomaton(arc, v.getRole()->getAutomaton(), v.getC(), p.depSet + dep, "ae")))
					return utClash;
			}
			else if (addUsage(ret, applyAutomaton(arc, v.getRole()->getAutomaton(), v.getState(), p.bp(), p.depSet + dep, "ae")))
				return utClash;
			break;
		default:
			break;
		}
	}
	return ret;
}
