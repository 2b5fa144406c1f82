// Telling axioms to the TBox, and the TBox's reasoning services.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "DataTypeCenter.h"
#include "Kernel.h"
#include "globaldef.h"
#include "parser.h"
#include "tbox_fixture.h"

namespace {

// ---------------------------------------------------------------------------
// inclusions and definitions

TEST(TBoxInput, InclusionThenEqualityMakesTheSecondNameASynonym)
{
	TBoxFixture kb;
	EXPECT_FALSE(kb.tbox->addSubsumeAxiom(kb.C("A"), kb.C("B")));
	// Both calls return false, which means success. A already has a told superclass while B has
	// none, so the equality is stored the other way round, with B defined as A.
	EXPECT_FALSE(kb.tbox->addEqualityAxiom(kb.C("A"), kb.C("B")));

	// A keeps its told superclass; B could take the definition
	EXPECT_TRUE(kb.cpt("A")->isPrimitive());
	EXPECT_EQ(kb.desc("A"), " B");
	EXPECT_TRUE(kb.cpt("B")->isNonPrimitive());
	EXPECT_EQ(kb.cpt("B")->getSynonym(), kb.cpt("A"));
	EXPECT_EQ(kb.tbox->getSynonymCount(), 1u);
	EXPECT_TRUE(kb.tbox->getAxioms().empty());
}

TEST(TBoxInput, EqualityOfTwoToldConceptsDependsOnAlwaysPreferEquals)
{
	struct Case
	{
		const char* preferEquals;
		bool aPrimitive;
		const char* aDesc;
		const char* bDesc;
		size_t gcis;
	};
	// Both names have a description when the equality arrives, so neither is free to take the
	// definition. With the option off, A = B is split into A [= B and B [= A, which join X and Y
	// in the descriptions. With it on, A is defined as B, X moves out and B keeps Y.
	const Case cases[] = {
		// two inclusions, a told cycle for preprocessing
		{ "false", true, " (and B X)", " (and A Y)", 0 },
		// A takes the definition, what it was told becomes a general axiom
		{ "true", false, " B", " Y", 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.preferEquals);
		TBoxFixture kb({ { "alwaysPreferEquals", c.preferEquals } });
		kb.tbox->addSubsumeAxiom(kb.C("A"), kb.C("X"));
		kb.tbox->addSubsumeAxiom(kb.C("B"), kb.C("Y"));
		EXPECT_FALSE(kb.tbox->addEqualityAxiom(kb.C("A"), kb.C("B")));
		EXPECT_EQ(kb.cpt("A")->isPrimitive(), c.aPrimitive);
		EXPECT_EQ(kb.desc("A"), c.aDesc);
		EXPECT_EQ(kb.desc("B"), c.bDesc);
		EXPECT_EQ(kb.tbox->getAxioms().size(), c.gcis);
	}
}

TEST(TBoxInput, MovedDescriptionBecomesAGeneralAxiomOnTheName)
{
	TBoxFixture kb;
	kb.tbox->addSubsumeAxiom(kb.C("A"), kb.C("X"));
	kb.tbox->addSubsumeAxiom(kb.C("B"), kb.C("Y"));
	kb.tbox->addEqualityAxiom(kb.C("A"), kb.C("B"));
	ASSERT_EQ(kb.tbox->getAxioms().size(), 1u);
	// A [= X is held as the two trees A and (not X), the parts of a conjunction that must have no
	// instances.
	const auto& trees = kb.tbox->getAxioms().getAxioms().front()->getDisjuncts();
	ASSERT_EQ(trees.size(), 2u);
	EXPECT_EQ(str(trees[0]), " A");
	EXPECT_EQ(str(trees[1]), " (not X)");
}

TEST(TBoxInput, ReverseInclusionTurnsTheDescriptionIntoADefinition)
{
	TBoxFixture kb;
	kb.tbox->addSubsumeAxiom(kb.C("B"), kb.And(kb.C("X"), kb.C("Y")));
	// The left side equals the description B already has, so the two inclusions together are a
	// definition and no general axiom is needed.
	kb.tbox->addSubsumeAxiom(kb.And(kb.C("X"), kb.C("Y")), kb.C("B"));
	EXPECT_TRUE(kb.cpt("B")->isNonPrimitive());
	EXPECT_EQ(kb.desc("B"), " (and X Y)");
	EXPECT_TRUE(kb.tbox->getAxioms().empty());
}

TEST(TBoxInput, SelfEqualityRecordsNothing)
{
	TBoxFixture kb;
	EXPECT_FALSE(kb.tbox->addEqualityAxiom(kb.C("A"), kb.C("A")));
	EXPECT_TRUE(kb.cpt("A")->isPrimitive());
	EXPECT_FALSE(kb.cpt("A")->isSynonym());
	EXPECT_EQ(kb.cpt("A")->description, nullptr);
	EXPECT_TRUE(kb.tbox->getAxioms().empty());
}

TEST(TBoxInput, TrivialInclusionsAreDropped)
{
	TBoxFixture kb;
	EXPECT_FALSE(kb.tbox->addSubsumeAxiom(kb.C("A"), createTop()));
	EXPECT_FALSE(kb.tbox->addSubsumeAxiom(createBottom(), kb.C("A")));
	EXPECT_FALSE(kb.tbox->addSubsumeAxiom(createBottom(), kb.Some(kb.R("R"), kb.C("A"))));
	EXPECT_EQ(kb.cpt("A")->description, nullptr);
	EXPECT_TRUE(kb.tbox->getAxioms().empty());
}

TEST(TBoxInput, SynonymOfTopOrBottomOnEitherSide)
{
	TBoxFixture kb;
	kb.tbox->addEqualityAxiom(kb.C("T"), createTop());		// T = TOP: synonym of TOP
	kb.tbox->addEqualityAxiom(kb.C("N"), createBottom());	// N = BOTTOM
	ASSERT_EQ(kb.cpt("T")->getSynonym(), kb.tbox->getTop());
	ASSERT_EQ(kb.cpt("N")->getSynonym(), kb.tbox->getBottom());

	// N and T are replaced by BOTTOM and TOP when the inclusion is handled, so these two are as
	// trivial as if the constants had been written.
	kb.tbox->addSubsumeAxiom(kb.C("N"), kb.C("A"));	// from BOTTOM: dropped
	kb.tbox->addSubsumeAxiom(kb.Some(kb.R("R"), kb.C("A")), kb.C("T"));	// into TOP: dropped
	EXPECT_EQ(kb.cpt("A")->description, nullptr);
	EXPECT_TRUE(kb.tbox->getAxioms().empty());

	// T [= B restarts as TOP [= B, and E [= N as E [= BOTTOM: general axioms
	kb.tbox->addSubsumeAxiom(kb.C("T"), kb.C("B"));
	kb.tbox->addSubsumeAxiom(kb.Some(kb.R("R"), kb.C("E")), kb.C("N"));
	const auto& gcis = kb.tbox->getAxioms().getAxioms();
	ASSERT_EQ(gcis.size(), 2u);
	// An axiom C [= D is kept as the trees C and (not D). The first is therefore TOP with (not B),
	// and in the second (not BOTTOM) has been simplified to TOP.
	EXPECT_EQ(str(gcis[0]->getDisjuncts()[0]), " *TOP*");
	EXPECT_EQ(str(gcis[0]->getDisjuncts()[1]), " (not B)");
	EXPECT_EQ(str(gcis[1]->getDisjuncts()[1]), " *TOP*");
}

TEST(TBoxInput, RangeAxiomDependsOnUseRangeDomain)
{
	struct Case
	{
		const char* rangeDomain;
		const char* flags;
		const char* range;
		size_t gcis;
	};
	// The flags vary with the option because the constructor refuses ceSCR when useRangeDomain is
	// false. With the option on, TOP [= (all R C) becomes the range C of R; with it off, the same
	// statement stays a general axiom.
	const Case cases[] = {
		{ "true", "ceSCR", " C", 0 },
		{ "false", "cnSCR", "", 1 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.rangeDomain);
		TBoxFixture kb({ { "useRangeDomain", c.rangeDomain }, { "absorptionFlags", c.flags } });
		EXPECT_FALSE(kb.tbox->addSubsumeAxiom(createTop(), kb.All(kb.R("R"), kb.C("C"))));
		EXPECT_EQ(str(kb.role("R")->getTRange()), c.range);
		EXPECT_EQ(kb.tbox->getAxioms().size(), c.gcis);
	}
}

TEST(TBoxInput, RangeOfAnInverseIsTheDomainOfTheRole)
{
	TBoxFixture kb;
	// Putting (all (inv R) C) on everything says that whatever has an R-successor is in C, which
	// is what a domain of R means.
	kb.tbox->addSubsumeAxiom(createTop(), kb.All(kb.Inv(kb.R("R")), kb.C("C")));
	EXPECT_EQ(str(kb.role("R")->getTDomain()), " C");
	EXPECT_TRUE(kb.tbox->getAxioms().empty());
}

// ---------------------------------------------------------------------------
// n-ary statements

TEST(TBoxInput, DisjointPrimitiveNamesGoIntoDescriptions)
{
	TBoxFixture kb;
	// Members are added between openConceptList() and the process call, which uses up the list, so
	// the next statement has to open a new one.
	kb.tbox->openConceptList();
	for (const char* n : { "A", "B", "C" })
		kb.tbox->contConceptList(kb.C(n));
	// Each pair is stated once, on the earlier name: A gets (not B) and (not C), B gets (not C),
	// and for C nothing is left to say.
	EXPECT_FALSE(kb.tbox->processDisjoint());
	EXPECT_EQ(kb.desc("A"), " (and (not B) (not C))");
	EXPECT_EQ(kb.desc("B"), " (not C)");
	EXPECT_EQ(kb.desc("C"), "");
	EXPECT_TRUE(kb.tbox->getAxioms().empty());
}

TEST(TBoxInput, DisjointWithAComplexMember)
{
	TBoxFixture kb;
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.C("A"));
	kb.tbox->contConceptList(kb.Some(kb.R("R"), kb.C("D")));
	// B comes after the complex member, so that pair has to be turned round: (some R D) [= (not B)
	// has no name on its left to hold it, but B [= (all R (not D)) says the same.
	kb.tbox->contConceptList(kb.C("B"));
	EXPECT_FALSE(kb.tbox->processDisjoint());
	// each name is disjoint with E = (some R D), i.e. below (all R (not D))
	EXPECT_EQ(kb.desc("A"), " (and (not B) (all R (not D)))");
	EXPECT_EQ(kb.desc("B"), " (all R (not D))");
	EXPECT_TRUE(kb.tbox->getAxioms().empty());
}

