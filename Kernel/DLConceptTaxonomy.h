// The taxonomy of concepts and individuals: parents by a top-down search from
// TOP, children by a bottom-up search below every parent, with subsumption
// tests asked of the TBox; completely defined concepts take their parents
// straight from their told subsumers when the knowledge base allows it.
#ifndef KERROW_DLCONCEPTTAXONOMY_H
#define KERROW_DLCONCEPTTAXONOMY_H

#include <vector>

#include "Taxonomy.h"

class SubsumptionMemo;
class TBox;
class TConcept;
class TKBFlags;
class TProgressMonitor;

class DLConceptTaxonomy : public Taxonomy
{
public:
	/// told of every entry just before and just after it is placed (the
	/// parallel classifier: it waits for the entry's searches run ahead,
	/// and mirrors the taxonomy for the searches of the later entries)
	class PlacementListener
	{
	public:
		virtual void beforePlacing(const ClassifiableEntry* entry) = 0;
		virtual void placed(const ClassifiableEntry* entry) = 0;

	protected:
		~PlacementListener() = default;
	};

protected:
	/// answers subsumption tests and initialises model caches
	TBox& tBox;
	/// candidate children for the bottom-up search
	std::vector<TaxonomyVertex*> Common;

	unsigned nProcessedConcepts = 0;
	/// subsumption tests run, and their outcomes
	unsigned nTries = 0;
	unsigned nPositives = 0;
	unsigned nNegatives = 0;
	/// subsumptions decided by model caches
	unsigned nCachedPositive = 0;
	unsigned nCachedNegative = 0;

	/// receives progress; not owned
	TProgressMonitor* pTaxProgress = nullptr;
	/// answers found ahead by the parallel classifier; not owned, null on
	/// the serial path
	const SubsumptionMemo* knownSubsumptions = nullptr;
	/// subsumptions whose answer was found ahead
	unsigned nKnown = 0;
	/// not owned; null on the serial path
	PlacementListener* placementListener = nullptr;
	/// general axioms (or reflexive roles with ranges/domains) make the
	/// bottom-up phase necessary for every entry
	bool alwaysBottomUp;

protected: // hooks
	bool immediatelyClassified() override;
	void setupTopDown() override;
	bool needTopDown() const override;
	void runTopDown() override { searchBaader(false, getTop()); }
	void setupBottomUp() override {}
	bool needBottomUp() const override;
	void runBottomUp() override;
	void preClassificationActions(ClassifiableEntry* entry) override;
	void postClassificationActions(ClassifiableEntry* entry) override;
	bool needToldClassification(ClassifiableEntry* entry) const override;

protected: // searches
	const TConcept* curConcept() const;
	bool isCurCompletelyDefined() const;
	/// whether p is subsumed by q, using the cheap tests first
	bool testSub(const TConcept* p, const TConcept* q);
	/// the subsumption between v's sample and the current entry (v below the
	/// entry when upDirection); the answer becomes v's value
	bool testSubsumption(bool upDirection, TaxonomyVertex* v);
	/// v's answer, using values known and the neighbours towards the start
	bool enhancedSubs(bool upDirection, TaxonomyVertex* v);
	/// the enhanced traversal search from v
	void searchBaader(bool upDirection, TaxonomyVertex* v);
	/// fills Common with the vertices below every parent; true when no
	/// bottom-up search is needed
	bool propagateUp();
	void clearCommon();

public:
	DLConceptTaxonomy(TConcept* pTop, TConcept* pBottom, TBox& kb, const TKBFlags& flags);
	~DLConceptTaxonomy() override;

	void setProgressIndicator(TProgressMonitor* pMon) { pTaxProgress = pMon; }
	/// answers to consult before a tableau test (null: none)
	void setKnownSubsumptions(const SubsumptionMemo* known) { knownSubsumptions = known; }
	void setPlacementListener(PlacementListener* listener) { placementListener = listener; }
	/// general axioms (or reflexive roles with domains or ranges) ask for a
	/// bottom-up search of every entry
	bool isAlwaysBottomUp() const { return alwaysBottomUp; }
	unsigned getNKnown() const { return nKnown; }
	bool needLogging() const override { return true; }

	unsigned getNTries() const { return nTries; }
	unsigned getNPositives() const { return nPositives; }
	unsigned getNNegatives() const { return nNegatives; }
	unsigned getNCachedPositive() const { return nCachedPositive; }
	unsigned getNCachedNegative() const { return nCachedNegative; }
	unsigned getNProcessedConcepts() const { return nProcessedConcepts; }

	/// statistics, then the taxonomy
	void print(std::ostream& o) const override;
};

#endif
