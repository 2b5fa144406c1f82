// Classification on several threads: the taxonomy is the one the serial
// classification builds, on every benchmark and hand-worked knowledge base;
// the workers really answer tests ahead of the placement; a cancel or a
// deadline with eight workers busy stops all of them promptly and leaves
// the kernel answering. Run under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DLConceptTaxonomy.h"
#include "dlDag.h"
#include "dlVertex.h"
#include "modelCacheConst.h"
#include "Interruption.h"
#include "Kernel.h"
#include "ParallelClassifier.h"
#include "SubsumptionMemo.h"
#include "Taxonomy.h"
#include "TaxonomyMirror.h"
#include "ThreadPool.h"
#include "dlTBox.h"
#include "ifOptions.h"
#include "abox_fixture.h"
#include "kb_answers.h"
#include "tConcept.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path dl98 = std::filesystem::path(KERROW_CORPUS_DIR) / "dl98";
const std::filesystem::path handWorked = std::filesystem::path(KERROW_SOURCE_DIR) / "tests" / "kb";

std::string fileText(const std::filesystem::path& file)
{
	std::ifstream in(file);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

struct Classified
{
	std::string taxonomy;
	/// tableau tests whose answer the workers had found
	unsigned known = 0;
};

/// KB loaded, to be reasoned with on THREADS threads
std::unique_ptr<ReasoningKernel> kernelOn(const std::string& kb, int threads)
{
	auto kernel = loadLisp(kb);
	EXPECT_FALSE(kernel->getOptions()->setOption("threads", std::to_string(threads)));
	// the helpers from the first entry on, however cheap the entries are
	EXPECT_FALSE(kernel->getOptions()->setOption("parallelEntryMicros", "0"));
	return kernel;
}

/// the taxonomy (without the statistics) of KB classified with THREADS
Classified classify(const std::string& kb, int threads)
{
	auto kernel = kernelOn(kb, threads);
	kernel->classifyKB();
	const DLConceptTaxonomy* tax = kernel->getTBox()->getTaxonomy();
	Classified result;
	std::ostringstream o;
	tax->Taxonomy::print(o);
	result.taxonomy = o.str();
	result.known = tax->getNKnown();
	return result;
}

/// KB classified on one thread and on four: the same taxonomy, and at least
/// LEASTKNOWN tests whose answers the workers had found (WHAT names the case)
void expectParallelTaxonomyIsSerial(const std::string& kb, const std::string& what, unsigned leastKnown)
{
	const Classified serial = classify(kb, 1);
	const Classified parallel = classify(kb, 4);
	EXPECT_EQ(parallel.taxonomy, serial.taxonomy) << what;
	EXPECT_GE(parallel.known, leastKnown) << what << ": answered ahead by the workers";
}

std::vector<std::filesystem::path> lispFiles(const std::filesystem::path& dir)
{
	std::vector<std::filesystem::path> files;
	for (const auto& entry : std::filesystem::directory_iterator(dir))
		if (entry.path().extension() == ".lisp")
			files.push_back(entry.path());
	std::sort(files.begin(), files.end());
	return files;
}

} // namespace

TEST(ParallelClassification, Dl98TaxonomiesAreTheSerialOnes)
{
	if (!std::filesystem::exists(dl98))
		GTEST_SKIP() << "SKIPPED: the DL'98 corpus is not at " << dl98 << "; parallel taxonomies not checked";
	ReasoningKernel::announce = false;
	unsigned known = 0;
	for (const auto& file : lispFiles(dl98))
	{
		const std::string kb = fileText(file);
		const Classified serial = classify(kb, 1);
		EXPECT_EQ(serial.known, 0u) << file.filename() << ": the serial path consults no workers";
		const Classified parallel = classify(kb, 4);
		EXPECT_EQ(parallel.taxonomy, serial.taxonomy) << file.filename();
		known += parallel.known;
	}
	// the workers did answer tests: the comparison is not of two serial runs
	EXPECT_GT(known, 100u);
}

TEST(ParallelClassification, HandWorkedTaxonomiesAreTheSerialOnes)
{
	ReasoningKernel::announce = false;
	for (const auto& file : lispFiles(handWorked))
	{
		// only the knowledge bases whose taxonomy was worked out by hand
		std::filesystem::path answer = file;
		answer.replace_extension(".taxonomy");
		if (!std::filesystem::exists(answer))
			continue;
		const std::string kb = fileText(file);
		EXPECT_EQ(classify(kb, 4).taxonomy, classify(kb, 1).taxonomy) << file.filename();
	}
}

