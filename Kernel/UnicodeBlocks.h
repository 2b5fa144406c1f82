// The Unicode blocks that XML Schema regular expressions name with \p{IsX}:
// the block names of Unicode 3.1 with their spaces removed, as the pattern
// facet's grammar defines them.
#ifndef KERROW_UNICODEBLOCKS_H
#define KERROW_UNICODEBLOCKS_H

#include <optional>
#include <string>

#include "StringAutomaton.h"

/// the code points of the block NAME (without its "Is"); nothing when no
/// block has that name
std::optional<CharRanges> unicodeBlock(const std::string& name);

#endif
