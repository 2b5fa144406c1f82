// Qualified number restrictions: at-least restrictions make pairwise
// distinct neighbours; at-most restrictions first decide C or ¬C for every
// neighbour (choose rule), then merge surplus neighbours pair by pair, each
// pair an option of one branching level; functional restrictions merge every
// neighbour into one without a choice; the NN rule guesses how many nominal
// neighbours an at-most restriction on a nominal node needs. Merge moves one
// node into another.
#include "Reasoner.h"

#include <algorithm>

#include "dlTBox.h"
#include "tConcept.h"
#include "tRole.h"

namespace
{
/// neighbours in node order: lower nominal level first, then lower id
struct EdgeCompare
{
	bool operator()(const DlCompletionTreeArc* a, const DlCompletionTreeArc* b) const
	{
		return *a->getArcEnd() < *b->getArcEnd();
	}
};
}

// --- neighbours ---

void DlSatTester::findNeighbours(std::vector<DlCompletionTreeArc*>& arcs, const TRole* R, DagIndex C) const
{
	arcs.clear();
	for (DlCompletionTreeArc* arc : curNode->getParents())
		if (arc->isNeighbour(R) && arc->getArcEnd()->getLabel().contains(C))
			arcs.push_back(arc);
	for (DlCompletionTreeArc* arc : curNode->getChildren())
		if (arc->isNeighbour(R) && arc->getArcEnd()->getLabel().contains(C))
			arcs.push_back(arc);
	// one arc per node, the first one found: a stable insertion sort keeps
	// arcs to the same node in walk order (and allocates nothing, unlike
	// std::stable_sort), then unique keeps the first of each run
	for (size_t i = 1; i < arcs.size(); ++i)
	{
		DlCompletionTreeArc* arc = arcs[i];
		size_t j = i;
		for (; j > 0 && EdgeCompare()(arc, arcs[j - 1]); --j)
			arcs[j] = arcs[j - 1];
		arcs[j] = arc;
	}
	arcs.erase(std::unique(arcs.begin(), arcs.end(),
		[](const DlCompletionTreeArc* a, const DlCompletionTreeArc* b) { return a->getArcEnd() == b->getArcEnd(); }),
		arcs.end());
}

void DlSatTester::addNeighbourReasons(const std::vector<DlCompletionTreeArc*>& arcs, DagIndex C)
{
	const DagTag tag = tagOf(C);
	for (const DlCompletionTreeArc* arc : arcs)
	{
		curBC->branchDep.add(arc->getDep());
		if (C == dagTop)
			continue;
		const ConceptWDep* filler = arc->getArcEnd()->getLabel().find(tag, C);
		kr_assert(filler != nullptr);
		curBC->branchDep.add(filler->depSet);
	}
}

// --- choose rule ---

tacticUsage DlSatTester::commonTacticBodyChoose(const TRole* R, DagIndex C)
{
	tacticUsage ret = utUnusable;
	for (unsigned int i = 0; i < curNode->getParents().size(); ++i)
	{
		DlCompletionTreeArc* arc = curNode->getParents()[i];
		if (arc->isNeighbour(R) && addUsage(ret, applyChooseRule(arc->getArcEnd(), C)))
			return utClash;
	}
	for (unsigned int i = 0; i < curNode->getChildren().size(); ++i)
	{
		DlCompletionTreeArc* arc = curNode->getChildren()[i];
		if (arc->isNeighbour(R) && addUsage(ret, applyChooseRule(arc->getArcEnd(), C)))
			return utClash;
	}
	return ret;
}

tacticUsage DlSatTester::applyChooseRule(DlCompletionTree* node, DagIndex C)
{
	if (node->getLabel().contains(C) || node->getLabel().contains(-C))
		return utUnusable;

	if (curBC != nullptr)	// ¬C failed: C is the last option
	{
		prepareBranchDep();
		const depSet_bdd dep = curBC->branchDep;
		determiniseBranchingOp();
		return addToDoEntry(node, C, dep, "cr1");
	}

	initBC(btChoose);
	const depSet_bdd dep(tryLevel);
	save();
	return addToDoEntry(node, -C, dep, "cr0");
}

