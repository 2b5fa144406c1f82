// Parallel classification: several testers of one TBox run the subsumption
// tests of the next entries to classify at once, ahead of the serial
// placement into the taxonomy, which then finds their answers known.
//
// Protocol of a parallel phase (predict), while the calling thread and the
// helper threads of the pool run the searches of one batch of entries:
//  * nothing but the workers runs: the taxonomy, the entries, the TBox and
//    the DAG's vertices are read only; the DAG is frozen (adding a vertex
//    throws) and the sort labels were resolved before, so comparing sorts
//    writes nothing;
//  * each worker has its own tester (completion graph, ToDo list, use
//    marks, labels kept from earlier tests), its own features and session
//    flags of the test it runs, and its own ways out (deadline, cancel);
//  * the one thing workers write in common is the model cache of a DAG
//    vertex: a slot goes from empty to a cache once, by compare-and-swap
//    (DLDag::publishCache), and published caches are never changed;
//  * answers are collected per worker and joined into one memo after the
//    phase, on the calling thread.
// Only knowledge bases without individuals (and so without nominals) are
// classified this way: tests with nominals write the individuals' nodes,
// which all testers share. Realisation stays serial for the same reason:
// it places individuals, on one kept model of the ABox.
#ifndef KERROW_PARALLELCLASSIFIER_H
#define KERROW_PARALLELCLASSIFIER_H

#include <functional>
#include <memory>
#include <vector>

#include "SubsumptionMemo.h"
#include "ThreadPool.h"

class TBox;
class TConcept;
class Taxonomy;

class ParallelClassifier
{
public:
	/// WORKERS testers of TBOX (prepared for subsumption tests), the calling
	/// thread's included
	ParallelClassifier(TBox& tbox, unsigned workers);
	~ParallelClassifier();
	ParallelClassifier(const ParallelClassifier&) = delete;
	ParallelClassifier& operator=(const ParallelClassifier&) = delete;

	unsigned size() const { return pool.size(); }

	/// runs the searches of ENTRIES over TAX on every worker; their answers
	/// replace those of the previous batch in known(). CDMODE and
	/// ALWAYSBOTTOMUP are the taxonomy's, so the searches are the ones the
	/// placement makes. A stop (deadline, cancel) of one worker stops all,
	/// and its exception comes out here.
	/// BETWEEN runs on the calling thread between its entries (it may throw
	/// to stop the phase: the progress monitor's cancel is asked there)
	void predict(const std::vector<TConcept*>& entries, const Taxonomy& tax, bool cdMode, bool alwaysBottomUp,
		const std::function<void()>& between);

	const SubsumptionMemo& known() const { return memo; }
	/// tests the workers ran, ever
	unsigned long getNTests() const { return nTests; }

	/// whether TBOX can be classified in parallel at all
	static bool suits(const TBox& tbox);

private:
	class Worker;
	TBox& tBox;
	ThreadPool pool;
	std::vector<std::unique_ptr<Worker>> workers;
	SubsumptionMemo memo;
	unsigned long nTests = 0;
};

#endif
