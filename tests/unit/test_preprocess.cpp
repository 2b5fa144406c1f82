// Preprocessing: synonyms, told cycles, tags and depths, relevance and the
// files written on request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "globaldef.h"
#include "tbox_fixture.h"

namespace {

// Names the links of the long chains and cycles: A0, A1, A2 and so on.
std::string nameOf(int i) { return "A" + std::to_string(i); }

/// runs the test body in a fresh directory, so that written files are seen
class InTempDir
{
	std::filesystem::path previous;
	std::filesystem::path dir;

public:
	// The old directory is stored before the change, so that the destructor can return to it. The
	// process id in the name keeps test programs that run at the same time apart.
	InTempDir()
		: previous(std::filesystem::current_path())
		, dir(std::filesystem::temp_directory_path() / ("kerrow-tbox-" + std::to_string(::getpid())))
	{
		std::filesystem::create_directories(dir);
		std::filesystem::current_path(dir);
	}
	~InTempDir()
	{
		// The working directory has to be left before it is removed, and later tests expect to
		// find the old one.
		std::filesystem::current_path(previous);
		std::filesystem::remove_all(dir);
	}
	// The name is relative, so this has to be called while an InTempDir object is alive. A file
	// that was not written reads as an empty string, which makes the searches in the tests fail.
	static std::string read(const char* name)
	{
		std::ifstream in(name);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}
};

TEST(Preprocess, ToldCycleBecomesSynonymsOfItsEntry)
{
	TBoxFixture kb;
	// A is registered first and is the concept expected to represent the cycle; the other two
	// become its synonyms.
	kb.declare({ "A", "B", "C" });
	kb.tbox->addSubsumeAxiom(kb.C("A"), kb.C("B"));
	kb.tbox->addSubsumeAxiom(kb.C("B"), kb.C("C"));
	kb.tbox->addSubsumeAxiom(kb.C("C"), kb.C("A"));
	kb.tbox->prepareReasoning();

	TConcept* A = kb.cpt("A");
	EXPECT_TRUE(A->isPrimitive());
	EXPECT_FALSE(A->isSynonym());
	EXPECT_EQ(kb.cpt("B")->getSynonym(), A);
	EXPECT_EQ(kb.cpt("C")->getSynonym(), A);
	// every reference to the cycle became TOP
	EXPECT_EQ(A->bodyIndex, dagTop);
	// Depth 2 is that of a concept with nothing but TOP above it, the same value that the end of
	// the chain has in LongToldChainDoesNotExhaustTheStack.
	EXPECT_EQ(A->tsDepth, 2u);
	ASSERT_TRUE(kb.tbox->isConsistent());
	EXPECT_TRUE(kb.tbox->isSubHolds(kb.cpt("A"), kb.cpt("C")));
	EXPECT_TRUE(kb.tbox->isSubHolds(kb.cpt("C"), kb.cpt("B")));
}

TEST(Preprocess, ToldCycleThroughADefinitionMakesItsStartPrimitive)
{
	TBoxFixture kb;
	kb.declare({ "A", "B", "X" });
	// B lies below A and A below B, so the two are equal. With B replaced by A, the definition
	// reads A = (and A X), which says no more than that A is below X. That is why A ends up
	// primitive, and why X is not below A.
	kb.tbox->addEqualityAxiom(kb.C("A"), kb.And(kb.C("B"), kb.C("X")));
	kb.tbox->addSubsumeAxiom(kb.C("B"), kb.C("A"));
	kb.tbox->prepareReasoning();

	TConcept* A = kb.cpt("A");
	EXPECT_TRUE(A->isPrimitive());
	EXPECT_EQ(kb.cpt("B")->getSynonym(), A);
	ASSERT_TRUE(kb.tbox->isConsistent());
	EXPECT_TRUE(kb.tbox->isSubHolds(A, kb.cpt("X")));
	EXPECT_FALSE(kb.tbox->isSubHolds(kb.cpt("X"), A));
}

TEST(Preprocess, SynonymsAreReplacedInDescriptionsAndDomains)
{
	TBoxFixture kb;
	kb.tbox->addEqualityAxiom(kb.C("A"), kb.C("B"));
	// Equating two names that have no description makes the first a synonym at once, before any
	// preprocessing. The replacements below rest on this.
	ASSERT_EQ(kb.cpt("A")->getSynonym(), kb.cpt("B"));
	kb.tbox->addSubsumeAxiom(kb.C("C"), kb.Some(kb.R("R"), kb.C("A")));
	kb.role("R")->setDomain(kb.C("A"));
	kb.tbox->addEqualityAxiom(kb.C("T"), createTop());
	kb.tbox->addEqualityAxiom(kb.C("N"), createBottom());
	kb.tbox->addSubsumeAxiom(kb.C("D"), kb.And(kb.C("T"), kb.C("E")));
	kb.tbox->addSubsumeAxiom(kb.C("F"), kb.Or(kb.C("N"), kb.C("E")));
	// an individual name is left as it is
	kb.tbox->addSubsumeAxiom(kb.C("G"), kb.I("a"));

	// These two steps are called directly instead of prepareReasoning, which releases the
	// descriptions that are printed next.
	kb.tbox->getRM()->initAncDesc();
	kb.tbox->replaceAllSynonyms();
	EXPECT_EQ(kb.desc("C"), " (not (all R (not B)))");
	EXPECT_EQ(str(kb.role("R")->getTDomain()), " B");
	// Names are exchanged in place and the tree is not simplified: T turns into *TOP* and stays in
	// the conjunction.
	EXPECT_EQ(kb.desc("D"), " (and *TOP* E)");
	EXPECT_EQ(kb.desc("F"), " (not (and (not *BOTTOM*) (not E)))");
	EXPECT_EQ(kb.desc("G"), " a");
	EXPECT_EQ(kb.tbox->getSynonymCount(), 0u);
	// told subsumers were recomputed: C has none left to point at A
	EXPECT_TRUE(kb.cpt("D")->getToldSubsumers().size() == 1
				&& kb.cpt("D")->getToldSubsumers().front() == kb.cpt("E"));
}

TEST(Preprocess, DifferentGroupsGetRepresentatives)
{
	TBoxFixture kb;
	// A list of individuals is opened, filled, and then processed as different or as same. The
	// group is stored with a and b before b becomes a synonym, so the replacement also has to
	// reach into the stored groups.
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.I("a"));
	kb.tbox->contConceptList(kb.I("b"));
	kb.tbox->processDifferent();
	kb.tbox->openConceptList();
	kb.tbox->contConceptList(kb.I("b"));
	kb.tbox->contConceptList(kb.I("c"));
	kb.tbox->processSame();	// b is c
	kb.tbox->getRM()->initAncDesc();
	kb.tbox->replaceAllSynonyms();
	const auto& group = kb.tbox->getDifferentGroups().front();
	EXPECT_EQ(group[0], kb.individual("a"));
	EXPECT_EQ(group[1], kb.individual("c"));
}

