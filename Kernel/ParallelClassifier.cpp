#include "ParallelClassifier.h"

#include <thread>
#include <algorithm>
#include <chrono>
#include <utility>



#include "LogicFeatures.h"
#include "Reasoner.h"
#include "SpeculativeSearch.h"
#include "TaxonomyMirror.h"
#include "dlNodeSession.h"
#include "dlTBox.h"
#include "ifOptions.h"
#include "modelCacheInterface.h"
#include "tConcept.h"

namespace
{
/// entries a worker may run ahead of the placement, per worker: enough to
/// keep every worker busy while an entry of costly searches is placed, few
/// enough that the entries placed meanwhile change little of the later
/// searches (their tests then run in the placement)
constexpr std::size_t windowPerWorker = 4;
/// the placement of an entry asks for the second run of the entry this
/// many slots after it: far enough ahead that the run is mostly over when
/// the placement gets there, near enough that few entries are placed after
/// it
constexpr std::size_t refreshLead = 2;
/// rounds the placement polls for the entry it waits for before it sleeps:
/// most entries take microseconds, less than a sleep and a wake-up
constexpr int pollsBeforeSleep = 200;
/// entries placed on the calling thread between two looks at what they
/// cost (placeWhileCheap)
constexpr unsigned probeEntries = 32;
}

/// one tester with everything it needs of its own, answering the searches
/// of the entries given to it
class ParallelClassifier::Worker
{
public:
	using Key = std::pair<const TConcept*, const TConcept*>;

	/// this worker's ways out for the running phase
	TInterruption stop;
	/// tableau tests run, since the classifier last counted
	unsigned long nTests = 0;

	Worker(TBox& tbox, const ifOptionSet* options)
		: tBox(tbox)
		, dag(tbox.getDag())
		, tester(tbox, options, stop, flags)
	{
		tester.initToDoPrioritiesSub(options);
	}


	void beginPhase(const TInterruption& call)
	{
		stop.beginWorker(call);
	}

	/// whether ENTRY is satisfiable; builds its model cache
	bool satisfiable(const TConcept* entry)
	{
		tBox.featuresOfTest(entry, nullptr, features, flags);
		return tester.fillsCache(entry->nameIndex)->getState() != mcsUnsat;
	}

	/// whether P [= Q, by the tests DLConceptTaxonomy::testSub makes
	bool subsumes(const TConcept* p, const TConcept* q)
	{
		// sorts decide at once: the placement finds these as fast itself
		if (tBox.canUseSortedReasoning() && p->nameIndex > dagTop && q->nameIndex > dagTop
			&& !dag.haveSameSortResolved(p->nameIndex, q->nameIndex))
			return false;
		bool holds = false;
		if (!mergedCaches(p, q, holds))
		{
			tBox.featuresOfTest(p, q, features, flags);
			++nTests;
			holds = !tester.runSat(p->resolveId(), dagNegate(q->resolveId()));
		}
		return holds;
	}

private:
	TBox& tBox;
	const DLDag& dag;
	LogicFeatures features;
	DlSessionFlags flags;
	DlSatTester tester;

	/// the model caches of P and not Q decide P [= Q (into HOLDS)
	bool mergedCaches(const TConcept* p, const TConcept* q, bool& holds)
	{
		tBox.featuresOfTest(p, nullptr, features, flags);
		const modelCacheInterface* pCache = tester.fillsCache(p->nameIndex);
		tBox.featuresOfTest(nullptr, q, features, flags);
		const modelCacheInterface* nCache = tester.fillsCache(dagNegate(q->nameIndex));
		switch (pCache->canMerge(nCache))
		{
		case mcsUnsat:
			holds = true;
			return true;
		case mcsSat:
			holds = false;
			return true;
		default:
			// as TBox::testCachedNonSubsumption: a conjunct of Q may refute it
			if (!tBox.partCachesRefuteSubsumption(tester, pCache, q))
				return false;
			holds = false;
			return true;
		}
	}
};

ParallelClassifier::ParallelClassifier(TBox& tbox, DLConceptTaxonomy& tax, unsigned n)
	: tBox(tbox)
	, taxonomy(tax)
	, nWorkers(n)
	, minSecondsPerEntry(1e-6 * std::max(0, tbox.getOptions()->getInteger("parallelEntryMicros")))
	, mirror(std::make_unique<TaxonomyMirror>(tax))
{
}

void ParallelClassifier::startWorkers()
{
	if (pool != nullptr)
		return;
	pool = std::make_unique<ThreadPool>(nWorkers);
	for (unsigned i = 0; i < pool->size(); ++i)
		workers.push_back(std::make_unique<Worker>(tBox, tBox.getOptions()));
}

