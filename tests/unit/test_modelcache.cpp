// Model caches: merging cache states, clashes between caches, and the
// tester's use of them (building a concept's cache, closing a fresh node).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel.h"
#include "Reasoner.h"
#include "RoleMaster.h"
#include "configure.h"
#include "dlTBox.h"
#include "dltree.h"
#include "modelCacheConst.h"
#include "modelCacheSingleton.h"
#include "modelCacheState.h"
#include "modelCacheVask.h"
#include "parser.h"
#include "tConcept.h"
#include "tRole.h"

namespace
{

std::unique_ptr<ReasoningKernel> makeKernel(const std::string& kb)
{
	auto kernel = std::make_unique<ReasoningKernel>();
	EXPECT_FALSE(kernel->newKB());
	std::istringstream in(kb);
	DLLispParser parser(&in, kernel.get());
	parser.Parse();
	return kernel;
}

bool isSatisfiable(ReasoningKernel& kernel, const std::string& name)
{
	std::unique_ptr<DLTree> query(kernel.ensureConceptName(name));
	bool result = false;
	EXPECT_FALSE(kernel.isSatisfiable(query.get(), result)) << name;
	return result;
}

TConcept* conceptOf(ReasoningKernel& kernel, const std::string& name)
{
	std::unique_ptr<DLTree> tree(kernel.ensureConceptName(name));
	TConcept* C = kernel.getTBox()->getConcept(tree.get());
	EXPECT_NE(C, nullptr) << name;
	return C;
}

/// the cached non-subsumption test of SUB and SUP against the full test: a
/// refutation only where SUB is not below SUP, and one wherever it is not
void expectCacheAgreesWithFullTest(ReasoningKernel& kernel, const std::string& what, const char* subName,
	const char* supName, bool subsumed)
{
	TBox* tbox = kernel.getTBox();
	TConcept* sub = conceptOf(kernel, subName);
	const TConcept* sup = conceptOf(kernel, supName);
	const modelCacheState state = tbox->testCachedNonSubsumption(sub, sup);
	if (subsumed)
		EXPECT_NE(state, mcsSat) << what << ": a model was claimed where " << subName << " [= " << supName;
	else
		EXPECT_EQ(state, mcsSat) << what << ": " << subName << " [= " << supName << " not refuted";
	EXPECT_EQ(tbox->isSubHolds(sub, sup), subsumed) << what << " (full test)";
}

const TRole* roleOf(ReasoningKernel& kernel, const std::string& name)
{
	for (const TRole* R : *kernel.getRM())
		if (name == R->getName())
			return R;
	ADD_FAILURE() << "no role " << name;
	return nullptr;
}

/// the number in "<prefix> N <suffix>" of the tester's report of its last test
unsigned lastTestCount(DlSatTester& tester, const char* suffix)
{
	std::ostringstream o;
	tester.logStatisticData(o, true);
	const std::string text = o.str();
	const size_t end = text.find(suffix);
	if (end == std::string::npos)
		return 0;	// counters that stayed 0 print nothing
	const size_t begin = text.rfind(' ', end - 2) + 1;
	return static_cast<unsigned>(std::stoul(text.substr(begin, end - begin)));
}

const char* const cachedSat = " cached satisfiable nodes";
const char* const cachedUnsat = " cached unsatisfiable nodes";
const char* const cachedFailures = " cached failures";

/// a summary with the given names (negative: complement), deterministic or not
std::unique_ptr<modelCacheVask> summary(std::initializer_list<DagIndex> names, bool det = true,
	bool nominal = false)
{
	auto c = std::make_unique<modelCacheVask>(nominal);
	for (DagIndex p : names)
		c->addConcept(p);
	c->setDeterministic(det);
	return c;
}

} // namespace

// ---- states ----

