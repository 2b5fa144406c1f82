// Deadlines, cancellation and the memory budget of reasoning calls: a call that
// would run for minutes stops soon after its deadline (or a cancel from
// another thread) with one exception type, and the same kernel answers the
// next questions right.
//
// The hard knowledge base is a pigeonhole: Pn puts n+1 R-successors into n
// holes, each hole holding at most one, so Pn is unsatisfiable, and the
// tableau needs time exponential in n to see it (P8 takes seconds, P10
// minutes). P4 is the same refutation at a size answered at once, and S4
// (four pigeons, four holes) is satisfiable.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DataTypeCenter.h"
#include "Interruption.h"
#include "dlTBox.h"
#include "ifOptions.h"
#include "kb_answers.h"
#include "tConcept.h"

namespace {

using Clock = std::chrono::steady_clock;

/// the hard concept P10 beside the easy P4 and S4, and a small told hierarchy
std::string hardKB()
{
	std::string text;
	for (int i = 0; i < 10; ++i)
		text += "(defprimconcept H" + std::to_string(i) + ")\n";
	text += pigeons("P10", "R", 11, 10) + pigeons("P4", "R", 5, 4) + pigeons("S4", "R", 4, 4);
	text += "(defprimconcept B)\n(defprimconcept A B)\n";
	return text;
}

/// the same with an individual that must be a P10: the consistency test is the hard call
std::string hardABox() { return hardKB() + "(instance a P10)\n"; }

/// the answers of the easy questions, asked after a stopped call
void expectRightAnswers(ReasoningKernel& kernel)
{
	EXPECT_FALSE(satisfiable(kernel, "P4"));
	EXPECT_TRUE(satisfiable(kernel, "S4"));
	TreePtr a(kernel.ensureConceptName("A")), b(kernel.ensureConceptName("B"));
	bool subsumed = false;
	EXPECT_FALSE(kernel.isSubsumedBy(a.get(), b.get(), subsumed));
	EXPECT_TRUE(subsumed);
	EXPECT_FALSE(kernel.isSubsumedBy(b.get(), a.get(), subsumed));
	EXPECT_FALSE(subsumed);
}

struct HardCall
{
	const char* name;
	std::string (*kb)();
	std::function<void(ReasoningKernel&)> call;
	/// the status a stopped call leaves
	KernelStatus statusAfter;
};

const HardCall hardCalls[] = {
	{ "satisfiability", hardKB, [](ReasoningKernel& k) { satisfiable(k, "P10"); }, ksCChecked },
	{ "subsumption", hardKB,
	  [](ReasoningKernel& k) {
		  TreePtr p(k.ensureConceptName("P10")), h(k.ensureConceptName("H0"));
		  bool result = false;
		  k.isSubsumedBy(p.get(), h.get(), result);
	  },
	  ksCChecked },
	{ "complex query", hardKB,
	  [](ReasoningKernel& k) {
		  TreePtr q(ReasoningKernel::SimpleExpression(AND, k.ensureConceptName("P10"), k.ensureConceptName("B")));
		  bool result = false;
		  k.isSatisfiable(q.get(), result);
	  },
	  ksCChecked },
	{ "classification", hardKB, [](ReasoningKernel& k) { k.classifyKB(); }, ksCChecked },
	{ "consistency", hardABox, [](ReasoningKernel& k) { k.processKB(ksCChecked); }, ksLoading },
};

/// what a stopped call must leave: the status, no partial taxonomy
void expectStoppedCleanly(ReasoningKernel& kernel, const HardCall& c)
{
	EXPECT_EQ(kernel.getStatus(), c.statusAfter) << c.name;
	EXPECT_FALSE(kernel.isReasoning()) << c.name;
	EXPECT_EQ(kernel.getTBox()->getTaxonomy(), nullptr) << c.name;
	for (TConcept* p : kernel.getTBox()->getConcepts())
		EXPECT_EQ(p->getTaxVertex(), nullptr) << c.name << ": " << p->getName();
}

double secondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

/// a stop must reach the calling thread alone and every worker of eight
const unsigned threadCounts[] = { 1, 8 };

} // namespace

