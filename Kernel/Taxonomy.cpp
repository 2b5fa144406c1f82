/*
 * Sets up a hierarchy holding just BOTTOM and TOP, closes it from below once entries are placed,
 * and takes it down again.
 */
#include "Taxonomy.h"

#include "taxNamEntry.h"

Taxonomy::Taxonomy(ClassifiableEntry* pTop, ClassifiableEntry* pBottom)
{
	// BOTTOM goes in first, since getBottom and getTop read elements 0 and 1.
	vertices.push_back(new TaxonomyVertex(pBottom));
	vertices.push_back(new TaxonomyVertex(pTop));
}

Taxonomy::~Taxonomy()
{
	for (TaxonomyVertex* v : vertices)
		delete v;
	if (ownsCurrent)
		delete Current;
}

void Taxonomy::finalise()
{
	TaxonomyVertex* bottom = getBottom();
	// Starting at TOP keeps BOTTOM from becoming its own child; with nothing else placed, TOP
	// itself gets BOTTOM.
	for (auto p = itop(); p != end(); ++p)
		if ((*p)->noNeighbours(false))
		{
			(*p)->addNeighbour(false, bottom);
			bottom->addNeighbour(true, *p);
		}
}

void Taxonomy::detachEntries()
{
	for (TaxonomyVertex* v : vertices)
	{
		// An entry that points to another vertex by now keeps it.
		if (v->getSample()->getTaxVertex() == v)
			v->getSample()->setTaxVertex(nullptr);
		for (ClassifiableEntry* syn : v->getSynonyms())
			if (syn->getTaxVertex() == v)
				syn->setTaxVertex(nullptr);
	}
}

void Taxonomy::print(std::ostream& o) const
{
	o << "Taxonomy consists of " << nEntries << " entries\n";
	o << "            of which " << nCDEntries << " are completely defined\n\n";
	o << "All entries are in format:\n\"entry\" {n: parent_1 ... parent_n} {m: child_1 child_m}\n\n";
	for (auto p = itop(); p != end(); ++p)
		(*p)->print(o);
	getBottom()->print(o);
}