namespace {

/// N primitive names in a chain, each below the previous one: the window
/// of entries searched ahead holds an entry and the entries below it
std::string chain(const std::string& name, int n)
{
	std::string text = "(defprimconcept " + name + "0)\n";
	for (int i = 1; i < n; ++i)
		text += "(defprimconcept " + name + std::to_string(i) + " " + name + std::to_string(i - 1) + ")\n";
	return text;
}

struct SmallKB
{
	const char* what;
	std::string kb;
};

} // namespace

// Knowledge bases built to put related entries into the window the workers
// search ahead of the placement (four entries per worker): definitions found
// equivalent by the bottom-up search, entries below entries searched at the
// same time, empty entries, general axioms, inverse roles, a definition
// cycle.
TEST(ParallelClassification, EntriesSearchedTogetherThatDependOnEachOther)
{
	ReasoningKernel::announce = false;
	const SmallKB cases[] = {
		{ "definitions equivalent to each other and to told chains",
		  chain("A", 40) + "(defconcept D1 (and A3 (some R A5)))\n(defconcept D2 (and (some R A5) A3))\n"
			  "(defconcept D3 (and A4 (some R A5)))\n(defconcept D4 (and A3 (some R A6)))\n"
			  "(defconcept D5 (and A3 (or A8 (some R A5))))\n" },
		{ "empty entries among satisfiable ones",
		  chain("B", 20) + "(defprimconcept X B3)\n(disjoint X B5)\n(defconcept E (and X B7))\n"
			  "(defconcept F (and B2 (all R E) (some R B9)))\n(defconcept G (and B2 (some R B1)))\n" },
		{ "general axioms make every entry search bottom-up",
		  chain("C", 30) + "(implies (some S C2) C10)\n(defconcept H (some S C4))\n(defconcept I (some S C20))\n"
			  "(defconcept J (and C1 (some S C0)))\n(implies C15 (some S C3))\n"
			  "(defconcept U (or C12 C14))\n" },
		{ "inverse roles", chain("D", 24) + "(defprimrole P)\n(defprimrole Q)\n(inverse P Q)\n"
			  "(defconcept K (and D2 (some P (all Q D9))))\n(defconcept L (and D2 D9))\n"
			  "(defconcept M (and D3 (some P (and D5 (all Q D7)))))\n" },
		{ "data ranges", chain("F", 24) + "(defdatarole age)\n(defconcept Adult (and F1 (some age (gt (number 17)))))\n"
			  "(defconcept Old (and F1 (some age (gt (number 64)))))\n"
			  "(defconcept Child (and F1 (all age (lt (number 18))) (some age (or (number 3) (number 70)))))\n" },
		{ "a definition cycle", chain("E", 20) + "(defconcept N (and E3 (some R O)))\n"
			  "(defconcept O (and E4 (some R N)))\n(defconcept T (and E3 (some R (and E4 (some R N)))))\n"
			  "(defconcept V (and E2 (all R (or E5 E6))))\n" },
	};
	for (const SmallKB& c : cases)
	{
		expectParallelTaxonomyIsSerial(c.kb, c.what, 1);
	}
}

namespace {

/// whether SUB [= SUP in KERNEL (classified), by name
bool subsumedIn(ReasoningKernel& kernel, const std::string& sub, const std::string& sup)
{
	std::unique_ptr<DLTree> p(kernel.ensureConceptName(sub)), q(kernel.ensureConceptName(sup));
	bool holds = false;
	EXPECT_FALSE(kernel.isSubsumedBy(p.get(), q.get(), holds)) << sub << " [= " << sup;
	return holds;
}

} // namespace

