/*
 * Mirrors the taxonomy as numbered nodes: the constructor copies every vertex, and placed
 * refreshes one vertex and its direct neighbours, both under the unique lock.
 */
#include "TaxonomyMirror.h"

#include "Taxonomy.h"
#include "tConcept.h"

TaxonomyMirror::TaxonomyMirror(const Taxonomy& tax)
{
	std::unique_lock<std::shared_mutex> guard(lock);
	// Without these two calls, copying BOTTOM's links could number one of its parents before TOP.
	idOf(tax.getBottom());
	idOf(tax.getTop());
	for (const TaxonomyVertex* v : tax)
	{
		idOf(v);
		copyLinks(v);
		entryIds.emplace(v->getPrimer(), ids.at(v));
		for (const ClassifiableEntry* syn : v->getSynonyms())
			entryIds.emplace(syn, ids.at(v));
	}
}

TaxonomyMirror::Id TaxonomyMirror::idOf(const TaxonomyVertex* v)
{
	// With 5 nodes a new vertex gets id 5; for a known one emplace inserts nothing and the old id
	// is returned.
	auto [it, added] = ids.emplace(v, static_cast<Id>(nodes.size()));
	if (added)
		nodes.push_back(Node{static_cast<const TConcept*>(v->getPrimer()), {}, {}});
	return it->second;
}

void TaxonomyMirror::copyLinks(const TaxonomyVertex* v)
{
	const Id id = idOf(v);
	for (bool up : {true, false})
	{
		// Collected apart first, because idOf may grow nodes and so invalidate a reference into
		// it.
		std::vector<Id> links;
		for (const TaxonomyVertex* u : v->neighbour(up))
			links.push_back(idOf(u));
		(up ? nodes[id].up : nodes[id].down) = std::move(links);
	}
}

void TaxonomyMirror::placed(const ClassifiableEntry* entry)
{
	const TaxonomyVertex* v = entry->getTaxVertex();
	if (v == nullptr)
		return;
	std::unique_lock<std::shared_mutex> guard(lock);
	const Id id = idOf(v);
	entryIds[entry] = id;
	// the insertion linked V between its parents and children and dropped
	// the links it now mediates: exactly their links changed
	copyLinks(v);
	for (bool up : {true, false})
		for (const TaxonomyVertex* u : v->neighbour(up))
			copyLinks(u);
}
