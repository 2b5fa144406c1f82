// The registry of the datatypes of a TBox: the three of the Lisp syntax
// ("Number", "String", "Real": xsd:integer, xsd:string and owl:real), made
// first, and every datatype of the datatype map by its IRI, made on first
// use; and the builders of data values, expressions and facets. Every entry
// carries the exact set of values it denotes, which the tester reasons with.
#ifndef KERROW_DATATYPECENTER_H
#define KERROW_DATATYPECENTER_H

#include <memory>
#include <string>
#include <vector>

#include "dltree.h"
#include "tDataEntry.h"
#include "tDataInterval.h"
#include "tDataType.h"

class DataTypeCenter
{
protected:
	/// 0 "Number", 1 "String", 2 "Real"
	std::vector<std::unique_ptr<TDataType>> Types;

	void RegisterDataType(const std::string& name);
	/// the datatype a type tree (a DATAEXPR leaf or a constant) stands for
	TDataType* getTypeOfTree(const DLTree* typeTree) const;
	/// the datatype of an entry; raises EKerrow when there is none
	TDataType* requireTypeBySample(const TDataEntry* entry) const;
	/// refuses bounds of another datatype than the one of EXPR
	void checkFacetType(const TDataEntry* expr, const TDataInterval& interval) const;
	TDataInterval* getSingleBoundFacet(const DLTree* valueTree, bool isMin, bool excl);
	/// narrows EXPR's values by one facet with the value of BOUND (none: no change)
	void narrowValues(TDataEntry* expr, const TDataEntry* bound, const std::string& facet);

public:
	DataTypeCenter();
	DataTypeCenter(const DataTypeCenter&) = delete;
	DataTypeCenter& operator=(const DataTypeCenter&) = delete;
	~DataTypeCenter();

	// built-in datatypes

	DLTree* getNumberType() { return wrap(getNumberDataType()->getType()); }
	DLTree* getStringType() { return wrap(getStringDataType()->getType()); }
	DLTree* getRealType() { return wrap(getRealDataType()->getType()); }
	TDataType* getNumberDataType() const { return Types[0].get(); }
	TDataType* getStringDataType() const { return Types[1].get(); }
	TDataType* getRealDataType() const { return Types[2].get(); }

	TDataType* getTypeByName(const std::string& name) const;
	/// the datatype of the datatype map named IRI (rdfs:Literal is the top
	/// constant), registered on first use; EKerrow for an IRI not in the map
	DLTree* getBuiltInDataType(const std::string& iri);

	/// the value sets of every datatype, value and expression made so far:
	/// every data range told is a boolean combination of them
	std::vector<std::shared_ptr<const DataValueSet>> entryValueSets() const;
	/// a new expression that stands for exactly VALUES (a query's own data
	/// range); null when no datatype with values is registered
	DLTree* getValueSetExpr(const DataValueSet& values);

	/// the DAG vertices of every entry, while another DAG (a scratch
	/// kernel's, over the same trees) gives the entries vertices of its own
	using DagIndices = std::vector<std::pair<TDataEntry*, DagIndex>>;
	/// saves the vertices and leaves every entry without one
	DagIndices lendEntries();
	/// gives the entries their saved vertices again; entries made meanwhile have none
	void takeEntriesBack(const DagIndices& saved);
	TDataType* getBuiltInDataTypeEntry(const std::string& iri);
	TDataType* getTypeBySample(const TDataEntry* entry) const;

	// values, expressions, facets

	/// the value named TEXT of the datatype of TYPETREE (constants: String);
	/// CantRegName from the collection is re-thrown with the datatype's name as kind
	DLTree* getDataValue(const std::string& text, const DLTree* typeTree);
	/// a new expression of the datatype of TYPETREE
	DLTree* getDataExpr(const DLTree* typeTree);

	TDataInterval* getFacet(const DLTree* tree);
	TDataInterval* getMinInclusiveFacet(const DLTree* valueTree) { return getSingleBoundFacet(valueTree, true, false); }
	TDataInterval* getMinExclusiveFacet(const DLTree* valueTree) { return getSingleBoundFacet(valueTree, true, true); }
	TDataInterval* getMaxInclusiveFacet(const DLTree* valueTree) { return getSingleBoundFacet(valueTree, false, false); }
	TDataInterval* getMaxExclusiveFacet(const DLTree* valueTree) { return getSingleBoundFacet(valueTree, false, true); }

	/// a new facet FACET (a facet IRI or its local name, such as length,
	/// pattern, langRange) with the value of VALUETREE, for applyFacet
	TDataInterval* getNamedFacet(const std::string& facet, const DLTree* valueTree);
	/// narrows the expression's facet by INTERVAL and returns EXPRTREE;
	/// bounds of another datatype are refused with EKerrow
	DLTree* applyFacet(DLTree* exprTree, const TDataInterval* interval);
	DLTree* applyFacet(DLTree* exprTree, const DLTree* otherExprTree);
	/// narrows the expression to the values that satisfy FACET (a facet IRI
	/// or its local name: minInclusive, length, ...) with the value of
	/// VALUETREE; EKerrow for a facet its datatype does not have, a value
	/// outside the facet's value space, or one that is not supported
	DLTree* restrictBy(DLTree* exprTree, const std::string& facet, const DLTree* valueTree);

	/// false reopens every datatype collection; datatypes are never locked
	void setLocked(bool flag);
	/// swaps the entries of the two centres; the ones taken from OTHER
	/// forget their DAG vertices (they are for a TBox still to build its DAG)
	void adoptFrom(DataTypeCenter& other);

	/// registers every datatype whose type entry has a data vertex with the
	/// datatype reasoner (anything with registerDataType(const TDataEntry*))
	template<class Reasoner>
	void initDataTypeReasoner(Reasoner& reasoner) const
	{
		for (const auto& type : Types)
			if (type->getType()->getDagIndex() != dagNoVertex)
				reasoner.registerDataType(type->getType());
	}

	static TDataEntry* unwrap(const DLTree* tree);
	static DLTree* wrap(TDataEntry* entry);
};

#endif