ParallelClassifier::~ParallelClassifier() = default;

std::size_t ParallelClassifier::placeWhileCheap(const std::vector<TConcept*>& collection,
	const std::function<bool(const TConcept*)>& searched, const std::function<void(TConcept*)>& place)
{
	double seconds = 0;
	unsigned timed = 0;
	for (std::size_t i = 0; i < collection.size(); ++i)
	{
		TConcept* p = collection[i];
		if (!searched(p))
		{
			place(p);
			continue;
		}
		if (timed == probeEntries)
		{
			if (seconds >= minSecondsPerEntry * timed)
				return i;
			seconds = 0;
			timed = 0;
		}
		const auto start = std::chrono::steady_clock::now();
		place(p);
		seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		++timed;
	}
	return collection.size();
}

void ParallelClassifier::classify(const std::vector<TConcept*>& collection, bool cdMode, bool alwaysBottomUp,
	const std::function<void(TConcept*)>& place)
{
	// the entries the placement tests: not yet placed, and not placed by
	// their told subsumers alone (the completely defined mode)
	auto searched = [cdMode](const TConcept* entry) {
		return !entry->isSynonym() && !entry->isClassified()
			&& !(cdMode && entry->getClassTag() == cctCompletelyDefined);
	};
	const std::size_t from = minSecondsPerEntry > 0 ? placeWhileCheap(collection, searched, place) : 0;
	slots.clear();
	slotOf.clear();
	for (std::size_t i = from; i < collection.size(); ++i)
		if (searched(collection[i]))
		{
			slotOf.emplace(collection[i], slots.size());
			slots.push_back(Slot{collection[i], alwaysBottomUp || !cdMode || !collection[i]->isPrimitive()});
		}
	auto placeAll = [&] {
		for (std::size_t i = from; i < collection.size(); ++i)
			place(collection[i]);
	};
	next = 0;
	placing = 0;
	refreshes.clear();
	stopping = false;
	window = windowPerWorker * nWorkers;
	if (slots.empty())
	{
		placeAll();
		return;
	}
	nSearched += slots.size();
	startWorkers();
	for (auto& w : workers)
		w->beginPhase(tBox.getInterruption());
	// the DAG is read by every worker: it must not change under them
	struct Phase
	{
		DLDag& dag;
		std::vector<std::unique_ptr<Worker>>& workers;
		Phase(DLDag& d, std::vector<std::unique_ptr<Worker>>& w) : dag(d), workers(w) { dag.setFrozen(true); }
		~Phase()
		{
			dag.setFrozen(false);
			for (auto& w : workers)
				w->stop.endCall();
		}
	} phase(tBox.getDag(), workers);

	pool->runOnEach(
		[&](unsigned worker, std::size_t) {
			if (worker != 0)
			{
				help(worker);
				return;
			}
			placeAll();
			// every slot was waited for or taken by the placement
			{
				std::lock_guard<std::mutex> guard(lock);
				stopping = true;
			}
			helpersWake.notify_all();
		},
		// the first stop (deadline, cancel, failure) stops every worker
		[this] { stopAll(); });
	for (auto& w : workers)
	{
		nTests += w->nTests;
		w->nTests = 0;
	}
	slots.clear();
	slotOf.clear();
}

void ParallelClassifier::stopAll()
{
	{
		std::lock_guard<std::mutex> guard(lock);
		stopping = true;
	}
	helpersWake.notify_all();
	placementWake.notify_all();
	for (auto& w : workers)
		w->stop.cancel();
}

std::size_t ParallelClassifier::takeSlot()
{
	while (next < slots.size() && slots[next].taken)
		++next;
	if (stopping || next >= slots.size() || next > placing + window)
		return slots.size();
	slots[next].taken = true;
	return next++;
}

void ParallelClassifier::help(unsigned worker)
{
	for (;;)
	{
		std::size_t s = slots.size();
		bool refresh = false;
		{
			std::unique_lock<std::mutex> guard(lock);
			for (;;)
			{
				if (stopping)
					return;
				if (!refreshes.empty())
				{
					s = refreshes.front();
					refreshes.erase(refreshes.begin());
					if (!slots[s].refreshWanted)
						continue;
					refresh = true;
					break;
				}
				s = takeSlot();
				if (s < slots.size())
					break;
				++idleHelpers;
				helpersWake.wait(guard);
				--idleHelpers;
			}
		}
		if (refresh)
			refreshSlot(worker, s);
		else
			runSlot(worker, s);
	}
}