TEST(Preprocess, GeneralAxiomsAndDomainsSetTheFlags)
{
	struct Case
	{
		bool gci;
		bool domain;
	};
	// All four combinations are run, to show that each flag follows its own cause and not the
	// other one.
	for (const Case c : { Case{ false, false }, Case{ true, false }, Case{ false, true }, Case{ true, true } })
	{
		SCOPED_TRACE(std::to_string(c.gci) + std::to_string(c.domain));
		TBoxFixture kb;
		kb.tbox->addSubsumeAxiom(kb.C("A"), kb.C("B"));
		// The left side is no concept name, so the axiom cannot simply be added to the description
		// of a concept as A below B is. It stays general and moves getTG away from dagTop.
		if (c.gci)
			kb.tbox->addSubsumeAxiom(kb.All(kb.R("S"), kb.C("A")), kb.C("B"));
		if (c.domain)
			kb.role("R")->setDomain(kb.C("A"));
		kb.tbox->prepareReasoning();
		EXPECT_EQ(kb.tbox->getKBFlags().hasGCI(), c.gci);
		EXPECT_EQ(kb.tbox->getTG() != dagTop, c.gci);
		EXPECT_EQ(kb.tbox->getKBFlags().hasRangeDomain(), c.domain);
		// A general axiom rules out sorted reasoning; a domain on its own does not.
		EXPECT_EQ(kb.tbox->canUseSortedReasoning(), !c.gci);
	}
}

