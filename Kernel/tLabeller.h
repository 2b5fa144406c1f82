// Visit labels: a traversal moves the labeller to a new value and treats an
// object as visited when its stored label equals that value, so marks never
// need to be cleared one by one.
#ifndef KERROW_TLABELLER_H
#define KERROW_TLABELLER_H

#include "globaldef.h"

class TLabeller
{
public:
	typedef unsigned LabelType;

protected:
	/// the label counter; a stored 0 means "never visited"
	struct Counter
	{
		LabelType value;
		LabelType val() const { return value; }
	} counter;

public:
	explicit TLabeller(LabelType start = 1) : counter{start} {}

	/// moves to a fresh label, making every stored mark stale
	void newLab()
	{
		++counter.value;
		kr_assert(counter.val() != 0);
	}
	LabelType getLab() const { return counter.val(); }
	bool isLabelled(LabelType lab) const { return lab == counter.val(); }
	void set(LabelType& lab) const { lab = counter.val(); }
};

#endif
