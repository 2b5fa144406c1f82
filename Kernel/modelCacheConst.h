// The caches of TOP and BOTTOM: a model that fits everything, and none.
#ifndef KERROW_MODELCACHECONST_H
#define KERROW_MODELCACHECONST_H

#include "modelCacheInterface.h"

// Answers merge tests from a state fixed at construction. Two constants are joined here, with
// BOTTOM winning over TOP; another kind is asked from its side, so its canMerge must settle
// constants itself and not call back.
class modelCacheConst : public modelCacheInterface
{
protected:
	bool isTop;

public:
	static constexpr int cacheType = 1;

	explicit modelCacheConst(bool top) : modelCacheInterface(false), isTop(top) {}

	modelCacheState getState() const override { return isTop ? mcsSat : mcsUnsat; }
	int getCacheType() const override { return cacheType; }
	modelCacheState canMerge(const modelCacheInterface* other) const override
	{
		if (other->getCacheType() == cacheType)
			return getState() == mcsSat && other->getState() == mcsSat ? mcsSat : mcsUnsat;
		return other->canMerge(this);
	}
};

#endif