// Told-subsumer walks go as deep as the longest definition chain.
TEST(Preprocess, LongToldChainDoesNotExhaustTheStack)
{
	constexpr int n = 100000;
	TBoxFixture kb;
	for (int i = 0; i + 1 < n; ++i)
		kb.tbox->addSubsumeAxiom(kb.C(nameOf(i)), kb.C(nameOf(i + 1)));
	kb.tbox->prepareReasoning();
	EXPECT_EQ(kb.cpt(nameOf(n - 1))->tsDepth, 2u);
	// The last name has depth 2 and each of the 99999 steps up to A0 adds one, which gives 100001,
	// or n + 1.
	EXPECT_EQ(kb.cpt(nameOf(0))->tsDepth, static_cast<unsigned>(n + 1));
	EXPECT_EQ(kb.cpt(nameOf(0))->classificationTag, cctCompletelyDefined);
	EXPECT_EQ(kb.cpt(nameOf(n / 2))->classificationTag, cctCompletelyDefined);
}

TEST(Preprocess, LongToldCycleDoesNotExhaustTheStack)
{
	constexpr int n = 50000;
	TBoxFixture kb;
	// The names are registered in order before the axioms, and A0, the first of them, is expected
	// to represent the cycle.
	for (int i = 0; i < n; ++i)
		kb.cpt(nameOf(i));
	// The modulus closes the cycle: for i = 49999 the parent is A0 again.
	for (int i = 0; i < n; ++i)
		kb.tbox->addSubsumeAxiom(kb.C(nameOf(i)), kb.C(nameOf((i + 1) % n)));
	kb.tbox->prepareReasoning();
	TConcept* first = kb.cpt(nameOf(0));
	EXPECT_FALSE(first->isSynonym());
	EXPECT_EQ(kb.cpt(nameOf(1))->getSynonym(), first);
	EXPECT_EQ(kb.cpt(nameOf(n - 1))->getSynonym(), first);
	EXPECT_EQ(first->bodyIndex, dagTop);
}

TEST(Preprocess, LongDefinitionChainKeepsFeaturesLinear)
{
	// each definition mentions the next; the last uses an inverse role, so
	// every concept of the chain has inverse roles among its features
	constexpr int n = 10000;
	// Walking the rest of the chain again for each of the 10000 definitions would take about 50
	// million steps, so the features of a concept need to be reused once they are known.
	TBoxFixture kb;
	for (int i = 0; i + 1 < n; ++i)
		kb.tbox->addEqualityAxiom(kb.C(nameOf(i)), kb.And(kb.C("X"), kb.Some(kb.R("R"), kb.C(nameOf(i + 1)))));
	kb.tbox->addSubsumeAxiom(kb.C(nameOf(n - 1)), kb.Some(kb.Inv(kb.R("R")), kb.C("X")));
	kb.tbox->prepareReasoning();
	EXPECT_TRUE(kb.cpt(nameOf(0))->positiveFeatures.hasInverseRoles());
	EXPECT_TRUE(kb.cpt(nameOf(0))->negativeFeatures.hasInverseRoles());
	// Features pass from a mentioned concept to the one that mentions it, not the other way. X has
	// no description and therefore gets none of them.
	EXPECT_FALSE(kb.cpt("X")->positiveFeatures.hasX(LogicFeatures::lfDirectRoles));
}

