#include "tDataEntry.h"

#include <cstdlib>

void TDataEntry::setComp(const std::string& typeName)
{
	if (typeName == "String")
		comp = ComparableDT(name);
	else if (typeName == "Number")
		comp = ComparableDT(parseIntegerLiteral(name));
	else if (typeName == "Real")
		comp = ComparableDT(static_cast<float>(std::atof(name.c_str())));
}
