// The reasoning kernel's facade: life cycle, status machine, query cache,
// tells with bad arguments, the boolean asks and the taxonomy walks.
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "Kernel.h"
#include "dlTBox.h"
#include "ifOptions.h"
#include "kernelOptions.h"
#include "parser.h"
#include "tConcept.h"
#include "tProgressMonitor.h"
#include "tRole.h"

namespace {

using TreePtr = std::unique_ptr<DLTree>;

/// collects the names of the non-system entries of every vertex it is given
struct NameCollector
{
	// A set, so a name met at several vertices counts once and results compare directly with a
	// literal set. Names pile up over successive walks, which is why the tests use a new collector
	// for each ask.
	std::set<std::string> names;

	// Callback the taxonomy walks run on a vertex. The result says whether the vertex held at
	// least one non-system entry; a vertex made up of system entries alone adds nothing and yields
	// false.
	bool apply(const TaxonomyVertex& v)
	{
		bool reported = false;
		// Captures by reference, so one call with a non-system entry is enough to turn the result
		// true and later system entries cannot reset it.
		auto take = [&](const ClassifiableEntry* e) {
			if (!e->isSystem())
			{
				names.insert(e->getName());
				reported = true;
			}
		};
		// The primer is read apart from the synonyms. With B2 told equal to B both share one
		// vertex, and the two reads together bring out both names.
		take(v.getPrimer());
		for (const ClassifiableEntry* e : v.getSynonyms())
			take(e);
		return reported;
	}
};

// Builds a kernel holding the axioms of the text, still in the loading state: nothing is prepared
// until the first ask or an explicit preprocessKB.
std::unique_ptr<ReasoningKernel> load(const std::string& text)
{
	auto kernel = std::make_unique<ReasoningKernel>();
	// The kernel's calls return true for failure or refusal and false for success, hence
	// EXPECT_FALSE on calls that should work. A TBox must exist before the parser tells its
	// axioms. ASSERT_FALSE cannot stand here, as it needs a function returning void.
	EXPECT_FALSE(kernel->newKB());
	std::istringstream in(text);
	// The parser is given raw pointers to the stream and the kernel. Both outlive it: the stream
	// lasts to the end of this function and the kernel is moved out to the caller.
	DLLispParser parser(&in, kernel.get());
	parser.Parse();
	return kernel;
}

// Renders a tree through the stream operator for DLTree pointers. The text starts with a blank, as
// in " *TOP*", so expected strings need that blank too.
std::string printed(const DLTree* t)
{
	std::ostringstream o;
	o << t;
	return o.str();
}

// These three helpers return a new tree owned by the caller, and need a kernel with a TBox, since
// the ensure calls throw UnInitException otherwise. Pass get() where the kernel only borrows the
// tree and release() where the call takes it over; mixing them up means a double delete or a leak.
TreePtr name(ReasoningKernel& k, const char* n) { return TreePtr(k.ensureConceptName(n)); }
TreePtr individual(ReasoningKernel& k, const char* n) { return TreePtr(k.ensureSingletonName(n)); }
TreePtr roleName(ReasoningKernel& k, const char* n) { return TreePtr(k.ensureRoleName(n)); }
// Built from the bare token, without a kernel, because the universal role needs no name entry.
TreePtr universalRole() { return TreePtr(new DLTree(TLexeme(UROLE))); }

// Returns the direct parents by name. A refused ask is recorded as a test failure but still
// returns what was collected, while exceptions pass through to the caller.
std::set<std::string> parentsOf(ReasoningKernel& k, const DLTree* C)
{
	NameCollector actor;
	EXPECT_FALSE(k.getParents(C, actor));
	return actor.names;
}

// ---------------------------------------------------------------- life cycle

TEST(Kernel, ExceptionTexts)
{
	EXPECT_STREQ(InconsistentKB().what(), "Kerrow Kernel: Inconsistent KB");
	EXPECT_STREQ(UnInitException().what(), "Kerrow Kernel: KB Not Initialised");
}

// A failure to set the options up is an exception, never the end of the
// process (a Java VM may have loaded the library).
TEST(Kernel, OptionSetUpFailureIsAnException)
{
	// The first registration succeeds and returns false, so the second one runs on a set that
	// already holds the same options and returns true. The lambda thus reports failure to
	// createOptions by way of a duplicate.
	auto twice = [](ifOptionSet& set) { return tryRegisterKernelOptions(set) || tryRegisterKernelOptions(set); };
	try
	{
		// The delete matters just when no exception comes: it frees the returned set before FAIL
		// ends the test.
		delete ReasoningKernel::createOptions(twice);
		FAIL() << "no exception";
	}
	catch (const EKerrow& e)
	{
		EXPECT_STREQ(e.what(), "Cannot init options");
	}
	// The ordinary registration through the same entry point must work after the failed one, with
	// the full count of options and their default values.
	std::unique_ptr<ifOptionSet> options(ReasoningKernel::createOptions(&tryRegisterKernelOptions));
	EXPECT_EQ(options->size(), kernelOptionsCount());
	EXPECT_TRUE(options->getBool("useBackjumping"));
	EXPECT_EQ(options->getText("absorptionFlags"), "ceSRC");
}

TEST(Kernel, BannerNamesProductAndVersion)
{
	// Capturing has to start before the kernel is built, because the constructor itself writes the
	// banner to stderr.
	testing::internal::CaptureStderr();
	ReasoningKernel kernel;
	const std::string banner = testing::internal::GetCapturedStderr();
	// With a start position of 0, rfind can match at the very beginning or not at all, so this is
	// a "starts with" check.
	EXPECT_EQ(banner.rfind(ReasoningKernel::ProductName, 0), 0u) << banner;
	EXPECT_NE(banner.find(std::string("Version ") + ReasoningKernel::Version + " " + ReasoningKernel::ReleaseDate + "\n"),
			  std::string::npos)
		<< banner;
}

TEST(Kernel, KnowledgeBaseLifeCycle)
{
	ReasoningKernel kernel;
	// no TBox yet: only the builders and the life-cycle calls work
	EXPECT_TRUE(kernel.clearKB());
	// Without a TBox these calls throw, whereas clearKB above merely returns true. Callers have to
	// handle both ways of failing.
	EXPECT_THROW(kernel.getTBox(), UnInitException);
	EXPECT_THROW(kernel.ensureConceptName("A"), UnInitException);
	EXPECT_THROW(kernel.preprocessKB(), UnInitException);
	EXPECT_THROW(kernel.processKB(ksCChecked), UnInitException);
	bool answer = false;
	// Top, Bottom and SimpleExpression are static and need no TBox, so a tree can be made here
	// while the ask that receives it still throws.
	TreePtr top(ReasoningKernel::Top());
	EXPECT_THROW(kernel.isSatisfiable(top.get(), answer), UnInitException);
	TreePtr built(ReasoningKernel::SimpleExpression(AND, ReasoningKernel::Top(), ReasoningKernel::Bottom()));
	// The builder simplifies while it builds: a conjunction with Bottom collapses to Bottom, so no
	// "and" is printed.
	EXPECT_EQ(printed(built.get()), " *BOTTOM*");

	EXPECT_FALSE(kernel.newKB());
	EXPECT_TRUE(kernel.newKB());	// one TBox at a time
	EXPECT_EQ(kernel.getStatus(), ksLoading);
	// This registers the name A in the TBox, which gives the size check after clearKB something to
	// detect. The tree is not used again once the names are cleared.
	TreePtr A = name(kernel, "A");
	// Clearing leaves an empty TBox in the loading state, ready for new axioms; releaseKB below
	// removes the TBox altogether, and getTBox throws again.
	EXPECT_FALSE(kernel.clearKB());
	EXPECT_EQ(kernel.getStatus(), ksLoading);
	EXPECT_EQ(kernel.getTBox()->getConcepts().size(), 0u);	// the old names are gone
	EXPECT_FALSE(kernel.releaseKB());
	EXPECT_THROW(kernel.getTBox(), UnInitException);
}

TEST(Kernel, MMKernelOwnsAKernelWithATBox)
{
	// Its kernel is ready for use at once: no newKB call is needed before getTBox or the ensure
	// calls.
	MMKernel mm;
	EXPECT_NO_THROW(mm.kernel->getTBox());
	EXPECT_EQ(mm.recorder->size(), 0u);
	mm.recorder->add(mm.kernel->ensureConceptName("A"));
	// The recorder counts the trees handed to it and not their nodes: this conjunction of two
	// names adds one, which makes two in all.
	mm.recorder->add(ReasoningKernel::SimpleExpression(AND, mm.kernel->ensureConceptName("B"), mm.kernel->ensureConceptName("C")));
	EXPECT_EQ(mm.recorder->size(), 2u);
	mm.recorder->clear();
	EXPECT_EQ(mm.recorder->size(), 0u);
	mm.recorder->add(ReasoningKernel::Top());	// freed by the destructor
}

// ---------------------------------------------------------------- builders

TEST(Kernel, Builders)
{
	ReasoningKernel kernel;
	kernel.newKB();
	// The member called printed hides the function of that name inside the struct only; the loop
	// below stands outside it and still calls the function.
	struct Case
	{
		TreePtr tree;
		const char* printed;
	};
	// Expected texts are in the simplified form, where "not", "and", "all" and "at-most" carry the
	// rest. Exactly 2 becomes "not at most 1" and "at most 2"; exactly 0 becomes "all R (not C)".
	// The number is ignored for EXISTS, so 7 leaves no trace, and "at least 0" holds for
	// everything, so it is *TOP*. The builders take over the trees they are given, hence release()
	// on each argument.
	Case cases[] = {
		{ TreePtr(ReasoningKernel::Cardinality(0, roleName(kernel, "R").release(), name(kernel, "C").release())), " (all R (not C))" },
		{ TreePtr(ReasoningKernel::Cardinality(2, roleName(kernel, "R").release(), name(kernel, "C").release())),
		  " (and (not (at-most 1 R C)) (at-most 2 R C))" },
		{ TreePtr(ReasoningKernel::ComplexExpression(EXISTS, 7, roleName(kernel, "R").release(), name(kernel, "C").release())),
		  " (not (all R (not C)))" },
		{ TreePtr(ReasoningKernel::ComplexExpression(FORALL, 0, roleName(kernel, "R").release(), ReasoningKernel::Top())), " *TOP*" },
		{ TreePtr(ReasoningKernel::ComplexExpression(GE, 0, roleName(kernel, "R").release(), name(kernel, "C").release())), " *TOP*" },
		{ TreePtr(ReasoningKernel::ComplexExpression(LE, 1, roleName(kernel, "R").release(), name(kernel, "C").release())), " (at-most 1 R C)" },
		{ TreePtr(ReasoningKernel::SimpleExpression(OR, name(kernel, "A").release(), name(kernel, "B").release())),
		  " (not (and (not A) (not B)))" },
		{ TreePtr(ReasoningKernel::SelfReference(roleName(kernel, "R").release())), " (self-ref R)" },
	};
	for (Case& c : cases)
		EXPECT_EQ(printed(c.tree.get()), c.printed);

	// Checked by its token and not by its printed text: composing two roles gives a node marked
	// RCOMPOSITION.
	TreePtr chain(ReasoningKernel::Compose(roleName(kernel, "R").release(), roleName(kernel, "S").release()));
	EXPECT_EQ(chain->element.getToken(), RCOMPOSITION);

	// Tokens that do not fit the builder raise an assertion exception instead of returning null:
	// NOT takes no second operand, and AND is not among the forms with a number and a role.
	EXPECT_THROW(ReasoningKernel::SimpleExpression(NOT, name(kernel, "A").release(), name(kernel, "B").release()), EKerrowAssert);
	EXPECT_THROW(ReasoningKernel::ComplexExpression(AND, 1, roleName(kernel, "R").release(), name(kernel, "B").release()), EKerrowAssert);
}

TEST(Kernel, ArgumentListsBuildExpressions)
{
	ReasoningKernel kernel;
	kernel.newKB();
	// Arguments are gathered in an open list, one cont call each, and a closing call such as And
	// turns them into one expression. The list must be opened before the first argument.
	EXPECT_FALSE(kernel.openConceptList());
	EXPECT_FALSE(kernel.contConceptList(kernel.ensureConceptName("A")));
	// A null argument is refused but leaves the list open with A still in it, so B can follow and
	// the result is "and A B".
	EXPECT_TRUE(kernel.contConceptList(nullptr));
	EXPECT_FALSE(kernel.contConceptList(kernel.ensureConceptName("B")));
	TreePtr conj(kernel.And());
	EXPECT_EQ(printed(conj.get()), " (and A B)");

	kernel.openConceptList();
	kernel.contConceptList(kernel.ensureConceptName("A"));
	// The closing call checks the kind of its arguments. A null result is the failure signal here,
	// in place of the true returned by the tells.
	EXPECT_EQ(kernel.processOneOf(), nullptr);	// A is no individual

	kernel.openConceptList();
	// Composing an empty list also gives null, so callers have to check the result before they use
	// it.
	TreePtr empty(kernel.Compose());
	EXPECT_EQ(empty, nullptr);
}

// ---------------------------------------------------------------- tells with bad arguments

TEST(Kernel, TellsRefuseBadArguments)
{
	ReasoningKernel kernel;
	kernel.newKB();
	// A is a concept and i, j and R are of the right kind. Most calls below put A in a place where
	// an individual or a role belongs, one bad argument at a time, so that a refusal can be traced
	// to that argument.
	TreePtr A = name(kernel, "A"), i = individual(kernel, "i"), j = individual(kernel, "j");
	TreePtr R = roleName(kernel, "R"), U = universalRole();

	// The first argument is borrowed and the second is taken over, even though the tell is
	// refused. That is why A can be used again in the following calls while B is made anew.
	EXPECT_TRUE(kernel.instanceOf(A.get(), name(kernel, "B").release()));
	EXPECT_TRUE(kernel.relatedTo(A.get(), R.get(), j.get()));
	EXPECT_TRUE(kernel.relatedTo(i.get(), R.get(), A.get()));
	EXPECT_TRUE(kernel.relatedTo(i.get(), A.get(), j.get()));
	EXPECT_TRUE(kernel.relatedToNot(A.get(), roleName(kernel, "R").release(), individual(kernel, "j").release()));
	EXPECT_TRUE(kernel.setDomain(A.get(), name(kernel, "B").release()));
	EXPECT_TRUE(kernel.setRange(A.get(), name(kernel, "B").release()));
	EXPECT_TRUE(kernel.setTransitive(A.get()));
	EXPECT_TRUE(kernel.setReflexive(A.get()));
	EXPECT_TRUE(kernel.setIrreflexive(A.get()));
	EXPECT_TRUE(kernel.setSymmetric(A.get()));
	EXPECT_TRUE(kernel.setAntiSymmetric(A.get()));
	EXPECT_TRUE(kernel.setFunctional(A.get()));
	EXPECT_TRUE(kernel.impliesRoles(R.get(), A.get()));
	// Here U is the refused argument: the universal role is accepted neither as a super-role in
	// this tell nor on either side of a disjointness.
	EXPECT_TRUE(kernel.impliesRoles(R.get(), U.get()));
	EXPECT_TRUE(kernel.equalRoles(R.get(), A.get()));
	EXPECT_TRUE(kernel.disjointRoles(R.get(), U.get()));
	EXPECT_TRUE(kernel.disjointRoles(U.get(), R.get()));
	EXPECT_TRUE(kernel.impliesConcepts(nullptr, name(kernel, "B").release()));
	EXPECT_TRUE(kernel.equalConcepts(name(kernel, "B").release(), nullptr));

	// nothing was recorded by the refused tells
	EXPECT_TRUE(kernel.getTBox()->getRelatedIndividuals().empty());
	// Looks up the role entry behind the tree. R was the valid half of several refused tells, so a
	// tell that recorded its good argument before checking the other would leave a told subsumer
	// here.
	TRole* role = resolveRole(R.get());
	EXPECT_FALSE(role->isTransitive());
	EXPECT_FALSE(role->isFunctional());
	EXPECT_TRUE(role->getToldSubsumers().empty());

	// the same role twice is no error and no axiom
	EXPECT_FALSE(kernel.equalRoles(R.get(), R.get()));
	EXPECT_TRUE(role->getToldSubsumers().empty());
}

TEST(Kernel, UniversalRoleInTells)
{
	auto kernel = load("(defindividual i)(defindividual j)(defprimconcept A)");
	TreePtr i = individual(*kernel, "i"), j = individual(*kernel, "j"), A = name(*kernel, "A"), U = universalRole();

	// everything is related by the universal role: nothing to record
	EXPECT_FALSE(kernel->relatedTo(i.get(), U.get(), j.get()));
	EXPECT_TRUE(kernel->getTBox()->getRelatedIndividuals().empty());
	// The arguments are checked before the universal role is treated as trivial: A is no
	// individual, so the tell is refused even though U relates everything.
	EXPECT_TRUE(kernel->relatedTo(A.get(), U.get(), j.get()));
	// and so its negation is a contradiction (shown in its own kernel below)

	bool satisfiable = false;
	TreePtr top(ReasoningKernel::Top());
	// This ask prepares the knowledge base and so resets the changed flag. Without it the flag
	// would say nothing about the tells that follow.
	ASSERT_FALSE(kernel->isSatisfiable(top.get(), satisfiable));
	ASSERT_FALSE(kernel->isKBChanged());
	// Symmetry holds for the universal role anyway, so the tell is accepted even after
	// preparation, where a tell with a real effect throws EKerrowLateTell.
	EXPECT_FALSE(kernel->setSymmetric(U.get()));
	EXPECT_FALSE(kernel->isKBChanged());	// recorded nothing
	// Antisymmetry cannot be granted to a role that relates everything both ways; the answer is a
	// refusal, not an exception.
	EXPECT_TRUE(kernel->setAntiSymmetric(U.get()));
}

TEST(Kernel, NegatedUniversalRoleAssertionHasNoModel)
{
	auto kernel = load("(defindividual i)(defindividual j)");
	TreePtr i = individual(*kernel, "i");
	// The tell itself is accepted. The contradiction comes to light at the first ask, which has to
	// prepare and check the knowledge base, so even a question about Top throws.
	EXPECT_FALSE(kernel->relatedToNot(i.get(), universalRole().release(), individual(*kernel, "j").release()));
	bool answer = false;
	TreePtr top(ReasoningKernel::Top());
	EXPECT_THROW(kernel->isSatisfiable(top.get(), answer), InconsistentKB);
}

TEST(Kernel, RelatedToNotOfARoleRecordsAUniversalRestriction)
{
	auto kernel = load("(defindividual i)(defindividual j)(defprimrole R)");
	TreePtr i = individual(*kernel, "i");
	EXPECT_FALSE(kernel->relatedToNot(i.get(), roleName(*kernel, "R").release(), individual(*kernel, "j").release()));
	// "i is not related to j by R" means the same as "all R-successors of i are something other
	// than j", so the axiom ends up in the description of i. It is read before any ask, while the
	// told form is still there.
	EXPECT_EQ(printed(kernel->getTBox()->getIndividuals().get("i")->getDescription()), " (all R (not j))");
}

TEST(Kernel, FunctionalIsSetOnce)
{
	auto kernel = load("(defprimrole R)(defprimconcept A)");
	TreePtr R = roleName(*kernel, "R");
	bool answer = false;
	TreePtr top(ReasoningKernel::Top());
	// Prepares the knowledge base, after which a tell that would alter it counts as late.
	ASSERT_FALSE(kernel->isSatisfiable(top.get(), answer));
	ASSERT_FALSE(kernel->isKBChanged());
	// already functional or not, an unresolvable role leaves the flag alone
	EXPECT_TRUE(kernel->setFunctional(name(*kernel, "A").get()));
	EXPECT_FALSE(kernel->isKBChanged());
	// making a role functional now would change the prepared knowledge base
	EXPECT_THROW(kernel->setFunctional(R.get()), EKerrowLateTell);
	EXPECT_FALSE(kernel->isKBChanged());
}

// ---------------------------------------------------------------- status machine

TEST(Kernel, StatusRisesWithTheQueries)
{
	auto kernel = load("(implies A B)(instance i A)");
	EXPECT_EQ(kernel->getStatus(), ksLoading);
	bool answer = false;
	TreePtr top(ReasoningKernel::Top());
	// Each kind of ask raises the status just as far as it needs: satisfiability stops at
	// ksCChecked, a taxonomy walk over concepts goes on to ksClassified and a question about the
	// types of an individual to ksRealised.
	ASSERT_FALSE(kernel->isSatisfiable(top.get(), answer));
	EXPECT_TRUE(answer);
	EXPECT_EQ(kernel->getStatus(), ksCChecked);

	TreePtr A = name(*kernel, "A");
	EXPECT_EQ(parentsOf(*kernel, A.get()), (std::set<std::string>{ "B" }));
	EXPECT_EQ(kernel->getStatus(), ksClassified);

	NameCollector types;
	TreePtr i = individual(*kernel, "i");
	EXPECT_FALSE(kernel->getTypes(i.get(), types));
	EXPECT_EQ(kernel->getStatus(), ksRealised);
	EXPECT_TRUE(types.names.count("A"));
	EXPECT_TRUE(types.names.count("B"));
}

TEST(Kernel, TypesStraightAfterPreparationRealise)
{
	auto kernel = load("(implies A B)(instance i A)");
	// Stops at ksCChecked without classifying, so the type query below must pass through
	// classification and realisation by itself.
	kernel->preprocessKB();
	EXPECT_EQ(kernel->getStatus(), ksCChecked);
	NameCollector types;
	TreePtr i = individual(*kernel, "i");
	EXPECT_FALSE(kernel->getDirectTypes(i.get(), types));
	EXPECT_EQ(kernel->getStatus(), ksRealised);
	// Direct types are the lowest ones: i is told to be an A, and B follows only through A, so B
	// is left out. The previous test gets both from getTypes.
	EXPECT_EQ(types.names, (std::set<std::string>{ "A" }));
}

TEST(Kernel, InconsistentKnowledgeBaseAnswersNothing)
{
	auto kernel = load("(defprimconcept A)(instance i A)(instance i (not A))");
	TreePtr A = name(*kernel, "A"), i = individual(*kernel, "i");
	bool answer = false;
	// The first ask runs the consistency check and throws. The check still counts as done: the
	// status is ksCChecked and isKBConsistent can answer false without throwing.
	EXPECT_THROW(kernel->isSatisfiable(A.get(), answer), InconsistentKB);
	EXPECT_EQ(kernel->getStatus(), ksCChecked);
	EXPECT_FALSE(kernel->isKBConsistent());
	NameCollector actor;
	EXPECT_THROW(kernel->getParents(A.get(), actor), InconsistentKB);
	EXPECT_THROW(kernel->getInstances(A.get(), actor), InconsistentKB);
	EXPECT_THROW(kernel->isSubsumedBy(A.get(), A.get(), answer), InconsistentKB);
	EXPECT_THROW(kernel->isInstance(i.get(), A.get(), answer), InconsistentKB);
	EXPECT_THROW(kernel->realiseKB(), InconsistentKB);
	// The attempts above, realiseKB included, must not lift the status, or later asks would take
	// the knowledge base for classified.
	EXPECT_EQ(kernel->getStatus(), ksCChecked);
}

/// cancels the classification before the first entry
struct CancellingMonitor : TProgressMonitor
{
	// Points to a flag kept by the test, since the monitor is handed to the kernel and the test
	// holds no pointer to it. The flag must live as long as the monitor can still be called.
	bool* finished;
	explicit CancellingMonitor(bool* f) : finished(f) {}
	bool isCancelled() override { return true; }
	void setFinished() override { *finished = true; }
};

TEST(Kernel, CancelledClassificationIsAFailure)
{
	auto kernel = load("(implies A B)(implies C B)");
	bool finished = false;
	kernel->setProgressMonitor(new CancellingMonitor(&finished));
	TreePtr A = name(*kernel, "A");
	NameCollector actor;
	// Cancelling surfaces as an exception from the ask that started the classification, so a
	// half-built taxonomy is not walked. The monitor is told of the end even so.
	EXPECT_THROW(kernel->getParents(A.get(), actor), EKerrow);
	EXPECT_TRUE(finished);
	// The status values are ordered, which allows a "not yet classified" check without fixing the
	// exact stage.
	EXPECT_LT(kernel->getStatus(), ksClassified);

	// with a monitor that lets it run, the next ask classifies
	kernel->setProgressMonitor(new TProgressMonitor);
	EXPECT_EQ(parentsOf(*kernel, A.get()), (std::set<std::string>{ "B" }));
	EXPECT_EQ(kernel->getStatus(), ksClassified);
}

// ---------------------------------------------------------------- query cache

TEST(Kernel, QueryCacheSetsUpAQueryOnce)
{
	auto kernel = load("(implies A B)(implies A C)(implies D (and B C))");
	// B and C has no name of its own, so the kernel needs a temporary concept for it. A and D are
	// both told to lie below B and C, which makes them its children.
	TreePtr query(ReasoningKernel::SimpleExpression(AND, name(*kernel, "B").release(), name(*kernel, "C").release()));

	bool satisfiable = false;
	ASSERT_FALSE(kernel->isSatisfiable(query.get(), satisfiable));
	EXPECT_TRUE(satisfiable);
	// A satisfiability ask sets the query up no further than csSat; placing it in the taxonomy is
	// left until a walk asks for it.
	EXPECT_EQ(kernel->getCacheLevel(), csSat);
	TConcept* temp = kernel->getTBox()->getDefConcept();
	ASSERT_NE(temp, nullptr);
	// a bit no one uses marks this very object: a new temporary concept,
	// even one at the same address, would not carry it
	const Flags::FlagType mark = 0x80000000u;
	temp->setFlag(mark, true);

	// upgrading to a classified query keeps the temporary concept
	NameCollector children;
	ASSERT_FALSE(kernel->getChildren(query.get(), children));
	EXPECT_EQ(kernel->getCacheLevel(), csClassified);
	EXPECT_EQ(kernel->getTBox()->getDefConcept(), temp);
	EXPECT_TRUE(kernel->getTBox()->getDefConcept()->getFlag(mark));
	EXPECT_EQ(children.names, (std::set<std::string>{ "A", "D" }));

	// the same query again is a hit
	TreePtr again(ReasoningKernel::SimpleExpression(AND, name(*kernel, "B").release(), name(*kernel, "C").release()));
	EXPECT_EQ(parentsOf(*kernel, again.get()), (std::set<std::string>{ "B", "C" }));
	EXPECT_EQ(kernel->getTBox()->getDefConcept(), temp);
	EXPECT_TRUE(kernel->getTBox()->getDefConcept()->getFlag(mark));

	// a different query replaces the temporary concept
	TreePtr other(ReasoningKernel::SimpleExpression(AND, name(*kernel, "A").release(), name(*kernel, "D").release()));
	bool sat = false;
	ASSERT_FALSE(kernel->isSatisfiable(other.get(), sat));
	// The mark is tested and not the pointer, because the new temporary concept may be given the
	// address of the old one.
	EXPECT_FALSE(kernel->getTBox()->getDefConcept()->getFlag(mark));
}

// A tell after preparation is refused, so every ask, named or complex,
// answers from exactly the axioms accepted; a cleared kernel takes new ones.
TEST(Kernel, LateTellsAreRefusedAndClearingStartsAnew)
{
	// C and B are unrelated at first. The axiom "C implies B" is tried as a late tell and later
	// loaded properly, and it was chosen because it changes the answer of every ask below.
	const char* kb = "(implies A B)(implies C D)(instance i C)(defprimrole R)";
	struct Ask
	{
		// The name labels failures. The function builds its trees anew on each call, as it also
		// runs after clearKB, when entries behind older trees are gone.
		const char* name;
		std::function<std::string(ReasoningKernel&)> answer;
	};
	// Joins the names in the sorted order of the set, so equal sets give equal strings and one
	// string comparison serves all the asks.
	auto setOf = [](const std::set<std::string>& names) {
		std::string out;
		for (const std::string& n : names)
			out += n + " ";
		return out;
	};
	const Ask asks[] = {
		{ "subsumption of names", [](ReasoningKernel& k) {
			// Changes from "no" to "yes" once C implies B.
			bool r = false;
			EXPECT_FALSE(k.isSubsumedBy(name(k, "C").get(), name(k, "B").get(), r));
			return std::string(r ? "yes" : "no"); } },
		{ "satisfiability of a complex class", [](ReasoningKernel& k) {
			// The class "C and not B" has instances at first and becomes empty once C implies B,
			// so "yes" turns into "no".
			TreePtr q(ReasoningKernel::SimpleExpression(AND, name(k, "C").release(),
				createSNFNot(name(k, "B").release())));
			bool r = false;
			EXPECT_FALSE(k.isSatisfiable(q.get(), r));
			return std::string(r ? "yes" : "no"); } },
		{ "parents of a name", [&](ReasoningKernel& k) { TreePtr C = name(k, "C"); return setOf(parentsOf(k, C.get())); } },
		{ "parents of a complex class", [&](ReasoningKernel& k) {
			// C already implies D, so "C and D" amounts to C. Adding "C implies B" gives it B as a
			// further parent.
			TreePtr q(ReasoningKernel::SimpleExpression(AND, name(k, "C").release(), name(k, "D").release()));
			return setOf(parentsOf(k, q.get())); } },
		{ "all types of an individual", [&](ReasoningKernel& k) {
			// The individual i is a C and therefore a D; with the added axiom it is a B as well.
			NameCollector types;
			TreePtr i = individual(k, "i");
			EXPECT_FALSE(k.getTypes(i.get(), types));
			return setOf(types.names); } },
		{ "instances of a class", [&](ReasoningKernel& k) {
			// At first i is not among the instances of B; with the added axiom it gets there
			// through C.
			NameCollector instances;
			TreePtr B = name(k, "B");
			EXPECT_FALSE(k.getInstances(B.get(), instances));
			return setOf(instances.names); } },
	};
	for (const Ask& ask : asks)
	{
		// Every ask has a kernel of its own, so the state reached by one kind of query, such as a
		// finished classification, cannot help or hide anything in the next.
		auto kernel = load(kb);
		// The ask comes first because it prepares the knowledge base; before that, the two tells
		// below would be accepted.
		const std::string before = ask.answer(*kernel);
		EXPECT_THROW(kernel->impliesConcepts(name(*kernel, "C").release(), name(*kernel, "B").release()),
					 EKerrowLateTell) << ask.name;
		EXPECT_THROW(kernel->setTransitive(roleName(*kernel, "R").get()), EKerrowLateTell) << ask.name;
		EXPECT_FALSE(kernel->isKBChanged()) << ask.name;
		// A second run may answer from the cache or from the taxonomy; either way it has to match
		// the answer given before the refused tells.
		EXPECT_EQ(ask.answer(*kernel), before) << ask.name;

		// cleared, the same axioms and the late one: the answer follows them
		ASSERT_FALSE(kernel->clearKB());
		std::istringstream in(std::string(kb) + "(implies C B)");
		DLLispParser(&in, kernel.get()).Parse();
		const std::string after = ask.answer(*kernel);
		EXPECT_NE(after, before) << ask.name;
		// A kernel that was never cleared serves as the yardstick. Equal answers show that no
		// result of the first round, cached or classified, outlived clearKB.
		auto fresh = load(std::string(kb) + "(implies C B)");
		EXPECT_EQ(after, ask.answer(*fresh)) << ask.name;
	}
}

// ---------------------------------------------------------------- boolean asks

TEST(Kernel, SubsumptionAndEquivalence)
{
	auto kernel = load("(implies A B)(equal_c E (and B C))(defprimconcept C)");
	TreePtr A = name(*kernel, "A"), B = name(*kernel, "B"), C = name(*kernel, "C"), E = name(*kernel, "E");
	TreePtr BC(ReasoningKernel::SimpleExpression(AND, name(*kernel, "B").release(), name(*kernel, "C").release()));
	// The trees are borrowed from the owners above, which stay alive through the loop; this lets
	// one tree appear in several rows.
	struct Case
	{
		const DLTree* sub;
		const DLTree* sup;
		bool subsumed;
		bool equivalent;
	};
	// E is defined as "B and C", so E and the unnamed conjunction subsume each other and are
	// equivalent. Rows such as A and B hold in one direction and are therefore not equivalent.
	const Case cases[] = {
		{ A.get(), B.get(), true, false },	 { B.get(), A.get(), false, false }, { A.get(), C.get(), false, false },
		{ E.get(), BC.get(), true, true },	 { BC.get(), E.get(), true, true },	 { E.get(), B.get(), true, false },
		{ BC.get(), C.get(), true, false }, { C.get(), BC.get(), false, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(printed(c.sub) + " [=" + printed(c.sup));
		// The answer starts as the opposite of what is expected, so an ask that returns success
		// without writing its result fails the check. The other table tests do the same.
		bool answer = !c.subsumed;
		ASSERT_FALSE(kernel->isSubsumedBy(c.sub, c.sup, answer));
		EXPECT_EQ(answer, c.subsumed);
		answer = !c.equivalent;
		ASSERT_FALSE(kernel->isEquivalent(c.sub, c.sup, answer));
		EXPECT_EQ(answer, c.equivalent);
	}
}

// Disjoint means "no common instance": neither subsumption nor its absence
// decides it.
TEST(Kernel, DisjointnessIsAnEmptyIntersection)
{
	auto kernel = load("(implies A B)(defprimconcept C)(defprimconcept D)(disjoint C D)(implies F (not B))");
	TreePtr A = name(*kernel, "A"), B = name(*kernel, "B"), C = name(*kernel, "C"), D = name(*kernel, "D"),
			F = name(*kernel, "F");
	// createSNFNot takes over its argument, so it gets a fresh tree for A and the one above stays
	// usable.
	TreePtr notA(createSNFNot(name(*kernel, "A").release()));
	struct Case
	{
		const DLTree* left;
		const DLTree* right;
		bool disjoint;
	};
	// The pairs C, D and A, B are asked in both orders, as disjointness has to be symmetric. B and
	// "not A" may overlap, since B can have instances outside A.
	const Case cases[] = {
		{ A.get(), B.get(), false },	// A [= B: A's instances are B's
		{ B.get(), A.get(), false },
		{ A.get(), C.get(), false },	// unrelated, yet they may share instances
		{ C.get(), D.get(), true },		// told disjoint
		{ D.get(), C.get(), true },
		{ F.get(), A.get(), true },		// F [= not B [= not A
		{ A.get(), notA.get(), true },
		{ B.get(), notA.get(), false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(printed(c.left) + " /" + printed(c.right));
		bool answer = !c.disjoint;
		ASSERT_FALSE(kernel->isDisjoint(c.left, c.right, answer));
		EXPECT_EQ(answer, c.disjoint);
	}
}

TEST(Kernel, SatisfiabilityOfNamesAndExpressions)
{
	auto kernel = load("(implies A B)(implies U (and B (not B)))(defprimrole R)");
	struct Case
	{
		TreePtr query;
		bool satisfiable;
	};
	// U implies both B and its negation, so it can have no instance, and neither can "some
	// R-successor in U". "A and not B" is empty because A implies B. The knowledge base as a whole
	// stays consistent: an empty class is no contradiction.
	Case cases[] = {
		{ name(*kernel, "A"), true },
		{ name(*kernel, "U"), false },
		{ TreePtr(ReasoningKernel::Bottom()), false },
		{ TreePtr(ReasoningKernel::SimpleExpression(AND, name(*kernel, "A").release(), createSNFNot(name(*kernel, "B").release()))), false },
		{ TreePtr(ReasoningKernel::ComplexExpression(EXISTS, 0, roleName(*kernel, "R").release(), name(*kernel, "U").release())), false },
		{ TreePtr(ReasoningKernel::ComplexExpression(EXISTS, 0, roleName(*kernel, "R").release(), name(*kernel, "A").release())), true },
	};
	for (Case& c : cases)
	{
		SCOPED_TRACE(printed(c.query.get()));
		bool answer = !c.satisfiable;
		ASSERT_FALSE(kernel->isSatisfiable(c.query.get(), answer));
		EXPECT_EQ(answer, c.satisfiable);
	}
}

TEST(Kernel, FunctionalRoles)
{
	// S is made functional through its inverse, so it must show up as inverse functional and not
	// as functional.
	auto kernel = load("(defprimrole R)(functional R)(defprimrole S)(functional (inv S))(defprimrole T)(defprimconcept C)");
	struct Case
	{
		TreePtr role;
		bool functional;
		bool inverseFunctional;
	};
	// The universal role is a valid question with the answer "no" twice, unlike the concept C
	// below, for which the ask itself is refused.
	Case cases[] = {
		{ roleName(*kernel, "R"), true, false },
		{ roleName(*kernel, "S"), false, true },
		{ roleName(*kernel, "T"), false, false },
		{ universalRole(), false, false },
	};
	for (Case& c : cases)
	{
		SCOPED_TRACE(printed(c.role.get()));
		bool answer = !c.functional;
		ASSERT_FALSE(kernel->isFunctional(c.role.get(), answer));
		EXPECT_EQ(answer, c.functional);
		answer = !c.inverseFunctional;
		ASSERT_FALSE(kernel->isInverseFunctional(c.role.get(), answer));
		EXPECT_EQ(answer, c.inverseFunctional);
	}
	bool answer = false;
	EXPECT_TRUE(kernel->isFunctional(name(*kernel, "C").get(), answer));
	EXPECT_TRUE(kernel->isInverseFunctional(name(*kernel, "C").get(), answer));
}

// ---------------------------------------------------------------- taxonomy walks

TEST(Kernel, TaxonomyWalks)
{
	auto kernel = load("(implies A B)(implies B C)(equal_c B2 B)(implies D C)");
	TreePtr B = name(*kernel, "B");
	NameCollector parents, ancestors, children, descendants, equivalents;
	ASSERT_FALSE(kernel->getParents(B.get(), parents));
	ASSERT_FALSE(kernel->getAncestors(B.get(), ancestors));
	ASSERT_FALSE(kernel->getChildren(B.get(), children));
	ASSERT_FALSE(kernel->getDescendants(B.get(), descendants));
	ASSERT_FALSE(kernel->getEquivalents(B.get(), equivalents));
	// D also lies under C but beside B, so it belongs in none of these sets. A parent walk stops
	// at the direct neighbour, while the ancestor walk goes on up to TOP.
	EXPECT_EQ(parents.names, (std::set<std::string>{ "C" }));
	EXPECT_EQ(ancestors.names, (std::set<std::string>{ "C", "TOP" }));
	EXPECT_EQ(children.names, (std::set<std::string>{ "A" }));
	// TOP and BOTTOM are no system entries for the collector, so the transitive walks list them by
	// name.
	EXPECT_EQ(descendants.names, (std::set<std::string>{ "A", "BOTTOM" }));
	EXPECT_EQ(equivalents.names, (std::set<std::string>{ "B", "B2" }));
}

// The equivalents of a complex class: its named equivalents, or an empty
// group when it has none (not a failure).
TEST(Kernel, EquivalentsOfComplexClasses)
{
	auto kernel = load("(implies A B)(equal_c B2 B)(implies B C)(implies D C)");
	struct Case { TreePtr query; std::set<std::string> expected; };
	// B implies C, so "B and C" is just B and shares its vertex with B2. Nothing named is equal to
	// "A and D", hence the empty set.
	Case cases[] = {
		{ TreePtr(ReasoningKernel::SimpleExpression(AND, name(*kernel, "B").release(), name(*kernel, "C").release())),
		  { "B", "B2" } },
		{ TreePtr(ReasoningKernel::SimpleExpression(AND, name(*kernel, "A").release(), name(*kernel, "D").release())),
		  {} },
	};
	for (Case& c : cases)
	{
		NameCollector equivalents;
		EXPECT_FALSE(kernel->getEquivalents(c.query.get(), equivalents)) << printed(c.query.get());
		EXPECT_EQ(equivalents.names, c.expected) << printed(c.query.get());
	}
}

// The instance and type walks report the query's own vertex too (the
// collector decides which of its entries count); the other walks do not.
TEST(Kernel, InstanceAndTypeWalksStartAtTheQueryVertex)
{
	auto kernel = load("(implies A B)(equal_c B2 B)(implies B C)");
	TreePtr A = name(*kernel, "A"), B = name(*kernel, "B");
	NameCollector instances, descendants, types, ancestors;
	ASSERT_FALSE(kernel->getInstances(B.get(), instances));
	ASSERT_FALSE(kernel->getDescendants(B.get(), descendants));
	ASSERT_FALSE(kernel->getTypes(A.get(), types));
	ASSERT_FALSE(kernel->getAncestors(A.get(), ancestors));
	// The collector does not tell classes from individuals, so class names turn up among the
	// instances, B and B2 from the start vertex included. Both getInstances and getTypes are given
	// plain classes here.
	EXPECT_EQ(instances.names, (std::set<std::string>{ "A", "B", "B2", "BOTTOM" }));
	EXPECT_EQ(descendants.names, (std::set<std::string>{ "A", "BOTTOM" }));
	EXPECT_EQ(types.names, (std::set<std::string>{ "A", "B", "B2", "C", "TOP" }));
	EXPECT_EQ(ancestors.names, (std::set<std::string>{ "B", "B2", "C", "TOP" }));
}

// Individuals equivalent to a class are its instances, and the class is one
// of their types.
TEST(Kernel, InstancesAndTypesIncludeTheQueryVertex)
{
	// Only is defined as the class holding just i, which puts the class and the individual on the
	// same vertex. A walk that skipped its start vertex would miss i as an instance of Only, and
	// Only as a type of i.
	auto kernel = load("(defindividual i)(equal_c Only (one-of i))(implies Only Thing)(instance j Thing)");
	TreePtr Only = name(*kernel, "Only"), Thing = name(*kernel, "Thing"), i = individual(*kernel, "i");

	NameCollector instances;
	ASSERT_FALSE(kernel->getInstances(Only.get(), instances));
	EXPECT_TRUE(instances.names.count("i")) << "the individual equivalent to the class";

	NameCollector thingInstances;
	ASSERT_FALSE(kernel->getInstances(Thing.get(), thingInstances));
	// i gets here by way of Only, which implies Thing, whereas j is told directly to be a Thing.
	EXPECT_TRUE(thingInstances.names.count("i"));
	EXPECT_TRUE(thingInstances.names.count("j"));

	NameCollector types;
	ASSERT_FALSE(kernel->getTypes(i.get(), types));
	EXPECT_TRUE(types.names.count("Only")) << "the class equivalent to the individual";
	EXPECT_TRUE(types.names.count("Thing"));

	NameCollector same;
	ASSERT_FALSE(kernel->getSameAs(i.get(), same));
	// An individual counts as the same as itself, so the group is not empty even without further
	// equal individuals.
	EXPECT_TRUE(same.names.count("i"));
	bool answer = false;
	ASSERT_FALSE(kernel->isInstance(i.get(), Thing.get(), answer));
	EXPECT_TRUE(answer);
}

TEST(Kernel, RoleWalks)
{
	auto kernel = load("(implies_r R S)(implies_r S T)(equal_r S S2)(defprimconcept K)");
	TreePtr S = roleName(*kernel, "S");
	NameCollector parents, ancestors, children, equivalents;
	ASSERT_FALSE(kernel->getRParents(S.get(), parents));
	ASSERT_FALSE(kernel->getRAncestors(S.get(), ancestors));
	ASSERT_FALSE(kernel->getRChildren(S.get(), children));
	ASSERT_FALSE(kernel->getREquivalents(S.get(), equivalents));
	// These checks ask for membership and not for the exact set, so further names in a role walk
	// would not fail them.
	EXPECT_TRUE(parents.names.count("T"));
	EXPECT_FALSE(parents.names.count("R"));
	EXPECT_TRUE(ancestors.names.count("T"));
	EXPECT_TRUE(children.names.count("R"));
	EXPECT_TRUE(equivalents.names.count("S"));
	EXPECT_TRUE(equivalents.names.count("S2"));

	NameCollector none;
	// Neither a concept nor the universal role can start a role walk: both are refused by return
	// value.
	EXPECT_TRUE(kernel->getRParents(name(*kernel, "K").get(), none));
	EXPECT_TRUE(kernel->getRParents(universalRole().get(), none));
}

} // namespace