TEST(TBoxInput, DisjointOfNothingFails)
{
	TBoxFixture kb;
	kb.tbox->openConceptList();
	EXPECT_TRUE(kb.tbox->processDisjoint());
}

TEST(TBoxInput, EquivalentListMakesConsecutiveDefinitions)
{
	TBoxFixture kb;
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.C("A"));
	kb.tbox->contConceptList(kb.And(kb.C("X"), kb.C("Y")));
	kb.tbox->contConceptList(kb.C("B"));
	// Neighbours in the list are equated pair by pair. The complex member stands between A and B,
	// so both take it as their definition, and B is not made a synonym of A.
	EXPECT_FALSE(kb.tbox->processEquivalent());
	EXPECT_EQ(kb.desc("A"), " (and X Y)");
	EXPECT_TRUE(kb.cpt("A")->isNonPrimitive());
	EXPECT_EQ(kb.desc("B"), " (and X Y)");
	EXPECT_TRUE(kb.cpt("B")->isNonPrimitive());

	// a list of one member says nothing and succeeds
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.C("Z"));
	EXPECT_FALSE(kb.tbox->processEquivalent());
	EXPECT_EQ(kb.cpt("Z")->description, nullptr);
}

TEST(TBoxInput, OneOfNeedsRegisteredIndividuals)
{
	TBoxFixture kb;
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.I("a"));
	kb.tbox->contConceptList(kb.C("A"));
	// One member that is not an individual makes the whole call fail, and the null tree is the
	// sign of it.
	EXPECT_EQ(kb.tbox->processOneOf(), nullptr);

	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.I("a"));
	kb.tbox->contConceptList(kb.I("b"));
	DLTree* oneOf = kb.tbox->processOneOf();
	// A one-of is a disjunction, and that is written with conjunction and negation: a or b is the
	// negation of (not a) and (not b). The caller owns the tree and has to delete it.
	EXPECT_EQ(str(oneOf), " (not (and (not a) (not b)))");
	deleteTree(oneOf);
}

