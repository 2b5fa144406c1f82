// Model caches: building the cache of a concept from a tableau test, and
// closing a fresh node without expanding it when the caches of its concepts
// merge into a model.
#include "Reasoner.h"

#include <algorithm>

#include "dlTBox.h"
#include "modelCacheConst.h"
#include "modelCacheSingleton.h"
#include "modelCacheVask.h"
#include "tRole.h"

namespace
{
/// how deep the caches a test is likely to need are built ahead of it;
/// beyond this the remaining caches are built when they are first asked for
constexpr unsigned maxCascadeDepth = 64;
}

// ---- caches of concepts ----

modelCacheInterface* DlSatTester::createModelCache(DagIndex p)
{
	if (p == dagTop || p == dagBottom)
		return new modelCacheConst(p == dagTop);
	return new modelCacheSingleton(p);
}

modelCacheInterface* DlSatTester::createModelCache(const DlCompletionTree* node)
{
	return new modelCacheVask(dlHeap, node, encounterSingleton);
}

const std::vector<DagIndex>& DlSatTester::globalForalls()
{
	if (everywhereForallsKnown)
		return everywhereForalls;
	everywhereForallsKnown = true;
	// the value restrictions among the global concept's conjuncts, and the
	// automaton states their epsilon moves reach
	std::vector<DagIndex> stack{ tBox.getTG() };
	while (!stack.empty())
	{
		const DagIndex c = stack.back();
		stack.pop_back();
		if (!isPositive(c) || isConstIndex(c))
			continue;
		const DLVertex& v = dlHeap[c];
		if (v.getTag() == dtAnd)
		{
			for (DagIndex k : v)
				stack.push_back(k);
			continue;
		}
		// seen already: epsilon moves may go round in a cycle
		if (v.getTag() != dtAll
			|| std::find(everywhereForalls.begin(), everywhereForalls.end(), c) != everywhereForalls.end())
			continue;
		everywhereForalls.push_back(c);
		if (v.getRole()->isSimple())
			continue;
		// as commonTacticBodyAllComplex: epsilon moves add the other states'
		// restrictions to the same node
		const DagIndex base = c - static_cast<DagIndex>(v.getState());
		for (const RATransition* t : v.getRole()->getAutomaton().getTransitions(v.getState()))
			if (t->isEpsilon())
				stack.push_back(base + static_cast<DagIndex>(t->target));
	}
	std::sort(everywhereForalls.begin(), everywhereForalls.end());
	return everywhereForalls;
}

modelCacheInterface* DlSatTester::createCache(DagIndex p)
{
	if (!runSat(p, dagTop))
		return new modelCacheConst(false);
	const DlCompletionTree* root = graph.getActualRoot();
	// the root of a concept's model holds the global concept, as every node
	// of every model does: its value restrictions never block a merge
	modelCacheInterface* cache = encounterSingleton ? createModelCache(root)
		: new modelCacheVask(dlHeap, root, false, globalForalls());
	if (!cache->getHasNominalNode())
		recordNeighbourModels(*static_cast<modelCacheVask*>(cache), root);
	return cache;
}

modelCacheInterface* DlSatTester::fillsCache(DagIndex p)
{
	kr_assert(isValid(p));
	modelCacheInterface* cache = dlHeap.getCache(p);
	if (cache != nullptr)
		return cache;
	prepareCascadedCache(p);
	// on a cycle the cascade may have built this very cache; replacing it
	// would free a cache a caller may hold
	cache = dlHeap.getCache(p);
	if (cache != nullptr)
		return cache;
	// testers running at once may build the same cache: the first one
	// stored stays, so every caller holds the one the DAG keeps
	return dlHeap.publishCache(p, createCache(p));
}

bool DlSatTester::isCascadeInProcess(DagIndex p) const
{
	return std::find(cascadeInProcess.begin(), cascadeInProcess.end(), p) != cascadeInProcess.end();
}

void DlSatTester::cascadeFill(DagIndex x)
{
	if (x == dagTop || !isValid(x) || isCascadeInProcess(x))
		return;
	cascadeInProcess.push_back(x);
	fillsCache(x);
	cascadeInProcess.pop_back();
}

void DlSatTester::prepareCascadedCache(DagIndex p)
{
	// one walk of the DAG per outermost request: a concept reached again along
	// another path has nothing new to prepare, and without this mark the walk
	// follows every path of the DAG, exponentially many for nested definitions
	if (cascadeDepth == 0)
		cascadeWalked.clear();
	if (isCascadeInProcess(p) || dlHeap.getCache(p) != nullptr)
		return;
	// only an optimisation: stopping early is always sound
	if (cascadeDepth >= maxCascadeDepth || !cascadeWalked.insert(p).second)
		return;
	struct DepthGuard
	{
		unsigned& depth;
		explicit DepthGuard(unsigned& d) : depth(d) { ++depth; }
		~DepthGuard() { --depth; }
	} guard(cascadeDepth);

	const DLVertex& v = dlHeap[p];
	const DagTag tag = v.getTag();
	switch (tag)
	{
	case dtAnd:
		for (DagIndex q : v)
			prepareCascadedCache(p > 0 ? q : -q);
		break;
	case dtPrimConcept:
	case dtConcept:
	case dtPrimSingleton:
	case dtSingleton:
		if (p < 0 && (tag == dtPrimConcept || tag == dtPrimSingleton))
			break;
		if (!isValid(v.getC()))
			break;
		cascadeInProcess.push_back(p);
		prepareCascadedCache(p > 0 ? v.getC() : -v.getC());
		cascadeInProcess.pop_back();
		break;
	case dtAll:
	case dtAtMost:
	{
		const TRole* R = v.getRole();
		if (R->isDataRole())
			break;
		cascadeFill(p > 0 ? v.getC() : -v.getC());
		cascadeFill(R->getBPRange());
		break;
	}
	case dtTop:
	case dtIrreflexive:
	case dtDataType:
	case dtDataValue:
	case dtDataExpr:
		break;
	default:
		kr_unreachable("0");
	}
}

