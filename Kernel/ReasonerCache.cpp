// The model caches the tester builds for the TBox. A satisfiable concept gets
// a cache that knows its state but not its model, so every merge that would
// need the model answers "cannot decide" and the caller falls back to a
// tableau test; nodes of a running test are never closed by a cache.
#include "Reasoner.h"

#include "modelCacheConst.h"
#include "modelCacheOpaque.h"
#include "modelCacheSingleton.h"

modelCacheInterface* DlSatTester::createModelCache(DagIndex p)
{
	if (p == dagTop || p == dagBottom)
		return new modelCacheConst(p == dagTop);
	return new modelCacheSingleton(p);
}

modelCacheInterface* DlSatTester::createModelCache(const DlCompletionTree* /*node*/)
{
	return new modelCacheOpaque(encounterSingleton);
}

modelCacheInterface* DlSatTester::createCache(DagIndex p)
{
	if (runSat(p, dagTop))
		return createModelCache(graph.getActualRoot());
	return new modelCacheConst(false);
}

modelCacheInterface* DlSatTester::fillsCache(DagIndex p)
{
	kr_assert(isValid(p));
	modelCacheInterface* cache = dlHeap.getCache(p);
	if (cache != nullptr)
		return cache;
	cache = createCache(p);
	dlHeap.setCache(p, cache);
	return cache;
}

// Closing a node from caches needs caches that summarise models; without
// them the node is expanded like any other, which is always sound.
tacticUsage DlSatTester::tryCacheNode(DlCompletionTree* /*node*/)
{
	return utUnusable;
}