namespace {

/// the most successors one at-least restriction makes: each node costs
/// memory, and past this the test would fill it rather than answer. Bounds
/// the arithmetic decides (an at-most restriction that can never hold them)
/// clash before any successor is made, whatever their size.
constexpr unsigned int maxDifferentNeighbours = 100000;

} // namespace

// --- at-most ---

tacticUsage DlSatTester::commonTacticBodyLE(const DLVertex& v)
{
	leOps.inc();
	tacticUsage ret = utUnusable;
	const TRole* R = v.getRole();
	const DagIndex C = v.getC();
	const unsigned int n = v.getNumberLE();
	if (curBC == nullptr && checkAtMostAgainstAtLeast(R, C, n) == utClash)
		return utClash;

	bool resumePairs = false;
	if (curBC == nullptr || curBC->branchTag == btChoose)
	{
		if (C != dagTop)
		{
			ret = commonTacticBodyChoose(R, C);
			if (ret == utClash)
				return utClash;
		}
		if (isNNApplicable(R, C))
			return commonTacticBodyNN(v);
	}
	else if (curBC->branchTag == btNN)
		return commonTacticBodyNN(v);
	else if (curBC->branchTag == btLE)
		resumePairs = true;	// after a restore the context points at the next pair
	else
		kr_unreachable("unexpected branching context in the at-most rule");

	for (;;)
	{
		if (!resumePairs)
		{
			// the choose rule has settled C or ¬C for every neighbour and
			// left no open context
			kr_assert(curBC == nullptr);
			initBC(btLE);
			findNeighbours(curBC->edgesToMerge, R, C);
			if (n >= curBC->edgesToMerge.size())
			{
				determiniseBranchingOp();
				return ret;
			}
			// a clash of this choice rests also on what made each neighbour count
			addNeighbourReasons(curBC->edgesToMerge, C);
			if (tooManyDistinctNeighbours(curBC->edgesToMerge, n))
				return useBranchDep();
			curBC->moveIndex = static_cast<unsigned int>(curBC->edgesToMerge.size()) - 1;
		}
		resumePairs = false;

		bool merged = false;
		while (curBC->moveIndex > curBC->branchIndex)
		{
			DlCompletionTreeArc* from = curBC->edgesToMerge[curBC->moveIndex];
			DlCompletionTreeArc* to = curBC->edgesToMerge[curBC->branchIndex];
			if (from->getArcEnd()->nonMergable(to->getArcEnd(), depSet_bdd()))
			{
				updateBranchDep();
				curBC->nextOption();
				continue;
			}
			depSet_bdd dep = from->getDep();
			dep.add(tryLevel);
			save();
			tacticUsage m = Merge(from->getArcEnd(), to->getArcEnd(), dep);
			if (m == utClash)
				return utClash;
			if (m == utDone)
				ret = utDone;
			merged = true;
			break;
		}
		if (!merged)	// no pair is left
			return useBranchDep();
		// curBC is null after the save: count again, the next surplus pair
		// opens a level of its own
	}
}

// --- functional ---

tacticUsage DlSatTester::commonTacticBodyFunc(const DLVertex& v)
{
	const TRole* R = v.getRole();
	if (isNNApplicable(R, dagTop))
		return commonTacticBodyNN(v);

	funcOps.inc();
	if (checkAtMostAgainstAtLeast(R, dagTop, 1) == utClash)
		return utClash;
	findNeighbours(funcNeighbours, R, dagTop);
	if (funcNeighbours.size() < 2)
		return utUnusable;

	// merging changes the arc lists; the neighbours are a copy already
	DlCompletionTree* base = funcNeighbours[0]->getArcEnd();
	const depSet_bdd dep = curConcept.depSet + funcNeighbours[0]->getDep();
	tacticUsage ret = utUnusable;
	for (unsigned int i = 1; i < funcNeighbours.size(); ++i)
	{
		DlCompletionTree* node = funcNeighbours[i]->getArcEnd();
		if (node->isPBlocked())
			continue;	// merged away already as part of an earlier neighbour
		depSet_bdd mergeDep = dep + funcNeighbours[i]->getDep();
		DlCompletionTree* target = base->resolvePBlocker(mergeDep);
		if (target == node)
			continue;
		if (addUsage(ret, Merge(node, target, mergeDep)))
			return utClash;
	}
	return ret;
}