TEST(ModelCacheState, CombinationIsTheWorstOfTwo)
{
	const modelCacheState all[] = {mcsUnsat, mcsSat, mcsFailed, mcsUnknown};
	// rows and columns in the order above; worked out from the rule
	// unsat > failed > unknown > sat
	const modelCacheState expected[4][4] = {
		{mcsUnsat, mcsUnsat, mcsUnsat, mcsUnsat},
		{mcsUnsat, mcsSat, mcsFailed, mcsUnknown},
		{mcsUnsat, mcsFailed, mcsFailed, mcsFailed},
		{mcsUnsat, mcsUnknown, mcsFailed, mcsUnknown},
	};
	for (int i = 0; i < 4; ++i)
		for (int j = 0; j < 4; ++j)
			EXPECT_EQ(mergeStatus(all[i], all[j]), expected[i][j]) << i << "," << j;
}

// ---- merge tests between caches without roles ----

TEST(ModelCacheMerge, NamesAndSignsDecideTheMerge)
{
	struct Case
	{
		const char* name;
		std::vector<DagIndex> first;
		bool firstDet;
		std::vector<DagIndex> second;
		bool secondDet;
		modelCacheState expected;
	};
	const std::vector<Case> cases = {
		{"disjoint names", {7, -8}, true, {9, -10}, true, mcsSat},
		{"same name twice", {7}, true, {7, 9}, true, mcsSat},
		{"A against not A, both deterministic", {7, 9}, true, {-7}, true, mcsUnsat},
		{"not A against A, both deterministic", {-7}, true, {9, 7}, true, mcsUnsat},
		{"A against not A, first by a choice", {7}, false, {-7}, true, mcsFailed},
		{"A against not A, second by a choice", {7}, true, {-7}, false, mcsFailed},
		{"choices but no clash", {7}, false, {8}, false, mcsSat},
	};
	for (const Case& c : cases)
	{
		auto a = std::make_unique<modelCacheVask>(false), b = std::make_unique<modelCacheVask>(false);
		for (DagIndex p : c.first)
			a->addConcept(p);
		for (DagIndex p : c.second)
			b->addConcept(p);
		a->setDeterministic(c.firstDet);
		b->setDeterministic(c.secondDet);
		EXPECT_EQ(a->canMerge(b.get()), c.expected) << c.name;
		EXPECT_EQ(b->canMerge(a.get()), c.expected) << c.name << " (swapped)";
	}
}

TEST(ModelCacheMerge, ConstAndSingletonCaches)
{
	modelCacheConst top(true), bottom(false);
	modelCacheSingleton notA(-7), a(7), notB(-8), none(0);
	auto withA = summary({7, 9});
	auto withAByChoice = summary({7, 9}, false);
	auto withNotA = summary({-7});
	struct Case
	{
		const char* name;
		const modelCacheInterface* x;
		const modelCacheInterface* y;
		modelCacheState expected;
	};
	const std::vector<Case> cases = {
		{"top, top", &top, &top, mcsSat},
		{"top, bottom", &top, &bottom, mcsUnsat},
		{"bottom, bottom", &bottom, &bottom, mcsUnsat},
		{"top, summary", &top, withA.get(), mcsSat},
		{"bottom, summary", &bottom, withA.get(), mcsUnsat},
		{"singleton, top", &notA, &top, mcsSat},
		{"singleton, bottom", &notA, &bottom, mcsUnsat},
		{"complementary singletons", &notA, &a, mcsUnsat},
		{"unrelated singletons", &notA, &notB, mcsSat},
		{"not A into a summary holding A", &notA, withA.get(), mcsUnsat},
		{"not A into a summary holding A by a choice", &notA, withAByChoice.get(), mcsFailed},
		{"A into a summary holding not A", &a, withNotA.get(), mcsUnsat},
		{"not B into a summary holding A", &notB, withA.get(), mcsSat},
		{"the empty singleton", &none, withA.get(), mcsSat},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.x->canMerge(c.y), c.expected) << c.name;
		EXPECT_EQ(c.y->canMerge(c.x), c.expected) << c.name << " (swapped)";
	}
}

TEST(ModelCacheMerge, TwoNominalModelsNeverMerge)
{
	auto a = summary({7}, true, true), b = summary({8}, true, true), c = summary({8});
	EXPECT_EQ(a->canMerge(b.get()), mcsFailed);
	EXPECT_EQ(a->canMerge(c.get()), mcsSat);
	EXPECT_EQ(a->merge(b.get()), mcsFailed);
}

