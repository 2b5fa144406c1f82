// Absorption of general axioms into told descriptions and role domains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abox_fixture.h"
#include "tAxiom.h"
#include "tAxiomSet.h"
#include "tbox_fixture.h"

namespace {

/// the printed trees of every axiom left, one string per axiom
std::vector<std::string> remaining(TBox& tbox)
{
	std::vector<std::string> result;
	for (const TAxiom* ax : tbox.getAxioms().getAxioms())
	{
		std::string text;
		for (const DLTree* t : ax->getDisjuncts())
			text += "[" + str(t) + "]";
		result.push_back(text);
	}
	return result;
}

TEST(Absorption, ConjunctionWithAPrimitiveNameGoesIntoItsDescription)
{
	TBoxFixture kb;
	kb.tbox->addSubsumeAxiom(kb.And(kb.C("A"), kb.C("B")), kb.C("C"));
	ASSERT_EQ(kb.tbox->getAxioms().size(), 1u);
	EXPECT_EQ(kb.tbox->getAxioms().absorb(), 0u);
	// A [= C or not B
	EXPECT_EQ(kb.desc("A"), " (not (and B (not C)))");
	EXPECT_EQ(kb.cpt("B")->description, nullptr);
}

TEST(Absorption, ExistentialOverTopGoesIntoTheDomain)
{
	struct Case
	{
		const char* flags;
		const char* domain;
		unsigned left;
	};
	const Case cases[] = {
		{ "ceSCR", " C", 0 },
		{ "cnSCR", "", 1 },	// no role absorption
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.flags);
		TBoxFixture kb({ { "absorptionFlags", c.flags } });
		kb.tbox->addSubsumeAxiom(kb.Some(kb.R("R"), createTop()), kb.C("C"));
		EXPECT_EQ(kb.tbox->getAxioms().absorb(), c.left);
		EXPECT_EQ(str(kb.role("R")->getTDomain()), c.domain);
	}
}

TEST(Absorption, ExistentialOverAConceptKeepsTheRestriction)
{
	TBoxFixture kb;
	kb.tbox->addSubsumeAxiom(kb.Some(kb.R("R"), kb.C("D")), kb.C("C"));
	EXPECT_EQ(kb.tbox->getAxioms().absorb(), 0u);
	// not (some R D) or C
	EXPECT_EQ(str(kb.role("R")->getTDomain()), " (not (and (not C) (not (all R (not D)))))");
}

// (at-least 2 R BOTTOM) is BOTTOM, so the axiom says nothing; reading its
// BOTTOM filler as "has an R-successor" would give R the domain C.
TEST(Absorption, AtLeastOverBottomIsNotAnExistentialOverTop)
{
	TBoxFixture kb;
	kb.tbox->addSubsumeAxiom(kb.AtLeast(2, kb.R("R"), createBottom()), kb.C("C"));
	EXPECT_EQ(kb.tbox->getAxioms().absorb(), 0u);
	EXPECT_EQ(str(kb.role("R")->getTDomain()), " (not (and (not C) (not (at-most 1 R *BOTTOM*))))");
}

TEST(Absorption, AtLeastOverBottomLeavesRSuccessorsFree)
{
	TBoxFixture kb;
	kb.tbox->addSubsumeAxiom(kb.AtLeast(2, kb.R("R"), createBottom()), kb.C("C"));
	kb.tbox->addSubsumeAxiom(kb.C("A"), kb.And(kb.Some(kb.R("R"), createTop()), kb.Not(kb.C("C"))));
	kb.tbox->prepareReasoning();
	ASSERT_TRUE(kb.tbox->isConsistent());
	EXPECT_TRUE(kb.tbox->isSatisfiable(kb.cpt("A")));
}