TEST(Preprocess, FeaturesFollowDefinitionsThroughCycles)
{
	TBoxFixture kb;
	// A uses R directly and B uses its inverse, and each definition mentions the other. Both must
	// end up with both directions, which fails if the walk stops at the cycle with half the
	// features.
	kb.tbox->addEqualityAxiom(kb.C("A"), kb.Some(kb.R("R"), kb.C("B")));
	kb.tbox->addEqualityAxiom(kb.C("B"), kb.And(kb.C("X"), kb.Some(kb.Inv(kb.R("R")), kb.C("A"))));
	kb.tbox->addSubsumeAxiom(kb.C("C"), kb.Some(kb.R("S"), kb.I("a")));
	kb.tbox->addSubsumeAxiom(kb.C("E"), kb.AtLeast(2, kb.R("S"), kb.C("X")));
	kb.tbox->addSubsumeAxiom(kb.C("Y"), kb.C("X"));
	kb.tbox->prepareReasoning();

	using LF = LogicFeatures;
	for (const char* name : { "A", "B" })
	{
		SCOPED_TRACE(name);
		const LogicFeatures& pos = kb.cpt(name)->positiveFeatures;
		EXPECT_TRUE(pos.hasX(LF::lfDirectRoles) && pos.hasX(LF::lfInverseRoles));
		EXPECT_TRUE(pos.hasInverseRoles());
		EXPECT_TRUE(kb.cpt(name)->negativeFeatures.hasInverseRoles());
		EXPECT_FALSE(pos.hasSingletons());
	}
	EXPECT_TRUE(kb.cpt("C")->positiveFeatures.hasSingletons());
	EXPECT_FALSE(kb.cpt("C")->positiveFeatures.hasInverseRoles());
	EXPECT_TRUE(kb.cpt("E")->positiveFeatures.hasX(LF::lfQualifiedNumberRestriction));
	EXPECT_FALSE(kb.cpt("E")->positiveFeatures.hasX(LF::lfValueRestriction));
	EXPECT_TRUE(kb.cpt("Y")->positiveFeatures.empty());
	// primitive concepts have no features of their negation
	EXPECT_TRUE(kb.cpt("C")->negativeFeatures.empty());
	EXPECT_TRUE(kb.tbox->kbFeatures.hasSingletons());
	EXPECT_TRUE(kb.individual("a")->positiveFeatures.hasSingletons());
}

TEST(Preprocess, ABoxFeatures)
{
	struct Case
	{
		// The inverse field is the expected result. A relation from a to b can be followed from b
		// backwards, so one related pair brings inverse roles into the ABox features although no
		// inverse is written.
		bool related;
		bool inverse;
	};
	for (const Case c : { Case{ false, false }, Case{ true, true } })
	{
		SCOPED_TRACE(c.related);
		TBoxFixture kb;
		kb.tbox->RegisterInstance(kb.individual("a"), kb.All(kb.R("R"), kb.C("C")));
		if (c.related)
			kb.tbox->RegisterIndividualRelation(kb.individual("a"), kb.role("S"), kb.individual("b"));
		kb.tbox->prepareReasoning();
		EXPECT_TRUE(kb.tbox->aboxFeatures.hasSingletons());
		EXPECT_TRUE(kb.tbox->aboxFeatures.hasX(LogicFeatures::lfValueRestriction));
		EXPECT_EQ(kb.tbox->aboxFeatures.hasInverseRoles(), c.inverse);
		EXPECT_FALSE(kb.tbox->gciFeatures.hasSingletons());
		EXPECT_NE(kb.tbox->getNomReasoner(), nullptr);
	}
}

TEST(Preprocess, SmallDagIsNotHighlyShared)
{
	TBoxFixture kb;
	kb.tbox->addSubsumeAxiom(kb.C("A"), kb.And(kb.C("B"), kb.Some(kb.R("R"), kb.C("C"))));
	kb.tbox->prepareReasoning();
	// The size is pinned first, since the sharing and order checks below are meant for a DAG this
	// small.
	EXPECT_LE(kb.tbox->getDag().size(), 22u);
	EXPECT_FALSE(kb.tbox->isHighlyShared());
	EXPECT_EQ(kb.tbox->getDag().getSatOrder(), "Sap");
	EXPECT_EQ(kb.tbox->getDag().getSubOrder(), "Dap");
}

