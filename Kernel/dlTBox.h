// The knowledge base of one kernel.
//
// A TBox owns the named concepts, individuals and roles, the general axioms,
// the concept DAG and the tableau testers, and lives in three phases:
//   loading      tells are recorded as told descriptions, role facts and
//                general axioms (Kernel/Input.cpp);
//   preparation  once, on the first ask that needs reasoning: preprocessing
//                turns everything into the DAG (Kernel/Preprocess.cpp,
//                Kernel/tAxiomSet.cpp, Kernel/BuildDAG.cpp,
//                Kernel/Relevance.cpp), then the testers are made and the
//                name sets locked (Kernel/dlTBox.cpp);
//   reasoning    consistency, satisfiability and subsumption of named
//                concepts, temporary query concepts (Kernel/dlTBox.cpp) and
//                classification (Kernel/ConceptClassification.cpp).
//
// Member groups below are headed by the file that defines them.
#ifndef KERROW_DLTBOX_H
#define KERROW_DLTBOX_H

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DagIndex.h"
#include "DataTypeCenter.h"
#include "LogicFeatures.h"
#include "ModelOpenChoice.h"
#include "RoleMaster.h"
#include "dlDag.h"
#include "dlNodeSession.h"
#include "dltree.h"
#include "modelCacheState.h"
#include "tAxiomSet.h"
#include "tConcept.h"
#include "tIndividual.h"
#include "tKBFlags.h"
#include "tKey.h"
#include "tLabeller.h"
#include "tNECollection.h"

class DLConceptTaxonomy;
class ParallelClassifier;
class DLVertex;
class ELOntology;
class ELSaturation;
class DlSatTester;
class TDataEntry;
class TNamedEntry;
class TProgressMonitor;
class TRelated;
class TRole;
class dumpInterface;
class ifOptionSet;
class modelCacheInterface;

class TBox
{
public:
	/// the stack of argument lists of n-ary operations. A list may be opened
	/// and closed while an argument of an outer list is being built.
	class NAryQueue
	{
	public:
		using ArgList = std::vector<DLTree*>;

	private:
		/// one list per level; the trees are owned until a list is taken
		std::vector<ArgList> argLists;
		/// the list being filled; -1 when none is open
		int currentLevel = -1;

	public:
		NAryQueue() : argLists(1) {}
		NAryQueue(const NAryQueue&) = delete;
		NAryQueue& operator=(const NAryQueue&) = delete;
		~NAryQueue();

		/// open a new (empty) list on top of the stack
		void push();
		/// append C to the current list; a null C (or no open list) is
		/// refused with true and nothing is appended
		bool add(DLTree* C);
		/// close the current list and hand its trees to the caller
		ArgList getLastArgList();
		int getLevel() const { return currentLevel; }
	};

	/// the individuals; new ones need no extra registration work
	class IndividualCollection : public TNECollection<TIndividual>
	{
	public:
		IndividualCollection() = default;

	protected:
		void registerNew(TIndividual*) override {}
	};

	using ConceptCollection = TNECollection<TConcept>;
	using RelatedVector = std::vector<TRelated*>;
	using SingletonVector = std::vector<TIndividual*>;
	using DifferentGroups = std::vector<SingletonVector>;
	using ConceptVector = std::vector<TConcept*>;

	/// name of the temporary query concept
	static const char* const defConceptName;
	/// name of the probe concept
	static const char* const probeConceptName;

	/// the classification lists, filled afresh by each createTaxonomy
	ConceptVector arrayCD;
	ConceptVector arrayNoCD;
	ConceptVector arrayNP;

