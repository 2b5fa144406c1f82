/*
 * Condenses a completion-tree node into sets of ids and uses them to judge whether two models can
 * be joined without a tableau run. The constructor walks the node's label, then its arcs. canMerge
 * compares two caches and changes neither, while merge also takes over the other side's facts, so
 * several caches can be folded into one; clear readies the object for the next fold. A clash is
 * reported as certain only when no summary involved rests on a branching choice.
 */
#include "modelCacheVask.h"

#include "globaldef.h"
#include "CGLabel.h"
#include "dlCompletionTree.h"
#include "dlCompletionTreeArc.h"
#include "dlDag.h"
#include "modelCacheConst.h"
#include "modelCacheSingleton.h"
#include "RoleAutomaton.h"
#include "tRole.h"

// ---- sets ----

void modelCacheVask::addToSet(cacheIndexSet& set, int x)
{
	// Inserting at the lower bound keeps the set sorted and free of duplicates, which the binary
	// searches, unions and intersection tests rely on.
	auto p = std::lower_bound(set.begin(), set.end(), x);
	if (p == set.end() || *p != x)
		set.insert(p, x);
}

void modelCacheVask::uniteInto(cacheIndexSet& set, const cacheIndexSet& other)
{
	if (other.empty())
		return;
	// std::set_union must not write into its own inputs, so the result is built aside and swapped
	// in; the old storage becomes the next scratch buffer.
	unionBuffer.clear();
	std::set_union(set.begin(), set.end(), other.begin(), other.end(), std::back_inserter(unionBuffer));
	set.swap(unionBuffer);
}

void modelCacheVask::clear(bool nominal)
{
	hasNominalNode = nominal;
	posConcepts.clear();
	negConcepts.clear();
	existsRoles.clear();
	forallRoles.clear();
	funcRoles.clear();
	curState = mcsSat;
	isDeterministic = true;
	neighbours.clear();
	neighboursKnown = false;
}

// ---- summarising a node ----

modelCacheVask::modelCacheVask(const DLDag& dag, const DlCompletionTree* node, bool nominal,
	const std::vector<DagIndex>& everywhere)
	: modelCacheInterface(nominal)
{
	initCacheByLabel(dag, node, everywhere);
	initRolesFromArcs(node);
	curState = mcsSat;
}

void modelCacheVask::initCacheByLabel(const DLDag& dag, const DlCompletionTree* node,
	const std::vector<DagIndex>& everywhere)
{
	processLabelInterval(dag, node->getLabel().getSimpleLabel(), everywhere);
	processLabelInterval(dag, node->getLabel().getComplexLabel(), everywhere);
}

void modelCacheVask::processLabelInterval(const DLDag& dag, const CWDArray& label,
	const std::vector<DagIndex>& everywhere)
{
	for (const ConceptWDep& c : label)
	{
		// Tested before the skip below, so a concept left out of the sets still counts against
		// determinism.
		if (!c.getDep().empty())
			isDeterministic = false;
		if (std::binary_search(everywhere.begin(), everywhere.end(), c.bp()))
			continue;
		processConcept(dag[c.bp()], c.bp());
	}
}

void modelCacheVask::initRolesFromArcs(const DlCompletionTree* node)
{
	processEdgeInterval(node->getParents());
	processEdgeInterval(node->getChildren());
}

void modelCacheVask::recordNeighbours(const DlCompletionTree* node, size_t limit, const NeighbourSummariser& summarise)
{
	neighbours.clear();
	neighboursKnown = false;
	std::vector<const DlCompletionTree*> ends;
	for (const auto* arcs : { &node->getParents(), &node->getChildren() })
		for (const DlCompletionTreeArc* arc : *arcs)
		{
			if (!arc->isValid())
				continue;
			const DlCompletionTree* end = arc->getArcEnd();
			if (end == node || arc->getReverse() == nullptr || !arc->getReverse()->isValid())
			{
				neighbours.clear();
				return;
			}
			// ends and neighbours run in parallel. Arcs R and S to x and T to y give two entries,
			// with roles {R, S} and {T}; with a limit of 2, a third end gives up.
			size_t i = std::find(ends.begin(), ends.end(), end) - ends.begin();
			if (i == ends.size())
			{
				if (ends.size() == limit)
				{
					neighbours.clear();
					return;
				}
				if (end->isNominalNode())
				{
					neighbours.clear();
					return;
				}
				ends.push_back(end);
				neighbours.emplace_back();
				neighbours.back().summary = summarise(end);
			}
			Neighbour& n = neighbours[i];
			n.roles.push_back(arc->getRole());
		}
	// Set only after the full walk, so a partial list never passes for a complete one.
	neighboursKnown = true;
}

void modelCacheVask::processEdgeInterval(const std::vector<DlCompletionTreeArc*>& arcs)
{
	for (const DlCompletionTreeArc* arc : arcs)
	{
		if (!arc->isValid())	// cleared by a merge: nobody's neighbour
			continue;
		addExistsRole(arc->getRole());
		if (!arc->getDep().empty())
			isDeterministic = false;
	}
}

void modelCacheVask::addConcept(DagIndex c)
{
	if (c > 0)
		addToSet(posConcepts, c);
	else
		addToSet(negConcepts, -c);
}