TEST(Preprocess, DescriptionsAreReleasedAfterwards)
{
	TBoxFixture kb;
	kb.tbox->addSubsumeAxiom(kb.C("A"), kb.C("B"));
	kb.tbox->RegisterInstance(kb.individual("a"), kb.C("A"));
	kb.tbox->prepareReasoning();
	EXPECT_EQ(kb.cpt("A")->description, nullptr);
	EXPECT_EQ(kb.individual("a")->description, nullptr);
	// A description that is a single name needs no node of its own: the body index points straight
	// at the name node of that concept.
	EXPECT_EQ(kb.cpt("A")->bodyIndex, kb.cpt("B")->nameIndex);
	EXPECT_EQ(kb.individual("a")->bodyIndex, kb.cpt("A")->nameIndex);
}

TEST(Preprocess, PrecompletionRunsBeforeTheDagIsBuilt)
{
	struct Case
	{
		bool deterministic;
		const char* message;
	};
	// The message goes to stderr, so the capture has to enclose prepareReasoning. The disjunction
	// on a is what separates the failing case from the succeeding one.
	for (const Case c : { Case{ true, "\nPrecompletion succeed" }, Case{ false, "\nPrecompletion failed" } })
	{
		SCOPED_TRACE(c.message);
		TBoxFixture kb({ { "usePrecompletion", "true" } });
		kb.declare({ "A", "B", "C" });
		// a : all R C, (a, b) : R; with a disjunction precompletion gives up
		kb.tbox->RegisterInstance(kb.individual("a"), kb.All(kb.R("R"), kb.C("C")));
		if (!c.deterministic)
			kb.tbox->RegisterInstance(kb.individual("a"), kb.Or(kb.C("A"), kb.C("B")));
		kb.tbox->RegisterIndividualRelation(kb.individual("a"), kb.role("R"), kb.individual("b"));
		testing::internal::CaptureStderr();
		kb.tbox->prepareReasoning();
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find(c.message), std::string::npos) << err;
		EXPECT_EQ(kb.tbox->isPrecompleted(), c.deterministic);
		// b took C from a before its description went into the DAG
		EXPECT_EQ(kb.individual("b")->bodyIndex == kb.cpt("C")->nameIndex, c.deterministic);
	}
}

TEST(Preprocess, VerboseOutputWritesTheRoleTaxonomy)
{
	// Declared before the fixture and so destroyed after it: the directory is still there while
	// the knowledge base is taken down.
	InTempDir dir;
	TBoxFixture kb;
	kb.tbox->getRM()->addRoleParent(kb.role("R"), kb.role("S"));
	// Has to be set before prepareReasoning, during which the file is written.
	kb.tbox->useVerboseOutput();
	kb.tbox->prepareReasoning();
	const std::string roles = InTempDir::read("Taxonomy.Roles");
	EXPECT_NE(roles.find('R'), std::string::npos);
	EXPECT_NE(roles.find('S'), std::string::npos);
}

TEST(Preprocess, DumpQueryWritesTheRelevantTBox)
{
	InTempDir dir;
	TBoxFixture kb({ { "dumpQuery", "true" } });
	kb.tbox->addSubsumeAxiom(kb.C("A"), kb.C("B"));
	kb.tbox->prepareReasoning();
	const std::string text = InTempDir::read("tbox");
	// Names are written between bars. A has a parent and gets an implies_c line after its
	// declaration; B has none, so its declaration stands alone.
	EXPECT_NE(text.find("(defprimconcept |A|)\n(implies_c |A| |B|)\n"), std::string::npos) << text;
	EXPECT_NE(text.find("(defprimconcept |B|)\n"), std::string::npos) << text;
	EXPECT_EQ(text.find("implies_c |B|"), std::string::npos) << text;
}

} // namespace