TEST(ModelCacheMerge, AnUnsatisfiableSummaryOnlyClashesWhenDeterministic)
{
	// a clash found by merging becomes a failure once a choice is involved
	auto acc = summary({7});
	auto other = summary({-7});
	EXPECT_EQ(acc->merge(other.get()), mcsUnsat);
	auto accByChoice = summary({7});
	auto otherByChoice = summary({-7}, false);
	EXPECT_EQ(accByChoice->merge(otherByChoice.get()), mcsFailed);
	EXPECT_FALSE(accByChoice->getDeterministic());
}

TEST(ModelCacheMerge, MergeAccumulatesNamesAndChecksSingletonsAgainstThem)
{
	struct Case
	{
		const char* name;
		bool det;
		DagIndex singleton;
		modelCacheState expected;
	};
	// the accumulated summary holds 7 and not 8
	const std::vector<Case> cases = {
		{"not 7 against 7", true, -7, mcsUnsat},
		{"not 7 against 7 found by a choice", false, -7, mcsFailed},
		{"8 against not 8", true, 8, mcsUnsat},
		{"8 against not 8 found by a choice", false, 8, mcsFailed},
		{"not 9 is new", true, -9, mcsSat},
		{"the empty singleton decides nothing", true, 0, mcsFailed},
	};
	for (const Case& c : cases)
	{
		auto acc = std::make_unique<modelCacheVask>(false);
		auto first = summary({7, -8}, c.det);
		ASSERT_EQ(acc->merge(first.get()), mcsSat) << c.name;
		EXPECT_EQ(acc->getDeterministic(), c.det) << c.name;
		modelCacheSingleton s(c.singleton);
		EXPECT_EQ(acc->merge(&s), c.expected) << c.name;
	}
	// a successful merge joins the new name, so a later complement clashes
	auto acc = std::make_unique<modelCacheVask>(false);
	modelCacheSingleton notNine(-9), nine(9);
	EXPECT_EQ(acc->merge(&notNine), mcsSat);
	EXPECT_EQ(acc->getNegConcepts(), cacheIndexSet({9}));
	EXPECT_EQ(acc->merge(&nine), mcsUnsat);
}

TEST(ModelCacheMerge, UnionsAreSortedWithoutRepeats)
{
	auto acc = summary({9, 3, -4});
	auto other = summary({3, 5, -4, -2});
	EXPECT_EQ(acc->merge(other.get()), mcsSat);
	EXPECT_EQ(acc->getPosConcepts(), cacheIndexSet({3, 5, 9}));
	EXPECT_EQ(acc->getNegConcepts(), cacheIndexSet({2, 4}));
	EXPECT_TRUE(acc->covers(5));
	EXPECT_TRUE(acc->covers(-2));
	EXPECT_FALSE(acc->covers(-5));
	EXPECT_FALSE(acc->covers(2));
	modelCacheConst bottom(false);
	EXPECT_EQ(acc->merge(&bottom), mcsUnsat);
}

TEST(ModelCacheMerge, SetHelpers)
{
	const cacheIndexSet a = {1, 4, 9}, b = {2, 3, 9}, c = {2, 3}, none;
	EXPECT_TRUE(sets_intersect(a, b));
	EXPECT_FALSE(sets_intersect(a, c));
	EXPECT_FALSE(sets_intersect(a, none));
	EXPECT_TRUE(set_contains(a, 4));
	EXPECT_FALSE(set_contains(a, 5));
}

// ---- roles ----

namespace
{
const char* const roleKB = "(defprimrole S)(defprimrole R :parents (S))(defprimrole T)"
						   "(defprimrole F)(functional F)(defprimconcept D)(defprimconcept E)";
}

