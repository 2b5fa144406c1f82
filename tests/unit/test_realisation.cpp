// Realisation on the kept model of the ABox: each instance question is
// answered by adding the negated class to the individual's node of one
// completed ABox and restoring it afterwards. The knowledge bases below are
// the ones where a careless reuse of that model answers wrongly: models that
// decided a disjunction, merged individuals by a choice, or reach the
// individual through inverse roles and nominals. Every answer is worked out
// by hand and checked with the kept model on and off.
#include "abox_fixture.h"

#include <cstdlib>
#include <random>

#include "Reasoner.h"
#include "dlTBox.h"

using namespace abox;

namespace {

struct InstanceCase
{
	const char* what;
	const char* kb;
	const char* individual;
	const char* cls;
	bool holds;
};

const InstanceCase instanceCases[] = {
	// the model picks one disjunct for a; a type that only that disjunct
	// gives is not entailed, one that both give is
	{ "a disjunct the model chose", "(defprimconcept A)(defprimconcept B)(instance a (or A B))", "a", "A", false },
	{ "the other disjunct", "(defprimconcept A)(defprimconcept B)(instance a (or A B))", "a", "B", false },
	{ "what both disjuncts give",
	  "(defprimconcept C)(defprimconcept A C)(defprimconcept B C)(instance a (or A B))", "a", "C", true },
	{ "a disjunction closed by a told fact",
	  "(defprimconcept A)(defprimconcept B)(instance a (or A B))(instance a (not A))", "a", "B", true },
	// a disjunction at a neighbour, decided through the role assertion
	{ "a choice at a neighbour",
	  "(defprimconcept A)(defprimconcept B)(defconcept Q (some R A))(instance b (or A B))(related a R b)", "a", "Q",
	  false },
	{ "a choice at a neighbour closed by a value restriction",
	  "(defprimconcept A)(defprimconcept B)(defconcept Q (some R A))(instance b (or A B))(related a R b)"
	  "(instance a (all R (not B)))",
	  "a", "Q", true },
	// absorbed definitions put a disjunction on every node of the model
	{ "a defined class through a role assertion",
	  "(defprimconcept P)(defprimconcept O)(equal_c E (and P (some W O)))(instance e P)(instance o O)(related e W o)",
	  "e", "E", true },
	{ "a defined class without the assertion",
	  "(defprimconcept P)(defprimconcept O)(equal_c E (and P (some W O)))(instance e P)(instance o O)(related o W e)",
	  "e", "E", false },
	// inverse roles pull types back to the source of an assertion
	{ "a value restriction over the inverse role",
	  "(defprimconcept D)(instance b (all (inv R) D))(related a R b)", "a", "D", true },
	{ "an inverse existential at the target",
	  "(defprimconcept P)(defconcept K (some (inv R) P))(instance a P)(related a R b)", "b", "K", true },
	{ "an inverse existential, the source not known to qualify",
	  "(defprimconcept P)(defconcept K (some (inv R) P))(related a R b)", "b", "K", false },
	// nominals: c is a or b, so c has what both have, not what one has
	{ "an individual that is one of two",
	  "(defprimconcept A)(defprimconcept B)(defprimconcept C)(instance a (and A C))(instance b (and B C))"
	  "(instance c (one-of a b))",
	  "c", "C", true },
	{ "an individual that is one of two, a type of only one",
	  "(defprimconcept A)(defprimconcept B)(instance a A)(instance b B)(instance c (one-of a b))", "c", "A", false },
	// merges forced by counting, and merges by a choice
	{ "fillers of a functional role are merged",
	  "(defprimconcept B)(functional R)(related a R b)(related a R c)(instance c B)", "b", "B", true },
	{ "a merge that is one of two choices",
	  "(defprimconcept B)(instance a (at-most 2 R))(related a R b)(related a R c)(related a R d)(different b c)"
	  "(instance c B)",
	  "d", "B", false },
};

// individuals entailed to be equal meet in one vertex; a merge the model
// made by a choice is no equality
struct SameCase
{
	const char* what;
	const char* kb;
	const char* individual;
	Names same;
};

const SameCase sameCases[] = {
	{ "fillers of a functional role", "(functional R)(related a R b)(related a R c)", "b", { "b", "c" } },
	{ "a merge by a choice", "(instance a (at-most 2 R))(related a R b)(related a R c)(related a R d)(different b c)",
	  "d", { "d" } },
	{ "an individual that is one of two", "(instance c (one-of a b))", "c", { "c" } },
	{ "an individual that is one of one", "(defindividual a)(instance c (one-of a))", "c", { "a", "c" } },
	{ "no equality at all", "(related a R b)(related b R c)", "b", { "b" } },
};

bool instance(ReasoningKernel& kernel, const char* individual, const char* cls)
{
	bool result = false;
	TreePtr i = iname(kernel, individual), c = cname(kernel, cls);
	EXPECT_FALSE(kernel.isInstance(i.get(), c.get(), result)) << individual << " : " << cls;
	return result;
}

std::unique_ptr<ReasoningKernel> loadWithModel(const char* kb, bool useModel)
{
	auto kernel = load(kb);
	EXPECT_TRUE(consistent(*kernel)) << kb;
	kernel->getTBox()->setABoxModelUse(useModel);
	return kernel;
}

} // namespace

