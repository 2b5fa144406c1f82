/*
 * Queues concepts for expansion and hands them out by kind, while supporting backtracking.
 * addEntry sorts an entry into one of the queues by its tag, and getNextEntry takes from the first
 * queue that is not empty. Taking moves a start index and leaves the entry in its array, so save()
 * can record positions; the nominal queue, which can insert in the middle, also copies its untaken
 * part. entryCount is kept beside the queues and must change with them.
 */
#include "ToDoList.h"

#include "dlCompletionTree.h"
#include "ifOptions.h"

namespace
{
unsigned nominalLevelOf(const ToDoEntry& e)
{
	return e.node->getNominalLevel();
}
}

// ---- nominal queue ----

void ToDoList::queueQueue::add(const ToDoEntry& e)
{
	if (empty() || nominalLevelOf(entries.back()) <= nominalLevelOf(e))
	{
		entries.add(e);
		return;
	}
	// insertion sort step: equal levels keep their arrival order
	entries.add(e);
	unsigned n = entries.size() - 1;
	// Stops at startIndex, so entries already taken keep their places. With untaken levels 1, 3, 3
	// a new 2 moves both 3s up and lands second.
	while (n > startIndex && nominalLevelOf(entries[n - 1]) > nominalLevelOf(e))
	{
		entries[n] = entries[n - 1];
		--n;
	}
	entries[n] = e;
	reordered = true;
}

void ToDoList::queueQueue::save(queueQueueSaveState& qs)
{
	qs.savedStart = startIndex;
	qs.savedEnd = entries.size();
	qs.savedReordered = reordered;
	qs.savedEntries.clear();
	for (unsigned i = startIndex; i < entries.size(); ++i)
		qs.savedEntries.add(entries[i]);
	reordered = false;
}

void ToDoList::queueQueue::restore(const queueQueueSaveState& qs)
{
	// Positions below savedStart had been taken before the save and no insertion touches them, so
	// putting back the copy from there suffices: start 2 and end 5 restore slots 2 to 4.
	startIndex = qs.savedStart;
	entries.resize(qs.savedEnd);
	for (unsigned i = 0; i < qs.savedEntries.size(); ++i)
		entries[startIndex + i] = qs.savedEntries[i];
	reordered = qs.savedReordered;
}

// ---- the list ----

void ToDoList::addEntry(DlCompletionTree* node, DagIndex c, DagTag tag, int offset)
{
	bool positive = c > 0;
	ToDoEntry entry(node, offset);
	switch (tag)
	{
	// These tags are not queued: returning here skips the count at the end, which would otherwise
	// keep empty() false with nothing to take.
	case dtTop:
	case dtDataType:
	case dtDataValue:
	case dtDataExpr:
		return;
	case dtPrimConcept:
	case dtPrimSingleton:
		// a negated primitive name implies nothing
		if (!positive)
			return;
		idQueue.add(entry);
		break;
	case dtConcept:
	case dtSingleton:
		idQueue.add(entry);
		break;
	case dtAtMost:
		if (positive && node->isNominalNode())
			nominalQueue.add(entry);
		else
			regularQueues[priorities.getIndex(tag, positive)].add(entry);
		break;
	case dtAnd:
	case dtAll:
	case dtAllU:
	case dtIrreflexive:
		regularQueues[priorities.getIndex(tag, positive)].add(entry);
		break;
	default:
		kr_unreachable("0");
	}
	++entryCount;
}

void ToDoList::addEntry(DlCompletionTree* node, DagIndex c, DagTag tag)
{
	addEntry(node, c, tag, node->getLabel().getLast(tag));
}

const ToDoEntry* ToDoList::getNextEntry()
{
	// The result points into the queue's own array, and the entry stays there for a later restore.
	const ToDoEntry* e = nullptr;
	if (!idQueue.empty())
		e = idQueue.get();
	else if (!nominalQueue.empty())
		e = nominalQueue.get();
	else
		for (arrayQueue& q : regularQueues)
			if (!q.empty())
			{
				e = q.get();
				break;
			}
	if (e != nullptr)
		--entryCount;
	return e;
}

void ToDoList::saveState(SaveState& state)
{
	idQueue.save(state.idStart, state.idEnd);
	nominalQueue.save(state.nominalState);
	for (unsigned i = 0; i < ToDoPriorMatrix::nRegularOps; ++i)
		regularQueues[i].save(state.regStart[i], state.regEnd[i]);
	state.savedCount = entryCount;
}

void ToDoList::restoreState(const SaveState& state)
{
	idQueue.restore(state.idStart, state.idEnd);
	nominalQueue.restore(state.nominalState);
	for (unsigned i = 0; i < ToDoPriorMatrix::nRegularOps; ++i)
		regularQueues[i].restore(state.regStart[i], state.regEnd[i]);
	entryCount = state.savedCount;
}

void ToDoList::save()
{
	saveState(*saveStack.push());
}

void ToDoList::restore(unsigned level)
{
	restoreState(*saveStack.pop(level));
}

void ToDoList::clear()
{
	idQueue.clear();
	nominalQueue.clear();
	for (arrayQueue& q : regularQueues)
		q.clear();
	saveStack.clear();
	entryCount = 0;
}

// ---- priorities ----

bool ToDoList::initPriorities(const ifOptionSet* options, const char* name)
{
	return priorities.initPriorities(options->getText(name), name);
}

void ToDoList::initPrioritiesSub(const ifOptionSet* options)
{
	kr_assert(options != nullptr);
	if (initPriorities(options, "IAOEFLG"))
		error("Wrong priority option given. Execution stopped.");
}

void ToDoList::initPrioritiesSat(const ifOptionSet* options)
{
	kr_assert(options != nullptr);
	// A refused text leads to the subsumption option, whose own refusal ends in error().
	if (initPriorities(options, "IAOEFLGsat"))
		initPrioritiesSub(options);
}
