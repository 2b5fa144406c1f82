// Level-based undo containers: the pools, the save stack, per-object save
// lists and rare-change restorers, checked one by one and together against a
// full-copy reference.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DeletelessAllocator.h"
#include "SearchableStack.h"
#include "growingArray.h"
#include "tLabeller.h"
#include "tRareSaveStack.h"
#include "tSaveList.h"
#include "tSaveStack.h"

namespace {

struct Slot
{
	int value = 0;
};

// Returns the message of the EKerrowAssert thrown by f, or an empty text if f returns normally.
// Searching that empty text finds nothing, so a missing assertion fails the caller's check. Other
// exceptions pass through.
template<class F>
std::string assertionText(F f)
{
	try
	{
		f();
	}
	catch (const EKerrowAssert& e)
	{
		return e.what();
	}
	return "";
}

// ---------------------------------------------------------------- TSaveStack

TEST(TSaveStack, PopAndTopReturnTheDepthThPush)
{
	// Depth counts pushes from the bottom, starting at 1, and both calls drop what lies above.
	// With 10, 20, 30 on the stack, pop(2) returns 20 and leaves one entry, while top(2) returns
	// 20 and keeps it, leaving two.
	struct Case
	{
		bool useTop;
		unsigned depth;
		int expectedValue;
		unsigned sizeAfter;
	} cases[] = {
		{false, 2, 20, 1},
		{true, 2, 20, 2},
		{false, 1, 10, 0},
		{true, 3, 30, 3},
		{false, 3, 30, 2},
	};
	for (const Case& c : cases)
	{
		TSaveStack<Slot> stack;
		for (int v : {10, 20, 30})
			stack.push()->value = v;
		Slot* got = c.useTop ? stack.top(c.depth) : stack.pop(c.depth);
		EXPECT_EQ(got->value, c.expectedValue) << "depth " << c.depth << " top " << c.useTop;
		EXPECT_EQ(stack.size(), c.sizeAfter) << "depth " << c.depth << " top " << c.useTop;
	}
}

TEST(TSaveStack, DepthAboveSizeIsRefused)
{
	TSaveStack<Slot> stack;
	for (int i = 0; i < 3; ++i)
		stack.push();
	EXPECT_NE(assertionText([&] { stack.pop(4); }).find("failed assertion `this->last >= depth'"), std::string::npos);
	EXPECT_NE(assertionText([&] { stack.top(4); }).find("failed assertion `this->last >= depth'"), std::string::npos);
	// A refused call must leave the stack as it was.
	EXPECT_EQ(stack.size(), 3u);
}

TEST(TSaveStack, SlotsAreReusedAfterPop)
{
	TSaveStack<Slot> stack;
	Slot* first = stack.push();
	Slot* second = stack.push();
	stack.pop(1);
	// pop(1) empties the stack, so the next two pushes hand out the same two objects in the same
	// order.
	EXPECT_EQ(stack.push(), first);
	EXPECT_EQ(stack.push(), second);
}

TEST(GrowingArrays, CapacitiesGrowAsDocumented)
{
	growingArray<int> values;
	std::vector<unsigned> capacities;
	for (int i = 0; i < 15; ++i)
	{
		unsigned before = values.capacity();
		values.add(i);
		if (values.capacity() != before)
			capacities.push_back(values.capacity());
	}
	// A full array grows from n to 2n + 1, starting at 0, and 15 additions end exactly at a full
	// array.
	EXPECT_EQ(capacities, (std::vector<unsigned>{1, 3, 7, 15}));
	for (int i = 0; i < 15; ++i)
		EXPECT_EQ(values[i], i);
	values.clear();
	EXPECT_EQ(values.size(), 0u);
	EXPECT_EQ(values.capacity(), 15u);

	TSaveStack<Slot> stack;
	capacities.clear();
	capacities.push_back(stack.capacity());
	// The save stack starts at 8 and doubles, so 17 pushes are enough to pass both 8 and 16.
	for (int i = 0; i < 17; ++i)
	{
		unsigned before = stack.capacity();
		stack.push();
		if (stack.capacity() != before)
			capacities.push_back(stack.capacity());
	}
	EXPECT_EQ(capacities, (std::vector<unsigned>{8, 16, 32}));
}

TEST(DeletelessAllocator, ClearHandsOutTheSameObjectsAgain)
{
	DeletelessAllocator<Slot> pool;
	std::vector<Slot*> first;
	for (int i = 0; i < 20; ++i)
		first.push_back(pool.get());
	// Without this check a pool that returned one object again and again would pass the comparison
	// after clear().
	for (size_t i = 0; i < first.size(); ++i)
		for (size_t j = i + 1; j < first.size(); ++j)
			ASSERT_NE(first[i], first[j]);
	pool.clear();
	for (int i = 0; i < 20; ++i)
		EXPECT_EQ(pool.get(), first[i]);
}

// ---------------------------------------------------------------- TSaveList

struct LevelState
{
	unsigned curLevel = 0;
	int tag = 0;
	// The counter is shared by the whole program, so a test may compare two readings but not rely
	// on its absolute value.
	static inline int constructed = 0;
	LevelState() { ++constructed; }
};

TEST(TSaveList, PopReturnsFirstStateAtOrBelowLevel)
{
	struct Case
	{
		unsigned level;
		int expectedTag; // 0: nothing
		bool listEmptyAfter;
	} cases[] = {
		{4, 3, false},
		{3, 3, false},
		{2, 1, true},
		{1, 1, true},
		{0, 0, true},
	};
	// pop(level) discards newer states until one has curLevel at or below level. With states at 1
	// and 3, pop(2) drops 3 and hands out 1, and pop(0) drops both and returns null.
	for (const Case& c : cases)
	{
		TSaveList<LevelState> list;
		LevelState* older = list.push();
		older->curLevel = 1;
		older->tag = 1;
		LevelState* newer = list.push();
		newer->curLevel = 3;
		newer->tag = 3;
		auto got = list.pop(c.level);
		if (c.expectedTag == 0)
			EXPECT_EQ(got, nullptr) << "level " << c.level;
		else
		{
			ASSERT_NE(got, nullptr) << "level " << c.level;
			EXPECT_EQ(got->tag, c.expectedTag) << "level " << c.level;
		}
		EXPECT_EQ(list.empty(), c.listEmptyAfter) << "level " << c.level;
	}
}

TEST(TSaveList, SteadyStateAllocatesNothing)
{
	TSaveList<LevelState> list;
	auto cycle = [&] {
		for (unsigned l = 1; l <= 5; ++l)
			list.push()->curLevel = l;
		list.pop(2);	// drops 5, 4, 3; hands 2 back when the result goes
		list.clear();
	};
	cycle();
	// The first cycle may construct states; each later one has to manage with those already
	// returned to the list.
	int afterWarmUp = LevelState::constructed;
	for (int i = 0; i < 10; ++i)
		cycle();
	EXPECT_EQ(LevelState::constructed, afterWarmUp);
}

// ---------------------------------------------------------------- TRareSaveStack

struct LogRestorer : public TRestorer
{
	std::vector<int>& log;
	int id;
	LogRestorer(std::vector<int>& l, int i) : log(l), id(i) {}
	void restore() override { log.push_back(id); }
};

TEST(TRareSaveStack, RestoreRunsNewerActionsInReverse)
{
	// Only actions pushed above the given level run. Restoring to 2 runs 5 and keeps both actions
	// of level 2, while restoring to 1 runs them too, 22 before 21, the newer first.
	struct Case
	{
		unsigned level;
		std::vector<int> expectedRun;
		unsigned left;
	} cases[] = {
		{5, {}, 4},
		{2, {5}, 3},
		{1, {5, 22, 21}, 1},
		{0, {5, 22, 21, 1}, 0},
	};
	for (const Case& c : cases)
	{
		std::vector<int> log;
		TRareSaveStack stack;
		stack.push(1, new LogRestorer(log, 1));
		stack.push(2, new LogRestorer(log, 21));
		stack.push(2, new LogRestorer(log, 22));
		stack.push(5, new LogRestorer(log, 5));
		stack.restore(c.level);
		EXPECT_EQ(log, c.expectedRun) << "level " << c.level;
		EXPECT_EQ(stack.size(), c.left) << "level " << c.level;
	}
}

TEST(TRareSaveStack, ClearUndoesNothing)
{
	std::vector<int> log;
	TRareSaveStack stack;
	stack.push(3, new LogRestorer(log, 3));
	stack.clear();
	// Restoring to 0 would run an action still held from level 3, so the empty log proves that
	// clear() dropped it unrun.
	stack.restore(0);
	EXPECT_TRUE(log.empty());
	EXPECT_TRUE(stack.empty());
}

// ---------------------------------------------------------------- labels, search

TEST(TLabeller, NewLabelMakesOldMarksStale)
{
	TLabeller lab;
	TLabeller::LabelType mark = 0;
	EXPECT_FALSE(lab.isLabelled(mark));
	lab.set(mark);
	EXPECT_TRUE(lab.isLabelled(mark));
	// Marks are compared with the current label, so one step makes the old ones stale without
	// visiting them.
	lab.newLab();
	EXPECT_FALSE(lab.isLabelled(mark));
}

TEST(TLabeller, WrapIsRefused)
{
	// The next label after UINT_MAX would wrap to 0, the value an unset mark has, and fresh marks
	// would look labelled.
	TLabeller lab(UINT_MAX);
	EXPECT_NE(assertionText([&] { lab.newLab(); }).find("failed assertion `counter.val() != 0'"), std::string::npos);
}

TEST(SearchableStack, FindCountsFromTheBottomAndTracksDuplicates)
{
	SearchableStack<int> stack;
	for (int v : {7, 8, 7})
		stack.push(v);
	EXPECT_EQ(stack.find(7) - stack.begin(), 0);
	EXPECT_EQ(stack.find(8) - stack.begin(), 1);
	EXPECT_EQ(stack.find(9), stack.end());
	// This removes the upper 7 while the lower one stays, so 7 must still be found.
	stack.pop();
	EXPECT_TRUE(stack.contains(7));
	stack.pop();
	EXPECT_FALSE(stack.contains(8));
	stack.pop();
	EXPECT_FALSE(stack.contains(7));
	EXPECT_TRUE(stack.empty());
}

// ---------------------------------------------------------------- the protocol

// A miniature of the completion graph's use of the containers: an array of
// cells saved lazily per cell, a global save stack with the array size and
// the saved-cell count, and a rarely changed global value with restorers.
class UndoArray
{
	struct CellState
	{
		unsigned curLevel;
		int value;
	};
	struct GlobalState
	{
		unsigned size;
		unsigned nSaved;
	};
	struct FlagRestorer : public TRestorer
	{
		int& target;
		int old;
		FlagRestorer(int& t, int o) : target(t), old(o) {}
		void restore() override { target = old; }
	};

