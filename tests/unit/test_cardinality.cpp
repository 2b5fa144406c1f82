// Cardinalities up to 2^31 - 1: an at-most restriction costs one DAG vertex
// unless the knowledge base has individuals (only then may the NN rule need
// the smaller bounds next to it), comparisons decide large bounds without
// making successors, and where a bound is too large to be worked with the
// reasoner says so instead of filling memory or answering wrongly. Every
// answer is worked out by hand.
#include "abox_fixture.h"

#include "Reasoner.h"
#include "dlTBox.h"

using namespace abox;

namespace {

const char* const names = "(defprimrole S)(defprimrole R)(implies_r R S)"
						  "(defprimconcept D)(defprimconcept C D)(defprimconcept E)";

struct CardinalityCase
{
	const char* what;
	const char* kb;
	bool satisfiable;	// of the concept Q defined in kb
};

const CardinalityCase largeBounds[] = {
	{ "the largest at-most alone", "(defconcept Q (at-most 2147483647 R C))", true },
	{ "the largest at-least against a small at-most", "(defconcept Q (and (at-least 2147483647 R) (at-most 2 R)))",
	  false },
	{ "a small at-least under the largest at-most", "(defconcept Q (and (at-least 5 R C) (at-most 2147483647 R)))",
	  true },
	{ "the largest at-least against one bound less",
	  "(defconcept Q (and (at-least 2147483647 R C) (at-most 2147483646 S D)))", false },
	{ "a large at-most next to a small one that clashes",
	  "(defconcept Q (and (at-least 3 R C) (at-most 2147483647 R) (at-most 2 S D)))", false },
	{ "merging under a large at-most on the super-role",
	  "(defconcept Q (and (at-least 2 R C) (at-least 2 R E) (at-most 3 R) (at-most 2147483647 S)))", true },
};

} // namespace

TEST(Cardinality, LargeBoundsAreReasonedWith)
{
	for (const Settings& settings : tableauSettings)
		for (const CardinalityCase& c : largeBounds)
		{
			auto kernel = load(std::string(names) + c.kb, settings);
			EXPECT_EQ(satisfiable(*kernel), c.satisfiable) << c.what << describe(settings);
			// without individuals no chain of smaller bounds is built
			EXPECT_LT(kernel->getTBox()->getDag().size(), 100u) << c.what;
		}
}

// Past 100000 successors one successor stands for all where nothing can
// tell them apart: its subtree copied gives the other successors.
const CardinalityCase oneSuccessorForAll[] = {
	{ "the largest at-least alone", "(defconcept Q (at-least 2147483647 R C))", true },
	{ "every copy meets the value restriction", "(defconcept Q (and (at-least 2147483647 R C) (all S (not D))))",
	  false },
	{ "nested large at-least restrictions over unrelated roles",
	  "(defprimrole T)(defconcept Q (and (at-least 2147483647 R C) (all R (at-least 2147483647 T E))))", true },
	{ "the same restriction negated", "(defconcept Q (and (at-least 2147483647 R C) (at-most 2147483646 R C)))",
	  false },
};

TEST(Cardinality, OneSuccessorStandsForManyWhereNothingCounts)
{
	for (const Settings& settings : tableauSettings)
		for (const CardinalityCase& c : oneSuccessorForAll)
		{
			auto kernel = load(std::string(names) + c.kb, settings);
			EXPECT_EQ(satisfiable(*kernel), c.satisfiable) << c.what << describe(settings);
			EXPECT_LT(kernel->getTBox()->getStdReasoner()->getGraph().maxSize(), 100u) << c.what;
		}
}

// Where the successors could be counted one may not stand for all: each of
// these has no model (so one successor would answer wrongly), and an
// answer the reasoner cannot reach fails loudly, naming the restriction.
const CardinalityCase countedSuccessors[] = {
	{ "an at-most over a super-role the comparison cannot decide",
	  "(defconcept Q (and (at-least 2147483647 R C) (all R E) (at-most 2147483646 S E)))", false },
	{ "a functional super-role", "(functional S)(defconcept Q (at-least 2147483647 R C))", false },
	{ "every successor is one individual",
	  "(instance o E)(defconcept Q (and (at-least 2147483647 R C) (all R (one-of o))))", false },
	{ "an at-most elsewhere over a super-role: no model is lost, none is guessed",
	  "(defconcept P (at-most 3 S))(defconcept Q (at-least 2147483647 R C))", true },
	// an at-least vertex is an at-most vertex negated: another one over R
	// might hold positively somewhere, so it counts as well
	{ "two large at-least restrictions over one role",
	  "(defconcept Q (and (at-least 2147483647 R C) (all R (at-least 2147483647 R E))))", true },
};

TEST(Cardinality, CountedSuccessorsAreNeverGuessed)
{
	for (const CardinalityCase& c : countedSuccessors)
	{
		auto kernel = load(std::string(names) + c.kb);
		TreePtr q = cname(*kernel, "Q");
		bool result = false;
		try
		{
			kernel->isSatisfiable(q.get(), result);
			EXPECT_EQ(result, c.satisfiable) << c.what;
		}
		catch (const EKerrow& e)
		{
			EXPECT_NE(std::string(e.what()).find("at-least 2147483647 R"), std::string::npos)
				<< c.what << ": " << e.what();
		}
	}
}

namespace {

// o has at most N R-predecessors; Q needs three pairwise disjoint ones (itself
// and two S-successors), so the NN rule guesses how many predecessors o has.
std::string nominalKB(const std::string& bound)
{
	return "(defprimrole R)(defprimrole S)(defprimconcept A)(defprimconcept B)(defprimconcept C)"
		   "(disjoint A B C)(instance o (at-most " + bound + " (inv R)))"
		   "(defconcept Q (and A (some R (one-of o)) (some S (and B (some R (one-of o))))"
		   " (some S (and C (some R (one-of o))))))";
}

struct NominalCase
{
	const char* bound;
	bool satisfiable;
};

const NominalCase nominalCases[] = {
	{ "2", false },	// three different predecessors, room for two
	{ "3", true },
	{ "1000", true },	// the chain of smaller bounds is built and used
};

} // namespace

TEST(Cardinality, NominalsKeepTheSmallerBounds)
{
	for (const Settings& settings : tableauSettings)
		for (const NominalCase& c : nominalCases)
		{
			auto kernel = load(nominalKB(c.bound), settings);
			EXPECT_EQ(satisfiable(*kernel), c.satisfiable) << "at most " << c.bound << describe(settings);
		}
}

// Next to nominals a bound too large for its chain is refused when the NN
// rule needs a smaller bound, never answered from another vertex.
TEST(Cardinality, NominalsWithTooLargeABoundFailLoudly)
{
	auto kernel = load(nominalKB("2147483647"));
	TreePtr q = cname(*kernel, "Q");
	bool result = false;
	try
	{
		kernel->isSatisfiable(q.get(), result);
		FAIL() << "answered " << result;
	}
	catch (const EKerrow& e)
	{
		EXPECT_NE(std::string(e.what()).find("at-most 2147483647"), std::string::npos) << e.what();
	}
}
