// The concept DAG: vertices, hash-consing, negation by sign, OR ordering
// options, statistics and sorts.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dlDag.h"
#include "dlVertex.h"
#include "globaldef.h"
#include "ifOptions.h"
#include "RoleMaster.h"
#include "tRole.h"

namespace {

// Registers just the two ordering options that these tests vary; "0" asks for no sorting. DLDag
// receives a plain pointer to the set, so callers keep the returned owner in a local or member
// declared before the DAG.
std::unique_ptr<ifOptionSet> makeOptions(const std::string& sat = "0", const std::string& sub = "0")
{
	auto options = std::make_unique<ifOptionSet>();
	options->RegisterOption("orSortSat", "", ifOption::iotText, sat);
	options->RegisterOption("orSortSub", "", ifOption::iotText, sub);
	return options;
}

std::string printed(const DLVertex& v)
{
	std::ostringstream o;
	v.Print(o);
	return o.str();
}

// Returns a raw vertex that the caller must hand to dag.add() or wrap in a unique_ptr. The result
// of addChild() is dropped, so a list with both 3 and -3 would come back as a dtBadTag vertex
// without children.
DLVertex* andOf(const std::vector<DagIndex>& conjuncts)
{
	auto* v = new DLVertex(dtAnd);
	for (DagIndex p : conjuncts)
		v->addChild(p);
	return v;
}

// Uses directAdd() because dag.add() throws for dtPrimConcept. No lookup happens, so two calls
// with the same body give two distinct names: 2 and 3 in a fresh DAG, whose slots 0 and 1 are
// taken.
DagIndex addPrimConcept(DLDag& dag, DagIndex body = dagTop)
{
	auto* v = new DLVertex(dtPrimConcept);
	v->setChild(body);
	return dag.directAdd(v);
}

struct DagFixture : ::testing::Test
{
	// Must stay above dag: members are initialised in declaration order, and dag's initialiser
	// calls options.get(). Destruction runs in reverse, so the set also outlives the DAG.
	std::unique_ptr<ifOptionSet> options = makeOptions();
	DLDag dag{options.get()};
	TRole R{"R"};
	TRole S{"S"};

	void SetUp() override
	{
		R.setId(1);
		S.setId(2);
	}
};

} // namespace

TEST(DagIndexTest, NegationIsTheSign)
{
	EXPECT_EQ(dagTop, 1);
	EXPECT_EQ(dagBottom, -1);
	EXPECT_EQ(dagNoVertex, 0);
	EXPECT_EQ(dagNegate(dagTop), dagBottom);
	EXPECT_EQ(dagNegate(dagNegate(7)), 7);
	EXPECT_EQ(dagAbs(-7), 7);
	EXPECT_TRUE(isNegative(-3));
	EXPECT_FALSE(isValid(dagNoVertex));
}

TEST(DLVertexTest, AddChildKeepsSortedUniqueConjuncts)
{
	struct Case { std::vector<DagIndex> added; std::vector<DagIndex> children; };
	// Each row adds the left list in order. TOP (1) is dropped as neutral, a repeated index is
	// stored once, and the order follows the absolute value with signs kept: -9, 3, -4, 10 ends as
	// 3, -4, -9, 10.
	const Case cases[] = {
		{{1}, {}},
		{{4, 4}, {4}},
		{{1, 3, 1}, {3}},
		{{7, -2, 5}, {-2, 5, 7}},
		{{-9, 3, -4, 10}, {3, -4, -9, 10}},
		{{-1, 6}, {-1, 6}},	// BOTTOM is an ordinary conjunct
	};
	for (const Case& c : cases)
	{
		DLVertex v(dtAnd);
		for (DagIndex p : c.added)
			EXPECT_FALSE(v.addChild(p));
		EXPECT_EQ(v.getChildren(), c.children);
		EXPECT_EQ(v.getTag(), dtAnd);
	}
}