TEST(TBoxInput, SameAndDifferentIndividuals)
{
	TBoxFixture kb;
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.I("a"));
	EXPECT_FALSE(kb.tbox->processDifferent());
	EXPECT_TRUE(kb.tbox->getDifferentGroups().empty());

	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.I("a"));
	kb.tbox->contConceptList(kb.I("b"));
	kb.tbox->contConceptList(kb.I("c"));
	EXPECT_FALSE(kb.tbox->processDifferent());
	ASSERT_EQ(kb.tbox->getDifferentGroups().size(), 1u);
	EXPECT_EQ(kb.tbox->getDifferentGroups()[0].size(), 3u);

	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.I("a"));
	kb.tbox->contConceptList(kb.C("A"));
	EXPECT_TRUE(kb.tbox->processDifferent());
	EXPECT_EQ(kb.tbox->getDifferentGroups().size(), 1u);

	// same individuals become equal concepts: b is defined as a
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.I("b"));
	kb.tbox->contConceptList(kb.I("a"));
	EXPECT_FALSE(kb.tbox->processSame());
	EXPECT_EQ(kb.individual("b")->getSynonym(), kb.individual("a"));

	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.I("c"));
	kb.tbox->contConceptList(kb.C("A"));
	EXPECT_TRUE(kb.tbox->processSame());
	EXPECT_EQ(kb.individual("c")->description, nullptr);
}

