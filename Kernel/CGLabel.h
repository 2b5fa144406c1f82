// The label of a completion-graph node: its concepts with their dependency
// sets, split into simple concepts and complex ones (value and at-most
// restrictions in either polarity), because the expansion rules and the
// blocking tests look at the two kinds separately.
//
// Labels only grow between two saves and shrink only by going back to a saved
// size, so both parts are append-only arrays with a recorded length.
#ifndef KERROW_CGLABEL_H
#define KERROW_CGLABEL_H

#include <ostream>
#include <vector>

#include "ConceptWDep.h"
#include "dlVertex.h"
#include "growingArray.h"

/// answer of the label tests run before a concept is added
enum addConceptResult
{
	acrClash = 0,	///< the complement is present; the reason is in CWDArray::clashSet
	acrExist = 1,	///< the concept is present already
	acrDone = 2,	///< the concept may be added
};

/// one part of a label: concepts in order of addition
class CWDArray
{
public:
	/// the count in use
	typedef unsigned SaveState;
	typedef growingArray<ConceptWDep>::const_iterator const_iterator;

	/// the reason of the last clash found by an add test (or by an
	/// inequality test of a node) on this thread: written by the test that
	/// finds the clash and read right after it by the same reasoning call
	static thread_local depSet_bdd clashSet;
	/// number of label scans on this thread, for statistics; reset with every
	/// new graph root and read at the end of the same test
	static thread_local unsigned nLookups;

protected:
	growingArray<ConceptWDep> Base;

	/// a long array answers lookups through a hash index: slot -> position + 1
	/// of the first entry with that concept (0: free), linear probing. Entries
	/// leave in the reverse order of arrival, so freeing a slot undoes its
	/// insertion exactly and a restore costs O(entries removed).
	std::vector<unsigned> index;
	unsigned indexMask = 0;
	bool indexed = false;
	/// below this many entries a scan is cheaper than hashing
	static constexpr unsigned indexThreshold = 16;

	unsigned firstSlot(DagIndex p) const
	{
		unsigned h = static_cast<unsigned>(p) * 2654435769u;
		return (h ^ (h >> 15)) & indexMask;
	}
	/// position of the first entry with concept p, or -1
	int indexFind(DagIndex p) const;
	void indexInsert(unsigned pos);
	void indexErase(unsigned pos);
	void buildIndex();
	/// the first position holding p, or -1
	int position(DagIndex p) const;

	/// records the clash between dep and the entry i
	addConceptResult clash(unsigned i, const depSet_bdd& dep) const
	{
		clashSet = dep + Base[i].depSet;
		return acrClash;
	}

public:
	CWDArray() = default;

	/// empties the array and makes room for more than n entries
	void init(unsigned n)
	{
		Base.clear();
		Base.grow(n);
		indexed = false;
	}
	void add(const ConceptWDep& p) { add(p.conceptIndex, p.depSet); }
	/// appends (c, dep) in place: no temporary set to count references of
	void add(DagIndex c, const depSet_bdd& dep)
	{
		const unsigned n = Base.size();
		Base.resize(n + 1);
		ConceptWDep& slot = Base[n];
		slot.conceptIndex = c;
		slot.depSet = dep;
		if (indexed)
		{
			if (2 * Base.size() > indexMask)
				buildIndex();
			else
				indexInsert(Base.size() - 1);
		}
		else if (Base.size() > indexThreshold)
			buildIndex();
	}

	unsigned size() const { return Base.size(); }
	bool empty() const { return Base.empty(); }
	const ConceptWDep& operator[](unsigned i) const { return Base[i]; }
	const_iterator begin() const { return Base.begin(); }
	const_iterator end() const { return Base.end(); }

	/// whether some entry has concept p (dependency sets ignored)
	bool contains(DagIndex p) const;
	/// the first entry with concept p, or null
	const ConceptWDep* find(DagIndex p) const;
	/// whether every concept of this array is in other
	bool operator<=(const CWDArray& other) const;

	/// p with dep: present, clashing with -p, or new
	addConceptResult checkAddedConcept(DagIndex p, const depSet_bdd& dep) const;
	/// p cannot clash (its complement is used nowhere): only presence
	addConceptResult checkAddedConceptP(DagIndex p) const;
	/// p cannot be present (used nowhere): only the clash with -p
	addConceptResult checkAddedConceptN(DagIndex p, const depSet_bdd& dep) const;

