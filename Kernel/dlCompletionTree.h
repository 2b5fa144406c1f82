// A node of the completion graph: one individual of the model under
// construction, with its label, its arcs to predecessors and successors, the
// inequality relation used by number restrictions, its blocking status and
// the state needed to undo its changes level by level.
//
// Blocking status (dBlocker, iBlocker, affected) is kept exact across
// backtracking: every change of it made while a branching level is open is
// written to the running graph's DlBlockingLog and undone by the graph's
// restore. A node whose blocking ends (directly or because the node above it
// stopped being blocked) is reported in the log's list of unblocked nodes: the
// generating rules it skipped while blocked were used up, so the tester must
// queue its label again (DlCompletionGraph::takeUnblockedNodes).
#ifndef KERROW_DLCOMPLETIONTREE_H
#define KERROW_DLCOMPLETIONTREE_H

#include <cstdint>
#include <ostream>
#include <vector>

#include "CGLabel.h"
#include "ConceptWDep.h"
#include "depSet_bdd.h"
#include "dlCompletionTreeArc.h"
#include "dlNodeSession.h"
#include "tRestorer.h"
#include "tSaveList.h"

class DLDag;
class SatLabelCache;
class TRole;
class DlCompletionTree;

/// bookkeeping of one graph that node operations report to: undo records of
/// blocking-status changes and the nodes whose blocking ended
struct DlBlockingLog
{
	struct Change
	{
		DlCompletionTree* node;
		DlCompletionTree* dBlocker;
		DlCompletionTree* iBlocker;
		bool affected;
	};
	/// old status values, oldest first; recorded only while a level is open
	std::vector<Change> changes;
	/// whether a save exists to go back to
	bool recording = false;
	/// nodes that stopped being blocked; those from unblockedStart on are
	/// not taken by the tester yet. Both ends follow the branching levels.
	std::vector<DlCompletionTree*> unblocked;
	unsigned unblockedStart = 0;
	/// nodes that got a direct blocker, for the final re-validation
	std::vector<DlCompletionTree*> directlyBlocked;
	/// the graph's node pool (node i has id i): the candidates of anywhere
	/// blocking; not touched by clear()
	const std::vector<DlCompletionTree*>* nodes = nullptr;
	/// how many nodes of the pool are in use; not touched by clear()
	const unsigned* nodesInUse = nullptr;
	/// the holders of simple concepts: for concept c (at slot holderSlot(c)),
	/// the ids of blockable nodes that took c into their label, so that an
	/// anywhere blocker is looked for among the nodes sharing a concept
	/// instead of among all. Entries are hints: a restore does not remove
	/// them, so every candidate is checked in full.
	std::vector<std::vector<unsigned>> holders;
	/// the slots of holders that are not empty
	std::vector<unsigned> usedHolderSlots;

	static unsigned holderSlot(DagIndex c)
	{
		return 2 * static_cast<unsigned>(c < 0 ? -c : c) + (c < 0 ? 1 : 0);
	}
	/// the holder list of c, or null when no node took c
	const std::vector<unsigned>* holdersOf(DagIndex c) const
	{
		const unsigned slot = holderSlot(c);
		return slot < holders.size() && !holders[slot].empty() ? &holders[slot] : nullptr;
	}
	/// records that node id took c
	void addHolder(DagIndex c, unsigned id);

	void clear()
	{
		changes.clear();
		recording = false;
		unblocked.clear();
		unblockedStart = 0;
		directlyBlocked.clear();
		for (unsigned slot : usedHolderSlots)
			holders[slot].clear();
		usedHolderSlots.clear();
	}
};

class DlCompletionTree
{
	friend class DlCompletionGraph;

public:
	/// nominal level of an ordinary, blockable node
	static constexpr std::uint16_t BlockableLevel = 0xFFFF;

	/// what a lazy per-level save records
	struct SaveState
	{
		unsigned curLevel = 0;
		unsigned nParents = 0;
		unsigned nChildren = 0;
		CGLabel::SaveState labelState;
		bool cached = false;
	};

	/// undoes a purge: puts back the old pBlocker and pDep
	class UnPurge : public TRestorer
	{
		DlCompletionTree* node;
		DlCompletionTree* pBlocker;
		depSet_bdd pDep;

	public:
		UnPurge(DlCompletionTree* n, DlCompletionTree* b, const depSet_bdd& d) : node(n), pBlocker(b), pDep(d) {}
		void restore() override
		{
			node->pBlocker = pBlocker;
			node->pDep = pDep;
		}
	};

	/// undoes inequality entries taken over in a merge
	class IRRestorer : public TRestorer
	{
		DlCompletionTree* node;
		unsigned size;

	public:
		IRRestorer(DlCompletionTree* n, unsigned s) : node(n), size(s) {}
		void restore() override { node->IR.restore(size, 0); }
	};