TEST(ModelCacheRoles, EdgesMeetRestrictionsThroughAncestors)
{
	auto kernel = makeKernel(roleKB);
	ASSERT_TRUE(isSatisfiable(*kernel, "D"));
	const TRole* R = roleOf(*kernel, "R");
	const TRole* S = roleOf(*kernel, "S");
	const TRole* T = roleOf(*kernel, "T");
	const TRole* F = roleOf(*kernel, "F");
	ASSERT_TRUE(R && S && T && F);

	struct Case
	{
		const char* name;
		const TRole* edge;	// an edge of the first model
		const TRole* restricted;	// a value restriction of the second
		const TRole* secondEdge;	// an edge of the second model, or none
		modelCacheState expected;
	};
	const std::vector<Case> cases = {
		{"R-edge against all S: S is an ancestor of R", R, S, nullptr, mcsFailed},
		{"R-edge against all R", R, R, nullptr, mcsFailed},
		{"S-edge against all R: R is below S", S, R, nullptr, mcsSat},
		{"R-edge against all T", R, T, nullptr, mcsSat},
		{"F-edges in both: a functional role", F, T, F, mcsFailed},
		{"R-edges in both: not functional", R, T, R, mcsSat},
	};
	for (const Case& c : cases)
	{
		modelCacheVask a(false), b(false);
		a.addExistsRole(c.edge);
		b.addForallRole(c.restricted);
		if (c.secondEdge != nullptr)
			b.addExistsRole(c.secondEdge);
		EXPECT_FALSE(a.shallowCache()) << c.name;
		EXPECT_EQ(a.canMerge(&b), c.expected) << c.name;
		EXPECT_EQ(b.canMerge(&a), c.expected) << c.name << " (swapped)";
	}
	modelCacheVask edge(false);
	edge.addExistsRole(R);
	EXPECT_EQ(edge.getExistsRoles(), cacheIndexSet({std::min(R->getId(), S->getId()), std::max(R->getId(), S->getId())}));
	EXPECT_TRUE(edge.getFuncRoles().empty());
	modelCacheVask func(false);
	func.addExistsRole(F);
	EXPECT_EQ(func.getFuncRoles(), cacheIndexSet({F->getId()}));
}

// ---- the tester's caches ----

TEST(ModelCacheTester, FillsCacheBuildsOnceAndStoresBottomForUnsatisfiable)
{
	auto kernel = makeKernel("(defprimrole R)(defprimconcept C)(defprimconcept A (and C (some R C)))"
							 "(defconcept U (and C (not C)))");
	ASSERT_TRUE(isSatisfiable(*kernel, "A"));
	DlSatTester* tester = kernel->getTBox()->getStdReasoner();
	const DagIndex a = conceptOf(*kernel, "A")->nameIndex;
	const DagIndex u = conceptOf(*kernel, "U")->nameIndex;
	const DagIndex c = conceptOf(*kernel, "C")->nameIndex;

	modelCacheInterface* first = tester->fillsCache(a);
	EXPECT_EQ(tester->fillsCache(a), first);
	ASSERT_EQ(first->getCacheType(), modelCacheVask::cacheType);
	const auto* va = static_cast<const modelCacheVask*>(first);
	EXPECT_EQ(va->getState(), mcsSat);
	EXPECT_TRUE(va->covers(a));
	EXPECT_TRUE(va->covers(c));
	EXPECT_TRUE(va->getDeterministic());
	EXPECT_FALSE(va->shallowCache());	// the R-edge

	modelCacheInterface* bottom = tester->fillsCache(u);
	EXPECT_EQ(bottom->getCacheType(), modelCacheConst::cacheType);
	EXPECT_EQ(bottom->getState(), mcsUnsat);
	EXPECT_EQ(tester->fillsCache(u), bottom);
}

namespace
{
struct NodeCase
{
	const char* name;
	const char* kb;
	/// concepts whose caches are built before the test
	std::vector<const char*> cached;
	bool satisfiable;
	/// counters of the query's own test: cached satisfiable, unsatisfiable, failures
	unsigned sat, unsat, failures;
};
}