TEST(TBoxInput, IndividualIsNotDefinedByAConceptName)
{
	// Elsewhere the option decides whether the name on the left gives up what it was told in order
	// to take the definition. For an individual on the left neither setting may do so.
	for (const char* preferEquals : { "false", "true" })
	{
		SCOPED_TRACE(preferEquals);
		TBoxFixture kb({ { "alwaysPreferEquals", preferEquals } });
		kb.tbox->addSubsumeAxiom(kb.I("a"), kb.C("X"));
		kb.tbox->addSubsumeAxiom(kb.C("A"), kb.C("Y"));
		EXPECT_FALSE(kb.tbox->addEqualityAxiom(kb.I("a"), kb.C("A")));
		// a stays a primitive nominal; the concept may be defined by it
		EXPECT_TRUE(kb.individual("a")->isPrimitive());
		EXPECT_FALSE(kb.individual("a")->isSynonym());
	}
	TBoxFixture kb;
	EXPECT_FALSE(kb.tbox->addEqualityAxiom(kb.I("a"), kb.C("A")));
	EXPECT_TRUE(kb.individual("a")->isPrimitive());
	// The equality is turned round although neither side has a description: a stands on the left,
	// but A becomes the synonym.
	EXPECT_EQ(kb.cpt("A")->getSynonym(), kb.individual("a"));
}

TEST(TBoxInput, RoleCompositionIsLeftNested)
{
	TBoxFixture kb;
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.R("R"));
	kb.tbox->contConceptList(kb.Inv(kb.R("S")));
	kb.tbox->contConceptList(kb.R("T"));
	DLTree* chain = kb.tbox->processRComposition();
	ASSERT_NE(chain, nullptr);
	// Three members give two nested nodes. T is the right child of the root, and the composition
	// of R with the inverse of S is the left child.
	ASSERT_EQ(chain->Element().getToken(), RCOMPOSITION);
	EXPECT_EQ(resolveRole(chain->Right()), kb.role("T"));
	const DLTree* inner = chain->Left();
	ASSERT_EQ(inner->Element().getToken(), RCOMPOSITION);
	EXPECT_EQ(resolveRole(inner->Left()), kb.role("R"));
	EXPECT_EQ(resolveRole(inner->Right()), kb.role("S")->inverse());
	EXPECT_EQ(inner->Right()->Element().getToken(), RNAME);
	deleteTree(chain);

	kb.tbox->openConceptList();
	EXPECT_EQ(kb.tbox->processRComposition(), nullptr);

	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.R("R"));
	kb.tbox->contConceptList(new DLTree(TLexeme(UROLE)));
	EXPECT_EQ(kb.tbox->processRComposition(), nullptr);
}

TEST(TBoxInput, DisjointRolesArePairedInOrder)
{
	TBoxFixture kb;
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.R("R"));
	kb.tbox->contConceptList(new DLTree(TLexeme(UROLE)));
	EXPECT_TRUE(kb.tbox->processDisjointR());
	kb.tbox->openConceptList();
	EXPECT_TRUE(kb.tbox->processDisjointR());
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.R("R"));
	kb.tbox->contConceptList(kb.R("S"));
	EXPECT_FALSE(kb.tbox->processDisjointR());
	EXPECT_TRUE(kb.tbox->getRM()->hasDisjointRoles());
}

TEST(TBoxInput, NestedArgumentListsKeepTheOuterList)
{
	TBoxFixture kb;
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.C("A"));
	// Opening a second list sets the first aside. processOr() uses up B and C alone, and A waits
	// until the outer list is the current one again.
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.C("B"));
	kb.tbox->contConceptList(kb.C("C"));
	DLTree* inner = kb.tbox->processOr();
	// The refusal leaves the list as it was, so the outer conjunction still has just A and the
	// inner tree.
	EXPECT_TRUE(kb.tbox->contConceptList(nullptr));	// a null member is refused
	kb.tbox->contConceptList(inner);
	DLTree* outer = kb.tbox->processAnd();
	EXPECT_EQ(str(outer), " (and A (not (and (not B) (not C))))");
	deleteTree(outer);
}

TEST(TBoxInput, AssertionsNeedRegisteredIndividuals)
{
	TBoxFixture kb;
	TIndividual* a = kb.individual("a");
	TIndividual* b = kb.individual("b");
	TRole* R = kb.role("R");
	// The target is a concept, so the relation is refused and nothing is recorded. The two entries
	// counted below both come from the next call, which stores the assertion once for each
	// direction.
	EXPECT_TRUE(kb.tbox->RegisterIndividualRelation(a, R, kb.cpt("A")));
	EXPECT_FALSE(kb.tbox->RegisterIndividualRelation(a, R, b));
	const auto& related = kb.tbox->getRelatedIndividuals();
	ASSERT_EQ(related.size(), 2u);
	EXPECT_EQ(related[0]->source, a);
	EXPECT_EQ(related[0]->target, b);
	EXPECT_EQ(related[0]->role, R);
	EXPECT_EQ(related[1]->source, b);
	EXPECT_EQ(related[1]->target, a);
	EXPECT_EQ(related[1]->role, R->inverse());

	EXPECT_TRUE(kb.tbox->RegisterInstance(kb.cpt("A"), kb.C("B")));
	EXPECT_FALSE(kb.tbox->RegisterInstance(a, kb.C("B")));
	EXPECT_EQ(str(a->description), " B");
}

