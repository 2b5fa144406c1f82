#include "ParallelClassifier.h"

#include <functional>
#include <unordered_map>
#include <utility>

#include "LogicFeatures.h"
#include "Reasoner.h"
#include "SpeculativeSearch.h"
#include "Taxonomy.h"
#include "dlNodeSession.h"
#include "dlTBox.h"
#include "modelCacheInterface.h"
#include "tConcept.h"

/// one tester with everything it needs of its own, answering the searches
/// of the entries given to it
class ParallelClassifier::Worker
{
public:
	using Key = std::pair<const TConcept*, const TConcept*>;

	/// this worker's ways out for the running phase
	TInterruption stop;
	/// answers of this phase, in the order they were found
	std::vector<std::pair<Key, bool>> answers;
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
		answers.clear();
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
		answers.push_back({Key(p, q), holds});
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

ParallelClassifier::ParallelClassifier(TBox& tbox, unsigned n)
	: tBox(tbox)
	, pool(n)
{
	for (unsigned i = 0; i < pool.size(); ++i)
		workers.push_back(std::make_unique<Worker>(tbox, tbox.getOptions()));
}

ParallelClassifier::~ParallelClassifier() = default;

bool ParallelClassifier::suits(const TBox& tbox)
{
	return !tbox.hasIndividuals() && !tbox.getKBFeatures().hasSingletons()
		&& !tbox.getGCIFeatures().hasSingletons() && !tbox.getABoxFeatures().hasSingletons()
		&& tbox.getNomReasoner() == nullptr;
}

void ParallelClassifier::predict(const std::vector<TConcept*>& entries, const Taxonomy& tax, bool cdMode,
	bool alwaysBottomUp, const std::function<void()>& between)
{
	memo.clear();
	// the entries the placement tests: not yet placed, and not placed by
	// their told subsumers alone (the completely defined mode)
	std::vector<const TConcept*> searched;
	std::vector<bool> bottomUp;
	for (const TConcept* entry : entries)
		if (!entry->isSynonym() && !entry->isClassified()
			&& !(cdMode && entry->getClassTag() == cctCompletelyDefined))
		{
			searched.push_back(entry);
			bottomUp.push_back(alwaysBottomUp || !cdMode || !entry->isPrimitive());
		}
	if (searched.empty())
		return;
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

	SpeculativeSearch search(tax, searched, bottomUp);
	// one task per entry: its satisfiability test, then its searches, all
	// on one tester, whose labels kept from the entry's model spare the
	// later tests of the entry most of their work
	pool.run(
		search.size(),
		[&](unsigned worker, std::size_t i) {
			// the calling thread is worker 0: what only it may ask
			if (worker == 0 && between)
				between();
			Worker& w = *workers[worker];
			if (w.satisfiable(searched[i]))
				search.runEntry(i, [&w](const TConcept* p, const TConcept* q) { return w.subsumes(p, q); });
		},
		// the first stop (deadline, cancel, failure) stops every worker
		[&] {
			for (auto& w : workers)
				w->stop.cancel();
		});
	for (auto& w : workers)
	{
		for (const auto& [key, holds] : w->answers)
			memo.add(key.first, key.second, holds);
		nTests += w->nTests;
		w->nTests = 0;
	}
}
