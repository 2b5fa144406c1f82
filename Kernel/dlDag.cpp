/*
 * Keeps concept expressions as vertices in one vector and names each by its position, a negative
 * index meaning the negation. add() looks for an equal vertex in the hash table of the tag; on a
 * miss the vertex is appended through directAdd() and its position recorded. AND positions also go
 * into a list that sorting and statistics walk. The sorting options are checked at construction,
 * may get defaults later, and setOrderOptions() turns them into the field and direction that
 * less() compares by.
 */
#include "dlDag.h"

#include <cstring>
#include <iostream>

#include "globaldef.h"
#include "ifOptions.h"
#include "tRole.h"

namespace {
const char* const wrongOrderOptions = "DAG: wrong OR sorting options";
}

DLDag::DLDag(const ifOptionSet* options)
	: andTable(*this), allTable(*this), atMostTable(*this)
{
	// options first: a refused option must not leave vertices behind
	readConfig(options);
	// Negation flips the sign of an index, which 0 cannot show, so a placeholder takes position 0
	// and TOP gets 1.
	vertices.push_back(new DLVertex(dtBadTag));
	vertices.push_back(new DLVertex(dtTop));
}

DLDag::~DLDag()
{
	for (DLVertex* v : vertices)
		delete v;
}

unsigned DLDag::maxSize()
{
	// far below the DagIndex range (so no index can overflow) and far above
	// what real knowledge bases need; a vertex takes about 200 bytes, so
	// this many already cost gigabytes
	return 1u << 24;
}

// ---- adding vertices ----

dlVHashTable* DLDag::tableFor(DagTag tag)
{
	switch (tag)
	{
	case dtAnd:
		return &andTable;
	case dtAll:
	case dtAllU:
	case dtIrreflexive:
		return &allTable;
	case dtAtMost:
		return &atMostTable;
	default:
		return nullptr;
	}
}

void DLDag::checkNotFrozen() const
{
	if (frozen.load(std::memory_order_relaxed))
		error("DAG: a vertex was to be added or removed while testers run in parallel");
}

DagIndex DLDag::add(DLVertex* v)
{
	if (frozen.load(std::memory_order_relaxed))
	{
		// The caller has already given V away, so it must be freed before checkNotFrozen() throws.
		delete v;
		checkNotFrozen();
	}
	if (indexing)
	{
		dlVHashTable* table = tableFor(v->getTag());
		if (table == nullptr)
		{
			delete v;
			kr_unreachable("DLDag::add of a vertex kind that is not hash-consed");
		}
		const DagIndex found = table->locate(*v);
		if (found != dagNoVertex)
		{
			++cacheHits;
			delete v;
			return found;
		}
	}
	return directAddAndCache(v);
}

DagIndex DLDag::directAdd(DLVertex* v)
{
	if (frozen.load(std::memory_order_relaxed))
	{
		delete v;
		checkNotFrozen();
	}
	if (size() >= maxSize())
	{
		delete v;
		error("DAG: too many vertices");
	}
	if (interruption != nullptr)
	{
		try
		{
			// Asked before the vector is touched: if it throws, V is freed and the DAG is
			// unchanged.
			interruption->checkGrowth();
		}
		catch (...)
		{
			delete v;
			throw;
		}
	}
	vertices.push_back(v);
	return static_cast<DagIndex>(size() - 1);
}

DagIndex DLDag::directAddAndCache(DLVertex* v)
{
	const DagIndex pos = directAdd(v);
	if (indexing)
	{
		if (dlVHashTable* table = tableFor(v->getTag()))
			table->addElement(*v, pos);
		// resize() does not prune this list or the tables, so a cut must stay above the recorded
		// positions. TBox::createTempConcept switches indexing off before adding the vertices it
		// will cut later.
		if (v->getTag() == dtAnd)
			andVertices.push_back(static_cast<unsigned>(pos));
	}
	return pos;
}

void DLDag::resize(unsigned n)
{
	kr_assert(n < size());
	checkNotFrozen();
	for (unsigned i = n; i < size(); ++i)
		delete vertices[i];
	vertices.resize(n);
	++nCuts;
}

void DLDag::setIndexing(bool on)
{
	// entries removed by resize() stay in the indices, so hash-consing cannot
	// be trusted again once it was switched off
	kr_assert(!on || indexing);
	indexing = on;
}

// ---- caches ----

modelCacheInterface* DLDag::getCache(DagIndex p) const
{
	// The sign picks the polarity: 5 and -5 share a vertex but ask for different caches.
	return (*this)[p].getCache(p > 0);
}

