// The name of a concept in the shared concept DAG. The sign carries negation:
// k > 0 is vertex k itself, -k its complement, so no vertex is ever needed for
// a negated concept.
#ifndef KERROW_DAGINDEX_H
#define KERROW_DAGINDEX_H

#include <cstdint>

using DagIndex = std::int32_t;

/// the universal concept: the vertex at position 1
inline constexpr DagIndex dagTop = 1;
/// the empty concept: complement of TOP
inline constexpr DagIndex dagBottom = -1;
/// no vertex at all (not converted, not in the DAG yet)
inline constexpr DagIndex dagNoVertex = 0;

constexpr DagIndex dagNegate(DagIndex p) { return -p; }
constexpr DagIndex dagAbs(DagIndex p) { return p < 0 ? -p : p; }
constexpr bool isPositive(DagIndex p) { return p > 0; }
constexpr bool isNegative(DagIndex p) { return p < 0; }
constexpr bool isValid(DagIndex p) { return p != dagNoVertex; }
/// TOP or BOTTOM
constexpr bool isConstIndex(DagIndex p) { return p == dagTop || p == dagBottom; }

#endif
