/*
 * Narrows the bounds of a restricted datatype, merges intervals and prints them. A looser
 * candidate leaves the present bound and its exclusiveness untouched, and a missing bound accepts
 * the first candidate. Bounds are borrowed entries, compared through their parsed values.
 */
#include "tDataInterval.h"

#include <ostream>

#include "tDataEntry.h"

bool TDataInterval::updateMin(bool excl, const TDataEntry* v)
{
	if (hasMin())
	{
		const ComparableDT& present = min->getComp();
		const ComparableDT& candidate = v->getComp();
		if (candidate < present)
			return false;
		// At equal values the exclusive bound is tighter: (5 refuses [5, but [5 gives way to (5.
		if (candidate == present && minExcl && !excl)
			return false;
	}
	min = v;
	minExcl = excl;
	return true;
}

bool TDataInterval::updateMax(bool excl, const TDataEntry* v)
{
	if (hasMax())
	{
		const ComparableDT& present = max->getComp();
		const ComparableDT& candidate = v->getComp();
		// With 10 present, 12 is refused and 7 replaces it.
		if (present < candidate)
			return false;
		if (candidate == present && maxExcl && !excl)
			return false;
	}
	max = v;
	maxExcl = excl;
	return true;
}

bool TDataInterval::update(const TDataInterval& other)
{
	bool changed = false;
	if (other.hasMin())
		changed |= updateMin(other.minExcl, other.min);
	if (other.hasMax())
		changed |= updateMax(other.maxExcl, other.max);
	return changed;
}

const TDataEntry* TDataInterval::getBoundType() const
{
	const TDataEntry* bound = hasMin() ? min : max;
	return bound ? bound->getType() : nullptr;
}

void TDataInterval::Print(std::ostream& o) const
{
	o << (hasMin() ? (minExcl ? '(' : '[') : '{');
	if (hasMin())
		o << min->getName();
	o << ',';
	if (hasMax())
		o << max->getName();
	o << (hasMax() ? (maxExcl ? ')' : ']') : '}');
}
