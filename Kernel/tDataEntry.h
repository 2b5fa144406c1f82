// A datatype, a data value or a datatype expression (restricted datatype).
#ifndef KERROW_TDATAENTRY_H
#define KERROW_TDATAENTRY_H

#include <memory>
#include <optional>
#include <string>

#include "DagIndex.h"
#include "DataValueSet.h"
#include "DataTypeComparator.h"
#include "tDataInterval.h"
#include "tNamedEntry.h"

class TDataEntry : public TNamedEntry
{
protected:
	/// the datatype's own entry for values and expressions; null for a datatype
	TDataEntry* type = nullptr;
	/// the entry's data vertex; 0 until the DAG builder creates it
	DagIndex dagIndex = dagNoVertex;
	/// the value of a value entry
	ComparableDT comp;
	/// the bounds of an expression; empty for datatypes and values
	TDataInterval facet;
	/// what the entry denotes: a datatype's values, a value alone (nothing
	/// for a text outside the lexical space), an expression's values; null
	/// for a datatype the reasoner cannot represent as a set
	std::shared_ptr<const DataValueSet> values;
	/// the value of a value entry; none when its text names no value
	std::optional<DataValue> value;
	/// an expression (a restricted datatype), bounded or not
	bool restricted = false;

public:
	explicit TDataEntry(const std::string& name) : TNamedEntry(name) {}
	~TDataEntry() override = default;

	TDataEntry* getType() const { return type; }
	void setHostType(TDataEntry* host) { type = host; }

	DagIndex getDagIndex() const { return dagIndex; }
	void setDagIndex(DagIndex p) { dagIndex = p; }

	const ComparableDT& getComp() const { return comp; }
	/// parses the entry's name as a value of the datatype named TYPENAME
	/// (one of the three of the Lisp syntax or a datatype IRI of the map);
	/// an integer of the Lisp syntax out of 64-bit range raises EKerrow
	void setComp(const std::string& typeName);

	const std::shared_ptr<const DataValueSet>& getValues() const { return values; }
	void setValues(std::shared_ptr<const DataValueSet> v) { values = std::move(v); }
	const std::optional<DataValue>& getValue() const { return value; }
	/// makes the entry an expression over the values V
	void setRestricted(std::shared_ptr<const DataValueSet> v)
	{
		restricted = true;
		values = std::move(v);
	}

	TDataInterval& getFacet() { return facet; }
	const TDataInterval& getFacet() const { return facet; }

	bool isBasicDataType() const { return type == nullptr && !isDataExpr(); }
	bool isDataValue() const { return type != nullptr && !isDataExpr(); }
	bool isDataExpr() const { return restricted || !facet.empty(); }
};

#endif