// ---------------------------------------------------------------------------
// options

TEST(TBoxOptions, AbsorptionFlagsAreCheckedAtConstruction)
{
	struct Case
	{
		const char* flags;
		const char* rangeDomain;
		bool accepted;
	};
	// Rows with four and six letters are refused where five are accepted. Turning useRangeDomain
	// off rules out ceSCR, but not the rows whose first or second letter is n.
	const Case cases[] = {
		{ "ceSCR", "true", true },
		{ "ceSCR", "false", false },	// role absorption needs ranges and domains
		{ "neSCR", "false", true },		// absorption off: anything goes
		{ "neSCR", "true", true },
		{ "cnSCR", "false", true },
		{ "ceCRS", "true", true },		// letter 3 decides
		{ "ceRSC", "true", true },
		{ "ceSRC", "true", true },
		{ "ceSSS", "true", false },		// no absorption order at all
		{ "xeSCR", "true", false },
		{ "ceSC", "true", false },
		{ "ceSCRR", "true", false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.flags) + " " + c.rangeDomain);
		ifOptionSet options;
		// Options have to be registered before they can be given values, and set before the TBox
		// is built, since its constructor checks them.
		registerKernelOptions(options);
		setOptions(options, { { "absorptionFlags", c.flags }, { "useRangeDomain", c.rangeDomain } });
		if (c.accepted)
			EXPECT_NO_THROW(TBox box(&options));
		else
		{
			try
			{
				TBox box(&options);
				ADD_FAILURE() << "flags accepted";
			}
			catch (const EKerrow& e)
			{
				EXPECT_STREQ(e.what(), "Incorrect absorption flags given");
			}
		}
	}
}

// ---------------------------------------------------------------------------
// reasoning services, through the kernel

struct KernelKB
{
	ReasoningKernel kernel;

	explicit KernelKB(const std::string& text, OptionList values = {})
	{
		// The options are set before newKB(), so the knowledge base is created with them. The text
		// is parsed last because its axioms go into that base.
		setOptions(*kernel.getOptions(), values);
		kernel.newKB();
		std::istringstream in(text);
		DLLispParser parser(&in, &kernel);
		parser.Parse();
	}

	TBox& tbox() { return *kernel.getTBox(); }
	// get() is also the call that registers new names. Once the names are locked by preparation it
	// throws CantRegName for an unknown one, so ask for names that the text has introduced.
	TConcept* cpt(const char* name) { return tbox().getConcepts().get(name); }

	// Takes over the query tree and deletes it, so callers pass a freshly built one. The kernel
	// returns false on success and puts the verdict into answer.
	bool sat(DLTree* query)
	{
		bool answer = false;
		EXPECT_FALSE(kernel.isSatisfiable(query, answer));
		deleteTree(query);
		return answer;
	}
	bool sat(const char* name) { return sat(kernel.ensureConceptName(name)); }
	bool sub(const char* c, const char* d)
	{
		DLTree* C = kernel.ensureConceptName(c);
		DLTree* D = kernel.ensureConceptName(d);
		bool answer = false;
		EXPECT_FALSE(kernel.isSubsumedBy(C, D, answer));
		deleteTree(C);
		deleteTree(D);
		return answer;
	}
};

TEST(TBoxReasoning, NamedSatisfiabilityAndSubsumption)
{
	// D is empty because A [= B [= C contradicts (not C). E needs an R-successor whose
	// R-predecessors are all outside E, but the E that needs it is one of them.
	KernelKB kb("(implies A B) (implies B C) (equal_c D (and A (not C)))"
				"(implies E (some R (and A (all (inv R) (not E)))))");
	EXPECT_TRUE(kb.sat("A"));
	EXPECT_FALSE(kb.sat("D"));
	EXPECT_FALSE(kb.sat("E"));
	EXPECT_TRUE(kb.sub("A", "C"));
	EXPECT_FALSE(kb.sub("C", "A"));
	EXPECT_TRUE(kb.sub("D", "A"));
}

TEST(TBoxReasoning, TestersFollowTheABox)
{
	{
		KernelKB kb("(implies A B)");
		// The query makes the kernel prepare the knowledge base, which creates the testers. With
		// no individuals in the text there is no nominal tester.
		kb.sat("A");
		EXPECT_NE(kb.tbox().getStdReasoner(), nullptr);
		EXPECT_EQ(kb.tbox().getNomReasoner(), nullptr);
	}
	{
		KernelKB kb("(implies A B) (instance a A)");
		kb.tbox().prepareReasoning();
		EXPECT_NE(kb.tbox().getStdReasoner(), nullptr);
		EXPECT_NE(kb.tbox().getNomReasoner(), nullptr);
		// a concept without singletons is tested on the standard tester
		kb.tbox().prepareFeatures(kb.cpt("A"), nullptr);
		// getReasoner() gives the tester chosen by the prepareFeatures() call before it, so the
		// order of the two calls matters.
		EXPECT_EQ(&kb.tbox().getReasoner(), kb.tbox().getStdReasoner());
		kb.tbox().prepareFeatures(kb.tbox().getIndividuals().get("a"), nullptr);
		EXPECT_EQ(&kb.tbox().getReasoner(), kb.tbox().getNomReasoner());
	}
}

