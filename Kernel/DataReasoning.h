// The interval-based clash test of a data node over the three datatypes of
// the Lisp syntax: whether one data value can satisfy every datatype, value
// and restricted datatype of a label (each positive or negated), and if not,
// which branching levels the contradiction rests on. The tester no longer
// uses it: it computes exact value sets (DataValueSet, DataTactic.cpp) over
// the whole datatype map; this stays for callers of its interface.
#ifndef KERROW_DATAREASONING_H
#define KERROW_DATAREASONING_H

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "ConceptWDep.h"
#include "depSet_bdd.h"
#include "tDataEntry.h"
#include "tDataInterval.h"

class DLDag;

/// what a data node's label says about one datatype
class DataTypeAppearance
{
public:
	/// a data entry with the reason it holds
	typedef std::pair<const TDataEntry*, depSet_bdd> DepDTE;

	/// values the data node must differ from
	class SingleValues : public std::vector<DepDTE>
	{
	public:
		/// true when V is one of the values (its reason joins DEP)
		bool find(const ComparableDT& v, depSet_bdd& dep) const;
		/// true when every integer from FROM to TO is one of the values
		bool covers(std::int64_t from, std::int64_t to, depSet_bdd& dep) const;
	};

	/// an interval the value may lie in, with the reason of each bound
	class DepInterval
	{
	public:
		TDataInterval Constraints;
		depSet_bdd minDep, maxDep;

	public:
		/// tightens one bound; true when it changed (its reason becomes DEP)
		bool update(bool isMin, bool excl, const TDataEntry* value, const depSet_bdd& dep);
		/// true when the interval holds no value outside VALUES (reasons join DEP)
		bool checkMinMaxClash(const SingleValues& values, depSet_bdd& dep) const;
		/// true when every integer of the interval is one of VALUES
		bool isCovered(const SingleValues& values, depSet_bdd& dep) const;
	};

	DepDTE pType;
	DepDTE nType;
	std::vector<DepInterval> constraints;
	SingleValues values;
	depSet_bdd clashDep;

protected:
	/// the intervals being rebuilt by an update, kept to reuse its storage
	std::vector<DepInterval> oldConstraints;

	/// puts an interval back unless one with the same bounds is there
	void addConstraint(const DepInterval& interval);
	/// puts back an interval a bound changed, unless it became empty for a
	/// value of this datatype
	void keepChanged(const DepInterval& interval);
	/// records the clash reason when no interval is left
	bool noneLeft() const;

public:
	DataTypeAppearance() { clear(); }

	void clear();
	/// only the first positive fact counts
	void setPType(const DepDTE& p)
	{
		if (pType.first == nullptr)
			pType = p;
	}
	bool hasPType() const { return pType.first != nullptr; }
	/// the value must satisfy one more bound; true on a clash
	bool update(bool isMin, bool excl, const TDataEntry* value, const depSet_bdd& dep);
	/// the value lies in (POSITIVE) or outside I; true on a clash
	bool addInterval(bool positive, const TDataInterval& I, const depSet_bdd& dep);
	/// the final test of the appearance holding the positive fact
	bool checkPNTypeClash();
};

class DataTypeReasoner
{
protected:
	std::vector<DataTypeAppearance> appearances;
	/// a datatype's own entry -> its index in appearances
	std::map<const TDataEntry*, unsigned> typeMap;
	const DLDag& dlHeap;

protected:
	/// registers a datatype met for the first time
	DataTypeAppearance& getDTAbyType(const TDataEntry* typeEntry);
	/// the appearance of the datatype of a value or an expression
	DataTypeAppearance& getDTAbyValue(const TDataEntry* entry) { return getDTAbyType(entry->getType()); }

	void processNegativeDV(const DataTypeAppearance::DepDTE& p) { getDTAbyValue(p.first).values.push_back(p); }
	bool processRestriction(bool setPType, bool isMin, bool excl, const TDataEntry* entry, const depSet_bdd& dep);
	bool processDataExpr(bool positive, const TDataEntry* entry, const depSet_bdd& dep);

public:
	explicit DataTypeReasoner(const DLDag& dag) : dlHeap(dag) {}

	/// called for every datatype with a data vertex
	void registerDataType(const TDataEntry* typeEntry);
	void clear();

	const TDataEntry* getDataEntry(DagIndex c) const;
	DataTypeAppearance::DepDTE getDTE(const ConceptWDep& c) const { return {getDataEntry(c.bp()), c.getDep()}; }

	/// one data concept of the label; true when it alone shows a clash
	bool addDataEntry(const ConceptWDep& c);
	/// the final test; true on a clash
	bool checkClash();
	/// after a test without a clash: only finitely many values satisfy the
	/// label (one value, or an integer range bounded on both sides)
	bool hasFiniteValueSpace() const;
};

#endif
