// DlSatTester: the tableau satisfiability tester.
//
// One tester decides whether p ⊓ q is satisfiable with respect to the TBox it
// was built for, by building a completion graph. A TBox owns one or two of
// them. Map of the tester, by the file that defines each member group:
//
//   Kernel/Reasoner.cpp        construction, the main loop, queueing concepts
//                              into labels, branching and backjumping, blocking
//                              short-cuts, use marks, statistics
//   Kernel/Tactic.cpp          the dispatcher's Boolean and quantifier rules:
//                              And, Or (semantic branching), Id, Some, All,
//                              successor creation, value restrictions along
//                              role automata
//   Kernel/NumberTactic.cpp    at-least, at-most (choose rule, pair merging as
//                              a branching level), functional restrictions,
//                              the NN rule, Merge
//   Kernel/EdgeSetup.cpp       setupEdge (domains, ranges, functional and
//                              number restrictions at both ends), reflexive
//                              roles, ∃R.Self, irreflexive and disjoint roles
//   Kernel/ReasonerCache.cpp   model caches: building the cache of a concept,
//                              closing fresh nodes whose concepts' caches merge
//   Kernel/NominalReasoner.cpp nominal clouds: nodes of individuals, role
//                              assertions, inequalities; Singleton and Value
//                              rules
//   Kernel/DataTactic.cpp      data nodes: the clash test over a data node's
//                              label (Kernel/DataReasoning does the datatypes)
//
// Life of one test (runSat): clear, put p and q into the root, then take ToDo
// entries until the list is empty. A clash is an ordinary answer: the tester
// jumps back to the deepest branching level the clash depends on and tries
// the next option there. On return from checkSatisfiability either the ToDo
// list is empty and every blocked node was re-validated (satisfiable), or a
// clash rests on no branching level at all (unsatisfiable).
#ifndef KERROW_REASONER_H
#define KERROW_REASONER_H

#include <ostream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ModelOpenChoice.h"
#include "globaldef.h"
#include "Interruption.h"
#include "tacticUsage.h"
#include "AccumulatedStatistic.h"
#include "ConceptWDep.h"
#include "DataValueSet.h"
#include "depSet_bdd.h"
#include "dlCompletionGraph.h"
#include "dlCompletionTree.h"
#include "dlCompletionTreeArc.h"
#include "dlDag.h"
#include "dlVertex.h"
#include "modelCacheVask.h"
#include "procTimer.h"
#include "RoleAutomaton.h"
#include "SatLabelCache.h"
#include "tKBFlags.h"
#include "tLabeller.h"
#include "tRestorer.h"
#include "tSaveStack.h"

class TBox;
class TRole;
class TIndividual;
class TRelated;
class TKey;
class TDataEntry;
class ToDoList;
class ifOptionSet;
class modelCacheInterface;

class DlSatTester
{
public:
	/// kind of choice a branching level stands for
	enum BranchingTag
	{
		btOr = 0,	///< a disjunction
		btLE = 1,	///< a pair of neighbours to merge for an at-most restriction
		btChoose = 2,	///< C or ¬C in a neighbour (choose rule)
		btNN = 3,	///< number of new nominal neighbours (NN rule)
		btKey = 4,	///< a key's class or its complement in an individual (key rule)
	};

	/// what a test on the kept ABox model (Kernel/ABoxModel.cpp) against the kept model found
	enum class ModelAnswer
	{
		maSat,	///< the model extends to one with the concept: no entailment
		maUnsat,	///< the concept clashes with what the ABox forces
		maUnknown,	///< the clash rests on a choice of the ABox: test afresh
	};

	/// one per open branching level; reused objects, so vectors keep old
	/// contents until a rule clears them
	class BranchingContext
	{
	public:
		DlCompletionTree* branchNode = nullptr;
		ConceptWDep branchConcept;
		/// label offset of branchConcept, to record a skip after a restore
		int branchOffset = 0;
		/// current option
		unsigned int branchIndex = 0;
		/// second index, used by the at-most choice
		unsigned int moveIndex = 0;
		/// the disjuncts that can still be chosen
		std::vector<DagIndex> applicableOrEntries;
		/// the neighbours an at-most restriction may merge
		std::vector<DlCompletionTreeArc*> edgesToMerge;
		/// the reasons collected for this branch
		depSet_bdd branchDep;
		BranchingTag branchTag = btOr;