// The query Q makes one R-successor, which gets A from the existential and B
// as the range of R before it is offered to the caches; A and B both have an
// S-edge, so their caches are worth merging.
TEST(ModelCacheTester, FreshNodesAreClosedByTheirCaches)
{
	const char* common = "(defprimrole R)(defprimrole S)(defprimconcept C)(defprimconcept E)(defprimconcept G)"
						 "(range R B)(defconcept Q (some R A))";
	const std::vector<NodeCase> cases = {
		{"names that fit: the node is closed as satisfiable",
			"(defprimconcept A (and G (some S TOP)))(defprimconcept B (and E (some S TOP)))",
			{"A", "B"}, true, 1, 0, 0},
		{"C and not C, deterministic: a clash through the caches",
			"(defprimconcept A (and C (some S TOP)))(defprimconcept B (and (not C) (some S TOP)))",
			{"A", "B"}, false, 0, 1, 0},
		{"a value restriction on the edge's role: a failure, then a model",
			"(defprimconcept A (and G (some S TOP)))(defprimconcept B (and E (all S C)))",
			{"A", "B"}, true, 0, 0, 1},
		{"a concept without a cache: the node is expanded",
			"(defprimconcept A (and G (some S TOP)))(defprimconcept B (and E (some S TOP)))",
			{"A"}, true, 0, 0, 0},
		{"only shallow caches: nothing to gain, the node is expanded",
			"(defprimconcept A G)(defprimconcept B E)",
			{"A", "B"}, true, 0, 0, 0},
	};
	for (const NodeCase& c : cases)
	{
		auto kernel = makeKernel(std::string(common) + c.kb);
		ASSERT_TRUE(isSatisfiable(*kernel, "G")) << c.name;
		DlSatTester* tester = kernel->getTBox()->getStdReasoner();
		for (const char* n : c.cached)
			ASSERT_EQ(tester->fillsCache(conceptOf(*kernel, n)->nameIndex)->getState(), mcsSat) << c.name;
		EXPECT_EQ(isSatisfiable(*kernel, "Q"), c.satisfiable) << c.name;
		EXPECT_EQ(lastTestCount(*tester, cachedSat), c.sat) << c.name;
		EXPECT_EQ(lastTestCount(*tester, cachedUnsat), c.unsat) << c.name;
		EXPECT_EQ(lastTestCount(*tester, cachedFailures), c.failures) << c.name;
	}
}

// A's model may hold C only by a choice; that must never pass for a clash
// with B's not C: the node is expanded and takes E instead. Which disjunct
// A's own model took depends on the disjunct order, so either the caches fit
// (E was taken) or they fail (C was taken); they never clash.
TEST(ModelCacheTester, AChoiceInACacheIsNoClash)
{
	auto kernel = makeKernel("(defprimrole R)(defprimrole S)(defprimconcept C)(defprimconcept E)"
							 "(defprimconcept A (and (or C E) (some S TOP)))"
							 "(defprimconcept B (and (not C) (some S TOP)))"
							 "(range R B)(defconcept Q (some R A))");
	ASSERT_TRUE(isSatisfiable(*kernel, "C"));
	DlSatTester* tester = kernel->getTBox()->getStdReasoner();
	const auto* cacheA = tester->fillsCache(conceptOf(*kernel, "A")->nameIndex);
	ASSERT_EQ(cacheA->getCacheType(), modelCacheVask::cacheType);
	EXPECT_FALSE(static_cast<const modelCacheVask*>(cacheA)->getDeterministic());
	tester->fillsCache(conceptOf(*kernel, "B")->nameIndex);
	EXPECT_TRUE(isSatisfiable(*kernel, "Q"));
	EXPECT_EQ(lastTestCount(*tester, cachedUnsat), 0u);
	EXPECT_EQ(lastTestCount(*tester, cachedSat) + lastTestCount(*tester, cachedFailures), 1u);
}

// A name held in the model of another concept of the node needs no cache
// of its own: B's model holds A, so A's S-edge never meets B's restriction
// on S (merging both caches would fail on it).
TEST(ModelCacheTester, ANameInsideAnotherModelIsLeftOut)
{
	auto kernel = makeKernel("(defprimrole R)(defprimrole S)(defprimconcept G)"
							 "(defprimconcept A (and G (some S TOP)))"
							 "(defprimconcept B (and A (all S G)))"
							 "(range R B)(defconcept Q (some R A))");
	ASSERT_TRUE(isSatisfiable(*kernel, "G"));
	DlSatTester* tester = kernel->getTBox()->getStdReasoner();
	const auto* cacheA = tester->fillsCache(conceptOf(*kernel, "A")->nameIndex);
	const auto* cacheB = tester->fillsCache(conceptOf(*kernel, "B")->nameIndex);
	ASSERT_EQ(cacheA->canMerge(cacheB), mcsFailed);
	EXPECT_TRUE(isSatisfiable(*kernel, "Q"));
	EXPECT_EQ(lastTestCount(*tester, cachedSat), 1u);
	EXPECT_EQ(lastTestCount(*tester, cachedFailures), 0u);
}

