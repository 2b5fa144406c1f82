// One saved state per branching level. The slots are pooled: a push hands out
// an old object for the caller to overwrite, so saving allocates nothing once
// the stack has reached its depth.
#ifndef KERROW_TSAVESTACK_H
#define KERROW_TSAVESTACK_H

#include "growingArrayP.h"

template<class T>
class TSaveStack : public growingArrayP<T>
{
public:
	TSaveStack() : growingArrayP<T>(8) {}
	~TSaveStack() override = default;

	/// a free slot for the caller to fill; its old contents are stale
	T* push()
	{
		this->ensureHeapSize();
		return this->heap[this->last++];
	}
	/// the object of the depth-th push; it and everything above it are released
	T* pop(unsigned depth)
	{
		kr_assert(depth > 0);
		kr_assert(this->last >= depth);
		this->last = depth - 1;
		return this->heap[this->last];
	}
	/// the object of the depth-th push, kept on the stack; everything above goes
	T* top(unsigned depth)
	{
		kr_assert(depth > 0);
		kr_assert(this->last >= depth);
		this->last = depth;
		return this->heap[depth - 1];
	}
	/// the newest object, released
	T* pop()
	{
		kr_assert(this->last > 0);
		return this->heap[--this->last];
	}
	/// the object of the depth-th push, read where it stands
	const T* at(unsigned depth) const
	{
		kr_assert(depth > 0);
		kr_assert(this->last >= depth);
		return this->heap[depth - 1];
	}
	/// the newest object, kept
	T* top() const
	{
		kr_assert(this->last > 0);
		return this->heap[this->last - 1];
	}
};

#endif
