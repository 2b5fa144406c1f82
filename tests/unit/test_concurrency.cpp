// Kernels reasoning at once, each on its own thread: eight kernels on eight
// different benchmark knowledge bases build the taxonomies they build alone,
// and a kernel whose calls move from thread to thread answers as it does on
// one. One kernel classifying on four threads builds, for every knowledge base
// of the suite, the taxonomy it builds on one, and a cancel stops eight. Run
// under ThreadSanitizer by the test command, where a state shared between
// kernels or between the threads of one shows as a data race even when the
// answers come out right.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Kernel.h"
#include "Taxonomy.h"
#include "DLConceptTaxonomy.h"
#include "dlTBox.h"
#include "dltree.h"
#include "parser.h"

namespace {

const std::filesystem::path dl98 = std::filesystem::path(KERROW_CORPUS_DIR) / "dl98";

/// eight knowledge bases of the benchmark suite with different features
/// (role hierarchies, inverse roles, number restrictions, definitions)
const char* const knowledgeBases[] = {
	"embassi-3", "modkit", "platt", "wisber-roles", "veda-all", "fss-roles", "datamont-roles", "bike9",
};

std::string fileText(const std::filesystem::path& file)
{
	std::ifstream in(file);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

std::unique_ptr<ReasoningKernel> loaded(const std::string& kb)
{
	auto kernel = std::make_unique<ReasoningKernel>();
	EXPECT_FALSE(kernel->newKB());
	std::istringstream in(kb);
	DLLispParser parser(&in, kernel.get());
	parser.Parse();
	return kernel;
}

/// the whole taxonomy of the classified kernel as text
std::string taxonomyOf(ReasoningKernel& kernel)
{
	kernel.classifyKB();
	std::ostringstream o;
	kernel.getTBox()->getTaxonomy()->print(o);
	return o.str();
}

std::string classifiedAlone(const std::string& kb)
{
	return taxonomyOf(*loaded(kb));
}

/// the vertices of the taxonomy KB gets on THREADS threads, without the
/// statistics printed above them (how many tests ran differs by the count)
std::string classifiedOn(unsigned threads, const std::string& kb)
{
	auto kernel = loaded(kb);
	kernel->setThreads(threads);
	const std::string text = taxonomyOf(*kernel);
	const size_t format = text.find("\"entry\" {");
	EXPECT_NE(format, std::string::npos) << "the taxonomy prints its entries";
	return format == std::string::npos ? text : text.substr(text.find('\n', format));
}

/// the Lisp knowledge bases of the suite, by name
std::vector<std::filesystem::path> suite()
{
	std::vector<std::filesystem::path> files;
	for (const auto& entry : std::filesystem::directory_iterator(dl98))
		if (entry.path().extension() == ".lisp")
			files.push_back(entry.path());
	std::sort(files.begin(), files.end());
	return files;
}

class Concurrency : public ::testing::Test
{
protected:
	std::vector<std::string> texts;

	void SetUp() override
	{
		ReasoningKernel::announce = false;
		if (!std::filesystem::exists(dl98))
			GTEST_SKIP() << "SKIPPED: the DL'98 corpus is not at " << dl98 << "; concurrent kernels not checked";
		for (const char* name : knowledgeBases)
		{
			texts.push_back(fileText(dl98 / (std::string(name) + ".lisp")));
			ASSERT_FALSE(texts.back().empty()) << name;
		}
	}
};

TEST_F(Concurrency, EightKernelsOnEightThreadsBuildTheTaxonomiesTheyBuildAlone)
{
	std::vector<std::string> alone;
	for (const std::string& kb : texts)
		alone.push_back(classifiedAlone(kb));

	// each thread classifies its knowledge base a few times, so that the
	// classifications overlap however the threads are scheduled
	const int rounds = 3;
	std::vector<std::vector<std::string>> together(texts.size());
	std::vector<std::string> failures(texts.size());
	std::vector<std::thread> threads;
	std::latch start(static_cast<std::ptrdiff_t>(texts.size()));
	for (size_t i = 0; i < texts.size(); ++i)
		threads.emplace_back([&, i] {
			start.arrive_and_wait();
			try
			{
				for (int r = 0; r < rounds; ++r)
					together[i].push_back(classifiedAlone(texts[i]));
			}
			catch (const std::exception& e)
			{
				failures[i] = e.what();
			}
		});
	for (std::thread& t : threads)
		t.join();
	for (size_t i = 0; i < texts.size(); ++i)
	{
		EXPECT_EQ(failures[i], "") << knowledgeBases[i];
		ASSERT_EQ(together[i].size(), static_cast<size_t>(rounds)) << knowledgeBases[i];
		for (int r = 0; r < rounds; ++r)
			EXPECT_EQ(together[i][r], alone[i]) << knowledgeBases[i] << ", round " << r;
	}
}

TEST_F(Concurrency, AKernelWhoseCallsMoveBetweenThreadsAnswersAsOnOne)
{
	// told and preprocessed on one thread, classified on a second while
	// another kernel reasons on a third, asked on a fourth: the marks and
	// scratch each thread keeps never leak into another thread's answers
	const std::string& kb = texts[0];
	const std::string expected = classifiedAlone(kb);
	std::unique_ptr<ReasoningKernel> kernel;
	std::thread([&] {
		kernel = loaded(kb);
		kernel->preprocessKB();
	}).join();
	std::string moved, other;
	std::thread classifier([&] { moved = taxonomyOf(*kernel); });
	std::thread neighbour([&] { other = classifiedAlone(texts[1]); });
	classifier.join();
	neighbour.join();
	EXPECT_EQ(moved, expected);
	EXPECT_EQ(other, classifiedAlone(texts[1]));
	std::string again;
	std::thread([&] { again = taxonomyOf(*kernel); }).join();
	EXPECT_EQ(again, expected);
	std::thread([&] { kernel.reset(); }).join();
}

TEST_F(Concurrency, FourThreadsOfOneKernelBuildTheTaxonomyOfOneOnTheWholeSuite)
{
	const std::vector<std::filesystem::path> files = suite();
	ASSERT_GE(files.size(), 20u) << "the suite has its knowledge bases";
	for (const std::filesystem::path& file : files)
	{
		const std::string kb = fileText(file);
		EXPECT_EQ(classifiedOn(4, kb), classifiedOn(1, kb)) << file.filename();
	}
}

TEST_F(Concurrency, ACancelStopsAClassificationOnEightThreadsAndTheKernelGoesOn)
{
	// eleven pigeons in ten holes, one in each at most: minutes of tableau work
	std::string kb = "(defprimconcept B)\n(defprimconcept A B)\n(defconcept P (and (at-least 11 R) (all R (or";
	for (int i = 0; i < 10; ++i)
		kb += " H" + std::to_string(i);
	kb += "))";
	for (int i = 0; i < 10; ++i)
		kb += " (at-most 1 R H" + std::to_string(i) + ")";
	kb += "))\n";
	auto kernel = loaded(kb);
	kernel->setThreads(8);
	std::atomic<bool> done{ false };
	// a cancel before the call has started is meant for no call: repeat it
	std::thread canceller([&] {
		while (!done.load())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
			kernel->cancel();
		}
	});
	const auto start = std::chrono::steady_clock::now();
	EXPECT_THROW(kernel->classifyKB(), EKerrowCancelled);
	done = true;
	canceller.join();
	EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
	EXPECT_FALSE(kernel->isReasoning());
	TreePtr a(kernel->ensureConceptName("A")), b(kernel->ensureConceptName("B"));
	bool subsumed = false;
	EXPECT_FALSE(kernel->isSubsumedBy(a.get(), b.get(), subsumed));
	EXPECT_TRUE(subsumed) << "the kernel answers after the cancel";
}

} // namespace