// The classifier's quick test: A's model merged with the one of not B.
TEST(ModelCacheTester, CachedNonSubsumption)
{
	auto kernel = makeKernel("(defprimrole R)(defprimconcept C)(defprimconcept D)"
							 "(defprimconcept A (and C (some R D)))"
							 "(defconcept AC (and A C))(defprimconcept AR (some R C))"
							 "(defprimconcept AO (or D (not C)))(defprimconcept AP (or (not C) D))"
							 "(defconcept X (some R C))(defconcept Y (all R C))");
	ASSERT_TRUE(isSatisfiable(*kernel, "A"));
	TBox* tbox = kernel->getTBox();
	struct Case
	{
		const char* sub;
		const char* sup;
		modelCacheState expected;
	};
	const std::vector<Case> cases = {
		{"A", "D", mcsSat},	// D is not in A's root: A is not below D
		{"AC", "C", mcsUnsat},	// C in AC's root without a choice: AC is below C
		{"A", "Y", mcsSat},	// not Y makes an R-successor of its own
		// not X restricts R where A has an R-edge, but that edge's end holds D
		// and takes not C
		{"A", "X", mcsSat},
		{"AR", "X", mcsFailed},	// the R-edge's end holds C: undecided here
		// the model takes the complement of the name, which names nothing,
		// before D, in either order of the disjuncts
		{"AO", "D", mcsSat},
		{"AP", "D", mcsSat},
	};
	for (const Case& c : cases)
		EXPECT_EQ(tbox->testCachedNonSubsumption(conceptOf(*kernel, c.sub), conceptOf(*kernel, c.sup)), c.expected)
			<< c.sub << " [= " << c.sup;
}

