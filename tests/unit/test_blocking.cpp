// Blocking on small hand-built graphs: subset and pairwise tests, the
// nearest-ancestor walk, nominals, eager and lazy maintenance, the end of
// blocking with its report to the tester, status across backtracking, the
// statistics, and the context each graph keeps for its own nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RoleMaster.h"
#include "dlCompletionGraph.h"
#include "dlDag.h"
#include "dlVertex.h"
#include "SatLabelCache.h"
#include "ifOptions.h"

namespace {

std::unique_ptr<ifOptionSet> dagOptions()
{
	auto o = std::make_unique<ifOptionSet>();
	o->RegisterOption("orSortSat", "", ifOption::iotText, "0");
	o->RegisterOption("orSortSub", "", ifOption::iotText, "0");
	return o;
}

struct BlockingFixture : ::testing::Test
{
	RoleMaster roles;
	TRole* r = nullptr;
	TRole* s = nullptr;
	std::unique_ptr<ifOptionSet> options = dagOptions();
	DLDag dag{options.get()};
	DagIndex A = 0, B = 0, C = 0, D = 0;
	DagIndex allRC = 0;	// ∀r.C
	DagIndex atMost1RC = 0;	// ≤ 1 r.C
	DagIndex atMost1RD = 0;	// ≤ 1 r.D
	DlCompletionGraph graph{1};
	std::vector<DlCompletionTree*> unblocked;

