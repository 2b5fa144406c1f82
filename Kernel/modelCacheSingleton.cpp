/*
 * Decides merges for a single-concept cache, leaving the test to the full summary when it meets
 * one.
 */
#include "modelCacheSingleton.h"

#include "modelCacheConst.h"
#include "modelCacheVask.h"

modelCacheState modelCacheSingleton::canMerge(const modelCacheInterface* other) const
{
	switch (other->getCacheType())
	{
	case modelCacheConst::cacheType:
		return other->getState();
	case modelCacheSingleton::cacheType:
		return static_cast<const modelCacheSingleton*>(other)->getValue() == -singleton ? mcsUnsat : mcsSat;
	case modelCacheVask::cacheType:
		// The summary handles singletons itself, so this does not loop.
		return other->canMerge(this);
	default:
		return mcsUnknown;
	}
}
