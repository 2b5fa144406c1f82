// A pool whose objects are never freed one by one: all of them become free at
// clear() and are deleted together with the allocator.
#ifndef KERROW_DELETELESSALLOCATOR_H
#define KERROW_DELETELESSALLOCATOR_H

#include "growingArrayP.h"

template<class T>
class DeletelessAllocator : public growingArrayP<T>
{
public:
	DeletelessAllocator() : growingArrayP<T>(8) {}
	~DeletelessAllocator() override = default;

	/// the next free pooled object; created when the pool is exhausted
	T* get()
	{
		this->ensureHeapSize();
		return this->heap[this->last++];
	}
};

#endif