	void SetUp() override
	{
		r = roles.ensureRoleName("r");
		s = roles.ensureRoleName("s");
		roles.initAncDesc();
		A = name();
		B = name();
		C = name();
		D = name();
		allRC = dag.add(new DLVertex(dtAll, 0, r, C));
		atMost1RC = dag.add(new DLVertex(dtAtMost, 1, r, C));
		atMost1RD = dag.add(new DLVertex(dtAtMost, 1, r, D));
		graph.getBlockingStat().clear();
		use(false, true);
	}
	DagIndex name()
	{
		auto* v = new DLVertex(dtPrimConcept);
		v->setChild(dagTop);
		return dag.directAdd(v);
	}
	/// a new test with this blocking mode
	void use(bool inverseRoles, bool lazy, bool anywhere = false)
	{
		graph.sessionFlags().hasInverseRoles = inverseRoles;
		graph.sessionFlags().allowsAnywhereBlocking = anywhere;
		graph.sessionFlags().allowsSatLabels = anywhere;
		graph.setBlockingContext(&dag, lazy);
		graph.clear();
	}
	DlCompletionTree* root() { return graph.getRoot(); }
	void add(DlCompletionTree* n, std::initializer_list<DagIndex> cs)
	{
		for (DagIndex c : cs)
		{
			graph.saveNode(n, graph.getBranchingLevel());
			n->addConcept(ConceptWDep(c), dag[c].getTag());
		}
	}
	/// a successor of from over R (or a predecessor edge's reverse when
	/// viaInverse: the new node then has an R-parent)
	DlCompletionTree* child(DlCompletionTree* from, const TRole* R, std::initializer_list<DagIndex> cs)
	{
		DlCompletionTree* n = graph.createNeighbour(from, false, R, depSet_bdd())->getArcEnd();
		add(n, cs);
		return n;
	}
	std::vector<DlCompletionTree*> takeUnblocked()
	{
		unblocked.clear();
		graph.takeUnblockedNodes(unblocked);
		return unblocked;
	}
};

TEST_F(BlockingFixture, SubsetBlockingPicksTheNearestBlockingAncestor)
{
	struct Case
	{
		std::initializer_list<DagIndex> parent;
		std::initializer_list<DagIndex> node;
		int blocker;	// 0 root, 1 parent, -1 none
	};
	const Case cases[] = {
		{{C}, {A, B}, 0},	// the parent does not cover it, the grandparent does
		{{A, B, C}, {A, B}, 1},	// both cover it: the nearest wins
		{{A}, {A, D}, -1},
		{{A, B, D}, {A, D}, 1},
	};
	for (const Case& c : cases)
	{
		use(false, true);
		add(root(), {A, B});
		DlCompletionTree* p = child(root(), r, c.parent);
		DlCompletionTree* x = child(p, r, c.node);
		x->findDBlocker();
		DlCompletionTree* expected = c.blocker == 0 ? root() : c.blocker == 1 ? p : nullptr;
		EXPECT_EQ(x->getDBlocker(), expected) << c.blocker;
		EXPECT_EQ(x->isBlocked(), expected != nullptr);
	}
	EXPECT_EQ(graph.getBlockingStat().nBlockingCalls, 0u) << "no pairwise test without inverse roles";
}

TEST_F(BlockingFixture, NominalsNeitherBlockNorAreBlocked)
{
	add(root(), {A});
	DlCompletionTree* nom = child(root(), r, {A});
	nom->setNominalLevel(0);
	DlCompletionTree* x = child(nom, r, {A});
	EXPECT_FALSE(nom->isBlockedBy(root()));
	EXPECT_FALSE(x->isBlockedBy(nom));
	EXPECT_TRUE(x->isBlockedBy(root()));
	// the walk stops at the first nominal ancestor, though the root covers x
	x->findDBlocker();
	EXPECT_FALSE(x->isBlocked());
	nom->findDBlocker();
	EXPECT_FALSE(nom->isBlocked());
}

TEST_F(BlockingFixture, IndirectBlockingReachesTheSubtree)
{
	add(root(), {A});
	DlCompletionTree* x = child(root(), r, {A});
	DlCompletionTree* y = child(x, r, {B});
	DlCompletionTree* z = child(y, s, {C});
	DlCompletionTree* nom = child(y, s, {D});
	nom->setNominalLevel(1);
	x->findDBlocker();
	EXPECT_EQ(x->getDBlocker(), root());
	// the subtree is blocked through x, the directly blocked node
	EXPECT_EQ(y->getIBlocker(), x);
	EXPECT_EQ(z->getIBlocker(), x);
	EXPECT_FALSE(nom->isBlocked()) << "nominal nodes are never blocked";
	EXPECT_FALSE(y->isAffected());
	EXPECT_TRUE(y->isBlocked());
}

TEST_F(BlockingFixture, PairwiseValueRestrictionNeedsTheFillerAtTheParent)
{
	use(true, true);
	add(root(), {allRC});
	DlCompletionTree* xp = child(root(), s, {});
	// xp r x: x's parent arc is an r⁻ arc, so xp is an r⁻-neighbour of x...
	DlCompletionTree* x = child(xp, r->inverse(), {allRC});
	// ...and x is reached from xp over r⁻: x's parent arc has role r
	ASSERT_EQ(x->getParents()[0]->getRole(), r);
	x->findDBlocker();
	EXPECT_FALSE(x->isBlocked());
	EXPECT_EQ(graph.getBlockingStat().nBlockingCalls, 2u);	// xp, then the root
	EXPECT_EQ(graph.getBlockingStat().nB1Fails, 1u);	// x's label is not inside xp's
	EXPECT_EQ(graph.getBlockingStat().nB2Tries, 1u);
	EXPECT_EQ(graph.getBlockingStat().nB2Fails, 1u);

	add(xp, {C});
	x->findDBlocker();
	EXPECT_EQ(x->getDBlocker(), root());
	EXPECT_EQ(graph.getBlockingStat().nSuccessfullBlocks, 1u);
}

TEST_F(BlockingFixture, PairwiseAtMostCountsTheBlockersSuccessors)
{
	struct Case { bool successorHasC; bool blocked; unsigned b3Fails; };
	const Case cases[] = {
		// one r-successor of the blocker with C: B5 fails (the parent has C,
		// not ¬C) and B3 counts 1, which is not less than 1
		{true, false, 1},
		{false, true, 0},
	};
	for (const Case& c : cases)
	{
		use(true, true);
		graph.getBlockingStat().clear();
		add(root(), {atMost1RC});
		DlCompletionTree* y = child(root(), r, {});
		if (c.successorHasC)
			add(y, {C});
		DlCompletionTree* xp = child(root(), s, {C});
		DlCompletionTree* x = child(xp, r->inverse(), {atMost1RC});
		EXPECT_EQ(x->isBlockedBy(root()), c.blocked);
		EXPECT_EQ(graph.getBlockingStat().nB5Tries, 1u);
		EXPECT_EQ(graph.getBlockingStat().nB5Fails, 1u);
		EXPECT_EQ(graph.getBlockingStat().nB3Tries, 1u);
		EXPECT_EQ(graph.getBlockingStat().nB3Fails, c.b3Fails);
	}
}

TEST_F(BlockingFixture, PairwiseExistentialNeedsAWitness)
{
	// ≤ 1 r.D rules out C-blocking (x has an r-parent without ¬D); then
	// ∃r.¬C at the blocker (the complement of ∀r.C) needs, for A-blocking,
	// x's r-parent with ¬C or an r-successor of the blocker with ¬C
	struct Case { bool parentHasNotC; bool successorHasNotC; bool blocked; };
	const Case cases[] = {
		{false, false, false},
		{true, false, true},
		{false, true, true},
	};
	for (const Case& c : cases)
	{
		use(true, true);
		graph.getBlockingStat().clear();
		add(root(), {-allRC, atMost1RD});
		DlCompletionTree* y = child(root(), r, {});
		if (c.successorHasNotC)
			add(y, {-C});
		DlCompletionTree* xp = child(root(), s, {D});
		if (c.parentHasNotC)
			add(xp, {-C});
		DlCompletionTree* x = child(xp, r->inverse(), {-allRC, atMost1RD});
		EXPECT_EQ(x->isBlockedBy(root()), c.blocked) << c.parentHasNotC << c.successorHasNotC;
		EXPECT_EQ(graph.getBlockingStat().nB5Fails, 1u);
		EXPECT_EQ(graph.getBlockingStat().nB4Tries, 1u);
		EXPECT_EQ(graph.getBlockingStat().nB4Fails, c.blocked ? 0u : 1u);
		EXPECT_EQ(graph.getBlockingStat().nB3Tries, c.blocked ? 1u : 0u) << "A-blocking stops at the first failure";
	}
}

TEST_F(BlockingFixture, EagerAndLazyMaintenance)
{
	for (bool lazy : {false, true})
	{
		use(false, lazy);
		add(root(), {A, B});
		DlCompletionTree* x = child(root(), r, {A});
		if (lazy)
		{
			// nothing is computed until a generating rule asks
			EXPECT_FALSE(x->isBlocked());
			EXPECT_TRUE(x->isAffected());
			x->updateDBlockedStatus();
		}
		EXPECT_EQ(x->getDBlocker(), root()) << lazy;
		EXPECT_FALSE(x->isAffected()) << lazy;
		// a label change of an ancestor marks the subtree, though the
		// ancestor's own mark was never cleared
		EXPECT_TRUE(root()->isAffected() || !lazy);
		add(root(), {C});
		EXPECT_TRUE(x->isAffected()) << lazy;
		x->updateDBlockedStatus();
		EXPECT_EQ(x->getDBlocker(), root()) << lazy;
	}
}

TEST_F(BlockingFixture, GrowingLabelEndsBlockingAndIsReported)
{
	for (bool lazy : {false, true})
	{
		use(false, lazy);
		add(root(), {A, B});
		DlCompletionTree* x = child(root(), r, {A, C});
		DlCompletionTree* y = child(x, r, {D});
		DlCompletionTree* z = child(y, s, {C, D});
		ASSERT_FALSE(z->isBlocked());
		add(root(), {C});	// now the root covers x
		x->updateDBlockedStatus();
		ASSERT_EQ(x->getDBlocker(), root());
		ASSERT_EQ(y->getIBlocker(), x);
		ASSERT_EQ(z->getIBlocker(), x);
		EXPECT_TRUE(takeUnblocked().empty());

		// the blocked node gets a concept its blocker lacks: the generating
		// rules it skipped must run after all
		add(x, {D});
		EXPECT_FALSE(x->isBlocked()) << lazy;
		EXPECT_FALSE(y->isBlocked()) << lazy;
		EXPECT_FALSE(z->isBlocked()) << lazy;
		std::vector<DlCompletionTree*> got = takeUnblocked();
		ASSERT_EQ(got.size(), 3u) << lazy;
		EXPECT_EQ(got[0], x);
		EXPECT_TRUE((got[1] == y && got[2] == z) || (got[1] == z && got[2] == y));
		EXPECT_TRUE(takeUnblocked().empty()) << "each unblocking is reported once";
	}
}

TEST_F(BlockingFixture, UnblockedSubtreeKeepsInnerDirectBlocks)
{
	add(root(), {A, B});
	DlCompletionTree* x = child(root(), r, {A});
	DlCompletionTree* y = child(x, r, {C});
	DlCompletionTree* w = child(y, r, {C});	// blocked by y on its own
	DlCompletionTree* v = child(w, r, {D});
	w->updateDBlockedStatus();
	ASSERT_EQ(w->getDBlocker(), y);
	ASSERT_EQ(v->getIBlocker(), w);
	x->updateDBlockedStatus();
	ASSERT_EQ(x->getDBlocker(), root());
	EXPECT_EQ(w->getIBlocker(), x);
	EXPECT_EQ(v->getIBlocker(), x);

	add(x, {D});
	EXPECT_FALSE(y->isBlocked());
	EXPECT_EQ(w->getDBlocker(), y);
	EXPECT_EQ(w->getIBlocker(), nullptr);
	EXPECT_EQ(v->getIBlocker(), w) << "still blocked, now through w";
	std::vector<DlCompletionTree*> got = takeUnblocked();
	EXPECT_EQ(got, (std::vector<DlCompletionTree*>{x, y}));
}

TEST_F(BlockingFixture, IndirectStatusFollowsTheBlockedAncestor)
{
	add(root(), {A, B});
	DlCompletionTree* x = child(root(), r, {A});
	DlCompletionTree* y = child(x, r, {C});
	x->updateDBlockedStatus();
	ASSERT_EQ(y->getIBlocker(), x);
	// x's status goes stale behind the tester's back
	graph.save();
	add(root(), {D});	// marks x and y affected, x stays blocked
	y->updateIBlockedStatus();
	EXPECT_EQ(y->getIBlocker(), x);
	EXPECT_FALSE(y->isAffected());
	EXPECT_FALSE(x->isAffected());
}

TEST_F(BlockingFixture, StatusAndReportsFollowBacktracking)
{
	add(root(), {A, B});
	DlCompletionTree* x = child(root(), r, {A});
	DlCompletionTree* y = child(x, r, {C});
	x->updateDBlockedStatus();
	ASSERT_EQ(x->getDBlocker(), root());
	graph.save();	// level 2
	add(x, {D});
	ASSERT_FALSE(x->isBlocked());
	ASSERT_FALSE(y->isBlocked());
	graph.restore(1);
	// back to the state of the save: blocked, and nothing to report
	EXPECT_EQ(x->getDBlocker(), root());
	EXPECT_EQ(y->getIBlocker(), x);
	EXPECT_TRUE(takeUnblocked().empty());

	// an unblocking before a save that the tester takes after it is taken
	// again when the branch is abandoned
	add(x, {D});
	ASSERT_FALSE(x->isBlocked());
	graph.save();	// level 2
	EXPECT_EQ(takeUnblocked().size(), 2u);
	graph.restore(1);
	EXPECT_EQ(takeUnblocked().size(), 2u);
}

TEST_F(BlockingFixture, FinalRecheckFindsChangesAtTheBlockersSuccessors)
{
	use(true, true);
	add(root(), {atMost1RC});
	DlCompletionTree* y = child(root(), r, {});
	DlCompletionTree* xp = child(root(), s, {C});
	DlCompletionTree* x = child(xp, r->inverse(), {atMost1RC});
	x->updateDBlockedStatus();
	ASSERT_EQ(x->getDBlocker(), root());
	// a successor of the blocker gets C: B3 no longer holds, but nothing
	// on x's path changed
	add(y, {C});
	EXPECT_TRUE(x->isBlocked());
	EXPECT_TRUE(graph.recheckBlockedNodes());
	EXPECT_FALSE(x->isBlocked());
	EXPECT_EQ(takeUnblocked(), (std::vector<DlCompletionTree*>{x}));
	EXPECT_FALSE(graph.recheckBlockedNodes());
}

TEST_F(BlockingFixture, StatisticsText)
{
	std::ostringstream none;
	graph.getBlockingStat().print(none);
	EXPECT_EQ(none.str(), "");
	use(true, true);
	add(root(), {allRC});
	DlCompletionTree* xp = child(root(), s, {});
	DlCompletionTree* x = child(xp, r->inverse(), {allRC});
	x->findDBlocker();
	std::ostringstream o;
	graph.getBlockingStat().print(o);
	EXPECT_EQ(o.str(), "\nThere were made 2 blocking tests of which 0 successfull.\n"
		"Blocking rules failure statistic: 1/2, 1/1, 0/0, 0/0, 0/0, 0/0");
	graph.getBlockingStat().clear();
	std::ostringstream cleared;
	graph.getBlockingStat().print(cleared);
	EXPECT_EQ(cleared.str(), "");
}

TEST_F(BlockingFixture, DeepSubtreesAreWalkedWithoutRecursion)
{
	const unsigned depth = 100000;
	add(root(), {A});
	DlCompletionTree* x = child(root(), r, {A});
	DlCompletionTree* last = x;
	for (unsigned i = 0; i < depth; ++i)
		last = graph.createNeighbour(last, false, r, depSet_bdd())->getArcEnd();
	x->updateDBlockedStatus();
	ASSERT_EQ(x->getDBlocker(), root());
	EXPECT_EQ(last->getIBlocker(), x);
	add(x, {B});
	EXPECT_FALSE(last->isBlocked());
	EXPECT_EQ(takeUnblocked().size(), depth + 1);
	graph.Purge(x, root(), depSet_bdd());
	EXPECT_EQ(last->getPBlocker(), root());
}

TEST_F(BlockingFixture, EachGraphKeepsItsOwnContext)
{
	// the same tree in two graphs, one without inverse roles, the other
	// with them: each blocks by its own flags and counts only its own
	// pairwise tests
	DlCompletionGraph other(1);
	other.setBlockingContext(&dag, true);
	other.sessionFlags().hasInverseRoles = true;
	use(false, true);
	other.clear();
	auto build = [&](DlCompletionGraph& g) {
		DlCompletionTree* top = g.getRoot();
		g.saveNode(top, g.getBranchingLevel());
		top->addConcept(ConceptWDep(allRC), dtAll);
		DlCompletionTree* xp = g.createNeighbour(top, false, s, depSet_bdd())->getArcEnd();
		DlCompletionTree* x = g.createNeighbour(xp, false, r->inverse(), depSet_bdd())->getArcEnd();
		g.saveNode(x, g.getBranchingLevel());
		x->addConcept(ConceptWDep(allRC), dtAll);
		x->findDBlocker();
		return x;
	};
	DlCompletionTree* plain = build(graph);
	DlCompletionTree* pairwise = build(other);
	EXPECT_EQ(plain->getDBlocker(), root()) << "subset blocking: the root's label covers x's";
	EXPECT_FALSE(pairwise->isBlocked()) << "pairwise: x's parent lacks what the root's value restriction needs";
	EXPECT_EQ(graph.getBlockingStat().nBlockingCalls, 0u);
	EXPECT_EQ(other.getBlockingStat().nBlockingCalls, 2u);

	// flags handed to a graph stay their owner's and are read live
	DlSessionFlags owners;
	graph.useSessionFlags(&owners);
	EXPECT_FALSE(graph.sessionFlags().hasInverseRoles);
	owners.hasInverseRoles = true;
	EXPECT_TRUE(graph.sessionFlags().hasInverseRoles);
	EXPECT_FALSE(other.sessionFlags().allowsAnywhereBlocking);
	graph.useSessionFlags(nullptr);
}

} // namespace