// --- at-least ---

tacticUsage DlSatTester::commonTacticBodyGE(const DLVertex& v)
{
	return commonTacticBodyGEusual(v);
}

tacticUsage DlSatTester::commonTacticBodyGEusual(const DLVertex& v)
{
	geOps.inc();
	if (recheckNodeDBlocked(curConcept.depSet))
	{
		naOps.inc();
		return utUnusable;
	}
	const unsigned int m = v.getNumberLE() + 1;
	if (checkAtLeastAgainstAtMost(v.getRole(), v.getC(), m) == utClash)
		return utClash;
	// one successor stands for all where nothing tells them apart
	const unsigned int made =
		m > maxDifferentNeighbours && successorsNeverCounted(v.getRole(), curConcept.bp()) ? 1 : m;
	return createDifferentNeighbours(v.getRole(), v.getC(), curConcept.depSet, made,
		DlCompletionTree::BlockableLevel);
}

bool DlSatTester::successorsNeverCounted(const TRole* R, DagIndex atLeast) const
{
	// A model with one such successor becomes one with m by copying the
	// successor's subtree m - 1 times, unless something counts them: an
	// at-most restriction or functionality over a role above R, a nominal
	// (the copies would be one individual), a data value space (it may be
	// finite). Without inverse roles only an at-most restriction of the same
	// node counts its successors, and blocking compares labels only and
	// misses no copy.
	if (R->isDataRole() || R->isFunctional() || tBox.nominalsPossible()
		|| graph.sessionFlags().hasInverseRoles)
		return false;
	const DLVertex& self = vertexOf(atLeast < 0 ? -atLeast : atLeast);
	const unsigned int m = self.getNumberLE() + 1;
	for (DagIndex p = 1; p < static_cast<DagIndex>(dlHeap.size()); ++p)
		if (atMostMayCount(vertexOf(p), R, self.getC(), m))
			return false;
	return true;
}

bool DlSatTester::atMostMayCount(const DLVertex& v, const TRole* R, DagIndex C, unsigned int m) const
{
	// ≤ k S.D with R ⊑ S, k < m and C ⊑ D known without a test clashes by
	// arithmetic wherever it meets ≥ m R.C in one label, whichever of the two
	// is expanded first (both rules compare the numbers), so no complete
	// clash-free graph has it next to the representative. Any other at-most
	// vertex over a role above R may hold there and count the copies.
	if (v.getTag() != dtAtMost || !(*R <= *v.getRole()))
		return false;
	return v.getNumberLE() >= m || !fillerKnownBelow(C, v.getC());
}

bool DlSatTester::hugeAtLeastPossible()
{
	// the at-most rule compares numbers only where some at-least restriction
	// may have made one representative successor: elsewhere counting the
	// neighbours finds every such clash anyway
	for (; hugeScanned < dlHeap.size(); ++hugeScanned)
	{
		const DLVertex& v = vertexOf(static_cast<DagIndex>(hugeScanned));
		if (v.getTag() == dtAtMost && v.getNumberLE() >= maxDifferentNeighbours)
			hugeAtLeast = true;
	}
	return hugeAtLeast;
}

tacticUsage DlSatTester::checkAtMostAgainstAtLeast(const TRole* S, DagIndex D, unsigned int k)
{
	if (!hugeAtLeastPossible())
		return utUnusable;
	for (const ConceptWDep& entry : curNode->getLabel().getComplexLabel())
	{
		const DagIndex p = entry.bp();
		if (p >= 0 || tagOf(-p) != dtAtMost)
			continue;
		const DLVertex& atLeast = vertexOf(-p);	// ≥ m R.C is ¬(≤ m-1 R.C)
		if (atLeast.getNumberLE() < k || !(*atLeast.getRole() <= *S) || !fillerKnownBelow(atLeast.getC(), D))
			continue;
		return reportClash(curConcept.depSet + entry.depSet, "le-ge");
	}
	return utUnusable;
}

// --- arithmetic ---
//
// Where the answer follows from the numbers, compare them: an at-least
// restriction whose successors an at-most restriction of the same node could
// never hold clashes before its successors are made, and an at-most
// restriction over more pairwise different neighbours than it allows clashes
// without trying the pairs one by one.

