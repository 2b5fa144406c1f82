#include "taxNamEntry.h"

#include <algorithm>

#include "globaldef.h"

void ClassifiableEntry::includeParent(ClassifiableEntry* parent)
{
	kr_assert(parent != NULL);
	// a synonym link always points at the representative, so one step is enough
	if (parent->isSynonym())
		parent = parent->getSynonym();
	if (parent == this)
		return;
	if (isToldSubsumer(parent))
		return;
	toldSubsumers.push_back(parent);
	if (!toldIndex.empty())
		toldIndex.insert(parent);
}

bool ClassifiableEntry::isToldSubsumer(const ClassifiableEntry* p)
{
	constexpr size_t shortList = 32;
	if (toldSubsumers.size() < shortList)
	{
		toldIndex.clear();
		return std::find(toldSubsumers.begin(), toldSubsumers.end(), p) != toldSubsumers.end();
	}
	if (toldIndex.size() != toldSubsumers.size())
		toldIndex = std::unordered_set<const ClassifiableEntry*>(toldSubsumers.begin(), toldSubsumers.end());
	return toldIndex.count(p) != 0;
}

void ClassifiableEntry::addAllParents(ClassifiableEntry* other)
{
	kr_assert(other != NULL);
	// other may be this entry: walk a copy so appending cannot invalidate it
	const linkSet parents = other->toldSubsumers;
	for (ClassifiableEntry* p : parents)
		includeParent(p);
}

void ClassifiableEntry::removeSynonymsFromParents()
{
	linkSet old;
	old.swap(toldSubsumers);
	toldIndex.clear();
	for (ClassifiableEntry* p : old)
		includeParent(p);
}

void ClassifiableEntry::setSynonym(ClassifiableEntry* syn)
{
	if (syn == nullptr || pSynonym == nullptr)
	{
		pSynonym = chainEnd(syn);
		return;
	}
	// the same representative again (directly or through its chain) is no change
	kr_assert(resolveSynonym(syn) == resolveSynonym(pSynonym));
}

ClassifiableEntry* ClassifiableEntry::chainEnd(ClassifiableEntry* p) const
{
	if (p == nullptr)
		return nullptr;
	// a chain leading back here would be a cycle: refuse it before linking
	kr_assert(p != this);
	while (p->isSynonym())
	{
		p = p->getSynonym();
		kr_assert(p != this);
	}
	return p;
}

void ClassifiableEntry::canonicaliseSynonym()
{
	pSynonym = chainEnd(pSynonym);
}