// ---- anywhere blocking: any earlier node that is being expanded may block ----

/// root {A}; q {C} below it; p {B, D} below q (the candidate blocker, not an
/// ancestor of x); x {B} below a node {D} on another branch
struct AnywhereFixture : BlockingFixture
{
	DlCompletionTree *q = nullptr, *p = nullptr, *other = nullptr, *x = nullptr;
	void build(bool inverseRoles, bool anywhere)
	{
		use(inverseRoles, true, anywhere);
		add(root(), {A});
		q = child(root(), r, {C});
		p = child(q, r, {B, D});
		other = child(root(), s, {D});
		x = child(other, r, {B});
	}
};

TEST_F(AnywhereFixture, AnEarlierNodeOffThePathBlocksWhereTheSessionAllowsIt)
{
	struct Case
	{
		const char* what;
		bool inverseRoles, anywhere;
		bool blocked;
	};
	const Case cases[] = {
		{"no inverse roles, no nominals", false, true, true},
		{"session with nominals", false, false, false},
		// with inverse roles an earlier node off the path says nothing about
		// what x's successors tell x's parent
		{"inverse roles", true, true, false},
	};
	for (const Case& c : cases)
	{
		build(c.inverseRoles, c.anywhere);
		x->updateDBlockedStatus();
		EXPECT_EQ(x->getDBlocker(), c.blocked ? p : nullptr) << c.what;
	}
}

