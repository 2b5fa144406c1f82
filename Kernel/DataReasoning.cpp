#include "DataReasoning.h"

#include <limits>

#include "CGLabel.h"
#include "dlDag.h"
#include "dlVertex.h"
#include "globaldef.h"

namespace
{
/// a clash is reported through the label's shared clash reason
bool recordClash(const depSet_bdd& dep)
{
	CWDArray::clashSet = dep;
	return true;
}
}

// --- single values ---

bool DataTypeAppearance::SingleValues::find(const ComparableDT& v, depSet_bdd& dep) const
{
	for (const DepDTE& p : *this)
		if (p.first->getComp() == v)
		{
			dep.add(p.second);
			return true;
		}
	return false;
}

bool DataTypeAppearance::SingleValues::covers(std::int64_t from, std::int64_t to, depSet_bdd& dep) const
{
	if (from > to)
		return true;
	// stops at the first integer that is not excluded, so this runs at most
	// size() + 1 times however wide the range is
	for (std::int64_t x = from;; ++x)
	{
		if (!find(ComparableDT(x), dep))
			return false;
		if (x == to)
			return true;
	}
}

// --- intervals with reasons ---

bool DataTypeAppearance::DepInterval::update(bool isMin, bool excl, const TDataEntry* value, const depSet_bdd& dep)
{
	if (!Constraints.update(isMin, excl, value))
		return false;
	(isMin ? minDep : maxDep) = dep;
	return true;
}

bool DataTypeAppearance::DepInterval::checkMinMaxClash(const SingleValues& values, depSet_bdd& dep) const
{
	if (!Constraints.hasMin() || !Constraints.hasMax())
		return false;
	const ComparableDT& lo = Constraints.min->getComp();
	const ComparableDT& hi = Constraints.max->getComp();
	if (hi < lo || (lo == hi && (Constraints.minExcl || Constraints.maxExcl)))
	{
		dep.add(minDep);
		dep.add(maxDep);
		return true;
	}
	if (!(lo == hi))
		return false;
	// a single value: empty when it is excluded
	depSet_bdd found;
	if (!values.find(lo, found))
		return false;
	dep.add(minDep);
	dep.add(maxDep);
	dep.add(found);
	return true;
}

bool DataTypeAppearance::DepInterval::isCovered(const SingleValues& values, depSet_bdd& dep) const
{
	if (!Constraints.hasMin() || !Constraints.hasMax() || !Constraints.min->getComp().isInteger())
		return false;
	dep.add(minDep);
	dep.add(maxDep);
	std::int64_t from = Constraints.min->getComp().getLongValue();
	std::int64_t to = Constraints.max->getComp().getLongValue();
	// an exclusive bound at the end of the integer range leaves nothing
	if (Constraints.minExcl)
	{
		if (from == std::numeric_limits<std::int64_t>::max())
			return true;
		++from;
	}
	if (Constraints.maxExcl)
	{
		if (to == std::numeric_limits<std::int64_t>::min())
			return true;
		--to;
	}
	return values.covers(from, to, dep);
}

// --- one datatype's appearance ---

void DataTypeAppearance::clear()
{
	pType = DepDTE(nullptr, depSet_bdd());
	nType = DepDTE(nullptr, depSet_bdd());
	constraints.clear();
	constraints.emplace_back();
	values.clear();
	clashDep.clear();
}

void DataTypeAppearance::addConstraint(const DepInterval& interval)
{
	// the same bounds reached twice describe one set of values: keeping both
	// would let every negated range double the list
	const TDataInterval& b = interval.Constraints;
	for (const DepInterval& i : constraints)
	{
		const TDataInterval& a = i.Constraints;
		if (a.min == b.min && a.max == b.max && a.minExcl == b.minExcl && a.maxExcl == b.maxExcl)
			return;
	}
	constraints.push_back(interval);
}

void DataTypeAppearance::keepChanged(const DepInterval& interval)
{
	if (hasPType() && interval.checkMinMaxClash(values, clashDep))
		return;
	addConstraint(interval);
}

bool DataTypeAppearance::noneLeft() const
{
	return constraints.empty() && recordClash(clashDep);
}

bool DataTypeAppearance::update(bool isMin, bool excl, const TDataEntry* value, const depSet_bdd& dep)
{
	oldConstraints.swap(constraints);
	constraints.clear();
	for (DepInterval interval : oldConstraints)
	{
		if (interval.update(isMin, excl, value, dep))
			keepChanged(interval);
		else
			addConstraint(interval);
	}
	return noneLeft();
}

