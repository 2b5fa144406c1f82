// The order in which the ToDo list serves the kinds of concepts: one of seven
// regular queues per kind, read from a seven-character option text.
#ifndef KERROW_PRIORITYMATRIX_H
#define KERROW_PRIORITYMATRIX_H

#include <string>

#include "dlVertex.h"

class ToDoPriorMatrix
{
public:
	/// number of regular queues; valid priorities are 0 .. nRegularOps - 1
	static constexpr unsigned nRegularOps = 7;

protected:
	unsigned andPriority = 0;
	unsigned orPriority = 0;
	unsigned existsPriority = 0;
	unsigned forallPriority = 0;
	unsigned atMostPriority = 0;
	unsigned atLeastPriority = 0;

public:
	ToDoPriorMatrix() = default;

	/// parses text (the option name is for messages); true when the text is
	/// refused. Characters 2..7 give And, Or, Exists, Forall, at-most and
	/// at-least; the first one must be present but is not read, and any
	/// after the seventh are ignored.
	bool initPriorities(const std::string& text, const char* name);

	/// the regular queue for a concept of this tag and sign; only for the
	/// tags served by regular queues (dtAnd, dtAll, dtAllU, dtIrreflexive,
	/// dtAtMost)
	unsigned getIndex(DagTag tag, bool positive) const;

	unsigned getAndPriority() const { return andPriority; }
	unsigned getOrPriority() const { return orPriority; }
	unsigned getExistsPriority() const { return existsPriority; }
	unsigned getForallPriority() const { return forallPriority; }
	unsigned getAtMostPriority() const { return atMostPriority; }
	unsigned getAtLeastPriority() const { return atLeastPriority; }
};

#endif