TEST(Deadline, HardCallsStopWithinTheirDeadlineAndTheKernelAnswersAfterwards)
{
	const unsigned long deadlineMs = 300;
	for (unsigned threads : threadCounts)
	for (const HardCall& c : hardCalls)
	{
		SCOPED_TRACE("threads " + std::to_string(threads));
		auto kernel = loadLisp(c.kb());
		kernel->setThreads(threads);
		kernel->setTimeout(deadlineMs);
		EXPECT_EQ(kernel->getTimeout(), deadlineMs);
		const Clock::time_point start = Clock::now();
		EXPECT_THROW(c.call(*kernel), EKerrowTimeout) << c.name;
		const double took = secondsSince(start);
		// each call runs for minutes unless stopped; the second of room is for
		// a loaded machine, where eight workers wait their turn on two cores
		EXPECT_LT(took, deadlineMs / 1000.0 + 1.0) << c.name;
		EXPECT_GE(took, 0.9 * deadlineMs / 1000) << c.name << ": stopped before its deadline";
		expectStoppedCleanly(*kernel, c);
		// the next call runs under the same time-out and answers
		if (c.statusAfter == ksLoading)
			EXPECT_THROW(kernel->processKB(ksCChecked), EKerrowTimeout) << "the consistency test runs again";
		else
			expectRightAnswers(*kernel);
	}
}

TEST(Deadline, AStoppedConsistencyTestRunsAgainAndAnswers)
{
	// a P6 individual takes a fraction of a second: stopped early, then answered
	std::string text;
	for (int i = 0; i < 6; ++i)
		text += "(defprimconcept H" + std::to_string(i) + ")\n";
	text += pigeons("P6", "R", 7, 6) + "(instance a P6)\n";
	auto kernel = loadLisp(text);
	// the stop must come in the consistency test, after preprocessing (a stop
	// there tells the knowledge base again): a slow build may need a longer
	// time-out for preprocessing to end first
	for (unsigned long timeout = 1;; timeout *= 2)
	{
		ASSERT_LT(timeout, 10000u) << "preprocessing never ended before the deadline";
		kernel->setTimeout(timeout);
		const unsigned tellings = kernel->getTellings();
		EXPECT_THROW(kernel->processKB(ksCChecked), EKerrowTimeout);
		if (kernel->getTellings() == tellings)
			break;
	}
	EXPECT_EQ(kernel->getStatus(), ksLoading);
	// the TBox is prepared: an axiom now would not reach the reasoning
	TreePtr h0(kernel->ensureConceptName("H0")), h1(kernel->ensureConceptName("H1"));
	EXPECT_THROW(kernel->impliesConcepts(clone(h0.get()), clone(h1.get())), EKerrowLateTell);
	kernel->setTimeout(0);
	kernel->processKB(ksCChecked);
	EXPECT_EQ(kernel->getStatus(), ksCChecked);
	EXPECT_FALSE(kernel->isKBConsistent());
}

TEST(Deadline, AStoppedSaturationIsDroppedAndTheNextClassificationIsComplete)
{
	// an EL knowledge base, classified by saturation: Di = Pi and some R P(i+1)
	std::string text;
	for (int i = 0; i < 4000; ++i)
		text += "(defconcept D" + std::to_string(i) + " (and P" + std::to_string(i) + " (some R P"
			+ std::to_string(i + 1) + ")))\n";
	text += "(defconcept E (and P3 (some R P4) Q))\n";
	auto kernel = loadLisp(text);
	kernel->preprocessKB();
	kernel->setTimeout(1);
	EXPECT_THROW(kernel->classifyKB(), EKerrowTimeout);
	EXPECT_EQ(kernel->getStatus(), ksCChecked);
	EXPECT_EQ(kernel->getTBox()->getTaxonomy(), nullptr);
	kernel->setTimeout(0);
	kernel->classifyKB();
	TreePtr e(kernel->ensureConceptName("E")), d3(kernel->ensureConceptName("D3"));
	bool subsumed = false;
	EXPECT_FALSE(kernel->isSubsumedBy(e.get(), d3.get(), subsumed));
	EXPECT_TRUE(subsumed);
	const TaxonomyVertex* vertex = kernel->getTBox()->getConcept(e.get())->getTaxVertex();
	ASSERT_NE(vertex, nullptr);
	std::vector<std::string> parents;
	for (auto p = vertex->begin(true); p != vertex->end(true); ++p)
		parents.push_back((*p)->getPrimer()->getName());
	std::sort(parents.begin(), parents.end());
	EXPECT_EQ(parents, (std::vector<std::string>{ "D3", "Q" }));
}