TEST(TBoxReasoning, ConsistencyIsComputedOnce)
{
	KernelKB kb("(implies A B)");
	// The query settles consistency first. Setting the opposite value by hand and reading it back
	// shows that isConsistent() returns what is stored and does not run the check again.
	kb.sat("A");
	TBox& tbox = kb.tbox();
	EXPECT_TRUE(tbox.isConsistent());
	tbox.setConsistency(false);	// the memo answers from now on
	EXPECT_FALSE(tbox.isConsistent());
}

TEST(TBoxReasoning, NamesAreLockedAfterPreparation)
{
	KernelKB kb("(implies A B)");
	kb.sat("A");
	EXPECT_THROW(kb.tbox().getConcepts().get("New"), CantRegName);
	EXPECT_NO_THROW(kb.tbox().getConcepts().get("A"));
}

// The temporary query concept gets the features of what it mentions: with an
// inverse role in a definition it must be tested with inverse-aware blocking.
TEST(TBoxReasoning, QueryConceptKnowsItsFeatures)
{
	KernelKB kb("(defprimrole R) (equal_c D (all (inv R) X)) (implies Y (some R Y))");
	kb.sat("Y");
	TBox& tbox = kb.tbox();

	// The query is Y and (some R D). It does not mention an inverse role itself; that is inside
	// D's definition, so the features of D have to reach the temporary concept through the filler.
	std::unique_ptr<DLTree> query(createSNFAnd(createEntry(CNAME, kb.cpt("Y")),
											  createSNFExists(createRole(kb.tbox().getRM()->ensureRoleName("R")),
															  createEntry(CNAME, kb.cpt("D")))));
	TConcept* temp = tbox.createTempConcept(query.get());
	EXPECT_TRUE(temp->positiveFeatures.hasX(LogicFeatures::lfInverseRoles));
	EXPECT_TRUE(temp->positiveFeatures.hasInverseRoles());
	tbox.prepareFeatures(temp, nullptr);
	EXPECT_TRUE(tbox.isIRinQuery());
}

// Subset blocking is unsound with inverse roles: with them ignored the query
// below looks satisfiable, while its only models need an infinite chain.
TEST(TBoxReasoning, ComplexQueryWithInverseRolesInDefinitions)
{
	// every D has an R-successor that is D, and the R-predecessor of the
	// R-predecessor of a D is A. A D that is not A looks like its successor
	// (the successor's label is a subset of its own), so subset blocking stops
	// before the third node that makes the first one A.
	KernelKB kb("(defprimrole R)"
				"(implies D (and (some R D) (all (inv R) (all (inv R) A))))");
	EXPECT_TRUE(kb.sat("D"));
	DLTree* query = kb.kernel.SimpleExpression(AND, kb.kernel.ensureConceptName("D"),
											   createSNFNot(kb.kernel.ensureConceptName("A")));
	// Take a chain x1, x2, x3 of D's along R. The universal on x3 goes back two steps and puts A
	// on x1, where the query has (not A).
	EXPECT_FALSE(kb.sat(query));
}

TEST(TBoxReasoning, QueryConceptIsNotTheUsersConceptOfTheSameName)
{
	KernelKB kb("(implies B C)");
	kb.kernel.impliesConcepts(kb.kernel.ensureConceptName("Kerrow.default"), kb.kernel.ensureConceptName("A"));
	TConcept* user = kb.cpt("Kerrow.default");
	// a query the user's concept contradicts, were it defined by it
	EXPECT_TRUE(kb.sat(kb.kernel.SimpleExpression(AND, kb.kernel.ensureConceptName("B"),
												  createSNFNot(kb.kernel.ensureConceptName("A")))));
	TConcept* temp = kb.tbox().getDefConcept();
	ASSERT_NE(temp, nullptr);
	EXPECT_NE(temp, user);
	EXPECT_TRUE(temp->isSystem());
	// The name still finds the user's concept, so the temporary one is kept outside the named
	// collection and cannot hide it.
	EXPECT_EQ(kb.tbox().getConcepts().find("Kerrow.default"), user);
	EXPECT_TRUE(user->isPrimitive());
	EXPECT_FALSE(user->isSystem());
	// the user's concept is still itself: below A, and satisfiable
	EXPECT_TRUE(kb.sat("Kerrow.default"));
	EXPECT_TRUE(kb.sub("Kerrow.default", "A"));
	EXPECT_FALSE(kb.sub("A", "Kerrow.default"));
}