// Knowledge bases with individuals and nominals are classified by the
// workers too: each tester builds the individuals' nodes in its own graph.
// Every case holds a subsumption (or its absence) worked out by hand that
// only the nominals decide.
TEST(ParallelClassification, KnowledgeBasesWithIndividualsAndNominals)
{
	ReasoningKernel::announce = false;
	struct Case
	{
		const char* what;
		std::string kb;
		const char* sub;
		const char* sup;
		bool holds;
	};
	// a disjunction keeps each knowledge base out of the EL saturation
	const Case cases[] = {
		{ "an ABox beside the concepts",
		  chain("A", 20) + "(defconcept Q (and A3 (some R (or A5 A9))))\n(instance a Q)\n(instance b A7)\n", "Q",
		  "A3", true },
		{ "an existential to an individual of a known type",
		  chain("B", 20) + "(instance x B5)\n(defconcept C (and B2 (some R (one-of x))))\n"
			  "(defconcept D (and B2 (some R B4)))\n(defconcept U (or B7 B8))\n",
		  "C", "D", true },
		{ "... and not the other way round",
		  chain("B", 20) + "(instance x B5)\n(defconcept C (and B2 (some R (one-of x))))\n"
			  "(defconcept D (and B2 (some R B4)))\n(defconcept U (or B7 B8))\n",
		  "D", "C", false },
		{ "two individuals bound a number: three successors are too many",
		  chain("E", 20) + "(instance x E2)\n(instance y E3)\n(defconcept Few (and E1 (all R (one-of x y))))\n"
			  "(defconcept Many (and Few (atleast 3 R)))\n(defconcept U (or E7 E8))\n",
		  "Many", "E19", true },
		{ "an individual's value restriction reaches its neighbours in a concept",
		  chain("G", 20) + "(instance x (all R G7))\n(defconcept H (and G2 (some S (and (one-of x) (some R G1)))))\n"
			  "(defconcept K (and G2 (some S (some R G7))))\n(defconcept U (or G7 G8))\n",
		  "H", "K", true },
	};
	for (const Case& c : cases)
	{
		expectParallelTaxonomyIsSerial(c.kb, c.what, 1);
		for (int threads : {1, 4})
		{
			auto kernel = kernelOn(c.kb, threads);
			kernel->classifyKB();
			EXPECT_EQ(subsumedIn(*kernel, c.sub, c.sup), c.holds)
				<< c.what << ": " << c.sub << " [= " << c.sup << " on " << threads << " threads";
		}
	}
}

namespace {

/// N individuals, each A, B, G, H or K, in an R-chain, with all five below
/// E: each is an E, and each but the last an N, an R-neighbour of an E, by
/// a case analysis of a disjunction of more disjuncts than there are kept
/// models of the ABox, so those tests are fresh ones over the whole ABox,
/// the costly kind the helpers take over
std::string disjunctiveChain(int n)
{
	std::string text = "(defprimconcept E)\n(defprimrole R)\n";
	for (const char* d : { "A", "B", "G", "H", "K" })
		text += std::string("(defprimconcept ") + d + " E)\n";
	text += "(defconcept C (or A B G H K))\n(defconcept D (and C (some R C)))\n(defconcept N (some R E))\n";
	for (int k = 0; k < n; ++k)
	{
		text += "(instance i" + std::to_string(k) + " (or A B G H K))\n";
		if (k > 0)
			text += "(related i" + std::to_string(k - 1) + " R i" + std::to_string(k) + ")\n";
	}
	return text;
}

abox::Names numbered(const std::string& prefix, int from, int to, int step = 1)
{
	abox::Names names;
	for (int k = from; k < to; k += step)
		names.insert(prefix + std::to_string(k));
	return names;
}

std::string nominalNeighbours(int n)
{
	std::string text = "(defprimrole R)\n(defconcept Near (some R (one-of x)))\n(instance x *TOP*)\n"
		"(instance y *TOP*)\n(different x y)\n";
	for (int k = 0; k < n; ++k)
		text += "(related a" + std::to_string(k) + " R " + (k % 2 == 0 ? "x" : "y") + ")\n";
	return text;
}

std::string valuesAlongAssertions(int n)
{
	std::string text = "(defprimconcept X)\n(defprimconcept Y)\n(defprimrole R)\n(defconcept Z (and X Y))\n";
	for (int k = 0; k < n; ++k)
	{
		const std::string a = "a" + std::to_string(k), b = "b" + std::to_string(k);
		text += "(instance " + a + " (all R X))\n(related " + a + " R " + b + ")\n";
		if (k % 3 != 0)
			text += "(instance " + b + " (or Y (and (all R X) Y)))\n";
	}
	return text;
}

} // namespace