TEST(Realisation, InstancesWithAndWithoutTheKeptModel)
{
	for (bool useModel : { true, false })
		for (const InstanceCase& c : instanceCases)
		{
			auto kernel = loadWithModel(c.kb, useModel);
			EXPECT_EQ(instance(*kernel, c.individual, c.cls), c.holds)
				<< c.what << (useModel ? " (kept model)" : " (fresh tests)");
			EXPECT_EQ(kernel->getTBox()->getABoxModelReasoner() != nullptr, useModel) << c.what;
		}
}

TEST(Realisation, EqualIndividualsWithAndWithoutTheKeptModel)
{
	for (bool useModel : { true, false })
		for (const SameCase& c : sameCases)
		{
			auto kernel = loadWithModel(c.kb, useModel);
			EXPECT_EQ(sameAs(*kernel, c.individual), c.same)
				<< c.what << (useModel ? " (kept model)" : " (fresh tests)");
		}
}

// The kept model is completed once and restored after every question: many
// questions in a row, positive and negative, on a model with choices in it,
// must leave it as it was, so every answer matches the hand-worked one.
TEST(Realisation, KeptModelSurvivesManyQuestions)
{
	auto kernel = load(fixture("abox_family.lisp") + "(defprimconcept Pet)(defprimconcept Cat Pet)(defprimconcept Dog Pet)"
		"(instance rex (or Cat Dog))(related sue hasChild ann)");
	ASSERT_TRUE(consistent(*kernel));
	// sue now has a child, ann, and so is a Parent; rex is a Pet of unknown kind
	const std::pair<const char*, Names> expected[] = {
		{ "sue", { "Person", "Parent", "TOP" } },
		{ "rex", { "Pet", "TOP" } },
		{ "mary", { "Female", "Person", "Parent", "Mother", "Grandparent", "TOP" } },
		{ "ann", { "Female", "Person", "TOP" } },
	};
	for (int round = 0; round < 3; ++round)
		for (const auto& [individual, types] : expected)
			EXPECT_EQ(typesOf(*kernel, individual), types) << individual << " round " << round;
	for (const char* cls : { "Cat", "Dog", "Male", "Father" })
		EXPECT_FALSE(instance(*kernel, "rex", cls)) << cls;
	EXPECT_NE(kernel->getTBox()->getABoxModelReasoner(), nullptr);
}

