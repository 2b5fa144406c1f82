// A stack with a membership test (the classification wait stack). Membership
// is counted in a hash map, so a long chain of waiting entries stays linear;
// find() still gives the bottom-most position.
#ifndef KERROW_SEARCHABLESTACK_H
#define KERROW_SEARCHABLESTACK_H

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "globaldef.h"

template<class T>
class SearchableStack
{
protected:
	std::vector<T> elems;
	/// how often each value is on the stack
	std::unordered_map<T, unsigned> counts;

public:
	typedef typename std::vector<T>::const_iterator const_iterator;

	void push(const T& x)
	{
		elems.push_back(x);
		++counts[x];
	}
	T pop()
	{
		kr_assert(!elems.empty());
		T x = elems.back();
		elems.pop_back();
		auto p = counts.find(x);
		if (--p->second == 0)
			counts.erase(p);
		return x;
	}
	const T& top() const
	{
		kr_assert(!elems.empty());
		return elems.back();
	}
	bool empty() const { return elems.empty(); }
	unsigned size() const { return static_cast<unsigned>(elems.size()); }
	void clear()
	{
		elems.clear();
		counts.clear();
	}

	/// the first position holding x, counting from the bottom, or end()
	const_iterator find(const T& x) const
	{
		return contains(x) ? std::find(elems.begin(), elems.end(), x) : elems.end();
	}
	bool contains(const T& x) const { return counts.find(x) != counts.end(); }

	const_iterator begin() const { return elems.begin(); }
	const_iterator end() const { return elems.end(); }
};

#endif