// Individuals kept apart in the ABox's model are placed while helpers run
// their searches ahead, each asking a kept model of the ABox of its own;
// where the model merged individuals the placement stays serial. Either
// way the taxonomy is the serial one and the instances are the ones worked
// out by hand.
TEST(ParallelClassification, RealisationOnSeveralThreads)
{
	ReasoningKernel::announce = false;
	struct Case
	{
		const char* what;
		std::string kb;
		const char* cls;
		abox::Names instances;
		/// the individuals are kept apart, so the helpers answer ahead at
		/// least one test of each (more than the few concepts can call for)
		unsigned leastKnown;
	};
	const Case cases[] = {
		{ "a disjunctive ABox: a fresh test for each", disjunctiveChain(80), "D", numbered("i", 0, 79), 80 },
		{ "a disjunctive ABox: a case analysis for each", disjunctiveChain(80), "E", numbered("i", 0, 80), 80 },
		{ "a disjunctive ABox: a case analysis at each one's neighbour", disjunctiveChain(80), "N",
		  numbered("i", 0, 79), 80 },
		{ "value restrictions along role assertions", valuesAlongAssertions(60), "Z", [] {
			 abox::Names n;
			 for (int k = 0; k < 60; ++k)
				 if (k % 3 != 0)
					 n.insert("b" + std::to_string(k));
			 return n;
		 }(),
		  120 },
		{ "an existential to a nominal", nominalNeighbours(70), "Near", numbered("a", 0, 70, 2), 70 },
		{ "an at-most merges two individuals",
		  disjunctiveChain(70) + "(instance j (atmost 1 R))\n(related j R k)\n(related j R l)\n(instance k A)\n", "A",
		  { "k", "l" }, 0 },
	};
	for (const Case& c : cases)
	{
		expectParallelTaxonomyIsSerial(c.kb, c.what, c.leastKnown);
		for (int threads : {1, 4})
		{
			auto kernel = kernelOn(c.kb, threads);
			kernel->realiseKB();
			EXPECT_EQ(abox::instancesOf(*kernel, c.cls), c.instances) << c.what << " on " << threads << " threads";
		}
	}
}

namespace {

/// the samples of MIRROR's neighbours of V, against those of the taxonomy
void expectMirrored(const TaxonomyMirror& mirror, const Taxonomy& tax, const std::string& when)
{
	const TaxonomyMirror::ReadLock reading = mirror.read();
	for (const TaxonomyVertex* v : tax)
	{
		const TaxonomyMirror::Id id = mirror.vertexOf(v->getPrimer());
		ASSERT_NE(id, TaxonomyMirror::none) << v->getPrimer()->getName() << " " << when;
		EXPECT_EQ(mirror.sample(id), v->getPrimer()) << when;
		for (bool up : {true, false})
		{
			std::set<const ClassifiableEntry*> expected, mirrored;
			for (const TaxonomyVertex* u : v->neighbour(up))
				expected.insert(u->getPrimer());
			for (TaxonomyMirror::Id u : mirror.neighbour(id, up))
				mirrored.insert(mirror.sample(u));
			EXPECT_EQ(mirrored, expected) << v->getPrimer()->getName() << (up ? " parents " : " children ") << when;
		}
	}
}

} // namespace

// The mirror the workers search over follows the taxonomy entry by entry:
// new vertices, the links of their neighbours, and synonyms, which join the
// vertex of the entry they stand for.
TEST(ParallelClassification, TheMirrorFollowsTheTaxonomyEntryByEntry)
{
	TConcept top("TOP"), bottom("BOTTOM"), a("A"), b("B"), c("C"), d("D"), e("E"), sameAsB("SameAsB");
	b.addToldSubsumer(&a);
	c.addToldSubsumer(&a);
	d.addToldSubsumer(&b);
	d.addToldSubsumer(&c);
	e.addToldSubsumer(&d);
	sameAsB.setSynonym(&b);
	Taxonomy tax(&top, &bottom);
	TaxonomyMirror mirror(tax);
	expectMirrored(mirror, tax, "at the start");
	for (TConcept* entry : {&a, &b, &c, &d, &e, &sameAsB})
	{
		tax.classifyEntry(entry);
		mirror.placed(entry);
		expectMirrored(mirror, tax, std::string("after ") + entry->getName());
	}
	const TaxonomyMirror::ReadLock reading = mirror.read();
	EXPECT_EQ(mirror.vertexOf(&sameAsB), mirror.vertexOf(&b));
	EXPECT_EQ(mirror.neighbour(mirror.vertexOf(&d), true).size(), 2u) << "below B and C";
	// a mirror made of the finished taxonomy is the same
	TaxonomyMirror late(tax);
	expectMirrored(late, tax, "made at the end");
	tax.detachEntries();
}