TEST(Deadline, AStoppedRealisationIsDroppedAndTheNextOneIsComplete)
{
	// a is a B or a P6 pigeonhole, which has no model: realising a refutes the
	// pigeonhole on the kept model of the ABox, a fraction of a second
	std::string text;
	for (int i = 0; i < 6; ++i)
		text += "(defprimconcept H" + std::to_string(i) + ")\n";
	std::string p6 = pigeons("P", "R", 7, 6);
	const std::string body = p6.substr(p6.find("(and"), p6.rfind(')') - p6.find("(and"));
	text += "(defprimconcept B)\n(defprimconcept C)\n(instance a (or " + body + " B))\n(instance b C)\n";
	auto kernel = loadLisp(text);
	kernel->preprocessKB();
	kernel->setTimeout(5);
	EXPECT_THROW(kernel->realiseKB(), EKerrowStopped);
	EXPECT_EQ(kernel->getStatus(), ksCChecked);
	kernel->setTimeout(0);
	kernel->realiseKB();
	TreePtr a(kernel->ensureSingletonName("a")), b(kernel->ensureSingletonName("b"));
	TreePtr B(kernel->ensureConceptName("B")), C(kernel->ensureConceptName("C"));
	bool instance = false;
	EXPECT_FALSE(kernel->isInstance(a.get(), B.get(), instance));
	EXPECT_TRUE(instance);
	EXPECT_FALSE(kernel->isInstance(a.get(), C.get(), instance));
	EXPECT_FALSE(instance);
	EXPECT_FALSE(kernel->isInstance(b.get(), C.get(), instance));
	EXPECT_TRUE(instance);
}

TEST(Deadline, CancelFromAnotherThreadStopsEachHardCall)
{
	for (unsigned threads : threadCounts)
	for (const HardCall& c : hardCalls)
	{
		SCOPED_TRACE("threads " + std::to_string(threads));
		auto kernel = loadLisp(c.kb());
		kernel->setThreads(threads);
		std::atomic<bool> done{ false };
		// a cancel before the call has started is meant for no call: repeat it
		std::thread canceller([&] {
			while (!done.load())
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
				kernel->cancel();
			}
		});
		const Clock::time_point start = Clock::now();
		try
		{
			c.call(*kernel);
			ADD_FAILURE() << c.name << ": not stopped";
		}
		catch (const EKerrowStopped& e)
		{
			EXPECT_NE(dynamic_cast<const EKerrowCancelled*>(&e), nullptr) << c.name << ": " << e.what();
		}
		done = true;
		canceller.join();
		EXPECT_LT(secondsSince(start), 2.0) << c.name;
		expectStoppedCleanly(*kernel, c);
		if (c.statusAfter != ksLoading)
			expectRightAnswers(*kernel);
	}
}

TEST(Deadline, ACancelWithNoCallRunningStopsNothing)
{
	auto kernel = loadLisp(hardKB());
	kernel->cancel();
	expectRightAnswers(*kernel);
}

TEST(Deadline, AProgramDeadlineBoundsEveryCallUntilCleared)
{
	auto kernel = loadLisp(hardKB());
	kernel->setDeadline(Clock::now() - std::chrono::milliseconds(1));
	TreePtr p(kernel->ensureConceptName("P4"));
	bool result = true;
	EXPECT_THROW(kernel->isSatisfiable(p.get(), result), EKerrowTimeout);
	EXPECT_EQ(kernel->getStatus(), ksLoading);
	kernel->clearDeadline();
	expectRightAnswers(*kernel);
}

TEST(Deadline, TheTimeoutOptionIsTheOneSetTimeoutWrites)
{
	ReasoningKernel kernel;
	EXPECT_EQ(kernel.getTimeout(), 0u);
	kernel.setTimeout(1234);
	EXPECT_EQ(kernel.getOptions()->getInteger("timeout"), 1234);
	// longer than the option can hold is as good as no limit: the largest
	kernel.setTimeout(1ul << 40);
	EXPECT_EQ(kernel.getTimeout(), 2147483647u);
}

TEST(Deadline, TheThreadsOptionIsTheOneSetThreadsWrites)
{
	ReasoningKernel kernel;
	EXPECT_EQ(kernel.getThreads(), 1u) << "the calling thread alone by default";
	for (unsigned n : { 4u, 0u, 1u })
	{
		kernel.setThreads(n);
		EXPECT_EQ(kernel.getOptions()->getInteger("threads"), static_cast<int>(n));
		EXPECT_EQ(kernel.getThreads(), n);
	}
	// more than the option can hold is capped there
	kernel.setThreads(4000000000u);
	EXPECT_EQ(kernel.getThreads(), 2147483647u);
}