	/// counters of relevance marking (statistics, so counted by const
	/// walks too), reset by each gathering
	mutable unsigned int nRelevantCCalls = 0;
	mutable unsigned int nRelevantBCalls = 0;

protected:
	NAryQueue argQueue;
	TLabeller relevanceLabeller;
	DLDag dag;
	/// what the current query allows blocking to do, read by every tester
	/// of this TBox; set before each test
	DlSessionFlags nodeSessionFlags;
	/// the standard tester; null until reasoning is prepared
	DlSatTester* stdReasoner = nullptr;
	/// the tester for nominals, when the ABox has singletons
	DlSatTester* nomReasoner = nullptr;
	/// owned; given by the kernel or made for verbose output
	TProgressMonitor* progressMonitor = nullptr;
	/// the concept taxonomy once built; owned
	DLConceptTaxonomy* pTax = nullptr;
	/// the testers that run ahead of the placement while createTaxonomy
	/// classifies in parallel (option threads); null otherwise. Owned by
	/// createTaxonomy's frame.
	ParallelClassifier* parallelClassifier = nullptr;
	DataTypeCenter dataCenter;
	/// the kernel's options; not owned
	const ifOptionSet* options;
	/// the ways out of a reasoning call: the kernel's, or this TBox's own
	/// (which never stops anything) when no kernel gave one
	TInterruption ownInterruption;
	TInterruption* interruption = &ownInterruption;

	LogicFeatures kbFeatures;
	LogicFeatures gciFeatures;
	LogicFeatures aboxFeatures;
	LogicFeatures queryFeatures;
	/// the set relevance marking currently fills, or that the current test
	/// runs with
	LogicFeatures* curFeature = nullptr;

	/// owned, in no collection
	TConcept* topConcept = nullptr;
	TConcept* bottomConcept = nullptr;
	/// the temporary query concept. Owned by the TBox and kept out of the
	/// concept collection, so no user name can reach or replace it.
	TConcept* defConcept = nullptr;
	/// a primitive concept that no axiom mentions, outside the concept
	/// collection (never classified), in the DAG from preprocessing on
	TConcept* probeConcept = nullptr;

	ConceptCollection concepts;
	IndividualCollection individuals;
	RoleMaster roleMaster;
	TAxiomSet axioms;
	/// role assertions, in pairs (a, b, R) then (b, a, inverse R); owned
	RelatedVector relatedIndividuals;
	/// groups of pairwise different individuals
	DifferentGroups differentGroups;
	/// keys, in the order told
	std::vector<TKey> keys;

	/// the general concept added to every node; TOP when there is none
	DagIndex gciIndex = dagTop;
	TKBFlags kbFlags;

	// options (only useRangeDomain, dumpQuery and alwaysPreferEquals change
	// behaviour; the others are kept for the record)
	bool useAllNames = false;
	bool useRelevantOnly = false;
	bool useRangeDomain = false;
	bool useCompletelyDefined = false;
	bool dumpQuery = false;
	bool useDagCache = false;
	bool alwaysPreferEquals = false;
	bool verboseOutput = false;
	/// preprocessing is under way: its long walks look for a stop
	bool preprocessing = false;
	/// switched off when a contradictory conjunction shows up in the DAG
	bool useSortedReasoning = true;
	/// relevance marking visited DAG vertices very often
	bool highlyShared = false;
	bool usePrecompletion = false;

	/// memo of the consistency test
	bool consistencyChecked = false;
	bool consistent = false;
	/// ABox precompletion has run
	bool precompleted = false;

	/// seconds spent in preprocessing
	float preprocTime = 0;
	/// synonyms found (early synonyms, told cycles) or replaced
	unsigned int synonymCount = 0;

	/// the knowledge base in the EL normal form when all of it lies inside
	/// that fragment (and saturation is on); null otherwise
	std::unique_ptr<ELOntology> elOntology;
	/// its saturation: begun by the consistency test (what holds everywhere),
	/// finished and dropped by the classification
	std::unique_ptr<ELSaturation> elSaturation;

