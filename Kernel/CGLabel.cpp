/*
 * Answers whether a concept or its complement is already in a node label, scanning short arrays
 * and probing a hash index for long ones. Both ways must agree: the earliest matching entry
 * decides. The add tests leave the reason of a clash in clashSet, which the next clash on the
 * thread overwrites.
 */
#include "CGLabel.h"

thread_local depSet_bdd CWDArray::clashSet;
thread_local unsigned CWDArray::nLookups = 0;

bool CWDArray::contains(DagIndex p) const
{
	return find(p) != nullptr;
}

// ---- the hash index of long arrays ----

int CWDArray::indexFind(DagIndex p) const
{
	// Ends because add() rebuilds before the table gets more than half full, so a free slot is
	// always met.
	for (unsigned slot = firstSlot(p);; slot = (slot + 1) & indexMask)
	{
		const unsigned entry = index[slot];
		if (entry == 0)
			return -1;
		if (Base[entry - 1].conceptIndex == p)
			return static_cast<int>(entry - 1);
	}
}

void CWDArray::indexInsert(unsigned pos)
{
	const DagIndex p = Base[pos].conceptIndex;
	for (unsigned slot = firstSlot(p);; slot = (slot + 1) & indexMask)
	{
		const unsigned entry = index[slot];
		if (entry == 0)
		{
			index[slot] = pos + 1;
			return;
		}
		if (Base[entry - 1].conceptIndex == p)	// a repeat: the first one answers
			return;
	}
}

void CWDArray::indexErase(unsigned pos)
{
	const DagIndex p = Base[pos].conceptIndex;
	for (unsigned slot = firstSlot(p);; slot = (slot + 1) & indexMask)
	{
		const unsigned entry = index[slot];
		if (entry == 0)	// a repeat was never indexed
			return;
		if (entry == pos + 1)
		{
			// Needs newest-first removal, as restore() does: freeing an older slot would hide
			// entries that had probed past it.
			index[slot] = 0;
			return;
		}
	}
}

void CWDArray::buildIndex()
{
	unsigned capacity = 64;
	// 17 entries ask for 68 slots, so 128 are taken; a power of two lets indexMask wrap the
	// probing.
	while (capacity < 4 * Base.size())
		capacity *= 2;
	index.assign(capacity, 0);
	indexMask = capacity - 1;
	indexed = true;
	for (unsigned i = 0; i < Base.size(); ++i)
		indexInsert(i);
}

int CWDArray::position(DagIndex p) const
{
	if (indexed)
		return indexFind(p);
	for (unsigned i = 0; i < Base.size(); ++i)
		if (Base[i].conceptIndex == p)
			return static_cast<int>(i);
	return -1;
}

const ConceptWDep* CWDArray::find(DagIndex p) const
{
	const int i = position(p);
	return i < 0 ? nullptr : &Base[static_cast<unsigned>(i)];
}

bool CWDArray::operator<=(const CWDArray& other) const
{
	for (const ConceptWDep& c : Base)
		if (!other.contains(c.conceptIndex))
			return false;
	return true;
}

addConceptResult CWDArray::checkAddedConcept(DagIndex p, const depSet_bdd& dep) const
{
	nLookups += 2;
	if (indexed)
	{
		const int pos = indexFind(p), neg = indexFind(-p);
		// The earlier entry wins, as in the scan below: p at 3 and -p at 5 gives acrExist, the
		// reverse a clash.
		if (pos >= 0 && (neg < 0 || pos < neg))
			return acrExist;
		return neg >= 0 ? clash(static_cast<unsigned>(neg), dep) : acrDone;
	}
	for (unsigned i = 0; i < size(); ++i)
	{
		DagIndex c = Base[i].conceptIndex;
		if (c == p)
			return acrExist;
		if (c == -p)
			return clash(i, dep);
	}
	return acrDone;
}

addConceptResult CWDArray::checkAddedConceptP(DagIndex p) const
{
	++nLookups;
	return contains(p) ? acrExist : acrDone;
}

addConceptResult CWDArray::checkAddedConceptN(DagIndex p, const depSet_bdd& dep) const
{
	++nLookups;
	const int neg = position(-p);
	return neg >= 0 ? clash(static_cast<unsigned>(neg), dep) : acrDone;
}

void CWDArray::print(std::ostream& o) const
{
	o << " [";
	const char* sep = "";
	for (const ConceptWDep& c : Base)
	{
		o << sep << c;
		sep = ", ";
	}
	o << "]";
}

bool CGLabel::contains(DagIndex p) const
{
	if (p == dagBottom)
		return false;
	if (p == dagTop)
		return true;
	// No tag is given, so either part may hold p.
	return scLabel.contains(p) || ccLabel.contains(p);
}
