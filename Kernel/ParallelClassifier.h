// Parallel classification: while the calling thread places the entries of
// a collection into the taxonomy one at a time, in the serial order, the
// helper threads run the subsumption tests of the entries after it
// (Kernel/SpeculativeSearch.h), so the placement finds most answers known.
// The placement decides everything; the taxonomy is the serial one.
//
// The entries flow through a window: a helper takes the next entry not yet
// taken, as long as it lies at most `window` entries past the one being
// placed (further ahead, the entries placed meanwhile would change its
// searches too much). Before placing an entry the placement waits for its
// searches, running later entries itself while it waits, and takes their
// answers; it runs the searches of an entry not taken yet itself.
//
// An entry searched well ahead misses the vertices of the entries placed
// after its searches ran. So, as the placement reaches an entry, a helper
// runs the searches of the entry `refreshLead` slots later once more over
// the taxonomy as it now stands, testing only what the first run did not
// ask, and adds each answer to the entry's at once; the placement takes
// what is there when it gets to the entry, and the second run stops.
//
// Protocol, while the helpers run:
//  * the calling thread alone writes the taxonomy and the entries; the
//    helpers read the taxonomy through a TaxonomyMirror, which the
//    placement brings up to date after each entry (under its lock), and
//    read of the entries only what preprocessing wrote (told subsumers,
//    features, DAG indices);
//  * the DAG is frozen (adding a vertex throws) and the sort labels were
//    resolved before, so comparing sorts writes nothing;
//  * each worker has its own tester (completion graph, ToDo list, use
//    marks, labels kept from earlier tests), its own features and session
//    flags of the test it runs, and its own ways out (deadline, cancel);
//    the placement uses the TBox's own tester;
//  * what testers write in common is the model cache of a DAG vertex: a
//    slot goes from empty to a cache once, by compare-and-swap
//    (DLDag::publishCache), and published caches are never changed;
//  * an entry's answers are written by the worker that ran its searches,
//    then handed over under the classifier's lock (the entry is done);
//    a second run adds its answers under the lock too, until the
//    placement has taken them; only the calling thread reads them, into
//    the memo it places by.
//  * each tester keeps its own node for every individual (tests with
//    nominals build the individuals' nodes in their own graph), so
//    knowledge bases with individuals and nominals are classified this
//    way too.
#ifndef KERROW_PARALLELCLASSIFIER_H
#define KERROW_PARALLELCLASSIFIER_H

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "DLConceptTaxonomy.h"
#include "SubsumptionMemo.h"
#include "ThreadPool.h"

class TaxonomyMirror;
class TBox;
class TConcept;

class ParallelClassifier : private DLConceptTaxonomy::PlacementListener
{
public:
	/// WORKERS testers of TBOX (prepared for subsumption tests), the calling
	/// thread's included, for the taxonomy TAX
	ParallelClassifier(TBox& tbox, DLConceptTaxonomy& tax, unsigned workers);
	~ParallelClassifier();
	ParallelClassifier(const ParallelClassifier&) = delete;
	ParallelClassifier& operator=(const ParallelClassifier&) = delete;

	unsigned size() const { return nWorkers; }

	/// PLACE(entry) for every entry of COLLECTION in order, on the calling
	/// thread, while the helpers run the searches of the entries ahead of
	/// it. Entries are placed without helpers for as long as placing one
	/// takes less than the `parallelEntryMicros` option on average (threads
	/// cost more than they spare there). CDMODE and ALWAYSBOTTOMUP are the
	/// taxonomy's, so the searches are the ones the placement makes. A stop
	/// (deadline, cancel, failure) of one thread stops all, and its
	/// exception comes out here.
	void classify(const std::vector<TConcept*>& collection, bool cdMode, bool alwaysBottomUp,
		const std::function<void(TConcept*)>& place);

	/// PLACE(individual) for every entry of INDIVIDUALS in order, on the
	/// calling thread, while helpers run their searches ahead, each asking
	/// a kept model of the ABox of its own. The individuals must be kept
	/// apart (no search of one meets the vertex of another), so placing one
	/// changes nothing in the searches of the others. As many helpers take
	/// part as their models fit in memory (modelHelpers); a stop comes out
	/// here as in classify.
	void realise(const std::vector<TConcept*>& individuals, const std::function<void(TConcept*)>& place);

	/// the answers known for the entry being placed
	const SubsumptionMemo& known() const { return memo; }
	/// what the taxonomy tells of each entry it places
	DLConceptTaxonomy::PlacementListener* listener() { return this; }

