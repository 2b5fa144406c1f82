// The kernel's asks for role inclusion, symmetry, transitivity and asymmetry: told,
// following from the hierarchy, and following only from what individuals
// force, on small knowledge bases worked out by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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