	public:
		/// advances to the next option of the choice
		void nextOption();
		/// the current disjunct of an Or choice
		DagIndex orCur() const { return applicableOrEntries[branchIndex]; }
	};

protected:
	// --- state (Kernel/Reasoner.cpp) ---
	TBox& tBox;
	DLDag& dlHeap;
	/// the TBox's ways out: asked once per ToDo entry (cheaply)
	TInterruption& interruption;
	/// individuals that get nominal nodes, in the order of their nominalIndex
	std::vector<TIndividual*> nominals;
	/// the node of each of them in this graph, by nominalIndex; not owned
	std::vector<DlCompletionTree*> nominalNodes;
	/// reflexive roles of the knowledge base
	std::vector<TRole*> reflexiveRoles;
	DlCompletionGraph graph;
	ToDoList* TODO;
	TKBFlags kbFlags;
	// a test runs on one thread: its processor time is this tester's work
	// alone, whatever other testers and kernels do meanwhile
	TsProcTimer satTimer{ TsProcTimer::Clock::threadCpu }, subTimer{ TsProcTimer::Clock::threadCpu };
	TSaveStack<BranchingContext> Stack;
	BranchingContext* curBC;
	/// current branching level; 1 at the start of a test
	unsigned int tryLevel;
	/// the roles of the DAG's functional restrictions (at-most 1 over TOP),
	/// as of a DAG of functionalRolesDagSize vertices
	std::vector<const TRole*> functionalRestrictionRoles;
	unsigned functionalRolesDagSize = 0;
	/// whether a functional restriction over R or a super-role of R exists in
	/// the DAG, so that a label may hold one
	bool mayHaveFunctionalAbove(const TRole* R);

	// statistics, all on one list; the order is the order of the report
	AccumulatedStatistic::List statistics;
	AccumulatedStatistic tacticOps{statistics}, naOps{statistics}, cnOps{statistics},
		singletonOps{statistics}, orOps{statistics}, andOps{statistics}, someOps{statistics},
		allOps{statistics}, funcOps{statistics}, leOps{statistics}, geOps{statistics}, nnOps{statistics},
		mergeOps{statistics}, stateSaves{statistics}, stateRestores{statistics}, nodeSaves{statistics},
		nodeRestores{statistics}, lookups{statistics}, setCompares{statistics}, cachedSat{statistics},
		cachedUnsat{statistics}, cachedFailures{statistics};

	DlCompletionTree* curNode;
	ConceptWDep curConcept;
	/// last node found directly blocked (lazy blocking)
	DlCompletionTree* dBlockedNode;
	/// last node found indirectly blocked
	DlCompletionTree* iBlockedNode;
	/// current use-mark value of DAG vertices
	TLabeller useLabel;
	/// the use marks of this tester, two per DAG vertex (positive, then
	/// negative): the tester's own, so that testers of one TBox running at
	/// once never overwrite each other's marks
	std::vector<unsigned> useMarks;
	static std::size_t useMarkIndex(DagIndex c)
	{
		return 2 * static_cast<std::size_t>(dagAbs(c)) + (c > 0 ? 0 : 1);
	}

	bool useSemanticBranching;
	bool useBackjumping;
	bool useLazyBlocking;
	bool useDagCache;	// read, not consulted
	/// a singleton concept was expanded in this test
	bool encounterSingleton;
	/// the value restrictions of the global concept and the states its
	/// epsilon moves reach at the same node (sorted); every node holds them
	std::vector<DagIndex> everywhereForalls;
	bool everywhereForallsKnown = false;
	/// run the data clash test whenever a concept enters a data node
	bool checkDataNode;

	/// label offset of curConcept in curNode
	int curOffset;