// ---- closing a node by its caches ----

tacticUsage DlSatTester::processCacheResult(modelCacheState state)
{
	switch (state)
	{
	case mcsUnsat:
		cachedUnsat.inc();
		return utClash;
	case mcsSat:
		cachedSat.inc();
		return utDone;
	case mcsFailed:
		cachedFailures.inc();
		return utUnusable;
	case mcsUnknown:
		return utUnusable;
	default:
		kr_unreachable("0");
	}
}

tacticUsage DlSatTester::processCacheResultCompletely(modelCacheState state, DlCompletionTree* node)
{
	const tacticUsage r = processCacheResult(state);
	if (r == utClash)
		generateCacheClashLevel(node);
	return r;
}

void DlSatTester::generateCacheClashLevel(DlCompletionTree* node)
{
	depSet_bdd dep;
	for (const ConceptWDep& c : node->getLabel().getSimpleLabel())
		dep.add(c.getDep());
	for (const ConceptWDep& c : node->getLabel().getComplexLabel())
		dep.add(c.getDep());
	CWDArray::clashSet = dep;
}

bool DlSatTester::labelCachesUsable(const CWDArray& label, bool& allShallow) const
{
	for (const ConceptWDep& c : label)
	{
		const modelCacheInterface* cache = dlHeap.getCache(c.bp());
		// a model that reaches a nominal cannot be put next to this graph's
		// own nominal nodes
		if (cache == nullptr || cache->getHasNominalNode())
			return false;
		if (!cache->shallowCache())
			allShallow = false;
	}
	return true;
}

modelCacheState DlSatTester::mergeLabelCaches(const CWDArray& label)
{
	for (const ConceptWDep& c : label)
	{
		const modelCacheState state = nodeCache.merge(dlHeap.getCache(c.bp()));
		if (state != mcsSat)
			return state;
	}
	return mcsSat;
}

bool DlSatTester::coveredByOtherCache(const CWDArray& label, unsigned i) const
{
	const DagIndex c = label[i].bp();
	for (unsigned j = 0; j < label.size(); ++j)
	{
		if (j == i || cacheSkipped[j])
			continue;
		const modelCacheInterface* cache = dlHeap.getCache(label[j].bp());
		if (cache->getCacheType() == modelCacheVask::cacheType
			&& static_cast<const modelCacheVask*>(cache)->covers(c))
			return true;
	}
	return false;
}

// A name (or its negation) in the root of a summarised model holds in every
// model merged from it, so its own cache adds nothing once that model is
// merged; leaving it out spares the role conflicts its cache would bring.
modelCacheState DlSatTester::mergeSimpleLabelCaches(const CWDArray& label)
{
	const unsigned n = label.size();
	cacheSkipped.assign(n, 0);
	for (unsigned i = 0; i < n; ++i)
	{
		const DagTag tag = tagOf(label[i].bp());
		if (tag >= dtPrimConcept && tag <= dtSingleton && coveredByOtherCache(label, i))
			cacheSkipped[i] = 1;
	}
	for (unsigned i = 0; i < n; ++i)
		if (!cacheSkipped[i])
		{
			const modelCacheState state = nodeCache.merge(dlHeap.getCache(label[i].bp()));
			if (state != mcsSat)
				return state;
		}
	// a concept covered only by a cache that was itself left out
	for (unsigned i = 0; i < n; ++i)
		if (cacheSkipped[i] && !nodeCache.covers(label[i].bp()))
		{
			const modelCacheState state = nodeCache.merge(dlHeap.getCache(label[i].bp()));
			if (state != mcsSat)
				return state;
		}
	return mcsSat;
}

tacticUsage DlSatTester::tryCacheNode(DlCompletionTree* node)
{
	node->setCached(false);
	if (node->isNominalNode())
		return utUnusable;

	const CGLabel& label = node->getLabel();
	bool allShallow = true;
	if (!labelCachesUsable(label.getSimpleLabel(), allShallow)
		|| !labelCachesUsable(label.getComplexLabel(), allShallow))
		return utUnusable;
	if (allShallow)	// nothing to gain over expanding the node
		return utUnusable;

	nodeCache.clear(false);
	modelCacheState state = mergeSimpleLabelCaches(label.getSimpleLabel());
	if (state == mcsSat)
		state = mergeLabelCaches(label.getComplexLabel());
	if (state == mcsSat && node->hasParent())
	{
		arcCache.clear(false);
		arcCache.initRolesFromArcs(node);
		state = nodeCache.merge(&arcCache);
	}

	const tacticUsage r = processCacheResultCompletely(state, node);
	if (r == utDone)
		node->setCached(true);
	return r;
}
