// Completion graph: pooled nodes and arcs, edges, merging and purging, the
// lazy per-node saves and the level protocol, inequalities and printing.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "RoleMaster.h"
#include "dlCompletionGraph.h"

namespace {

depSet_bdd deps(std::initializer_list<unsigned> levels)
{
	depSet_bdd d;
	for (unsigned l : levels)
		d.add(l);
	return d;
}

// Works for types with a Print method, here dependency sets and arcs. Labels spell theirs print,
// hence the separate labelText.
template<class T>
std::string text(const T& x)
{
	std::ostringstream o;
	x.Print(o);
	return o.str();
}

std::string labelText(const DlCompletionTree* n)
{
	std::ostringstream o;
	n->getLabel().print(o);
	return o.str();
}

struct GraphFixture : ::testing::Test
{
	RoleMaster roles;
	TRole* r = nullptr;
	TRole* s = nullptr;
	TRole* sub = nullptr;	// sub ⊑ r
	DlCompletionGraph graph{1};
	// Receives the arcs that Merge reports. The fixture is built anew for each test, so a size of
	// 1 counts the arcs of that test's single merge.
	std::vector<DlCompletionTreeArc*> edges;

	void SetUp() override
	{
		r = roles.ensureRoleName("r");
		s = roles.ensureRoleName("s");
		sub = roles.ensureRoleName("sub");
		ASSERT_FALSE(roles.addRoleParent(sub, r));
		// The hierarchy must be complete before this call, so parents are added first. The tests
		// that look for r across an arc labelled sub depend on it.
		roles.initAncDesc();
		graph.clear();
	}
	DlCompletionTree* root() { return graph.getRoot(); }
	void add(DlCompletionTree* n, DagIndex c, const depSet_bdd& d = depSet_bdd())
	{
		// The node's state must be saved before its label changes, or a later restore could not
		// take the concept back. Repeated calls at one branching level record the state once.
		graph.saveNode(n, graph.getBranchingLevel());
		n->addConcept(ConceptWDep(c, d), dtPrimConcept);
	}
};

TEST_F(GraphFixture, ClearLeavesOneFreshRoot)
{
	DlCompletionTree* n = graph.createNeighbour(root(), false, r, deps({}))->getArcEnd();
	add(n, 5);
	graph.save();
	graph.clear();
	EXPECT_EQ(graph.size(), 1u);
	EXPECT_EQ(graph.getActualRoot(), root());
	EXPECT_EQ(root()->getId(), 0u);
	EXPECT_EQ(graph.getBranchingLevel(), 1u);
	EXPECT_TRUE(root()->getChildren().empty());
	EXPECT_EQ(root()->getCurLevel(), 1u);
	EXPECT_EQ(graph.getNNodeSaves(), 0u);
	// clear has already made the root, so asking for another is refused. Levels start at 1, which
	// makes 0 an invalid target for restore.
	EXPECT_THROW(graph.initRoot(), EKerrowAssert);
	EXPECT_THROW(graph.restore(0), EKerrowAssert);
}

TEST_F(GraphFixture, EdgeDirectionFollowsTheList)
{
	// Two saves raise the level from 1 to 3, so the check on getCurLevel below can tell that a new
	// node starts at the current level and not at 1.
	graph.save();
	graph.save();	// level 3
	// One call makes two linked halves: the arc with r among the root's children, and its reverse
	// with the inverse of r among the new node's parents. Both carry the reason {2}.
	DlCompletionTreeArc* a = graph.createNeighbour(root(), false, r, deps({2}));
	DlCompletionTree* n = a->getArcEnd();
	ASSERT_EQ(root()->getChildren().size(), 1u);
	EXPECT_EQ(root()->getChildren()[0], a);
	EXPECT_EQ(a->getRole(), r);
	ASSERT_EQ(n->getParents().size(), 1u);
	DlCompletionTreeArc* back = n->getParents()[0];
	EXPECT_EQ(back, a->getReverse());
	EXPECT_EQ(back->getReverse(), a);
	EXPECT_EQ(back->getRole(), r->inverse());
	EXPECT_EQ(back->getArcEnd(), root());
	EXPECT_EQ(text(back->getDep()), "{2}");
	EXPECT_EQ(n->getCurLevel(), 3u);
	EXPECT_TRUE(n->hasParent());
	EXPECT_EQ(n->getParentNode(), root());
	EXPECT_FALSE(root()->hasParent());

	// a predecessor edge: the arc goes into from's parents
	DlCompletionTreeArc* p = graph.createNeighbour(root(), true, s, deps({}));
	EXPECT_EQ(root()->getParents().back(), p);
	EXPECT_EQ(p->getArcEnd()->getChildren().back(), p->getReverse());
	EXPECT_EQ(p->getReverse()->getRole(), s->inverse());
}

TEST_F(GraphFixture, NeighboursFollowTheRoleHierarchy)
{
	DlCompletionTreeArc* a = graph.createNeighbour(root(), false, sub, deps({}));
	DlCompletionTree* n = a->getArcEnd();
	EXPECT_TRUE(a->isNeighbour(sub));
	EXPECT_TRUE(a->isNeighbour(r));
	EXPECT_FALSE(a->isNeighbour(s));
	// The reverse half is labelled with the inverse of sub, which lies below the inverse of r.
	// Plain r points the other way and does not match.
	EXPECT_TRUE(n->isParentArcLabelled(r->inverse()));
	EXPECT_FALSE(n->isParentArcLabelled(r));
	EXPECT_EQ(root()->getChildEdgeLabelled(r, n), a);
	EXPECT_EQ(root()->getChildEdgeLabelled(s, n), nullptr);
	EXPECT_EQ(n->getParentEdgeLabelled(r->inverse(), root()), a->getReverse());
	// The set starts as {7} and ends as {3}: isNeighbour overwrites it with the arc's reason and
	// does not join the two.
	depSet_bdd d = deps({7});
	DlCompletionTreeArc* b = graph.createNeighbour(root(), false, r, deps({3}));
	EXPECT_TRUE(b->isNeighbour(r, d));
	EXPECT_EQ(text(d), "{3}");
	// invalidated arcs are nobody's neighbour
	graph.invalidateEdge(a);
	EXPECT_FALSE(a->isNeighbour(r));
	EXPECT_EQ(root()->getChildEdgeLabelled(r, n), nullptr);
}

TEST_F(GraphFixture, AddRoleLabelReusesTheArc)
{
	DlCompletionTree* n = graph.createNeighbour(root(), false, r, deps({1}))->getArcEnd();
	// The additions below happen at level 2, so that restore(1) at the end has something to undo.
	graph.save();	// level 2
	DlCompletionTreeArc* same = graph.addRoleLabel(root(), n, false, r, deps({}));
	EXPECT_EQ(same, root()->getChildren()[0]);
	EXPECT_EQ(text(same->getDep()), "{1}");
	EXPECT_EQ(root()->getChildren().size(), 1u);
	same = graph.addRoleLabel(root(), n, false, r, deps({2}));
	// The arc already has {1}, and adding the same role with {2} joins the reasons. The earlier
	// call with an empty set had nothing to add and left {1}.
	EXPECT_EQ(text(same->getDep()), "{1,2}");
	EXPECT_EQ(text(same->getReverse()->getDep()), "{1}") << "the reverse's set is not changed";
	// a super-role is carried by an arc of a sub-role, not the other way round
	DlCompletionTree* m = graph.createNeighbour(root(), false, sub, deps({}))->getArcEnd();
	EXPECT_EQ(graph.addRoleLabel(root(), m, false, r, deps({})), root()->getChildren()[1]);
	// An r arc does not imply sub, so the existing arc to n cannot carry it and a third arc is
	// made beside those to n and m.
	DlCompletionTreeArc* fresh = graph.addRoleLabel(root(), n, false, sub, deps({}));
	EXPECT_NE(fresh, same);
	EXPECT_EQ(root()->getChildren().size(), 3u);
	// One restore undoes both kinds of change: the two arcs made at level 2 disappear, and the
	// reason of the first goes back from {1,2} to {1}.
	graph.restore(1);
	EXPECT_EQ(text(root()->getChildren()[0]->getDep()), "{1}");
	EXPECT_EQ(root()->getChildren().size(), 1u);
}

TEST_F(GraphFixture, ArcRestorers)
{
	DlCompletionTreeArc* a = graph.createNeighbour(root(), false, r, deps({}));
	// An empty set changes nothing, so null comes back and there is nothing to undo.
	EXPECT_EQ(a->addDep(deps({})), nullptr);
	// save invalidates both halves of the edge and returns the object that can bring their roles
	// back. Called directly like this, it leaves the restorer for the test to apply and delete.
	TRestorer* first = a->save();
	ASSERT_NE(first, nullptr);
	EXPECT_FALSE(a->isValid());
	EXPECT_FALSE(a->getReverse()->isValid());
	EXPECT_EQ(a->save(), nullptr) << "invalidating twice records one change";
	first->restore();
	delete first;
	EXPECT_EQ(a->getRole(), r);
	EXPECT_EQ(a->getReverse()->getRole(), r->inverse());
	EXPECT_EQ(text(*a), "<r>");
	TRestorer* dep = a->addDep(deps({4}));
	EXPECT_EQ(text(*a), "<r{4}>");
	dep->restore();
	delete dep;
	EXPECT_EQ(text(*a), "<r>");
	// Deleting a restorer without calling restore leaves the change in place, so the arc stays
	// invalid and prints as a dash.
	delete a->save();
	EXPECT_EQ(text(*a), "<->");
	EXPECT_FALSE(a->isReflexiveEdge());
	EXPECT_TRUE(graph.createEdge(root(), root(), false, s, deps({}))->isReflexiveEdge());
}

TEST_F(GraphFixture, LevelsOverInterleavedNodesAndArcs)
{
	// Each level changes both old and new nodes, so a restore has to shorten labels and arc lists
	// and also drop nodes. The reasons follow the levels: what is added at level 2 depends on {1},
	// at level 3 on {2}, and at level 4 mostly on {3}.
	add(root(), 10);
	graph.save();	// level 2
	DlCompletionTree* n1 = graph.createNeighbour(root(), false, r, deps({1}))->getArcEnd();
	add(n1, 11, deps({1}));
	add(root(), 12, deps({1}));
	graph.save();	// level 3
	DlCompletionTree* n2 = graph.createNeighbour(n1, false, s, deps({2}))->getArcEnd();
	graph.createEdge(root(), n2, false, s, deps({2}));
	add(n1, 13, deps({2}));
	graph.save();	// level 4
	DlCompletionTree* n3 = graph.createNeighbour(n2, false, r, deps({3}))->getArcEnd();
	add(n3, 14);
	add(root(), 15, deps({3}));

	struct Expect { unsigned size; const char* root; size_t rootChildren; const char* n1; size_t n1Children; };
	EXPECT_EQ(graph.size(), 4u);
	EXPECT_EQ(labelText(root()), " [10, 12{1}, 15{3}] []");

	const Expect afterRestore[] = {
		// restore(3): as at the third save
		{3, " [10, 12{1}] []", 2, " [11{1}, 13{2}] []", 1},
		// restore(2): as at the second save
		{2, " [10, 12{1}] []", 1, " [11{1}] []", 0},
	};
	// The first restore stands before the loop; each pass checks one state and then goes one level
	// down. After the two rows the graph is therefore at level 1, which is checked after the loop.
	graph.restore(3);
	unsigned level = 3;
	for (const Expect& e : afterRestore)
	{
		EXPECT_EQ(graph.getBranchingLevel(), level);
		EXPECT_EQ(graph.size(), e.size) << level;
		EXPECT_EQ(labelText(root()), e.root) << level;
		EXPECT_EQ(root()->getChildren().size(), e.rootChildren) << level;
		EXPECT_EQ(labelText(n1), e.n1) << level;
		EXPECT_EQ(n1->getChildren().size(), e.n1Children) << level;
		graph.restore(--level);
	}
	// restore(1): only the root with its first concept
	EXPECT_EQ(graph.size(), 1u);
	EXPECT_EQ(labelText(root()), " [10] []");
	EXPECT_TRUE(root()->getChildren().empty());
	EXPECT_EQ(graph.getBranchingLevel(), 1u);
	EXPECT_GT(graph.getNNodeRestores(), 0u);

	// out-of-use node objects come back re-initialised
	DlCompletionTree* again = graph.getNewNode();
	// Nodes taken out of use stay in the pool and are handed out again in their old order, so the
	// pointers n1 to n3 are still valid here, but their former contents are gone.
	EXPECT_EQ(again, n1);
	EXPECT_EQ(labelText(again), " [] []");
	EXPECT_TRUE(again->getParents().empty());
	EXPECT_EQ(graph.getNewNode(), n2);
	EXPECT_EQ(graph.getNewNode(), n3);
	// The peak was reached before the restores with the root and three nodes. Going back does not
	// lower it, and the reuse above reaches 4 again without passing it.
	EXPECT_EQ(graph.maxSize(), 4u);
}

TEST_F(GraphFixture, NodeIsSavedOncePerLevel)
{
	graph.save();	// 2
	add(root(), 20);
	add(root(), 21);
	// The new arc changes the root as well, but its state at level 2 is already recorded by the
	// first add, so the count stays at 1.
	graph.createNeighbour(root(), false, r, deps({}));
	EXPECT_EQ(graph.getNNodeSaves(), 1u);
	graph.save();	// 3
	add(root(), 22);
	EXPECT_EQ(graph.getNNodeSaves(), 2u);
	graph.restore(2);
	EXPECT_EQ(labelText(root()), " [20, 21] []");
	// The root was saved twice, but going back to level 2 undoes just the save made at level 3,
	// which counts as one restore.
	EXPECT_EQ(graph.getNNodeRestores(), 1u);
}

TEST(CompletionTreeNode, RestorePicksTheRightSavedState)
{
	// A saved state keeps the level the node had before that save: 1 for the first and 3 for the
	// second. The expected results fit the latest state whose level is not above the target:
	// targets 4 and 5 take the one with level 3, and target 2 takes the one with level 1.
	struct Case { unsigned restoreTo; const char* label; unsigned curLevel; };
	// saved at 3 (label [1]) and 5 (label [1, 2]); now holds [1, 2, 3]
	const Case cases[] = {
		{4, " [1, 2] []", 3},
		{2, " [1] []", 1},
		{5, " [1, 2] []", 3},
		{0, " [1, 2, 3] []", 6},	// below the earliest save: untouched
	};
	for (const Case& c : cases)
	{
		DlNodeSession session;
		DlCompletionTree n(0, session);
		n.init(1);
		n.getLabel().add(ConceptWDep(1), dtPrimConcept);
		n.save(3);
		n.getLabel().add(ConceptWDep(2), dtPrimConcept);
		n.save(5);
		n.getLabel().add(ConceptWDep(3), dtPrimConcept);
		if (c.restoreTo == 0)
		{
			// nothing was saved at or below level 0
			n.save(6);
			// This node starts at level 4, so its one saved state lies above target 0 and does not
			// qualify. The restore leaves the label alone, and the current level stays at the 6
			// set by save.
			DlCompletionTree m(1, session);
			m.init(4);
			m.getLabel().add(ConceptWDep(1), dtPrimConcept);
			m.getLabel().add(ConceptWDep(2), dtPrimConcept);
			m.getLabel().add(ConceptWDep(3), dtPrimConcept);
			m.save(6);
			m.restore(0);
			EXPECT_EQ(labelText(&m), c.label);
			EXPECT_EQ(m.getCurLevel(), c.curLevel);
			continue;
		}
		n.restore(c.restoreTo);
		EXPECT_EQ(labelText(&n), c.label) << c.restoreTo;
		EXPECT_EQ(n.getCurLevel(), c.curLevel) << c.restoreTo;
	}
}

TEST_F(GraphFixture, MergePurgesBlockableSuccessors)
{
	DlCompletionTree* x = graph.createNeighbour(root(), false, r, deps({}))->getArcEnd();
	DlCompletionTree* y = graph.createNeighbour(root(), false, r, deps({}))->getArcEnd();
	DlCompletionTree* z = graph.createNeighbour(x, false, s, deps({}))->getArcEnd();
	DlCompletionTree* zz = graph.createNeighbour(z, false, s, deps({}))->getArcEnd();
	// The merge has to happen after a save, so that restore(1) can bring back the state from
	// before it.
	graph.save();	// 2
	graph.Merge(x, y, deps({1}), edges);
	EXPECT_EQ(x->getPBlocker(), y);
	// z and zz hang below x and go with it. They are marked with y as well, the node that
	// survives, and not with their own predecessor.
	EXPECT_EQ(z->getPBlocker(), y);
	EXPECT_EQ(zz->getPBlocker(), y);
	EXPECT_FALSE(z->isBlocked()) << "purged is not blocked";
	// x's parent arc moved onto y's existing r-connection from the root
	ASSERT_EQ(edges.size(), 1u);
	EXPECT_EQ(edges[0], y->getParents()[0]);
	// The arc is seen from y towards the root, hence the inverse of r. It had no reasons of its
	// own and takes {1} from the merge.
	EXPECT_EQ(text(*edges[0]), "<-r{1}>");
	EXPECT_FALSE(x->getParents()[0]->isValid());
	EXPECT_EQ(x->resolvePBlocker(), y);
	graph.restore(1);
	EXPECT_FALSE(x->isPBlocked());
	EXPECT_FALSE(z->isPBlocked());
	EXPECT_FALSE(zz->isPBlocked());
	EXPECT_TRUE(x->getParents()[0]->isValid());
	EXPECT_EQ(text(*y->getParents()[0]), "<-r>");
}

TEST_F(GraphFixture, MovedArcGoesOntoTheOppositeConnection)
{
	// t is a parent of from and already a child of node: the role moves
	// onto node's child arc to t instead of making a parent arc
	DlCompletionTree* node = root();
	DlCompletionTree* t = graph.createNeighbour(node, false, r, deps({}))->getArcEnd();
	DlCompletionTree* from = graph.createNeighbour(t, false, s, deps({2}))->getArcEnd();
	graph.save();
	graph.Merge(from, node, deps({1}), edges);
	ASSERT_EQ(edges.size(), 1u);
	// The node had one child arc, to t. The moved role becomes a second child arc to t, so the
	// parent list stays empty.
	EXPECT_EQ(node->getParents().size(), 0u);
	ASSERT_EQ(node->getChildren().size(), 2u);
	DlCompletionTreeArc* moved = edges[0];
	EXPECT_EQ(moved, node->getChildren()[1]);
	EXPECT_EQ(moved->getArcEnd(), t);
	// from s⁻ t becomes node s⁻ t; its reason keeps the old arc's
	EXPECT_EQ(moved->getRole(), s->inverse());
	EXPECT_EQ(text(moved->getDep()), "{1,2}");
}

TEST_F(GraphFixture, MergeKeepsALoopAtTheSurvivingNode)
{
	// nominal nodes, as made for individuals with a role assertion a r a
	DlCompletionTree* a = graph.getNewNode();
	a->setNominalLevel(0);
	DlCompletionTree* b = graph.getNewNode();
	b->setNominalLevel(0);
	// A loop has both halves at the same node, one among its children and one among its parents.
	// Moving each list on its own would bring the loop over twice.
	graph.createEdge(a, a, false, r, deps({3}));
	graph.save();
	graph.save();	// level 3
	graph.Merge(a, b, deps({2}), edges);
	EXPECT_EQ(a->getPBlocker(), b);
	ASSERT_EQ(edges.size(), 1u) << "the loop comes once, not once per half";
	DlCompletionTreeArc* loop = edges[0];
	EXPECT_TRUE(loop->isReflexiveEdge());
	EXPECT_EQ(loop->getArcEnd(), b);
	// Either half may be the one reported, so both directions are accepted. The later check with
	// getChildEdgeLabelled settles that b has a child arc for r.
	EXPECT_TRUE(loop->isNeighbour(r) || loop->isNeighbour(r->inverse()));
	EXPECT_EQ(text(loop->getDep()), "{2,3}");
	EXPECT_NE(b->getChildEdgeLabelled(r, b), nullptr);
	EXPECT_EQ(text(a->getPurgeDep()), "{2}") << "nominal nodes keep the merge's reason";
	depSet_bdd d;
	// This form also collects the reasons met on the way to the surviving node: the empty set
	// becomes {2}.
	EXPECT_EQ(a->resolvePBlocker(d), b);
	EXPECT_EQ(text(d), "{2}");
	// This goes back two levels at once. The loop at b came with the merge and goes, while the
	// loop at a was made at level 1 and must be valid again.
	graph.restore(1);
	EXPECT_EQ(b->getChildEdgeLabelled(r, b), nullptr);
	EXPECT_NE(a->getChildEdgeLabelled(r, a), nullptr);
}

TEST_F(GraphFixture, PurgeInvalidatesArcsToNominals)
{
	DlCompletionTree* nom = graph.getNewNode();
	nom->setNominalLevel(0);
	DlCompletionTree* x = graph.createNeighbour(root(), false, r, deps({}))->getArcEnd();
	DlCompletionTreeArc* toNom = graph.createEdge(x, nom, false, s, deps({}));
	graph.save();
	// A blockable successor is purged together with x, as the merge test shows. A nominal
	// successor stays in use and loses the arc from x instead.
	graph.Purge(x, root(), deps({1}));
	EXPECT_FALSE(toNom->isValid());
	EXPECT_FALSE(nom->isPBlocked());
	EXPECT_TRUE(x->getPurgeDep().empty()) << "blockable nodes keep no merge reason";
	graph.restore(1);
	EXPECT_TRUE(toNom->isValid());
	EXPECT_FALSE(x->isPBlocked());
}

TEST_F(GraphFixture, InequalityRelation)
{
	DlCompletionTree* x = graph.getNewNode();
	DlCompletionTree* y = graph.getNewNode();
	// An inequality level names one group of nodes that must differ from each other: two nodes
	// that both hold the level cannot be merged.
	unsigned ir = graph.getNewIRLevel();
	EXPECT_EQ(ir, 1u);
	EXPECT_FALSE(x->initIR(ir, deps({1})));
	// Entering x twice in the same group would make it differ from itself, so the second call
	// reports a clash that joins both reasons, {1} and {2}.
	EXPECT_TRUE(x->initIR(ir, deps({2})));
	EXPECT_EQ(text(CWDArray::clashSet), "{1,2}");
	EXPECT_FALSE(y->nonMergable(x, deps({})));	// y has no inequalities
	EXPECT_FALSE(y->initIR(ir, deps({4})));
	EXPECT_TRUE(y->nonMergable(x, deps({5})));
	// Three reasons meet: {1} from x's entry, {4} from y's entry and {5} given for the attempted
	// merge.
	EXPECT_EQ(text(CWDArray::clashSet), "{1,4,5}");

	DlCompletionTree* z = graph.getNewNode();
	EXPECT_FALSE(z->initIR(graph.getNewIRLevel(), deps({})));
	graph.save();
	// z takes over the inequalities of x, each with the extra reason: the entry {1} becomes {1,6}.
	// It comes after z's own entry from another group. From then on z shares a group with y and
	// cannot be merged with it.
	graph.updateIR(z, x, deps({6}));
	EXPECT_EQ(z->getIR().size(), 2u);
	EXPECT_EQ(text(z->getIR()[1].getDep()), "{1,6}");
	EXPECT_TRUE(z->nonMergable(y, deps({})));
	graph.restore(1);
	EXPECT_EQ(z->getIR().size(), 1u);
	EXPECT_FALSE(z->nonMergable(y, deps({})));
	// The other node has no inequalities to take over, so nothing changes and no restorer is
	// returned.
	EXPECT_EQ(z->updateIR(graph.getNewNode(), deps({})), nullptr);
}

TEST_F(GraphFixture, ExistentialShortcut)
{
	graph.sessionFlags().hasInverseRoles = false;
	DlCompletionTree* n = graph.createNeighbour(root(), false, sub, deps({}))->getArcEnd();
	add(n, 30);
	// The arc is labelled sub, which lies below r, so a successor with 30 reached through sub also
	// serves r. The two negative checks fail for different reasons: no arc fits s, and 31 is not
	// in the label.
	EXPECT_TRUE(root()->isSomeApplicable(r, 30));
	EXPECT_TRUE(root()->isSomeApplicable(sub, 30));
	EXPECT_FALSE(root()->isSomeApplicable(s, 30));
	EXPECT_FALSE(root()->isSomeApplicable(r, 31));
	add(root(), 32);
	EXPECT_FALSE(n->isSomeApplicable(r->inverse(), 32)) << "predecessors count only with inverse roles";
	// The graph is the same as in the check before; the flag alone makes the root count as a
	// neighbour of n through the inverse of r.
	graph.sessionFlags().hasInverseRoles = true;
	EXPECT_TRUE(n->isSomeApplicable(r->inverse(), 32));
	graph.sessionFlags().hasInverseRoles = false;
}

TEST_F(GraphFixture, PrintShowsTheTreeFromTheRoot)
{
	add(root(), 5);
	graph.save();	// level 2
	DlCompletionTree* child = graph.createNeighbour(root(), false, r, deps({2}))->getArcEnd();
	std::ostringstream o;
	graph.Print(o);
	// making the edge saved the root at level 2
	EXPECT_EQ(o.str(), "\n0(2) [5] []\n| <r{2}>\n|-1(2) [] []\n");

	graph.createEdge(root(), child, false, s, deps({}));
	// This edge ends where it starts. It has to be printed as a reference to the node, because
	// descending into it again would not end.
	graph.createEdge(child, child, false, s, deps({}));
	std::ostringstream p;
	graph.Print(p);
	// Edges to the same child share one line, and the child is printed once below them.
	EXPECT_EQ(p.str(), "\n0(2) [5] []\n| <r{2}> <s>\n|-1(2) [] []\n| | <s>\n| |-loop to node 1\n");
}

TEST_F(GraphFixture, NodeTextShowsStatus)
{
	DlCompletionTree* nom = graph.getNewNode();
	nom->setNominalLevel(2);
	nom->setDataNode();
	nom->setCached(true);
	std::ostringstream o;
	nom->PrintBody(o);
	// Read from the left: node 1, o with nominal level 2, current level 1 in brackets, d for a
	// data node, the two label parts, and c for cached.
	EXPECT_EQ(o.str(), "1o2(1)d [] []c");
	DlCompletionTree* x = graph.getNewNode();
	graph.Purge(x, nom, deps({}));
	std::ostringstream p;
	x->logNodeBStatus(p);
	// The letter p marks a purged node and is followed by the id of the node it was purged for.
	EXPECT_EQ(p.str(), "p1");
}

TEST_F(GraphFixture, NodesSortNominalsFirst)
{
	DlCompletionTree* a = graph.getNewNode();
	DlCompletionTree* b = graph.getNewNode();
	DlCompletionTree* c = graph.getNewNode();
	// c is created last, so comparing by id alone would put it at the end; its nominal level moves
	// it ahead of a. The blockable nodes a and b keep their order of creation.
	c->setNominalLevel(3);
	EXPECT_TRUE(*a < *b);
	EXPECT_FALSE(*b < *a);
	EXPECT_TRUE(*c < *a);
	// A node must not be less than itself, as sorting needs a strict order.
	EXPECT_FALSE(*a < *a);
}

} // namespace
