#include "tDataType.h"

#include "DatatypeMap.h"
#include "globaldef.h"

namespace
{
/// the datatype IRI behind one of the three names of the Lisp syntax
std::string iriOfName(const std::string& name)
{
	if (name == "Number")
		return std::string(datatypeMap::xsd) + "integer";
	if (name == "String")
		return std::string(datatypeMap::xsd) + "string";
	if (name == "Real")
		return std::string(datatypeMap::owl) + "real";
	return name;
}
}

TDataType::TDataType(const std::string& name)
{
	setType(name);
}

TDataType::~TDataType() = default;

void TDataType::registerNew(TDataEntry* p)
{
	p->setHostType(getType());
	p->setComp(getName());
}

void TDataType::setType(const std::string& name)
{
	typeEntry = std::make_unique<TDataEntry>(name);
	iri = iriOfName(name);
	try
	{
		typeEntry->setValues(std::make_shared<const DataValueSet>(datatypeMap::valuesOf(iri)));
	}
	catch (const EKerrow&)
	{
		// its literals are fine; the datatype itself is refused where it is used as a range
	}
}

void TDataType::forgetDagIndices()
{
	typeEntry->setDagIndex(dagNoVertex);
	for (TDataEntry* value : *this)
		value->setDagIndex(dagNoVertex);
	for (const auto& expr : exprs)
		expr->setDagIndex(dagNoVertex);
}

void TDataType::collectDagIndices(std::vector<std::pair<TDataEntry*, DagIndex>>& out) const
{
	out.emplace_back(typeEntry.get(), typeEntry->getDagIndex());
	for (TDataEntry* value : *this)
		out.emplace_back(value, value->getDagIndex());
	for (const auto& expr : exprs)
		out.emplace_back(expr.get(), expr->getDagIndex());
}

void TDataType::collectValueSets(std::vector<std::shared_ptr<const DataValueSet>>& out) const
{
	auto take = [&out](const TDataEntry* e) {
		if (e->getValues())
			out.push_back(e->getValues());
	};
	take(typeEntry.get());
	for (const TDataEntry* value : *this)
		take(value);
	for (const auto& expr : exprs)
		take(expr.get());
}

TDataInterval* TDataType::getFacet()
{
	facets.push_back(std::make_unique<TDataInterval>());
	return facets.back().get();
}

TDataEntry* TDataType::getExpr()
{
	if (isLocked())
		return nullptr;
	if (!typeEntry->getValues())
		datatypeMap::valuesOf(iri);	// raises the reason
	exprs.push_back(std::make_unique<TDataEntry>("expr"));
	TDataEntry* e = registerElem(exprs.back().get());
	// no facet yet: it becomes an expression when the first one narrows it
	e->setValues(typeEntry->getValues());
	return e;
}
