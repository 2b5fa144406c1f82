// Arithmetic on number restrictions: an at-least restriction that an
// at-most restriction of the same node can never hold clashes before any
// successor is made, and an at-most restriction over more pairwise different
// neighbours than it allows clashes without trying pairs. The cases are the
// ones where a careless comparison answers wrongly: fillers or roles related
// only the other way, neighbours from different at-least restrictions, and
// clashes that rest on a choice. Each answer is worked out by hand and
// checked under every tableau setting.
#include "abox_fixture.h"

#include "Reasoner.h"
#include "dlTBox.h"

using namespace abox;

namespace {

struct SatCase
{
	const char* what;
	const char* kb;
	bool satisfiable;	// of the concept Q defined in kb
};

const char* const roles = "(defprimrole S)(defprimrole R)(implies_r R S)"
						  "(defprimconcept D)(defprimconcept C D)(defprimconcept E)";

const SatCase arithmeticCases[] = {
	{ "unqualified, three against two", "(defconcept Q (and (at-least 3 R) (at-most 2 R)))", false },
	{ "unqualified, two against two", "(defconcept Q (and (at-least 2 R) (at-most 2 R)))", true },
	{ "a filler told to be below the at-most's", "(defconcept Q (and (at-least 3 R C) (at-most 2 R D)))", false },
	{ "a filler told to be above the at-most's: successors may lack C",
	  "(defconcept Q (and (at-least 3 R D) (at-most 2 R C)))", true },
	{ "unrelated fillers", "(defconcept Q (and (at-least 3 R C) (at-most 2 R E)))", true },
	{ "a conjunction below the at-most's filler", "(defconcept Q (and (at-least 3 R (and E C)) (at-most 2 R D)))",
	  false },
	{ "the at-least over a sub-role of the at-most's role", "(defconcept Q (and (at-least 3 R) (at-most 2 S)))",
	  false },
	{ "the at-least over a super-role: its successors need not be R-successors",
	  "(defconcept Q (and (at-least 3 S) (at-most 2 R)))", true },
	{ "a functional super-role", "(functional S)(defconcept Q (and (at-least 2 R C) (some R E)))", false },
	// a filler below the at-most's only through a value restriction: no
	// comparison applies, the successors are made and cannot be merged
	{ "a filler below only through a value restriction",
	  "(defconcept Q (and (at-least 3 R E) (all R D) (at-most 2 R D)))", false },
	// neighbours of two at-least restrictions carry different marks: a C-
	// and an E-successor may be one
	{ "neighbours of two at-least restrictions may merge",
	  "(defconcept Q (and (at-least 2 R C) (at-least 2 R E) (at-most 3 R)))", true },
	{ "neighbours of two at-least restrictions, one too many",
	  "(defconcept Q (and (at-least 2 R C) (at-least 2 R (not D)) (at-most 3 R)))", false },
	// the clash rests on the disjunct that brought a restriction: the
	// other disjunct must still be tried
	{ "an at-most restriction from a disjunct", "(defconcept Q (and (at-least 3 R) (or (at-most 2 R) E)))", true },
	{ "an at-least restriction from a disjunct", "(defconcept Q (and (at-most 2 S) (or (at-least 3 R C) E)))", true },
	{ "both disjuncts closed", "(defconcept Q (and (at-least 3 R) (or (at-most 2 R) E) (not E)))", false },
	{ "an at-most restriction from a complex disjunct",
	  "(defconcept Q (and (at-least 3 R) (or (at-most 2 R) (some S (not D)))))", true },
	{ "an at-most restriction from a complex disjunct, the other way round",
	  "(defconcept Q (and (at-least 3 R) (or (some S (not D)) (at-most 2 R))))", true },
	{ "an at-least restriction from a complex disjunct",
	  "(defconcept Q (and (at-most 2 S) (or (at-least 3 R C) (all S D))))", true },
	{ "an at-least restriction from a complex disjunct, the other way round",
	  "(defconcept Q (and (at-most 2 S) (or (all S D) (at-least 3 R C))))", true },
	// the at-least restriction reaches a successor that holds the at-most
	// one already, through a value restriction a disjunction chose
	{ "an at-least restriction chosen for a successor",
	  "(defprimrole T)(defconcept Q (and (some T (at-most 2 S)) (or (all T (at-least 3 R C)) (all T E))))", true },
	{ "an at-least restriction chosen for a successor, the other way round",
	  "(defprimrole T)(defconcept Q (and (some T (at-most 2 S)) (or (all T E) (all T (at-least 3 R C)))))", true },
	{ "both restrictions from one disjunct",
	  "(defprimrole T)(defconcept Q (or (and (all T (at-most 2 S)) (some T (at-least 3 R C))) (some T E)))", true },
	{ "both restrictions from one disjunct, the other way round",
	  "(defprimrole T)(defconcept Q (or (some T E) (and (all T (at-most 2 S)) (some T (at-least 3 R C)))))", true },
	{ "pairwise different neighbours from a disjunct",
	  "(defconcept Q (and (or (at-least 3 R E) C) (all R D) (at-most 2 R D)))", true },
};

} // namespace

TEST(Numbers, ArithmeticOnRestrictions)
{
	for (const Settings& settings : tableauSettings)
		for (const SatCase& c : arithmeticCases)
		{
			auto kernel = load(std::string(roles) + c.kb, settings);
			EXPECT_EQ(satisfiable(*kernel), c.satisfiable) << c.what << describe(settings);
		}
}

// Large cardinalities stay cheap: the comparison clashes before the at-least
// restriction makes its successors, so the graph stays at a handful of nodes.
TEST(Numbers, LargeCardinalitiesMakeNoSuccessors)
{
	const char* const cases[] = {
		"(defconcept Q (and (at-least 100000 R) (at-most 2 R)))",
		"(defconcept Q (and (at-least 100000 R C) (at-most 99999 S D)))",
	};
	for (const char* kb : cases)
	{
		auto kernel = load(std::string(roles) + kb);
		EXPECT_FALSE(satisfiable(*kernel)) << kb;
		const DlSatTester* tester = kernel->getTBox()->getStdReasoner();
		ASSERT_NE(tester, nullptr);
		EXPECT_LT(tester->getGraph().maxSize(), 100u) << kb;
	}
}