	// ---- told-cycle search state (Kernel/Preprocess.cpp)
	/// concepts on the current path
	std::unordered_set<TConcept*> cycleStack;
	/// descriptions collected on a cycle, for its entry concept; owned
	std::vector<DLTree*> commonDescriptions;

protected:
	// ---- construction and the common services: Kernel/dlTBox.cpp
	void readConfig(const ifOptionSet* opts);
	void initTopBottom();
	void initReasoner();
	/// gives each individual that is no synonym its position for the testers
	void numberIndividuals();
	bool performConsistencyCheck();
	void buildSimpleCache();
	/// queryFeatures |= F (and the role merge), when F is not empty
	void updateAuxFeatures(const LogicFeatures& F);
	/// data entries whose vertices lie at or past N lose their indices
	void clearDataIndicesFrom(DagIndex n);

	// ---- tells: Kernel/Input.cpp
	bool addNonprimitiveDefinition(DLTree* left, DLTree* right);
	bool initNonPrimitive(TConcept* p, DLTree* desc);
	void checkEarlySynonym(TConcept* p);
	bool switchToNonprimitive(DLTree* left, DLTree* right);
	/// member I is made disjoint with every later member of GROUP
	bool processDisjointGroup(std::vector<DLTree*>& group);
	/// the conjunction of the negations of copies of MEMBERS from FROM on
	static DLTree* buildDisjAux(const std::vector<DLTree*>& members, size_t from = 0);

	// ---- preprocessing: Kernel/Preprocess.cpp
	void replaceAllSynonyms();
	/// rewrites synonym names in T in place; whether anything changed
	bool replaceSynonymsFromTree(DLTree* t);
	void preprocessRelated();
	/// whether a restriction names the universal role
	bool usesUniversalRole() const;
	/// the stand-in of the universal role, and what it needs, when it is used
	void setUpUniversalRole();
	/// defined concepts whose definition reaches themselves through a negation
	/// become primitive, the other half of the definition a general axiom
	void breakNegativeDefinitionCycles();
	void ConvertAxioms();
	void transformToldCycles();
	/// the concept where a told cycle through P was entered, or null
	TConcept* checkToldCycle(TConcept* p);
	void performPrecompletion();
	void fillsClassificationTag();
	void calculateTSDepth();
	void initFunctionalRoles();
	void initRangeDomain();
	void determineSorts();
	void RemoveExtraDescriptions();

	// ---- relevance: Kernel/Relevance.cpp
	/// features every role brings along (its own, its domains', its
	/// ancestors'), computed once by gatherRelevanceInfo
	std::unordered_map<const TRole*, LogicFeatures> roleFeatures;
	/// features of the DAG expression P with everything it names
	LogicFeatures collectFeatures(DagIndex p);
	/// GCI conjoined with the domains and ranges that chains reach (Kernel/BuildDAG.cpp)
	DLTree* addChainedDomains(DLTree* gci);
	void gatherRelevanceInfo();
	void setConceptRelevant(TConcept* p);
	void setRelevant(DagIndex p);
	void setRelevant(TConcept* p);
	void setRelevant(TRole* p);

	// ---- DAG construction: Kernel/BuildDAG.cpp
	void buildDAG();
	DagIndex addDataExprToHeap(TDataEntry* p);
	/// fills V from the conjunction T; true when V became contradictory
	bool fillANDVertex(DLVertex* v, const DLTree* t);
	DagIndex forall2dag(const TRole* R, DagIndex C);
	DagIndex atmost2dag(unsigned int n, const TRole* R, DagIndex C);
	DagIndex dataForall2dag(const TRole* R, DagIndex C);
	DagIndex dataAtMost2dag(unsigned int n, const TRole* R, DagIndex C);

	// ---- classification by saturation: Kernel/ELClassification.cpp
	/// reads the told knowledge before preprocessing rewrites it
	void captureELKnowledge();
	/// reads the roles once preprocessing resolved them
	void closeELKnowledge();
	/// builds the taxonomy from the saturation; false when the knowledge
	/// base is not inside the fragment (the tableau classifies it)
	bool classifyBySaturation();
	/// the consistency of a knowledge base inside the fragment: TOP is
	/// satisfiable in the saturation
	bool isConsistentBySaturation();

