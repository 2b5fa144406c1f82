// Knowledge bases with individuals and role assertions: consistency,
// realisation and instance checks through the kernel, answers of an
// inconsistent ABox, and ABox precompletion.
#include "abox_fixture.h"
#include "tbox_fixture.h"

#include "Precompletion.h"

using namespace abox;

namespace {

// Checks ABox answers worked out by hand, first through the kernel and then one layer below it.
// The consistency tables load a fresh kernel for each row, and the family tables are put to one
// fixture with and without precompletion, by way of checkFamily. The Precompletion tests leave the
// kernel out: PCFixture tells its facts straight to a PCTBox, run() takes that through
// preprocessing while capturing the error stream, and the tests then compare printed descriptions
// and flags. Facts must therefore be told before run(), and any "before" text taken ahead of it.
const ConsistencyCase aboxCases[] = {
	{ "disjoint roles over role assertions (through sub-roles)",
	  "(defprimrole R)(defprimrole S)(implies_r R1 R)(implies_r S1 S)(disjoint_r R S)(related a R1 b)(related a S1 b)",
	  false },
	{ "the same assertions without the disjointness",
	  "(defprimrole R)(defprimrole S)(implies_r R1 R)(implies_r S1 S)(related a R1 b)(related a S1 b)", true },
	{ "disjoint roles to different individuals",
	  "(defprimrole R)(defprimrole S)(disjoint_r R S)(related a R b)(related a S c)", true },
	{ "disjoint roles, one asserted through its inverse",
	  "(defprimrole R)(defprimrole S)(disjoint_r R S)(related a R b)(related b (inv S) a)", false },
	{ "disjoint roles, one an edge of the Value rule",
	  "(defprimrole R)(defprimrole S)(disjoint_r R S)(related a R b)(instance a (some S (one-of b)))", false },

	{ "an ABox contradicting the TBox", "(implies A (not B))(instance a A)(instance a B)", false },
	{ "the same ABox without the contradicting assertion", "(implies A (not B))(instance a A)(instance b B)", true },

	{ "a value restriction along an assertion", "(instance a (all R B))(related a R b)(instance b (not B))", false },
	{ "a value restriction along an assertion of a sub-role",
	  "(implies_r S R)(instance a (all R B))(related a S b)(instance b (not B))", false },
	{ "a value restriction over the inverse role", "(instance b (all (inv R) B))(related a R b)(instance a (not B))",
	  false },
	{ "a value restriction along a transitive chain",
	  "(transitive R)(related a R b)(related b R c)(instance a (all R B))(instance c (not B))", false },
	{ "the chain without transitivity", "(related a R b)(related b R c)(instance a (all R B))(instance c (not B))",
	  true },
	{ "the domain of an asserted role", "(domain R A)(related a R b)(instance a (not A))", false },
	{ "the range of an asserted role", "(range R A)(related a R b)(instance b (not A))", false },

	{ "a functional role with two different fillers", "(functional R)(related a R b)(related a R c)(different b c)",
	  false },
	{ "a functional role with two fillers", "(functional R)(related a R b)(related a R c)", true },
	{ "an at-most restriction with different fillers",
	  "(instance a (atmost 1 R *TOP*))(related a R b)(related a R c)(different b c)", false },

	{ "same and different individuals", "(same a b)(different a b)", false },
	{ "different individuals, one told to be the other", "(defindividual b)(different a b)(instance a (one-of b))",
	  false },
	{ "three different individuals, two of them the same", "(different a b c)(same b c)", false },
	{ "different individuals", "(different a b c)", true },
};

TEST(ABox, Consistency)
{
	// Each row is loaded twice, with the default options and with backjumping, semantic branching
	// and lazy blocking off. These options may change how the search goes but never its answer.
	expectConsistencyUnderEverySetting(aboxCases);
}

// everything the family fixture says, worked out by hand there
struct FamilyMember
{
	const char* name;
	// The named classes that hold of the individual, general ones and TOP included.
	Names types;
	// The most specific classes among types. Tom is a Father, so Male, Parent and Person are left
	// out as more general; mary has two entries because neither Mother nor Grandparent lies below
	// the other.
	Names direct;
};

const FamilyMember family[] = {
	{ "mary", { "Female", "Person", "Parent", "Mother", "Grandparent", "TOP" }, { "Mother", "Grandparent" } },
	{ "john", { "Male", "Person", "Parent", "Father", "Grandparent", "TOP" }, { "Father", "Grandparent" } },
	{ "tom", { "Male", "Person", "Parent", "Father", "TOP" }, { "Father" } },
	{ "ann", { "Female", "Person", "TOP" }, { "Female" } },
	{ "sue", { "Person", "TOP" }, { "Person" } },
};

// An empty set means that no individual is entailed to belong to the class. Under OWL's open-world
// reading that does not say that nobody could belong to it.
const std::pair<const char*, Names> familyClasses[] = {
	{ "Person", { "mary", "john", "tom", "ann", "sue" } },
	{ "Male", { "john", "tom" } },
	{ "Female", { "mary", "ann" } },
	{ "Parent", { "mary", "john", "tom" } },
	{ "Father", { "john", "tom" } },
	{ "Mother", { "mary" } },
	{ "Grandparent", { "mary", "john" } },
	{ "ParentOfSons", {} },
};

// The setting text serves failure messages alone. The kernel may arrive here unrealised, since the
// queries themselves bring it to the stage they need.
void checkFamily(ReasoningKernel& kernel, const char* setting)
{
	for (const FamilyMember& m : family)
	{
		EXPECT_EQ(typesOf(kernel, m.name), m.types) << m.name << setting;
		EXPECT_EQ(directTypesOf(kernel, m.name), m.direct) << m.name << setting;
		// A person is the same as itself and nobody else, so this fails if reasoning merges two
		// family members.
		EXPECT_EQ(sameAs(kernel, m.name), Names{ m.name }) << m.name << setting;
	}
	for (const auto& [cls, instances] : familyClasses)
		EXPECT_EQ(instancesOf(kernel, cls), instances) << cls << setting;
}

TEST(ABox, FamilyRealisation)
{
	auto kernel = load(fixture("abox_family.lisp"));
	checkFamily(*kernel, "");
	// No step above asks for realisation by name; the queries in checkFamily must have brought the
	// kernel this far.
	EXPECT_EQ(kernel->getStatus(), ksRealised);
}

// Precompletion gives up on the disjointness (stored as a negated name) and
// leaves the knowledge base as it was; without the disjointness it runs.
// Either way realisation finds the same answers.
TEST(ABox, FamilyRealisationWithPrecompletion)
{
	std::string withoutDisjointness = fixture("abox_family.lisp");
	const std::string disjointness = "(disjoint Male Female)";
	const size_t at = withoutDisjointness.find(disjointness);
	// Guards the edit below: if the fixture spelt the axiom differently, find would give npos and
	// erase would throw std::out_of_range.
	ASSERT_NE(at, std::string::npos);
	withoutDisjointness.erase(at, disjointness.size());

	struct
	{
		std::string kb;
		const char* message;
		bool precompleted;
	} cases[] = {
		{ fixture("abox_family.lisp"), "Unsupported concept expression:  (not Female)\n\nPrecompletion failed", false },
		{ withoutDisjointness, "\nPrecompletion succeed", true },
	};
	for (const auto& c : cases)
	{
		auto kernel = load(c.kb, { { "usePrecompletion", "true" } });
		// Capturing starts after load, so that whatever the kernel prints while it is made and
		// told its axioms stays out of err.
		testing::internal::CaptureStderr();
		const bool isConsistent = consistent(*kernel);
		// The text is fetched before the assertion below, which leaves the test on failure and
		// would otherwise leave the capture running.
		const std::string err = testing::internal::GetCapturedStderr();
		ASSERT_TRUE(isConsistent) << c.message;
		EXPECT_NE(err.find(c.message), std::string::npos) << err;
		EXPECT_EQ(kernel->getTBox()->isPrecompleted(), c.precompleted);
		checkFamily(*kernel, c.precompleted ? " (precompleted)" : " (precompletion failed)");
	}
}

TEST(ABox, InstanceChecks)
{
	auto kernel = load(fixture("abox_family.lisp"));
	struct
	{
		const char* individual;
		const char* cls;
		bool holds;
	} cases[] = {
		{ "mary", "Grandparent", true },
		{ "mary", "Father", false },
		{ "mary", "ParentOfSons", false },
		{ "tom", "Male", true },
		{ "ann", "Parent", false },
		{ "sue", "Female", false },
	};
	for (const auto& c : cases)
	{
		// Starts as the opposite of the expected answer, so a call that returns without setting it
		// fails the comparison.
		bool result = !c.holds;
		TreePtr i = iname(*kernel, c.individual), C = cname(*kernel, c.cls);
		// The return value signals an error; the answer itself comes back in result.
		ASSERT_FALSE(kernel->isInstance(i.get(), C.get(), result));
		EXPECT_EQ(result, c.holds) << c.individual << " : " << c.cls;
	}

	// a query expression: mary has a son who has a daughter; tom has no son
	// that anybody knows of
	struct
	{
		const char* individual;
		bool holds;
	} chains[] = { { "mary", true }, { "john", false }, { "tom", false } };
	for (const auto& c : chains)
	{
		// Built from the inside out: the inner restriction is the filler of the outer one, giving
		// some hasSon (some hasDaughter TOP). John is a Grandparent and still no instance, so the
		// query tells more apart than that class does.
		TreePtr query(ReasoningKernel::ComplexExpression(EXISTS, 0, kernel->ensureRoleName("hasSon"),
			ReasoningKernel::ComplexExpression(EXISTS, 0, kernel->ensureRoleName("hasDaughter"), ReasoningKernel::Top())));
		TreePtr i = iname(*kernel, c.individual);
		bool result = !c.holds;
		ASSERT_FALSE(kernel->isInstance(i.get(), query.get(), result));
		EXPECT_EQ(result, c.holds) << c.individual;
	}
}

TEST(ABox, AsksOnAnInconsistentABoxRaise)
{
	// ann is a daughter, hence Female, and told Male
	auto kernel = load(fixture("abox_family.lisp") + "(instance ann Male)");
	// The first check finds the contradiction. The questions after it must raise again, not answer
	// from whatever state the failed check left behind.
	EXPECT_THROW(kernel->preprocessKB(), InconsistentKB);
	EXPECT_FALSE(kernel->isKBConsistent());
	TreePtr ann = iname(*kernel, "ann"), Person = cname(*kernel, "Person");
	ClassNames classes;
	IndividualNames individuals;
	bool answer = false;
	EXPECT_THROW(kernel->getTypes(ann.get(), classes), InconsistentKB);
	EXPECT_THROW(kernel->getInstances(Person.get(), individuals), InconsistentKB);
	EXPECT_THROW(kernel->getSameAs(ann.get(), individuals), InconsistentKB);
	EXPECT_THROW(kernel->isInstance(ann.get(), Person.get(), answer), InconsistentKB);
	EXPECT_THROW(kernel->realiseKB(), InconsistentKB);
	// The collectors must still be empty: a walk that reported some entries before raising would
	// have handed out part of an answer.
	EXPECT_TRUE(classes.names.empty());
	EXPECT_TRUE(individuals.names.empty());
}

// Precompletion only adds what the assertions entail; the assertions still
// become edges, or these consequences (which no individual's concept holds)
// would be lost.
TEST(ABox, PrecompletedABoxKeepsWhatTheAssertionsCarry)
{
	const ConsistencyCase cases[] = {
		{ "a functional role with two different fillers", "(functional R)(related a R b)(related a R c)(different b c)",
		  false },
		{ "disjoint roles over role assertions",
		  "(defprimrole R)(defprimrole S)(disjoint_r R S)(related a R b)(related a S b)", false },
		{ "the domain of an asserted role", "(domain R A)(related a R b)(instance a (not A))", false },
		{ "a general axiom over the asserted role", "(implies *TOP* (all R B))(related a R b)(instance b (not B))",
		  false },
		{ "a value restriction pushed by precompletion", "(instance a (all R B))(related a R b)(instance b (not B))",
		  false },
		{ "two fillers of a functional role", "(functional R)(related a R b)(related a R c)", true },
	};
	for (const ConsistencyCase& c : cases)
	{
		auto kernel = load(c.kb, { { "usePrecompletion", "true" } });
		// Captured to keep the precompletion messages out of the test output; the text is not
		// examined. The checks inside consistent() do not leave the test, so the capture is always
		// closed after a normal return.
		testing::internal::CaptureStderr();
		EXPECT_EQ(consistent(*kernel), c.consistent) << c.what;
		testing::internal::GetCapturedStderr();
	}
	auto kernel = load("(functional R)(related a R b)(related a R c)", { { "usePrecompletion", "true" } });
	testing::internal::CaptureStderr();
	// R is functional and a has both b and c as fillers, so the two must be one individual.
	// Neither description says so; it follows from the two edges taken together.
	EXPECT_EQ(sameAs(*kernel, "b"), (Names{ "b", "c" }));
	testing::internal::GetCapturedStderr();
}

// ---------------------------------------------------------------- precompletion

/// the preprocessing steps up to precompletion, one by one
class PCTBox : public TestTBox
{
public:
	using TestTBox::TestTBox;
	using TBox::preprocessRelated;
	using TBox::performPrecompletion;
	using TBox::consistencyChecked;
	using TBox::consistent;