TEST(DLVertexTest, ComplementMakesTheConjunctionContradictory)
{
	DLVertex v(dtAnd);
	EXPECT_FALSE(v.addChild(5));
	EXPECT_FALSE(v.addChild(-3));
	EXPECT_FALSE(v.addChild(7));
	// 3 meets the stored -3, so addChild() returns true, empties the children and sets dtBadTag.
	// That state is final: the later 9 clashes with nothing, yet it also returns true and is not
	// stored.
	EXPECT_TRUE(v.addChild(3));
	EXPECT_EQ(v.getTag(), dtBadTag);
	EXPECT_TRUE(v.getChildren().empty());
	EXPECT_TRUE(v.addChild(9));
	EXPECT_TRUE(v.getChildren().empty());
}

TEST(DLVertexTest, OrderOfConjunctsDoesNotMatter)
{
	// All three lists reduce to 2, 3, -5. This common form is what lets the DAG recognise a
	// conjunction written in another order; d differs only in the sign of 5 and must stay unequal.
	std::unique_ptr<DLVertex> a(andOf({3, -5, 2})), b(andOf({-5, 2, 3})), c(andOf({2, 3, -5, 3}));
	EXPECT_TRUE(*a == *b);
	EXPECT_TRUE(*a == *c);
	std::unique_ptr<DLVertex> d(andOf({3, 5, 2}));
	EXPECT_FALSE(*a == *d);
}

