/*
 * Keeps the conjuncts of a vertex in order, computes its per-polarity statistics and holds its
 * model caches. A conjunction is filled through addChild, which needs children ordered by absolute
 * value; sortEntry then reorders them by statistics, after which addChild's search no longer
 * holds. gatherStat walks the graph and calls initStat on a vertex after its children, cycles
 * aside; incFreq counts afterwards, since setting the statistics zeroes the frequency. Visited
 * marks left by incFreq mislead later walks until clearDFS runs.
 */
#include "dlVertex.h"

#include <algorithm>
#include <iostream>

#include "dlDag.h"
#include "globaldef.h"
#include "modelCacheInterface.h"
#include "tDataEntry.h"
#include "tNamedEntry.h"
#include "tRole.h"

const char* getTagName(unsigned tag)
{
	// Indexed by the DagTag value, so the order must follow the enumeration; the 5-bit tag can
	// hold up to 31, past the 14 names here, hence the bound test below.
	static const char* const names[] = {
		"bad-tag", "*TOP*", "and", "all", "at-most", "all U", "irreflexive",
		"primconcept", "concept", "prim-singleton", "singleton",
		"data-type", "data-value", "data-expr",
	};
	return tag < std::size(names) ? names[tag] : "UNKNOWN";
}

// ---- DLVertexCache ----

DLVertexCache::~DLVertexCache()
{
	delete posCache.load();
	delete negCache.load();
}

void DLVertexCache::setCache(bool positive, modelCacheInterface* cache)
{
	modelCacheInterface* old = slot(positive).exchange(cache, std::memory_order_acq_rel);
	// Storing the pointer already held must not free it, as the slot would be left dangling.
	if (old != cache)
		delete old;
}

modelCacheInterface* DLVertexCache::publishCache(bool positive, modelCacheInterface* cache)
{
	modelCacheInterface* expected = nullptr;
	// On failure the exchange loads the winner's pointer into EXPECTED with acquire ordering, so
	// the loser can use that cache fully built. CACHE is deleted then: callers must go on with the
	// returned pointer.
	if (slot(positive).compare_exchange_strong(expected, cache, std::memory_order_acq_rel))
		return cache;
	delete cache;
	return expected;
}

// ---- DLVertexStatistic ----

void DLVertexStatistic::setStatValues(unsigned depth, unsigned size, unsigned branching,
	unsigned generating, bool positive)
{
	stat[pos(siDepth, positive)] = static_cast<std::uint16_t>(depth);
	stat[pos(siSize, positive)] = static_cast<std::uint16_t>(size);
	stat[pos(siBranching, positive)] = static_cast<std::uint16_t>(branching);
	stat[pos(siGenerating, positive)] = static_cast<std::uint16_t>(generating);
	stat[pos(siFreq, positive)] = 0;
}

// ---- structure ----

DLVertex::const_iterator DLVertex::end() const
{
	// The second entry is a bound or state number, not a vertex; leaving it out keeps the walks
	// and the hash from taking it for a DAG index.
	if ((tag == dtAll || tag == dtAtMost) && !children.empty())
		return children.begin() + 1;
	return children.end();
}

bool DLVertex::isFunctional() const
{
	return tag == dtAtMost && getNumberLE() == 1 && getC() == dagTop;
}

bool DLVertex::addChild(DagIndex p)
{
	if (tag == dtBadTag)
		return true;
	if (p == dagTop)
		return false;

	// children are sorted by absolute value and hold each absolute value once,
	// so the first position not below |p| is found by binary search
	const DagIndex key = dagAbs(p);
	auto at = std::lower_bound(children.begin(), children.end(), key,
		[](DagIndex child, DagIndex k) { return dagAbs(child) < k; });
	if (at == children.end())
	{
		children.push_back(p);
		return false;
	}
	if (*at == p)
		return false;
	// With children {2, -5}, adding 5 stops the search at -5 and lands here: a conjunct and its
	// negation make the conjunction unsatisfiable, so the conjuncts are dropped.
	if (*at == -p)
	{
		children.clear();
		tag = dtBadTag;
		return true;
	}
	children.insert(at, p);
	return false;
}

void DLVertex::sortEntry(const DLDag& dag)
{
	kr_assert(tag == dtAnd);
	// DLDag::less orders by (sign class, statistic), a strict weak order, so a
	// stable sort gives exactly the result of the stable insertion sort, in
	// O(n log n) for conjunctions of any width
	std::stable_sort(children.begin(), children.end(),
		[&dag](DagIndex a, DagIndex b) { return dag.less(a, b); });
}

// ---- statistics ----

bool DLVertex::omitStat(bool positive) const
{
	switch (getTag())
	{
	case dtBadTag:
	case dtTop:
	case dtDataType:
	case dtDataValue:
	case dtDataExpr:
		return true;
	// A primitive name implies its body but does not follow from it, so the negated name gains
	// nothing from the body.
	case dtPrimConcept:
	case dtPrimSingleton:
		return !positive;
	default:
		return false;
	}
}