void modelCacheVask::processConcept(const DLVertex& v, DagIndex c)
{
	switch (v.getTag())
	{
	case dtPrimConcept:
	case dtConcept:
	case dtPrimSingleton:
	case dtSingleton:
		addConcept(c);
		break;
	case dtAll:
		if (c < 0)	// an existential: its edge is among the arcs
			break;
		if (v.getRole()->isSimple())
			addForallRole(v.getRole());
		else
			processAutomaton(v);
		break;
	// A negated at-most is an at-least, which demands edges instead of constraining them.
	case dtAtMost:
		if (c > 0)
			addForallRole(v.getRole());
		else
			addExistsRole(v.getRole());
		break;
	case dtIrreflexive:
		if (c > 0)
			addForallRole(v.getRole());
		break;
	case dtAnd:	// the chosen or implied parts are in the label themselves
	case dtBadTag:
	case dtAllU:
	case dtTop:	// holds everywhere
		break;
	default:
		// a data concept cannot be summarised: refuse every merge rather
		// than claim one that was not checked
		curState = mcsFailed;
		break;
	}
}

void modelCacheVask::processAutomaton(const DLVertex& v)
{
	// Only the roles leaving the vertex's current automaton state matter: they are the ones a
	// first edge could match.
	const RoleAutomaton& A = v.getRole()->getAutomaton();
	for (const RATransition* t : A.getTransitions(v.getState()))
		for (const TRole* R : *t)
			addForallRole(R);
}

void modelCacheVask::addExistsRole(const TRole* R)
{
	auto addOne = [this](const TRole* S) {
		addToSet(existsRoles, S->getId());
		if (S->isTopFunc())
			addToSet(funcRoles, S->getId());
	};
	// Ancestors are recorded on the edge side only. An R edge with ancestor S gives {R, S}, so it
	// meets another model's restriction on S, while addForallRole stores just S.
	addOne(R);
	for (const TRole* S : R->getAncestor())
		addOne(S);
}

void modelCacheVask::addForallRole(const TRole* R)
{
	addToSet(forallRoles, R->getId());
}

// ---- states and merge tests ----

modelCacheState modelCacheVask::getState() const
{
	// A contradiction that rests on a choice rules out only that branch, so it is no proof.
	if (curState == mcsUnsat && !isDeterministic)
		return mcsFailed;
	return curState;
}

modelCacheState modelCacheVask::isMergableVask(const modelCacheVask* other) const
{
	// Nominal nodes and the two states are not looked at here; both callers in this class take
	// them into account.
	if (sets_intersect(posConcepts, other->negConcepts) || sets_intersect(negConcepts, other->posConcepts))
		return isDeterministic && other->isDeterministic ? mcsUnsat : mcsFailed;
	// an edge of one might be constrained by the other: the summaries cannot
	// tell whether the restriction holds there
	if (sets_intersect(existsRoles, other->forallRoles) || sets_intersect(other->existsRoles, forallRoles)
		|| sets_intersect(funcRoles, other->funcRoles))
		return mcsFailed;
	return mcsSat;
}

modelCacheState modelCacheVask::isMergableSingleton(const modelCacheSingleton* s) const
{
	const DagIndex c = s->getValue();
	const bool conflict = c > 0 ? set_contains(negConcepts, c) : c < 0 && set_contains(posConcepts, -c);
	if (conflict)
		return isDeterministic ? mcsUnsat : mcsFailed;
	return mcsSat;
}

modelCacheState modelCacheVask::canMerge(const modelCacheInterface* other) const
{
	if (hasNominalClash(other))
		return mcsFailed;
	const modelCacheState mine = getState(), theirs = other->getState();
	if (mine != mcsSat || theirs != mcsSat)
		return mergeStatus(mine, theirs);
	switch (other->getCacheType())
	{
	case modelCacheConst::cacheType:
		return mcsSat;
	case modelCacheSingleton::cacheType:
		return isMergableSingleton(static_cast<const modelCacheSingleton*>(other));
	case modelCacheVask::cacheType:
		return isMergableVask(static_cast<const modelCacheVask*>(other));
	default:
		return mcsUnknown;
	}
}

modelCacheState modelCacheVask::merge(const modelCacheInterface* other)
{
	kr_assert(other != nullptr);
	modelCacheState test = mcsSat;
	switch (other->getCacheType())
	{
	case modelCacheConst::cacheType:
		test = other->getState();
		break;
	case modelCacheSingleton::cacheType:
	{
		const DagIndex c = static_cast<const modelCacheSingleton*>(other)->getValue();
		test = c == dagNoVertex ? mcsFailed : isMergableSingleton(static_cast<const modelCacheSingleton*>(other));
		if (test == mcsSat)
			addConcept(c);
		break;
	}
	case modelCacheVask::cacheType:
	{
		const modelCacheVask* o = static_cast<const modelCacheVask*>(other);
		// Must come before the unions: afterwards this cache would hold the other's facts and be
		// compared with them.
		test = hasNominalClash(other) ? mcsFailed : mergeStatus(o->getState(), isMergableVask(o));
		uniteInto(posConcepts, o->posConcepts);
		uniteInto(negConcepts, o->negConcepts);
		uniteInto(existsRoles, o->existsRoles);
		uniteInto(forallRoles, o->forallRoles);
		uniteInto(funcRoles, o->funcRoles);
		isDeterministic = isDeterministic && o->isDeterministic;
		break;
	}
	default:
		kr_unreachable("0");
	}
	// The worse state wins, so a failed fold does not return to mcsSat through later merges, only
	// through clear.
	curState = mergeStatus(getState(), test);
	hasNominalNode = hasNominalNode || other->getHasNominalNode();
	return getState();
}
