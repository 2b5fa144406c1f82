// Successors that need not be made. Without inverse roles and nominals, an
// existential ∃R.C of node x is satisfied by any node w of the graph whose
// label holds everything x's new R-successor would start with: C, the
// general axioms and the filler D of every ∀S.D of x with R ⊑ S. In the
// model x then has an R-edge to w, the edge anywhere blocking would make
// from the new successor to its blocker, without the successor being made:
// a node with n existentials over fillers that other nodes hold already
// costs n look-ups instead of n nodes.
//
// Only where nothing else reads the new edge: not at the root of the test,
// no domain, range, functional
// or disjoint role, no reflexive roles, no at-most or irreflexivity
// restriction of x over a super-role of R, no value restriction of x over a
// role with an automaton (a chain may start with R). The existential is
// recorded as a skip with its cover. Before the test answers satisfiable
// every covered skip is checked again, since x's label may have grown a
// restriction or w lost concepts to a restore since; one whose cover no
// longer holds and finds no other is queued again and makes its successor.
#include "Reasoner.h"

#include <algorithm>

#include "dlTBox.h"
#include "tRole.h"

namespace
{
bool noVertexOrTop(DagIndex p) { return p == dagNoVertex || p == dagTop; }

/// an edge of R brings nothing to either end
bool isPlainRole(const TRole* R)
{
	if (R->isDataRole() || R->isDisjoint() || !R->getTopFunc().empty() || !R->inverse()->getTopFunc().empty())
		return false;
	if (!noVertexOrTop(R->getBPDomain()) || !noVertexOrTop(R->getBPRange()))
		return false;
	for (const TRole* S : R->getAncestor())
		if (!noVertexOrTop(S->getBPDomain()) || !noVertexOrTop(S->getBPRange()) || S->isDisjoint())
			return false;
	return true;
}
}

bool DlSatTester::successorStart(const DlCompletionTree* x, const TRole* R, DagIndex C,
	std::vector<DagIndex>& start) const
{
	const DlSessionFlags& flags = graph.sessionFlags();
	if (!flags.allowsAnywhereBlocking || flags.hasInverseRoles || !nominals.empty() || kbFlags.hasReflexive())
		return false;
	// the root's arcs are read after the test: its model cache records the
	// roles it has successors for
	if (!x->hasParent() || !x->isBlockableNode() || x->isDataNode() || !isPlainRole(R))
		return false;
	// the cover is found among the holders of C: a simple concept
	if (C == dagTop || C == dagBottom || CGLabel::isComplexTag(tagOf(C)) || isDataTag(tagOf(C)))
		return false;
	start.clear();
	start.push_back(C);
	if (tBox.getTG() != dagTop)
		start.push_back(tBox.getTG());
	// existentials, at-least restrictions and ∃S.Self are x's own business:
	// only the positive entries count
	const CWDArray& complex = x->getLabel().getComplexLabel();
	for (unsigned i : x->getLabel().getPositiveComplex())
	{
		const DLVertex& v = vertexOf(complex[i].bp());
		if (v.getTag() != dtAll)
		{
			if (v.getTag() != dtAtMost && v.getTag() != dtIrreflexive)
				return false;
			if (*v.getRole() >= *R)
				return false;
			continue;
		}
		if (!v.getRole()->isSimple())
			return false;
		if (*v.getRole() >= *R)
			start.push_back(v.getC());
	}
	return true;
}

DlCompletionTree* DlSatTester::findSuccessorCover(const DlCompletionTree* x, const TRole* R, DagIndex C)
{
	if (!successorStart(x, R, C, successorStartScratch))
		return nullptr;
	return graph.findCoveringNode(successorStartScratch, false);
}

DlCompletionTree* DlSatTester::recheckSuccessorCover(const SkippedEntry& s)
{
	const DagIndex e = s.node->getLabel().getConcept(s.offset).bp();
	const DLVertex& v = vertexOf(e);
	kr_assert(e < 0 && v.getTag() == dtAll);
	const TRole* R = v.getRole();
	const DagIndex C = -v.getC();
	if (!successorStart(s.node, R, C, successorStartScratch))
		return nullptr;
	// a directly blocked cover still stands for the successor: its blocker
	// holds all it holds, and is expanded
	const DlCompletionTree* w = s.cover;
	const bool stillCovers = !w->isPBlocked() && !w->isIBlocked() && !w->isCached()
		&& std::all_of(successorStartScratch.begin(), successorStartScratch.end(),
			[w](DagIndex c) { return w->getLabel().contains(c); });
	if (stillCovers)
		return s.cover;
	return graph.findCoveringNode(successorStartScratch, false);
}

const std::vector<const DlCompletionTree*>& DlSatTester::collectCoveredNodes()
{
	coveredNodes.clear();
	for (const SkippedEntry& s : skippedEntries)
		if (s.cover != nullptr)
			coveredNodes.push_back(s.node);
	std::sort(coveredNodes.begin(), coveredNodes.end());
	coveredNodes.erase(std::unique(coveredNodes.begin(), coveredNodes.end()), coveredNodes.end());
	return coveredNodes;
}
