// A stop (deadline or cancel) while the TBox is being preprocessed: the call
// throws as any stopped call does, the kernel tells a fresh TBox everything
// again, and the next call preprocesses afresh and answers as a kernel that
// was never stopped.
//
// Preprocessing is made long by a padding of deep definitions and general
// axioms over names of its own (P..., p, q): absorption unfolds the
// definitions into every axiom. Its names never meet a fixture's, so every
// answer about the fixture is the fixture's alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Interruption.h"
#include "Kernel.h"
#include "dlTBox.h"
#include "kb_answers.h"
#include "tConcept.h"
#include "tIndividual.h"

namespace {

std::string padding(int n)
{
	std::string text = "(defprimrole p)\n(defprimrole q)\n(defprimconcept P0)\n(defprimconcept P1)\n";
	for (int i = 2; i < n; ++i)
		text += "(defconcept P" + std::to_string(i) + " (and P" + std::to_string(i - 1) + " (some p P"
			+ std::to_string(i - 2) + ") (all q P" + std::to_string(i / 2) + ")))\n";
	for (int i = 0; i < n; i += 3)
		text += "(implies (and (some q P" + std::to_string(i) + ") P" + std::to_string(i * 7 % n) + ") (some p P"
			+ std::to_string(i * 13 % n) + "))\n";
	return text;
}

std::string fileText(const std::string& name)
{
	std::ifstream in(std::string(KERROW_SOURCE_DIR) + "/tests/kb/" + name);
	EXPECT_TRUE(in) << name;
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

/// the names of the concepts the fixture alone tells
std::vector<std::string> conceptsOf(const std::string& fixture)
{
	auto kernel = loadLisp(fixture);
	std::vector<std::string> names;
	for (const TConcept* C : kernel->getTBox()->getConcepts())
		if (!C->isSystem())
			names.push_back(C->getName());
	return names;
}

/// consistency, and every subsumption between two of NAMES: what the kernel
/// says about the fixture (instances would need the padding classified,
/// which takes long; individuals count through consistency and nominals)
std::string answers(ReasoningKernel& kernel, const std::vector<std::string>& names)
{
	std::ostringstream out;
	try
	{
		kernel.processKB(ksCChecked);
	}
	catch (const InconsistentKB&)
	{
		return "inconsistent";
	}
	for (const std::string& a : names)
	{
		TreePtr A(kernel.ensureConceptName(a));
		bool holds = false;
		EXPECT_FALSE(kernel.isSatisfiable(A.get(), holds)) << a;
		if (!holds)
			out << a << " unsatisfiable\n";
		for (const std::string& b : names)
		{
			TreePtr B(kernel.ensureConceptName(b));
			EXPECT_FALSE(kernel.isSubsumedBy(A.get(), B.get(), holds)) << a << " " << b;
			if (holds && a != b)
				out << a << " < " << b << "\n";
		}
	}
	return out.str();
}

bool subsumed(ReasoningKernel& kernel, const char* a, const char* b)
{
	TreePtr A(kernel.ensureConceptName(a)), B(kernel.ensureConceptName(b));
	bool holds = false;
	EXPECT_FALSE(kernel.isSubsumedBy(A.get(), B.get(), holds)) << a << " " << b;
	return holds;
}

/// runs CALL expecting a stop of type STOP; true when it stopped
template <class Stop, class Call>
bool stops(Call call)
{
	try
	{
		call();
	}
	catch (const Stop&)
	{
		return true;
	}
	return false;
}

const char* const fixtures[] = {
	"abox_family.lisp", "anywhere-inverse.lisp", "cyclic-gci.lisp", "existential-gcis.lisp",
	"nested-unions.lisp", "numbers.lisp", "transitive-chain.lisp", "dump_individuals.lisp", "dump_keys.lisp",
};

// datatypes, values and facets are taken over by the fresh TBox, not told
// again: Q is unsatisfiable (a value above 5 is never below 3), R satisfiable,
// and the individual with the value 7 makes the knowledge base no less consistent
const char* const dataFixture =
	"(defdatarole A)\n(defconcept Above5 (some A (gt (number 5))))\n(defconcept Below3 (all A (lt (number 3))))\n"
	"(defconcept Q (and Above5 Below3))\n(defconcept R (and Above5 (all A (lt (number 9)))))\n"
	"(defindividual v)\n(instance v (some A (number 7)))\n";

} // namespace

// every fixture, stopped in its preprocessing by a short time-out, then asked
// with none: the answers are those of the fixture told alone
TEST(StoppedPreprocessing, TheNextCallAnswersAsAKernelNeverStopped)
{
	std::vector<std::string> kbs;
	for (const char* f : fixtures)
		kbs.push_back(fileText(f));
	kbs.push_back(dataFixture);
	const std::string slow = padding(400);
	const unsigned long timeouts[] = { 2, 30 };	// a stop early and one later in preprocessing
	unsigned stoppedInPreprocessing = 0;
	for (std::size_t i = 0; i < kbs.size(); ++i)
	{
		const std::vector<std::string> names = conceptsOf(kbs[i]);
		auto alone = loadLisp(kbs[i]);
		const std::string expected = answers(*alone, names);

		auto kernel = loadLisp(slow + kbs[i]);
		kernel->setTimeout(timeouts[i % 2]);
		const bool stopped = stops<EKerrowTimeout>([&] { kernel->processKB(ksCChecked); });
		if (stopped && kernel->getTellings() == 1)
		{
			++stoppedInPreprocessing;
			EXPECT_EQ(kernel->getStatus(), ksLoading) << kbs[i];
		}
		kernel->setTimeout(0);
		EXPECT_EQ(answers(*kernel, names), expected) << "fixture " << i << ":\n" << kbs[i];
	}
	// a machine too fast for every stop would test nothing
	EXPECT_GE(stoppedInPreprocessing, kbs.size() / 2);
}

TEST(StoppedPreprocessing, ACancelFromAnotherThreadStopsItToo)
{
	auto kernel = loadLisp(padding(1000) + fileText("abox_family.lisp"));
	std::atomic<bool> done{ false };
	// a cancel before the call has started reaches no call: repeat it
	std::thread canceller([&] {
		while (!done.load())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
			kernel->cancel();
		}
	});
	const bool stopped = stops<EKerrowCancelled>([&] { kernel->processKB(ksCChecked); });
	done = true;
	canceller.join();
	ASSERT_TRUE(stopped);
	EXPECT_EQ(kernel->getTellings(), 1u);
	EXPECT_EQ(kernel->getStatus(), ksLoading);

