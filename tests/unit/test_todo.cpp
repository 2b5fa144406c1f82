// ToDo list: queue choice by tag and sign, priorities from the option text,
// the nominal queue's ordering, and save/restore by branching level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ToDoList.h"
#include "dlCompletionTree.h"
#include "ifOptions.h"

namespace {

TEST(ToDoPriorMatrix, ParsesSevenCharacterTexts)
{
	struct Case
	{
		const char* text;
		bool refused;
		unsigned andP = 0, orP = 0, existsP = 0, forallP = 0, atMostP = 0, atLeastP = 0;
	};
	const Case cases[] = {
		{"1263005", false, 2, 6, 3, 0, 0, 5},
		{"0123456", false, 1, 2, 3, 4, 5, 6},
		{"X263005", false, 2, 6, 3, 0, 0, 5},	// first character is not read
		{"12630051", false, 2, 6, 3, 0, 0, 5},	// eighth character is ignored
		{"1234", true},
		{"0", true},
		{"", true},
		{"1263007", true},	// 7 is no queue
		{"12/3005", true},	// below '0'
		{"1a63005", true},
	};
	for (const Case& c : cases)
	{
		ToDoPriorMatrix m;
		EXPECT_EQ(m.initPriorities(c.text, "IAOEFLG"), c.refused) << c.text;
		if (c.refused)
			continue;
		EXPECT_EQ(m.getAndPriority(), c.andP) << c.text;
		EXPECT_EQ(m.getOrPriority(), c.orP) << c.text;
		EXPECT_EQ(m.getExistsPriority(), c.existsP) << c.text;
		EXPECT_EQ(m.getForallPriority(), c.forallP) << c.text;
		EXPECT_EQ(m.getAtMostPriority(), c.atMostP) << c.text;
		EXPECT_EQ(m.getAtLeastPriority(), c.atLeastP) << c.text;
	}
}

std::unique_ptr<ifOptionSet> priorityOptions(const std::string& sub, const std::string& sat)
{
	auto o = std::make_unique<ifOptionSet>();
	o->RegisterOption("IAOEFLG", "", ifOption::iotText, sub);
	o->RegisterOption("IAOEFLGsat", "", ifOption::iotText, sat);
	return o;
}

TEST(ToDoListPriorities, SubRefusesBadTextWithTheFixedMessage)
{
	ToDoList todo;
	auto bad = priorityOptions("12", "0");
	try
	{
		todo.initPrioritiesSub(bad.get());
		FAIL() << "a refused priority text must stop";
	}
	catch (const EKerrow& e)
	{
		EXPECT_STREQ(e.what(), "Wrong priority option given. Execution stopped.");
	}
}

TEST(ToDoListPriorities, SatFallsBackToSubPriorities)
{
	struct Case { const char* sub; const char* sat; unsigned expectedOr; bool throws; };
	const Case cases[] = {
		{"1263005", "0", 6, false},	// the default "0" is refused: Sub's values
		{"1263005", "1000100", 0, false},	// a good Sat text is used
		{"1253005", "9999999", 5, false},
		{"1263", "0", 0, true},	// both refused: fatal
	};
	for (const Case& c : cases)
	{
		ToDoList todo;
		auto options = priorityOptions(c.sub, c.sat);
		if (c.throws)
		{
			EXPECT_THROW(todo.initPrioritiesSat(options.get()), EKerrow) << c.sat;
			continue;
		}
		todo.initPrioritiesSat(options.get());
		EXPECT_EQ(todo.getPriorities().getOrPriority(), c.expectedOr) << c.sub << " / " << c.sat;
	}
}

/// a few nodes and a list with the default priorities
struct ToDoFixture : ::testing::Test
{
	std::vector<std::unique_ptr<DlCompletionTree>> nodes;
	ToDoList todo;
	DlNodeSession session;