// With several threads, the helpers join only once placing an entry takes
// longer than the option says: a knowledge base of cheap entries is
// classified on the calling thread alone, the same one with the helpers
// from the start answers ahead; both give the serial taxonomy.
TEST(ParallelClassification, CheapEntriesArePlacedWithoutHelpers)
{
	ReasoningKernel::announce = false;
	// a disjunction keeps the knowledge base out of the EL saturation
	std::string kb = chain("A", 10);
	for (int i = 0; i < 80; ++i)
		kb += "(defconcept D" + std::to_string(i) + " (and A" + std::to_string(i % 10) + " (some R (or A"
			+ std::to_string((i * 7) % 10) + " A" + std::to_string((i * 3) % 10) + "))))\n";
	auto classifyWith = [&](const char* micros) {
		auto kernel = loadLisp(kb);
		EXPECT_FALSE(kernel->getOptions()->setOption("threads", "4"));
		EXPECT_FALSE(kernel->getOptions()->setOption("parallelEntryMicros", micros));
		kernel->classifyKB();
		std::ostringstream o;
		kernel->getTBox()->getTaxonomy()->Taxonomy::print(o);
		return std::make_pair(o.str(), kernel->getTBox()->getTaxonomy()->getNKnown());
	};
	const std::string serial = classify(kb, 1).taxonomy;
	// no entry of this knowledge base takes ten seconds to place
	const auto alone = classifyWith("10000000");
	EXPECT_EQ(alone.first, serial);
	EXPECT_EQ(alone.second, 0u) << "no helper ran ahead";
	const auto helped = classifyWith("0");
	EXPECT_EQ(helped.first, serial);
	EXPECT_GT(helped.second, 0u) << "the helpers answered ahead";
}

TEST(ParallelClassification, SubsumptionMemoKeepsBothDirectionsApart)
{
	auto kernel = loadLisp("(defprimconcept A)\n(defprimconcept B A)\n");
	kernel->preprocessKB();
	TBox& tbox = *kernel->getTBox();
	TreePtr ta(kernel->ensureConceptName("A")), tb(kernel->ensureConceptName("B"));
	const TConcept* a = tbox.getConcept(ta.get());
	const TConcept* b = tbox.getConcept(tb.get());
	SubsumptionMemo memo;
	EXPECT_EQ(memo.find(b, a), SubsumptionMemo::unknown);
	memo.add(b, a, true);
	EXPECT_EQ(memo.find(b, a), SubsumptionMemo::yes);
	EXPECT_EQ(memo.find(a, b), SubsumptionMemo::unknown) << "A [= B is another question than B [= A";
	memo.add(a, b, false);
	EXPECT_EQ(memo.find(a, b), SubsumptionMemo::no);
	EXPECT_EQ(memo.find(b, a), SubsumptionMemo::yes);
	memo.clear();
	EXPECT_EQ(memo.find(b, a), SubsumptionMemo::unknown);
}

// A model cache slot is filled once: the second tester's cache is dropped
// (freed: the sanitizer build sees a leak otherwise) and the first returned.
TEST(ParallelClassification, APublishedCacheStaysAndALaterOneIsDropped)
{
	auto kernel = loadLisp("(defprimconcept A)\n");
	kernel->preprocessKB();
	DLDag& dag = kernel->getTBox()->getDag();
	TreePtr ta(kernel->ensureConceptName("A"));
	const DagIndex p = kernel->getTBox()->getConcept(ta.get())->nameIndex;
	dag.setCache(p, nullptr);
	modelCacheInterface* first = new modelCacheConst(true);
	EXPECT_EQ(dag.publishCache(p, first), first);
	EXPECT_EQ(dag.publishCache(p, new modelCacheConst(false)), first);
	EXPECT_EQ(dag.getCache(p), first);
	EXPECT_EQ(dag.getCache(dagNegate(p)) == first, false) << "each polarity has its own slot";
}