bool DataTypeAppearance::addInterval(bool positive, const TDataInterval& I, const depSet_bdd& dep)
{
	if (positive)
	{
		if (I.hasMin() && update(true, I.minExcl, I.min, dep))
			return true;
		return I.hasMax() && update(false, I.maxExcl, I.max, dep);
	}

	// outside I: below its lower bound or above its upper one
	oldConstraints.swap(constraints);
	constraints.clear();
	for (const DepInterval& old : oldConstraints)
	{
		if (I.hasMin())
		{
			DepInterval below = old;
			if (below.update(false, !I.minExcl, I.min, dep))
				keepChanged(below);
			else
				addConstraint(below);
		}
		if (I.hasMax())
		{
			DepInterval above = old;
			if (above.update(true, !I.maxExcl, I.max, dep))
				keepChanged(above);
			else
				addConstraint(above);
		}
	}
	return noneLeft();
}

bool DataTypeAppearance::checkPNTypeClash()
{
	if (nType.first != nullptr)
		return recordClash(pType.second + nType.second);

	depSet_bdd dep = clashDep;
	for (const DepInterval& interval : constraints)
	{
		// an interval emptied before the positive fact arrived stayed in
		// place; it is as good as covered
		depSet_bdd local;
		if (!interval.checkMinMaxClash(values, local) && !interval.isCovered(values, local))
			return false;
		dep.add(local);
	}
	dep.add(pType.second);
	return recordClash(dep);
}

// --- the reasoner ---

void DataTypeReasoner::registerDataType(const TDataEntry* typeEntry)
{
	typeMap[typeEntry] = static_cast<unsigned>(appearances.size());
	appearances.emplace_back();
}

void DataTypeReasoner::clear()
{
	for (DataTypeAppearance& a : appearances)
		a.clear();
}

DataTypeAppearance& DataTypeReasoner::getDTAbyType(const TDataEntry* typeEntry)
{
	auto p = typeMap.find(typeEntry);
	if (p != typeMap.end())
		return appearances[p->second];
	// a query may bring a datatype the knowledge base never used, after the
	// tester registered the datatypes of the DAG
	kr_assert(typeEntry != nullptr);
	registerDataType(typeEntry);
	return appearances.back();
}

const TDataEntry* DataTypeReasoner::getDataEntry(DagIndex c) const
{
	return static_cast<const TDataEntry*>(dlHeap[c].getConcept());
}

bool DataTypeReasoner::processRestriction(bool setPType, bool isMin, bool excl, const TDataEntry* entry,
	const depSet_bdd& dep)
{
	DataTypeAppearance& a = getDTAbyValue(entry);
	if (setPType)
		a.setPType({entry, dep});
	return a.update(isMin, excl, entry, dep);
}

bool DataTypeReasoner::processDataExpr(bool positive, const TDataEntry* entry, const depSet_bdd& dep)
{
	const TDataInterval& facet = entry->getFacet();
	if (facet.empty())
		return false;
	DataTypeAppearance& a = getDTAbyValue(entry);
	if (positive)
		a.setPType({entry, dep});
	return a.addInterval(positive, facet, dep);
}

bool DataTypeReasoner::addDataEntry(const ConceptWDep& c)
{
	const DataTypeAppearance::DepDTE p = getDTE(c);
	const bool positive = c.bp() > 0;
	switch (dlHeap[c.bp()].getTag())
	{
	case dtDataType:
		if (positive)
			getDTAbyType(p.first).setPType(p);
		else
			getDTAbyType(p.first).nType = p;
		return false;
	case dtDataValue:
		if (!positive)
		{
			processNegativeDV(p);
			return false;
		}
		// the value is the one-point interval [e,e]
		return processRestriction(true, false, false, p.first, p.second)
			|| processRestriction(true, true, false, p.first, p.second);
	case dtDataExpr:
		return processDataExpr(positive, p.first, p.second);
	default:
		kr_unreachable("false");
	}
}

bool DataTypeReasoner::checkClash()
{
	DataTypeAppearance* typed = nullptr;
	for (DataTypeAppearance& a : appearances)
	{
		if (!a.hasPType())
			continue;
		if (typed != nullptr)
			// one value cannot be of two datatypes
			return recordClash(typed->pType.second + a.pType.second);
		typed = &a;
	}
	return typed != nullptr && typed->checkPNTypeClash();
}

bool DataTypeReasoner::hasFiniteValueSpace() const
{
	for (const DataTypeAppearance& a : appearances)
	{
		if (!a.hasPType())
			continue;
		for (const DataTypeAppearance::DepInterval& i : a.constraints)
		{
			const TDataInterval& b = i.Constraints;
			if (!b.hasMin() || !b.hasMax())
				return false;
			if (!b.min->getComp().isInteger() && !(b.min->getComp() == b.max->getComp()))
				return false;
		}
		return true;
	}
	return false;
}