	// ---- realisation on one kept model of the ABox: Kernel/Realisation.cpp
	/// the tester that keeps the completed ABox; owned, made on first use
	DlSatTester* aboxModel = nullptr;
	/// the ABox could not be kept (no model): every test runs afresh
	bool aboxModelFailed = false;
	/// tests of individuals use the kept model (on by default)
	bool useABoxModel = true;
	/// the features the kept model was built with: those of every test
	LogicFeatures aboxModelFeatures;
	/// the resident memory the kept model took when it was built
	std::size_t aboxModelBytes = 0;
	/// the time its build took
	double aboxModelSeconds = 0;
	/// the time the builds of every kept model took, the rotated ones too
	double aboxModelsSeconds = 0;
	/// more kept models, each with its disjuncts rotated by one place more
	/// (the first with rotation 1); owned, made once the first model left
	/// questions open (aboxMoreModelsAfter)
	std::vector<DlSatTester*> aboxMoreModels;
	bool aboxMoreModelsFailed = false;
	/// the questions the first kept model left open so far
	unsigned aboxModelOpenQuestions = 0;
	/// the kept model with its disjuncts rotated by ROTATION, built now if
	/// need be (after the ones before it); null when it cannot be
	DlSatTester* ensureRotatedABoxModel(unsigned rotation);
	/// the tester keeping the completed ABox, built on first use; null when
	/// the kept model is off or the ABox has no model
	DlSatTester* ensureABoxModel();
	/// makes the kept model's features the current ones
	void setABoxModelFeatures();
	/// the features of every kept model and every question on one
	LogicFeatures featuresOfABoxModels() const;
	/// places every individual in the taxonomy after the concepts: with a
	/// kept model, equal individuals are found by their shared node and the
	/// individuals' vertices are linked only at the end, so no search walks
	/// the vertices of the individuals placed before
	void realiseIndividuals();
	/// no two individuals share a node of the kept model
	bool individualsKeptApart(DlSatTester& model);

	// ---- classification: Kernel/ConceptClassification.cpp
	void fillArrays(TConcept* p);
	void classifyConcepts(const ConceptVector& collection, bool curCompletelyDefined);
	/// the parallel classifier the option threads asks for, or null for the
	/// serial path
	std::unique_ptr<ParallelClassifier> makeParallelClassifier();

public:
	/// answers P [= Q for an individual P from the kept model: 1 holds,
	/// 0 does not hold, -1 left to a fresh test
	int testIndividualOnModel(const TConcept* p, const TConcept* q);
	/// the same answer from MODEL, a kept model of the ABox of another
	/// tester (DlSatTester::buildABoxModel) whose questions run with the
	/// flags aboxModelFlags sets
	int askABoxModel(DlSatTester& model, const TConcept* p, const TConcept* q,
		ModelOpenChoice* open = nullptr) const;
	/// P [= Q for an individual P from the kept models MODELOF(0),
	/// MODELOF(1), ... (rotation 0 the first, made already; null where one
	/// cannot be made): 1, 0, or -1 for a fresh test. OPENQUESTIONS counts
	/// the questions the first left open; the rotated ones join after
	/// aboxMoreModelsAfter of them
	int askKeptABoxModels(const TConcept* p, const TConcept* q, unsigned& openQuestions,
		const std::function<DlSatTester*(unsigned)>& modelOf) const;
	/// the disjuncts of a disjunction (a negated conjunction) of the DAG
	std::size_t disjunctsOf(DagIndex disjunction) const;
	/// the flags of every question on a kept model of the ABox
	void aboxModelFlags(DlSessionFlags& flags) const;
	/// a kept model of the ABox, its disjuncts rotated by ROTATION, whose
	/// tester asks STOP and reads FLAGS; null when the ABox has no model.
	/// SECONDS gets the time the build took. Writes nothing of the TBox:
	/// helpers build theirs on their own threads
	std::unique_ptr<DlSatTester> makeABoxModel(unsigned rotation, TInterruption& stop, DlSessionFlags& flags,
		double& seconds);
	/// the questions the first kept model leaves open before a second one
	/// is built: a question left open costs a fresh test of the whole ABox,
	/// about what building a model costs
	static constexpr unsigned aboxMoreModelsAfter = 2;
	/// the kept models at most, the first included: a case analysis of a
	/// disjunction of up to this many disjuncts needs no fresh test
	static constexpr unsigned mostABoxModels = 4;
	/// the resident memory the kept model took, in bytes (0 before it is
	/// built, or when the allocator gave back memory it held)
	std::size_t getABoxModelBytes() const { return aboxModelBytes; }
	/// the seconds the kept model took to build
	double getABoxModelSeconds() const { return aboxModelSeconds; }
	/// the seconds every kept model took to build so far, and how many
	/// there are (a helper builds as many of its own)
	double getABoxModelsSeconds() const { return aboxModelsSeconds; }
	std::size_t getNABoxModels() const { return (aboxModel != nullptr ? 1 : 0) + aboxMoreModels.size(); }

