// The set of branching levels a fact of the completion graph rests on.
//
// A set is an immutable chain of levels in descending order, shared between
// copies by reference counting: {1,3,4} is 4 -> 3 -> 1 and the empty set is no
// chain at all. Facts derived after a choice add the new, deepest level in
// front of what they rest on, so the common additions and the cut of a
// backjump (which drops a prefix) allocate at most one link; a union shares
// the longest common tail of its operands. The deepest level is kept beside
// the chain so that the tester compares it with its current level without
// following a pointer.
//
// Every set is a plain value that needs no store: kernels on different
// threads share nothing through their sets but the links of a set that one
// of them copied from another thread's (the clash set of a thread, read by
// the kernel running there, is one). The counts are atomic, so such links
// are freed exactly once; a link whose count is 1 is its holder's alone and
// is freed without an atomic operation.
#ifndef KERROW_DEPSET_BDD_H
#define KERROW_DEPSET_BDD_H

#include <atomic>
#include <string>
#include <vector>

#include "globaldef.h"

class depSet_bdd
{
	/// one level of a chain; the chain below it is shared
	struct Link
	{
		unsigned level;
		std::atomic<unsigned> refs;
		Link* next;
	};

	/// the deepest level's link; null when the set is empty
	Link* head = nullptr;
	/// the deepest level in the set; 0 when empty
	unsigned maxLevel = 0;

	static Link* retain(Link* l)
	{
		if (l != nullptr)
			l->refs.fetch_add(1, std::memory_order_relaxed);
		return l;
	}
	/// drops one reference to L and frees every link no set refers to any more
	/// (iteratively: chains may be thousands of levels long)
	static void release(Link* l);
	/// a new link for LEVEL in front of NEXT, taking over the reference to NEXT
	static Link* link(unsigned level, Link* next) { return new Link{level, 1, next}; }
	/// levels gathered in descending order before they are linked
	class LevelBuffer;
	/// the levels of BUFFER linked in front of TAIL (one reference already
	/// taken); after a failed allocation nothing is kept
	static Link* chainOf(const LevelBuffer& buffer, Link* tail);
	/// makes CHAIN (one reference already taken) the set
	void adopt(Link* chain)
	{
		release(head);
		head = chain;
		maxLevel = chain ? chain->level : 0;
	}

public:
	/// the empty set
	depSet_bdd() = default;
	/// the set {level}; level 0 (before any choice) gives the empty set
	explicit depSet_bdd(unsigned level) { add(level); }
	depSet_bdd(const depSet_bdd& other) : head(retain(other.head)), maxLevel(other.maxLevel) {}
	depSet_bdd(depSet_bdd&& other) noexcept : head(other.head), maxLevel(other.maxLevel)
	{
		other.head = nullptr;
		other.maxLevel = 0;
	}
	depSet_bdd& operator=(const depSet_bdd& other)
	{
		// labels copy sets on every insertion: the same chain needs no count
		if (head != other.head)
		{
			Link* old = head;
			head = retain(other.head);
			release(old);
		}
		maxLevel = other.maxLevel;
		return *this;
	}
	depSet_bdd& operator=(depSet_bdd&& other) noexcept
	{
		if (this != &other)
		{
			release(head);
			head = other.head;
			maxLevel = other.maxLevel;
			other.head = nullptr;
			other.maxLevel = 0;
		}
		return *this;
	}
	~depSet_bdd() { release(head); }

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
	void clear() { adopt(nullptr); }

	/// whether the set holds this level
	bool contains(unsigned level) const;
	/// the levels in ascending order
	std::vector<unsigned> levels() const;

	/// same levels
	bool operator==(const depSet_bdd& other) const;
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
