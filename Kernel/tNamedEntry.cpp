/*
 * Gives named entries their default printed form, the bare name.
 */
#include "tNamedEntry.h"

#include <ostream>

void TNamedEntry::Print(std::ostream& o) const
{
	o << name;
}
