// Node labels: concepts with dependency sets in a simple and a complex part,
// the add tests that find duplicates and clashes, offsets, restore and text.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "CGLabel.h"

namespace {

// Lets an expected reason be written as a short literal: deps({1, 3}) prints as {1,3}, and
// deps({}) gives a set to which nothing was added.
depSet_bdd deps(std::initializer_list<unsigned> levels)
{
	depSet_bdd d;
	for (unsigned l : levels)
		d.add(l);
	return d;
}

// Goes through Print, so comparisons depend on the printed form: levels ascending and separated by
// commas, inside braces.
std::string text(const depSet_bdd& d)
{
	std::ostringstream o;
	d.Print(o);
	return o.str();
}

std::string text(const CGLabel& l)
{
	std::ostringstream o;
	l.print(o);
	return o.str();
}

TEST(ConceptWDep, PrintsConceptThenDependencies)
{
	// The nested case builds a concept from another one plus a second set, and the two sets are
	// joined: {2} with {1,9} gives {1,2,9}. An empty set prints no braces, so -7 stands alone.
	struct Case { ConceptWDep c; const char* expected; };
	const Case cases[] = {
		{ConceptWDep(12, deps({1, 3})), "12{1,3}"},
		{ConceptWDep(-7), "-7"},
		{ConceptWDep(), "0"},
		{ConceptWDep(ConceptWDep(5, deps({2})), deps({1, 9})), "5{1,2,9}"},
	};
	for (const Case& c : cases)
	{
		std::ostringstream o;
		o << c.c;
		EXPECT_EQ(o.str(), c.expected);
	}
}

TEST(ConceptWDep, UnionConstructorKeepsBothOperands)
{
	ConceptWDep a(4, deps({2}));
	depSet_bdd extra = deps({5});
	ConceptWDep b(a, extra);
	EXPECT_EQ(b.bp(), 4);
	// The union belongs to b alone. The next two checks would catch a constructor that joined the
	// sets in place and so changed a or extra.
	EXPECT_EQ(text(b.getDep()), "{2,5}");
	EXPECT_EQ(text(a.getDep()), "{2}");
	EXPECT_EQ(text(extra), "{5}");
}

struct LabelFixture : ::testing::Test
{
	CGLabel label;
	// The lookup counter and the clash set are static members of CWDArray and outlive a test, so
	// both are reset here; otherwise a clash from an earlier test could show up in a later one.
	void SetUp() override
	{
		label.init();
		CWDArray::nLookups = 0;
		CWDArray::clashSet.clear();
	}
};

TEST_F(LabelFixture, TagChoosesThePart)
{
	struct Case { DagTag tag; bool complex; };
	const Case cases[] = {
		{dtTop, false}, {dtAnd, false}, {dtAll, true}, {dtAtMost, true}, {dtAllU, true},
		{dtIrreflexive, true}, {dtPrimConcept, false}, {dtConcept, false},
		{dtPrimSingleton, false}, {dtSingleton, false}, {dtDataType, false},
		{dtDataValue, false}, {dtDataExpr, false},
	};
	// A different number goes into the label in each pass, with odd ones negated: 2, -3, 4, -5 and
	// so on. The final getConcept check can therefore not be satisfied by an entry from an earlier
	// pass.
	DagIndex next = 2;
	for (const Case& c : cases)
	{
		// The label keeps its entries from pass to pass, so the check is on growth: one part gains
		// exactly one entry and the other keeps its size.
		unsigned sc = label.getSimpleLabel().size(), cc = label.getComplexLabel().size();
		// a complement lands in the same part as the vertex itself
		DagIndex p = (next % 2) ? -next : next;
		label.add(ConceptWDep(p), c.tag);
		++next;
		EXPECT_EQ(label.getSimpleLabel().size(), sc + (c.complex ? 0 : 1)) << c.tag;
		EXPECT_EQ(label.getComplexLabel().size(), cc + (c.complex ? 1 : 0)) << c.tag;
		// The sign of an offset tells the part, negative for complex and zero or more for simple,
		// which is why getConcept needs no tag.
		int offset = label.getLast(c.tag);
		EXPECT_EQ(offset < 0, c.complex) << c.tag;
		EXPECT_EQ(label.getConcept(offset).bp(), p) << c.tag;
	}
}

TEST_F(LabelFixture, OffsetsEncodeBothParts)
{
	label.add(ConceptWDep(5), dtPrimConcept);
	label.add(ConceptWDep(6), dtPrimConcept);
	label.add(ConceptWDep(-8), dtAll);
	label.add(ConceptWDep(9), dtAtMost);
	EXPECT_EQ(CGLabel::getSCOffset(0), 0);
	EXPECT_EQ(CGLabel::getSCOffset(1), 1);
	// Complex entry i is coded as -1 - i, because 0 already stands for the first simple entry:
	// index 0 gives -1 and index 1 gives -2.
	EXPECT_EQ(CGLabel::getCCOffset(0), -1);
	EXPECT_EQ(CGLabel::getCCOffset(1), -2);
	EXPECT_EQ(label.getConcept(0).bp(), 5);
	EXPECT_EQ(label.getConcept(1).bp(), 6);
	EXPECT_EQ(label.getConcept(-1).bp(), -8);
	EXPECT_EQ(label.getConcept(-2).bp(), 9);
	EXPECT_EQ(label.getLast(dtAtMost), -2);
	// The tag selects a part and nothing finer: 6 was added as dtPrimConcept, yet asking with
	// dtConcept finds it, as the last simple entry at index 1.
	EXPECT_EQ(label.getLast(dtConcept), 1);
}

TEST_F(LabelFixture, AddTestsFindDuplicatesAndClashes)
{
	// The order of the entries matters: 7 stands before -7, and two of the cases below depend on 7
	// being met first. Adding itself does not refuse the contradicting pair, so detecting it is
	// left to the add tests.
	label.add(ConceptWDep(-4, deps({2})), dtPrimConcept);
	label.add(ConceptWDep(7, deps({3})), dtPrimConcept);
	label.add(ConceptWDep(-7, deps({1})), dtPrimConcept);	// clashes later, not now

	struct Case
	{
		const char* what;
		int kind;	// 0 full, 1 presence only, 2 complement only
		DagIndex p;
		depSet_bdd dep;
		addConceptResult expected;
		const char* clash;	// expected clash set when acrClash
		unsigned lookups;
	};
	// In the first case 4 meets the stored -4{2}, and the clash set joins both reasons: {2} with
	// {1} gives {1,2}. The full test counts two lookups, one for the concept and one for its
	// complement, even when the concept is new; the one-sided tests count one.
	const Case cases[] = {
		{"complement present", 0, 4, deps({1}), acrClash, "{1,2}", 2},
		{"first match wins: 7 before -7", 0, 7, deps({5}), acrExist, "", 2},
		{"first match wins: -7 finds 7 first", 0, -7, deps({5}), acrClash, "{3,5}", 2},
		{"new concept", 0, 11, deps({1}), acrDone, "", 2},
		{"presence: present", 1, 7, deps({}), acrExist, "", 1},
		{"presence ignores complement", 1, 4, deps({}), acrDone, "", 1},
		{"complement only: clash", 2, 4, deps({6}), acrClash, "{2,6}", 1},
		{"complement only ignores presence", 2, -4, deps({6}), acrDone, "", 1},
	};
	for (const Case& c : cases)
	{
		CWDArray::nLookups = 0;
		// Level 99 occurs in no entry and no case. A clash must replace the old set, or 99 would
		// show in the result, and a test without a clash must leave {99} as it is.
		CWDArray::clashSet = deps({99});
		addConceptResult r = c.kind == 0 ? label.checkAddedConcept(dtPrimConcept, c.p, c.dep)
			: c.kind == 1 ? label.checkAddedConceptP(dtPrimConcept, c.p)
			: label.checkAddedConceptN(dtPrimConcept, c.p, c.dep);
		EXPECT_EQ(r, c.expected) << c.what;
		EXPECT_EQ(CWDArray::nLookups, c.lookups) << c.what;
		if (c.expected == acrClash)
			EXPECT_EQ(text(CWDArray::clashSet), c.clash) << c.what;
		else
			EXPECT_EQ(text(CWDArray::clashSet), "{99}") << c.what << ": no clash, no new reason";
	}
	// the tests never add anything
	EXPECT_EQ(label.getSimpleLabel().size(), 3u);
}

TEST_F(LabelFixture, AddTestsLookOnlyAtThePartOfTheTag)
{
	label.add(ConceptWDep(-20, deps({2})), dtAll);
	// The complement -20 sits in the complex part, so a question with a simple tag misses it. The
	// tag given to an add test must be the one the concept would be added with.
	EXPECT_EQ(label.checkAddedConcept(dtPrimConcept, 20, deps({})), acrDone);
	EXPECT_EQ(label.checkAddedConcept(dtAll, 20, deps({1})), acrClash);
	EXPECT_EQ(text(CWDArray::clashSet), "{1,2}");
}

TEST_F(LabelFixture, ContainsTreatsTopAndBottom)
{
	// The label is still empty here: top counts as contained without any entry.
	EXPECT_TRUE(label.contains(dagTop));
	EXPECT_FALSE(label.contains(dagBottom));
	label.add(ConceptWDep(-1), dtTop);
	EXPECT_FALSE(label.contains(dagBottom));
	label.add(ConceptWDep(3), dtPrimConcept);
	label.add(ConceptWDep(-30), dtAll);
	EXPECT_TRUE(label.contains(3));
	EXPECT_TRUE(label.contains(-30));
	EXPECT_FALSE(label.contains(30));
	EXPECT_FALSE(label.contains(-3));
	// contains looks in both parts, while find looks only in the part of its tag, so -30 is found
	// with dtAll and gives null with dtPrimConcept.
	ASSERT_NE(label.find(dtAll, -30), nullptr);
	EXPECT_EQ(label.find(dtPrimConcept, -30), nullptr);
}

TEST_F(LabelFixture, SubsetComparesConceptsPartByPart)
{
	// The fixture prepares only its own label, so this second one needs its own init before use.
	CGLabel big;
	big.init();
	big.add(ConceptWDep(3, deps({4})), dtPrimConcept);
	big.add(ConceptWDep(5), dtPrimConcept);
	big.add(ConceptWDep(-9), dtAll);

	EXPECT_TRUE(label <= big);	// empty
	label.add(ConceptWDep(5, deps({1})), dtPrimConcept);	// sets do not matter
	label.add(ConceptWDep(-9, deps({2})), dtAll);
	EXPECT_TRUE(label <= big);
	EXPECT_FALSE(big <= label);
	label.add(ConceptWDep(3), dtPrimConcept);
	EXPECT_TRUE(label <= big);
	EXPECT_TRUE(big <= label);
	// The complex part of big holds -9, not 9; a complement does not count as the concept, so the
	// subset relation breaks.
	label.add(ConceptWDep(9), dtAll);
	EXPECT_FALSE(label <= big);
}

TEST_F(LabelFixture, RestoreForgetsExactlyTheLaterEntries)
{
	label.add(ConceptWDep(2), dtPrimConcept);
	label.add(ConceptWDep(-6), dtAll);
	CGLabel::SaveState ss;
	// The state is taken with one entry in each part, so the restore has to shorten both: the
	// simple part from three entries to one and the complex part from two to one.
	label.save(ss);
	label.add(ConceptWDep(3), dtPrimConcept);
	label.add(ConceptWDep(4), dtPrimConcept);
	label.add(ConceptWDep(7), dtAtMost);
	EXPECT_EQ(text(label), " [2, 3, 4] [-6, 7]");
	label.restore(ss, 1);
	EXPECT_EQ(text(label), " [2] [-6]");
	EXPECT_FALSE(label.contains(3));
	EXPECT_FALSE(label.contains(7));
	// storage is reused by later additions
	label.add(ConceptWDep(8), dtPrimConcept);
	// The new entry follows 2 directly. The forgotten 3 and 4 must not reappear when the part
	// grows again.
	EXPECT_EQ(text(label), " [2, 8] [-6]");
}

TEST_F(LabelFixture, PrintsBothParts)
{
	EXPECT_EQ(text(label), " [] []");
	label.add(ConceptWDep(5, deps({1})), dtPrimConcept);
	// The tag decides the list, not the sign: a negated concept with a simple tag prints in the
	// first brackets.
	label.add(ConceptWDep(-9), dtPrimConcept);
	EXPECT_EQ(text(label), " [5{1}, -9] []");
}

TEST_F(LabelFixture, InitEmptiesAReusedLabel)
{
	label.add(ConceptWDep(5), dtPrimConcept);
	label.add(ConceptWDep(6), dtAll);
	label.init();
	EXPECT_EQ(text(label), " [] []");
}


// Long arrays answer through a hash index. Entries 0..39 hold the concepts
// 100, 101, ..., 139, and entry 40 repeats 105 with the reason {3}: the
// first entry of a concept is the one found, and restores across the size
// where the index starts must leave exactly the earlier entries.
TEST(CWDArrayIndex, LongArraysFindAndForgetLikeShortOnes)
{
	CWDArray a;
	// Far more entries follow than the 4 given here, so growing beyond that number is part of the
	// test.
	a.init(4);
	for (int i = 0; i < 40; ++i)
		a.add(ConceptWDep(100 + i, deps({1})));
	a.add(ConceptWDep(105, deps({3})));
	ASSERT_EQ(a.size(), 41u);
	ASSERT_NE(a.find(105), nullptr);
	// The set {1} shows that entry 5 was found; {3} would mean the repeat at entry 40 had replaced
	// it.
	EXPECT_EQ(text(a.find(105)->getDep()), "{1}");
	EXPECT_EQ(a.find(140), nullptr);
	EXPECT_EQ(a.find(-100), nullptr);
	EXPECT_EQ(a.checkAddedConcept(139, deps({2})), acrExist);
	// Entry 20 holds 120 with {1}, so asking for -120 with {2} clashes with the joined reason
	// {1,2}.
	EXPECT_EQ(a.checkAddedConcept(-120, deps({2})), acrClash);
	EXPECT_EQ(text(CWDArray::clashSet), "{1,2}");
	EXPECT_EQ(a.checkAddedConceptN(-100, deps({4})), acrClash);
	EXPECT_EQ(text(CWDArray::clashSet), "{1,4}");
	EXPECT_EQ(a.checkAddedConceptP(141), acrDone);

	struct Case { unsigned size; DagIndex present; DagIndex gone; };
	// each restore keeps entries 0..size-1: 100..100+size-1
	const Case cases[] = {{41, 139, 141}, {30, 129, 130}, {17, 116, 117}, {10, 109, 110}, {0, 0, 100}};
	// One array serves the whole loop, so the sizes must not rise from case to case. Restoring to
	// 30 keeps 100 to 129: 129 is present and 130 is gone. The first case removes nothing and asks
	// for 141, which was not added. A present value of 0 marks the empty array, where there is
	// nothing to find.
	for (const Case& c : cases)
	{
		a.restore(c.size, 0);
		EXPECT_EQ(a.size(), c.size);
		if (c.present != 0)
		{
			EXPECT_TRUE(a.contains(c.present)) << c.size;
		}
		EXPECT_FALSE(a.contains(c.gone)) << c.size;
		EXPECT_EQ(a.checkAddedConcept(c.gone, depSet_bdd()), acrDone) << c.size;
	}
	// grown again past the index size with other concepts, and with the
	// complement of an old one added first
	a.add(ConceptWDep(-120));
	for (int i = 0; i < 39; ++i)
		a.add(ConceptWDep(200 + i));
	// 120 stood at entry 20 before the restores. A leftover in the index would make it look
	// present, and the next check would then give acrExist instead of the clash with -120. The
	// array now has 40 entries, the last one being 238.
	EXPECT_FALSE(a.contains(120));
	EXPECT_EQ(a.checkAddedConcept(120, depSet_bdd()), acrClash);
	EXPECT_TRUE(a.contains(238));
	EXPECT_FALSE(a.contains(105));
	a.init(4);
	EXPECT_FALSE(a.contains(200));
	EXPECT_EQ(a.size(), 0u);
}

} // namespace
