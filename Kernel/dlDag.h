// The shared, hash-consed store of every concept expression of one TBox.
// The position of a vertex is the DagIndex the rest of the reasoner uses.
#ifndef KERROW_DLDAG_H
#define KERROW_DLDAG_H

#include <atomic>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "Interruption.h"
#include "dlVHashTable.h"
#include "dlVertex.h"

class ifOptionSet;
class RoleMaster;

class DLDag
{
protected:
	/// position k holds vertex k; owned
	std::vector<DLVertex*> vertices;
	/// AND vertices added while indexing was on, in creation order
	std::vector<unsigned> andVertices;
	dlVHashTable andTable;
	/// dtAll, dtAllU and dtIrreflexive
	dlVHashTable allTable;
	dlVHashTable atMostTable;
	/// add() calls answered by an existing vertex
	unsigned cacheHits = 0;
	unsigned nCuts = 0;
	/// vertices at or past this position have no sort
	unsigned sortedSize = 0;
	std::string satOrderOption;
	std::string subOrderOption;
	/// statistic (position in DLVertexStatistic::stat) that orders disjuncts
	int sortField = 0;
	bool ascending = true;
	bool preferNonGenerating = true;
	bool indexing = true;
	/// the owner's ways out; asked for the memory budget as the DAG grows
	TInterruption* interruption = nullptr;
	/// set while several testers read the DAG at once (parallel
	/// classification): no vertex may be added or removed then, since the
	/// vertex vector may move and the indices are not guarded
	std::atomic<bool> frozen{false};
	/// refuses a change of the vertex set while the DAG is frozen
	void checkNotFrozen() const;

	dlVHashTable* tableFor(DagTag tag);
	void mergeRoleSorts(TRole* R);

public:
	/// reads orSortSat and orSortSub from OPTIONS (must not be null)
	explicit DLDag(const ifOptionSet* options);
	/// the memory budget of STOP (not owned) is checked as vertices are added
	void setInterruption(TInterruption* stop) { interruption = stop; }
	DLDag(const DLDag&) = delete;
	DLDag& operator=(const DLDag&) = delete;
	~DLDag();

	// access

	DLVertex& operator[](DagIndex p) { return *vertices[static_cast<unsigned>(dagAbs(p))]; }
	const DLVertex& operator[](DagIndex p) const { return *vertices[static_cast<unsigned>(dagAbs(p))]; }
	unsigned size() const { return static_cast<unsigned>(vertices.size()); }
	bool isLast(DagIndex p) const { return static_cast<unsigned>(dagAbs(p)) + 1 == size(); }
	unsigned getCacheHits() const { return cacheHits; }
	/// the DAG stops taking vertices once a DagIndex could no longer name them
	static unsigned maxSize();

	// adding vertices

	/// hash-consed addition of dtAnd, dtAll, dtAllU, dtIrreflexive and dtAtMost
	/// vertices; takes ownership of V (deleted when an equal vertex exists)
	DagIndex add(DLVertex* v);
	/// appends V without looking at or touching any index
	DagIndex directAdd(DLVertex* v);
	/// appends V and records it in the index of its tag while indexing is on
	DagIndex directAddAndCache(DLVertex* v);
	/// deletes the vertices from position N on (N < size())
	void resize(unsigned n);
	/// how often vertices were deleted: indices seen before may name others now
	unsigned getNCuts() const { return nCuts; }
	/// hash-consing on/off; once off it stays off
	void setIndexing(bool on);
	bool isIndexing() const { return indexing; }

	// model caches

	modelCacheInterface* getCache(DagIndex p) const;
	/// stores (and owns) CACHE for the polarity of P
	void setCache(DagIndex p, modelCacheInterface* cache);
	/// stores CACHE for P unless another tester did first; returns the
	/// stored one (CACHE is deleted when it lost). Safe from several testers.
	modelCacheInterface* publishCache(DagIndex p, modelCacheInterface* cache);

	/// while frozen, adding or removing a vertex throws EKerrow: the
	/// testers of a parallel phase only read the DAG (and fill caches)
	void setFrozen(bool on) { frozen.store(on); }
	bool isFrozen() const { return frozen.load(); }

	/// ≤ 1 R.TOP, stored as R's functionalIndex
	DagIndex initFunctionalRole(TRole* R);

	// ordering of OR vertices

	void readConfig(const ifOptionSet* options);
	static bool isCorrectOption(const char* text);
	static bool isCorrectOption(std::string_view text);
	void setOrderDefaults(const char* defSat, const char* defSub);
	void setOrderOptions(const char* text);
	const std::string& getSatOrder() const { return satOrderOption; }
	const std::string& getSubOrder() const { return subOrderOption; }
	/// orders disjuncts for satisfiability / subsumption tests
	void setSatOrder() { setOrderOptions(satOrderOption.c_str()); }
	void setSubOrder() { setOrderOptions(subOrderOption.c_str()); }
	bool less(DagIndex a, DagIndex b) const;
	void Recompute();

	// statistics

	void gatherStatistic();
	void clearDFS();

	// sorted reasoning

	void merge(mergableLabel& label, DagIndex p);
	void updateSorts(DagIndex a, TRole* R, DagIndex b);
	void mergeSorts(TRole* R);
	void mergeSorts(DLVertex& v);
	void determineSorts(RoleMaster& roles);
	bool haveSameSort(DagIndex p, DagIndex q);
	/// compresses every sort label to its representative, so that
	/// haveSameSortResolved answers without writing
	void resolveAllSorts();
	/// haveSameSort without path compression: exact after resolveAllSorts
	/// while no sorts merge; safe from several threads
	bool haveSameSortResolved(DagIndex p, DagIndex q) const;

	// output

	void Print(std::ostream& o) const;
	void PrintStat(std::ostream& o) const;
};

#endif