TEST(MemoryBudget, AReachedBudgetStopsTheTableauAndTheKernelGoesOn)
{
	auto kernel = loadLisp(hardKB());
	// any process is larger than 1 MiB: the budget is reached at its first look
	EXPECT_FALSE(kernel->getOptions()->setOption("memoryLimit", "1"));
	TreePtr p(kernel->ensureConceptName("P10"));
	bool result = true;
	try
	{
		kernel->isSatisfiable(p.get(), result);
		FAIL() << "no out-of-memory stop";
	}
	catch (const EKerrowOutOfMemory& e)
	{
		EXPECT_STREQ(e.what(), "Kerrow Kernel: out of memory while testing satisfiability "
							   "(the memory budget of 1 MiB is reached)");
		EXPECT_TRUE(e.kernelUsable());
	}
	EXPECT_EQ(kernel->getStatus(), ksCChecked);
	EXPECT_FALSE(kernel->getOptions()->setOption("memoryLimit", "0"));
	expectRightAnswers(*kernel);
}

TEST(MemoryBudget, ABudgetReachedInsideOneRuleStopsTheTest)
{
	// one at-least rule makes 99000 nodes on each role: the budget is seen
	// while the graph grows, not only between rules
	std::string text = hardKB() + "(defconcept Big (and";
	for (const char* r : { "R1", "R2", "R3" })
		text += std::string(" (at-least 99000 ") + r + ") (at-most 99000 " + r + ")";
	text += "))\n";
	auto kernel = loadLisp(text);
	kernel->preprocessKB();
	const std::size_t budgetMiB = (residentMemoryBytes() >> 20) + 40;
	EXPECT_FALSE(kernel->getOptions()->setOption("memoryLimit", std::to_string(budgetMiB)));
	TreePtr big(kernel->ensureConceptName("Big"));
	bool result = false;
	EXPECT_THROW(kernel->isSatisfiable(big.get(), result), EKerrowOutOfMemory);
	EXPECT_LT(residentMemoryBytes() >> 20, budgetMiB + 40) << "stopped soon after the budget";
	EXPECT_FALSE(kernel->getOptions()->setOption("memoryLimit", "0"));
	expectRightAnswers(*kernel);
}

TEST(MemoryBudget, ABudgetReachedInPreprocessingAsksForClearing)
{
	// enough concepts that the DAG grows past a few of its memory looks
	std::string text;
	for (int i = 0; i < 5000; ++i)
		text += "(defconcept C" + std::to_string(i) + " (and D" + std::to_string(i) + " (some R D"
			+ std::to_string(i + 1) + ")))\n";
	auto kernel = loadLisp(text);
	EXPECT_FALSE(kernel->getOptions()->setOption("memoryLimit", "1"));
	try
	{
		kernel->processKB(ksCChecked);
		FAIL() << "no out-of-memory stop";
	}
	catch (const EKerrowOutOfMemory& e)
	{
		EXPECT_STREQ(e.what(), "Kerrow Kernel: out of memory while preprocessing "
							   "(the memory budget of 1 MiB is reached); the knowledge base must be cleared");
		EXPECT_FALSE(e.kernelUsable());
	}
	// every later call says so
	try
	{
		kernel->processKB(ksCChecked);
		FAIL() << "a half-preprocessed knowledge base was used";
	}
	catch (const EKerrow& e)
	{
		EXPECT_NE(std::string(e.what()).find("must be cleared"), std::string::npos) << e.what();
	}
	EXPECT_FALSE(kernel->clearKB());
	EXPECT_FALSE(kernel->getOptions()->setOption("memoryLimit", "0"));
	std::istringstream in("(defprimconcept A)\n(defconcept B (and A (not A)))\n");
	DLLispParser parser(&in, kernel.get());
	parser.Parse();
	EXPECT_TRUE(satisfiable(*kernel, "A"));
	EXPECT_FALSE(satisfiable(*kernel, "B"));
}

TEST(MemoryBudget, TheOutOfMemoryTextNamesPhaseBudgetAndWhetherToClear)
{
	const struct
	{
		const char* phase;
		bool usable;
		unsigned long budget;
		const char* text;
	} cases[] = {
		{ "classifying", true, 0, "Kerrow Kernel: out of memory while classifying" },
		{ "preprocessing", false, 0,
		  "Kerrow Kernel: out of memory while preprocessing; the knowledge base must be cleared" },
		{ "realising", true, 512,
		  "Kerrow Kernel: out of memory while realising (the memory budget of 512 MiB is reached)" },
	};
	for (const auto& c : cases)
	{
		const EKerrowOutOfMemory e(c.phase, c.usable, c.budget);
		EXPECT_STREQ(e.what(), c.text);
		EXPECT_EQ(e.kernelUsable(), c.usable);
		EXPECT_EQ(e.budgetMiB(), c.budget);
		// callers that only know allocation failures see it as one
		EXPECT_NE(dynamic_cast<const std::bad_alloc*>(&e), nullptr);
	}
}

