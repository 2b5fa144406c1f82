// The completion graph of one satisfiability test: pooled nodes joined by
// pooled arc pairs, rooted at node 0. Nothing is freed during a test; saving a
// branching level pushes one small record, nodes save themselves lazily on
// their first change at a level, rare changes register undo actions, and
// restoring touches only what changed since the level.
#ifndef KERROW_DLCOMPLETIONGRAPH_H
#define KERROW_DLCOMPLETIONGRAPH_H

#include <ostream>
#include <vector>

#include "DeletelessAllocator.h"
#include "Interruption.h"
#include "depSet_bdd.h"
#include "dlCompletionTree.h"
#include "dlCompletionTreeArc.h"
#include "tRareSaveStack.h"
#include "tSaveStack.h"

class DLDag;
class TRole;

class DlCompletionGraph
{
public:
	/// what a save records
	struct SaveState
	{
		/// endUsed at the save
		unsigned nNodes = 0;
		/// size of savedNodes at the save
		unsigned nSavedNodes = 0;
		/// size of the blocking log's change list at the save
		unsigned nBlockChanges = 0;
		/// size of the blocking log's list of directly blocked nodes
		unsigned nDirectlyBlocked = 0;
		/// the blocking log's unblocked nodes: first untaken and end
		unsigned unblockedStart = 0;
		unsigned unblockedEnd = 0;
	};

protected:
	DeletelessAllocator<DlCompletionTreeArc> arcPool;
	/// owned node objects; the node at index i has id i
	std::vector<DlCompletionTree*> nodePool;
	/// nodes saved since clear(), in order of saving
	std::vector<DlCompletionTree*> savedNodes;
	unsigned nextNodeId = 0;
	/// nodes in use: those below this index
	unsigned endUsed = 0;
	unsigned branchingLevel = 1;
	/// the tester's ways out: the memory budget is asked as nodes are taken
	TInterruption* interruption = nullptr;
	/// the last IR number handed out
	unsigned irLevel = 0;
	TRareSaveStack rareStack;
	TSaveStack<SaveState> saveStack;
	unsigned nNodeSaves = 0;
	unsigned nNodeRestores = 0;

	/// what the nodes share; every node of the pool points to it
	DlNodeSession session;
	/// blocking bookkeeping of this graph
	DlBlockingLog blockingLog;
	/// pending nodes of Purge, kept to avoid allocating per merge
	std::vector<DlCompletionTree*> purgeWalk;

	/// printing marks: one per node id, and the depth of the node printed
	mutable std::vector<bool> CGPFlag;
	mutable unsigned CGPIndent = 0;

protected:
	void growNodePool();
	DlCompletionTreeArc* createEdgePair(DlCompletionTree* from, DlCompletionTree* to, bool isPredEdge,
		const TRole* R, const depSet_bdd& dep);
	void pushRare(TRestorer* p)
	{
		if (p != nullptr)
			rareStack.push(branchingLevel, p);
	}
	void undoBlockingChanges(unsigned toSize);

	void PrintNode(const DlCompletionTree* node, std::ostream& o) const;
	void PrintIndent(std::ostream& o) const;

public:
	/// n node objects at once (any positive n)
	explicit DlCompletionGraph(unsigned n = 1);
	DlCompletionGraph(const DlCompletionGraph&) = delete;
	DlCompletionGraph& operator=(const DlCompletionGraph&) = delete;
	~DlCompletionGraph();

	/// the DAG the pairwise blocking test reads and the blocking mode
	void setBlockingContext(const DLDag* dag, bool useLazyBlocking);
	/// what the current query allows blocking to do: FLAGS stay the owner's
	/// and are read live (null: the graph's own flags again)
	void useSessionFlags(DlSessionFlags* flags) { session.flags = flags ? flags : &session.ownFlags; }
	DlSessionFlags& sessionFlags() { return *session.flags; }
	const DlSessionFlags& sessionFlags() const { return *session.flags; }
	/// labels found satisfiable in earlier tests that may block (null: none)
	void setSatLabels(SatLabelCache* labels) { session.satLabels = labels; }
	/// label comparisons of blocking tests since the last new root
	unsigned getNSetCompareOps() const { return session.nSetCompareOps; }
	DlBlockingStat& getBlockingStat() { return session.stat; }
	/// the memory budget of STOP (not owned) is checked as the graph grows
	void setInterruption(TInterruption* stop) { interruption = stop; }