	/// a ToDo entry used up because its node was blocked, with the level it
	/// was taken at (a restore below that level puts the entry back itself)
	struct SkippedEntry
	{
		DlCompletionTree* node;
		int offset;
		unsigned int level;
		/// for an existential satisfied without a successor: the node that
		/// stands for the successor (see Kernel/SuccessorCover.cpp)
		DlCompletionTree* cover = nullptr;
	};
	/// skipped entries still waiting for their node to be unblocked
	std::vector<SkippedEntry> skippedEntries;
	/// a skipped entry the re-validation queued again, with the level it was
	/// queued at: a restore below that level takes the queued entry off the
	/// ToDo list again, so the skip must come back with it
	struct RequeuedSkip
	{
		SkippedEntry skip;
		unsigned int level;
	};
	/// requeued skips, by non-decreasing level
	std::vector<RequeuedSkip> requeuedSkips;

	/// scratch vectors, kept here so rules allocate nothing in steady state
	std::vector<DlCompletionTreeArc*> funcNeighbours;	// Func rule
	std::vector<DlCompletionTreeArc*> mergedEdges;	// Merge
	std::vector<DlCompletionTree*> unblockedScratch;	// re-validation of skipped entries
	std::vector<SkippedEntry> pendingSkips;	// re-validation of skipped entries

protected:
	// --- main loop, queueing, branching (Kernel/Reasoner.cpp) ---
	void readConfig(const ifOptionSet* options);
	/// the inner test: main loop plus the statistics of the run
	bool runSat();
	bool checkSatisfiability();
	tacticUsage commonTactic();
	tacticUsage commonTacticBody(const DLVertex& v);
	void resetSessionFlags();

	const DLVertex& vertexOf(DagIndex c) const { return dlHeap[c]; }
	DagTag tagOf(DagIndex c) const { return dlHeap[c].getTag(); }

	tacticUsage reportClash(const depSet_bdd& dep, const char* reason);
	tacticUsage correctCachedEntry(DlCompletionTree* n);

	// use marks
	void setUsed(DagIndex c);
	bool isUsed(DagIndex c) const;

	// branching protocol
	void save();
	void restore(unsigned int newTryLevel);
	void initBC(BranchingTag tag);
	void restoreBC();
	void updateBranchDep();
	void prepareBranchDep();
	tacticUsage useBranchDep();
	void determiniseBranchingOp();
	bool tunedRestore();
	bool backJumpedRestore();
	bool straightforwardRestore();

	// blocking short-cuts and re-validation of skipped entries
	bool isPIBlocked();
	bool recheckNodeDBlocked(const depSet_bdd& dep);
	/// the current entry is used up because its node is blocked
	void recordSkip(DlCompletionTree* cover = nullptr);
	/// the skips as they stood at LEVEL: later ones dropped, requeued ones
	/// whose requeue is undone put back
	void restoreSkips(unsigned int level);
	/// re-validates blocking and queues again every skipped entry whose node
	/// is not blocked any more; true if anything was queued
	bool requeueUnblockedEntries();