TEST(Absorption, DisjunctionOnTheLeftIsSplit)
{
	TBoxFixture kb;
	// (or E F) [= C with E, F complex and no names to absorb into
	DLTree* E = kb.All(kb.R("R"), kb.C("X"));
	DLTree* F = kb.All(kb.R("S"), kb.C("Y"));
	kb.tbox->addSubsumeAxiom(kb.Or(E, F), kb.C("C"));
	EXPECT_EQ(kb.tbox->getAxioms().absorb(), 2u);
	// the split-off part first, then the axiom itself
	EXPECT_EQ(remaining(*kb.tbox),
			  (std::vector<std::string>{ "[ (all R X)][ (not C)]", "[ (all S Y)][ (not C)]" }));
}

TEST(Absorption, GCIThatCannotBeAbsorbedStaysGeneral)
{
	TBoxFixture kb;
	kb.tbox->addSubsumeAxiom(kb.All(kb.R("R"), kb.C("A")), kb.C("B"));
	EXPECT_EQ(kb.tbox->getAxioms().absorb(), 1u);
	DLTree* gci = kb.tbox->getAxioms().getGCI();
	EXPECT_EQ(str(gci), " (not (and (not B) (all R A)))");
	deleteTree(gci);
}

TEST(Absorption, AbsorptionOffKeepsEveryAxiom)
{
	TBoxFixture kb({ { "absorptionFlags", "neSCR" } });
	kb.tbox->addSubsumeAxiom(kb.And(kb.C("A"), kb.C("B")), kb.C("C"));
	kb.tbox->addSubsumeAxiom(kb.Some(kb.R("R"), createTop()), kb.C("D"));
	EXPECT_EQ(kb.tbox->getAxioms().absorb(), 2u);
	EXPECT_EQ(kb.cpt("A")->description, nullptr);
	EXPECT_EQ(kb.role("R")->getTDomain(), nullptr);
	DLTree* gci = kb.tbox->getAxioms().getGCI();
	EXPECT_EQ(str(gci), " (and (not (and (not C) (and A B))) (not (and (not D) (not (all R *BOTTOM*)))))");
	deleteTree(gci);
}

TEST(Absorption, OrderOfTheSteps)
{
	// (and A (some R TOP)) [= C: concept absorption into A, or role
	// absorption into R, whichever the flags try first
	struct Case
	{
		const char* flags;
		const char* aDesc;
		const char* rDomain;
	};
	const Case cases[] = {
		{ "ceSCR", " (not (and (not (all R *BOTTOM*)) (not C)))", "" },
		{ "ceSRC", "", " (not (and (not C) A))" },
		{ "ceRSC", "", " (not (and (not C) A))" },
		// concept and role absorption first find the conjunction unflattened
		{ "ceCRS", " (not (and (not (all R *BOTTOM*)) (not C)))", "" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.flags);
		TBoxFixture kb({ { "absorptionFlags", c.flags } });
		kb.tbox->addSubsumeAxiom(kb.And(kb.C("A"), kb.Some(kb.R("R"), createTop())), kb.C("C"));
		EXPECT_EQ(kb.tbox->getAxioms().absorb(), 0u);
		EXPECT_EQ(kb.desc("A"), c.aDesc);
		EXPECT_EQ(str(kb.role("R")->getTDomain()), c.rDomain);
	}
}

// A definition that mentions its own name must not be unfolded forever.
TEST(Absorption, SelfReferringDefinitionTerminates)
{
	TBoxFixture kb;
	kb.tbox->addEqualityAxiom(kb.C("A"), kb.And(kb.C("A"), kb.C("X")));
	ASSERT_TRUE(kb.cpt("A")->isNonPrimitive());
	kb.tbox->addSubsumeAxiom(kb.Not(kb.C("A")), kb.C("W"));
	// not (A and X) [= W: the split gives back not A, which stays
	EXPECT_EQ(kb.tbox->getAxioms().absorb(), 2u);
	EXPECT_EQ(remaining(*kb.tbox), (std::vector<std::string>{ "[ (not A)][ (not W)]", "[ (not X)][ (not W)]" }));
}