	growingArray<int> values;
	// Level at which each cell got its current value; kept parallel to values.
	growingArray<unsigned> cellLevel;
	std::vector<std::unique_ptr<TSaveList<CellState>>> saves;
	// Indices in the order their states were saved. A cell can occur several times, once for each
	// level that changed it.
	growingArray<unsigned> savedCells;
	TSaveStack<GlobalState> stack;
	TRareSaveStack rare;

public:
	unsigned level = 1;
	int flag = 0;
	/// cells whose state was actually restored by the last restore()
	unsigned lastRestoreWork = 0;

	unsigned size() const { return values.size(); }
	std::vector<int> snapshot() const
	{
		std::vector<int> s(values.begin(), values.end());
		s.push_back(flag);
		return s;
	}
	void append(int v)
	{
		values.add(v);
		cellLevel.resize(values.size());
		cellLevel[values.size() - 1] = level;
		if (saves.size() < values.size())
			saves.push_back(std::make_unique<TSaveList<CellState>>());
		// Restoring shrinks values but not saves, so an index used again may still have states of
		// the earlier cell, which must not be popped for the new one.
		saves[values.size() - 1]->clear();
	}
	void set(unsigned i, int v)
	{
		// Only the first write on a level saves the old value. A cell written on level 1 and then
		// twice on level 3 saves one state, with curLevel 1.
		if (cellLevel[i] < level)
		{
			CellState* s = saves[i]->push();
			s->curLevel = cellLevel[i];
			s->value = values[i];
			cellLevel[i] = level;
			savedCells.add(i);
		}
		values[i] = v;
	}
	void setFlag(int v)
	{
		rare.push(level, new FlagRestorer(flag, flag));
		flag = v;
	}
	void save()
	{
		// The counts are taken before the level goes up, so the n-th stack entry describes the
		// moment level n was left.
		GlobalState* s = stack.push();
		s->size = values.size();
		s->nSaved = savedCells.size();
		++level;
	}
	// Needs 1 <= n < level, since the stack holds level - 1 entries. The popped entry s is still
	// read below, so nothing may be pushed before the end.
	void restore(unsigned n)
	{
		lastRestoreWork = 0;
		level = n;
		rare.restore(n);
		GlobalState* s = stack.pop(n);
		for (unsigned k = s->nSaved; k < savedCells.size(); ++k)
		{
			unsigned i = savedCells[k];
			// A cell appended after level n is cut off below anyway. One already back at level n
			// or lower was handled by an earlier entry: written on levels 2 and 4, a cell is
			// logged twice, and restoring to 1 recovers it on the first entry.
			if (i >= s->size || n >= cellLevel[i])
				continue;
			auto state = saves[i]->pop(n);
			if (state)
			{
				cellLevel[i] = state->curLevel;
				values[i] = state->value;
				++lastRestoreWork;
			}
		}
		savedCells.resize(s->nSaved);
		values.resize(s->size);
		cellLevel.resize(s->size);
	}
};

TEST(SaveRestoreProtocol, MatchesFullCopyReferenceAcrossLevels)
{
	std::mt19937 rng(12345);
	UndoArray model;
	// reference[n] = full copy of the state when level n was left
	std::vector<std::vector<int>> reference(1);
	for (int i = 0; i < 50; ++i)
		model.append(i);

	// Saving stops at level 60, so the highest index used is 59.
	unsigned changesSinceLevel[64] = {};
	for (int step = 0; step < 4000; ++step)
	{
		unsigned op = rng() % 10;
		if (op < 5 && model.size() > 0)
		{
			model.set(rng() % model.size(), static_cast<int>(rng() % 1000));
			// A write counts towards each level that can still be restored. Appends need no count,
			// because restoring just cuts them off.
			for (unsigned l = 1; l < model.level; ++l)
				++changesSinceLevel[l];
		}
		else if (op == 5)
		{
			model.append(static_cast<int>(rng() % 1000));
		}
		else if (op == 6)
		{
			model.setFlag(static_cast<int>(rng() % 1000));
		}
		else if (op < 9 && model.level < 60)
		{
			reference.resize(model.level + 1);
			reference[model.level] = model.snapshot();
			changesSinceLevel[model.level] = 0;
			model.save();
		}
		else if (model.level > 1)
		{
			unsigned n = 1 + rng() % (model.level - 1);
			model.restore(n);
			ASSERT_EQ(model.snapshot(), reference[n]) << "step " << step << " restore to " << n;
			// restoring touches only the cells changed since the level
			EXPECT_LE(model.lastRestoreWork, changesSinceLevel[n]) << "step " << step;
			// Snapshot n is kept, since level n is open again and its entry is overwritten at the
			// next save.
			reference.resize(n + 1);
		}
	}
}

} // namespace