	// tracing hooks: write nothing
	void logStartEntry() const {}
	void logFinishEntry(tacticUsage) const {}
	void logNCEntry(const DlCompletionTree*, DagIndex, const depSet_bdd&, const char*) const {}
	void logClash(const DlCompletionTree*, DagIndex, const depSet_bdd&) const {}
	void writeRoot() const {}

public:
	// --- used by the rules (Kernel/Reasoner.cpp) ---
	tacticUsage addToDoEntry(DlCompletionTree* node, DagIndex c, const depSet_bdd& dep,
		const char* reason = nullptr);
	tacticUsage insertToDoEntry(DlCompletionTree* node, DagIndex c, const depSet_bdd& dep,
		DagTag tag, const char* reason = nullptr);
	addConceptResult tryAddConcept(const CGLabel& label, DagTag tag, DagIndex c, const depSet_bdd& dep);
	tacticUsage initNewNode(DlCompletionTree* node, const depSet_bdd& dep, DagIndex c);
	void addExistingToDoEntry(DlCompletionTree* node, int offset, const char* reason = nullptr);
	void redoNodeLabel(DlCompletionTree* node, const char* reason);
	void updateLevel(DlCompletionTree* node, const depSet_bdd& dep);

protected:
	// --- Boolean and quantifier rules (Kernel/Tactic.cpp) ---
	tacticUsage commonTacticBodyAnd(const DLVertex& v);
	tacticUsage commonTacticBodyOr(const DLVertex& v);
	tacticUsage commonTacticBodyId(const DLVertex& v);
	tacticUsage commonTacticBodySome(const DLVertex& v);
	tacticUsage commonTacticBodyAll(const DLVertex& v);
	tacticUsage commonTacticBodyAllSimple(const DLVertex& v);
	tacticUsage commonTacticBodyAllComplex(const DLVertex& v);
	int getOrType(const DLVertex& v);
	tacticUsage contOrProcessing();
	tacticUsage finOrProcessing();
	/// adds the complements of the disjuncts before LAST (when semantic
	/// branching is on)
	void processSemanticBranching(const BranchingContext* bc, unsigned int last, const depSet_bdd& dep);
	/// the Some rule's reuse of a functional neighbour Y over arc a for role R
	tacticUsage addRoleToFunctionalNeighbour(const TRole* R, DagIndex C, DlCompletionTreeArc* a,
		bool isPredEdge, const depSet_bdd& dep);

public:
	tacticUsage createNewEdge(const TRole* R, DagIndex C, const depSet_bdd& dep, unsigned int flags);

