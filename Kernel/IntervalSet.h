// A set of exact rational numbers as a finite union of disjoint intervals,
// each end open, closed or unbounded. A discrete set holds integers only:
// its intervals are kept closed at integer ends, so that (1,3) is {2}.
// Closed under union, intersection and complement: the value spaces of the
// datatype map are built from such sets.
#ifndef KERROW_INTERVALSET_H
#define KERROW_INTERVALSET_H

#include <cstddef>
#include <vector>

#include <gmpxx.h>

class IntervalSet
{
public:
	struct Bound
	{
		bool infinite = true;
		mpq_class value;
		bool closed = false;
	};
	struct Interval
	{
		Bound lo, hi;
	};

private:
	bool discrete = false;
	/// sorted, disjoint, not touching, none empty
	std::vector<Interval> parts;

	/// sorts, drops empty intervals and joins overlapping or touching ones
	void normalise();

public:
	explicit IntervalSet(bool isDiscrete = false) : discrete(isDiscrete) {}

	static IntervalSet all(bool isDiscrete);
	static IntervalSet point(const mpq_class& v, bool isDiscrete);
	/// from LO to HI; an unbounded end is given by its flag
	static IntervalSet range(bool isDiscrete, const Bound& lo, const Bound& hi);
	static Bound below(const mpq_class& v, bool closed) { return Bound{false, v, closed}; }
	static Bound unbounded() { return Bound{}; }

	bool isDiscrete() const { return discrete; }
	bool empty() const { return parts.empty(); }
	const std::vector<Interval>& intervals() const { return parts; }

	bool contains(const mpq_class& v) const;
	IntervalSet intersect(const IntervalSet& other) const;
	IntervalSet complement() const;
	IntervalSet unite(const IntervalSet& other) const;
	bool operator==(const IntervalSet& other) const;

	/// the number of integers of a discrete set, at most LIMIT (LIMIT when
	/// unbounded)
	std::size_t countUpTo(std::size_t limit) const;
	/// the smallest integers of a discrete set, at most LIMIT of them
	std::vector<mpq_class> firstIntegers(std::size_t limit) const;
	/// whether a dense set has an interval of more than one point
	bool hasNonPointInterval() const;
	/// the single points of a dense set, in order
	std::vector<mpq_class> points() const;
};

#endif