// A candidate subsumer B and (some R F) is refuted from the subsumee's cached
// model: one conjunct's complement fits next to it, at the root or, for
// (all R (not F)), at the root's R-neighbours, whose own models are kept with
// the root's summary. Each case whose subsumption holds is one where a
// careless extension would claim a model: the neighbour's model must come
// from its blocker, its kept label's successors or its caches, the role from
// the hierarchy or the automaton, and a functional inverse, a nominal, an
// at-most restriction or a reflexive role must still be seen.
TEST(ModelCacheTester, NeighbourModelsRefuteExistentialSubsumers)
{
	struct Case
	{
		const char* name;
		const char* kb;
		/// concepts asked before (their tests keep labels), then caches built
		std::vector<const char*> asked, cached;
		const char* sub;
		const char* sup;
		bool subsumed;
	};
	const std::string names = "(defprimrole R)(defprimrole S)(defprimrole T)(defprimconcept B)(defprimconcept C)"
							  "(defprimconcept D)(defprimconcept E)(defprimconcept F)";
	const Case cases[] = {
		{"the R-neighbour holds D, not C", "(defconcept P (and B (some R D)))(defconcept Q (and B (some R C)))",
			{}, {}, "P", "Q", false},
		{"the R-neighbour holds C", "(defconcept P (and B (some R C) (some S D)))(defconcept Q (and B (some R C)))",
			{}, {}, "P", "Q", true},
		{"an S-edge under R carries C", "(implies_r S R)(defconcept P (and B (some S C)))(defconcept Q (and B (some R C)))",
			{}, {}, "P", "Q", true},
		{"an S-edge under R carries D only",
			"(implies_r S R)(defconcept P (and B (some S D)))(defconcept Q (and B (some R C)))", {}, {}, "P", "Q",
			false},
		{"a transitive role reaches C two steps down",
			"(transitive R)(defconcept P (and B (some R (some R C))))(defconcept Q (and B (some R C)))", {}, {}, "P",
			"Q", true},
		{"the filler's disjunction: E fails where F fits",
			"(defconcept P (and B (some R (and C E))))(defconcept Q (and B (some R (and C F))))", {}, {}, "P", "Q",
			false},
		{"the filler itself", "(defconcept P (and B (some R (and C F))))(defconcept Q (and B (some R (and C F))))",
			{}, {}, "P", "Q", true},
		{"two steps: the neighbour's S-neighbour holds D, not C",
			"(defconcept P (and B (some R (some S D))))(defconcept Q (and B (some R (some S C))))", {}, {}, "P", "Q",
			false},
		{"two steps: the neighbour's S-neighbour holds C",
			"(defconcept P (and B (some R (some S C))))(defconcept Q (and B (some R (some S C))))", {}, {}, "P", "Q",
			true},
		{"the root is the only R-predecessor of its neighbour",
			"(functional (inv R))(defconcept P (and B (some R D)))(defconcept Q (and B (some R (all (inv R) B))))",
			{}, {}, "P", "Q", true},
		{"other R-predecessors need not be B",
			"(defprimrole U)(defconcept P (and B (some R D) (some U D)))(defconcept Q (and B (some R (all (inv R) B))))",
			{}, {}, "P", "Q", false},
		{"at most one R-neighbour outside C: one of two is C",
			"(defconcept P (and B (at-least 2 R *TOP*) (at-most 1 R (not C))))(defconcept Q (and B (some R C)))",
			{}, {}, "P", "Q", true},
		{"a reflexive role makes the root its own neighbour",
			"(reflexive R)(defconcept P (and B C (some S D)))(defconcept Q (and B (some R C)))", {}, {}, "P", "Q",
			true},
		{"the neighbour is a nominal that holds C",
			"(defindividual o)(instance o C)(defconcept P (and B (some R (one-of o))))(defconcept Q (and B (some R C)))",
			{}, {}, "P", "Q", true},
		// A's cache has an R-edge and E's restricts R, so a node with both is
		// not closed by caches. The S-successor of P is blocked by the label
		// kept from W's test, whose node had an R-successor with D
		{"blocked by a kept label whose node had an R-edge",
			"(implies A (some R D))(implies E (all R F))(defconcept W (and (some S A) (all S E)))"
			"(defconcept P (and B (some S A) (all S E)))(defconcept Q (and B (some S (some R D))))",
			{"W"}, {}, "P", "Q", true},
		{"blocked by a kept label without C",
			"(implies A (some R D))(implies E (all R F))(defconcept W (and (some S A) (all S E)))"
			"(defconcept P (and B (some S A) (all S E)))(defconcept Q (and B (some S C)))",
			{"W"}, {}, "P", "Q", false},
		// one of the S- and T-successors of P blocks the other
		{"blocked by a neighbour that has the R-edge (T)",
			"(implies A (some R D))(implies E (all R F))(defconcept P (and B (some S A) (some T A) (all S E) (all T E)))"
			"(defconcept Q (and B (some T (some R D))))",
			{}, {}, "P", "Q", true},
		{"blocked by a neighbour that has the R-edge (S)",
			"(implies A (some R D))(implies E (all R F))(defconcept P (and B (some S A) (some T A) (all S E) (all T E)))"
			"(defconcept Q (and B (some S (some R D))))",
			{}, {}, "P", "Q", true},
		// the S-successor of P is closed by the cache of A, which has the
		// R-edge
		{"closed by caches that hold an R-edge",
			"(implies A (and (some R D) (some T E)))(defconcept P (and B (some S A)))"
			"(defconcept Q (and B (some S (some R D))))",
			{}, {"A"}, "P", "Q", true},
		// the R-successor of P is closed by A's cache; the arc back to the
		// root belongs to its model all the same
		{"closed by caches: the root is the only R-predecessor",
			"(functional (inv R))(implies A (some T E))(defconcept P (and B (some R A)))"
			"(defconcept Q (and B (some R (all (inv R) B))))",
			{}, {"A"}, "P", "Q", true},
		{"closed by caches: the root is an R-predecessor that is B",
			"(implies A (some T E))(defconcept P (and B (some R A)))"
			"(defconcept Q (and B (some R (some (inv R) B))))",
			{}, {"A"}, "P", "Q", true},
		// with O's cache built first, a neighbour in N's test has an
		// existential another node stands for: no arc for it, yet its model
		// has the edge, so it takes no value restriction over R, and N [= T
		{"a node standing for a successor in a definition cycle",
			"(defprimconcept E3)(defprimconcept E4 E3)(defconcept N (and E3 (some R O)))"
			"(defconcept O (and E4 (some R N)))(defconcept T (and E3 (some R (and E4 (some R N)))))",
			{}, {"O"}, "N", "T", true},
	};
	for (const Case& c : cases)
	{
		auto kernel = makeKernel(names + "(defprimconcept A)" + c.kb);
		for (const char* name : c.asked)
			EXPECT_TRUE(isSatisfiable(*kernel, name)) << c.name;
		// B's test prepares the knowledge base; the subsumee's first test is
		// the one that builds its cache
		ASSERT_TRUE(isSatisfiable(*kernel, "B")) << c.name;
		TBox* tbox = kernel->getTBox();
		for (const char* name : c.cached)
			tbox->getStdReasoner()->fillsCache(conceptOf(*kernel, name)->nameIndex);
		expectCacheAgreesWithFullTest(*kernel, c.name, c.sub, c.sup, c.subsumed);
	}
}

