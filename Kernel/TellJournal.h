// What was told to a kernel, in order, so that the knowledge base can be told
// again from the start. Preprocessing rewrites the told axioms in place
// (absorption, synonym replacement, the DAG takes over the descriptions), so
// a preprocessing stopped half-way leaves a TBox that no reasoning can use
// and that cannot be prepared a second time; a fresh TBox told the journal
// again can.
//
// The journal keeps copies of every tell's trees until preprocessing has
// succeeded; after that no tell is accepted, and the journal is dropped
// (unless the kernel keeps it to tell scratch kernels again).
// Datatypes, values and facets are not told: they live in the TBox's
// datatype centre, which the fresh TBox takes over as it is.
#ifndef KERROW_TELLJOURNAL_H
#define KERROW_TELLJOURNAL_H

#include <cstddef>
#include <string>
#include <vector>

#include "dltree.h"

class ReasoningKernel;
class TBox;

class TellJournal
{
public:
	struct Record;
	/// tells KERNEL what RECORD recorded, through the same call
	using Replay = void (*)(ReasoningKernel& kernel, const Record& record);
	struct Record
	{
		Replay replay = nullptr;
		/// copies of the tell's trees, owned by the journal
		std::vector<DLTree*> trees;
		/// the name a name record made
		std::string name;
		/// how many of the trees are the first group (the object roles of a key)
		std::size_t firstGroup = 0;
	};

	/// one tell under way: copies its trees before the tell consumes them and
	/// keeps them when the tell returns normally. A tell that throws told
	/// nothing to keep; tells that a tell makes are part of it.
	class Scope
	{
		TellJournal& journal;
		bool keeping;
		int uncaught;
		Record record;

	public:
		/// WANTED false: nothing to keep (a name made before)
		Scope(TellJournal& j, Replay replay, const std::vector<const DLTree*>& trees,
			std::string name = {}, std::size_t firstGroup = 0, bool wanted = true);
		~Scope();
		Scope(const Scope&) = delete;
		Scope& operator=(const Scope&) = delete;
	};

	TellJournal() = default;
	TellJournal(const TellJournal&) = delete;
	TellJournal& operator=(const TellJournal&) = delete;
	~TellJournal() { drop(); }

	/// starts an empty journal that records
	void open();
	/// forgets everything and records no more (the TBox is prepared)
	void drop();
	bool isOpen() const { return recording; }
	std::size_t size() const { return records.size(); }

	/// tells KERNEL, whose TBox FRESH is new, every record again in order;
	/// the names in each record's trees are first moved over to FRESH's
	/// entries of the same names. Records nothing new meanwhile.
	void replay(ReasoningKernel& kernel, TBox& fresh);
	/// points the names of every record at OWNER's entries again (after a
	/// replay into another kernel's TBox, before that TBox goes)
	void moveNamesInto(TBox& owner);

private:
	std::vector<Record> records;
	bool recording = true;
	/// tells under way (a tell may call others)
	unsigned depth = 0;
	bool replaying = false;

	static void deleteTrees(Record& record);
};

/// points every name of T at the entry of that name in FRESH, making it
/// there when FRESH has none yet: concepts, individuals and roles (inverses
/// through the role they invert). Datatype entries stay as they are.
void moveNamesInto(DLTree* t, TBox& fresh);

#endif
