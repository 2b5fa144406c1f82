// Whether data nodes, each with the set of values its label allows, can take
// values such that every pair that must differ does. A node with more
// values than nodes it must differ from always finds one and is set aside;
// the rest have few values each and are searched exhaustively.
#ifndef KERROW_DISTINCTVALUES_H
#define KERROW_DISTINCTVALUES_H

#include <utility>
#include <vector>

#include "DataValueSet.h"

bool distinctValuesExist(const std::vector<DataValueSet>& sets,
	const std::vector<std::pair<unsigned, unsigned>>& different);

#endif
