// A classified hierarchy of entries with TOP and BOTTOM, and the generic
// classification procedure that places entries into it one at a time.
//
// The base procedure takes parents from told subsumers only (all the role
// taxonomy needs); the concept taxonomy overrides the hooks with subsumption
// searches. Told subsumers of an entry are always classified before it, by
// way of the wait stack.
#ifndef KERROW_TAXONOMY_H
#define KERROW_TAXONOMY_H

#include <ostream>
#include <vector>

#include "SearchableStack.h"
#include "taxVertex.h"

class ClassifiableEntry;

class Taxonomy
{
public:
	typedef std::vector<TaxonomyVertex*> TaxVertexVec;
	typedef TaxVertexVec::iterator iterator;
	typedef TaxVertexVec::const_iterator const_iterator;

protected:
	/// element 0 is BOTTOM, element 1 is TOP, then insertion order; all owned
	TaxVertexVec vertices;
	/// the vertex under construction for the entry being classified
	TaxonomyVertex* Current = nullptr;
	/// the entry being classified
	ClassifiableEntry* curEntry = nullptr;
	/// completely defined entries may take their parents from told subsumers
	bool completelyDefinedMode = false;
	/// classified entries are inserted into the hierarchy
	bool willInsertIntoTaxonomy = true;
	/// Current is deleted when replaced and with the taxonomy
	bool ownsCurrent = false;
	/// entries classified so far
	unsigned nEntries = 0;
	/// entries whose parents were taken from told subsumers without search
	unsigned nCDEntries = 0;
	/// entries waiting for their told subsumers to be classified
	SearchableStack<ClassifiableEntry*> waitStack;
	/// inserted vertices are kept out of their neighbours' links until
	/// linkDeferred: entries that nothing classified later can lie below
	/// (individuals, whose equalities are found otherwise), so the searches
	/// of the later entries do not walk them
	bool deferLinks = false;
	/// vertices inserted while deferLinks was set, not yet linked
	TaxVertexVec deferredVertices;

protected: // classification hooks, in this order
	virtual bool immediatelyClassified() { return classifySynonym(); }
	virtual void setupTopDown();
	virtual bool needTopDown() const { return false; }
	virtual void runTopDown() {}
	virtual void setupBottomUp() {}
	virtual bool needBottomUp() const { return false; }
	virtual void runBottomUp() {}
	virtual void preClassificationActions(ClassifiableEntry*) {}
	virtual void postClassificationActions(ClassifiableEntry*) {}
	virtual bool needToldClassification(ClassifiableEntry*) const { return true; }

protected: // the procedure
	/// whether every told subsumer of the top entry is classified; pushes the
	/// first one that needs classifying (false on a cycle)
	bool checkToldSubsumers();
	void classifyTop();
	/// reports a told cycle and gives the whole stack the top entry's vertex
	void classifyCycle();
	void doClassification(ClassifiableEntry* p);
	void performClassification(ClassifiableEntry* p);
	/// links Current into the hierarchy or merges it into an equivalent vertex
	void insertEntry();
	/// joins a synonym to the vertex of the entry it stands for
	bool classifySynonym();
	/// makes a fresh vertex for p the Current one
	void setCurrent(ClassifiableEntry* p);
	/// drops Current (deleting it when owned)
	void clearCurrent();
	/// gives every told subsumer (and its ancestors) the value true
	void markToldSubsumers();
	/// parents of Current: the told subsumers no known subsumer lies below
	void setToldParents();
	const ClassifiableEntry* getCurEntry() const { return curEntry; }

public:
	/// a taxonomy holding just BOTTOM (element 0) and TOP (element 1)
	Taxonomy(ClassifiableEntry* pTop, ClassifiableEntry* pBottom);
	Taxonomy(const Taxonomy&) = delete;
	Taxonomy& operator=(const Taxonomy&) = delete;
	virtual bool needLogging() const { return false; }
	virtual ~Taxonomy();

	TaxonomyVertex* getTop() const { return vertices[1]; }
	TaxonomyVertex* getBottom() const { return vertices[0]; }
	/// position of TOP: from it to the end is every vertex but BOTTOM
	iterator itop() { return vertices.begin() + 1; }
	const_iterator itop() const { return vertices.begin() + 1; }
	iterator begin() { return vertices.begin(); }
	iterator end() { return vertices.end(); }
	const_iterator begin() const { return vertices.begin(); }
	const_iterator end() const { return vertices.end(); }
	unsigned size() const { return static_cast<unsigned>(vertices.size()); }

	/// the vertex built for the last entry when it was not inserted (a query)
	const TaxonomyVertex* getCurrent() const { return Current; }
	unsigned getNEntries() const { return nEntries; }
	unsigned getNCDEntries() const { return nCDEntries; }

	void setCompletelyDefined(bool use) { completelyDefinedMode = use; }
	bool isCompletelyDefinedMode() const { return completelyDefinedMode; }
	void setInsertIntoTaxonomy(bool insert) { willInsertIntoTaxonomy = insert; }
	void setOwnsCurrent(bool owns) { ownsCurrent = owns; }
	/// see deferLinks
	void setDeferLinks(bool defer) { deferLinks = defer; }
	/// links every deferred vertex into the hierarchy
	void linkDeferred();

	/// classifies p and, first, every told subsumer it needs
	void classifyEntry(ClassifiableEntry* p);
	/// links BOTTOM under every vertex without children; call once at the end
	void finalise();
	/// forgets the vertex of every entry placed in this taxonomy (used when a
	/// taxonomy is dropped, so that no entry keeps a dangling vertex)
	void detachEntries();

	virtual void print(std::ostream& o) const;
};

#endif
