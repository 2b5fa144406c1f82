/*
 * Keeps an owner's counters in a singly linked list, to total or unlink them.
 */
#include "AccumulatedStatistic.h"

AccumulatedStatistic::~AccumulatedStatistic()
{
	// Walks the links themselves, so removing the root needs no special case.
	for (AccumulatedStatistic** p = &list.root; *p != nullptr; p = &(*p)->next)
		if (*p == this)
		{
			*p = next;
			return;
		}
}

void AccumulatedStatistic::List::accumulateAll()
{
	for (AccumulatedStatistic* p = root; p != nullptr; p = p->next)
		p->accumulate();
}

void AccumulatedStatistic::Print(std::ostream& o, bool useLocal, const char* prefix, const char* suffix) const
{
	unsigned int value = useLocal ? local : total;
	if (value != 0)
		o << prefix << value << suffix;
}