TEST(ParallelClassification, AFrozenDagRefusesNewVertices)
{
	auto kernel = loadLisp("(defprimconcept A)\n(defprimconcept B)\n(defprimrole R)\n");
	kernel->preprocessKB();
	DLDag& dag = kernel->getTBox()->getDag();
	const unsigned size = dag.size();
	dag.setFrozen(true);
	EXPECT_THROW(dag.directAdd(new DLVertex(dtAnd)), EKerrow);
	EXPECT_EQ(dag.size(), size);
	dag.setFrozen(false);
	dag.directAdd(new DLVertex(dtAnd));
	EXPECT_EQ(dag.size(), size + 1);
}

TEST(ParallelClassification, ThreadPoolRunsEveryIndexOnceAndSurvivesAFailure)
{
	EXPECT_EQ(ThreadPool::workersFor(3), 3u);
	EXPECT_EQ(ThreadPool::workersFor(-2), 1u);
	EXPECT_EQ(ThreadPool::workersFor(0), std::max(1u, std::thread::hardware_concurrency()));
	ThreadPool pool(4);
	ASSERT_EQ(pool.size(), 4u);
	for (std::size_t n : { std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(1000) })
	{
		std::vector<std::atomic<int>> runs(n);
		std::atomic<bool> badWorker{false};
		pool.run(n, [&](unsigned worker, std::size_t i) {
			if (worker >= pool.size())
				badWorker = true;
			++runs[i];
		});
		for (std::size_t i = 0; i < n; ++i)
			EXPECT_EQ(runs[i].load(), 1) << "index " << i << " of " << n;
		EXPECT_FALSE(badWorker);
	}
	// a task that throws: its exception comes out, the stop runs once, no
	// index is handed out long after, and the pool takes the next job
	// (the tasks after the failing one wait for the stop, so that a loaded
	// machine cannot let the other workers run the whole job before the
	// failing one is scheduled again)
	std::atomic<int> stops{0}, started{0};
	const auto waitForStop = [&] {
		const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (stops.load() == 0 && std::chrono::steady_clock::now() < giveUp)
			std::this_thread::yield();
	};
	EXPECT_THROW(pool.run(
					 100000,
					 [&](unsigned, std::size_t i) {
						 ++started;
						 if (i == 10)
							 throw EKerrowCancelled();
						 if (i > 10)
							 waitForStop();
					 },
					 [&] { ++stops; }),
		EKerrowCancelled);
	EXPECT_EQ(stops.load(), 1);
	EXPECT_LT(started.load(), 1000);
	std::atomic<int> after{0};
	pool.run(10, [&](unsigned, std::size_t) { ++after; });
	EXPECT_EQ(after.load(), 10);
	// one call on every worker, the calling thread as worker 0, even when
	// the calls wait for each other (none may run twice on one thread)
	std::vector<std::atomic<int>> calls(pool.size());
	std::atomic<unsigned> arrived{0};
	std::thread::id caller;
	pool.runOnEach([&](unsigned worker, std::size_t i) {
		EXPECT_EQ(i, worker);
		++calls[worker];
		if (worker == 0)
			caller = std::this_thread::get_id();
		++arrived;
		while (arrived.load() < pool.size())
			std::this_thread::yield();
	});
	for (unsigned w = 0; w < pool.size(); ++w)
		EXPECT_EQ(calls[w].load(), 1) << "worker " << w;
	EXPECT_EQ(caller, std::this_thread::get_id());
	EXPECT_THROW(pool.runOnEach([&](unsigned worker, std::size_t) {
		if (worker == 2)
			throw EKerrowCancelled();
	}),
		EKerrowCancelled);
	after = 0;
	pool.run(10, [&](unsigned, std::size_t) { ++after; });
	EXPECT_EQ(after.load(), 10);
}

