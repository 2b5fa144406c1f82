/*
 * Files vertex positions under a hash that ignores the tag, the child order and the number of a
 * restriction, so a bucket only narrows the search and full vertex equality decides.
 */
#include "dlVHashTable.h"

#include "dlDag.h"
#include "dlVertex.h"
#include "tRole.h"

std::uint32_t dlVHashTable::hash(const DLVertex& v)
{
	std::uint32_t sum = v.getRole() ? static_cast<std::uint32_t>(v.getRole()->getId()) : 0u;
	// Negative children convert modulo 2^32, so 5 and -5 cancel.
	for (auto p = v.begin(); p != v.end(); ++p)
		sum += static_cast<std::uint32_t>(*p);
	return sum;
}

DagIndex dlVHashTable::locate(const DLVertex& v) const
{
	auto bucket = buckets.find(hash(v));
	if (bucket == buckets.end())
		return dagNoVertex;
	for (DagIndex pos : bucket->second)
		if (owner[pos] == v)
			return pos;
	return dagNoVertex;
}

void dlVHashTable::addElement(const DLVertex& v, DagIndex pos)
{
	buckets[hash(v)].push_back(pos);
}

std::size_t dlVHashTable::recorded() const
{
	std::size_t n = 0;
	for (const auto& bucket : buckets)
		n += bucket.second.size();
	return n;
}
