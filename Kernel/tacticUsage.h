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

/// folds the result of one step into ACC, the combined result of a rule:
/// a clash ends the rule (answers true), otherwise "done" wins over
/// "unusable"
inline bool addUsage(tacticUsage& acc, tacticUsage step)
{
	if (step == utClash)
	{
		acc = utClash;
		return true;
	}
	if (step == utDone)
		acc = utDone;
	return false;
}

#endif