TEST(TBoxReasoning, SecondQueryCutsTheDagBack)
{
	KernelKB kb("(implies B C) (implies A (some R B))");
	kb.sat("A");
	TBox& tbox = kb.tbox();
	// The size after preparation marks where the vertices of a query begin.
	const unsigned before = tbox.getDag().size();

	std::unique_ptr<DLTree> q1(createSNFAnd(createEntry(CNAME, kb.cpt("A")),
										   createSNFNot(createEntry(CNAME, kb.cpt("C")))));
	TConcept* t1 = tbox.createTempConcept(q1.get());
	EXPECT_EQ(t1->nameIndex, static_cast<DagIndex>(before));
	EXPECT_GT(tbox.getDag().size(), before);

	std::unique_ptr<DLTree> q2(createSNFAnd(createEntry(CNAME, kb.cpt("B")),
										   createSNFNot(createEntry(CNAME, kb.cpt("C")))));
	TConcept* t2 = tbox.createTempConcept(q2.get());
	EXPECT_EQ(t2, tbox.getDefConcept());
	// The second query starts at the same index as the first, so the first query's vertices were
	// cut off before it was added.
	EXPECT_EQ(t2->nameIndex, static_cast<DagIndex>(before));
	EXPECT_FALSE(t2->isSatisfiable());
	EXPECT_EQ(tbox.getConcepts().find("Kerrow.default"), nullptr);
}

TEST(TBoxReasoning, DataEntriesLoseIndicesCutWithTheQuery)
{
	KernelKB kb("(defdatarole D) (implies A B)");
	kb.sat("A");
	TBox& tbox = kb.tbox();
	DataTypeCenter& dtc = *tbox.getDataTypeCenter();
	DLTree* number = dtc.getNumberType();
	DLTree* five = dtc.getDataValue("5", number);
	TDataEntry* fiveEntry = DataTypeCenter::unwrap(five);
	TDataEntry* numberEntry = DataTypeCenter::unwrap(number);
	ASSERT_EQ(fiveEntry->getDagIndex(), dagNoVertex);

	TRole* D = tbox.getRM()->ensureRoleName("D", true);
	// The clone is needed because q1 owns and frees its tree, while five is used until the end of
	// the test.
	std::unique_ptr<DLTree> q1(createSNFAnd(createEntry(CNAME, kb.cpt("A")),
										   createSNFExists(createRole(D), clone(five))));
	// the test of a query with data may be refused; its conversion is what
	// matters here
	auto createQuery = [&tbox](const DLTree* q) {
		try
		{
			tbox.createTempConcept(q);
		}
		catch (const EKerrow&)
		{
		}
	};
	createQuery(q1.get());
	const DagIndex fiveIndex = fiveEntry->getDagIndex();
	// The value's vertex lies above the query concept's own, in the part of the DAG that the next
	// query cuts off.
	EXPECT_GT(fiveIndex, tbox.getDefConcept()->nameIndex);
	EXPECT_TRUE(isValid(numberEntry->getDagIndex()));

	std::unique_ptr<DLTree> q2(createSNFAnd(createEntry(CNAME, kb.cpt("B")),
										   createSNFNot(createEntry(CNAME, kb.cpt("A")))));
	createQuery(q2.get());
	// The entries outlive the cut, so an index kept here would name a vertex that is gone or has
	// been reused by the second query.
	EXPECT_EQ(fiveEntry->getDagIndex(), dagNoVertex);
	EXPECT_EQ(numberEntry->getDagIndex(), dagNoVertex);

	// and the value converts again, to a vertex that exists
	createQuery(q1.get());
	EXPECT_TRUE(isValid(fiveEntry->getDagIndex()));
	EXPECT_LT(static_cast<unsigned>(fiveEntry->getDagIndex()), tbox.getDag().size());
	EXPECT_EQ(tbox.getDataEntryByBP(fiveEntry->getDagIndex()), fiveEntry);
	deleteTree(five);
	deleteTree(number);
}

// Both ranges of a data role go into every data successor: no value is a
// string and a number at once.
TEST(TBoxReasoning, TwoRangesOfADataRoleMeetInTheSuccessor)
{
	KernelKB kb("(defdatarole D) (range D (string)) (range D (number)) (implies A (some D *TOP*))"
				"(defdatarole E) (range E (gt (number 2))) (range E (lt (number 9))) (implies B (some E *TOP*))"
				"(implies C (and B (all E (lt (number 3)))))");
	EXPECT_FALSE(kb.sat("A"));
	EXPECT_TRUE(kb.sat("B"));	// 3 to 8 are left
	EXPECT_FALSE(kb.sat("C"));	// above 2 and below 3: no integer
}