bool DlSatTester::fillerKnownBelow(DagIndex C, DagIndex D, unsigned int depth) const
{
	if (C == D || D == dagTop)
		return true;
	// told hierarchies are shallow; the bound only guards against a cycle
	if (C <= 0 || depth > 64)
		return false;
	const DLVertex& v = vertexOf(C);
	switch (v.getTag())
	{
	case dtAnd:	// a conjunction is below each of its conjuncts
		for (DagIndex conjunct : v)
			if (fillerKnownBelow(conjunct, D, depth + 1))
				return true;
		return false;
	case dtPrimConcept:
	case dtConcept:
	{
		const TConcept* c = static_cast<const TConcept*>(v.getConcept());
		if (c == nullptr)
			return false;
		for (const ClassifiableEntry* told : c->getToldSubsumers())
		{
			const TConcept* t = static_cast<const TConcept*>(told);
			if (isValid(t->nameIndex) && fillerKnownBelow(t->nameIndex, D, depth + 1))
				return true;
		}
		return false;
	}
	default:
		return false;
	}
}

tacticUsage DlSatTester::checkAtLeastAgainstAtMost(const TRole* R, DagIndex C, unsigned int m)
{
	for (const ConceptWDep& entry : curNode->getLabel().getComplexLabel())
	{
		const DagIndex p = entry.bp();
		if (p <= 0 || tagOf(p) != dtAtMost)
			continue;
		const DLVertex& atMost = vertexOf(p);
		if (atMost.getNumberLE() >= m || !(*R <= *atMost.getRole()) || !fillerKnownBelow(C, atMost.getC()))
			continue;
		return reportClash(curConcept.depSet + entry.depSet, "ge-le");
	}
	return utUnusable;
}

bool DlSatTester::tooManyDistinctNeighbours(const std::vector<DlCompletionTreeArc*>& arcs, unsigned int n)
{
	if (arcs.size() <= n)
		return false;
	markScratch.clear();
	for (unsigned int i = 0; i < arcs.size(); ++i)
		for (const ConceptWDep& mark : arcs[i]->getArcEnd()->getIR())
			markScratch.emplace_back(mark.bp(), i);
	std::sort(markScratch.begin(), markScratch.end());
	markScratch.erase(std::unique(markScratch.begin(), markScratch.end()), markScratch.end());
	for (size_t first = 0; first < markScratch.size();)
	{
		size_t last = first;
		while (last < markScratch.size() && markScratch[last].first == markScratch[first].first)
			++last;
		if (last - first > n)
		{
			// these neighbours must stay pairwise different: the clash rests
			// on their marks besides the restriction and the neighbours
			for (size_t i = first; i < last; ++i)
			{
				const DlCompletionTree* node = arcs[markScratch[i].second]->getArcEnd();
				const ConceptWDep* mark = node->getIR().find(markScratch[i].first);
				kr_assert(mark != nullptr);
				curBC->branchDep.add(mark->depSet);
			}
			return true;
		}
		first = last;
	}
	return false;
}

tacticUsage DlSatTester::createDifferentNeighbours(const TRole* R, DagIndex C, const depSet_bdd& dep,
	unsigned int m, unsigned int level)
{
	if (m > maxDifferentNeighbours)
		error("Number restriction (at-least " + std::to_string(m) + " " + R->getName()
			+ " ...) needs more successors than the completion graph can hold ("
			+ std::to_string(maxDifferentNeighbours) + ")");
	const unsigned int mark = graph.getNewIRLevel();
	DlCompletionTreeArc* last = nullptr;
	for (unsigned int i = 0; i < m; ++i)
	{
		last = createOneNeighbour(R, dep, level);
		DlCompletionTree* node = last->getArcEnd();
		if (node->initIR(mark, dep))	// a fresh node holds no mark: never clashes
			return utClash;
		if (initNewNode(node, dep, C) == utClash)
			return utClash;
		if (setupEdge(last, curNode, dep, 1) == utClash)
			return utClash;
	}
	if (last != nullptr && applyUniversalNR(curNode, last, dep, 6) == utClash)
		return utClash;
	return utDone;
}

// --- NN rule ---

