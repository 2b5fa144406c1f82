/*
 * Keeps a set of rationals, or of integers when discrete, as a sorted list of disjoint intervals.
 * The set operations collect raw intervals in parts and let normalise bring them into that form,
 * on which complement, comparison, counting and the point queries rely. An infinite bound has no
 * sign of its own: it means minus infinity as a lower end and plus infinity as an upper one.
 */
#include "IntervalSet.h"

#include <algorithm>

namespace
{
using Bound = IntervalSet::Bound;
using Interval = IntervalSet::Interval;

// Needs a value in lowest terms: 4/2 left unreduced would not count as an integer.
bool isInteger(const mpq_class& v) { return v.get_den() == 1; }

// Rounds towards minus infinity, where plain division would truncate: -5/2 gives -3, and ceilOf
// gives -2.
mpq_class floorOf(const mpq_class& v)
{
	mpz_class q;
	mpz_fdiv_q(q.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
	return mpq_class(q);
}

mpq_class ceilOf(const mpq_class& v)
{
	mpz_class q;
	mpz_cdiv_q(q.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
	return mpq_class(q);
}

/// lower bound A starts before lower bound B
bool loBefore(const Bound& a, const Bound& b)
{
	if (a.infinite || b.infinite)
		return a.infinite && !b.infinite;
	if (a.value != b.value)
		return a.value < b.value;
	// At the same value a closed bound starts earlier, since it includes the value itself; equal
	// bounds give false, as std::sort requires.
	return a.closed && !b.closed;
}

/// upper bound A ends after upper bound B
bool hiAfter(const Bound& a, const Bound& b)
{
	if (a.infinite || b.infinite)
		return a.infinite && !b.infinite;
	if (a.value != b.value)
		return a.value > b.value;
	return a.closed && !b.closed;
}

bool isEmpty(const Interval& i)
{
	if (i.lo.infinite || i.hi.infinite)
		return false;
	// Equal ends hold one point only if both are closed: [2,2] is a point, [2,2) is empty.
	return i.lo.value > i.hi.value || (i.lo.value == i.hi.value && !(i.lo.closed && i.hi.closed));
}

/// integer interval ends: closed at integers
void closeAtIntegers(Interval& i)
{
	// Over the integers (2, 5.5) becomes [3, 5]: an open integer end moves one step inwards, a
	// fractional end is rounded inwards.
	if (!i.lo.infinite)
	{
		if (isInteger(i.lo.value) && !i.lo.closed)
			i.lo.value += 1;
		else
			i.lo.value = ceilOf(i.lo.value);
		i.lo.closed = true;
	}
	if (!i.hi.infinite)
	{
		if (isInteger(i.hi.value) && !i.hi.closed)
			i.hi.value -= 1;
		else
			i.hi.value = floorOf(i.hi.value);
		i.hi.closed = true;
	}
}

/// the interval starting at NEXT joins the one ending at HI
bool joins(const Bound& hi, const Bound& next, bool discrete)
{
	if (hi.infinite || next.infinite)
		return true;
	// Neighbouring integers leave no gap, so [1,2] and [3,5] become [1,5].
	if (discrete)
		return next.value <= hi.value + 1;
	// Touching ends join if either includes the shared value: [1,2) and [2,3] do, but (1,2) and
	// (2,3) stay apart because 2 is missing.
	return next.value < hi.value || (next.value == hi.value && (hi.closed || next.closed));
}

bool sameBound(const Bound& a, const Bound& b)
{
	return a.infinite == b.infinite && (a.infinite || (a.value == b.value && a.closed == b.closed));
}
}

void IntervalSet::normalise()
{
	std::vector<Interval> kept;
	for (Interval i : parts)
	{
		// Rounding comes before the emptiness test: (1,2) looks non-empty but holds no integer,
		// and shows it only as [2,1].
		if (discrete)
			closeAtIntegers(i);
		if (!isEmpty(i))
			kept.push_back(std::move(i));
	}
	// Sorting by lower bound means that each interval need only be compared with the last one
	// kept.
	std::sort(kept.begin(), kept.end(), [](const Interval& a, const Interval& b) { return loBefore(a.lo, b.lo); });
	parts.clear();
	for (Interval& i : kept)
	{
		if (!parts.empty() && joins(parts.back().hi, i.lo, discrete))
		{
			// An interval inside the last one must not shorten it: [1,10] followed by [2,3] stays
			// [1,10].
			if (hiAfter(i.hi, parts.back().hi))
				parts.back().hi = i.hi;
			continue;
		}
		parts.push_back(std::move(i));
	}
}

IntervalSet IntervalSet::all(bool isDiscrete)
{
	IntervalSet s(isDiscrete);
	s.parts.push_back(Interval{});
	return s;
}

IntervalSet IntervalSet::point(const mpq_class& v, bool isDiscrete)
{
	return range(isDiscrete, Bound{false, v, true}, Bound{false, v, true});
}

IntervalSet IntervalSet::range(bool isDiscrete, const Bound& lo, const Bound& hi)
{
	IntervalSet s(isDiscrete);
	s.parts.push_back(Interval{lo, hi});
	s.normalise();
	return s;
}

bool IntervalSet::contains(const mpq_class& v) const
{
	for (const Interval& i : parts)
	{
		const bool aboveLo = i.lo.infinite || v > i.lo.value || (v == i.lo.value && i.lo.closed);
		const bool belowHi = i.hi.infinite || v < i.hi.value || (v == i.hi.value && i.hi.closed);
		if (aboveLo && belowHi)
			return true;
	}
	return false;
}

IntervalSet IntervalSet::intersect(const IntervalSet& other) const
{
	IntervalSet s(discrete);
	// Each pair contributes the later start and the earlier end; pairs that don't overlap come out
	// empty and normalise drops them.
	for (const Interval& a : parts)
		for (const Interval& b : other.parts)
			s.parts.push_back(Interval{loBefore(a.lo, b.lo) ? b.lo : a.lo, hiAfter(a.hi, b.hi) ? b.hi : a.hi});
	s.normalise();
	return s;
}

IntervalSet IntervalSet::complement() const
{
	IntervalSet s(discrete);
	Bound from;	// the start of the next gap; -inf at first
	for (const Interval& i : parts)
	{
		// A gap's ends have the opposite closedness of the intervals beside it: the complement of
		// [2,5) is (-inf,2) and [5,+inf).
		if (!i.lo.infinite)
			s.parts.push_back(Interval{from, Bound{false, i.lo.value, !i.lo.closed}});
		if (i.hi.infinite)
		{
			// The parts are sorted and disjoint, so an interval without an upper end is the last
			// and no gap follows.
			s.normalise();
			return s;
		}
		from = Bound{false, i.hi.value, !i.hi.closed};
	}
	s.parts.push_back(Interval{from, Bound{}});
	s.normalise();
	return s;
}

IntervalSet IntervalSet::unite(const IntervalSet& other) const
{
	IntervalSet s(discrete);
	s.parts = parts;
	s.parts.insert(s.parts.end(), other.parts.begin(), other.parts.end());
	s.normalise();
	return s;
}

bool IntervalSet::operator==(const IntervalSet& other) const
{
	if (parts.size() != other.parts.size())
		return false;
	for (std::size_t k = 0; k < parts.size(); ++k)
		if (!sameBound(parts[k].lo, other.parts[k].lo) || !sameBound(parts[k].hi, other.parts[k].hi))
			return false;
	return true;
}

std::size_t IntervalSet::countUpTo(std::size_t limit) const
{
	mpz_class total = 0;
	for (const Interval& i : parts)
	{
		if (i.lo.infinite || i.hi.infinite)
			return limit;
		// Meant for discrete sets, whose ends are integers, so the numerators are the values:
		// [3,7] counts 7 - 3 + 1 = 5.
		total += mpz_class(i.hi.value.get_num() - i.lo.value.get_num()) + 1;
		if (total >= limit)
			return limit;
	}
	return total.get_ui();
}

std::vector<mpq_class> IntervalSet::firstIntegers(std::size_t limit) const
{
	std::vector<mpq_class> out;
	// Parts [1,2] and [5,9] with a limit of 4 give 1, 2, 5, 6.
	for (const Interval& i : parts)
	{
		if (i.lo.infinite)
		{
			// unbounded below: count down from the upper end
			for (mpq_class v = i.hi.value; out.size() < limit; v -= 1)
				out.push_back(v);
			return out;
		}
		for (mpq_class v = i.lo.value; out.size() < limit && (i.hi.infinite || v <= i.hi.value); v += 1)
			out.push_back(v);
		if (out.size() >= limit)
			break;
	}
	return out;
}

bool IntervalSet::hasNonPointInterval() const
{
	for (const Interval& i : parts)
		if (i.lo.infinite || i.hi.infinite || i.lo.value != i.hi.value)
			return true;
	return false;
}

// Lists only isolated points: in a discrete set 1 and 2 have been joined into [1,2], so neither
// appears.
std::vector<mpq_class> IntervalSet::points() const
{
	std::vector<mpq_class> out;
	for (const Interval& i : parts)
		if (!i.lo.infinite && !i.hi.infinite && i.lo.value == i.hi.value)
			out.push_back(i.lo.value);
	return out;
}
