// The kernel's asks for role inclusion, symmetry, transitivity and asymmetry: told,
// following from the hierarchy, and following only from what individuals
// force, on small knowledge bases worked out by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DataTypeCenter.h"
#include "kb_answers.h"
#include "taxVertex.h"

namespace {

struct CharacteristicCase
{
	const char* what;
	const char* kb;
	bool symmetric, transitive, asymmetric;
};

// Asymmetry is found where told or where no two R-pairs chain; the rest of
// its cases are answered false (a name left free cannot pin x R y R x down).
const CharacteristicCase cases[] = {
	{ "a plain role", "(defprimrole R)", false, false, false },
	{ "told symmetric", "(defprimrole R)(symmetric R)", true, false, false },
	{ "told transitive", "(defprimrole R)(transitive R)", false, true, false },
	{ "told asymmetric", "(defprimrole R)(antisymmetric R)", false, false, true },
	{ "the inverse below the role", "(defprimrole R)(implies_r (inv R) R)", true, false, false },
	{ "an empty role has every characteristic", "(defprimrole R)(domain R *BOTTOM*)", true, true, true },
	// R lies inside {(a, a)} and may hold it: symmetric and transitive, not asymmetric
	{ "inside one loop of an individual",
	  "(defindividual a)(defprimrole R)(domain R (one-of a))(range R (one-of a))(related a R a)", true, true,
	  false },
	// R lies inside {(a, b)}: no R-pair follows another
	{ "inside one pair of individuals",
	  "(defprimrole R)(domain R (one-of a))(range R (one-of b))(different a b)(related a R b)", false, true, true },
	// R is exactly {(a, b), (b, a)}: symmetric, and a R b R a without a R a
	{ "exactly a pair and its reverse",
	  "(defprimrole R)(implies *TOP* (one-of a b))(different a b)(related a R b)(related b R a)"
	  "(instance a (all R (one-of b)))(instance b (all R (one-of a)))",
	  true, false, false },
	// every element has an R-filler: a probe that stood for every element
	// would call R symmetric and transitive
	{ "every element with a filler", "(defprimrole R)(implies *TOP* (some R *TOP*))", false, false, false },
	{ "a nominal filler that needs no reverse",
	  "(defprimrole R)(implies *TOP* (some R (one-of a)))", false, false, false },
};

// test names show the case, not the bytes of the row
void PrintTo(const CharacteristicCase& c, std::ostream* os) { *os << c.what; }

class RoleCharacteristic : public ::testing::TestWithParam<CharacteristicCase>
{
};

TEST_P(RoleCharacteristic, AsWorkedOut)
{
	const CharacteristicCase& c = GetParam();
	auto kernel = loadLisp(c.kb);
	TreePtr R(kernel->ensureRoleName("R"));
	bool symmetric = false, transitive = false, asymmetric = false;
	ASSERT_FALSE(kernel->isSymmetric(R.get(), symmetric)) << c.what;
	ASSERT_FALSE(kernel->isTransitive(R.get(), transitive)) << c.what;
	ASSERT_FALSE(kernel->isAntiSymmetric(R.get(), asymmetric)) << c.what;
	EXPECT_EQ(c.symmetric, symmetric) << c.what;
	EXPECT_EQ(c.transitive, transitive) << c.what;
	EXPECT_EQ(c.asymmetric, asymmetric) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kernel, RoleCharacteristic, ::testing::ValuesIn(cases));

struct AsymmetryCase
{
	const char* what;
	const char* kb;
	bool asymmetric;	// with the tells kept
	bool withoutTells;	// what the kernel finds without them
};

void PrintTo(const AsymmetryCase& c, std::ostream* os) { *os << c.what; }

// R runs from A or B to B or C (disjoint), and never from B to B: x R y R x
// puts x and y in B; no loop either, yet a R b R c is a model
#define ABC "(domain R (or A B))(range R (or B C))(disjoint A B C)(implies B (all R (not B)))"

// Where R o R has pairs and no loop or symmetry settles it, only a knowledge
// base with a R b R a for fresh a, b decides: a kernel that keeps its tells
// tells them again to a scratch kernel; one that does not answers false.
const AsymmetryCase asymmetries[] = {
	{ "no R-pair inside B", "(defprimrole R)" ABC, true, false },
	// R lies inside {(a, b), (a, c), (b, c)}: a, b, c differ and b's fillers are c
	{ "inside a chain of individuals",
	  "(defprimrole R)(domain R (one-of a b))(range R (one-of b c))(different a b c)(related a R b)(related b R c)"
	  "(instance b (all R (one-of c)))",
	  true, false },
	// the first, with a datatype the scratch kernel's DAG names too
	{ "no R-pair inside B, with data",
	  "(defprimrole R)" ABC "(defdatarole D)(implies (some R *TOP*) (some D (gt (number 5))))", true, false },
	{ "irreflexive only", "(defprimrole R)(irreflexive R)", false, false },
	// the scratch's fresh individuals are none the knowledge base names
	{ "an individual of the scratch's own name",
	  "(defprimrole R)(irreflexive R)(instance |urn:kerrow:scratch#a| (all R *BOTTOM*))"
	  "(instance |urn:kerrow:scratch#b| (all R *BOTTOM*))",
	  false, false },
	// R inside {a, b} x {a, b} without loops: a R b R a is a model
	{ "irreflexive inside two individuals",
	  "(defprimrole R)(irreflexive R)(domain R (one-of a b))(range R (one-of a b))(different a b)(related a R b)",
	  false, false },
	// cheap answers: a loop, a symmetric role, a role with no R-R path
	{ "a loop is allowed", "(defprimrole R)(transitive R)", false, false },
	{ "symmetric and irreflexive", "(defprimrole R)(symmetric R)(irreflexive R)", false, false },
	{ "no R-R path", "(defprimrole R)(domain R A)(range R (not A))", true, true },
};
#undef ABC

class Asymmetry : public ::testing::TestWithParam<AsymmetryCase>
{
};

TEST_P(Asymmetry, DecidedOnAScratchKernel)
{
	const AsymmetryCase& c = GetParam();
	for (bool keep : { true, false })
	{
		auto kernel = loadLisp(c.kb);
		kernel->keepTellsAfterPreparation(keep);
		TreePtr R(kernel->ensureRoleName("R"));
		const bool want = keep ? c.asymmetric : c.withoutTells;
		bool asymmetric = !want;
		ASSERT_FALSE(kernel->isAntiSymmetric(R.get(), asymmetric)) << c.what;
		EXPECT_EQ(want, asymmetric) << c.what << (keep ? "" : " (tells not kept)");
	}
}

INSTANTIATE_TEST_SUITE_P(Kernel, Asymmetry, ::testing::ValuesIn(asymmetries));

// Loops of a complex property (one with a chain below it): a fresh a with
// the loop a R a decides irreflexivity (not asymmetry), and a fresh a without
// it decides reflexivity
TEST(LoopsOfAComplexProperty, DecidedOnAScratchKernel)
{
	const struct
	{
		const char* what;
		const char* kb;
		bool irreflexive, reflexive;
	} cases[] = {
		// R is exactly {(a, b), (b, a)}: no loop, yet not asymmetric
		{ "a pair and its reverse",
		  "(defprimrole R)(defprimrole S)(implies_r (S S) R)(domain R (one-of a b))(range R (one-of a b))"
		  "(different a b)(related a R b)(related b R a)(instance a (all R (one-of b)))(instance b (all R (one-of a)))",
		  true, false },
		{ "a loop may exist", "(defprimrole R)(defprimrole S)(implies_r (S S) R)", false, false },
		// a loop would be in A and in B, which are disjoint
		{ "from A to B", "(defprimrole R)(transitive R)(domain R A)(range R B)(disjoint A B)", true, false },
		// x S x S x for every x, and S o S lies below R
		{ "a chain of a reflexive role", "(defprimrole R)(defprimrole S)(reflexive S)(implies_r (S S) R)", false,
		  true },
		// the only element is a, and a R a is told
		{ "one element with its loop",
		  "(defprimrole R)(defprimrole S)(implies_r (S S) R)(implies *TOP* (one-of a))(related a R a)", false,
		  true },
		// a has its loop, but an element other than a need not
		{ "one individual with its loop", "(defprimrole R)(defprimrole S)(implies_r (S S) R)(related a R a)",
		  false, false },
	};
	for (const auto& c : cases)
	{
		auto kernel = loadLisp(c.kb);
		kernel->keepTellsAfterPreparation(true);
		TreePtr R(kernel->ensureRoleName("R"));
		bool irreflexive = !c.irreflexive, reflexive = !c.reflexive;
		ASSERT_FALSE(kernel->isIrreflexive(R.get(), irreflexive)) << c.what;
		ASSERT_FALSE(kernel->isReflexive(R.get(), reflexive)) << c.what;
		EXPECT_EQ(c.irreflexive, irreflexive) << c.what;
		EXPECT_EQ(c.reflexive, reflexive) << c.what;
	}
}

// A and a data range: whether A and (Q D RANGE) is satisfiable
bool dataQuerySatisfiable(ReasoningKernel& kernel, Token q, DLTree* range)
{
	TreePtr query(ReasoningKernel::SimpleExpression(
		AND, kernel.ensureConceptName("A"), ReasoningKernel::ComplexExpression(q, 0, kernel.ensureDataRoleName("D"), range)));
	bool result = false;
	EXPECT_FALSE(kernel.isSatisfiable(query.get(), result));
	return result;
}

// The scratch kernel borrows the told trees and the datatype entries: after
// its test this kernel still reasons with its own (its data vertices, its
// names), and answers the scratch test again the same.
TEST(Asymmetry, TheKernelIsItsOwnAfterAScratchTest)
{
	auto kernel = loadLisp("(defprimrole R)(domain R (or E F))(range R (or F G))(disjoint E F G)"
						   "(implies F (all R (not F)))(defdatarole D)"
						   "(implies A (some D (gt (number 5))))(implies B (all D (lt (number 3))))"
						   "(defconcept Q (and A B))(defconcept P (and A (some R A)))");
	kernel->keepTellsAfterPreparation(true);
	TreePtr R(kernel->ensureRoleName("R"));
	for (int round = 0; round < 2; ++round)
	{
		bool asymmetric = false;
		ASSERT_FALSE(kernel->isAntiSymmetric(R.get(), asymmetric));
		EXPECT_TRUE(asymmetric) << "round " << round;
		EXPECT_FALSE(satisfiable(*kernel, "Q")) << "round " << round;
		EXPECT_TRUE(satisfiable(*kernel, "P")) << "round " << round;
	}
	// queries over datatype entries the scratch's DAG gave vertices of its
	// own: the number type, the told value 5, a new value 4
	DataTypeCenter* center = kernel->getDataTypeCenter();
	TreePtr number(center->getNumberType());
	EXPECT_TRUE(dataQuerySatisfiable(*kernel, EXISTS, center->getDataValue("4", number.get())));
	EXPECT_FALSE(dataQuerySatisfiable(*kernel, FORALL, center->getDataValue("5", number.get())));
	EXPECT_FALSE(dataQuerySatisfiable(*kernel, FORALL, createSNFNot(center->getNumberType())));
	EXPECT_TRUE(dataQuerySatisfiable(*kernel, FORALL, center->getNumberType()));
}

struct InclusionCase
{
	const char* what;
	const char* kb;
	std::vector<const char*> chain;	// below S
	bool included;
};

void PrintTo(const InclusionCase& c, std::ostream* os) { *os << c.what; }

const InclusionCase inclusions[] = {
	{ "told", "(defprimrole R)(defprimrole S)(implies_r R S)", { "R" }, true },
	{ "told the other way", "(defprimrole R)(defprimrole S)(implies_r S R)", { "R" }, false },
	{ "through a chain with a reflexive role",
	  "(defprimrole R)(defprimrole S)(defprimrole T)(reflexive T)(implies_r (R T) S)", { "R" }, true },
	{ "a chain without the reflexive role", "(defprimrole R)(defprimrole S)(defprimrole T)(implies_r (R T) S)",
	  { "R" }, false },
	// R's pairs lie inside {(a, a)}, which S holds
	{ "through an individual",
	  "(defprimrole R)(defprimrole S)(domain R (one-of a))(range R (one-of a))(related a S a)", { "R" }, true },
	// R and S below the functional T, every R-subject an S-subject: the fillers are one
	{ "through a functional super-role",
	  "(defprimrole R)(defprimrole S)(defprimrole T)(implies_r R T)(implies_r S T)(functional T)"
	  "(implies (some R *TOP*) (some S *TOP*))",
	  { "R" }, true },
	// every element has an S-filler: a probe that stood for every element
	// would find R below S
	{ "S everywhere, R free", "(defprimrole R)(defprimrole S)(implies *TOP* (some S *TOP*))", { "R" }, false },
	{ "a chain of a transitive super-role", "(defprimrole R)(defprimrole S)(transitive S)(implies_r R S)",
	  { "R", "R" }, true },
	{ "a chain of a plain super-role", "(defprimrole R)(defprimrole S)(implies_r R S)", { "R", "R" }, false },
	{ "an empty role", "(defprimrole R)(defprimrole S)(range R *BOTTOM*)", { "R" }, true },
};

class RoleInclusion : public ::testing::TestWithParam<InclusionCase>
{
};

TEST_P(RoleInclusion, AsWorkedOut)
{
	const InclusionCase& c = GetParam();
	auto kernel = loadLisp(c.kb);
	std::vector<TreePtr> links;
	std::vector<const DLTree*> chain;
	for (const char* name : c.chain)
	{
		links.emplace_back(kernel->ensureRoleName(name));
		chain.push_back(links.back().get());
	}
	TreePtr S(kernel->ensureRoleName("S"));
	bool included = !c.included;
	ASSERT_FALSE(kernel->isSubRole(chain, S.get(), included)) << c.what;
	EXPECT_EQ(c.included, included) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kernel, RoleInclusion, ::testing::ValuesIn(inclusions));

// the probe concept is the kernel's own: it takes no place in the taxonomy
TEST(ProbeConcept, StaysOutOfTheTaxonomy)
{
	auto kernel = loadLisp("(defprimconcept A)(defprimrole R)(implies A (some R A))");
	TreePtr R(kernel->ensureRoleName("R"));
	bool symmetric = true;
	ASSERT_FALSE(kernel->isSymmetric(R.get(), symmetric));
	EXPECT_FALSE(symmetric);
	struct Names
	{
		std::string all;
		bool apply(const TaxonomyVertex& v)
		{
			all += v.getPrimer()->getNameString() + " ";
			return true;
		}
	} below;
	TreePtr top(ReasoningKernel::Top());
	ASSERT_FALSE(kernel->getDescendants(top.get(), below));
	EXPECT_EQ(std::string::npos, below.all.find("probe")) << below.all;
	EXPECT_NE(std::string::npos, below.all.find("A")) << below.all;
}

} // namespace
