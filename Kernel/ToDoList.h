// The concepts that still have to be expanded, in the order of expansion.
//
// Concept names and singletons are served first (first come, first served),
// then at-most restrictions on nominal nodes ordered by nominal level, then
// seven regular queues whose use by each kind of concept comes from the
// priority option. The list follows the tester's branching levels: restoring
// a level forgets what was queued since and makes entries taken since
// available again.
#ifndef KERROW_TODOLIST_H
#define KERROW_TODOLIST_H

#include <string>

#include "DagIndex.h"
#include "PriorityMatrix.h"
#include "dlVertex.h"
#include "growingArray.h"
#include "tSaveStack.h"

class DlCompletionTree;
class ifOptionSet;

/// a concept to expand: a node and the concept's offset in its label
struct ToDoEntry
{
	DlCompletionTree* node = nullptr;
	int offset = 0;

	ToDoEntry() = default;
	ToDoEntry(DlCompletionTree* n, int off) : node(n), offset(off) {}
};

class ToDoList
{
public:
	/// first-in first-out queue; taking only moves startIndex, so restoring
	/// positions brings taken entries back
	class arrayQueue
	{
	protected:
		growingArray<ToDoEntry> entries;
		unsigned startIndex = 0;

	public:
		arrayQueue() { entries.grow(50); }

		void add(const ToDoEntry& e) { entries.add(e); }
		bool empty() const { return startIndex == entries.size(); }
		const ToDoEntry* get() { return &entries[startIndex++]; }
		void clear()
		{
			entries.clear();
			startIndex = 0;
		}
		void save(unsigned& start, unsigned& end) const
		{
			start = startIndex;
			end = entries.size();
		}
		void restore(unsigned start, unsigned end)
		{
			startIndex = start;
			entries.resize(end);
		}
		/// entries not yet taken
		unsigned untaken() const { return entries.size() - startIndex; }
	};

	/// saved state of the nominal queue
	struct queueQueueSaveState
	{
		/// the untaken entries at the save
		growingArray<ToDoEntry> savedEntries;
		unsigned savedStart = 0;
		unsigned savedEnd = 0;
		bool savedReordered = false;
	};

	/// queue ordered by ascending nominal level of the entries' nodes; equal
	/// levels keep their arrival order
	class queueQueue
	{
	protected:
		growingArray<ToDoEntry> entries;
		unsigned startIndex = 0;
		/// an entry was inserted before the end since the last save
		bool reordered = false;

	public:
		queueQueue() { entries.grow(50); }

		void add(const ToDoEntry& e);
		bool empty() const { return startIndex == entries.size(); }
		const ToDoEntry* get() { return &entries[startIndex++]; }
		void clear()
		{
			entries.clear();
			startIndex = 0;
			reordered = false;
		}
		/// an insertion after a save moves entries that the save's positions
		/// cover, so every save keeps a copy of the untaken part
		void save(queueQueueSaveState& qs);
		void restore(const queueQueueSaveState& qs);
		unsigned untaken() const { return entries.size() - startIndex; }
	};

	/// everything one save records
	struct SaveState
	{
		unsigned idStart = 0, idEnd = 0;
		queueQueueSaveState nominalState;
		unsigned regStart[ToDoPriorMatrix::nRegularOps] = {};
		unsigned regEnd[ToDoPriorMatrix::nRegularOps] = {};
		unsigned savedCount = 0;
	};

protected:
	/// concept names and singletons: always served first
	arrayQueue idQueue;
	/// positive at-most restrictions on nominal nodes: served second
	queueQueue nominalQueue;
	/// indexed by priority; index 0 is served first
	arrayQueue regularQueues[ToDoPriorMatrix::nRegularOps];
	TSaveStack<SaveState> saveStack;
	ToDoPriorMatrix priorities;
	/// entries queued and not yet taken
	unsigned entryCount = 0;

	void saveState(SaveState& state);
	void restoreState(const SaveState& state);

public:
	ToDoList() = default;
	ToDoList(const ToDoList&) = delete;
	ToDoList& operator=(const ToDoList&) = delete;

	/// queues concept c (tag tag) found at offset of node's label
	void addEntry(DlCompletionTree* node, DagIndex c, DagTag tag, int offset);
	/// the same for the concept just added to node's label
	void addEntry(DlCompletionTree* node, DagIndex c, DagTag tag);
	/// the next entry to expand; null when every queue is empty
	const ToDoEntry* getNextEntry();
	bool empty() const { return entryCount == 0; }
	unsigned size() const { return entryCount; }

	void save();
	/// back to the state saved when the tester's level was level
	void restore(unsigned level);
	void clear();

	/// reads the text option name; true when it is refused
	bool initPriorities(const ifOptionSet* options, const char* name);
	/// the subsumption priorities ("IAOEFLG"); a refused text is fatal:
	/// error("Wrong priority option given. Execution stopped.")
	void initPrioritiesSub(const ifOptionSet* options);
	/// the satisfiability priorities ("IAOEFLGsat"), falling back to the
	/// subsumption ones when refused (as the default "0" is)
	void initPrioritiesSat(const ifOptionSet* options);
	const ToDoPriorMatrix& getPriorities() const { return priorities; }
	/// number of saved states
	unsigned getSaveDepth() const { return saveStack.size(); }
};

#endif