#if !defined(__SANITIZE_ADDRESS__)
#include <sys/resource.h>

namespace {

/// the process's address space limited to what it uses now and EXTRA_MIB more
class AddressSpaceLimit
{
	rlimit saved{};

public:
	explicit AddressSpaceLimit(std::size_t extraMiB)
	{
		getrlimit(RLIMIT_AS, &saved);
		std::size_t used = 0;
		if (std::FILE* f = std::fopen("/proc/self/statm", "r"))
		{
			unsigned long pages = 0;
			if (std::fscanf(f, "%lu", &pages) == 1)
				used = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
			std::fclose(f);
		}
		rlimit limited = saved;
		limited.rlim_cur = used + (extraMiB << 20);
		setrlimit(RLIMIT_AS, &limited);
	}
	~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved); }
};

} // namespace

TEST(MemoryBudget, RunningOutOfMemoryInTheTableauNamesThePhaseAndTheKernelGoesOn)
{
	// three roles with 99000 successors each: some hundred MiB of graph
	std::string text = hardKB() + "(defconcept Big (and";
	for (const char* r : { "R1", "R2", "R3" })
		text += std::string(" (at-least 99000 ") + r + ") (at-most 99000 " + r + ")";
	text += "))\n";
	auto kernel = loadLisp(text);
	kernel->preprocessKB();
	TreePtr big(kernel->ensureConceptName("Big"));
	bool result = false;
	try
	{
		AddressSpaceLimit limit(64);
		kernel->isSatisfiable(big.get(), result);
		FAIL() << "Big fits into 64 MiB more";
	}
	catch (const EKerrowOutOfMemory& e)
	{
		EXPECT_STREQ(e.what(), "Kerrow Kernel: out of memory while testing satisfiability");
		EXPECT_TRUE(e.kernelUsable());
	}
	expectRightAnswers(*kernel);
	EXPECT_FALSE(kernel->isSatisfiable(big.get(), result));
	EXPECT_TRUE(result);
}
#endif

// Asymmetry asked on a scratch kernel told a large knowledge base again: a
// cancel that lands in the scratch's tests stops the call, and the kernel
// (whose tells and datatype entries the scratch borrowed) answers afterwards
TEST(Deadline, ACancelledScratchTestLeavesTheKernelItsOwn)
{
	std::string text = "(defprimrole T)(domain T (or E F))(range T (or F G))(disjoint E F G)"
					   "(implies F (all T (not F)))(defdatarole D)(implies A (some D (gt (number 5))))";
	for (int i = 0; i < 10000; ++i)
		text += "(implies C" + std::to_string(i) + " (and A (some R C" + std::to_string((7 * i + 1) % 50) + ")))";
	auto kernel = loadLisp(text);
	kernel->keepTellsAfterPreparation(true);
	TreePtr T(kernel->ensureRoleName("T"));
	// preprocessed and the cheap tests cached: what is left is the scratch's
	bool chain = false;
	TreePtr twoSteps(ReasoningKernel::ComplexExpression(EXISTS, 0, clone(T.get()),
		ReasoningKernel::ComplexExpression(EXISTS, 0, clone(T.get()), ReasoningKernel::Top())));
	ASSERT_FALSE(kernel->isSatisfiable(twoSteps.get(), chain));
	std::atomic<bool> done{ false };
	std::thread canceller([&] {
		while (!done.load())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
			kernel->cancel();
		}
	});
	bool asymmetric = false;
	bool stopped = false;
	try
	{
		ASSERT_FALSE(kernel->isAntiSymmetric(T.get(), asymmetric));
	}
	catch (const EKerrowStopped&)
	{
		stopped = true;
	}
	done = true;
	canceller.join();
	EXPECT_TRUE(stopped || asymmetric);
	asymmetric = false;
	ASSERT_FALSE(kernel->isAntiSymmetric(T.get(), asymmetric));
	EXPECT_TRUE(asymmetric);
	TreePtr query(ReasoningKernel::SimpleExpression(AND, kernel->ensureConceptName("C7"),
		ReasoningKernel::ComplexExpression(FORALL, 0, kernel->ensureDataRoleName("D"),
			createSNFNot(kernel->getDataTypeCenter()->getNumberType()))));
	bool satisfiable = true;
	ASSERT_FALSE(kernel->isSatisfiable(query.get(), satisfiable));
	EXPECT_FALSE(satisfiable);
}