	/// reads the options, makes TOP and BOTTOM, opens the name sets.
	/// Throws EKerrow "Incorrect absorption flags given" for bad flags.
	explicit TBox(const ifOptionSet* opts);
	TBox(const TBox&) = delete;
	TBox& operator=(const TBox&) = delete;
	~TBox();

	// ---- access
	/// the deadline, cancel flag and memory budget the reasoning obeys (not owned)
	void setInterruption(TInterruption* stop)
	{
		interruption = stop;
		dag.setInterruption(stop);
	}
	TInterruption& getInterruption() const { return *interruption; }
	DLDag& getDag() { return dag; }
	const DLDag& getDag() const { return dag; }
	RoleMaster* getRM() { return &roleMaster; }
	const RoleMaster* getRM() const { return &roleMaster; }
	DataTypeCenter* getDataTypeCenter() { return &dataCenter; }
	const DataTypeCenter* getDataTypeCenter() const { return &dataCenter; }
	ConceptCollection& getConcepts() { return concepts; }
	IndividualCollection& getIndividuals() { return individuals; }
	bool hasIndividuals() const { return individuals.size() != 0; }
	/// whether the tableau may ever make a nominal node (and so apply the NN rule)
	bool nominalsPossible() const;

	TAxiomSet& getAxioms() { return axioms; }
	const ifOptionSet* getOptions() const { return options; }
	TConcept* getTop() const { return topConcept; }
	TConcept* getBottom() const { return bottomConcept; }
	/// the temporary query concept, or null
	TConcept* getDefConcept() const { return defConcept; }
	/// the probe concept (null before preprocessing): a fresh name for asks
	/// that reduce to satisfiability with a name the knowledge base leaves
	/// free, so that a model may make it any set of elements it needs
	TConcept* getProbeConcept() const { return probeConcept; }
	DLConceptTaxonomy* getTaxonomy() const { return pTax; }
	/// the general concept every node gets (TOP when there is none)
	DagIndex getTG() const { return gciIndex; }
	const TKBFlags& getKBFlags() const { return kbFlags; }
	const RelatedVector& getRelatedIndividuals() const { return relatedIndividuals; }
	const DifferentGroups& getDifferentGroups() const { return differentGroups; }
	const std::vector<TKey>& getKeys() const { return keys; }
	/// C has the key (OBJECTS, DATA); C is taken over
	void addKey(DLTree* C, std::vector<TRole*> objects, std::vector<TRole*> data)
	{
		keys.emplace_back(C, std::move(objects), std::move(data));
	}
	bool isPrecompleted() const { return precompleted; }
	void setPrecompleted() { precompleted = true; }
	/// precompletion found the ABox inconsistent
	void setConsistency(bool value) { consistencyChecked = true; consistent = value; }
	bool isVerbose() const { return verboseOutput; }
	void useVerboseOutput() { verboseOutput = true; }
	/// one step of a long walk: during preprocessing a stop (deadline,
	/// cancel) is raised here now and then. A query's concept is built whole.
	/// Call it only where everything made so far has its owner.
	void preprocessingStep()
	{
		if (preprocessing)
			interruption->check();
	}
	float getPreprocTime() const { return preprocTime; }
	unsigned int getSynonymCount() const { return synonymCount; }
	const LogicFeatures& getKBFeatures() const { return kbFeatures; }
	const LogicFeatures& getGCIFeatures() const { return gciFeatures; }
	const LogicFeatures& getABoxFeatures() const { return aboxFeatures; }
	/// the set the current test runs with, or null
	const LogicFeatures* getCurFeature() const { return curFeature; }
	bool isSortedReasoningOn() const { return useSortedReasoning; }
	void switchSortedReasoningOff() { useSortedReasoning = false; }
	bool isHighlyShared() const { return highlyShared; }
	/// the monitor given by the kernel; the previous one is deleted
	void setProgressMonitor(TProgressMonitor* monitor);
	TProgressMonitor* getProgressMonitor() const { return progressMonitor; }
	/// hands the monitor over to the caller; the TBox has none afterwards
	TProgressMonitor* releaseProgressMonitor()
	{
		TProgressMonitor* monitor = progressMonitor;
		progressMonitor = nullptr;
		return monitor;
	}
	/// takes over the datatypes, values and facets of OTHER (which gets this
	/// TBox's), as they were before OTHER built its DAG; expression trees
	/// that name them stay valid
	void adoptDataTypes(TBox& other) { dataCenter.adoptFrom(other.dataCenter); }
	DlSatTester* getStdReasoner() const { return stdReasoner; }
	DlSessionFlags& getNodeSessionFlags() { return nodeSessionFlags; }
	DlSatTester* getNomReasoner() const { return nomReasoner; }
	/// whether tests of individuals may use the kept model of the ABox
	void setABoxModelUse(bool value) { useABoxModel = value; }
	/// the tester keeping the ABox model, or null before its first use
	const DlSatTester* getABoxModelReasoner() const { return aboxModel; }
	/// the kept models with rotated disjuncts made so far
	std::size_t getNRotatedABoxModels() const { return aboxMoreModels.size(); }

