/*
 * Turns a value entry's name into its comparable form, its exact value and the set it denotes;
 * TDataType::registerNew triggers this for each new entry.
 */
#include "tDataEntry.h"

#include <cstdlib>

#include "DatatypeMap.h"
#include "LexicalForms.h"

namespace
{
/// a Real of the Lisp syntax: a decimal exactly, any other text as atof reads it
DataValue lispReal(const std::string& text)
{
	if (std::optional<DataValue> v = lexical::decimal(text))
		return *v;
	return DataValue::number(mpq_class(std::atof(text.c_str())));
}
}

void TDataEntry::setComp(const std::string& typeName)
{
	if (typeName == "String")
	{
		comp = ComparableDT(name);
		value = DataValue::ofText(ValueSpace::String, name);
	}
	else if (typeName == "Number")
	{
		comp = ComparableDT(parseIntegerLiteral(name));
		value = DataValue::number(mpq_class(mpz_class(std::to_string(comp.getLongValue()))));
	}
	else if (typeName == "Real")
	{
		// The comparator holds a rounded float, while value keeps a decimal such as 0.1 exact.
		comp = ComparableDT(static_cast<float>(std::atof(name.c_str())));
		value = lispReal(name);
	}
	else if (datatypeMap::isBuiltIn(typeName))
		value = datatypeMap::parseLiteral(typeName, name);
	// A text without a value yields an empty set, not a null pointer.
	values = std::make_shared<const DataValueSet>(value ? DataValueSet::single(*value) : DataValueSet());
}