// The value restrictions of the global concept (and the states their epsilon
// moves reach at the same node) are in every root, so a cached model whose
// root has them no longer refuses a merge with a model that has edges. Only
// those may be left out: a restriction over an edge state, over an inverse, at
// the end of a role chain or from a definition still constrains the other
// model, and the subsumptions that depend on it must not be refuted.
TEST(ModelCacheTester, GlobalValueRestrictionsNeverBlockAMerge)
{
	struct Case
	{
		const char* name;
		std::string kb;
		const char* sub;
		const char* sup;
		bool subsumed;
	};
	const std::string names = "(defprimrole R)(defprimrole S)(defprimrole T)(defprimconcept B)(defprimconcept C)"
							  "(defprimconcept D)(defprimconcept E)(defprimconcept F)";
	// R transitive above a transitive S: the automaton of R has epsilon moves
	const std::string transitive = "(transitive R)(transitive S)(implies_r S R)(implies *TOP* (all R F))";
	const Case cases[] = {
		{"an edge next to a global restriction", "(implies *TOP* (all R F))(defconcept P (some R D))", "P", "E",
			false},
		{"a global restriction puts F on the edge's end",
			"(implies *TOP* (all R F))(defconcept P (some R D))(defconcept Q (some R (and D F)))", "P", "Q", true},
		{"transitive: an S-edge two steps down", transitive + "(defconcept P (some S (some S D)))", "P",
			"E", false},
		{"transitive: F reaches two steps down over S",
			transitive + "(defconcept P (some S (some S D)))(defconcept Q (some R (and F (some R (and F D)))))",
			"P", "Q", true},
		{"inverse: the edge's end puts F back on the root",
			"(implies *TOP* (all (inv R) F))(defconcept P (and B (some R D)))", "P", "F", true},
		{"inverse: nothing puts E on the root", "(implies *TOP* (all (inv R) F))(defconcept P (and B (some R D)))",
			"P", "E", false},
		{"chain: F at the end of R then S",
			"(implies_r (R S) T)(implies *TOP* (all T F))(defconcept P (some R (some S D)))"
			"(defconcept Q (some R (some S (and D F))))",
			"P", "Q", true},
		{"a restriction of the definition still constrains",
			"(implies *TOP* (all S F))(defconcept P (and (all R C) (some R D)))(defconcept Q (some R (and C D)))",
			"P", "Q", true},
	};
	for (const Case& c : cases)
	{
		auto kernel = makeKernel(names + "(defprimconcept A)" + c.kb);
		ASSERT_TRUE(isSatisfiable(*kernel, "B")) << c.name;
		expectCacheAgreesWithFullTest(*kernel, c.name, c.sub, c.sup, c.subsumed);
	}
}
