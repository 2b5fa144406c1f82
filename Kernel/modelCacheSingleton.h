// The cache of a single concept that stands for its whole model: the
// negation of a primitive name, which is never unfolded.
#ifndef KERROW_MODELCACHESINGLETON_H
#define KERROW_MODELCACHESINGLETON_H

#include "DagIndex.h"
#include "modelCacheInterface.h"

class modelCacheSingleton : public modelCacheInterface
{
protected:
	DagIndex singleton;

public:
	static constexpr int cacheType = 2;

	explicit modelCacheSingleton(DagIndex c) : modelCacheInterface(false), singleton(c) {}

	DagIndex getValue() const { return singleton; }
	modelCacheState getState() const override { return mcsSat; }
	int getCacheType() const override { return cacheType; }
	modelCacheState canMerge(const modelCacheInterface* other) const override;
};

#endif