	// --- successors that need not be made (Kernel/SuccessorCover.cpp) ---
	/// what a new R-successor of x made for C would start with (C, the
	/// general axioms, the fillers of x's value restrictions over R) into
	/// start; false where a node standing for that successor would not do
	bool successorStart(const DlCompletionTree* x, const TRole* R, DagIndex C, std::vector<DagIndex>& start) const;
	/// a node of the graph that may stand for x's new R-successor for C, or null
	DlCompletionTree* findSuccessorCover(const DlCompletionTree* x, const TRole* R, DagIndex C);
	/// the cover of a covered skip as things stand now (the old one or a new
	/// one), or null when the existential needs its successor after all
	DlCompletionTree* recheckSuccessorCover(const SkippedEntry& s);
	/// scratch list of successorStart
	std::vector<DagIndex> successorStartScratch;
	/// the nodes of the finished graph with an existential a cover stands
	/// for, sorted: their arcs miss that edge, so no model summary may read
	/// their successors off their arcs (filled by collectCoveredNodes)
	std::vector<const DlCompletionTree*> coveredNodes;
	const std::vector<const DlCompletionTree*>& collectCoveredNodes();
	DlCompletionTreeArc* createOneNeighbour(const TRole* R, const depSet_bdd& dep,
		unsigned int level = DlCompletionTree::BlockableLevel);
	tacticUsage applySimpleAutomaton(DlCompletionTreeArc* arc, const RoleAutomaton& A, DagIndex C,
		const depSet_bdd& dep, const char* reason = nullptr);
	tacticUsage applyAutomaton(DlCompletionTreeArc* arc, const RoleAutomaton& A, unsigned int s,
		DagIndex c, const depSet_bdd& dep, const char* reason = nullptr);
	tacticUsage applyUniversalNR(DlCompletionTree* node, DlCompletionTreeArc* arc,
		const depSet_bdd& dep, unsigned int flags);

protected:
	// --- number restrictions and merging (Kernel/NumberTactic.cpp) ---
	tacticUsage commonTacticBodyLE(const DLVertex& v);
	tacticUsage commonTacticBodyFunc(const DLVertex& v);
	tacticUsage commonTacticBodyGE(const DLVertex& v);
	tacticUsage commonTacticBodyGEusual(const DLVertex& v);
	tacticUsage commonTacticBodyNN(const DLVertex& v);
	/// ≤ m R.C for the ≤ n R.C vertex AT_MOST_N; throws where it was not built
	DagIndex smallerAtMost(DagIndex atMostN, unsigned int m) const;
	bool isNNApplicable(const TRole* R, DagIndex C) const;
	/// whether no rule can tell R-successors of one at-least restriction apart
	bool successorsNeverCounted(const TRole* R, DagIndex atLeast) const;
	tacticUsage commonTacticBodyChoose(const TRole* R, DagIndex C);
	tacticUsage applyChooseRule(DlCompletionTree* node, DagIndex C);
	void findNeighbours(std::vector<DlCompletionTreeArc*>& arcs, const TRole* R, DagIndex C) const;
	tacticUsage createDifferentNeighbours(const TRole* R, DagIndex C, const depSet_bdd& dep,
		unsigned int m, unsigned int level);
	/// the clash reason of an at-most restriction also holds the reasons
	/// that made each neighbour count: its arc and its filler
	void addNeighbourReasons(const std::vector<DlCompletionTreeArc*>& arcs, DagIndex C);
	// arithmetic before counting neighbours one by one
	/// ≥ M R.C at curNode against the at-most restrictions of its label:
	/// ≤ k S.D with R ⊑ S, C ⊑ D known without a test and k < M clashes at
	/// once, before any neighbour is made
	tacticUsage checkAtLeastAgainstAtMost(const TRole* R, DagIndex C, unsigned int m);
	/// the same from the other side: ≤ K S.D at curNode against the at-least
	/// restrictions of its label, where one may stand for its successors
	tacticUsage checkAtMostAgainstAtLeast(const TRole* S, DagIndex D, unsigned int k);
	/// whether at-most vertex V may count the R-successors of ≥ M R.C
	bool atMostMayCount(const DLVertex& v, const TRole* R, DagIndex C, unsigned int m) const;
	/// some at-least restriction of the DAG needs more successors than the
	/// graph can hold (scans the vertices added since the last call)
	bool hugeAtLeastPossible();
	size_t hugeScanned = 1;
	bool hugeAtLeast = false;
	/// C ⊑ D follows from the DAG and the told subsumers alone
	bool fillerKnownBelow(DagIndex C, DagIndex D, unsigned int depth = 0) const;
	/// more than N of ARCS' nodes share one inequality mark: no merging can
	/// meet ≤ N; the marks' reasons join the branch's reasons
	bool tooManyDistinctNeighbours(const std::vector<DlCompletionTreeArc*>& arcs, unsigned int n);
	/// scratch of tooManyDistinctNeighbours: (mark, position of the arc)
	std::vector<std::pair<DagIndex, unsigned int>> markScratch;

public:
	tacticUsage Merge(DlCompletionTree* from, DlCompletionTree* to, const depSet_bdd& dep);

protected:
	// --- edge set-up and role properties (Kernel/EdgeSetup.cpp) ---
	tacticUsage initDomainOfNewEdge(DlCompletionTree* from, const depSet_bdd& dep, const TRole* R);
	tacticUsage initRangeOfNewEdge(DlCompletionTree* to, const depSet_bdd& dep, const TRole* R);
	tacticUsage addSingleDomain(DlCompletionTree* node, const depSet_bdd& dep, const TRole* R);
	tacticUsage addSingleRange(DlCompletionTree* node, const depSet_bdd& dep, const TRole* R);
	tacticUsage addFunctional(DlCompletionTree* node, const depSet_bdd& dep, const TRole* R);
	/// what an R-arc from `from` to `to` brings to its ends whatever made it:
	/// domains at the source, ranges at the target, R's functional
	/// restrictions at the source; true on a clash, `ret` collects the rest
	bool addRoleFactsToEnds(DlCompletionTree* from, DlCompletionTree* to, const depSet_bdd& dep,
		const TRole* R, tacticUsage& ret);
	tacticUsage commonTacticBodyIrrefl(const TRole* R);
	tacticUsage commonTacticBodySomeSelf(const TRole* R);
	tacticUsage checkIrreflexivity(DlCompletionTreeArc* arc, const TRole* R, const depSet_bdd& dep);
	bool checkDisjointRoleClash(DlCompletionTreeArc* arc, DlCompletionTree* to, const TRole* R,
		const depSet_bdd& dep);
	/// a role added to an existing arc: domain, range and functional
	/// restrictions of the role at both ends, every restriction of both ends
	/// over the arc
	tacticUsage setupAddedRole(DlCompletionTreeArc* arc, DlCompletionTree* from, const depSet_bdd& dep);

public:
	tacticUsage setupEdge(DlCompletionTreeArc* arc, DlCompletionTree* from, const depSet_bdd& dep,
		unsigned int flags);
	bool applyReflexiveRoles(DlCompletionTree* node, const depSet_bdd& dep);
	tacticUsage checkDisjointRoleClash(DlCompletionTree* from, DlCompletionTree* to, const TRole* R,
		const depSet_bdd& dep);

protected:
	// --- nominals (Kernel/NominalReasoner.cpp) ---
	/// forgets the nominal cloud when the graph is restored below the level
	/// it was built at
	class TNominalCloudRestorer : public TRestorer
	{
	protected:
		DlSatTester* tester;

