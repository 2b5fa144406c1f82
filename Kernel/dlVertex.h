// One vertex of the shared concept DAG: a positive construct (conjunction,
// value restriction, at-most restriction, irreflexivity, concept name,
// singleton or data expression). Negation is the sign of the DagIndex that
// names the vertex, never a vertex of its own.
#ifndef KERROW_DLVERTEX_H
#define KERROW_DLVERTEX_H

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "DagIndex.h"
#include "mergableLabel.h"

class DLDag;
class TNamedEntry;
class TRole;
class modelCacheInterface;

/// kind of a DAG vertex (5 bits)
enum DagTag : unsigned
{
	dtBadTag = 0,        // placeholder at position 0; contradictory conjunction
	dtTop = 1,
	dtAnd = 2,
	dtAll = 3,           // children: C, automaton state
	dtAtMost = 4,        // children: C, bound
	dtAllU = 5,
	dtIrreflexive = 6,
	dtPrimConcept = 7,
	dtConcept = 8,
	dtPrimSingleton = 9,
	dtSingleton = 10,
	dtDataType = 11,
	dtDataValue = 12,
	dtDataExpr = 13,
};

/// printed name of a tag ("UNKNOWN" for values outside the enumeration)
const char* getTagName(unsigned tag);

/// concept-name and singleton tags
constexpr bool isCNameTag(DagTag t) { return t >= dtPrimConcept && t <= dtSingleton; }
/// datatype, data value and data expression tags
constexpr bool isDataTag(DagTag t) { return t >= dtDataType && t <= dtDataExpr; }

/// model caches of the vertex and of its complement; owned.
/// While classification runs on several threads, testers read the slots and
/// fill empty ones at once: a slot goes from null to a cache exactly once
/// (publishCache), and a published cache is never changed or freed until
/// the parallel phase is over. The slots are atomic so that a tester that
/// sees a cache also sees it fully built.
class DLVertexCache
{
protected:
	std::atomic<modelCacheInterface*> posCache{nullptr};
	std::atomic<modelCacheInterface*> negCache{nullptr};

	std::atomic<modelCacheInterface*>& slot(bool positive) { return positive ? posCache : negCache; }

public:
	DLVertexCache() = default;
	DLVertexCache(const DLVertexCache&) = delete;
	DLVertexCache& operator=(const DLVertexCache&) = delete;
	virtual ~DLVertexCache();

	modelCacheInterface* getCache(bool positive) const
	{
		return (positive ? posCache : negCache).load(std::memory_order_acquire);
	}
	/// replaces (and deletes) the cache of that polarity; takes ownership.
	/// Only while no other thread reads the vertex.
	void setCache(bool positive, modelCacheInterface* cache);
	/// stores CACHE if the slot is empty and returns it; otherwise deletes
	/// CACHE and returns the cache another tester stored first. Safe while
	/// other threads read and publish.
	modelCacheInterface* publishCache(bool positive, modelCacheInterface* cache);
};

/// per-polarity statistics; 16-bit counters that wrap
class DLVertexStatistic
{
public:
	/// positions in `stat`; the complement's counter follows each one
	enum StatIndex : unsigned
	{
		siDepth = 0,
		siSize = 2,
		siBranching = 4,
		siGenerating = 6,
		siFreq = 8,
		siTotal = 10,
	};

protected:
	std::uint16_t stat[siTotal] = {};

	static unsigned pos(StatIndex base, bool positive) { return base + (positive ? 0 : 1); }

public:
	virtual ~DLVertexStatistic() = default;

	/// raw counter by position 0..9 (even: vertex, odd: complement)
	std::uint16_t getStat(unsigned index) const { return stat[index]; }
	std::uint16_t getDepth(bool positive) const { return stat[pos(siDepth, positive)]; }
	std::uint16_t getSize(bool positive) const { return stat[pos(siSize, positive)]; }
	std::uint16_t getBranching(bool positive) const { return stat[pos(siBranching, positive)]; }
	std::uint16_t getGenerating(bool positive) const { return stat[pos(siGenerating, positive)]; }
	std::uint16_t getFreq(bool positive) const { return stat[pos(siFreq, positive)]; }

	/// sets depth, size, branching and generating of one polarity and resets its frequency
	void setStatValues(unsigned depth, unsigned size, unsigned branching, unsigned generating, bool positive);
	void incFreqValue(bool positive) { ++stat[pos(siFreq, positive)]; }
};

