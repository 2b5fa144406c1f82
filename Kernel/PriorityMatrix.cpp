/*
 * Parses option digits into queue numbers, then picks one by a concept's tag and sign; until
 * parsing, the default zeros put them all in queue 0.
 */
#include "PriorityMatrix.h"

#include "globaldef.h"

namespace
{
/// a priority digit; anything outside 0..6 (below '0' too) comes out too big
unsigned priorityDigit(char c)
{
	return static_cast<unsigned>(static_cast<unsigned char>(c)) - static_cast<unsigned>('0');
}
}

bool ToDoPriorMatrix::initPriorities(const std::string& text, const char* /*name*/)
{
	// Seven characters make text[6], the last one read, valid.
	if (text.size() < nRegularOps)
		return true;
	andPriority = priorityDigit(text[1]);
	orPriority = priorityDigit(text[2]);
	existsPriority = priorityDigit(text[3]);
	forallPriority = priorityDigit(text[4]);
	atMostPriority = priorityDigit(text[5]);
	atLeastPriority = priorityDigit(text[6]);
	// The fields are already overwritten here: "0123457" is refused, yet leaves 7 in
	// atLeastPriority.
	for (unsigned p : {andPriority, orPriority, existsPriority, forallPriority, atMostPriority, atLeastPriority})
		if (p >= nRegularOps)
			return true;
	return false;
}

unsigned ToDoPriorMatrix::getIndex(DagTag tag, bool positive) const
{
	switch (tag)
	{
	case dtAnd:
		// A negated conjunction is a disjunction, so it waits in the or queue.
		return positive ? andPriority : orPriority;
	case dtAll:
	case dtAllU:
	case dtIrreflexive:
		return positive ? forallPriority : existsPriority;
	case dtAtMost:
		return positive ? atMostPriority : atLeastPriority;
	default:
		kr_unreachable("0");
	}
}
