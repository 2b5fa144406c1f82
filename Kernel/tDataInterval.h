// The bounds (facet) of a restricted datatype: optional lower and upper
// bounds, each inclusive or exclusive. Bounds only ever tighten.
#ifndef KERROW_TDATAINTERVAL_H
#define KERROW_TDATAINTERVAL_H

#include <iosfwd>
#include <string>

class TDataEntry;

class TDataInterval
{
public:
	/// lower bound; null when unbounded
	const TDataEntry* min = nullptr;
	/// upper bound; null when unbounded
	const TDataEntry* max = nullptr;
	bool minExcl = false;
	bool maxExcl = false;
	/// a facet other than the four bounds (length, pattern, langRange...),
	/// by its name, with its value; applied by DataTypeCenter::applyFacet
	std::string otherFacet;
	const TDataEntry* otherValue = nullptr;

	bool hasMin() const { return min != nullptr; }
	bool hasMax() const { return max != nullptr; }
	/// no bound at all
	bool empty() const { return !hasMin() && !hasMax(); }
	void clear() { *this = TDataInterval(); }

	/// tightens the lower bound with V; true when it changed
	bool updateMin(bool excl, const TDataEntry* v);
	/// tightens the upper bound with V; true when it changed
	bool updateMax(bool excl, const TDataEntry* v);
	bool update(bool isMin, bool excl, const TDataEntry* v)
	{
		return isMin ? updateMin(excl, v) : updateMax(excl, v);
	}
	/// applies OTHER's lower and then upper bound; true when either changed
	bool update(const TDataInterval& other);

	/// the datatype entry of the bounds, or null for an unbounded interval
	const TDataEntry* getBoundType() const;

	/// "(5,}" style: brackets by exclusiveness, braces for missing bounds
	void Print(std::ostream& o) const;
};

#endif