	void SetUp() override
	{
		auto options = priorityOptions("1263005", "0");
		todo.initPrioritiesSat(options.get());
	}
	DlCompletionTree* node(unsigned nominalLevel = DlCompletionTree::BlockableLevel)
	{
		nodes.push_back(std::make_unique<DlCompletionTree>(static_cast<unsigned>(nodes.size()), session));
		nodes.back()->init(1);
		nodes.back()->setNominalLevel(nominalLevel);
		return nodes.back().get();
	}
	/// offsets of the entries in the order they are taken
	std::vector<int> drain()
	{
		std::vector<int> out;
		while (!todo.empty())
		{
			const ToDoEntry* e = todo.getNextEntry();
			if (e == nullptr)
				break;
			out.push_back(e->offset);
		}
		return out;
	}
};

TEST_F(ToDoFixture, QueueChoiceFollowsPriorities)
{
	DlCompletionTree* n = node();
	// offsets stand for the concepts; the queue depends on tag and sign only
	todo.addEntry(n, -10, dtAnd, 1);	// disjunction: queue 6
	todo.addEntry(n, 11, dtAll, 2);	// value restriction: queue 0
	todo.addEntry(n, -12, dtAtMost, 3);	// at-least: queue 5
	todo.addEntry(n, 13, dtAnd, 4);	// conjunction: queue 2
	todo.addEntry(n, -14, dtAll, 5);	// existential: queue 3
	todo.addEntry(n, 15, dtAtMost, 6);	// at-most on a blockable node: queue 0
	todo.addEntry(n, 16, dtPrimConcept, 7);	// concept name: first of all, though last
	todo.addEntry(n, -17, dtConcept, 8);	// negated defined name: id queue too
	todo.addEntry(n, 18, dtIrreflexive, 9);	// like a value restriction
	EXPECT_EQ(todo.size(), 9u);
	EXPECT_EQ(drain(), (std::vector<int>{7, 8, 2, 6, 9, 4, 5, 3, 1}));
	EXPECT_EQ(todo.size(), 0u);
}

TEST_F(ToDoFixture, SomeConceptsAreNeverQueued)
{
	DlCompletionTree* n = node();
	todo.addEntry(n, -20, dtPrimConcept, 0);
	todo.addEntry(n, -21, dtPrimSingleton, 1);
	todo.addEntry(n, 1, dtTop, 2);
	todo.addEntry(n, 22, dtDataType, 3);
	todo.addEntry(n, -23, dtDataValue, 4);
	todo.addEntry(n, 24, dtDataExpr, 5);
	EXPECT_TRUE(todo.empty());
	EXPECT_EQ(todo.getNextEntry(), nullptr);
	EXPECT_EQ(todo.size(), 0u) << "taking from an empty list must not wrap the count";
	EXPECT_THROW(todo.addEntry(n, 25, dtBadTag, 0), EKerrowAssert);
}

TEST_F(ToDoFixture, ShortFormUsesTheNewestOffsetOfThePart)
{
	DlCompletionTree* n = node();
	n->getLabel().add(ConceptWDep(30), dtPrimConcept);
	n->getLabel().add(ConceptWDep(31), dtPrimConcept);
	n->getLabel().add(ConceptWDep(-32), dtAll);
	todo.addEntry(n, -32, dtAll);
	todo.addEntry(n, 31, dtPrimConcept);
	EXPECT_EQ(drain(), (std::vector<int>{1, -1}));
}

TEST_F(ToDoFixture, NominalAtMostsAreOrderedByLevel)
{
	DlCompletionTree* n2 = node(2);
	DlCompletionTree* n0 = node(0);
	DlCompletionTree* n1 = node(1);
	DlCompletionTree* m0 = node(0);
	todo.addEntry(n2, 40, dtAtMost, 102);
	todo.addEntry(n0, 40, dtAtMost, 100);
	todo.addEntry(n1, 40, dtAtMost, 101);
	todo.addEntry(m0, 40, dtAtMost, 200);	// same level as n0: after it
	todo.addEntry(n0, -40, dtAtMost, 7);	// at-least stays regular
	todo.addEntry(n0, 41, dtAll, 8);	// queue 0 comes after the nominal queue
	EXPECT_EQ(drain(), (std::vector<int>{100, 200, 101, 102, 8, 7}));
}

TEST_F(ToDoFixture, RestoreBringsBackTheSavedState)
{
	DlCompletionTree* n = node();
	todo.addEntry(n, 50, dtPrimConcept, 0);
	todo.addEntry(n, 51, dtAll, -1);
	todo.addEntry(n, -52, dtAnd, 1);
	ASSERT_EQ(todo.getNextEntry()->offset, 0);
	todo.save();	// level 1 is left
	todo.addEntry(n, 53, dtPrimConcept, 2);
	todo.addEntry(n, 54, dtAll, -2);
	todo.addEntry(n, -55, dtAnd, 3);
	ASSERT_EQ(todo.getNextEntry()->offset, 2);
	ASSERT_EQ(todo.getNextEntry()->offset, -1);
	EXPECT_EQ(todo.size(), 3u);
	todo.restore(1);
	EXPECT_EQ(todo.size(), 2u);
	EXPECT_EQ(todo.getSaveDepth(), 0u);
	EXPECT_EQ(drain(), (std::vector<int>{-1, 1}));
}

TEST_F(ToDoFixture, RestoreOverSeveralLevels)
{
	DlCompletionTree* n = node();
	todo.addEntry(n, 60, dtPrimConcept, 10);
	todo.save();	// 1
	todo.addEntry(n, 61, dtPrimConcept, 11);
	todo.save();	// 2
	todo.addEntry(n, 62, dtPrimConcept, 12);
	ASSERT_EQ(todo.getNextEntry()->offset, 10);
	todo.save();	// 3
	todo.addEntry(n, 63, dtPrimConcept, 13);
	todo.restore(3);
	EXPECT_EQ(drain(), (std::vector<int>{11, 12}));
	todo.restore(2);
	EXPECT_EQ(drain(), (std::vector<int>{10, 11}));
	todo.restore(1);
	EXPECT_EQ(drain(), (std::vector<int>{10}));
	EXPECT_THROW(todo.restore(1), EKerrowAssert);
}

TEST_F(ToDoFixture, NominalQueueReorderedAfterASave)
{
	// an insertion after the save moves an entry the save covered: a restore
	// by positions alone would lose that entry and keep the abandoned one
	DlCompletionTree* a = node(1);
	DlCompletionTree* b = node(0);
	todo.addEntry(a, 70, dtAtMost, 1);
	todo.save();
	todo.addEntry(b, 70, dtAtMost, 2);	// goes before a's entry
	ASSERT_EQ(todo.getNextEntry()->offset, 2);
	todo.restore(1);
	EXPECT_EQ(drain(), (std::vector<int>{1}));
}

TEST_F(ToDoFixture, NominalQueueAcrossNestedSaves)
{
	DlCompletionTree* l3 = node(3);
	DlCompletionTree* l2 = node(2);
	DlCompletionTree* l1 = node(1);
	DlCompletionTree* l0 = node(0);
	todo.addEntry(l3, 80, dtAtMost, 3);
	todo.addEntry(l1, 80, dtAtMost, 1);	// reordered before the first save
	todo.save();	// 1: [1, 3]
	todo.addEntry(l2, 80, dtAtMost, 2);	// [1, 2, 3]
	ASSERT_EQ(todo.getNextEntry()->offset, 1);
	todo.save();	// 2: [2, 3]
	todo.addEntry(l0, 80, dtAtMost, 0);	// [0, 2, 3]
	ASSERT_EQ(todo.getNextEntry()->offset, 0);
	todo.restore(2);
	EXPECT_EQ(todo.size(), 2u);
	EXPECT_EQ(drain(), (std::vector<int>{2, 3}));
	todo.restore(1);
	EXPECT_EQ(drain(), (std::vector<int>{1, 3}));
}

TEST_F(ToDoFixture, ClearKeepsPriorities)
{
	DlCompletionTree* n = node();
	todo.addEntry(n, 90, dtPrimConcept, 0);
	todo.save();
	todo.clear();
	EXPECT_TRUE(todo.empty());
	EXPECT_EQ(todo.getSaveDepth(), 0u);
	EXPECT_EQ(todo.getPriorities().getOrPriority(), 6u);
	todo.addEntry(n, -91, dtAnd, 5);
	todo.addEntry(n, 92, dtAll, 6);
	EXPECT_EQ(drain(), (std::vector<int>{6, 5}));
}

} // namespace