namespace {

/// the children the statistics walk descends into
std::pair<DLVertex::const_iterator, DLVertex::const_iterator> statChildren(const DLVertex& v)
{
	switch (v.getTag())
	{
	case dtAll:
	case dtAtMost:
	case dtAllU:
	case dtPrimConcept:
	case dtConcept:
	case dtPrimSingleton:
	case dtSingleton:
		if (v.getChildren().empty())
			return {v.begin(), v.begin()};
		return {v.begin(), v.begin() + 1};
	case dtAnd:
		return {v.begin(), v.end()};
	default:
		return {v.begin(), v.begin()};
	}
}

/// polarity of child C of a vertex visited in polarity POSITIVE
bool childPolarity(bool positive, DagIndex c) { return c > 0 ? positive : !positive; }

struct StatFrame
{
	DLVertex* vertex;
	bool positive;
	DLVertex::const_iterator next;
	DLVertex::const_iterator last;
};

} // namespace

// depth-first with an explicit stack: DAGs of 10^5 nested constructs are
// ordinary input and must not exhaust the call stack
void DLVertex::gatherStat(DLDag& dag, bool positive)
{
	std::vector<StatFrame> path;
	auto enter = [&path](DLVertex& v, bool pos) {
		if (v.isProcessed(pos))
			return;
		// Visited but not processed means still on PATH, so this edge closes a cycle. Polarities
		// count separately: if A has the child -A, the walk goes A+, A-, A+ and marks A in the
		// positive polarity.
		if (v.isVisited(pos))
		{
			v.setInCycle(pos);
			return;
		}
		v.setVisited(pos);
		auto range = statChildren(v);
		path.push_back(StatFrame{&v, pos, range.first, range.second});
	};

	enter(*this, positive);
	while (!path.empty())
	{
		StatFrame& top = path.back();
		if (top.next != top.last)
		{
			const DagIndex c = *top.next++;
			const bool pos = childPolarity(top.positive, c);
			enter(dag[c], pos);	// may reallocate PATH: TOP is not used after
			continue;
		}
		DLVertex* v = top.vertex;
		const bool pos = top.positive;
		path.pop_back();
		v->setProcessed(pos);
		v->initStat(dag, pos);
	}
}

void DLVertex::initStat(const DLDag& dag, bool positive)
{
	unsigned depth = 0, size = 1, branching = 0, generating = 0;

	if (!omitStat(positive))
	{
		for (auto p = begin(); p != end(); ++p)
		{
			const DagIndex c = *p;
			const bool pos = childPolarity(positive, c);
			const DLVertex& child = dag[c];
			// The mark also spreads to vertices that merely lead into a cycle. A child still on
			// the walk's path has no fresh counters yet and adds whatever it holds, zeros on a new
			// vertex.
			if (child.inCycle(pos))
				setInCycle(positive);
			depth = std::max<unsigned>(depth, child.getDepth(pos));
			size += child.getSize(pos);
			branching += child.getBranching(pos);
			generating += child.getGenerating(pos);
		}

		// Negation turns a value restriction into an existential and an at-most into an at-least,
		// which need new successors; a negated conjunction is a disjunction. A negated dtAll over
		// a child with depth 2, size 3 and generating 1 gets depth 3, size 4 and generating 2.
		switch (getTag())
		{
		case dtAll:
			++depth;
			if (!positive)
				++generating;
			break;
		case dtAtMost:
			++depth;
			if (positive)
			{
				if (getNumberLE() != 1)
					++branching;
			}
			else
				++generating;
			break;
		case dtAnd:
			if (!positive)
				++branching;
			break;
		default:
			break;
		}
	}

	setStatValues(depth, size, branching, generating, positive);
}

void DLVertex::incFreq(DLDag& dag, bool positive)
{
	std::vector<std::pair<DLVertex*, bool>> pending{{this, positive}};
	while (!pending.empty())
	{
		auto [v, pos] = pending.back();
		pending.pop_back();
		// A vertex may be queued by several parents before it is first taken, so the test belongs
		// here, at the pop; it also ends cycles.
		if (v->isVisited(pos))
			continue;
		v->incFreqValue(pos);
		v->setVisited(pos);
		if (v->omitStat(pos))
			continue;
		// reversed so that children are counted in their order
		for (auto p = v->end(); p != v->begin();)
		{
			const DagIndex c = *--p;
			pending.emplace_back(&dag[c], childPolarity(pos, c));
		}
	}
}

// ---- output ----

void DLVertex::Print(std::ostream& o) const
{
	o << "[d(" << getDepth(true) << "/" << getDepth(false)
	  << "),s(" << getSize(true) << "/" << getSize(false)
	  << "),b(" << getBranching(true) << "/" << getBranching(false)
	  << "),g(" << getGenerating(true) << "/" << getGenerating(false)
	  << "),f(" << getFreq(true) << "/" << getFreq(false) << ")] "
	  << getTagName();

	switch (getTag())
	{
	case dtTop:
	case dtAnd:
	case dtAllU:
		break;
	case dtAll:
		o << ' ' << role->getName() << '{' << getState() << '}';
		break;
	case dtAtMost:
		o << ' ' << getNumberLE() << ' ' << role->getName();
		break;
	case dtIrreflexive:
		o << ' ' << role->getName();
		break;
	case dtConcept:
	case dtSingleton:
		o << '(' << entry->getName() << ") =";
		break;
	case dtPrimConcept:
	case dtPrimSingleton:
	case dtDataType:
	case dtDataValue:
		o << '(' << entry->getName() << ") [=";
		break;
	case dtDataExpr:
		o << ' ';
		static_cast<const TDataEntry*>(entry)->getFacet().Print(o);
		return;
	default:
		std::cerr << "Error printing vertex of type " << getTagName() << "(" << tag << ")";
		kr_unreachable("printing a vertex without printed form");
	}

	for (auto p = begin(); p != end(); ++p)
		o << ' ' << *p;
}
