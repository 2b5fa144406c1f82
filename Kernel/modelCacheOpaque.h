// The cache of a concept known to be satisfiable whose model is not
// summarised. It can tell its own state, but merging it with anything that is
// neither TOP nor BOTTOM cannot be decided without a tableau test, and it says
// so: a cache that claimed a merge it did not check would turn a subsumption
// into a non-subsumption.
#ifndef KERROW_MODELCACHEOPAQUE_H
#define KERROW_MODELCACHEOPAQUE_H

#include "modelCacheInterface.h"

class modelCacheOpaque : public modelCacheInterface
{
public:
	static constexpr int cacheType = 3;

	explicit modelCacheOpaque(bool nominal) : modelCacheInterface(nominal) {}

	modelCacheState getState() const override { return mcsSat; }
	int getCacheType() const override { return cacheType; }
	modelCacheState canMerge(const modelCacheInterface* other) const override;
};

#endif