// The first kept model decided each disjunction one way: a non-instance
// that needs the other way is left open, and once questions are left open
// a second model with every choice the other way settles them. A type that
// follows from every disjunct (E) is left open by both and decided afresh.
TEST(Realisation, ASecondModelSettlesTheQuestionsTheFirstLeftOpen)
{
	const char* kb = "(defprimconcept A)(defprimconcept B)(defprimconcept F)(defprimconcept E)"
		"(implies A E)(implies B E)"
		"(instance a (or A B))(instance b (or A (or B F)))(instance c (or A B))(instance c (not B))"
		"(instance d (or F (and A B)))(instance e (or A F))(instance e (or B F))"
		// both models may choose a disjunction of A or B through a choice
		// of their own: no case analysis of it shows E, as g may be Y1 and Y2
		"(defprimconcept Y1)(defprimconcept Y2)(defprimconcept Z1)(defprimconcept Z2)"
		"(instance g (or (and Z1 (or A B)) (and Y1 Y2) (and Z2 (or A B))))";
	const std::pair<const char*, Names> expected[] = {
		{ "a", { "E", "TOP" } },
		{ "b", { "TOP" } },
		{ "c", { "A", "E", "TOP" } },
		{ "d", { "TOP" } },
		{ "e", { "TOP" } },
		{ "g", { "TOP" } },
	};
	for (bool useModel : { true, false })
	{
		auto kernel = loadWithModel(kb, useModel);
		for (const auto& [individual, types] : expected)
			EXPECT_EQ(typesOf(*kernel, individual), types) << individual << (useModel ? " (kept models)" : " (fresh tests)");
		EXPECT_EQ(kernel->getTBox()->getSecondABoxModelReasoner() != nullptr, useModel);
	}
}

namespace {

/// a small ABox of individuals with disjunctive types, told subsumptions,
/// definitions and role assertions, drawn from SEED
std::string randomDisjunctiveABox(unsigned seed)
{
	std::mt19937 random(seed);
	auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
	auto name = [&] { return "A" + std::to_string(pick(5)); };
	std::string kb = "(defprimconcept A0)(defprimconcept A1)(defprimconcept A2)(defprimconcept A3)(defprimconcept A4)";
	for (int i = 0; i < 3; ++i)
		kb += "(implies " + name() + " " + name() + ")";
	kb += "(defconcept C (or " + name() + " " + name() + "))";
	kb += "(defconcept D (and " + name() + " (some R " + name() + ")))";
	kb += "(defconcept F (all R " + name() + "))";
	kb += "(defconcept G (or (and " + name() + " " + name() + ") (not " + name() + ")))";
	const char* individuals[] = { "a", "b", "c", "d", "e", "f" };
	for (const char* ind : individuals)
	{
		switch (pick(6))
		{
		case 0:
			kb += std::string("(instance ") + ind + " " + name() + ")";
			break;
		case 1:
			kb += std::string("(instance ") + ind + " (not " + name() + "))";
			break;
		case 2:
			kb += std::string("(instance ") + ind + " (or " + name() + " (or " + name() + " " + name() + ")))";
			break;
		case 3:
			// an anonymous neighbour with a disjunction of its own
			kb += std::string("(instance ") + ind + " (some R (or " + name() + " " + name() + ")))";
			break;
		default:
			kb += std::string("(instance ") + ind + " (or " + name() + " " + name() + "))";
			break;
		}
		if (pick(2) == 0)
			kb += std::string("(instance ") + ind + " (or " + name() + " " + name() + "))";
	}
	for (int i = 0; i < 5; ++i)
		kb += std::string("(related ") + individuals[pick(6)] + " R " + individuals[pick(6)] + ")";
	return kb;
}

} // namespace

// The two kept models, and the case analysis of a disjunction of two that
// each decided another way, against fresh tests: the same types for every
// individual of random disjunctive ABoxes.
TEST(Realisation, RandomDisjunctiveABoxesAgreeWithFreshTests)
{
	const char* more = std::getenv("KERROW_RANDOM_ABOXES");
	const unsigned seeds = more != nullptr ? static_cast<unsigned>(std::atoi(more)) : 60;
	unsigned withSecondModel = 0;
	for (unsigned seed = 1; seed <= seeds; ++seed)
	{
		const std::string kb = randomDisjunctiveABox(seed);
		auto kept = load(kb), fresh = load(kb);
		if (!consistent(*fresh) || !consistent(*kept))
			continue;
		fresh->getTBox()->setABoxModelUse(false);
		for (const char* ind : { "a", "b", "c", "d", "e", "f" })
			EXPECT_EQ(typesOf(*kept, ind), typesOf(*fresh, ind)) << ind << " in " << kb;
		withSecondModel += kept->getTBox()->getSecondABoxModelReasoner() != nullptr;
	}
	// the comparison reached the second model, not only the first
	EXPECT_GT(withSecondModel, 20u);
}
