// The answer every tableau rule gives: nothing changed, a clash was found
// (its reason is already in CWDArray::clashSet), or something was added.
#ifndef KERROW_TACTICUSAGE_H
#define KERROW_TACTICUSAGE_H

enum tacticUsage
{
	utUnusable = 0,
	utClash = 1,
	utDone = 2,
};

#endif