TEST_F(AnywhereFixture, OnlyEarlierNodesStillBeingExpandedBlock)
{
	struct Case
	{
		const char* what;
		void (*spoil)(AnywhereFixture&);
	};
	const Case cases[] = {
		{"blocked through an ancestor", [](AnywhereFixture& f) {
			f.add(f.root(), {f.C});
			f.q->updateDBlockedStatus();
			ASSERT_TRUE(f.p->isIBlocked());
		}},
		{"closed by caches", [](AnywhereFixture& f) { f.p->setCached(true); }},
		{"merged away", [](AnywhereFixture& f) {
			f.graph.Purge(f.p, f.q, depSet_bdd());
			ASSERT_TRUE(f.p->isPBlocked());
		}},
	};
	for (const Case& c : cases)
	{
		build(false, true);
		c.spoil(*this);
		x->updateDBlockedStatus();
		EXPECT_EQ(x->getDBlocker(), nullptr) << c.what;
	}
	// a node made after x never blocks it: two such blocks could hold each
	// other up and neither node would be expanded
	build(false, true);
	DlCompletionTree* later = child(root(), s, {B, C, D});
	p->setCached(true);
	x->updateDBlockedStatus();
	EXPECT_EQ(x->getDBlocker(), nullptr);
	// y {B, C}: covered by later alone (x {B} would block a {B} as well)
	DlCompletionTree* y = child(other, s, {B, C});
	y->updateDBlockedStatus();
	EXPECT_EQ(y->getDBlocker(), later) << "the same node blocks the nodes made after it";
}