TEST(TBoxReasoning, ConjunctionInADataFiller)
{
	// The universal on A asks for nothing until a D-successor exists. B adds one, and no value can
	// meet both parts of the filler.
	KernelKB kb("(defdatarole D) (implies A (all D (and (string) (number))))"
				"(implies B (and A (some D *TOP*)))");
	EXPECT_TRUE(kb.sat("A"));	// no D-successor is needed
	EXPECT_FALSE(kb.sat("B"));

	KernelKB ok("(defdatarole D) (implies A (all D (or (string) (number))))");
	EXPECT_TRUE(ok.sat("A"));
}

TEST(TBoxReasoning, QuickNonSubsumptionTests)
{
	KernelKB kb("(implies A B) (implies C D)");
	kb.sat("A");
	TBox& tbox = kb.tbox();
	TConcept* A = kb.cpt("A");
	TConcept* B = kb.cpt("B");
	TConcept* C = kb.cpt("C");
	// however much the caches can tell, they never contradict the answer:
	// A [= B holds, so A and (not B) must not merge; C [= A does not
	EXPECT_NE(tbox.testCachedNonSubsumption(A, B), mcsSat);
	// C and (not A) is satisfiable, so the cache may say so or leave the question open, but must
	// not report a clash.
	EXPECT_NE(tbox.testCachedNonSubsumption(C, A), mcsUnsat);
	EXPECT_TRUE(A->isSatisfiable());
	// A and C share no name and no role: different sorts
	ASSERT_TRUE(tbox.canUseSortedReasoning());
	// A with B, and C with D, are two groups that no axiom links, so C cannot be below A. A and B
	// share a sort, so sorts tell nothing about them, and without a second concept the answer is
	// false as well.
	EXPECT_TRUE(tbox.testSortedNonSubsumption(C, A));
	EXPECT_FALSE(tbox.testSortedNonSubsumption(A, B));
	EXPECT_FALSE(tbox.testSortedNonSubsumption(A, nullptr));
}

TEST(TBoxReasoning, GeneralAxiomsSwitchSortsOff)
{
	// The last axiom has (all R C) on its left and stays a general axiom. Such an axiom applies to
	// every object and can tie together concepts that would otherwise be in separate sorts, so the
	// sort test has to answer false even for C and A.
	KernelKB kb("(implies A B) (implies C D) (implies (all R C) D)");
	kb.sat("A");
	EXPECT_FALSE(kb.tbox().canUseSortedReasoning());
	EXPECT_FALSE(kb.tbox().testSortedNonSubsumption(kb.cpt("C"), kb.cpt("A")));
	std::ostringstream o;
	kb.tbox().PrintAxioms(o);
	EXPECT_EQ(o.str().rfind("Axioms: \nT [= (not (and ", 0), 0u) << o.str();
}

TEST(TBoxReports, WriteReasoningResultRestTime)
{
	KernelKB kb("(implies A B)");
	kb.sat("A");
	std::ostringstream o;
	kb.tbox().writeReasoningResult(o, 1.5f, true);
	const std::string text = o.str();
	// The wording is compared just up to "takes", because the times printed after it differ from
	// run to run.
	EXPECT_NE(text.find("Required check done in 1.5 seconds\nof which:\nPreproc. takes "), std::string::npos);
	EXPECT_NE(text.find("\nThe rest takes "), std::string::npos);
	EXPECT_NE(text.find("Concepts (2): \n"), std::string::npos);

	std::ostringstream bad;
	// With false as the result the report says that the query was not processed, and gives the
	// time as that of the consistency check.
	kb.tbox().writeReasoningResult(bad, 0, false);
	EXPECT_NE(bad.str().find("KB is inconsistent. Query is NOT processed. Consistency check done in 0 seconds"),
			  std::string::npos);
}

TEST(TBoxReports, PrintConceptsAndDagEntries)
{
	KernelKB kb("(implies A B) (equal_c D (and A (some R (not B)))) (instance a A)");
	kb.tbox().prepareReasoning();
	std::ostringstream o;
	kb.tbox().PrintConcepts(o);
	// Letter and sign tell primitive from defined concepts: T with [= for A and B, n with = for D.
	// In D, (some R (not B)) comes out as (not (all R B)), which means the same.
	EXPECT_EQ(o.str(), "Concepts (3): \n"
					   "T.A [3] [= B\n"
					   "T.B [2] [= *TOP*\n"
					   // satisfiability tests try non-generating disjuncts first
					   "n.D [4] = (and (not (all R B)) A)\n");
	std::ostringstream i;
	kb.tbox().PrintIndividuals(i);
	EXPECT_EQ(i.str(), "Individuals (1): \nT.!a [4] [= A\n");
	std::ostringstream none;
	kb.tbox().PrintAxioms(none);
	// With no general axioms nothing is printed, not even the heading.
	EXPECT_EQ(none.str(), "");
}

} // namespace
