// The set of branching levels a fact of the completion graph rests on.
//
// A set is a BDD over one variable per level: {l1..lk} is the cube
// x_l1 & ... & x_lk and the empty set is the constant true, so union is
// conjunction, copies share structure, and unions are cached by the library.
// The deepest level is kept beside the BDD so that the tester can compare it
// with its current level without walking the BDD.
//
// Errors of the BDD library (node table or memory exhausted) are caught by our
// error hook, which only records them; every operation here checks the record
// and throws EKerrowBdd, ending the current reasoning call instead of letting
// an error value masquerade as a set.
#ifndef KERROW_DEPSET_BDD_H
#define KERROW_DEPSET_BDD_H

#include <bdd.h>

#include <string>
#include <new>
#include <vector>

#include "globaldef.h"

/// the BDD library reported an error during a dependency-set operation
class EKerrowBdd : public EKerrow
{
public:
	explicit EKerrowBdd(int code);
};

class depSet_bdd
{
public:
	/// owns the process-wide set-up of the BDD library
	class BddManager
	{
	public:
		static const int iNodes = 10000;
		static const int iCacheSize = 10000;
		static const int iVars = 100;

		/// number of BDD variables currently declared
		int nVars;

	public:
		BddManager();
		~BddManager();
		BddManager(const BddManager&) = delete;
		BddManager& operator=(const BddManager&) = delete;

		/// makes sure that the variable for this level is declared: doubles the
		/// variable range while level >= nVars (the tester calls it each time it
		/// opens a level; every set operation calls it as well)
		void ensureLevel(unsigned level);
		/// starts the library if nothing has started it yet
		void ensureRunning();
		/// throws EKerrowBdd when the library has reported an error since the
		/// last check (and clears the record)
		static void checkError();
	};

	/// the process-wide manager
	static BddManager Manager; // process-wide: see Kernel/Kernel.h

protected:
	/// the set as a cube of positive level variables; true when empty
	bdd levelsBdd;
	/// the deepest level in the set; 0 when empty
	unsigned maxLevel;

	/// replaces the set by the conjunction with f, checking for library errors
	void conjoin(const bdd& f);

public:
	/// the empty set
	depSet_bdd() : levelsBdd(bddtruepp), maxLevel(0) {}
	/// the set {level}; level 0 (before any choice) gives the empty set
	explicit depSet_bdd(unsigned level);
	depSet_bdd(const depSet_bdd&) = default;
	depSet_bdd& operator=(const depSet_bdd& other)
	{
		// labels copy sets on every insertion: the same node needs no
		// reference counting, and the library's own assignment returns a
		// copy, which costs two more reference updates
		if (levelsBdd.id() != other.levelsBdd.id())
		{
			levelsBdd.~bdd();
			::new (&levelsBdd) bdd(other.levelsBdd);
		}
		maxLevel = other.maxLevel;
		return *this;
	}

	/// the deepest level; 0 means the set is empty
	unsigned level() const { return maxLevel; }
	bool empty() const { return maxLevel == 0; }

	/// adds one level (0 adds nothing)
	depSet_bdd& add(unsigned level);
	/// union in place
	depSet_bdd& add(const depSet_bdd& other);
	/// removes every level >= level
	void restrict(unsigned level);
	/// makes the set empty
	void clear()
	{
		levelsBdd = bddtruepp;
		maxLevel = 0;
	}

	/// whether the set holds this level
	bool contains(unsigned level) const;
	/// the levels in ascending order
	std::vector<unsigned> levels() const;

	/// same levels (cubes are canonical, so this is a root compare)
	bool operator==(const depSet_bdd& other) const { return levelsBdd == other.levelsBdd; }
	bool operator!=(const depSet_bdd& other) const { return !(*this == other); }

	/// writes {l1,l2,...} in ascending order; nothing for the empty set
	template<class O>
	void Print(O& o) const
	{
		if (empty())
			return;
		const char* sep = "{";
		for (unsigned l : levels())
		{
			o << sep << l;
			sep = ",";
		}
		o << "}";
	}
};

/// the union of a and b; both stay unchanged
inline depSet_bdd operator+(const depSet_bdd& a, const depSet_bdd& b)
{
	depSet_bdd result(a);
	result.add(b);
	return result;
}

#endif