	public:
		explicit TNominalCloudRestorer(DlSatTester* t) : tester(t) {}
		void restore() override { tester->clearNominalCloud(); }
	};

	void initNominalVector();
	void clearNominalCloud();
	/// the node of IND in this tester's graph (null before the cloud is
	/// built); EKerrow for an individual this tester has no place for
	DlCompletionTree*& nodeOf(const TIndividual* ind);
	DlCompletionTree* nodeOf(const TIndividual* ind) const
	{
		return const_cast<DlSatTester*>(this)->nodeOf(ind);
	}
	/// nodes for every individual, their role assertions and inequalities;
	/// true on a clash
	bool initNominalCloud(const depSet_bdd& dep);
	bool initNominalCloud() { return initNominalCloud(curConcept.depSet); }
	bool initNominalNode(TIndividual* nom, const depSet_bdd& dep);
	bool initRelatedNominals(const TRelated* rel);
	/// makes sure NOM has a node; true on a clash
	bool ensureNominalCloud(TIndividual* nom);
	void registerNominalCache(TIndividual* nom);
	tacticUsage commonTacticBodySingleton(const DLVertex& v);
	tacticUsage commonTacticBodyValue(const TRole* R, const TIndividual* nom);

	// --- keys (Kernel/KeyRule.cpp) ---
	/// the key rule, run when the ToDo list is empty: utDone when it chose
	/// a key class or merged two individuals, utClash on a clash,
	/// utUnusable when every key holds in the graph
	tacticUsage applyKeyRules();
	tacticUsage applyKey(const TKey& key);
	/// the key for one pair of nodes of named individuals
	tacticUsage applyKeyPair(const TKey& key, DlCompletionTree* x, DlCompletionTree* y);
	/// opens the choice ¬C, then C, for NODE
	tacticUsage chooseKeyClass(DlCompletionTree* node, DagIndex C);
	/// the last option of a key-class choice, after a restore
	tacticUsage resumeKeyChoice();
	/// X and Y share a named filler for every object property of KEY and a
	/// value for every data property; DEP gets the reasons
	bool keyFillersAgree(const TKey& key, const DlCompletionTree* x, const DlCompletionTree* y,
		depSet_bdd& dep);
	/// the named fillers of NODE for R (along paths R's automaton accepts
	/// for a role that is not simple), each with its reasons
	void collectObjectFillers(const DlCompletionTree* node, const TRole* R,
		std::vector<std::pair<const DlCompletionTree*, depSet_bdd>>& fillers) const;
	void collectDataValues(const DlCompletionTree* node, const TRole* D,
		std::vector<std::pair<const TDataEntry*, depSet_bdd>>& values) const;
	/// keyNodes: the nodes of the named individuals, each once
	void collectKeyNodes();
	bool isKeyNode(const DlCompletionTree* node) const;
	std::vector<DlCompletionTree*> keyNodes;
	std::unordered_set<const DlCompletionTree*> keyNodeSet;
	std::vector<std::pair<const TDataEntry*, depSet_bdd>> keyValuesX, keyValuesY;
	std::vector<std::pair<const DlCompletionTree*, depSet_bdd>> keyFillersX, keyFillersY;