TEST(Absorption, MutuallyDefinedNamesTerminate)
{
	TBoxFixture kb;
	kb.tbox->addEqualityAxiom(kb.C("A"), kb.And(kb.C("B"), kb.C("X")));
	kb.tbox->addEqualityAxiom(kb.C("B"), kb.And(kb.C("A"), kb.C("Y")));
	kb.tbox->addSubsumeAxiom(kb.And(kb.C("A"), kb.C("Z")), kb.C("W"));
	EXPECT_EQ(kb.tbox->getAxioms().absorb(), 0u);
	// unfolded A, B once each, then Z took the rest: Z [= not A or W or not
	// X or not Y
	EXPECT_EQ(kb.desc("Z"), " (not (and Y (and X (and (not W) A))))");
}

TEST(Absorption, SelfReferringDefinitionsReasonCorrectly)
{
	// A = A and X: A [= X. (not A) [= W: whatever is not W is A, and so X
	TBoxFixture kb;
	kb.tbox->addEqualityAxiom(kb.C("A"), kb.And(kb.C("A"), kb.C("X")));
	kb.tbox->addSubsumeAxiom(kb.Not(kb.C("A")), kb.C("W"));
	kb.tbox->addSubsumeAxiom(kb.C("V"), kb.Not(kb.C("W")));
	kb.tbox->prepareReasoning();
	ASSERT_TRUE(kb.tbox->isConsistent());
	EXPECT_TRUE(kb.tbox->isSatisfiable(kb.cpt("V")));
	EXPECT_TRUE(kb.tbox->isSubHolds(kb.cpt("V"), kb.cpt("X")));
	EXPECT_TRUE(kb.tbox->isSubHolds(kb.cpt("V"), kb.cpt("A")));
	EXPECT_FALSE(kb.tbox->isSubHolds(kb.cpt("X"), kb.cpt("A")));
}

TEST(Absorption, DefinedNamesAreUnfoldedBeforeSplitting)
{
	TBoxFixture kb;
	// D = (or E F) with E, F complex; D [= C arrives as a general axiom
	// because D is defined
	DLTree* E = kb.All(kb.R("R"), kb.C("X"));
	DLTree* F = kb.All(kb.R("S"), kb.C("Y"));
	kb.tbox->addEqualityAxiom(kb.C("D"), kb.Or(E, F));
	kb.tbox->addSubsumeAxiom(kb.C("D"), kb.C("C"));
	ASSERT_EQ(kb.tbox->getAxioms().size(), 1u);
	EXPECT_EQ(kb.tbox->getAxioms().absorb(), 2u);
	EXPECT_EQ(remaining(*kb.tbox),
			  (std::vector<std::string>{ "[ (all R X)][ (not C)]", "[ (all S Y)][ (not C)]" }));
}

