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
	// at-most restrictions over R or a role above that clash with the
	// at-least one by arithmetic wherever the two meet count nothing
	{ "a small at-most elsewhere: the at-least alone",
	  "(defprimconcept A)(implies A (at-least 16777216 R))(defconcept P (and A (at-most 3 R)))(defconcept Q A)",
	  true },
	{ "a small at-most with it", "(defprimconcept A)(implies A (at-least 16777216 R))(defconcept Q (and A (at-most 3 R)))",
	  false },
	{ "a small at-most over a super-role, a filler told below",
	  "(defconcept Q (and (at-least 16777216 R C) (at-most 3 S D)))", false },
	{ "functionality in a label", "(defconcept Q (and (at-least 16777216 R C) (at-most 1 S)))", false },
	// the disjunction is expanded after the at-least restriction: the
	// at-most restriction meets its one successor and must still clash
	{ "a small at-most from a disjunct", "(defconcept Q (and (at-least 16777216 R C) (or E (at-most 3 S)) (not E)))",
	  false },
	{ "a small at-most from a disjunct, the other one open",
	  "(defconcept Q (and (at-least 16777216 R C) (or E (at-most 3 S))))", true },
	{ "a small at-most under a successor: it counts other successors",
	  "(defprimrole T)(defconcept Q (and (at-least 16777216 R C) (some T (at-most 3 R))))", true },
};

/// the defaults, the tableau options off, and at-least restrictions
/// expanded before at-most ones (by default the other way round), so that
/// either side of a comparison may meet the other in the label
const Settings numberSettings[] = {
	tableauSettings[0],
	tableauSettings[1],
	{ { "IAOEFLG", "1263050" }, { "IAOEFLGsat", "1263050" } },
};

TEST(Cardinality, OneSuccessorStandsForManyWhereNothingCounts)
{
	for (const Settings& settings : numberSettings)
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
	// a small bound, but the successors' filler is not told to be below the
	// at-most's: one successor with E would hold it, 2^24 cannot
	{ "a small at-most whose filler the comparison cannot relate",
	  "(defconcept Q (and (at-least 16777216 R C) (all R E) (at-most 3 S E)))", false },
	// a bound as large as the at-least's: the one S-successor more breaks it
	{ "an at-most as large as the at-least over a super-role",
	  "(defconcept Q (and (at-least 16777216 R C) (at-most 16777216 S) (some S (not D))))", false },
	{ "an at-most over a super-role reached back through an inverse role",
	  "(defconcept Q (and (at-least 16777216 R C) (all R (all (inv R) (at-most 3 S)))))",
	  false },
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
			// the message names the restriction: its number and its role
			const std::string kb = c.kb;
			const size_t at = kb.find("(at-least ") + 1;
			const std::string restriction = kb.substr(at, kb.find(' ', at + 9) - at) + " R ";
			EXPECT_NE(std::string(e.what()).find(restriction), std::string::npos)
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