	typedef std::vector<DlCompletionTreeArc*> ArcVector;
	typedef ArcVector::const_iterator const_edge_iterator;

protected:
	CGLabel label;
	/// inequality relation: (IR number, reason); nodes sharing a number must
	/// stay different
	CWDArray IR;
	/// arcs to predecessors; the first leads to the node that created this one
	ArcVector parents;
	/// arcs to successors
	ArcVector children;
	/// saved states, newest first
	TSaveList<SaveState> saves;
	/// index in the graph's node pool; fixed for the object's life
	unsigned id;
	/// BlockableLevel for an ordinary node, else the nominal level
	std::uint16_t nominalLevel = BlockableLevel;
	/// the node that blocks this one directly
	DlCompletionTree* dBlocker = nullptr;
	/// the directly blocked ancestor through which this node is blocked
	DlCompletionTree* iBlocker = nullptr;
	/// the node this one was merged into
	DlCompletionTree* pBlocker = nullptr;
	/// reason of the merge; kept for nominal nodes only
	depSet_bdd pDep;
	/// level of the latest save, or the level the node was made at
	unsigned curLevel = 0;
	bool cached = false;
	bool dataNode = false;
	/// the blocking status must be recomputed
	bool affected = true;
	/// visit mark of the successor walks (compared with the session's walkLabel)
	mutable unsigned walkMark = 0;
	/// what this node shares with the other nodes of its graph
	DlNodeSession* session;

protected:
	// ---- blocking status bookkeeping (Kernel/Blocking.cpp) ----
	/// the only writer of dBlocker, iBlocker and affected: records the old
	/// values while a level is open
	void setBlockStatus(DlCompletionTree* d, DlCompletionTree* i, bool a);
	void setDBlocker(DlCompletionTree* d) { setBlockStatus(d, iBlocker, affected); }
	void setIBlocker(DlCompletionTree* i) { setBlockStatus(dBlocker, i, affected); }
	void setAffectedFlag(bool a) { setBlockStatus(dBlocker, iBlocker, a); }
	/// ends this node's direct blocking; reports it and the nodes below that
	/// were blocked through it
	void clearDBlocker();
	/// ends indirect blocking through b in this node's subtree
	void releaseIBlockedBelow(DlCompletionTree* b);
	void reportUnblocked(DlCompletionTree* node) const;
	/// re-validates a direct blocker after a label change; a node that lost
	/// it looks for another
	void recheckDBlocker();
	/// whether w may still block this node: its label is being completed
	/// (it is not merged away, closed by caches or blocked through an
	/// ancestor), and a blocker that is not an ancestor is older than this
	/// node, so that blocks never form a cycle
	bool isUsableBlocker(const DlCompletionTree* w) const;
	/// an earlier node, not an ancestor, that blocks this one: only where the
	/// session allows anywhere blocking, else null
	DlCompletionTree* findAnywhereBlocker() const;
	/// whether w may block this node from anywhere in the graph
	bool isAnywhereBlockerCandidate(const DlCompletionTree* w) const;
	/// the shortest holder list of the first concepts of the simple label,
	/// its concept in key; null when some concept has no holder (or the
	/// simple label holds nothing but TOP)
	const std::vector<unsigned>* shortestHolderList(DagIndex& key) const;
	DlCompletionTree* findAnywhereBlockerAmongHolders(const std::vector<unsigned>& list, DagIndex key) const;
	/// the earlier nodes, newest first, for a label without simple concepts
	DlCompletionTree* findAnywhereBlockerByScan() const;

	// the parts of the pairwise test
	/// x's parent, the target of the first parent arc
	const DlCompletionTree* xParent() const { return parents.front()->getArcEnd(); }
	bool hasParentNeighbour(const TRole* R) const;
	unsigned countLabelledSuccessors(const TRole* R, DagIndex C, unsigned limit) const;

	// existential shortcut helpers
	bool isNSomeApplicable(const TRole* R, DagIndex C) const;
	bool isTSomeApplicable(const TRole* R, DagIndex C) const;

public:
	DlCompletionTree(unsigned nodeId, DlNodeSession& graphSession) : id(nodeId), session(&graphSession) {}
	DlCompletionTree(const DlCompletionTree&) = delete;
	DlCompletionTree& operator=(const DlCompletionTree&) = delete;

	/// prepares a pooled node for use at level
	void init(unsigned level);

	// ---- plain accessors ----
	unsigned getId() const { return id; }
	std::uint16_t getNominalLevel() const { return nominalLevel; }
	void setNominalLevel(unsigned level) { nominalLevel = static_cast<std::uint16_t>(level); }
	bool isNominalNode() const { return nominalLevel != BlockableLevel; }
	bool isBlockableNode() const { return nominalLevel == BlockableLevel; }
	bool isDataNode() const { return dataNode; }
	void setDataNode(bool value = true) { dataNode = value; }
	bool isCached() const { return cached; }
	void setCached(bool value) { cached = value; }
	bool isAffected() const { return affected; }
	unsigned getCurLevel() const { return curLevel; }