// With letter 2 'f', (some R C) [= D moves into a primitive name A among the
// conjuncts of C, read from the filler: A [= (all (inv R) D), with the rest
// of C as a condition. (some R TOP), and axioms whose other side restricts a
// role, still go to the domain.
TEST(Absorption, FillerAbsorptionMovesAnExistentialIntoItsName)
{
	struct Case
	{
		const char* what;
		DLTree* (*lhs)(TBoxFixture&);
		DLTree* (*rhs)(TBoxFixture&);
		const char* aDesc;
		const char* rDomain;
	};
	const Case cases[] = {
		{ "a name filler", [](TBoxFixture& kb) { return kb.Some(kb.R("R"), kb.C("A")); },
		  [](TBoxFixture& kb) { return kb.C("C"); }, " (all (inv R) C)", "" },
		// A [= E or (all (inv R) C)
		{ "a conjunctive filler", [](TBoxFixture& kb) { return kb.Some(kb.R("R"), kb.And(kb.Not(kb.C("E")), kb.C("A"))); },
		  [](TBoxFixture& kb) { return kb.C("C"); }, " (not (and (not (all (inv R) C)) (not E)))", "" },
		{ "a filler over the inverse", [](TBoxFixture& kb) { return kb.Some(kb.Inv(kb.R("R")), kb.C("A")); },
		  [](TBoxFixture& kb) { return kb.C("C"); }, " (all R C)", "" },
		{ "a TOP filler", [](TBoxFixture& kb) { return kb.Some(kb.R("R"), createTop()); },
		  [](TBoxFixture& kb) { return kb.C("C"); }, "", " C" },
		{ "a restriction on the other side", [](TBoxFixture& kb) { return kb.Some(kb.R("R"), kb.C("A")); },
		  [](TBoxFixture& kb) { return kb.Some(kb.R("S"), kb.C("C")); }, "",
		  " (not (and (all S (not C)) (not (all R (not A)))))" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		TBoxFixture kb({ { "absorptionFlags", "cfSCR" } });
		kb.declare({ "A", "C", "E" });
		kb.tbox->addSubsumeAxiom(c.lhs(kb), c.rhs(kb));
		EXPECT_EQ(kb.tbox->getAxioms().absorb(), 0u);
		EXPECT_EQ(kb.desc("A"), c.aDesc);
		EXPECT_EQ(str(kb.role("R")->getTDomain()), c.rDomain);
	}
}

// The value restriction over the inverse reaches a predecessor through a
// told role assertion too, also when the filler's extra conjunct is a
// negated name; both absorptions must give the same answers.
TEST(Absorption, ExistentialAxiomsOverRoleAssertions)
{
	const abox::ConsistencyCase cases[] = {
		{ "b has an r-successor in A", "(implies (some r A) B)(instance a A)(instance b (not B))(related b r a)",
		  false },
		{ "the edge the other way", "(implies (some r A) B)(instance a A)(instance b (not B))(related a r b)", true },
		{ "over the inverse", "(implies (some (inv r) A) B)(instance a A)(instance b (not B))(related a r b)", false },
		{ "a conjunctive filler met", "(implies (some r (and A (not E))) B)(instance a A)(instance a (not E))"
		  "(instance b (not B))(related b r a)", false },
		{ "a conjunctive filler not met", "(implies (some r (and A (not E))) B)(instance a A)(instance a E)"
		  "(instance b (not B))(related b r a)", true },
		{ "through a sub-role", "(implies_r s r)(implies (some r A) B)(instance a A)(instance b (not B))(related b s a)",
		  false },
	};
	for (const char* flags : { "ceSCR", "cfSCR" })
		for (const abox::ConsistencyCase& c : cases)
		{
			auto kernel = abox::load(c.kb, { { "absorptionFlags", flags } });
			EXPECT_EQ(abox::consistent(*kernel), c.consistent) << c.what << " " << flags;
		}
}

} // namespace

TEST(Absorption, NestedDisjunctionsOnTheLeftAreSplitDepthFirst)
{
	TBoxFixture kb;
	// (or (or E F) (or G H)) [= C and (or (or (or E F) G) H) [= D: every
	// part stays general, in the order splitting one level a pass gives
	// (each part's own parts before it)
	auto all = [&](const char* r, const char* c) { return kb.All(kb.R(r), kb.C(c)); };
	kb.tbox->addSubsumeAxiom(kb.Or(kb.Or(all("R", "E"), all("R", "F")), kb.Or(all("R", "G"), all("R", "H"))),
							 kb.C("C"));
	kb.tbox->addSubsumeAxiom(kb.Or(kb.Or(kb.Or(all("S", "E"), all("S", "F")), all("S", "G")), all("S", "H")),
							 kb.C("D"));
	EXPECT_EQ(kb.tbox->getAxioms().absorb(), 8u);
	EXPECT_EQ(remaining(*kb.tbox),
			  (std::vector<std::string>{ "[ (all R E)][ (not C)]", "[ (all R F)][ (not C)]", "[ (all R G)][ (not C)]",
										 "[ (all R H)][ (not C)]", "[ (all S E)][ (not D)]", "[ (all S F)][ (not D)]",
										 "[ (all S G)][ (not D)]", "[ (all S H)][ (not D)]" }));
}
