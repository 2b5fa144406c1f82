#include "ParallelClassifier.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include <unistd.h>

#include "LogicFeatures.h"
#include "Interruption.h"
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
/// the most slots a helper takes at once from a collection of independent
/// entries: an individual's searches may take microseconds, less than
/// taking a slot under the lock with the placement polling it
constexpr std::size_t mostSlotsPerTake = 16;
/// how far past the individual being placed a helper may run: with
/// nothing changing under the searches, only the answers kept meanwhile
/// bound it
constexpr std::size_t independentWindowPerWorker = 64 * mostSlotsPerTake;
/// fewer individuals are placed without helpers: building their kept
/// models would cost more than the helpers spare
constexpr std::size_t minIndividualsForHelpers = 64;
/// helpers pay where the serial placement of the individuals left takes
/// this many times as long as building a model of the ABox
constexpr double modelBuildsPerSerialTime = 5;
/// and where placing an individual takes this long at least: a cheaper one
/// is placed faster than its answers are handed over (the kept model
/// answers most individuals in microseconds)
constexpr double minSecondsPerIndividual = 50e-6;
/// the individuals placed alone to see what one costs: at least this
/// many, and more until mostProbeSeconds have passed
constexpr std::size_t leastProbedIndividuals = 4;
constexpr double mostProbeSeconds = 0.01;
/// the memory the helpers' models may take however little the process
/// holds: small ABoxes get a helper on every thread
constexpr std::size_t leastModelRoom = std::size_t(512) << 20;
}

/// one tester with everything it needs of its own, answering the searches
/// of the entries given to it
class ParallelClassifier::Worker
{
public:
	/// this worker's ways out for the running phase
	TInterruption stop;
	/// tableau tests run, since the classifier last counted
	unsigned long nTests = 0;

	/// OWNMODELS: a helper asks kept models of the ABox of its own (built
	/// on first use, on its thread); the calling thread's worker asks the
	/// TBox's
	Worker(TBox& tbox, const ifOptionSet* options, bool ownModels)
		: tBox(tbox)
		, dag(tbox.getDag())
		, tester(tbox, options, stop, flags)
		, ownABoxModels(ownModels)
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
		if (!mergedCaches(p, q, holds) && !onABoxModel(p, q, holds))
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
	const bool ownABoxModels;
	/// the kept models of the ABox (rotation 0, 1, ...) and the flags of
	/// their questions
	std::vector<std::unique_ptr<DlSatTester>> models;
	DlSessionFlags modelFlags;
	/// a model could not be built (no model of the ABox): fresh tests
	bool modelsFailed = false;
	/// the questions the first model left open
	unsigned openQuestions = 0;

	/// an individual P [= Q answered by a kept model of the ABox (into HOLDS)
	bool onABoxModel(const TConcept* p, const TConcept* q, bool& holds)
	{
		if (!p->isSingleton())
			return false;
		int answer = -1;
		if (!ownABoxModels)
			answer = tBox.testIndividualOnModel(p, q);
		else if (ownABoxModel(0) != nullptr)
			// as TBox::testIndividualOnModel, on this helper's own models
			answer = tBox.askKeptABoxModels(p, q, openQuestions, [this](unsigned r) { return ownABoxModel(r); });
		if (answer < 0)
			return false;
		holds = answer == 1;
		return true;
	}

	/// the kept model with its disjuncts rotated by ROTATION, built on first
	/// use (after the ones before it); null where none could be built
	DlSatTester* ownABoxModel(unsigned rotation)
	{
		if (rotation < models.size())
			return models[rotation].get();
		if (modelsFailed || rotation > models.size())
			return nullptr;
		tBox.aboxModelFlags(modelFlags);
		double seconds = 0;
		std::unique_ptr<DlSatTester> kept = tBox.makeABoxModel(rotation, stop, modelFlags, seconds);
		if (kept == nullptr)
		{
			modelsFailed = true;
			return nullptr;
		}
		models.push_back(std::move(kept));
		return models.back().get();
	}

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
	, helping(n - 1)
{
}

void ParallelClassifier::startWorkers()
{
	if (pool != nullptr)
		return;
	pool = std::make_unique<ThreadPool>(nWorkers);
	// worker 0 is the calling thread's
	for (unsigned i = 0; i < pool->size(); ++i)
		workers.push_back(std::make_unique<Worker>(tBox, tBox.getOptions(), i != 0));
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
			slots.emplace_back(collection[i], alwaysBottomUp || !cdMode || !collection[i]->isPrimitive());
		}
	run(collection, from, place);
}

