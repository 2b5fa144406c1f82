#include "depSet_bdd.h"

#include <array>

/// short in the common case, so the first levels live on the stack
class depSet_bdd::LevelBuffer
{
	std::array<unsigned, 32> inlineLevels;
	std::vector<unsigned> spill;
	size_t n = 0;

public:
	void push(unsigned level)
	{
		if (n < inlineLevels.size())
			inlineLevels[n] = level;
		else
			spill.push_back(level);
		++n;
	}
	size_t size() const { return n; }
	unsigned operator[](size_t i) const { return i < inlineLevels.size() ? inlineLevels[i] : spill[i - inlineLevels.size()]; }
};

void depSet_bdd::release(Link* l)
{
	// a count of 1 is the caller's own reference: nobody else can reach the
	// link to raise it meanwhile
	while (l != nullptr
		   && (l->refs.load(std::memory_order_acquire) == 1 || l->refs.fetch_sub(1, std::memory_order_acq_rel) == 1))
	{
		Link* next = l->next;
		delete l;
		l = next;
	}
}

depSet_bdd& depSet_bdd::add(unsigned level)
{
	if (level == 0 || level == maxLevel)
		return *this;
	if (level > maxLevel)
	{
		// the common case: the new deepest level goes in front of the chain
		// and takes over the set's reference to it
		head = link(level, head);
		maxLevel = level;
		return *this;
	}
	LevelBuffer prefix;
	Link* cur = head;
	for (; cur != nullptr && cur->level > level; cur = cur->next)
		prefix.push(cur->level);
	if (cur != nullptr && cur->level == level)
		return *this;
	prefix.push(level);
	adopt(chainOf(prefix, retain(cur)));
	return *this;
}

depSet_bdd& depSet_bdd::add(const depSet_bdd& other)
{
	if (other.head == nullptr || other.head == head)
		return *this;
	if (head == nullptr)
		return *this = other;
	// find where the chains meet (or one ends), and whether either holds a
	// level the other lacks before that point
	Link* a = head;
	Link* b = other.head;
	bool onlyInA = false, onlyInB = false;
	while (a != b && a != nullptr && b != nullptr)
	{
		if (a->level > b->level)
		{
			onlyInA = true;
			a = a->next;
		}
		else if (a->level < b->level)
		{
			onlyInB = true;
			b = b->next;
		}
		else
		{
			a = a->next;
			b = b->next;
		}
	}
	if (!onlyInB && (b == nullptr || a == b))
		return *this;	// other is a subset
	if (!onlyInA && (a == nullptr || a == b))
		return *this = other;	// this is a subset
	Link* tail = a == b ? a : (a != nullptr ? a : b);
	LevelBuffer merged;
	for (Link *x = head, *y = other.head; x != tail || y != tail;)
	{
		// a chain that reaches the tail has nothing more of its own
		bool xLeft = x != tail && x != nullptr;
		bool yLeft = y != tail && y != nullptr;
		if (xLeft && (!yLeft || x->level > y->level))
		{
			merged.push(x->level);
			x = x->next;
		}
		else if (yLeft && (!xLeft || y->level > x->level))
		{
			merged.push(y->level);
			y = y->next;
		}
		else if (xLeft && yLeft)
		{
			merged.push(x->level);
			x = x->next;
			y = y->next;
		}
		else
			break;
	}
	adopt(chainOf(merged, retain(tail)));
	return *this;
}

depSet_bdd::Link* depSet_bdd::chainOf(const LevelBuffer& buffer, Link* tail)
{
	Link* chain = tail;
	try
	{
		for (size_t i = buffer.size(); i > 0; --i)
			chain = link(buffer[i - 1], chain);
	}
	catch (...)
	{
		release(chain);
		throw;
	}
	return chain;
}

std::vector<unsigned> depSet_bdd::levels() const
{
	std::vector<unsigned> result;
	for (const Link* l = head; l != nullptr; l = l->next)
		result.push_back(l->level);
	return std::vector<unsigned>(result.rbegin(), result.rend());
}

bool depSet_bdd::contains(unsigned level) const
{
	if (level == 0 || level > maxLevel)
		return false;
	for (const Link* l = head; l != nullptr && l->level >= level; l = l->next)
		if (l->level == level)
			return true;
	return false;
}

void depSet_bdd::restrict(unsigned level)
{
	kr_assert(level);
	if (maxLevel < level)
		return;
	// the levels to drop are the front of the chain
	Link* keep = head;
	while (keep != nullptr && keep->level >= level)
		keep = keep->next;
	adopt(retain(keep));
}

bool depSet_bdd::operator==(const depSet_bdd& other) const
{
	const Link* a = head;
	const Link* b = other.head;
	while (a != b)
	{
		if (a == nullptr || b == nullptr || a->level != b->level)
			return false;
		a = a->next;
		b = b->next;
	}
	return true;
}