TEST_F(DagFixture, FunctionalOnlyForAtMostOneOfTop)
{
	struct Case { DagTag tag; unsigned n; DagIndex C; bool functional; };
	// Only the first row has the at-most tag, the bound 1 and the filler TOP together; each other
	// row breaks one of these. The filler 5 needs no vertex behind it, as these vertices never
	// enter the DAG.
	const Case cases[] = {
		{dtAtMost, 1, dagTop, true},
		{dtAtMost, 1, 5, false},
		{dtAtMost, 2, dagTop, false},
		{dtAll, 1, dagTop, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(DLVertex(c.tag, c.n, &R, c.C).isFunctional(), c.functional) << c.n << " " << c.C;
}

TEST_F(DagFixture, RealChildrenOfRestrictionsExcludeTheNumber)
{
	// The range from begin() to end() spans just the filler, so a walk over the children cannot
	// take the number for a vertex index. The number is read back by getState() or getNumberLE(),
	// depending on the tag.
	DLVertex all(dtAll, 2, &R, 5);
	EXPECT_EQ(all.end() - all.begin(), 1);
	EXPECT_EQ(all.getC(), 5);
	EXPECT_EQ(all.getState(), 2u);
	DLVertex le(dtAtMost, 3, &R, -4);
	EXPECT_EQ(le.end() - le.begin(), 1);
	EXPECT_EQ(le.getNumberLE(), 3u);
}

TEST_F(DagFixture, PrintedFormsOfRestrictions)
{
	// Each pair gives a statistic for the positive, then the negative occurrence. They are zero
	// here because gatherStatistic() has not run on these vertices.
	const std::string zeros = "[d(0/0),s(0/0),b(0/0),g(0/0),f(0/0)] ";
	EXPECT_EQ(printed(DLVertex(dtAtMost, 3, &R, 5)), zeros + "at-most 3 R 5");
	EXPECT_EQ(printed(DLVertex(dtAll, 2, &R, -5)), zeros + "all R{2} -5");
	EXPECT_EQ(printed(DLVertex(dtIrreflexive, &R)), zeros + "irreflexive R");
	std::unique_ptr<DLVertex> conj(andOf({4, -2}));
	EXPECT_EQ(printed(*conj), zeros + "and -2 4");
	EXPECT_EQ(printed(DLVertex(dtTop)), zeros + "*TOP*");
	EXPECT_THROW(printed(DLVertex(dtBadTag)), EKerrowAssert);
}

TEST(DLVertexTest, TagNames)
{
	EXPECT_STREQ(getTagName(dtBadTag), "bad-tag");
	EXPECT_STREQ(getTagName(dtAllU), "all U");
	EXPECT_STREQ(getTagName(dtPrimSingleton), "prim-singleton");
	EXPECT_STREQ(getTagName(dtDataExpr), "data-expr");
	EXPECT_STREQ(getTagName(14), "UNKNOWN");
}

// ---- the store ----

TEST_F(DagFixture, StartsWithPlaceholderAndTop)
{
	EXPECT_EQ(dag.size(), 2u);
	EXPECT_EQ(dag[0].getTag(), dtBadTag);
	EXPECT_EQ(dag[dagTop].getTag(), dtTop);
	EXPECT_EQ(&dag[dagBottom], &dag[dagTop]);	// BOTTOM is TOP's complement
}

TEST_F(DagFixture, SameConjunctionTwiceIsOneVertexAndOneCacheHit)
{
	const DagIndex A = addPrimConcept(dag), B = addPrimConcept(dag);
	// A is 2 and B is 3, so this vertex becomes 4 and the size 5, placeholder and TOP included.
	// The second conjunction sorts to the same children 2, -3 and gets index 4 back without
	// growing the heap.
	const DagIndex first = dag.add(andOf({A, -B}));
	const unsigned size = dag.size();
	const DagIndex second = dag.add(andOf({-B, A}));
	EXPECT_EQ(first, second);
	EXPECT_EQ(dag.size(), size);
	EXPECT_EQ(dag.getCacheHits(), 1u);

	std::ostringstream o;
	dag.PrintStat(o);
	EXPECT_EQ(o.str(), "Heap size = 5 nodes\nThere were 1 cache hits\n");
}

TEST_F(DagFixture, RestrictionKindsAndBoundsNeverShareVertices)
{
	const DagIndex C = addPrimConcept(dag);
	const DagIndex all = dag.add(new DLVertex(dtAll, 0, &R, C));
	const DagIndex le1 = dag.add(new DLVertex(dtAtMost, 1, &R, C));
	const DagIndex le2 = dag.add(new DLVertex(dtAtMost, 2, &R, C));
	const DagIndex otherRole = dag.add(new DLVertex(dtAll, 0, &S, C));
	const DagIndex irr = dag.add(new DLVertex(dtIrreflexive, &R));
	// C holds slot 2, so five new vertices take 3 to 7. Tag, number and role must all count in the
	// lookup, or restrictions with different meanings would share an index.
	EXPECT_EQ((std::vector<DagIndex>{all, le1, le2, otherRole, irr}), (std::vector<DagIndex>{3, 4, 5, 6, 7}));
	EXPECT_EQ(dag.getCacheHits(), 0u);
	EXPECT_EQ(dag.add(new DLVertex(dtAtMost, 2, &R, C)), le2);
	EXPECT_EQ(dag.add(new DLVertex(dtIrreflexive, &R)), irr);
	EXPECT_EQ(dag.getCacheHits(), 2u);
}

TEST_F(DagFixture, UnindexedKindsAreProgrammingErrors)
{
	EXPECT_THROW(dag.add(new DLVertex(dtPrimConcept)), EKerrowAssert);
	// Indexing is still on here and the requested size equals the current one. The resize()
	// accepted in the next test runs with indexing off and really shrinks the heap.
	EXPECT_THROW(dag.resize(dag.size()), EKerrowAssert);
}

TEST_F(DagFixture, WithoutIndexingEqualConjunctionsAreTwoVertices)
{
	const DagIndex A = addPrimConcept(dag), B = addPrimConcept(dag);
	// With A at 2 and B at 3, kept is 4 and mark is 5. The two unindexed vertices take 5 and 6,
	// and resize(5) drops them. Vertex 4 still equals the conjunction added next, but it is not
	// looked up, so that one lands at 5.
	const DagIndex kept = dag.add(andOf({A, B}));
	const unsigned mark = dag.size();
	dag.setIndexing(false);
	const DagIndex first = dag.add(andOf({A, -B}));
	const DagIndex second = dag.add(andOf({A, -B}));
	EXPECT_NE(first, second);
	EXPECT_EQ(dag.getCacheHits(), 0u);
	dag.resize(mark);
	EXPECT_EQ(dag.size(), mark);
	EXPECT_EQ(dag.add(andOf({A, B})), static_cast<DagIndex>(mark));	// no lookups any more
	EXPECT_NE(kept, static_cast<DagIndex>(mark));
	EXPECT_THROW(dag.setIndexing(true), EKerrowAssert);
}

TEST_F(DagFixture, FunctionalRoleVertex)
{
	const DagIndex p = dag.initFunctionalRole(&R);
	EXPECT_EQ(R.getFunctional(), p);
	EXPECT_TRUE(dag[p].isFunctional());
	EXPECT_EQ(dag.initFunctionalRole(&R), p);
}

TEST_F(DagFixture, PrintListsEveryVertexFromTop)
{
	const DagIndex le = dag.add(new DLVertex(dtAtMost, 2, &R, dagTop));
	// The conjunct 1 is TOP and is dropped, so vertex 3 prints only -2. The listing starts at 1:
	// the placeholder in slot 0 has the tag whose printing throws.
	dag.add(andOf({-le, 1}));
	std::ostringstream o;
	dag.Print(o);
	const std::string zeros = "[d(0/0),s(0/0),b(0/0),g(0/0),f(0/0)] ";
	EXPECT_EQ(o.str(), "\nDag structure\n1 " + zeros + "*TOP*\n2 " + zeros + "at-most 2 R 1\n3 " + zeros + "and -2\n");
}

// ---- OR ordering options ----

TEST(DagOptionsTest, AcceptedAndRefusedForms)
{
	// The accepted forms are one letter of 0, B, D, F, G, S, then optionally a or d, then
	// optionally p or n. The positions are fixed: "Dp" fails because p stands where the direction
	// belongs, and "Dap2" because it is too long.
	for (const char* good : {"0", "B", "D", "F", "G", "S", "Dd", "Sap", "Dan", "Ddn", "Fd", "0ap"})
		EXPECT_TRUE(DLDag::isCorrectOption(good)) << good;
	for (const char* bad : {"", "Dx", "Dap2", "X", "d", "Dp", "Dax", "SSS"})
		EXPECT_FALSE(DLDag::isCorrectOption(bad)) << bad;
	EXPECT_FALSE(DLDag::isCorrectOption(static_cast<const char*>(nullptr)));
}

TEST(DagOptionsTest, WrongOptionsStopTheConstruction)
{
	const std::pair<const char*, const char*> cases[] = {{"Dx", "0"}, {"0", "Dap2"}, {"", "0"}, {"0", ""}};
	for (auto [sat, sub] : cases)
	{
		auto options = makeOptions(sat, sub);
		try
		{
			DLDag dag(options.get());
			ADD_FAILURE() << "accepted " << sat << " / " << sub;
		}
		catch (const EKerrow& e)
		{
			EXPECT_STREQ(e.what(), "DAG: wrong OR sorting options");
		}
	}
	auto good = makeOptions("Dd", "Sap");
	EXPECT_NO_THROW(DLDag dag(good.get()));
}

TEST(DagOptionsTest, DefaultsReplaceNoSorting)
{
	auto options = makeOptions();
	DLDag dag(options.get());
	// Defaults fill in only for "0"; the DAG built with "Dd" and "G" below keeps its own orders.
	dag.setOrderDefaults("Sap", "Dap");
	EXPECT_EQ(dag.getSatOrder(), "Sap");
	EXPECT_EQ(dag.getSubOrder(), "Dap");

	auto chosen = makeOptions("Dd", "G");
	DLDag kept(chosen.get());
	kept.setOrderDefaults("Sap", "Dap");
	EXPECT_EQ(kept.getSatOrder(), "Dd");
	EXPECT_EQ(kept.getSubOrder(), "G");
}

// ---- statistics on a small DAG, worked out by hand ----
//
//   2: A (primitive, body TOP)     3: B (primitive, body TOP)
//   4: all R.A                     5: at-most 2 R.B
//   6: and(-2, 4, -5), gathered as the disjunction A or some R.(not A) or (<= 2 R.B)
struct StatFixture : DagFixture
{
	DagIndex A = 0, B = 0, allRA = 0, le2RB = 0, disj = 0;

	// Tests call this before gatherStatistic(). The order of the calls fixes the indices 2 to 6,
	// which the expected texts and child lists spell out.
	void build()
	{
		A = addPrimConcept(dag);
		B = addPrimConcept(dag);
		allRA = dag.add(new DLVertex(dtAll, 0, &R, A));
		le2RB = dag.add(new DLVertex(dtAtMost, 2, &R, B));
		disj = dag.add(andOf({-A, allRA, -le2RB}));
	}
};

TEST_F(StatFixture, StatisticsPerPolarity)
{
	build();
	dag.gatherStatistic();

	struct Expect { DagIndex p; bool positive; unsigned depth, size, branching, generating; };
	// The disjunction is vertex 6 seen negatively, so its parts are A positively (size 2), allRA
	// negatively (2) and le2RB positively (3): 1 + 2 + 2 + 3 = 8. Its depth is the largest part's,
	// 1; its branching is le2RB's 1 plus 1 for itself. A polarity that the walk does not reach
	// keeps zeros.
	const Expect cases[] = {
		{dagTop, true, 0, 1, 0, 0},
		{A, true, 0, 2, 0, 0},	// the body TOP counts
		{A, false, 0, 1, 0, 0},	// a negated primitive name is a leaf
		{allRA, false, 1, 2, 0, 1},	// some R.(not A): generating
		{le2RB, true, 1, 3, 1, 0},	// at-most 2 branches
		{disj, false, 1, 8, 2, 1},	// the disjunction branches once more
		{disj, true, 0, 0, 0, 0},	// never visited positively
		{B, false, 0, 0, 0, 0},
	};
	for (const Expect& e : cases)
	{
		const DLVertex& v = dag[e.p];
		EXPECT_EQ(v.getDepth(e.positive), e.depth) << e.p << e.positive;
		EXPECT_EQ(v.getSize(e.positive), e.size) << e.p << e.positive;
		EXPECT_EQ(v.getBranching(e.positive), e.branching) << e.p << e.positive;
		EXPECT_EQ(v.getGenerating(e.positive), e.generating) << e.p << e.positive;
	}
	EXPECT_EQ(printed(dag[disj]), "[d(0/1),s(0/8),b(0/2),g(0/1),f(0/0)] and -2 4 -5");
	EXPECT_FALSE(dag[disj].inCycle(false));
}

TEST_F(StatFixture, FrequencyOnlyWhenAnOrderUsesIt)
{
	build();
	dag.gatherStatistic();
	EXPECT_EQ(dag[A].getFreq(true), 0u);

	// The fixture's DAG was built with "0" for both orders and so collected no frequencies; naming
	// F in one of them is enough to collect them.
	auto options = makeOptions("F", "0");
	DLDag freqDag(options.get());
	const DagIndex a = addPrimConcept(freqDag), b = addPrimConcept(freqDag);
	freqDag.add(andOf({-a, -b}));
	freqDag.gatherStatistic();
	// each name vertex counts itself and TOP once: TOP is reached twice but counted once
	EXPECT_EQ(freqDag[a].getFreq(true), 1u);
	EXPECT_EQ(freqDag[b].getFreq(true), 1u);
	EXPECT_EQ(freqDag[dagTop].getFreq(true), 1u);
	EXPECT_EQ(freqDag[a].getFreq(false), 0u);
}

TEST_F(StatFixture, OrSortingByOptions)
{
	build();
	dag.gatherStatistic();
	// Sap: complement sizes ascending, negative entries first:
	// -5 (size 0 of not(<= 2 R.B)) before -2 (size 1 of not A), then 4
	dag.setOrderOptions("Sap");
	EXPECT_EQ(dag[disj].getChildren(), (std::vector<DagIndex>{-5, -2, 4}));
	// Ddn: complement depths descending, no preference: 4 (depth 1) first
	dag.setOrderOptions("Ddn");
	// Each sort rearranges the stored children, so the checks depend on their sequence. Here -5
	// and -2 tie at depth 0 and keep the order left by the previous sort; from the initial -2, 4,
	// -5 the result would be 4, -2, -5.
	EXPECT_EQ(dag[disj].getChildren(), (std::vector<DagIndex>{4, -5, -2}));
	// "0" keeps the order
	dag.setOrderOptions("0");
	EXPECT_EQ(dag[disj].getChildren(), (std::vector<DagIndex>{4, -5, -2}));
}

TEST_F(DagFixture, CyclicDefinitionMarksInCycleVertices)
{
	// 2: A primitive; 3: C defined as 5; 4: all R.C; 5: and(2, 4)
	const DagIndex A = addPrimConcept(dag);
	const DagIndex C = dag.directAdd(new DLVertex(dtConcept));
	const DagIndex allRC = dag.add(new DLVertex(dtAll, 0, &R, C));
	const DagIndex body = dag.add(andOf({A, allRC}));
	// The cycle can only be closed now: the body refers to C, so C had to exist first with no
	// child. This must come before gatherStatistic(), which walks the children.
	dag[C].setChild(body);
	dag.gatherStatistic();

	EXPECT_TRUE(dag[body].inCycle(false));
	EXPECT_TRUE(dag[C].inCycle(false));
	EXPECT_TRUE(dag[allRC].inCycle(false));
	EXPECT_FALSE(dag[A].inCycle(false));
	// The walk went from the body through allRC to C and met the body again while it was
	// unfinished, with size 0. So C gets 0 + 1 = 1, allRC 2, and the body 1 for not A, plus 2,
	// plus 1 = 4.
	EXPECT_EQ(dag[C].getSize(false), 1u);	// the body's statistics were not ready yet
	EXPECT_EQ(dag[allRC].getSize(false), 2u);
	EXPECT_EQ(dag[allRC].getGenerating(false), 1u);
	EXPECT_EQ(dag[body].getSize(false), 4u);
	EXPECT_EQ(dag[body].getDepth(false), 1u);
	EXPECT_EQ(dag[body].getBranching(false), 1u);
}

TEST_F(DagFixture, DeepAndWideDagsGatherWithoutRecursion)
{
	// a chain all R.(all R.(... A)) of depth 100000 under one disjunction
	const unsigned depth = 100000;
	DagIndex p = addPrimConcept(dag);
	for (unsigned i = 0; i < depth; ++i)
		p = dag.add(new DLVertex(dtAll, 0, &R, p));
	const DagIndex A2 = addPrimConcept(dag);
	const DagIndex top = dag.add(andOf({p, A2}));

	// and a conjunction of 100000 names
	std::unique_ptr<DLVertex> wide(new DLVertex(dtAnd));
	for (unsigned i = 0; i < depth; ++i)
		wide->addChild(addPrimConcept(dag));
	const DagIndex wideIndex = dag.add(wide.release());

	dag.gatherStatistic();
	// The counters wrap without a check: 100000 - 65536 = 34464 is stored. The ordering by depth
	// below still works because 34464 exceeds A2's 0; a chain of exactly 65536 would wrap to 0 and
	// tie with it.
	EXPECT_EQ(dag[top].getDepth(false), static_cast<std::uint16_t>(depth));	// 100000 wraps at 16 bits
	EXPECT_EQ(dag[wideIndex].getSize(false), static_cast<std::uint16_t>(1 + depth));
	EXPECT_EQ(dag[wideIndex].getBranching(false), 1u);

	// ordering the wide disjunction: every disjunct has the same size, and
	// the sort is stable, so the order stays
	const std::vector<DagIndex> before = dag[wideIndex].getChildren();
	dag.setOrderOptions("Sdn");
	EXPECT_EQ(dag[wideIndex].getChildren(), before);
	// by depth the deep chain goes last ascending and first descending
	dag.setOrderOptions("Dan");
	EXPECT_EQ(dag[top].getChildren(), (std::vector<DagIndex>{A2, p}));
	dag.setOrderOptions("Ddn");
	EXPECT_EQ(dag[top].getChildren(), (std::vector<DagIndex>{p, A2}));
}

// ---- sorts ----

TEST_F(DagFixture, SortsMergeThroughConjunctionsAndRoles)
{
	const DagIndex A = addPrimConcept(dag), B = addPrimConcept(dag), C = addPrimConcept(dag);
	const DagIndex AandB = dag.add(andOf({A, B}));
	dag.mergeSorts(dag[AandB]);
	EXPECT_TRUE(dag[A].getSort().resolve() == dag[B].getSort().resolve());
	EXPECT_FALSE(dag[A].getSort().resolve() == dag[C].getSort().resolve());

	// constants carry no sort
	mergableLabel lonely;
	// Merging with TOP or BOTTOM must leave the label alone; otherwise all concepts that mention a
	// constant would fall into one sort.
	dag.merge(lonely, dagTop);
	dag.merge(lonely, dagBottom);
	EXPECT_TRUE(lonely.isSample());
}

TEST(DagSortsTest, NamesMeetOnlyThroughSharedStructure)
{
	auto options = makeOptions();
	DLDag dag(options.get());
	RoleMaster roles;
	TRole* R = roles.ensureRoleName("R", false);

	// A [= B and C; X [= all R.Y; Z unrelated; U and W linked by an R assertion
	const DagIndex B = addPrimConcept(dag), C = addPrimConcept(dag);
	const DagIndex A = addPrimConcept(dag, dag.add(andOf({B, C})));
	const DagIndex Y = addPrimConcept(dag);
	const DagIndex X = addPrimConcept(dag, dag.add(new DLVertex(dtAll, 0, R, Y)));
	const DagIndex Z = addPrimConcept(dag);
	const DagIndex U = addPrimConcept(dag), W = addPrimConcept(dag);
	const DagIndex V = addPrimConcept(dag, dag.add(new DLVertex(dtAll, 0, R, Z)));
	// Puts U in the domain and W in the range of R, as a value restriction does for its name and
	// filler. With V's restriction the sorts become A, B, C; then X, U, V; then Y, W, Z.
	dag.updateSorts(U, R, W);
	dag.determineSorts(roles);
	const DagIndex late = addPrimConcept(dag);

	struct Case { DagIndex p, q; bool same; };
	const Case cases[] = {
		{A, B, true}, {B, C, true}, {A, Z, false},
		{X, Y, false},	// domain and range of R are different sorts
		{X, U, true},	// both in the domain of R
		{W, Y, true},	// both in the range of R
		{V, X, true}, {Z, Y, true},
		{A, dagTop, true}, {dagTop, Z, true},
		{late, A, true},	// added after the sorts were determined
	};
	for (const Case& c : cases)
		EXPECT_EQ(dag.haveSameSort(c.p, c.q), c.same) << c.p << " " << c.q;
	// Sorts are compared for positive indices only; a negated one is refused, so callers have to
	// strip the sign.
	EXPECT_THROW(dag.haveSameSort(-A, B), EKerrowAssert);
}

TEST(MergableLabelTest, LongChainsResolveIteratively)
{
	// The labels link to each other by address, so the vector is made at full size and must not
	// grow. Each merge hangs one label below the next, which leaves a chain of 199999 links for
	// resolve() to follow.
	std::vector<mergableLabel> labels(200000);
	for (std::size_t i = 0; i + 1 < labels.size(); ++i)
		labels[i].merge(labels[i + 1]);
	EXPECT_EQ(labels.front().resolve(), &labels.back());
	EXPECT_EQ(labels.front().getSample(), &labels.back());	// path compressed
	mergableLabel other;
	EXPECT_NE(other.resolve(), labels.back().resolve());
}
