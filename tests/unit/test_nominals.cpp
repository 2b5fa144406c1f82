// Individuals as nominal nodes of the tableau: singleton concepts, the Value
// rule (an edge to the individual's node), merging into an individual's
// node, inequalities, the cloud's life across backjumps, and what reaches
// the taxonomy.
#include "abox_fixture.h"

#include "dlCompletionTree.h"
#include "dlCompletionTreeArc.h"
#include "dlTBox.h"
#include "Reasoner.h"

using namespace abox;

namespace {

// Each inconsistent case has a consistent twin that drops the one tell that
// makes the contradiction.
const ConsistencyCase nominalCases[] = {
	{ "the edge of a : some R {b} reaches b's node, where b's restriction over R- closes it",
	  "(defprimrole R)(instance a (some R (one-of b)))(instance b (not (some (inv R) *TOP*)))", false },
	{ "a : some R {b} alone", "(defprimrole R)(instance a (some R (one-of b)))(instance b *TOP*)", true },

	{ "two distinct R-successors that are both the individual a",
	  "(defindividual a)(defprimrole R)(instance x (atleast 2 R (one-of a)))", false },
	{ "one R-successor that is a", "(defindividual a)(defprimrole R)(instance x (atleast 1 R (one-of a)))", true },

	{ "everything is a, and b differs from a",
	  "(defindividual a)(implies *TOP* (one-of a))(instance b *TOP*)(different a b)", false },
	{ "everything is a", "(defindividual a)(implies *TOP* (one-of a))(instance b *TOP*)", true },

	{ "c is a and b, a and b differ",
	  "(defindividual a)(defindividual b)(instance c (and (one-of a) (one-of b)))(different a b)", false },
	{ "c is a and b", "(defindividual a)(defindividual b)(instance c (and (one-of a) (one-of b)))", true },

	{ "a is not a", "(defindividual a)(instance a (not (one-of a)))", false },

	// three distinct successors of a, each a or b: two must be one individual
	{ "the domain is {a, b} and a has three distinct successors",
	  "(defindividual a)(defindividual b)(defprimrole R)(implies *TOP* (one-of a b))(instance a (atleast 3 R *TOP*))", false },
	{ "the domain is {a, b} and a has two distinct successors",
	  "(defindividual a)(defindividual b)(defprimrole R)(implies *TOP* (one-of a b))(instance a (atleast 2 R *TOP*))", true },

	// every element points to a by R and has S-successors other than a: one
	// (first pair) or one in B and one not in B (second pair); a bounds its
	// R-predecessors, a itself among them
	{ "a and one more element, but a has at most one R-predecessor",
	  "(defindividual a)(implies *TOP* (some R (one-of a)))(implies *TOP* (some S (not (one-of a))))"
	  "(instance a (atmost 1 (inv R) *TOP*))", false },
	{ "a and one more element, a has at most two R-predecessors",
	  "(defindividual a)(implies *TOP* (some R (one-of a)))(implies *TOP* (some S (not (one-of a))))"
	  "(instance a (atmost 2 (inv R) *TOP*))", true },
	{ "a and two more elements, but a has at most two R-predecessors",
	  "(defindividual a)(implies *TOP* (some R (one-of a)))(implies *TOP* (some S (and B (not (one-of a)))))"
	  "(implies *TOP* (some S (and (not B) (not (one-of a)))))(instance a (atmost 2 (inv R) *TOP*))", false },
	{ "a and two more elements, a has at most three R-predecessors",
	  "(defindividual a)(implies *TOP* (some R (one-of a)))(implies *TOP* (some S (and B (not (one-of a)))))"
	  "(implies *TOP* (some S (and (not B) (not (one-of a)))))(instance a (atmost 3 (inv R) *TOP*))", true },

	{ "a loop asserted at a", "(related a R a)(instance a (all R B))(instance a (not B))", false },
	{ "an irreflexive role asserted as a loop", "(irreflexive R)(related a R a)", false },
	{ "an irreflexive role between two individuals", "(irreflexive R)(related a R b)", true },
};

TEST(Nominals, ConsistencyOfKnowledgeBasesWithNominals)
{
	expectConsistencyUnderEverySetting(nominalCases);
}

TEST(Nominals, OneOfClassHasTheIndividualAsInstance)
{
	auto kernel = load("(defindividual a)(defindividual b)(defprimconcept P)(equal_c C (one-of a))(instance b P)");
	EXPECT_EQ(instancesOf(*kernel, "C"), (Names{ "a" }));
	const Names types = typesOf(*kernel, "a");
	EXPECT_TRUE(types.count("C")) << "the class equivalent to a";
	EXPECT_FALSE(types.count("P"));
	EXPECT_FALSE(typesOf(*kernel, "b").count("C"));
	EXPECT_EQ(sameAs(*kernel, "a"), (Names{ "a" }));
	EXPECT_TRUE(subsumed(*kernel, "C", "C"));
	EXPECT_FALSE(subsumed(*kernel, "C", "P"));
}

struct SameAsCase
{
	const char* what;
	const char* kb;
	const char* individual;
	Names same;
};

const SameAsCase sameAsCases[] = {
	{ "a functional role with two fillers", "(functional R)(related a R b)(related a R c)", "b", { "b", "c" } },
	{ "the source of the functional role stays alone", "(functional R)(related a R b)(related a R c)", "a", { "a" } },
	{ "without the functionality nothing is merged", "(defprimrole R)(related a R b)(related a R c)", "b", { "b" } },
	{ "an inverse functional role with two sources",
	  "(defprimrole R)(functional (inv R))(related a R c)(related b R c)", "a", { "a", "b" } },
	{ "a is told to be the individual b", "(defindividual b)(instance a (one-of b))(defindividual c)", "b", { "a", "b" } },
	{ "same individuals", "(defindividual c)(same a b)", "a", { "a", "b" } },
	{ "a domain of one individual", "(defindividual a)(implies *TOP* (one-of a))(instance b *TOP*)", "b", { "a", "b" } },
};

TEST(Nominals, EntailedEqualityReachesTheTaxonomy)
{
	for (const SameAsCase& c : sameAsCases)
	{
		auto kernel = load(c.kb);
		EXPECT_EQ(sameAs(*kernel, c.individual), c.same) << c.what;
	}
}

struct SubsumptionCase
{
	const char* sub;
	const char* sup;
	bool holds;
};

TEST(Nominals, SubsumptionWithNominals)
{
	auto kernel = load(
		"(defindividual a)(defindividual b)(defprimconcept P)(defprimconcept Q)(defprimrole R)"
		"(instance a P)(instance b P)(instance b Q)"
		"(equal_c AB (one-of a b))(equal_c B1 (one-of b))"
		"(equal_c RA (some R (one-of a)))(equal_c RP (some R P))(equal_c RQ (some R Q))");
	const SubsumptionCase cases[] = {
		{ "AB", "P", true },	// both members are P
		{ "AB", "Q", false },	// a is not known to be Q
		{ "B1", "Q", true },
		{ "B1", "AB", true },
		{ "AB", "B1", false },
		{ "RA", "RP", true },	// an R-edge to a is an R-edge to a P
		{ "RA", "RQ", false },
		{ "RP", "RA", false },
	};
	for (const SubsumptionCase& c : cases)
		EXPECT_EQ(subsumed(*kernel, c.sub, c.sup), c.holds) << c.sub << " [= " << c.sup;
}

// The first disjunct of Q puts {a} into a node holding X, which a refuses:
// the cloud built for it rests on that branch and is forgotten with it, and
// the second disjunct builds it again for {b}.
TEST(Nominals, BackjumpBelowTheCloudForgetsIt)
{
	const std::string tbox = "(defindividual a)(defindividual b)(defprimconcept X)(defprimconcept Y)"
							 "(instance a (not X))"
							 "(defconcept Q (or (and X (one-of a)) (and Y (one-of b))))"
							 "(defconcept Q2 (or (and Y (one-of b)) (and X (one-of a))))"
							 "(equal_c OnlyA (one-of a))(equal_c OnlyB (one-of b))";
	struct
	{
		const char* extra;
		bool satisfiable;
	} cases[] = {
		{ "", true },
		{ "(instance b (not Y))", false },
	};
	for (const auto& c : cases)
	{
		auto kernel = load(tbox + c.extra);
		for (const char* q : { "Q", "Q2" })
		{
			bool result = !c.satisfiable;
			TreePtr query = cname(*kernel, q);
			ASSERT_FALSE(kernel->isSatisfiable(query.get(), result));
			EXPECT_EQ(result, c.satisfiable) << q << " with " << c.extra;
		}
		if (c.satisfiable)
		{
			EXPECT_TRUE(subsumed(*kernel, "Q", "Y")) << "only the disjunct with b is possible";
			EXPECT_FALSE(subsumed(*kernel, "Q", "X"));
			EXPECT_TRUE(subsumed(*kernel, "Q", "OnlyB"));
			EXPECT_FALSE(subsumed(*kernel, "Q", "OnlyA"));
			EXPECT_EQ(instancesOf(*kernel, "Q"), Names{}) << "b is not known to be Y";
		}
	}
}

unsigned arcsBetween(const DlCompletionTree* from, const DlCompletionTree* to)
{
	unsigned n = 0;
	for (const DlCompletionTreeArc* arc : from->getParents())
		n += arc->getArcEnd() == to;
	for (const DlCompletionTreeArc* arc : from->getChildren())
		n += arc->getArcEnd() == to;
	return n;
}

// The TBox keeps every assertion twice (with its inverse); the cloud sets up
// each once, and the consistency check leaves a cache for every individual.
TEST(Nominals, ConsistencyCheckBuildsTheCloud)
{
	auto kernel = load("(defprimrole R)(related a R b)(instance c *TOP*)");
	ASSERT_TRUE(consistent(*kernel));
	TBox& tbox = *kernel->getTBox();
	TIndividual* a = tbox.getIndividuals().get("a");
	TIndividual* b = tbox.getIndividuals().get("b");
	TIndividual* c = tbox.getIndividuals().get("c");
	ASSERT_NE(tbox.getNomReasoner(), nullptr);
	const DlSatTester& tester = *tbox.getNomReasoner();
	for (TIndividual* ind : { a, b, c })
	{
		ASSERT_NE(tester.individualNode(ind), nullptr) << ind->getName();
		EXPECT_EQ(tester.individualNode(ind)->getNominalLevel(), 0u) << ind->getName();
		EXPECT_NE(tbox.getDag().getCache(ind->nameIndex), nullptr) << ind->getName();
		EXPECT_TRUE(ind->isSatisfiable()) << ind->getName();
	}
	EXPECT_EQ(arcsBetween(tester.individualNode(a), tester.individualNode(b)), 1u);
	EXPECT_EQ(arcsBetween(tester.individualNode(b), tester.individualNode(a)), 1u);
	EXPECT_EQ(arcsBetween(tester.individualNode(a), tester.individualNode(c)), 0u);
}

TEST(Nominals, KnowledgeBaseWithoutIndividualsHasNoNominalTester)
{
	auto kernel = load("(defprimconcept A)(implies A (some R A))");
	ASSERT_TRUE(consistent(*kernel));
	EXPECT_EQ(kernel->getTBox()->getNomReasoner(), nullptr);
}

} // namespace
