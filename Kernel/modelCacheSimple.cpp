/*
 * Decides merges for a single-concept cache and for one without a summary, going by the other
 * cache's type and state.
 */
#include "modelCacheConst.h"
#include "modelCacheOpaque.h"
#include "modelCacheSingleton.h"

modelCacheState modelCacheSingleton::canMerge(const modelCacheInterface* other) const
{
	switch (other->getCacheType())
	{
	case modelCacheConst::cacheType:
		return other->getState();
	case modelCacheSingleton::cacheType:
		// Only complementary indices clash: -5 against 5 gives mcsUnsat, -5 against -7 gives
		// mcsSat.
		return static_cast<const modelCacheSingleton*>(other)->getValue() == -singleton ? mcsUnsat : mcsSat;
	case modelCacheOpaque::cacheType:
		return other->canMerge(this);
	default:
		return mcsUnknown;
	}
}

modelCacheState modelCacheOpaque::canMerge(const modelCacheInterface* other) const
{
	if (other->getCacheType() == modelCacheConst::cacheType)
		return other->getState();	// TOP changes nothing, BOTTOM fits nothing
	if (other->getState() == mcsUnsat)
		return mcsUnsat;
	return mcsFailed;
}
