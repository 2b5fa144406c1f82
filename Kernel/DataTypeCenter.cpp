/*
 * Keeps the registry of datatypes and turns names, texts and facets into the data entries that
 * expression trees carry. Trees are unwrapped to an entry, the entry leads to its registered
 * datatype, and results are wrapped into a tree again. Facets take two steps: an interval is first
 * filled from a value, then applied to an expression, which narrows its value set and, where the
 * bounds are comparable, its interval too. The registry can also be handed over whole, or lent out
 * with its DAG indices saved and later put back.
 */
#include "DataTypeCenter.h"

#include "DatatypeMap.h"
#include "globaldef.h"
#include "tNECollection.h"

DataTypeCenter::DataTypeCenter()
{
	RegisterDataType("Number");
	RegisterDataType("String");
	RegisterDataType("Real");
}

DataTypeCenter::~DataTypeCenter() = default;

// Appends without looking for a duplicate, so a caller that may meet a name twice has to search
// first. The types are held by pointer, so a TDataType handed out earlier stays valid when the
// vector grows.
void DataTypeCenter::RegisterDataType(const std::string& name)
{
	Types.push_back(std::make_unique<TDataType>(name));
}

TDataType* DataTypeCenter::getTypeByName(const std::string& name) const
{
	for (const auto& type : Types)
		if (type->getType()->getNameString() == name)
			return type.get();
	return nullptr;
}

TDataType* DataTypeCenter::getBuiltInDataTypeEntry(const std::string& iri)
{
	// Literal is refused here because it has no entry of its own; getBuiltInDataType turns it into
	// TOP before coming this far.
	if (!datatypeMap::isBuiltIn(iri) || iri == std::string(datatypeMap::rdfs) + "Literal")
		error("Datatype <" + iri + "> is not in the datatype map");
	if (TDataType* known = getTypeByName(iri))
		return known;
	RegisterDataType(iri);
	return Types.back().get();
}

DLTree* DataTypeCenter::getBuiltInDataType(const std::string& iri)
{
	if (iri == std::string(datatypeMap::rdfs) + "Literal")
		return createTop();
	return wrap(getBuiltInDataTypeEntry(iri)->getType());
}

// A value or expression names its datatype through getType(), while a datatype's own entry has
// none and stands for itself. The match is by address, so an entry of another registry yields null
// even if the names agree.
TDataType* DataTypeCenter::getTypeBySample(const TDataEntry* entry) const
{
	const TDataEntry* typeEntry = entry->getType();
	if (typeEntry == nullptr)
	{
		if (!entry->isBasicDataType())
			return nullptr;
		typeEntry = entry;
	}
	for (const auto& type : Types)
		if (type->getType() == typeEntry)
			return type.get();
	return nullptr;
}

TDataType* DataTypeCenter::requireTypeBySample(const TDataEntry* entry) const
{
	TDataType* type = entry ? getTypeBySample(entry) : nullptr;
	if (type == nullptr)
		error("Data entry without a datatype of this registry");
	return type;
}

TDataType* DataTypeCenter::getTypeOfTree(const DLTree* typeTree) const
{
	kr_assert(typeTree != nullptr);
	// A constant tree holds no data entry to unwrap, so it is read as the String datatype.
	if (isConst(typeTree))
		return getStringDataType();
	return requireTypeBySample(unwrap(typeTree));
}

DLTree* DataTypeCenter::getDataValue(const std::string& text, const DLTree* typeTree)
{
	TDataType* type = getTypeOfTree(typeTree);
	// an integer out of range must be refused before the collection
	// registers the name: a value without a value cannot be compared
	if (type == getNumberDataType() && type->find(text) == nullptr)
		parseIntegerLiteral(text);
	// so is a text of a datatype of the map that the reasoner cannot read
	// (unlike a text that names no value, which is a value entry without value)
	const bool ofTheMap = type->getIri() == type->getName();
	// The parsed result is dropped, as the call matters only for its refusal. A text already found
	// is not parsed again. The datatypes of the map are recognised by being registered under their
	// IRI.
	if (ofTheMap && type->find(text) == nullptr)
		datatypeMap::parseLiteral(type->getIri(), text);
	try
	{
		return wrap(type->get(text));
	}
	catch (CantRegName& refused)
	{
		// Caught by reference, so the kind set here travels on with the rethrown exception.
		refused.setKind(type->getName());
		throw;
	}
}

DLTree* DataTypeCenter::getDataExpr(const DLTree* typeTree)
{
	TDataEntry* expr = getTypeOfTree(typeTree)->getExpr();
	return expr ? wrap(expr) : nullptr;
}

TDataInterval* DataTypeCenter::getFacet(const DLTree* tree)
{
	return requireTypeBySample(unwrap(tree))->getFacet();
}

TDataInterval* DataTypeCenter::getSingleBoundFacet(const DLTree* valueTree, bool isMin, bool excl)
{
	TDataEntry* value = unwrap(valueTree);
	TDataInterval* facet = requireTypeBySample(value)->getFacet();
	facet->update(isMin, excl, value);
	return facet;
}

TDataInterval* DataTypeCenter::getNamedFacet(const std::string& facet, const DLTree* valueTree)
{
	TDataEntry* value = unwrap(valueTree);
	TDataInterval* interval = requireTypeBySample(value)->getFacet();
	// Only the name and value are stored, with the bounds left alone; applyFacet later hands the
	// pair to narrowValues.
	interval->otherFacet = facet;
	interval->otherValue = value;
	return interval;
}