	/// whether new names are refused from now on; returns the old setting
	bool setForbidUndefinedNames(bool value);

	// ---- tells: Kernel/Input.cpp (all true on failure; trees are taken over)
	/// the concept a TOP/BOTTOM/CNAME/INAME leaf stands for, or null
	TConcept* getConcept(const DLTree* C) const;
	/// true (refused) unless C names a registered individual
	bool ensureNominal(const DLTree* C) const;
	bool addSubsumeAxiom(DLTree* C, DLTree* D);
	bool addSubsumeAxiom(TConcept* C, DLTree* D);
	bool addEqualityAxiom(DLTree* C, DLTree* D);
	/// TOP [= all R E becomes the range E of R; true when handled
	bool axiomToRangeDomain(DLTree* C, DLTree* D);
	/// ENTRY is an instance of C
	bool RegisterInstance(TNamedEntry* entry, DLTree* C);
	/// A is related to B by R
	bool RegisterIndividualRelation(TNamedEntry* a, TRole* R, TNamedEntry* b);
	/// gives P the definition DESC; returns the old description (owned by
	/// the caller)
	DLTree* makeNonPrimitive(TConcept* p, DLTree* desc);

	// argument lists of the n-ary operations
	void openConceptList() { argQueue.push(); }
	bool contConceptList(DLTree* C) { return argQueue.add(C); }
	DLTree* processAnd();
	DLTree* processOr();
	DLTree* processOneOf();
	DLTree* processRComposition();
	bool processEquivalent();
	bool processSame();
	bool processDifferent();
	bool processDisjoint();
	bool processEquivalentR();
	bool processDisjointR();

	// ---- preprocessing: Kernel/Preprocess.cpp
	void Preprocess();

	// ---- relevance: Kernel/Relevance.cpp
	/// marks every concept, individual and the general concept relevant
	void markAllRelevant();

	// ---- DAG construction: Kernel/BuildDAG.cpp
	DagIndex tree2dag(const DLTree* t);
	DagIndex concept2dag(TConcept* p);
	/// puts the probe concept into the DAG (once)
	void addProbeConcept();
	void addConceptToHeap(TConcept* p);
	TRole* role2dag(const DLTree* t) const;