	void save(SaveState& ss) const { ss = size(); }
	/// back to a recorded count; later entries are forgotten
	void restore(const SaveState& ss, unsigned /*level*/)
	{
		if (indexed)
			for (unsigned i = Base.size(); i > ss; --i)
				indexErase(i - 1);
		Base.resize(ss);
	}

	/// " [e1, e2]"; " []" when empty
	void print(std::ostream& o) const;
};

class CGLabel
{
public:
	/// the two arrays' counts, simple first
	struct SaveState
	{
		CWDArray::SaveState sc = 0;
		CWDArray::SaveState cc = 0;
	};
	typedef CWDArray::const_iterator const_iterator;

protected:
	/// concepts whose vertex has any tag but the four below
	CWDArray scLabel;
	/// dtAll, dtAtMost, dtAllU, dtIrreflexive (in either polarity)
	CWDArray ccLabel;
	/// positions of the positive entries of ccLabel (value, at-most and
	/// irreflexivity restrictions), ascending: what a new arc must look at,
	/// without walking the existentials
	std::vector<unsigned> ccPositive;

public:
	/// whether concepts with this tag go into the complex part
	static constexpr bool isComplexTag(DagTag tag) { return tag >= dtAll && tag <= dtIrreflexive; }
	/// offset of position i of the simple part
	static int getSCOffset(unsigned i) { return static_cast<int>(i); }
	/// offset of position i of the complex part: always negative
	static int getCCOffset(unsigned i) { return -static_cast<int>(i) - 1; }

public:
	CGLabel() = default;

	void init()
	{
		scLabel.init(8);
		ccLabel.init(4);
		ccPositive.clear();
	}

	CWDArray& getLabel(DagTag tag) { return isComplexTag(tag) ? ccLabel : scLabel; }
	const CWDArray& getLabel(DagTag tag) const { return isComplexTag(tag) ? ccLabel : scLabel; }
	const CWDArray& getSimpleLabel() const { return scLabel; }
	const CWDArray& getComplexLabel() const { return ccLabel; }

	void add(const ConceptWDep& p, DagTag tag) { add(p.conceptIndex, p.depSet, tag); }
	void add(DagIndex c, const depSet_bdd& dep, DagTag tag)
	{
		if (isComplexTag(tag) && c > 0)
			ccPositive.push_back(ccLabel.size());
		getLabel(tag).add(c, dep);
	}
	/// the positions in the complex part of its positive entries, ascending
	const std::vector<unsigned>& getPositiveComplex() const { return ccPositive; }

	addConceptResult checkAddedConcept(DagTag tag, DagIndex p, const depSet_bdd& dep) const
		{ return getLabel(tag).checkAddedConcept(p, dep); }
	addConceptResult checkAddedConceptP(DagTag tag, DagIndex p) const
		{ return getLabel(tag).checkAddedConceptP(p); }
	addConceptResult checkAddedConceptN(DagTag tag, DagIndex p, const depSet_bdd& dep) const
		{ return getLabel(tag).checkAddedConceptN(p, dep); }

	/// the entry at a label offset (>= 0 simple, < 0 complex)
	const ConceptWDep& getConcept(int offset) const
		{ return offset < 0 ? ccLabel[static_cast<unsigned>(-offset - 1)] : scLabel[static_cast<unsigned>(offset)]; }
	/// offset of the newest entry of the part that tag selects (not empty)
	int getLast(DagTag tag) const
	{
		return isComplexTag(tag) ? getCCOffset(ccLabel.size() - 1) : getSCOffset(scLabel.size() - 1);
	}

	/// false for BOTTOM, true for TOP, otherwise presence in either part
	bool contains(DagIndex p) const;
	/// the entry holding p in the part that tag selects, or null
	const ConceptWDep* find(DagTag tag, DagIndex p) const { return getLabel(tag).find(p); }

	/// both parts are subsets of the other's, by concepts only
	bool operator<=(const CGLabel& other) const { return scLabel <= other.scLabel && ccLabel <= other.ccLabel; }

	void save(SaveState& ss) const
	{
		scLabel.save(ss.sc);
		ccLabel.save(ss.cc);
	}
	void restore(const SaveState& ss, unsigned level)
	{
		scLabel.restore(ss.sc, level);
		ccLabel.restore(ss.cc, level);
		while (!ccPositive.empty() && ccPositive.back() >= ss.cc)
			ccPositive.pop_back();
	}

	/// the simple part's text, then the complex part's
	void print(std::ostream& o) const
	{
		scLabel.print(o);
		ccLabel.print(o);
	}
};

#endif