void ParallelClassifier::realise(const std::vector<TConcept*>& individuals, const std::function<void(TConcept*)>& place)
{
	slots.clear();
	slotOf.clear();
	// parallelEntryMicros 0: the helpers from the first individual on
	const bool atOnce = minSecondsPerEntry <= 0;
	const unsigned helpers = individuals.size() < minIndividualsForHelpers && !atOnce ? 0 : modelHelpers();
	// from here on the vertices placed are the individuals', linked later
	struct Independent
	{
		ParallelClassifier& classifier;
		Independent(ParallelClassifier& c, unsigned helpers) : classifier(c)
		{
			classifier.independent = true;
			classifier.helping = helpers;
		}
		~Independent()
		{
			classifier.independent = false;
			classifier.helping = classifier.nWorkers - 1;
		}
	} scope(*this, helpers);
	std::size_t from = 0;
	if (helpers == 0)
		for (; from < individuals.size(); ++from)
			place(individuals[from]);
	else if (!atOnce)
		from = placeWhileHelpersCannotPay(individuals, place);
	if (from == individuals.size())
		return;
	for (std::size_t i = from; i < individuals.size(); ++i)
		if (!individuals[i]->isSynonym() && !individuals[i]->isClassified())
		{
			slotOf.emplace(individuals[i], slots.size());
			// the placement searches an individual both ways
			slots.emplace_back(individuals[i], true);
		}
	run(individuals, from, place);
}

std::size_t ParallelClassifier::placeWhileHelpersCannotPay(const std::vector<TConcept*>& individuals,
	const std::function<void(TConcept*)>& place)
{
	// each helper builds its own model of the ABox before it answers a
	// test: the individuals left must take a good deal longer than that
	// (the probe is short: costly individuals are seen in a few)
	// (the probe is what placing costs, without the kept models built in it)
	const auto start = std::chrono::steady_clock::now();
	const double buildsBefore = tBox.getABoxModelsSeconds();
	std::size_t probe = 0;
	double seconds = 0;
	while (probe < std::min(individuals.size(), minIndividualsForHelpers)
		&& (probe < leastProbedIndividuals || seconds < mostProbeSeconds))
	{
		place(individuals[probe++]);
		seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
			- (tBox.getABoxModelsSeconds() - buildsBefore);
	}
	const double perEntry = std::max(seconds, 0.0) / static_cast<double>(probe);
	const double left = perEntry * static_cast<double>(individuals.size() - probe);
	// a helper builds as many kept models as the placement has so far
	if (perEntry >= minSecondsPerIndividual && left > modelBuildsPerSerialTime * tBox.getABoxModelsSeconds())
	{
		// a take of a millisecond or so: the lock is not the bottleneck
		slotsPerTake = std::clamp<std::size_t>(static_cast<std::size_t>(1e-3 / std::max(perEntry, 1e-9)), 1,
			mostSlotsPerTake);
		return probe;
	}
	for (std::size_t i = probe; i < individuals.size(); ++i)
		place(individuals[i]);
	return individuals.size();
}

unsigned ParallelClassifier::modelHelpers() const
{
	// a model of an ABox of a few nodes takes no memory worth counting
	constexpr std::size_t leastModelBytes = std::size_t(1) << 20;
	// a helper may build a second model once the first leaves questions open
	const std::size_t modelBytes = 2 * std::max(tBox.getABoxModelBytes(), leastModelBytes);
	const std::size_t resident = residentMemoryBytes();
	std::size_t room = std::max(resident, leastModelRoom);
	// and never more than half the memory the machine has free
	const long freePages = ::sysconf(_SC_AVPHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
	if (freePages > 0 && pageSize > 0)
		room = std::min(room, static_cast<std::size_t>(freePages) * static_cast<std::size_t>(pageSize) / 2);
	const std::size_t budget = tBox.getInterruption().memoryBudgetBytes();
	if (budget != 0)
		// half of what is left of the budget: the searches need some too
		room = std::min(room, budget > resident ? (budget - resident) / 2 : 0);
	const std::size_t fit = room / modelBytes;
	return static_cast<unsigned>(std::min<std::size_t>(fit, nWorkers - 1));
}

void ParallelClassifier::run(const std::vector<TConcept*>& collection, std::size_t from,
	const std::function<void(TConcept*)>& place)
{
	auto placeAll = [&] {
		for (std::size_t i = from; i < collection.size(); ++i)
			place(collection[i]);
	};
	next = 0;
	placing = 0;
	refreshes.clear();
	stopping = false;
	window = (independent ? independentWindowPerWorker : windowPerWorker) * nWorkers;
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
				if (worker <= helping)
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

void ParallelClassifier::takeSlots(std::vector<std::size_t>& taken)
{
	taken.clear();
	const std::size_t most = independent ? slotsPerTake : 1;
	while (taken.size() < most)
	{
		const std::size_t s = takeSlot();
		if (s >= slots.size() || (!taken.empty() && s != taken.back() + 1))
		{
			// a slot further on is run too, but ends the take
			if (s < slots.size())
				taken.push_back(s);
			return;
		}
		taken.push_back(s);
	}
}

void ParallelClassifier::help(unsigned worker)
{
	std::vector<std::size_t> taken;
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
				takeSlots(taken);
				if (!taken.empty())
					break;
				++idleHelpers;
				helpersWake.wait(guard);
				--idleHelpers;
			}
		}
		if (refresh)
			refreshSlot(worker, s);
		else
			for (const std::size_t t : taken)
				runSlot(worker, t);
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
	if (!independent)
		wantRefreshAfter(s);
}

void ParallelClassifier::placed(const ClassifiableEntry* entry)
{
	// an independent entry's vertex is linked after the collection
	if (!independent)
		mirror->placed(entry);
}
