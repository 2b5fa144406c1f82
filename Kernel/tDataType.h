// One datatype: the collection of its values, its own type entry, and the
// expressions and facets made over it.
#ifndef KERROW_TDATATYPE_H
#define KERROW_TDATATYPE_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tDataEntry.h"
#include "tDataInterval.h"
#include "tNECollection.h"

class TDataType : public TNECollection<TDataEntry>
{
protected:
	/// the datatype's own entry, named by the datatype name
	std::unique_ptr<TDataEntry> typeEntry;
	/// intervals handed out by getFacet
	std::vector<std::unique_ptr<TDataInterval>> facets;
	/// anonymous expressions: not in the name set, so owned here
	std::vector<std::unique_ptr<TDataEntry>> exprs;
	/// the IRI of the datatype in the datatype map
	std::string iri;

	/// a new value belongs to this datatype and takes its value from its name
	void registerNew(TDataEntry* p) override;

public:
	explicit TDataType(const std::string& name);
	~TDataType() override;

	/// gives the datatype a new type entry named NAME
	void setType(const std::string& name);
	TDataEntry* getType() const { return typeEntry.get(); }
	const char* getName() const { return typeEntry->getName(); }
	const std::string& getIri() const { return iri; }

	/// a new empty interval owned by this datatype
	TDataInterval* getFacet();
	/// a new anonymous expression entry; null when the collection is locked
	TDataEntry* getExpr();
	/// every entry of the type (itself, its values, its expressions) without a DAG vertex
	void forgetDagIndices();
	/// appends the values of every entry of the type that has them to OUT
	void collectValueSets(std::vector<std::shared_ptr<const DataValueSet>>& out) const;
	/// appends every entry of the type with its DAG vertex to OUT
	void collectDagIndices(std::vector<std::pair<TDataEntry*, DagIndex>>& out) const;
};

#endif