TEST_F(AnywhereFixture, FinalRecheckDropsABlockerThatStoppedBeingExpanded)
{
	struct Case
	{
		const char* what;
		void (*spoil)(AnywhereFixture&);
	};
	const Case cases[] = {
		{"blocked through an ancestor", [](AnywhereFixture& f) {
			f.add(f.root(), {f.C});
			f.q->updateDBlockedStatus();
		}},
		{"merged away", [](AnywhereFixture& f) { f.graph.Purge(f.p, f.q, depSet_bdd()); }},
	};
	for (const Case& c : cases)
	{
		build(false, true);
		x->updateDBlockedStatus();
		ASSERT_EQ(x->getDBlocker(), p) << c.what;
		takeUnblocked();
		c.spoil(*this);
		// nothing on x's own path changed: only the final recheck sees it
		EXPECT_TRUE(x->isBlocked()) << c.what;
		EXPECT_TRUE(graph.recheckBlockedNodes()) << c.what;
		EXPECT_FALSE(x->isBlocked()) << c.what;
		std::vector<DlCompletionTree*> got = takeUnblocked();
		EXPECT_NE(std::find(got.begin(), got.end(), x), got.end()) << c.what;
	}
}

// Anywhere blockers are looked up among the nodes that took one of the
// label's concepts; those lists outlive the restores that take the concept
// away again, so a node on them must still cover the label to block.
TEST_F(AnywhereFixture, ANodeThatLostTheConceptOnBacktrackingDoesNotBlock)
{
	use(false, true, true);
	add(root(), {A});
	DlCompletionTree* w = child(root(), r, {C});
	graph.save();	// level 2
	add(w, {B, D});
	graph.restore(1);
	ASSERT_FALSE(w->getLabel().contains(B));
	DlCompletionTree* y = child(root(), s, {B});
	y->updateDBlockedStatus();
	EXPECT_EQ(y->getDBlocker(), nullptr) << "w held B only in the abandoned branch";
	add(w, {B});
	DlCompletionTree* z = child(root(), s, {B, C});
	z->updateDBlockedStatus();
	EXPECT_EQ(z->getDBlocker(), w) << "w holds B again";
}