	// --- kept model of the ABox (Kernel/ABoxModel.cpp) ---
	/// false in a tester whose graph outlives other testers' runs: their
	/// use marks overwrite this tester's, so labels are always searched
	bool trustUseMarks = true;
	/// a disjunction tries its named concepts last, so that a model names
	/// as few concepts as it can: a name then shows in a label where it is
	/// forced, and a test of its negation settles on the model more often
	bool namedDisjunctsLast = false;
	/// a disjunction tries its disjuncts last to first (the second kept
	/// model of the ABox)
	bool reversedDisjuncts = false;
	/// the branching level the kept model was completed at; 0 when none
	unsigned int modelLevel = 0;
	/// the skipped entries of the kept model
	std::vector<SkippedEntry> modelSkips;
	/// re-validations of blocked nodes above the kept model, ever
	unsigned int nModelRequeues = 0;
	/// the main loop above the kept model: a clash that reaches FLOOR ends it
	ModelAnswer runAboveLevel(unsigned int floor);
	/// the answer of a clash that reached FLOOR
	ModelAnswer answerOfClash(unsigned int floor);
	/// the node the running question was put on
	const DlCompletionTree* questionNode = nullptr;
	/// the one choice an open question rested on
	ModelOpenChoice openChoice;
	/// openChoice from the levels below the question a clash rests on
	void noteOpenChoice(const depSet_bdd& below);
	/// back to the kept model after a test
	void restoreABoxModel(bool skipsChanged);

	// --- data nodes (Kernel/DataTactic.cpp) ---
	/// the clash test of a data node: its whole label must leave a value,
	/// and it and its sibling data nodes must find values that differ where
	/// inequalities or disjoint data roles ask for it
	tacticUsage checkDataClash(DlCompletionTree* Node);
	/// the values a data concept allows (C < 0: the complement), exact;
	/// EKerrow naming a concept that is no data range
	const DataValueSet& dataValuesOf(DagIndex c);
	/// the values NODE's label allows; DEP collects the label's reasons
	DataValueSet dataValuesOfNode(const DlCompletionTree* node, depSet_bdd& dep);
	/// the data siblings of NODE must take distinct values where asked
	tacticUsage checkDistinctDataValues(DlCompletionTree* Node);

	/// dataValuesOf per data concept, both polarities; vertices never change
	std::unordered_map<DagIndex, DataValueSet> dataValueCache;

	// --- model caches (Kernel/ReasonerCache.cpp) ---
	tacticUsage tryCacheNode(DlCompletionTree* node);
	tacticUsage processCacheResult(modelCacheState state);
	tacticUsage processCacheResultCompletely(modelCacheState state, DlCompletionTree* node);
	/// the clash reason of a node closed by its caches: its whole label
	void generateCacheClashLevel(DlCompletionTree* node);
	/// builds ahead the caches the test of P is likely to need
	void prepareCascadedCache(DagIndex p);
	void cascadeFill(DagIndex x);
	bool isCascadeInProcess(DagIndex p) const;
	/// every concept of LABEL has a cache free of nominals; clears
	/// ALLSHALLOW when one of them summarises edges
	bool labelCachesUsable(const CWDArray& label, bool& allShallow) const;
	modelCacheState mergeLabelCaches(const CWDArray& label);
	modelCacheState mergeSimpleLabelCaches(const CWDArray& label);
	/// the name at position I of LABEL holds in the model of another
	/// concept's cache that is not left out
	bool coveredByOtherCache(const CWDArray& label, unsigned i) const;

	// ---- models of a root's neighbours (Kernel/NeighbourModels.cpp) ----
	/// keeps in CACHE the models of ROOT's neighbours, and of theirs
	void recordNeighbourModels(modelCacheVask& cache, const DlCompletionTree* root);
	/// the summary of the model of NODE, a neighbour of FROM in a finished
	/// graph, with the neighbours of NODE's own model when DEPTH allows; or none
	std::shared_ptr<const modelCacheVask> summariseNeighbour(const DlCompletionTree* node,
		const DlCompletionTree* from, unsigned depth);
	/// NODE's arcs as neighbours without models
	void addArcNeighbours(modelCacheVask& summary, const DlCompletionTree* node);
	bool modelTakes(const modelCacheVask& model, DagIndex c, unsigned depth);
	bool neighboursTakeForall(const modelCacheVask& model, DagIndex forall, unsigned depth);
	/// what value restriction V (at index SELF) puts on a neighbour over an
	/// arc of role S, added to ADDED
	void forallAdmissions(const DLVertex& v, DagIndex self, const TRole* S, std::vector<DagIndex>& added) const;