void DLDag::setCache(DagIndex p, modelCacheInterface* cache)
{
	(*this)[p].setCache(p > 0, cache);
}

modelCacheInterface* DLDag::publishCache(DagIndex p, modelCacheInterface* cache)
{
	return (*this)[p].publishCache(p > 0, cache);
}

DagIndex DLDag::initFunctionalRole(TRole* R)
{
	const DagIndex p = add(new DLVertex(dtAtMost, 1, R, dagTop));
	R->setFunctional(p);
	return p;
}

// ---- ordering of OR vertices ----

bool DLDag::isCorrectOption(std::string_view text)
{
	if (text.empty() || text.size() > 3)
		return false;
	// strchr also matches the terminating zero of its list, so a leading '\0' needs its own test.
	if (std::strchr("0BDFGS", text[0]) == nullptr || text[0] == '\0')
		return false;
	if (text.size() > 1 && text[1] != 'a' && text[1] != 'd')
		return false;
	if (text.size() > 2 && text[2] != 'p' && text[2] != 'n')
		return false;
	return true;
}

bool DLDag::isCorrectOption(const char* text)
{
	// Null is refused first, since a string_view must not be built from it.
	return text != nullptr && isCorrectOption(std::string_view(text));
}

void DLDag::readConfig(const ifOptionSet* options)
{
	kr_assert(options != nullptr);
	satOrderOption = options->getText("orSortSat");
	subOrderOption = options->getText("orSortSub");
	if (!isCorrectOption(satOrderOption) || !isCorrectOption(subOrderOption))
		error(wrongOrderOptions);
}

void DLDag::setOrderDefaults(const char* defSat, const char* defSub)
{
	kr_assert(isCorrectOption(defSat) && isCorrectOption(defSub));
	// '0' means no choice was made, so only then does the default apply.
	if (satOrderOption[0] == '0')
		satOrderOption = defSat;
	if (subOrderOption[0] == '0')
		subOrderOption = defSub;
}

void DLDag::setOrderOptions(const char* text)
{
	kr_assert(isCorrectOption(text));
	// '0' keeps the current order and skips the re-sort.
	if (text[0] == '0')
		return;

	const std::size_t len = std::strlen(text);
	// Missing letters count as 'a' and 'p': "D" works like "Dap", while "Sdn" gives field 3,
	// descending, with signs ignored.
	ascending = len < 2 || text[1] == 'a';
	preferNonGenerating = len < 3 || text[2] == 'p';
	switch (text[0])
	{
	case 'D': sortField = 1; break;
	case 'S': sortField = 3; break;
	case 'B': sortField = 5; break;
	case 'G': sortField = 7; break;
	default: sortField = 9; break;
	}
	Recompute();
}

bool DLDag::less(DagIndex a, DagIndex b) const
{
	if (preferNonGenerating)
	{
		// Mixed signs are settled before the statistic is read: less(-7, 4) holds whatever the
		// counts are.
		if (a < 0 && b > 0)
			return true;
		if (a > 0 && b < 0)
			return false;
	}
	const unsigned field = static_cast<unsigned>(sortField);
	const auto va = (*this)[a].getStat(field);
	const auto vb = (*this)[b].getStat(field);
	return ascending ? va < vb : va > vb;
}

void DLDag::Recompute()
{
	for (unsigned p : andVertices)
		vertices[p]->sortEntry(*this);
}

// ---- statistics ----

void DLDag::gatherStatistic()
{
	for (unsigned p : andVertices)
		vertices[p]->gatherStat(*this, false);

	// Frequencies are counted only if one of the two orders sorts by 'F'.
	if (satOrderOption[0] != 'F' && subOrderOption[0] != 'F')
		return;
	clearDFS();
	for (unsigned i = size() - 1; i >= 2; --i)
		if (isCNameTag(vertices[i]->getTag()))
			vertices[i]->incFreq(*this, true);
}

void DLDag::clearDFS()
{
	// The unsigned bound does not wrap while the constructor's two vertices remain: at size 2 only
	// position 1 is visited.
	for (unsigned i = size() - 1; i >= 1; --i)
		vertices[i]->clearDFS();
}

// ---- output ----

void DLDag::Print(std::ostream& o) const
{
	o << "\nDag structure";
	for (unsigned i = 1; i < size(); ++i)
	{
		o << "\n" << i << ' ';
		vertices[i]->Print(o);
	}
	o << std::endl;
}

void DLDag::PrintStat(std::ostream& o) const
{
	o << "Heap size = " << size() << " nodes\n"
	  << "There were " << cacheHits << " cache hits\n";
}
