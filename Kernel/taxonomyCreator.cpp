// The generic classification procedure of Taxonomy: the told-subsumer order
// and the two search phases around the virtual hooks.
#include <cstddef>
#include <iostream>

#include "Taxonomy.h"
#include "taxNamEntry.h"

// ---------------------------------------------------------------- told order

void Taxonomy::classifyEntry(ClassifiableEntry* p)
{
	kr_assert(waitStack.empty ());
	try
	{
		waitStack.push(p);
		while (!waitStack.empty())
		{
			if (checkToldSubsumers())
				classifyTop();
			else
				classifyCycle();
		}
	}
	catch (...)
	{
		// leave the taxonomy usable: nothing half-placed, nothing waiting
		waitStack.clear();
		// curEntry is set only while an entry is being placed; its vertex then
		// is in no list yet
		if (curEntry != nullptr)
		{
			if (curEntry->getTaxVertex() == Current)
				curEntry->setTaxVertex(nullptr);
			delete Current;
			Current = nullptr;
			curEntry = nullptr;
		}
		TaxonomyVertex::clearAllLabels();
		throw;
	}
}

bool Taxonomy::checkToldSubsumers()
{
	kr_assert(!waitStack.empty ());
	// walks down the told hierarchy with the wait stack as its only stack
	for (;;)
	{
		ClassifiableEntry* top = waitStack.top();
		ClassifiableEntry* next = nullptr;
		// a synonym joins its representative, which must be placed first
		if (top->isSynonym())
		{
			ClassifiableEntry* rep = resolveSynonym(top);
			if (!rep->isClassified())
			{
				if (waitStack.contains(rep))
				{
					waitStack.push(rep);
					return false;
				}
				next = rep;
			}
		}
		for (auto i = top->told_begin(); next == nullptr && i != top->told_end(); ++i)
		{
			ClassifiableEntry* r = *i;
			kr_assert(r != NULL);
			if (r->isClassified())
				continue;
			if (waitStack.contains(r))
			{
				waitStack.push(r);
				return false;
			}
			if (needToldClassification(r))
				next = r;
		}
		if (next == nullptr)
			return true;
		waitStack.push(next);
	}
}

void Taxonomy::classifyTop()
{
	kr_assert(!waitStack.empty ());
	ClassifiableEntry* p = waitStack.top();
	kr_assert(p != NULL);
	doClassification(p);
	waitStack.pop();
}

void Taxonomy::classifyCycle()
{
	kr_assert(!waitStack.empty ());
	// the top entry closes the cycle: it is also further down the stack, and
	// everything between its two places lies on the cycle
	ClassifiableEntry* p = waitStack.pop();
	doClassification(p);
	TaxonomyVertex* v = p->getTaxVertex();
	std::cerr << "\n* Concept definitions cycle found: " << p->getName();
	while (!waitStack.empty())
	{
		ClassifiableEntry* q = waitStack.pop();
		if (q == p)
			break;
		std::cerr << ", " << q->getName();
		if (q->isClassified())
			continue;
		if (willInsertIntoTaxonomy && v != nullptr)
			v->addSynonym(q);
		else
			q->setTaxVertex(v);
	}
	std::cerr << "\n";
	// entries further down merely waited for the cycle; they go on normally
}

// ---------------------------------------------------------------- one entry

void Taxonomy::doClassification(ClassifiableEntry* p)
{
	preClassificationActions(p);
	performClassification(p);
	postClassificationActions(p);
}

void Taxonomy::setCurrent(ClassifiableEntry* p)
{
	if (ownsCurrent)
		delete Current;
	Current = new TaxonomyVertex(p);
	curEntry = p;
}

void Taxonomy::clearCurrent()
{
	delete Current;
	Current = nullptr;
}

void Taxonomy::performClassification(ClassifiableEntry* p)
{
	kr_assert(p != NULL);
	++nEntries;
	setCurrent(p);

	if (immediatelyClassified())
	{
		curEntry = nullptr;
		TaxonomyVertex::clearAllLabels();
		return;
	}

	setupTopDown();
	if (needTopDown())
	{
		getTop()->setValued(true);
		getBottom()->setValued(false);
		runTopDown();
	}
	TaxonomyVertex::clearAllLabels();

	setupBottomUp();
	if (needBottomUp())
	{
		getBottom()->setValued(true);
		runBottomUp();
	}
	TaxonomyVertex::clearAllLabels();

	if (willInsertIntoTaxonomy)
		insertEntry();
	else
	{
		// the vertex stays as the answer for the query; the entry is done
		Current->incorporateSynonym(false);
		curEntry = nullptr;
	}
	TaxonomyVertex::clearAllLabels();
}

void Taxonomy::insertEntry()
{
	kr_assert(Current != NULL);
	if (Current->incorporateSynonym(true) != nullptr)
		delete Current;
	else if (deferLinks)
	{
		deferredVertices.push_back(Current);
		vertices.push_back(Current);
	}
	else
	{
		Current->incorporate();
		vertices.push_back(Current);
	}
	Current = nullptr;
	curEntry = nullptr;
}

bool Taxonomy::classifySynonym()
{
	kr_assert(curEntry != NULL);
	if (!curEntry->isSynonym())
		return false;
	ClassifiableEntry* syn = resolveSynonym(curEntry);
	kr_assert(syn->getTaxVertex() != NULL);
	TaxonomyVertex* v = syn->getTaxVertex();
	if (!willInsertIntoTaxonomy)
	{
		// a query that names a known entry leaves the hierarchy alone
		if (v == getBottom())
			curEntry->setTaxVertex(v);
		else
			Current->mirror(*v);
		curEntry = nullptr;
		return true;
	}
	v->addSynonym(curEntry);
	clearCurrent();
	curEntry = nullptr;
	return true;
}

// ---------------------------------------------------------------- told parents

void Taxonomy::setupTopDown()
{
	++nCDEntries;
	// the marks only tell redundant told subsumers apart, and a single one
	// cannot be redundant: skipping them keeps long told chains linear
	if (curEntry->getToldSubsumers().size() > 1)
		markToldSubsumers();
	setToldParents();
}

void Taxonomy::markToldSubsumers()
{
	for (auto i = curEntry->told_begin(); i != curEntry->told_end(); ++i)
		if (TaxonomyVertex* v = (*i)->getTaxVertex())
			v->propagateValueUp(true);
}

void Taxonomy::setToldParents()
{
	TaxonomyVertex* bottom = getBottom();
	for (auto i = curEntry->told_begin(); i != curEntry->told_end(); ++i)
	{
		TaxonomyVertex* v = (*i)->getTaxVertex();
		if (v == nullptr || v->isChecked())	// two told subsumers may share a vertex
			continue;
		if (v == bottom)
		{
			// below an empty entry: the entry is empty as well, and being both
			// parent and child of BOTTOM makes insertion join it there
			Current->clearLinks(true);
			Current->clearLinks(false);
			Current->addNeighbour(true, bottom);
			Current->addNeighbour(false, bottom);
			return;
		}
		bool redundant = false;
		for (auto c = v->begin(false); c != v->end(false); ++c)
			if ((*c)->isValued())
			{
				redundant = true;
				break;
			}
		if (!redundant)
		{
			v->setChecked();
			Current->addNeighbour(true, v);
		}
	}
	// an entry with no classified told subsumer still lies below TOP
	if (Current->noNeighbours(true))
		Current->addNeighbour(true, getTop());
}

void Taxonomy::linkDeferred()
{
	for (TaxonomyVertex* v : deferredVertices)
		v->incorporate();
	deferredVertices.clear();
}
