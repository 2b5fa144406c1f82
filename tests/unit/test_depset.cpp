// Dependency sets over BDDs: printing, union, the levels that survive a
// backjump, growth of the variable range, and library errors turned into
// exceptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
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

// runs first: nothing in this program has grown the range yet
TEST(DepSetManager, StartsWithOneHundredVariables)
{
	EXPECT_EQ(depSet_bdd::Manager.nVars, 100);
	EXPECT_EQ(bdd_varnum(), 100);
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

TEST(DepSetManager, VariableRangeDoublesWhenLevelsGrow)
{
	int start = depSet_bdd::Manager.nVars;
	depSet_bdd::Manager.ensureLevel(static_cast<unsigned>(start - 1));
	EXPECT_EQ(depSet_bdd::Manager.nVars, start);
	depSet_bdd::Manager.ensureLevel(static_cast<unsigned>(start));
	EXPECT_EQ(depSet_bdd::Manager.nVars, 2 * start);
	depSet_bdd::Manager.ensureLevel(static_cast<unsigned>(2 * start));
	EXPECT_EQ(depSet_bdd::Manager.nVars, 4 * start);
	EXPECT_EQ(bdd_varnum(), 4 * start);

	// a set may name a level beyond the range directly: the range follows
	unsigned far = static_cast<unsigned>(8 * start + 3);
	depSet_bdd d = makeSet({3, far});
	EXPECT_GT(depSet_bdd::Manager.nVars, static_cast<int>(far));
	EXPECT_EQ(printed(d), "{3," + std::to_string(far) + "}");
	d.restrict(far);
	EXPECT_EQ(printed(d), "{3}");
}

TEST(DepSetErrors, ExhaustedNodeTableThrowsAndKeepsTheSet)
{
	// cubes {k, 1..chain}: each needs chain+1 fresh nodes, and all are kept
	const unsigned chain = 600;
	depSet_bdd::Manager.ensureLevel(2 * chain);
	bdd_gbc();
	ASSERT_GE(bdd_setmaxnodenum(bdd_getallocnum() + 1), 0);

	std::vector<depSet_bdd> kept;
	bool thrown = false;
	std::string message;
	for (unsigned k = chain + 1; k <= 2 * chain && !thrown; ++k)
	{
		depSet_bdd d(k);
		unsigned l = chain;
		try
		{
			for (; l >= 1; --l)
				d.add(l);
		}
		catch (const EKerrowBdd& e)
		{
			thrown = true;
			message = e.what();
			// the failed add left the set as it was before it
			std::vector<unsigned> expected;
			for (unsigned m = l + 1; m <= chain; ++m)
				expected.push_back(m);
			expected.push_back(k);
			EXPECT_EQ(d.levels(), expected);
		}
		kept.push_back(d);
	}
	bdd_setmaxnodenum(0);
	EXPECT_TRUE(thrown);
	EXPECT_NE(message.find("BDD library error"), std::string::npos) << message;

	// the library is usable again once memory is back
	kept.clear();
	EXPECT_EQ(printed(makeSet({2, 5, 3})), "{2,3,5}");
}

} // namespace
