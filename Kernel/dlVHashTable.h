// Hash index of DAG vertices of one kind: finds a structurally equal vertex
// in O(1) on average so that equal expressions share one vertex.
#ifndef KERROW_DLVHASHTABLE_H
#define KERROW_DLVHASHTABLE_H

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "DagIndex.h"

class DLDag;
class DLVertex;

class dlVHashTable
{
protected:
	const DLDag& owner;
	/// hash value -> vertex positions, in insertion order
	std::unordered_map<std::uint32_t, std::vector<DagIndex>> buckets;

public:
	explicit dlVHashTable(const DLDag& dag) : owner(dag) {}

	/// role id plus the sum of the real children, wrapping at 32 bits
	static std::uint32_t hash(const DLVertex& v);

	/// position of the first recorded vertex equal to V, or dagNoVertex
	DagIndex locate(const DLVertex& v) const;
	/// records that vertex V sits at position POS
	void addElement(const DLVertex& v, DagIndex pos);
	/// number of recorded positions (for tests and statistics)
	std::size_t recorded() const;
};

#endif