TEST_F(AnywhereFixture, AnOldBlockerIsFoundPastThousandsOfBlockedNodes)
{
	// p {B, D} first; then many nodes {D} below a node {C, D} blocked by
	// the root, so blocked through it; a node {B} made last is blocked by p
	use(false, true, true);
	add(root(), {A, C, D});
	p = child(root(), s, {B, D});
	DlCompletionTree* shadow = child(root(), r, {C, D});
	shadow->updateDBlockedStatus();
	ASSERT_EQ(shadow->getDBlocker(), root());
	for (unsigned i = 0; i < 5000; ++i)
		child(shadow, r, {D})->updateIBlockedStatus();
	DlCompletionTree* y = child(root(), r, {B});
	y->updateDBlockedStatus();
	EXPECT_EQ(y->getDBlocker(), p);
}

TEST_F(AnywhereFixture, HoldersThatComeAndGoLeaveTheLastingOnesFindable)
{
	// two nodes that take B and are dropped by a restore, hundreds of times:
	// the lists are pruned on the way, and p, which keeps B, must survive
	use(false, true, true);
	add(root(), {A});
	p = child(root(), s, {B, D});
	for (unsigned i = 0; i < 300; ++i)
	{
		graph.save();
		child(root(), r, {B});
		child(root(), r, {B});
		graph.restore(1);
	}
	DlCompletionTree* y = child(root(), r, {B});
	y->updateDBlockedStatus();
	EXPECT_EQ(y->getDBlocker(), p);
}

