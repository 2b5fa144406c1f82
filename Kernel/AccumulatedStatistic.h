// Counters of a tableau tester. Every counter of a tester is on its owner's
// list, so that the totals over all tests can be accumulated in one walk
// before a report, without the owner naming each counter.
#ifndef KERROW_ACCUMULATEDSTATISTIC_H
#define KERROW_ACCUMULATEDSTATISTIC_H

#include <ostream>

class AccumulatedStatistic
{
public:
	/// the counters of one owner
	class List
	{
		friend class AccumulatedStatistic;
		AccumulatedStatistic* root = nullptr;

	public:
		List() = default;
		List(const List&) = delete;
		List& operator=(const List&) = delete;
		/// moves local values into totals for every live counter of the list
		void accumulateAll();
	};

	/// counted over all finished tests
	unsigned int total = 0;
	/// counted in the current test
	unsigned int local = 0;

private:
	List& list;
	/// next counter of the list
	AccumulatedStatistic* next;

public:
	explicit AccumulatedStatistic(List& owner) : list(owner), next(owner.root) { owner.root = this; }
	AccumulatedStatistic(const AccumulatedStatistic&) = delete;
	AccumulatedStatistic& operator=(const AccumulatedStatistic&) = delete;
	/// unlinks the counter, wherever it is on its list
	~AccumulatedStatistic();

	void inc() { ++local; }
	void set(unsigned int n) { local = n; }
	/// moves the local value of this counter into its total
	void accumulate() { total += local; local = 0; }

	/// writes prefix, value and suffix; nothing when the chosen value is 0
	void Print(std::ostream& o, bool useLocal, const char* prefix, const char* suffix) const;
};

#endif