void DataTypeCenter::checkFacetType(const TDataEntry* expr, const TDataInterval& interval) const
{
	// an interval taken from another expression may carry both ends
	const TDataEntry* exprType = expr->getType() ? expr->getType() : expr;
	for (const TDataEntry* bound : {interval.min, interval.max})
		if (bound && bound->getType() != exprType)
			error(std::string("Facet of datatype ") + bound->getType()->getName()
				+ " cannot restrict an expression of datatype " + exprType->getName());
}

DLTree* DataTypeCenter::applyFacet(DLTree* exprTree, const TDataInterval* interval)
{
	TDataEntry* expr = unwrap(exprTree);
	// bounds of the three datatypes of the Lisp syntax are compared as
	// before; those of the datatype map only narrow the values, where a
	// bound of another value space is refused
	const bool ordered = (!interval->min || interval->min->getComp().hasValue())
		&& (!interval->max || interval->max->getComp().hasValue());
	// The type check runs before any narrowing, so a mismatch is refused while the expression is
	// still unchanged. A missing bound counts as ordered.
	if (ordered)
		checkFacetType(expr, *interval);
	// For the interval (5, 10] this selects minExclusive 5, and the next line maxInclusive 10. An
	// absent bound is null and narrows nothing.
	narrowValues(expr, interval->min, interval->minExcl ? "minExclusive" : "minInclusive");
	narrowValues(expr, interval->max, interval->maxExcl ? "maxExclusive" : "maxInclusive");
	if (ordered)
		expr->getFacet().update(*interval);
	narrowValues(expr, interval->otherValue, interval->otherFacet);
	return exprTree;
}

void DataTypeCenter::narrowValues(TDataEntry* expr, const TDataEntry* bound, const std::string& facet)
{
	if (bound == nullptr)
		return;
	TDataType* type = requireTypeBySample(expr);
	if (!bound->getValue())
		error(std::string("Facet value ") + bound->getName() + " is no value of its datatype");
	if (!expr->getValues())
		datatypeMap::valuesOf(type->getIri());	// raises the reason
	const DataValueSet selected = datatypeMap::facetValues(type->getIri(), facet, *bound->getValue());
	// Facets accumulate by intersection: over integers, minInclusive 3 followed by maxExclusive 7
	// leaves 3 to 6. A new set is made each time, so other holders of the old shared set see no
	// change.
	expr->setRestricted(std::make_shared<const DataValueSet>(expr->getValues()->intersect(selected)));
}

DLTree* DataTypeCenter::restrictBy(DLTree* exprTree, const std::string& facet, const DLTree* valueTree)
{
	narrowValues(unwrap(exprTree), unwrap(valueTree), facet);
	return exprTree;
}

DLTree* DataTypeCenter::applyFacet(DLTree* exprTree, const DLTree* otherExprTree)
{
	const TDataEntry* other = unwrap(otherExprTree);
	applyFacet(exprTree, &other->getFacet());
	TDataEntry* expr = unwrap(exprTree);
	// facets other than bounds live in the other expression's values only
	if (other->getValues() && expr->getValues())
		expr->setRestricted(std::make_shared<const DataValueSet>(expr->getValues()->intersect(*other->getValues())));
	return exprTree;
}

void DataTypeCenter::adoptFrom(DataTypeCenter& other)
{
	// The swap leaves this registry's former types with the other one. Entries keep their
	// addresses, so pointers to them still hold, but only the adopted types are reset below.
	Types.swap(other.Types);
	for (const auto& type : Types)
	{
		type->forgetDagIndices();
		type->setLocked(false);
	}
}

// The shared pointers keep the returned sets alive even if an entry is given another set
// afterwards.
std::vector<std::shared_ptr<const DataValueSet>> DataTypeCenter::entryValueSets() const
{
	std::vector<std::shared_ptr<const DataValueSet>> sets;
	for (const auto& type : Types)
		type->collectValueSets(sets);
	return sets;
}

DLTree* DataTypeCenter::getValueSetExpr(const DataValueSet& values)
{
	// the tester reads a data vertex's values only, so any datatype with
	// values may host the expression
	for (const auto& type : Types)
	{
		if (!type->getType()->getValues())
			continue;
		TDataEntry* expr = type->getExpr();
		if (expr == nullptr)
			continue;
		// This replaces the expression's values instead of intersecting them, so the host datatype
		// puts no limit on the set.
		expr->setRestricted(std::make_shared<const DataValueSet>(values));
		return wrap(expr);
	}
	return nullptr;
}

// The indices have to be collected before they are forgotten, since the returned list is then
// their only record. It points at the entries, which must outlive it until takeEntriesBack.
DataTypeCenter::DagIndices DataTypeCenter::lendEntries()
{
	DagIndices saved;
	for (const auto& type : Types)
		type->collectDagIndices(saved);
	for (const auto& type : Types)
		type->forgetDagIndices();
	return saved;
}

void DataTypeCenter::takeEntriesBack(const DagIndices& saved)
{
	// Clearing everything first matters for entries missing from the saved list, such as those
	// created while lent out; they would otherwise keep an index from that time.
	for (const auto& type : Types)
		type->forgetDagIndices();
	for (const auto& [entry, index] : saved)
		entry->setDagIndex(index);
}

void DataTypeCenter::setLocked(bool flag)
{
	// Only unlocking has an effect here; a call with true leaves every type as it is.
	if (flag)
		return;
	for (const auto& type : Types)
		type->setLocked(false);
}

TDataEntry* DataTypeCenter::unwrap(const DLTree* tree)
{
	// The DATAEXPR token is what makes the downcast below valid, so a tree of another kind must
	// not reach it.
	kr_assert(tree != nullptr && tree->Element().getToken() == DATAEXPR);
	return static_cast<TDataEntry*>(tree->Element().getNE());
}

DLTree* DataTypeCenter::wrap(TDataEntry* entry)
{
	return createEntry(DATAEXPR, entry);
}