	/// ready for a new test: one fresh root at level 1
	void clear();
	DlCompletionTree* initRoot();
	DlCompletionTree* getRoot() const { return nodePool[0]; }
	/// node 0 through its merge chain
	DlCompletionTree* getActualRoot() const { return nodePool[0]->resolvePBlocker(); }
	DlCompletionTree* getNewNode();
	/// a fresh number for a group of nodes that must stay different
	unsigned getNewIRLevel() { return ++irLevel; }

	// ---- edges ----
	DlCompletionTreeArc* createEdge(DlCompletionTree* from, DlCompletionTree* to, bool isPredEdge,
		const TRole* R, const depSet_bdd& dep);
	DlCompletionTreeArc* createNeighbour(DlCompletionTree* from, bool isPredEdge, const TRole* R,
		const depSet_bdd& dep)
		{ return createEdge(from, getNewNode(), isPredEdge, R, dep); }
	/// the arc from -> to carrying R: an existing one gets dep added
	DlCompletionTreeArc* addRoleLabel(DlCompletionTree* from, DlCompletionTree* to, bool isPredEdge,
		const TRole* R, const depSet_bdd& dep);
	void invalidateEdge(DlCompletionTreeArc* arc) { pushRare(arc->save()); }
	void updateIR(DlCompletionTree* node, const DlCompletionTree* other, const depSet_bdd& dep)
		{ pushRare(node->updateIR(other, dep)); }
	/// an undo action of the caller's, run when the graph is restored below
	/// the current level; takes ownership of p
	void addRestorer(TRestorer* p) { pushRare(p); }

	// ---- merging ----
	/// the arc that replaces arc (of the node merged away) at node, or null
	DlCompletionTreeArc* moveEdge(DlCompletionTree* node, DlCompletionTreeArc* arc, bool isPredEdge,
		const depSet_bdd& dep);
	/// moves from's arcs to to and purges from; edges gets the arcs made or
	/// updated at to. A loop at from becomes a loop at to (with dep added), and
	/// is reported in edges like any other moved arc.
	void Merge(DlCompletionTree* from, DlCompletionTree* to, const depSet_bdd& dep,
		std::vector<DlCompletionTreeArc*>& edges);
	void Purge(DlCompletionTree* node, DlCompletionTree* root, const depSet_bdd& dep);

	// ---- levels ----
	void saveNode(DlCompletionTree* node, unsigned level);
	void restoreNode(DlCompletionTree* node, unsigned level);
	void save();
	void restore(unsigned level);
	unsigned getBranchingLevel() const { return branchingLevel; }

	// ---- blocking maintenance for the tester ----
	/// moves the nodes whose blocking ended since the last call into out
	/// (appended); the tester queues each one's label again. Nodes are
	/// reported once per unblocking; purged nodes are skipped.
	void takeUnblockedNodes(std::vector<DlCompletionTree*>& out);
	bool hasUnblockedNodes() const { return blockingLog.unblockedStart < blockingLog.unblocked.size(); }
	/// re-validates every directly blocked node in use (blocking may depend on
	/// the labels of the blocker's successors, which do not mark the blocked
	/// node); true when some node got unblocked, to be taken with
	/// takeUnblockedNodes. The tester calls it before it answers satisfiable.
	bool recheckBlockedNodes();
	/// a node in use, expanded or to be expanded (not blocked, merged away,
	/// cached, nominal or data; directly blocked only when allowDBlocked),
	/// whose label holds every one of concepts, the first of them a simple
	/// one; null when the holders of the first show none. Needs the holder
	/// lists, kept only with anywhere blocking.
	DlCompletionTree* findCoveringNode(const std::vector<DagIndex>& concepts, bool allowDBlocked) const;

	// ---- statistics and output ----
	unsigned maxSize() const { return static_cast<unsigned>(nodePool.size()); }
	unsigned size() const { return endUsed; }
	DlCompletionTree* getNode(unsigned i) const { return nodePool[i]; }
	unsigned getNNodeSaves() const { return nNodeSaves; }
	unsigned getNNodeRestores() const { return nNodeRestores; }
	void Print(std::ostream& o) const;
};

#endif