void ParallelClassifier::search(unsigned worker, const Slot& slot,
	std::vector<std::pair<std::pair<const TConcept*, const TConcept*>, bool>>& answers)
{
	Worker& w = *workers[worker];
	// the entry's satisfiability test, then its searches, on one tester,
	// whose labels kept from the entry's model spare the later tests of the
	// entry most of their work
	if (!w.satisfiable(slot.entry))
		return;
	SubsumptionMemo earlier;
	for (const auto& [key, holds] : answers)
		earlier.add(key.first, key.second, holds);
	SpeculativeSearch search(*mirror, slot.entry, slot.bottomUp);
	search.run([&](const TConcept* p, const TConcept* q) {
		const SubsumptionMemo::Answer known = earlier.find(p, q);
		if (known != SubsumptionMemo::unknown)
			return known == SubsumptionMemo::yes;
		const bool holds = w.subsumes(p, q);
		answers.push_back({{p, q}, holds});
		return holds;
	});
}

void ParallelClassifier::runSlot(unsigned worker, std::size_t s)
{
	std::vector<std::pair<std::pair<const TConcept*, const TConcept*>, bool>> answers;
	search(worker, slots[s], answers);
	bool awaitedHere = false;
	{
		std::lock_guard<std::mutex> guard(lock);
		slots[s].answers = std::move(answers);
		slots[s].done = true;
		awaitedHere = awaited == s;
	}
	if (awaitedHere)
		placementWake.notify_one();
}

void ParallelClassifier::refreshSlot(unsigned worker, std::size_t s)
{
	// the tests the first run made are not made again; each new answer is
	// added to the slot at once, so the placement finds what this run found
	// by the time it places the entry, and this run ends there
	struct Overtaken
	{
	};
	SubsumptionMemo earlier;
	{
		std::lock_guard<std::mutex> guard(lock);
		for (const auto& [key, holds] : slots[s].answers)
			earlier.add(key.first, key.second, holds);
	}
	Worker& w = *workers[worker];
	const Slot& slot = slots[s];
	try
	{
		SpeculativeSearch search(*mirror, slot.entry, slot.bottomUp);
		search.run([&](const TConcept* p, const TConcept* q) {
			const SubsumptionMemo::Answer known = earlier.find(p, q);
			if (known != SubsumptionMemo::unknown)
				return known == SubsumptionMemo::yes;
			{
				std::lock_guard<std::mutex> guard(lock);
				if (slots[s].refreshClosed)
					throw Overtaken();
			}
			const bool holds = w.subsumes(p, q);
			std::lock_guard<std::mutex> guard(lock);
			if (slots[s].refreshClosed)
				throw Overtaken();
			slots[s].answers.push_back({{p, q}, holds});
			return holds;
		});
	}
	catch (const Overtaken&)
	{
	}
}

void ParallelClassifier::wantRefreshAfter(std::size_t s)
{
	const std::size_t r = s + refreshLead;
	if (r >= slots.size() || !slots[r].done || slots[r].refreshWanted)
		return;
	slots[r].refreshWanted = true;
	refreshes.push_back(r);
	if (idleHelpers > 0)
		helpersWake.notify_one();
}

void ParallelClassifier::beforePlacing(const ClassifiableEntry* entry)
{
	memo.clear();
	auto it = slotOf.find(entry);
	if (it == slotOf.end())
		return;
	const std::size_t s = it->second;
	std::unique_lock<std::mutex> guard(lock);
	if (s > placing)
	{
		placing = s;
		// the window moved on: a slot for a helper that ran out of them
		if (idleHelpers > 0)
			helpersWake.notify_one();
	}
	if (!slots[s].taken)
	{
		// nobody ran ahead for it: its searches run here, on the calling
		// thread's worker, whose kept labels serve the later entries too
		slots[s].taken = true;
		guard.unlock();
		runSlot(0, s);
		guard.lock();
	}
	for (int polls = 0; !slots[s].done; ++polls)
	{
		if (stopping)
			throw EKerrow("Kerrow Kernel: parallel classification stopped");
		// while the entry's searches run, the placement runs a later entry's
		const std::size_t j = takeSlot();
		if (j < slots.size())
		{
			guard.unlock();
			runSlot(0, j);
			guard.lock();
			continue;
		}
		if (polls < pollsBeforeSleep)
		{
			guard.unlock();
			std::this_thread::yield();
			guard.lock();
			continue;
		}
		awaited = s;
		placementWake.wait(guard);
		awaited = noSlot;
	}
	// a second run still going is not waited for: it ends at its next test
	slots[s].refreshWanted = false;
	slots[s].refreshClosed = true;
	for (const auto& [key, holds] : slots[s].answers)
		memo.add(key.first, key.second, holds);
	slots[s].answers = {};
	wantRefreshAfter(s);
}

void ParallelClassifier::placed(const ClassifiableEntry* entry)
{
	mirror->placed(entry);
}
