// The answer of every model-cache test. Kept apart from the caches themselves
// so that the TBox's quick non-subsumption test can name it without pulling
// in the cache classes.
#ifndef KERROW_MODELCACHESTATE_H
#define KERROW_MODELCACHESTATE_H

enum modelCacheState
{
	/// certainly unsatisfiable
	mcsUnsat = 0,
	/// certainly satisfiable
	mcsSat = 1,
	/// the test cannot decide
	mcsFailed = 2,
	/// no test for this combination
	mcsUnknown = 3,
};

/// joint state of two caches: the worst of the two
inline modelCacheState mergeStatus(modelCacheState a, modelCacheState b)
{
	if (a == mcsUnsat || b == mcsUnsat)
		return mcsUnsat;
	if (a == mcsFailed || b == mcsFailed)
		return mcsFailed;
	if (a == mcsUnknown || b == mcsUnknown)
		return mcsUnknown;
	return mcsSat;
}

#endif
