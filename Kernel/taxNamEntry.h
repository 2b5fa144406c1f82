// Entries that take part in a taxonomy (concepts, individuals, roles): their
// told subsumers, the synonym link and the taxonomy vertex.
#ifndef KERROW_TAXNAMENTRY_H
#define KERROW_TAXNAMENTRY_H

#include <unordered_set>
#include <vector>

#include "tNamedEntry.h"

class TaxonomyVertex;

class ClassifiableEntry : public TNamedEntry
{
public:
	typedef std::vector<ClassifiableEntry*> linkSet;
	typedef linkSet::iterator iterator;
	typedef linkSet::const_iterator const_iterator;

protected:
	/// the told subsumers describe the entry completely
	static constexpr FlagType fCompletelyDefined = 0x2;

	TaxonomyVertex* taxVertex = nullptr;
	/// insertion order, no duplicates, never the entry itself
	linkSet toldSubsumers;
	/// the representative this entry is a synonym of (always the chain's end)
	ClassifiableEntry* pSynonym = nullptr;

private:
	/// hash of toldSubsumers once the list is long, so that including many
	/// parents stays linear; rebuilt whenever its size disagrees with the list
	std::unordered_set<const ClassifiableEntry*> toldIndex;
	bool isToldSubsumer(const ClassifiableEntry* p);
	/// the end of the synonym chain starting at p (p itself when no synonym)
	ClassifiableEntry* chainEnd(ClassifiableEntry* p) const;

public:
	explicit ClassifiableEntry(const std::string& entryName) : TNamedEntry(entryName) {}
	~ClassifiableEntry() override = default;

	bool isCompletelyDefined() const { return getFlag(fCompletelyDefined); }
	void setCompletelyDefined(bool value) { setFlag(fCompletelyDefined, value); }

	// taxonomy link
	TaxonomyVertex* getTaxVertex() const { return taxVertex; }
	void setTaxVertex(TaxonomyVertex* v) { taxVertex = v; }
	bool isClassified() const { return taxVertex != nullptr; }

	// told subsumers
	const linkSet& getToldSubsumers() const { return toldSubsumers; }
	iterator told_begin() { return toldSubsumers.begin(); }
	iterator told_end() { return toldSubsumers.end(); }
	const_iterator told_begin() const { return toldSubsumers.begin(); }
	const_iterator told_end() const { return toldSubsumers.end(); }
	bool hasToldSubsumers() const { return !toldSubsumers.empty(); }
	void clearToldSubsumers() { toldSubsumers.clear(); toldIndex.clear(); }

	/// appends parent (its representative, if a synonym) unless it is this
	/// entry or already present; a null parent is a broken invariant
	void includeParent(ClassifiableEntry* parent);
	/// includeParent of each of other's told subsumers, in order
	void addAllParents(ClassifiableEntry* other);
	/// re-includes every told subsumer so synonyms give way to their
	/// representatives and the duplicates and self links that arise vanish
	void removeSynonymsFromParents();

	// synonyms
	bool isSynonym() const { return pSynonym != nullptr; }
	ClassifiableEntry* getSynonym() const { return pSynonym; }
	/// sets the synonym (null clears it); a different second synonym is a
	/// broken invariant, the same one again changes nothing
	void setSynonym(ClassifiableEntry* syn);
	/// makes pSynonym point straight at the end of its chain
	void canonicaliseSynonym();
};

/// the entry that e stands for: e itself unless it is a synonym
template<class T>
T* resolveSynonym(T* e)
{
	if (e == nullptr)
		return nullptr;
	ClassifiableEntry* p = e;
	while (p->isSynonym())
		p = p->getSynonym();
	return static_cast<T*>(p);
}

template<class T>
const T* resolveSynonym(const T* e)
{
	return resolveSynonym(const_cast<T*>(e));
}

#endif
