// The common face of the model caches kept per DAG vertex and polarity: a
// summary of a model that can be merged with others without a tableau test.
#ifndef KERROW_MODELCACHEINTERFACE_H
#define KERROW_MODELCACHEINTERFACE_H

#include "modelCacheState.h"

class modelCacheInterface
{
protected:
	/// the model involved a nominal node: two such caches cannot be merged
	bool hasNominalNode;

public:
	explicit modelCacheInterface(bool nominal) : hasNominalNode(nominal) {}
	modelCacheInterface(const modelCacheInterface&) = delete;
	modelCacheInterface& operator=(const modelCacheInterface&) = delete;
	virtual ~modelCacheInterface() = default;

	virtual modelCacheState getState() const = 0;
	virtual modelCacheState canMerge(const modelCacheInterface* other) const = 0;
	virtual int getCacheType() const { return 0; }
	/// no successor edges are summarised
	virtual bool shallowCache() const { return true; }
	virtual void logCacheEntry(unsigned int /*level*/) const {}

	bool hasNominalClash(const modelCacheInterface* other) const
	{
		return hasNominalNode && other->hasNominalNode;
	}
	bool getHasNominalNode() const { return hasNominalNode; }
};

#endif
