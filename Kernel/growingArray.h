// A value array that keeps its storage between uses: clearing it only resets
// the count, so a reused array allocates nothing once it has grown.
#ifndef KERROW_GROWINGARRAY_H
#define KERROW_GROWINGARRAY_H

#include <vector>

#include "globaldef.h"

template<class T>
class growingArray
{
protected:
	/// storage; its size is the capacity
	std::vector<T> elements;
	/// number of elements in use, at the front of elements
	unsigned last = 0;

public:
	typedef typename std::vector<T>::iterator iterator;
	typedef typename std::vector<T>::const_iterator const_iterator;

	growingArray() = default;
	/// an array with room for n elements and none in use
	explicit growingArray(unsigned n) : elements(n) {}
	virtual ~growingArray() = default;
	growingArray(const growingArray&) = default;
	growingArray& operator=(const growingArray&) = default;

	/// ensures that index n is inside the storage; doubles to amortise appends
	void grow(unsigned n)
	{
		if (n >= elements.size())
			elements.resize(2 * static_cast<size_t>(n) + 1);
	}
	/// appends a copy of x and returns the stored element
	T& add(const T& x)
	{
		grow(last);
		elements[last] = x;
		return elements[last++];
	}

	unsigned size() const { return last; }
	bool empty() const { return last == 0; }
	unsigned capacity() const { return static_cast<unsigned>(elements.size()); }
	/// sets the number of elements in use (truncation on restore); grows if needed
	void resize(unsigned n)
	{
		if (n > 0)
			grow(n - 1);
		last = n;
	}
	/// forgets every element but keeps the storage
	void clear() { last = 0; }

	T& operator[](unsigned i) { return elements[i]; }
	const T& operator[](unsigned i) const { return elements[i]; }
	T& back() { kr_assert(last > 0); return elements[last - 1]; }
	const T& back() const { kr_assert(last > 0); return elements[last - 1]; }

	iterator begin() { return elements.begin(); }
	iterator end() { return elements.begin() + last; }
	const_iterator begin() const { return elements.begin(); }
	const_iterator end() const { return elements.begin() + last; }
};

#endif