	/// tests the workers ran, ever
	unsigned long getNTests() const { return nTests; }
	/// entries whose searches ran ahead, ever (0: all were placed serially)
	unsigned long getNSearched() const { return nSearched; }

private:
	class Worker;
	static constexpr std::size_t noSlot = ~std::size_t(0);
	/// one entry whose searches run ahead
	struct Slot
	{
		Slot(const TConcept* e, bool up) : entry(e), bottomUp(up) {}
		const TConcept* entry;
		bool bottomUp;
		/// taken by a worker (the calling thread's included)
		bool taken = false;
		bool done = false;
		/// a second run of the searches, over the taxonomy as it stands
		/// when the entry before is placed (it adds the tests the entries
		/// placed since the first run call for): wanted, taken by a
		/// worker, done
		bool refreshWanted = false;
		/// the placement took the answers: a second run stops
		bool refreshClosed = false;
		/// (sub, sup, holds), written by the worker that runs the slot
		std::vector<std::pair<std::pair<const TConcept*, const TConcept*>, bool>> answers;
	};

	TBox& tBox;
	DLConceptTaxonomy& taxonomy;
	unsigned nWorkers;
	/// the `parallelEntryMicros` option, in seconds
	double minSecondsPerEntry;
	/// the threads and testers, made when a collection first needs them
	std::unique_ptr<ThreadPool> pool;
	std::vector<std::unique_ptr<Worker>> workers;
	std::unique_ptr<TaxonomyMirror> mirror;
	/// the answers of the entry being placed
	SubsumptionMemo memo;
	unsigned long nTests = 0;
	unsigned long nSearched = 0;

	// the running collection; slots, next, placing and stopping under lock
	std::mutex lock;
	/// wakes helpers waiting for a slot to take (or the end)
	std::condition_variable helpersWake;
	/// wakes the placement waiting for the slot `awaited`
	std::condition_variable placementWake;
	/// helpers waiting on helpersWake: nobody is woken in vain
	unsigned idleHelpers = 0;
	/// the slot the placement waits for, or noSlot
	std::size_t awaited = noSlot;
	std::vector<Slot> slots;
	std::unordered_map<const ClassifiableEntry*, std::size_t> slotOf;
	/// the first slot not taken yet
	std::size_t next = 0;
	/// the slot of the entry last placed (or being placed)
	std::size_t placing = 0;
	/// no slot is taken any more: the collection is placed, or a thread stopped
	bool stopping = false;
	/// how far past the entry being placed a worker may take one
	std::size_t window = 0;

	/// slots whose second run is wanted, oldest first
	std::vector<std::size_t> refreshes;
	/// the entries of the running collection never meet each other's
	/// vertices (realisation): no second runs, the mirror stays as it is,
	/// and a helper takes several slots at a time
	bool independent = false;
	/// the helpers (1 .. helping) that take slots in the running collection
	unsigned helping = 0;
	/// the slots a helper takes at once in an independent collection
	std::size_t slotsPerTake = 1;

	/// the slots of COLLECTION from FROM on, placed with PLACE while the
	/// helpers run ahead
	void run(const std::vector<TConcept*>& collection, std::size_t from, const std::function<void(TConcept*)>& place);
	/// places INDIVIDUALS from the first on with PLACE as long as the
	/// helpers would not pay for their models; the first left to them
	std::size_t placeWhileHelpersCannotPay(const std::vector<TConcept*>& individuals,
		const std::function<void(TConcept*)>& place);
	/// the helpers whose kept models of the ABox fit beside the memory in
	/// use: together at most as much again (or 512 MiB), at most half the
	/// machine's free memory, and within the call's budget
	unsigned modelHelpers() const;

	/// places the entries of COLLECTION with PLACE on the calling thread
	/// alone as long as every probeEntries of them that SEARCHED takes
	/// take less than minSecondsPerEntry on average; the position of the
	/// first entry left to the helpers' pace (or the size)
	std::size_t placeWhileCheap(const std::vector<TConcept*>& collection,
		const std::function<bool(const TConcept*)>& searched, const std::function<void(TConcept*)>& place);
	/// makes the threads and testers, once
	void startWorkers();
	/// a helper's life: second runs first, then slots in order, until the
	/// collection is over
	void help(unsigned worker);
	/// the searches of slot S on WORKER; the slot is done afterwards
	void runSlot(unsigned worker, std::size_t s);
	/// the second run of slot S on WORKER: the answers of the first one
	/// are taken as known, the tests they miss are added
	void refreshSlot(unsigned worker, std::size_t s);
	/// the searches of ENTRY on WORKER, each answer (sub, sup, holds) into
	/// ANSWERS; answers already there are not tested again
	void search(unsigned worker, const Slot& slot,
		std::vector<std::pair<std::pair<const TConcept*, const TConcept*>, bool>>& answers);
	/// asks for the second run of the slot after S, if its first is over
	void wantRefreshAfter(std::size_t s);
	/// the next slot a worker may take now (marked taken), or slots.size()
	std::size_t takeSlot();
	/// the slots a helper takes at once into TAKEN: one, or in an
	/// independent collection up to slotsPerTake that follow each other
	void takeSlots(std::vector<std::size_t>& taken);
	void stopAll();

	// the placement's side (DLConceptTaxonomy::PlacementListener)
	void beforePlacing(const ClassifiableEntry* entry) override;
	void placed(const ClassifiableEntry* entry) override;
};

#endif
