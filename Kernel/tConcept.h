// The TBox entry of a named concept: its told description, whether it is
// primitive, its told subsumers, the classification tag that picks the
// classifier's group for it, its told-subsumer depth and its DAG indices.
//
// Told-subsumer chains and descriptions can be long (thousands of nested
// conjunctions, chains of told parents), so the walks below keep their own
// stacks instead of recursing.
#ifndef KERROW_TCONCEPT_H
#define KERROW_TCONCEPT_H

#include "DagIndex.h"
#include "LogicFeatures.h"
#include "dltree.h"
#include "taxNamEntry.h"

class TRole;

/// the group in which the classifier handles a concept; the letters are those
/// the TBox prints for the tag
enum ConceptClassTag
{
	cctUnset = 0,				// u: not computed yet
	cctCompletelyDefined = 1,	// T: primitive, completely defined, all told subsumers T
	cctNoToldSubsumers = 2,		// O: primitive without told subsumers
	cctWeaklyDefined = 3,		// L: completely defined, some told subsumer O or L
	cctNonPrimitiveAbove = 4,	// N: some told subsumer N or n
	cctRegular = 5,				// r: any other primitive concept
	cctNonPrimitive = 6,		// n: defined concept
};

/// the letter printed for a tag
char getClassTagLetter(ConceptClassTag tag);

class TConcept : public ClassifiableEntry
{
protected:
	static constexpr FlagType fSatisfiable = 0x10;
	static constexpr FlagType fPrimitive = 0x20;

public:
	/// relevance-labeller value when last marked relevant; 0 = never
	unsigned int relevanceLabel = 0;
	/// owned: the told superclasses (primitive) or the definition (non-primitive)
	DLTree* description = nullptr;
	/// cached determineClassTag
	ConceptClassTag classificationTag = cctUnset;
	/// told-subsumer depth; 0 = not computed
	unsigned int tsDepth = 0;
	/// DAG vertex standing for the name; 0 = not in the DAG yet
	DagIndex nameIndex = 0;
	/// DAG vertex of the description; 0 = none yet
	DagIndex bodyIndex = 0;
	LogicFeatures positiveFeatures;
	LogicFeatures negativeFeatures;

public:
	explicit TConcept(const std::string& entryName);
	~TConcept() override;

	// flags
	bool isSatisfiable() const { return getFlag(fSatisfiable); }
	void setSatisfiable(bool value) { setFlag(fSatisfiable, value); }
	bool isPrimitive() const { return getFlag(fPrimitive); }
	bool isNonPrimitive() const { return !isPrimitive(); }
	void setPrimitive(bool value = true) { setFlag(fPrimitive, value); }

	// field access for those who prefer it
	DLTree* getDescription() const { return description; }
	ConceptClassTag getClassTag() const { return classificationTag; }
	DagIndex getNameIndex() const { return nameIndex; }
	DagIndex getBodyIndex() const { return bodyIndex; }

	virtual bool isSingleton() const { return false; }
	virtual bool isRelated() const { return false; }

	/// adds the told subsumers found in a conjunction of names and
	/// restrictions; true when tree is a conjunction of primitive names and TOP
	virtual bool initToldSubsumers(const DLTree* tree);
	/// recomputes told subsumers and the completely-defined flag; top is the
	/// TBox's TOP concept
	virtual void initToldSubsumers(TConcept* top);

	/// primitive concepts only: description becomes tree AND description
	void addDesc(DLTree* tree);
	/// no description yet, or already defined by an equal tree
	bool canMakeNonPrim(const DLTree* tree) const;
	/// the DAG index standing for the concept (through synonyms)
	DagIndex resolveId() const;
	/// tree with every occurrence of this concept (or its synonyms) replaced by
	/// TOP, looking only through conjunctions and negations; consumes tree
	DLTree* replaceWithConst(DLTree* tree) const;
	/// adds C's representative as told subsumer unless it is this concept;
	/// returns whether that representative is primitive
	bool addToldSubsumer(TConcept* C);

	/// told subsumers implied by R's domain
	void SearchTSbyRole(const TRole* R);
	/// SearchTSbyRole of R and of each of its ancestors
	void SearchTSbyRoleAndSupers(const TRole* R);

	/// the classification tag (the caller stores it); tags of told subsumers
	/// still unset on the way are computed and stored
	ConceptClassTag determineClassTag();
	/// told-subsumer depth, computed once and stored
	unsigned int calculateTSDepth();

protected:
	/// the walk behind initToldSubsumers(tree) and the domain searches: the
	/// tree (whose result is returned) and then the domains of the roles, in
	/// order, each role searched at most once at a time
	bool walkToldSubsumers(const DLTree* tree, const std::vector<const TRole*>& roles);
	/// what follows the clearing of the list in initToldSubsumers(top)
	void initToldFromDescription(TConcept* top);
};

#endif
