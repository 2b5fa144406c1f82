// Dependency sets: printing, union, the levels that survive a backjump,
// copies that share their chains without seeing each other's changes, very
// deep levels and long chains, and sets built on many threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "depSet_bdd.h"

namespace {

depSet_bdd makeSet(const std::vector<unsigned>& levels)
{
	depSet_bdd d;
	for (unsigned l : levels)
		d.add(l);
	return d;
}

std::string printed(const depSet_bdd& d)
{
	std::ostringstream o;
	d.Print(o);
	return o.str();
}

TEST(DepSet, PrintAndLevel)
{
	struct Case
	{
		std::vector<unsigned> levels;
		std::string text;
		unsigned level;
	} cases[] = {
		{{}, "", 0},
		{{5}, "{5}", 5},
		{{4, 1, 3}, "{1,3,4}", 4},
		{{1, 3, 3}, "{1,3}", 3},
		{{0, 2}, "{2}", 2},	// level 0 is before any choice: never in a set
	};
	for (const Case& c : cases)
	{
		depSet_bdd d = makeSet(c.levels);
		EXPECT_EQ(printed(d), c.text);
		EXPECT_EQ(d.level(), c.level) << c.text;
		EXPECT_EQ(d.empty(), c.level == 0) << c.text;
	}
	EXPECT_EQ(printed(depSet_bdd(7)), "{7}");
}

TEST(DepSet, Restrict)
{
	struct Case
	{
		unsigned limit;
		std::string text;
		unsigned level;
	} cases[] = {
		{4, "{1,3}", 3},
		{8, "{1,3,4,7}", 7},
		{7, "{1,3,4}", 4},	// the maximum itself goes
		{1, "", 0},
		{2, "{1}", 1},
	};
	for (const Case& c : cases)
	{
		depSet_bdd d = makeSet({1, 3, 4, 7});
		d.restrict(c.limit);
		EXPECT_EQ(printed(d), c.text) << "restrict(" << c.limit << ")";
		EXPECT_EQ(d.level(), c.level) << "restrict(" << c.limit << ")";
	}
	depSet_bdd d = makeSet({2});
	EXPECT_THROW(d.restrict(0), EKerrowAssert);
}

TEST(DepSet, UnionLeavesOperandsUnchanged)
{
	depSet_bdd a = makeSet({1, 2});
	depSet_bdd b = makeSet({2, 9});
	depSet_bdd u = a + b;
	EXPECT_EQ(printed(u), "{1,2,9}");
	EXPECT_EQ(u.level(), 9u);
	EXPECT_EQ(printed(a), "{1,2}");
	EXPECT_EQ(printed(b), "{2,9}");
	EXPECT_EQ(u, makeSet({9, 2, 1}));
	EXPECT_NE(u, a);

	depSet_bdd copy = a;
	copy.add(b);
	EXPECT_EQ(copy, u);
	EXPECT_EQ(printed(a), "{1,2}");	// copies share, but never alias changes
	copy.clear();
	EXPECT_EQ(printed(copy), "");
	EXPECT_EQ(printed(a + depSet_bdd()), "{1,2}");
	EXPECT_EQ(printed(depSet_bdd() + b), "{2,9}");
}

TEST(DepSet, RandomUnionsAndBackjumpsMatchSortedVectors)
{
	std::mt19937 rng(4711);
	for (int round = 0; round < 300; ++round)
	{
		std::set<unsigned> ra, rb;
		depSet_bdd a, b;
		for (unsigned i = rng() % 8; i > 0; --i)
		{
			unsigned l = 1 + rng() % 60;
			ra.insert(l);
			a.add(l);
		}
		for (unsigned i = rng() % 8; i > 0; --i)
		{
			unsigned l = 1 + rng() % 60;
			rb.insert(l);
			b.add(l);
		}
		std::set<unsigned> ru = ra;
		ru.insert(rb.begin(), rb.end());
		depSet_bdd u = a + b;
		std::vector<unsigned> expected(ru.begin(), ru.end());
		ASSERT_EQ(u.levels(), expected) << "round " << round;
		ASSERT_EQ(u.level(), expected.empty() ? 0u : expected.back());

		unsigned limit = 1 + rng() % 61;
		u.restrict(limit);
		std::vector<unsigned> survivors;
		std::copy_if(expected.begin(), expected.end(), std::back_inserter(survivors),
					 [limit](unsigned l) { return l < limit; });
		ASSERT_EQ(u.levels(), survivors) << "round " << round << " limit " << limit;
		ASSERT_EQ(u.level(), survivors.empty() ? 0u : survivors.back());
		for (unsigned l = 1; l <= 61; ++l)
			ASSERT_EQ(u.contains(l), std::find(survivors.begin(), survivors.end(), l) != survivors.end());
	}
}

TEST(DepSet, SharedChainsNeverSeeEachOthersChanges)
{
	// every operation on a set that shares links with others: the others
	// keep their levels
	const depSet_bdd base = makeSet({1, 4, 6});
	struct Case
	{
		const char* what;
		void (*change)(depSet_bdd&);
		std::string result;
	} cases[] = {
		{"deeper level in front", [](depSet_bdd& d) { d.add(9); }, "{1,4,6,9}"},
		{"level in the middle", [](depSet_bdd& d) { d.add(5); }, "{1,4,5,6}"},
		{"level at the bottom", [](depSet_bdd& d) { d.add(2); }, "{1,2,4,6}"},
		{"level already there", [](depSet_bdd& d) { d.add(4); }, "{1,4,6}"},
		{"union with a shared tail", [](depSet_bdd& d) { d.add(makeSet({1, 4, 8})); }, "{1,4,6,8}"},
		{"union with a subset", [](depSet_bdd& d) { d.add(makeSet({4})); }, "{1,4,6}"},
		{"union with a superset", [](depSet_bdd& d) { d.add(makeSet({1, 3, 4, 6, 7})); }, "{1,3,4,6,7}"},
		{"union with itself", [](depSet_bdd& d) { d.add(d); }, "{1,4,6}"},
		{"backjump", [](depSet_bdd& d) { d.restrict(5); }, "{1,4}"},
		{"backjump past all", [](depSet_bdd& d) { d.restrict(1); }, ""},
		{"clear", [](depSet_bdd& d) { d.clear(); }, ""},
	};
	for (const Case& c : cases)
	{
		depSet_bdd copy = base;
		depSet_bdd grown = base + depSet_bdd(10);	// shares base's chain below 10
		c.change(copy);
		EXPECT_EQ(printed(copy), c.result) << c.what;
		EXPECT_EQ(printed(base), "{1,4,6}") << c.what;
		EXPECT_EQ(printed(grown), "{1,4,6,10}") << c.what;
		c.change(grown);
		EXPECT_EQ(printed(base), "{1,4,6}") << c.what;
	}
	// sets built apart are equal when their levels are
	EXPECT_EQ(makeSet({6, 1, 4}), base);
	EXPECT_NE(makeSet({1, 4}), base);
	EXPECT_NE(makeSet({1, 4, 6, 7}), base);
	EXPECT_EQ(depSet_bdd(), makeSet({0}));
}

TEST(DepSet, DeepLevelsAndLongChains)
{
	// no variable range to outgrow: any level may be named directly
	const unsigned far = 4000000000u;
	depSet_bdd d = makeSet({3, far});
	EXPECT_EQ(printed(d), "{3," + std::to_string(far) + "}");
	EXPECT_EQ(d.level(), far);
	d.restrict(far);
	EXPECT_EQ(printed(d), "{3}");

	// a chain of a million levels is built, shared, cut and freed without
	// exhausting the call stack
	const unsigned n = 1000000;
	depSet_bdd chain;
	for (unsigned l = 1; l <= n; ++l)
		chain.add(l);
	depSet_bdd other = chain + depSet_bdd(n + 1);
	EXPECT_EQ(other.level(), n + 1);
	EXPECT_TRUE(other.contains(n / 2));
	other.restrict(n / 2);
	EXPECT_EQ(other.level(), n / 2 - 1);
	chain.clear();
	EXPECT_EQ(other.levels().size(), n / 2 - 1);
}

TEST(DepSet, SetsOnManyThreadsAreIndependent)
{
	// every thread works its own sets at once; the results are those of one
	// thread alone (run under ThreadSanitizer by the test command)
	auto work = [](unsigned seed) {
		std::mt19937 rng(seed);
		std::vector<depSet_bdd> sets(16);
		std::vector<std::set<unsigned>> model(16);
		for (int step = 0; step < 20000; ++step)
		{
			unsigned i = rng() % 16, j = rng() % 16, l = 1 + rng() % 40;
			switch (rng() % 4)
			{
			case 0:
				sets[i].add(l);
				model[i].insert(l);
				break;
			case 1:
				sets[i].add(sets[j]);
				model[i].insert(model[j].begin(), model[j].end());
				break;
			case 2:
				sets[i].restrict(l);
				model[i].erase(model[i].lower_bound(l), model[i].end());
				break;
			default:
				sets[i] = sets[j];
				model[i] = model[j];
			}
		}
		for (unsigned i = 0; i < 16; ++i)
			if (sets[i].levels() != std::vector<unsigned>(model[i].begin(), model[i].end()))
				return false;
		return true;
	};
	std::vector<char> ok(8, 0);
	std::vector<std::thread> threads;
	for (unsigned t = 0; t < 8; ++t)
		threads.emplace_back([&, t] { ok[t] = work(100 + t); });
	for (std::thread& t : threads)
		t.join();
	for (unsigned t = 0; t < 8; ++t)
		EXPECT_TRUE(ok[t]) << "thread " << t;
}

} // namespace
