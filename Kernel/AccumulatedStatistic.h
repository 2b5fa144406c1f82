// Counters of the tableau testers. Every counter of every tester is on one
// list, so that the totals over all tests can be accumulated in one walk
// before a report, without the testers knowing of each other.
#ifndef KERROW_ACCUMULATEDSTATISTIC_H
#define KERROW_ACCUMULATEDSTATISTIC_H

#include <ostream>

class AccumulatedStatistic
{
public:
	/// head of the list of all live counters
	static AccumulatedStatistic* root;	// process-wide: see Kernel/Kernel.h

	/// counted over all finished tests
	unsigned int total = 0;
	/// counted in the current test
	unsigned int local = 0;
	/// next counter of the list
	AccumulatedStatistic* next;

public:
	AccumulatedStatistic() : next(root) { root = this; }
	AccumulatedStatistic(const AccumulatedStatistic&) = delete;
	AccumulatedStatistic& operator=(const AccumulatedStatistic&) = delete;
	/// unlinks the counter, wherever it is on the list
	~AccumulatedStatistic();

	void inc() { ++local; }
	void set(unsigned int n) { local = n; }
	/// moves the local value of this counter into its total
	void accumulate() { total += local; local = 0; }

	/// moves local values into totals for every live counter
	static void accumulateAll();

	/// writes prefix, value and suffix; nothing when the chosen value is 0
	void Print(std::ostream& o, bool useLocal, const char* prefix, const char* suffix) const;
};

#endif
