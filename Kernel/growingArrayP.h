// A pool of owned, pre-created objects: slots are handed out in order and
// taken back all at once, so steady-state use allocates nothing.
#ifndef KERROW_GROWINGARRAYP_H
#define KERROW_GROWINGARRAYP_H

#include <vector>

#include "globaldef.h"

template<class T>
class growingArrayP
{
protected:
	/// every non-null slot holds an object made by createNew(); all are owned
	std::vector<T*> heap;
	/// number of objects in use
	unsigned last = 0;

protected:
	/// fills slots [from, to) with new objects
	void initArray(unsigned from, unsigned to)
	{
		for (unsigned i = from; i < to; ++i)
			if (heap[i] == nullptr)
				heap[i] = createNew();
	}
	/// doubles the capacity (1 when empty); new slots get objects at once
	void grow()
	{
		unsigned oldSize = capacity();
		unsigned newSize = oldSize ? 2 * oldSize : 1;
		heap.resize(newSize, nullptr);
		initArray(oldSize, newSize);
	}
	/// guarantees an object at index last
	void ensureHeapSize()
	{
		if (last >= capacity())
			grow();
		// slots reserved by the constructor are filled on first use, when the
		// virtual createNew() of a derived pool is already in place
		if (heap[last] == nullptr)
			heap[last] = createNew();
	}

public:
	typedef typename std::vector<T*>::iterator iterator;
	typedef typename std::vector<T*>::const_iterator const_iterator;

	growingArrayP() = default;
	/// a pool with n slots; their objects come from createNew() on first use
	explicit growingArrayP(unsigned n) : heap(n, nullptr) {}
	growingArrayP(const growingArrayP&) = delete;
	growingArrayP& operator=(const growingArrayP&) = delete;
	virtual ~growingArrayP()
	{
		for (T* p : heap)
			delete p;
	}

	/// makes one object for a new slot
	virtual T* createNew() { return new T; }
	/// every object becomes free again; they stay for reuse
	virtual void clear() { last = 0; }

	unsigned size() const { return last; }
	bool empty() const { return last == 0; }
	unsigned capacity() const { return static_cast<unsigned>(heap.size()); }

	T* operator[](unsigned i) const { return heap[i]; }
	iterator begin() { return heap.begin(); }
	iterator end() { return heap.begin() + last; }
	const_iterator begin() const { return heap.begin(); }
	const_iterator end() const { return heap.begin() + last; }
};

#endif