	/// scratch summaries of tryCacheNode, reused so that caching a node
	/// allocates nothing in steady state
	modelCacheVask nodeCache{false};
	modelCacheVask arcCache{false};
	/// per position of a simple label: its cache is left out of the merge
	std::vector<char> cacheSkipped;
	/// concepts whose caches are being prepared, innermost last
	std::vector<DagIndex> cascadeInProcess;
	/// concepts the current cascade has already walked from
	std::unordered_set<DagIndex> cascadeWalked;
	/// labels of fully expanded nodes of earlier satisfiable tests
	SatLabelCache satLabels;
	/// the DAG's cut count when satLabels was last valid
	unsigned satLabelsDagCuts = 0;
	unsigned cascadeDepth = 0;

public:
	DlSatTester(TBox& tbox, const ifOptionSet* options);
	/// a tester of TBOX that stops through STOP and takes what its queries
	/// allow from FLAGS (both outlive the tester), not from the TBox's own:
	/// one of the testers of a parallel classification
	DlSatTester(TBox& tbox, const ifOptionSet* options, TInterruption& stop, DlSessionFlags& flags);
	DlSatTester(const DlSatTester&) = delete;
	DlSatTester& operator=(const DlSatTester&) = delete;
	~DlSatTester();

	/// true when p ⊓ q is satisfiable
	bool runSat(DagIndex p, DagIndex q);
	/// resets the tester for a new test
	void clear();

	void initToDoPrioritiesSat(const ifOptionSet* options);
	void initToDoPrioritiesSub(const ifOptionSet* options);

	/// consistency of a knowledge base with individuals
	bool consistentNominalCloud();
	/// model caches (Kernel/ReasonerCache.cpp); the caller owns the result,
	/// except for fillsCache, whose cache the DAG keeps
	modelCacheInterface* createModelCache(DagIndex p);
	modelCacheInterface* createModelCache(const DlCompletionTree* node);
	modelCacheInterface* createCache(DagIndex p);
	const std::vector<DagIndex>& globalForalls();
	modelCacheInterface* fillsCache(DagIndex p);
	/// whether the model kept in MODEL (a satisfiability test's root with
	/// its neighbours) extends to one where C holds at the root as well;
	/// false when unsure (Kernel/NeighbourModels.cpp)
	bool modelTakes(const modelCacheInterface* model, DagIndex c);

	/// the graph of the last test, for inspection and printing
	const DlCompletionGraph& getGraph() const { return graph; }

	// --- one kept model of the ABox (Kernel/ABoxModel.cpp) ---
	/// completes the ABox once and keeps the completed graph for
	/// testOnABoxModel; false when the ABox is inconsistent. The tester
	/// must be used for nothing else afterwards. REVERSED: every
	/// disjunction tries its disjuncts in the other order, so the model
	/// decides the choices another model left open the other way
	bool buildABoxModel(bool reversed = false);
	/// whether the kept model extends with C added to the node of NOM;
	/// the model is restored afterwards
	ModelAnswer testOnABoxModel(const TIndividual* nom, DagIndex C);
	/// the one choice the last question of testOnABoxModel rested on
	const ModelOpenChoice& lastOpenChoice() const { return openChoice; }
	/// the node of NOM in the kept model, after merges: individuals with
	/// different nodes there are not entailed to be equal
	const DlCompletionTree* modelNodeOf(const TIndividual* nom);
	/// the node of IND in this tester's graph as it stands (null before
	/// the nominal cloud is built)
	const DlCompletionTree* individualNode(const TIndividual* ind) const { return nodeOf(ind); }

	void logStatisticData(std::ostream& o, bool useLocal) const;
	float printReasoningTime(std::ostream& o) const;
	void writeTotalStatistic(std::ostream& o);
};

#endif