	// Role ancestors are computed first because a restriction over R must also travel along a
	// sub-role S. Precompletion comes last, as it works on what the earlier steps leave in the
	// TBox. No consistency check follows, so the tests see the flags exactly as precompletion set
	// them.
	void runUpToPrecompletion()
	{
		getRM()->initAncDesc();
		replaceAllSynonyms();
		preprocessRelated();
		ConvertAxioms();
		transformToldCycles();
		performPrecompletion();
	}
};

struct PCFixture : TBoxFixture
{
	// A view of the object that tbox owns, typed so that the opened-up steps can be reached. It
	// must not be deleted, and it dangles if tbox is replaced again.
	PCTBox* pc;
	std::string err;

	PCFixture()
	{
		// Replaces the TestTBox made by the base constructor, with the same options. Concepts,
		// roles and individuals live in the TBox, so this has to happen before any are registered.
		tbox = std::make_unique<PCTBox>(&options);
		pc = static_cast<PCTBox*>(tbox.get());
	}
	// ASSERT_FALSE returns from this helper alone, so after a failure the calling test carries on,
	// though it is marked as failed.
	void instance(const char* ind, DLTree* C) { ASSERT_FALSE(tbox->RegisterInstance(individual(ind), C)); }
	void related(const char* a, TRole* r, const char* b)
	{
		// The two individuals may be registered in either order, because function arguments have
		// no fixed order of evaluation. A test that depends on the order has to name them
		// beforehand.
		ASSERT_FALSE(tbox->RegisterIndividualRelation(individual(a), r, individual(b)));
	}
	void run()
	{
		testing::internal::CaptureStderr();
		pc->runUpToPrecompletion();
		err = testing::internal::GetCapturedStderr();
	}
	// Descriptions are compared as printed text, so the order and nesting of conjuncts count, not
	// just their meaning.
	std::string descOf(const char* ind) { return str(individual(ind)->description); }
	/// a concept name, printed
	std::string nameOf(const char* cls)
	{
		std::unique_ptr<DLTree> t(C(cls));
		return str(t.get());
	}
};

TEST(Precompletion, ValueRestrictionReachesTheRelatedIndividual)
{
	PCFixture kb;
	kb.declare({ "C", "D" });
	kb.instance("a", PCFixture::All(kb.R("R"), kb.C("C")));
	kb.instance("b", kb.C("D"));
	kb.related("a", kb.role("R"), "b");
	std::unique_ptr<DLTree> aExpected(PCFixture::All(kb.R("R"), kb.C("C")));
	// b was told D and then receives C over the assertion, which gives the conjunction of D and C
	// in that order. The individual a keeps its restriction unchanged.
	std::unique_ptr<DLTree> bExpected(PCFixture::And(kb.C("D"), kb.C("C")));
	kb.run();
	EXPECT_EQ(kb.err, "\nPrecompletion succeed");
	EXPECT_EQ(kb.descOf("a"), str(aExpected.get()));
	EXPECT_EQ(kb.descOf("b"), str(bExpected.get()));
	EXPECT_TRUE(kb.tbox->isPrecompleted());
	// Successful precompletion adds consequences but does not show that the knowledge base is
	// consistent, so the check still has to be made.
	EXPECT_FALSE(kb.pc->consistencyChecked);
}

// (a, b) : S with S [= R, or (b, a) : inverse of R, both carry a's
// restriction over R to b
TEST(Precompletion, SubRolesAndInverseRecords)
{
	for (bool inverse : { false, true })
	{
		PCFixture kb;
		kb.declare({ "C" });
		kb.instance("a", PCFixture::All(kb.R("R"), kb.C("C")));
		kb.individual("b");
		if (inverse)
			kb.related("b", kb.role("R")->inverse(), "a");
		else
		{
			kb.tbox->getRM()->addRoleParent(kb.role("S"), kb.role("R"));
			kb.related("a", kb.role("S"), "b");
		}
		kb.run();
		// Nothing was told about b, so its description is the pushed C alone, with no conjunction
		// around it.
		EXPECT_EQ(kb.descOf("b"), kb.nameOf("C")) << (inverse ? "inverse record" : "sub-role");
		EXPECT_TRUE(kb.tbox->isPrecompleted());
	}
}

TEST(Precompletion, DisjunctionAbandonsEverything)
{
	PCFixture kb;
	kb.declare({ "A", "B", "C" });
	kb.instance("a", PCFixture::Or(kb.C("A"), kb.C("B")));
	// This restriction is of a supported form and would push C to a. It is here to show that one
	// unsupported expression elsewhere also cancels the work that could have been done.
	kb.instance("c", PCFixture::All(kb.R("R"), kb.C("C")));
	kb.related("c", kb.role("R"), "a");
	const std::string aBefore = kb.descOf("a");
	const std::string cBefore = kb.descOf("c");
	kb.run();
	EXPECT_EQ(kb.err, "Unsupported concept expression: " + aBefore + "\n\nPrecompletion failed");
	EXPECT_EQ(kb.descOf("a"), aBefore);
	EXPECT_EQ(kb.descOf("c"), cBefore);
	EXPECT_FALSE(kb.tbox->isPrecompleted());
	// The working records of the abandoned attempt must be gone too, so that nothing of it is
	// taken for a result later.
	EXPECT_TRUE(kb.individual("a")->pcExprs.empty());
	EXPECT_EQ(kb.individual("a")->pcDescription, nullptr);
}

TEST(Precompletion, ExistentialIsIgnoredBottomMakesTheABoxInconsistent)
{
	{
		PCFixture kb;
		kb.declare({ "C" });
		// Unlike the disjunction above, an existential does not stop precompletion; it is passed
		// over and the run still succeeds.
		kb.instance("a", PCFixture::Some(kb.R("R"), kb.C("C")));
		kb.related("a", kb.role("R"), "b");
		kb.run();
		EXPECT_EQ(kb.err, "\nPrecompletion succeed");
		EXPECT_TRUE(kb.tbox->isPrecompleted());
		EXPECT_EQ(kb.individual("b")->description, nullptr) << "an existential pushes nothing";
	}
	{
		PCFixture kb;
		kb.instance("a", PCFixture::All(kb.R("R"), createBottom()));
		kb.related("a", kb.role("R"), "b");
		const std::string aBefore = kb.descOf("a");
		kb.run();
		EXPECT_EQ(kb.err, "\nPrecompletion succeed");
		// The message reports success, yet the ABox is not marked as precompleted. The bottom
		// pushed to b settles the question instead: consistency counts as checked, with a negative
		// result.
		EXPECT_FALSE(kb.tbox->isPrecompleted());
		EXPECT_TRUE(kb.pc->consistencyChecked);
		EXPECT_FALSE(kb.pc->consistent);
		EXPECT_FALSE(kb.tbox->isConsistent());
		EXPECT_EQ(kb.descOf("a"), aBefore) << "descriptions stay as told";
	}
}

// A concept name stays and brings its definition; an expression reached
// twice (told, and through the definition) is recorded once.
TEST(Precompletion, ConceptNamesAreUnfoldedOnce)
{
	PCFixture kb;
	kb.declare({ "A", "B", "C" });
	// A is told to imply a conjunction, so unfolding A at a yields both B, which a was also told
	// directly, and the restriction that reaches b.
	ASSERT_FALSE(kb.tbox->addSubsumeAxiom(kb.C("A"), PCFixture::And(kb.C("B"), PCFixture::All(kb.R("R"), kb.C("C")))));
	kb.instance("a", PCFixture::And(kb.C("A"), kb.C("B")));
	kb.related("a", kb.role("R"), "b");
	// recorded at a, in this order: A and B (told), A's definition as a
	// whole, its restriction (B is there already); the description is the
	// conjunction of copies of these
	DLTree* e = PCFixture::And(kb.C("A"), kb.C("B"));
	e = PCFixture::And(e, PCFixture::And(kb.C("B"), PCFixture::All(kb.R("R"), kb.C("C"))));
	e = PCFixture::And(e, PCFixture::All(kb.R("R"), kb.C("C")));
	std::unique_ptr<DLTree> aExpected(e);
	kb.run();
	EXPECT_EQ(kb.descOf("a"), str(aExpected.get()));
	// The restriction occurs inside A's definition and again on its own, but b ends up with a
	// single C.
	EXPECT_EQ(kb.descOf("b"), kb.nameOf("C"));
}

TEST(Precompletion, ExceptionText)
{
	EXPECT_STREQ(PCException().what(), "Kerrow Kernel: Precompletion exception");
}

} // namespace
