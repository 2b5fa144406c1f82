// A datatype, a data value or a datatype expression (restricted datatype).
#ifndef KERROW_TDATAENTRY_H
#define KERROW_TDATAENTRY_H

#include <string>

#include "DagIndex.h"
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

public:
	explicit TDataEntry(const std::string& name) : TNamedEntry(name) {}
	~TDataEntry() override = default;

	TDataEntry* getType() const { return type; }
	void setHostType(TDataEntry* host) { type = host; }

	DagIndex getDagIndex() const { return dagIndex; }
	void setDagIndex(DagIndex p) { dagIndex = p; }

	const ComparableDT& getComp() const { return comp; }
	/// parses the entry's name as a value of the datatype named TYPENAME;
	/// an integer out of 64-bit range raises EKerrow
	void setComp(const std::string& typeName);

	TDataInterval& getFacet() { return facet; }
	const TDataInterval& getFacet() const { return facet; }

	bool isBasicDataType() const { return type == nullptr && facet.empty(); }
	bool isDataValue() const { return type != nullptr && facet.empty(); }
	bool isDataExpr() const { return !facet.empty(); }
};

#endif