	// worked out by hand in the fixture
	EXPECT_TRUE(kernel->isKBConsistent());
	EXPECT_TRUE(subsumed(*kernel, "Mother", "Parent"));
	EXPECT_TRUE(subsumed(*kernel, "Grandparent", "Parent"));	// a child who has a child
	EXPECT_TRUE(subsumed(*kernel, "Father", "Male"));
	EXPECT_FALSE(subsumed(*kernel, "Parent", "Mother"));
	EXPECT_FALSE(subsumed(*kernel, "Female", "Male"));
}

// the knowledge base is not prepared after the stop: it takes more tells,
// and the trees handed to the Java side follow the names to the fresh TBox
// with the identity they had
TEST(StoppedPreprocessing, TheKnowledgeBaseTakesTellsAndKeepsItsNames)
{
	MMKernel mm;
	ReasoningKernel& kernel = *mm.kernel;
	{
		std::istringstream in(padding(600) + "(defprimconcept A)\n(defprimconcept B A)\n(defprimrole r)\n"
			"(defdatarole d)\n(defconcept Above5 (some d (gt (number 5))))\n");
		DLLispParser parser(&in, &kernel);
		parser.Parse();
	}
	DLTree* heldB = kernel.ensureConceptName("B");
	DLTree* heldR = ReasoningKernel::ComplexExpression(EXISTS, 0, kernel.ensureRoleName("r"), kernel.ensureConceptName("A"));
	mm.recorder->add(heldB);
	mm.recorder->add(heldR);
	const TNamedEntry* firstB = heldB->Element().getNE();

	kernel.setTimeout(5);
	ASSERT_TRUE(stops<EKerrowTimeout>([&] { kernel.processKB(ksCChecked); }));
	ASSERT_EQ(kernel.getTellings(), 1u);
	kernel.setTimeout(0);

	// the held trees name the fresh TBox's entries, which keep the identity of the first ones
	EXPECT_NE(heldB->Element().getNE(), firstB);
	EXPECT_EQ(heldB->Element().getNE(), kernel.getTBox()->getConcepts().find("B"));
	EXPECT_EQ(kernel.firstEntryOf(heldB->Element().getNE()), firstB);

	// values told before the stop meet values told after it (asked below)
	{
		std::istringstream in("(defconcept Q2 (and Above5 (all d (lt (number 3)))))\n"
							  "(defconcept Q3 (and Above5 (all d (lt (number 9)))))\n"
							  "(defconcept Q4 (and Above5 (all d (not (gt (number 5))))))\n");
		DLLispParser parser(&in, &kernel);
		parser.Parse();
	}
	// C is told after the stop: (some r A) implies C
	EXPECT_FALSE(kernel.impliesConcepts(clone(heldR), kernel.ensureConceptName("C")));
	TreePtr query(ReasoningKernel::ComplexExpression(EXISTS, 0, kernel.ensureRoleName("r"), clone(heldB)));
	TreePtr C(kernel.ensureConceptName("C")), A(kernel.ensureConceptName("A"));
	bool holds = false;
	EXPECT_FALSE(kernel.isSubsumedBy(query.get(), C.get(), holds));
	EXPECT_TRUE(holds);
	EXPECT_FALSE(kernel.isSubsumedBy(heldB, A.get(), holds));
	EXPECT_TRUE(holds);
	EXPECT_FALSE(kernel.isSubsumedBy(A.get(), heldB, holds));
	EXPECT_FALSE(holds);

	for (auto [name, satisfiable] : { std::pair{ "Q2", false }, { "Q3", true }, { "Q4", false } })
	{
		TreePtr Q(kernel.ensureConceptName(name));
		EXPECT_FALSE(kernel.isSatisfiable(Q.get(), holds)) << name;
		EXPECT_EQ(holds, satisfiable) << name;
	}
}

// a stopped preprocessing is told again as often as it is stopped
TEST(StoppedPreprocessing, EveryStopTellsAgain)
{
	auto kernel = loadLisp(padding(600) + "(defprimconcept A)\n(defconcept Q (and A (not A)))\n");
	kernel->setTimeout(3);
	unsigned stopsSeen = 0;
	for (int attempt = 0; attempt < 3; ++attempt)
		if (stops<EKerrowTimeout>([&] { kernel->processKB(ksCChecked); }))
			++stopsSeen;
	EXPECT_EQ(kernel->getTellings(), stopsSeen);
	EXPECT_GE(stopsSeen, 1u);
	kernel->setTimeout(0);
	TreePtr Q(kernel->ensureConceptName("Q")), A(kernel->ensureConceptName("A"));
	bool sat = true;
	EXPECT_FALSE(kernel->isSatisfiable(Q.get(), sat));
	EXPECT_FALSE(sat);
	EXPECT_FALSE(kernel->isSatisfiable(A.get(), sat));
	EXPECT_TRUE(sat);
	// once prepared, the journal is dropped and a clear starts anew
	EXPECT_FALSE(kernel->clearKB());
	EXPECT_EQ(kernel->getTellings(), 0u);
}
