// A copy of a taxonomy's links that other threads may read while the
// taxonomy grows: the searches run ahead of the placement
// (Kernel/SpeculativeSearch.h) walk it instead of the taxonomy itself, which
// only the placing thread touches.
//
// Protocol: the placing thread alone writes, each time it has placed an
// entry (placed), under the unique lock; it reads the taxonomy itself
// without a lock. Readers hold a ReadLock (shared) for as long as they look
// at the vertices and links, and copy out what they keep (ids, samples):
// vertex storage may move while no lock is held. A vertex's id never
// changes; links change as entries are placed between a vertex and its
// neighbours, so a reader sees the taxonomy as it stood at some moment
// after it last took the lock.
#ifndef KERROW_TAXONOMYMIRROR_H
#define KERROW_TAXONOMYMIRROR_H

#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

class ClassifiableEntry;
class Taxonomy;
class TaxonomyVertex;
class TConcept;

class TaxonomyMirror
{
public:
	using Id = unsigned;
	static constexpr Id none = ~0u;
	using ReadLock = std::shared_lock<std::shared_mutex>;

	/// a copy of TAX as it stands (BOTTOM is id 0, TOP id 1)
	explicit TaxonomyMirror(const Taxonomy& tax);

	// --- the placing thread

	/// ENTRY has just been placed: its vertex and the links of its
	/// neighbours (which the insertion changed) are copied again
	void placed(const ClassifiableEntry* entry);

	// --- readers, under read()

	ReadLock read() const { return ReadLock(lock); }
	static constexpr Id bottom() { return 0; }
	static constexpr Id top() { return 1; }
	const std::vector<Id>& neighbour(Id v, bool upDirection) const
	{
		return upDirection ? nodes[v].up : nodes[v].down;
	}
	const TConcept* sample(Id v) const { return nodes[v].sample; }
	/// the vertex ENTRY was placed in, or none while it is not
	Id vertexOf(const ClassifiableEntry* entry) const
	{
		auto it = entryIds.find(entry);
		return it == entryIds.end() ? none : it->second;
	}

private:
	struct Node
	{
		const TConcept* sample;
		std::vector<Id> up, down;
	};
	mutable std::shared_mutex lock;
	std::vector<Node> nodes;
	std::unordered_map<const TaxonomyVertex*, Id> ids;
	std::unordered_map<const ClassifiableEntry*, Id> entryIds;

	/// the id of V, a new node (with V's links) for a vertex not seen yet
	Id idOf(const TaxonomyVertex* v);
	/// copies V's links into its node
	void copyLinks(const TaxonomyVertex* v);
};

#endif