// ---- labels found satisfiable in earlier tests ----

TEST_F(BlockingFixture, SatLabelsKeepOnlyFullyExpandedNodesAndBlockLaterTests)
{
	add(root(), {A});
	child(root(), r, {B, C});	// expanded: recorded
	DlCompletionTree* blocked = child(root(), r, {A});
	DlCompletionTree* below = child(blocked, r, {B, D});
	blocked->updateDBlockedStatus();
	ASSERT_EQ(blocked->getDBlocker(), root());
	ASSERT_EQ(below->getIBlocker(), blocked) << "blocked through its parent: never expanded";
	child(root(), s, {D})->setCached(true);	// closed by caches: never expanded
	DlCompletionTree* merged = child(root(), s, {C, D});
	graph.Purge(merged, root(), depSet_bdd());

	SatLabelCache cache;
	cache.record(graph, true, {});
	auto covered = [&](std::initializer_list<DagIndex> cs) {
		CGLabel label;
		label.init();
		for (DagIndex c : cs)
			label.add(c, depSet_bdd(), dag[c].getTag());
		return cache.findCover(label) != nullptr;
	};
	struct Case
	{
		std::initializer_list<DagIndex> label;
		bool covered;
	};
	const Case cases[] = {
		{{A}, true}, {{B}, true}, {{C, B}, true},
		{{B, D}, false}, {{D}, false}, {{C, D}, false},
		{{A, B}, false},	// two labels hold them, none both
	};
	for (const Case& c : cases)
		EXPECT_EQ(covered(c.label), c.covered) << &c - cases;
	// the root of a subsumption test is left out on request: here only the
	// root holds A and is expanded
	SatLabelCache successorsOnly;
	successorsOnly.record(graph, false, {});
	CGLabel rootLabel;
	rootLabel.init();
	rootLabel.add(A, depSet_bdd(), dtPrimConcept);
	EXPECT_NE(cache.findCover(rootLabel), nullptr);
	EXPECT_EQ(successorsOnly.findCover(rootLabel), nullptr);

	// a later test: a node covered by a recorded label is blocked by it, and
	// no longer once its label grows past it
	graph.setSatLabels(&cache);
	use(false, true, true);
	add(root(), {D});
	DlCompletionTree* other = child(root(), s, {D});
	DlCompletionTree* x = child(other, r, {C});
	x->updateDBlockedStatus();
	const DlCompletionTree* blocker = x->getDBlocker();
	EXPECT_NE(blocker, nullptr);
	EXPECT_NE(blocker, root());
	EXPECT_NE(blocker, other);
	add(x, {D});
	x->updateDBlockedStatus();
	EXPECT_FALSE(x->isBlocked());
	// without anywhere blocking the recorded labels are not looked at
	use(false, true, false);
	x = child(root(), r, {C});
	x->updateDBlockedStatus();
	EXPECT_FALSE(x->isBlocked());
	graph.setSatLabels(nullptr);
}