	const CGLabel& getLabel() const { return label; }
	CGLabel& getLabel() { return label; }
	const ArcVector& getParents() const { return parents; }
	const ArcVector& getChildren() const { return children; }
	const CWDArray& getIR() const { return IR; }

	// ---- level-based saving (the graph calls these lazily) ----
	/// whether the node has not been saved at level yet
	bool needSave(unsigned level) const { return curLevel < level; }
	void save(unsigned level);
	void restore(unsigned level);

	/// appends the concept; then keeps the blocking status up to date
	void addConcept(const ConceptWDep& p, DagTag tag) { addConcept(p.conceptIndex, p.depSet, tag); }
	void addConcept(DagIndex c, const depSet_bdd& dep, DagTag tag);

	// ---- inequality relation; true means a clash (reason in CWDArray::clashSet) ----
	bool initIR(unsigned n, const depSet_bdd& dep);
	bool inIRwithC(const ConceptWDep& entry, const depSet_bdd& dep) const;
	bool nonMergable(const DlCompletionTree* other, const depSet_bdd& dep) const;
	/// takes over other's inequalities (other is merged into this node)
	TRestorer* updateIR(const DlCompletionTree* other, const depSet_bdd& dep);

	// ---- merging ----
	TRestorer* setPBlocked(DlCompletionTree* node, const depSet_bdd& dep);
	bool isPBlocked() const { return pBlocker != nullptr; }
	DlCompletionTree* getPBlocker() const { return pBlocker; }
	const depSet_bdd& getPurgeDep() const { return pDep; }
	DlCompletionTree* resolvePBlocker();
	DlCompletionTree* resolvePBlocker(depSet_bdd& dep);

	// ---- tree navigation ----
	bool hasParent() const { return !parents.empty() && parents.front()->getArcEnd() != this; }
	DlCompletionTree* getParentNode() const { return parents.front()->getArcEnd(); }
	bool isParentArcLabelled(const TRole* R) const;
	DlCompletionTreeArc* getEdgeLabelled(const TRole* R, const DlCompletionTree* node, bool isPredEdge) const;
	DlCompletionTreeArc* getParentEdgeLabelled(const TRole* R, const DlCompletionTree* node) const
		{ return getEdgeLabelled(R, node, true); }
	DlCompletionTreeArc* getChildEdgeLabelled(const TRole* R, const DlCompletionTree* node) const
		{ return getEdgeLabelled(R, node, false); }

	// ---- existential shortcut: some R-neighbour already has C ----
	bool isSomeApplicable(const TRole* R, DagIndex C) const;
	bool isTSuccLabelled(const TRole* R, DagIndex C) const;
	bool isTPredLabelled(const TRole* R, DagIndex C, const DlCompletionTree* from) const;

	// ---- blocking (Kernel/Blocking.cpp) ----
	bool isBlocked() const { return dBlocker != nullptr || iBlocker != nullptr; }
	bool isDBlocked() const { return dBlocker != nullptr; }
	bool isIBlocked() const { return iBlocker != nullptr; }
	DlCompletionTree* getDBlocker() const { return dBlocker; }
	DlCompletionTree* getIBlocker() const { return iBlocker; }

	bool isBlockedBy(const DlCompletionTree* w) const;
	bool isBlockedBy_SHIQ_ob(const DlCompletionTree* w) const;
	bool isCommonlyBlockedBy(const DlCompletionTree* w) const;
	bool isCBlockedBy(const DlCompletionTree* w) const;
	bool isABlockedBy(const DlCompletionTree* w) const;
	/// the value restriction at index p of w's label (tag dtAll) holds for x's parent
	bool B2(DagIndex p) const;
	bool B3(const DlCompletionTree* w, unsigned n, const TRole* R, DagIndex C) const;
	bool B4(const DlCompletionTree* w, unsigned m, const TRole* R, DagIndex C) const;
	bool B5(const TRole* R, DagIndex C) const;
	bool B6(const TRole* R, DagIndex C) const;

	void findDBlocker();
	void setIBlocked(DlCompletionTree* b);
	void propagateIBlockedStatus(DlCompletionTree* b);
	void updateBlockedStatus();
	void setAffected();
	void updateDBlockedStatus();
	void updateIBlockedStatus();

	void logNodeDBlocked() const {}
	void logNodeIBlocked() const {}
	void logNodePBlocked() const {}

	// ---- order and output ----
	/// nominal nodes first (by level), then by id
	bool operator<(const DlCompletionTree& other) const
	{
		return nominalLevel != other.nominalLevel ? nominalLevel < other.nominalLevel : id < other.id;
	}
	void PrintBody(std::ostream& o) const;
	void logNodeBStatus(std::ostream& o) const;
	void logNode() const;
};

#endif