	// ---- reasoning: Kernel/dlTBox.cpp
	/// preprocessing, testers, locking of the names; once
	void prepareReasoning();
	/// the consistency test, run once and remembered
	bool isConsistent();
	bool isSatisfiable(const TConcept* p);
	/// whether P [= Q
	bool isSubHolds(const TConcept* p, const TConcept* q);
	/// the model cache of P's name (built when missing); sets P's
	/// satisfiable flag
	const modelCacheInterface* initCache(TConcept* p);
	/// merge state of the caches of P and not Q: mcsSat means P [= Q fails
	modelCacheState testCachedNonSubsumption(TConcept* p, const TConcept* q);
	/// true when the complement of some conjunct of Q's body fits next to
	/// P's cached model, so P [= Q fails; REASONER builds the caches it
	/// needs (Kernel/CachedNonSubsumption.cpp)
	bool partCachesRefuteSubsumption(DlSatTester& reasoner, const modelCacheInterface* pCache, const TConcept* q);
	bool canUseSortedReasoning() const;
	/// true when sorts show that P [= Q cannot hold
	bool testSortedNonSubsumption(const TConcept* p, const TConcept* q);
	/// collects the features of a test of P and not Q (either may be null)
	void prepareFeatures(const TConcept* pConcept, const TConcept* qConcept);
	/// what prepareFeatures sets, into FEATURES and FLAGS instead of the
	/// TBox's own: testers of a parallel phase each keep theirs
	void featuresOfTest(const TConcept* pConcept, const TConcept* qConcept, LogicFeatures& features,
		DlSessionFlags& flags) const;
	static void addAuxFeatures(LogicFeatures& features, const LogicFeatures& F);
	/// the tester the current features call for
	DlSatTester& getReasoner();
	bool isIRinQuery() const;
	bool testHasNominals() const;
	void prepareSubReasoning();
	void clearReasoner();
	void setToDoPriorities(bool sat);

	// the DAG view of named entries
	TConcept* getConceptByBP(DagIndex p) const;
	TDataEntry* getDataEntryByBP(DagIndex p) const;
	bool isNamedConcept(DagIndex p) const;
	void clearBPforConcept(DagIndex p);

	// temporary query concept
	/// (re)defines the query concept by a copy of C, converts it and tests
	/// its satisfiability; C is only read
	TConcept* createTempConcept(const DLTree* C);
	/// C must be the query concept; removes it and its DAG vertices
	void removeConcept(TConcept* C);

	// ---- classification: Kernel/ConceptClassification.cpp
	/// whether classification goes by saturation (valid once reasoning is
	/// prepared)
	bool isInsideEL() const { return elOntology != nullptr; }
	void createTaxonomy(bool needIndividuals);
	void classifyTempConcept();

	// ---- reports: Kernel/dlTBox.cpp
	void Print(std::ostream& o) const;
	void PrintConcepts(std::ostream& o) const;
	void PrintIndividuals(std::ostream& o) const;
	void PrintConcept(std::ostream& o, const TConcept* p) const;
	void PrintAxioms(std::ostream& o) const;
	void PrintDagEntry(std::ostream& o, DagIndex p) const;
	void writeReasoningResult(std::ostream& o, float time, bool isConsistent) const;

	// ---- dumps: Kernel/dumpTBox.cpp
	void dump(dumpInterface* dump) const;
	void dumpKey(dumpInterface* dumper, const TKey& key) const;
	void dumpConcept(dumpInterface* dump, const TConcept* p) const;
	void dumpIndividual(dumpInterface* dump, const TIndividual* p) const;
	void dumpRole(dumpInterface* dump, const TRole* p) const;
	void dumpExpression(dumpInterface* dump, DagIndex p) const;
	void unabsorbed(std::ostream& o) const;
	void absorbedPrimitiveConceptDefinitions(std::ostream& o) const;
};

#endif