namespace {

/// sixteen pigeonholes of ten holes, each on a role of its own (so no cache
/// answers one from another): each takes minutes to refute, so every one of
/// eight workers is busy in one; with easy questions beside them
std::string busyKB()
{
	std::string text;
	for (int i = 0; i < 10; ++i)
		text += "(defprimconcept H" + std::to_string(i) + ")\n";
	for (int k = 0; k < 16; ++k)
		text += pigeons("Hard" + std::to_string(k), "R" + std::to_string(k), 11, 10);
	text += pigeons("P4", "S", 5, 4) + pigeons("S4", "S", 4, 4);
	text += "(defprimconcept B)\n(defprimconcept A B)\n";
	return text;
}

/// what a stopped classification must leave, and the next answers
void expectStoppedAndUsable(ReasoningKernel& kernel)
{
	EXPECT_EQ(kernel.getStatus(), ksCChecked);
	EXPECT_FALSE(kernel.isReasoning());
	EXPECT_EQ(kernel.getTBox()->getTaxonomy(), nullptr);
	for (TConcept* p : kernel.getTBox()->getConcepts())
		EXPECT_EQ(p->getTaxVertex(), nullptr) << p->getName();
	EXPECT_FALSE(kernel.getTBox()->getDag().isFrozen());
	kernel.setTimeout(0);
	EXPECT_FALSE(satisfiable(kernel, "P4"));
	EXPECT_TRUE(satisfiable(kernel, "S4"));
	TreePtr a(kernel.ensureConceptName("A")), b(kernel.ensureConceptName("B"));
	bool subsumed = false;
	EXPECT_FALSE(kernel.isSubsumedBy(a.get(), b.get(), subsumed));
	EXPECT_TRUE(subsumed);
	EXPECT_FALSE(kernel.isSubsumedBy(b.get(), a.get(), subsumed));
	EXPECT_FALSE(subsumed);
}

double secondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

std::unique_ptr<ReasoningKernel> busyKernel()
{
	ReasoningKernel::announce = false;
	auto kernel = kernelOn(busyKB(), 8);
	kernel->preprocessKB();
	return kernel;
}

} // namespace

TEST(ParallelClassification, ADeadlineStopsEightBusyWorkers)
{
	auto kernel = busyKernel();
	const unsigned long deadlineMs = 400;
	kernel->setTimeout(deadlineMs);
	const Clock::time_point start = Clock::now();
	EXPECT_THROW(kernel->classifyKB(), EKerrowTimeout);
	const double took = secondsSince(start);
	EXPECT_GE(took, 0.9 * deadlineMs / 1000) << "stopped before its deadline";
	// every worker polls its own copy of the deadline: none runs on (unstopped,
	// the classification takes minutes; the second of room is for a loaded machine)
	EXPECT_LT(took, deadlineMs / 1000.0 + 1.0);
	expectStoppedAndUsable(*kernel);
}

TEST(ParallelClassification, ACancelStopsEightBusyWorkers)
{
	auto kernel = busyKernel();
	std::atomic<bool> done{false};
	Clock::time_point cancelled;
	std::thread canceller([&] {
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
		// a cancel before the call has started is meant for no call: repeat it
		while (!done.load())
		{
			cancelled = Clock::now();
			kernel->cancel();
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
	});
	const Clock::time_point start = Clock::now();
	EXPECT_THROW(kernel->classifyKB(), EKerrowCancelled);
	const Clock::time_point end = Clock::now();
	done = true;
	canceller.join();
	EXPECT_LT(std::chrono::duration<double>(end - start).count(), 2.5);
	EXPECT_LT(std::chrono::duration<double>(end - cancelled).count(), 0.5) << "the workers ran on after the cancel";
	expectStoppedAndUsable(*kernel);
}

// A deadline stops the helpers of the realisation too, each with a kept
// model of the ABox of its own, and leaves no taxonomy behind.
TEST(ParallelClassification, ADeadlineStopsEightBusyHelpersOfTheRealisation)
{
	ReasoningKernel::announce = false;
	// unstopped, the placement of the 4,000 individuals takes seconds on
	// eight threads: each one's N is a fresh test over the whole ABox
	auto kernel = kernelOn(disjunctiveChain(4000), 8);
	kernel->preprocessKB();
	const unsigned long deadlineMs = 300;
	kernel->setTimeout(deadlineMs);
	const Clock::time_point start = Clock::now();
	EXPECT_THROW(kernel->realiseKB(), EKerrowTimeout);
	EXPECT_LT(secondsSince(start), deadlineMs / 1000.0 + 1.0) << "a helper ran on after the deadline";
	EXPECT_EQ(kernel->getTBox()->getTaxonomy(), nullptr);
	for (TIndividual* p : kernel->getTBox()->getIndividuals())
		EXPECT_EQ(p->getTaxVertex(), nullptr) << p->getName();
	EXPECT_FALSE(kernel->getTBox()->getDag().isFrozen());
	kernel->setTimeout(0);
	TreePtr c(kernel->ensureConceptName("C")), d(kernel->ensureConceptName("D"));
	bool subsumed = false;
	EXPECT_FALSE(kernel->isSubsumedBy(d.get(), c.get(), subsumed));
	EXPECT_TRUE(subsumed);
}