/// the tag and the depth-first walk marks, three per polarity
class DLVertexTagDFS
{
protected:
	unsigned tag : 5;
	bool visitedPos : 1;
	bool processedPos : 1;
	bool inCyclePos : 1;
	bool visitedNeg : 1;
	bool processedNeg : 1;
	bool inCycleNeg : 1;

public:
	explicit DLVertexTagDFS(DagTag t)
		: tag(t), visitedPos(false), processedPos(false), inCyclePos(false)
		, visitedNeg(false), processedNeg(false), inCycleNeg(false)
	{}
	virtual ~DLVertexTagDFS() = default;

	DagTag getTag() const { return static_cast<DagTag>(tag); }

	bool isVisited(bool positive) const { return positive ? visitedPos : visitedNeg; }
	bool isProcessed(bool positive) const { return positive ? processedPos : processedNeg; }
	bool inCycle(bool positive) const { return positive ? inCyclePos : inCycleNeg; }

	void setVisited(bool positive) { if (positive) visitedPos = true; else visitedNeg = true; }
	/// processed, and no longer on the walk's path
	void setProcessed(bool positive)
	{
		if (positive) { processedPos = true; visitedPos = false; }
		else { processedNeg = true; visitedNeg = false; }
	}
	void setInCycle(bool positive) { if (positive) inCyclePos = true; else inCycleNeg = true; }
	/// clears visited and processed marks of both polarities; in-cycle marks stay
	void clearDFS() { visitedPos = processedPos = visitedNeg = processedNeg = false; }
};

/// the sort label of sorted reasoning
class DLVertexSort
{
protected:
	mergableLabel sortLabel;

public:
	virtual ~DLVertexSort() = default;

	mergableLabel& getSort() { return sortLabel; }
	const mergableLabel& getSort() const { return sortLabel; }
	void merge(mergableLabel& label) { sortLabel.merge(label); }
};

class DLVertex : public DLVertexCache, public DLVertexStatistic,
	public DLVertexTagDFS, public DLVertexSort
{
protected:
	std::vector<DagIndex> children;
	/// TConcept, TIndividual or TDataEntry; not owned
	TNamedEntry* entry = nullptr;
	/// not owned
	TRole* role = nullptr;

public:
	using const_iterator = std::vector<DagIndex>::const_iterator;

	explicit DLVertex(DagTag t) : DLVertexTagDFS(t) {}
	DLVertex(DagTag t, TRole* r) : DLVertexTagDFS(t), role(r) {}
	/// dtAll (n = automaton state) and dtAtMost (n = bound): children C, n
	DLVertex(DagTag t, unsigned n, TRole* r, DagIndex C)
		: DLVertexTagDFS(t), children{C, static_cast<DagIndex>(n)}, role(r) {}
	/// one child; data vertices
	DLVertex(DagTag t, DagIndex child) : DLVertexTagDFS(t), children{child} {}
	~DLVertex() override = default;

	const char* getTagName() const { return ::getTagName(tag); }

	// structure

	TRole* getRole() const { return role; }
	TNamedEntry* getConcept() const { return entry; }
	void setConcept(TNamedEntry* e) { entry = e; }
	/// the only real child of name, restriction and data vertices
	DagIndex getC() const { return children.empty() ? dagNoVertex : children.front(); }
	/// bound of a dtAtMost vertex
	unsigned getNumberLE() const { return static_cast<unsigned>(children[1]); }
	/// automaton state of a dtAll vertex
	unsigned getState() const { return static_cast<unsigned>(children[1]); }
	/// makes P the only child (the body of a name vertex)
	void setChild(DagIndex p) { children.assign(1, p); }
	const std::vector<DagIndex>& getChildren() const { return children; }

	/// the real children: all except the number of dtAll and dtAtMost
	const_iterator begin() const { return children.begin(); }
	const_iterator end() const;

	bool operator==(const DLVertex& other) const
	{
		return tag == other.tag && role == other.role && children == other.children;
	}
	bool operator!=(const DLVertex& other) const { return !(*this == other); }

	/// ≤ 1 R.TOP
	bool isFunctional() const;

	/// adds a conjunct keeping the children sorted by absolute value without
	/// duplicates; true when the conjunction became contradictory
	bool addChild(DagIndex p);
	/// stable sort of the conjuncts by DAG.less (dtAnd only)
	void sortEntry(const DLDag& dag);

	// statistics

	/// leaves of the statistics walk in polarity POSITIVE
	bool omitStat(bool positive) const;
	/// depth-first statistics walk from this vertex; iterative
	void gatherStat(DLDag& dag, bool positive);
	/// statistics of this vertex from those of its real children
	void initStat(const DLDag& dag, bool positive);
	/// frequency counting walk from this vertex; iterative
	void incFreq(DLDag& dag, bool positive);

	void Print(std::ostream& o) const;
};

#endif
