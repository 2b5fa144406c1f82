// Per-object list of saved states, newest first. Each state knows the level
// it belongs to: the saved-state type offers either level() or a curLevel
// field as its first member.
//
// Entries discarded by pop() or handed back by the caller go to a free chain
// and are reused by later pushes, so a node that is saved and restored over
// and over allocates only up to its deepest simultaneous save count.
#ifndef KERROW_TSAVELIST_H
#define KERROW_TSAVELIST_H

#include <memory>

#include "globaldef.h"

template<class T>
class TSaveList
{
public:
	/// a saved state linked to the next older one
	struct List : public T
	{
		List* next = nullptr;
	};

	/// hands a popped entry back to its list's free chain when dropped
	class Recycler
	{
		TSaveList* owner = nullptr;
	public:
		Recycler() = default;
		explicit Recycler(TSaveList* list) : owner(list) {}
		void operator()(List* p) const
		{
			if (owner)
				owner->recycle(p);
			else
				delete p;
		}
	};
	/// a popped state: the caller reads it; dropping it returns it for reuse
	typedef std::unique_ptr<List, Recycler> Popped;

protected:
	/// newest saved state
	List* head = nullptr;
	/// entries ready for reuse
	List* freeList = nullptr;

	static unsigned levelOf(const T& s)
	{
		if constexpr (requires { s.level(); })
			return s.level();
		else
			return s.curLevel;
	}
	static void deleteChain(List*& p)
	{
		while (p != nullptr)
		{
			List* next = p->next;
			delete p;
			p = next;
		}
	}
	void recycle(List* p)
	{
		p->next = freeList;
		freeList = p;
	}

public:
	TSaveList() = default;
	TSaveList(const TSaveList&) = delete;
	TSaveList& operator=(const TSaveList&) = delete;
	~TSaveList()
	{
		deleteChain(head);
		deleteChain(freeList);
	}

	bool empty() const { return head == nullptr; }

	/// a new newest entry for the caller to fill (stale contents when reused)
	T* push()
	{
		List* p = freeList;
		if (p != nullptr)
			freeList = p->next;
		else
			p = new List();
		p->next = head;
		head = p;
		return p;
	}

	/// drops entries newer than level and returns the first one at or below
	/// it (or nothing when the list runs out)
	Popped pop(unsigned level)
	{
		while (head != nullptr)
		{
			List* p = head;
			head = head->next;
			if (levelOf(*p) <= level)
				return Popped(p, Recycler(this));
			recycle(p);
		}
		return Popped(nullptr, Recycler(this));
	}

	/// forgets every saved state; the entries stay for reuse
	void clear()
	{
		while (head != nullptr)
		{
			List* p = head;
			head = head->next;
			recycle(p);
		}
	}
};

#endif