bool DlSatTester::isNNApplicable(const TRole* R, DagIndex C) const
{
	if (!curNode->isNominalNode())
		return false;
	const unsigned int nextLevel = curNode->getNominalLevel() + 1u;
	bool blockablePred = false;
	for (const DlCompletionTreeArc* arc : curNode->getParents())
	{
		if (!arc->isNeighbour(R) || !arc->getArcEnd()->getLabel().contains(C))
			continue;
		const DlCompletionTree* pred = arc->getArcEnd();
		if (pred->getNominalLevel() == nextLevel)
			return false;	// applied already
		if (pred->isBlockableNode())
			blockablePred = true;
	}
	return blockablePred;
}

DagIndex DlSatTester::smallerAtMost(DagIndex atMostN, unsigned int m) const
{
	// ≤ m R.C is built n - m places after ≤ n R.C where nominals may occur
	const DLVertex& v = vertexOf(atMostN);
	const unsigned int n = v.getNumberLE();
	kr_assert(m >= 1 && m <= n);
	const unsigned int offset = n - m;
	if (offset < DLDag::maxSize() && static_cast<unsigned>(atMostN) + offset < dlHeap.size())
	{
		const DagIndex p = atMostN + static_cast<DagIndex>(offset);
		const DLVertex& w = vertexOf(p);
		if (w.getTag() == dtAtMost && w.getNumberLE() == m && w.getRole() == v.getRole()
			&& w.getC() == v.getC())
			return p;
	}
	error("Number restriction (at-most " + std::to_string(n) + " " + v.getRole()->getName()
		+ " ...) is too large to be reasoned with next to nominals: its bound "
		+ std::to_string(m) + " has no vertex");
}

tacticUsage DlSatTester::commonTacticBodyNN(const DLVertex& v)
{
	nnOps.inc();
	if (curBC == nullptr)
		initBC(btNN);
	const unsigned int n = v.getNumberLE();
	if (n < curBC->branchIndex)	// every guess failed
		return useBranchDep();

	const unsigned int m = curBC->branchIndex;
	const depSet_bdd dep(tryLevel);
	save();
	if (createDifferentNeighbours(v.getRole(), v.getC(), dep, m, curNode->getNominalLevel() + 1u) == utClash)
		return utClash;
	const DagIndex atMostM = smallerAtMost(curConcept.bp(), m);
	if (addToDoEntry(curNode, atMostM, dep, "NN") == utClash)
		return utClash;
	return utDone;
}

// --- merging ---

tacticUsage DlSatTester::Merge(DlCompletionTree* from, DlCompletionTree* to, const depSet_bdd& dep)
{
	kr_assert(!from->isPBlocked());
	kr_assert(from != to);
	kr_assert(to->getNominalLevel() <= from->getNominalLevel());

	mergeOps.inc();
	if (from->nonMergable(to, dep))
		return utClash;

	// from's label never changes here (from != to), so positions stay valid
	const CWDArray& simple = from->getLabel().getSimpleLabel();
	for (unsigned int i = 0; i < simple.size(); ++i)
		if (addToDoEntry(to, simple[i].bp(), dep + simple[i].depSet, "M") == utClash)
			return utClash;
	const CWDArray& complex = from->getLabel().getComplexLabel();
	for (unsigned int i = 0; i < complex.size(); ++i)
		if (addToDoEntry(to, complex[i].bp(), dep + complex[i].depSet, "M") == utClash)
			return utClash;

	graph.Merge(from, to, dep, mergedEdges);

	for (DlCompletionTreeArc* edge : mergedEdges)
	{
		const TRole* R = edge->getRole();
		if (R != nullptr && R->isDisjoint() && checkDisjointRoleClash(to, edge->getArcEnd(), R, dep) == utClash)
			return utClash;
	}
	if (to->isDataNode())
		return checkDataClash(to);
	// applyUniversalNR never merges, so the edge list stays as it is. A loop
	// moved over is one arc for both of its directions: TO's restrictions
	// act over the other one too (from's were applied there before)
	for (DlCompletionTreeArc* edge : mergedEdges)
	{
		if (applyUniversalNR(to, edge, dep, 15) == utClash)
			return utClash;
		if (edge->isReflexiveEdge() && applyUniversalNR(to, edge->getReverse(), dep, 15) == utClash)
			return utClash;
	}
	return utDone;
}
