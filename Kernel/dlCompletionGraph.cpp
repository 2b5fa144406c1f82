/*
 * Keeps the nodes and arcs of a completion graph and can take them back to an earlier branching
 * level. Nodes come from a pool whose first endUsed entries are in use; dropping nodes just lowers
 * that count, and getNewNode initialises them again on reuse. save() records sizes and counters
 * and raises the level, saveNode copies a node before its first change at a level, and restore()
 * unwinds both together with the blocking log. Merging moves the arcs of one node to another and
 * then purges what is left.
 */
#include "dlCompletionGraph.h"

#include <algorithm>

#include "tRole.h"

// The blocking log gets pointers to this graph's own pool and counter, so it sees later growth and
// restores without being told.
DlCompletionGraph::DlCompletionGraph(unsigned n)
{
	kr_assert(n > 0);
	session.blockingLog = &blockingLog;
	blockingLog.nodes = &nodePool;
	blockingLog.nodesInUse = &endUsed;
	for (unsigned i = 0; i < n; ++i)
		nodePool.push_back(new DlCompletionTree(nextNodeId++, session));
	initRoot();
}

DlCompletionGraph::~DlCompletionGraph()
{
	// The whole pool is owned here, including the nodes beyond endUsed.
	for (DlCompletionTree* p : nodePool)
		delete p;
}

void DlCompletionGraph::setBlockingContext(const DLDag* dag, bool useLazyBlocking)
{
	session.dag = dag;
	session.lazyBlocking = useLazyBlocking;
}

// Nodes stay allocated for reuse. endUsed and branchingLevel must be reset before initRoot(),
// which asserts an empty graph and creates the root at the current level.
void DlCompletionGraph::clear()
{
	arcPool.clear();
	endUsed = 0;
	branchingLevel = 1;
	irLevel = 0;
	rareStack.clear();
	saveStack.clear();
	savedNodes.clear();
	nNodeSaves = 0;
	nNodeRestores = 0;
	blockingLog.clear();
	initRoot();
}

DlCompletionTree* DlCompletionGraph::initRoot()
{
	kr_assert(endUsed == 0);
	CWDArray::nLookups = 0;
	session.nSetCompareOps = 0;
	return getNewNode();
}

void DlCompletionGraph::growNodePool()
{
	// Doubling keeps growth cheap over many calls. The pool stores pointers, so existing nodes
	// keep their addresses. Ids are handed out in pool order, which the tests of id against
	// endUsed rely on.
	size_t newSize = nodePool.empty() ? 1 : 2 * nodePool.size();
	while (nodePool.size() < newSize)
		nodePool.push_back(new DlCompletionTree(nextNodeId++, session));
}

DlCompletionTree* DlCompletionGraph::getNewNode()
{
	// Checked before the pool or endUsed changes.
	if (interruption != nullptr)
		interruption->checkGrowth();
	if (endUsed == nodePool.size())
		growNodePool();
	DlCompletionTree* node = nodePool[endUsed++];
	node->init(branchingLevel);
	return node;
}

// ---- edges ----

DlCompletionTreeArc* DlCompletionGraph::createEdge(DlCompletionTree* from, DlCompletionTree* to,
	bool isPredEdge, const TRole* R, const depSet_bdd& dep)
{
	DlCompletionTreeArc* forward = arcPool.get();
	DlCompletionTreeArc* backward = arcPool.get();
	forward->init(R, dep, to);
	backward->init(R->inverse(), dep, from);
	// Both ends are saved before their arc lists grow; saved later, the copy would already include
	// the new arcs and a restore would keep them.
	saveNode(from, branchingLevel);
	saveNode(to, branchingLevel);
	forward->reverse = backward;
	backward->reverse = forward;
	(isPredEdge ? from->parents : from->children).push_back(forward);
	(isPredEdge ? to->children : to->parents).push_back(backward);
	return forward;
}

DlCompletionTreeArc* DlCompletionGraph::addRoleLabel(DlCompletionTree* from, DlCompletionTree* to,
	bool isPredEdge, const TRole* R, const depSet_bdd& dep)
{
	DlCompletionTreeArc* arc = from->getEdgeLabelled(R, to, isPredEdge);
	// A label already present gains the extra dependency instead of a second pair of arcs.
	if (arc == nullptr)
		return createEdge(from, to, isPredEdge, R, dep);
	pushRare(arc->addDep(dep));
	return arc;
}

// ---- merging ----

namespace
{
bool hasValidArcTo(const DlCompletionTree::ArcVector& arcs, const DlCompletionTree* t)
{
	// Invalidated arcs stay in the lists, so validity has to be tested along with the end.
	for (const DlCompletionTreeArc* arc : arcs)
		if (arc->isValid() && arc->getArcEnd() == t)
			return true;
	return false;
}
}

DlCompletionTreeArc* DlCompletionGraph::moveEdge(DlCompletionTree* node, DlCompletionTreeArc* arc,
	bool isPredEdge, const depSet_bdd& dep)
{
	if (!arc->isValid())
		return nullptr;
	// blockable successors are not moved but purged
	if (!isPredEdge && arc->getArcEnd()->isBlockableNode())
		return nullptr;
	const TRole* R = arc->getRole();
	// the moved fact rests on the old arc as well as on the merge
	depSet_bdd d = dep + arc->getDep();
	if (arc->isReflexiveEdge())
	{
		// a loop of the merged node is a loop of the surviving one; invalidating
		// the pair first makes its other half unmovable, so it comes once
		invalidateEdge(arc);
		return addRoleLabel(node, node, isPredEdge, R, d);
	}
	DlCompletionTree* t = arc->getArcEnd();
	// If t is already linked to node the other way round, the label joins that direction, so t
	// does not become both parent and child. For example, a parent arc whose t is already a child
	// of node is added as a child arc.
	bool opposite = hasValidArcTo(isPredEdge ? node->children : node->parents, t);
	DlCompletionTreeArc* result = addRoleLabel(node, t, opposite ? !isPredEdge : isPredEdge, R, d);
	invalidateEdge(arc);
	return result;
}

void DlCompletionGraph::Merge(DlCompletionTree* from, DlCompletionTree* to, const depSet_bdd& dep,
	std::vector<DlCompletionTreeArc*>& edges)
{
	edges.clear();
	// moving may append to from's own lists (a loop moved onto from itself is
	// impossible: from != to), so iterate by index over the counts at start
	for (size_t i = 0, n = from->parents.size(); i < n; ++i)
		if (DlCompletionTreeArc* a = moveEdge(to, from->parents[i], true, dep))
			edges.push_back(a);
	for (size_t i = 0, n = from->children.size(); i < n; ++i)
		if (DlCompletionTreeArc* a = moveEdge(to, from->children[i], false, dep))
			edges.push_back(a);
	// Purge comes last: it invalidates arcs to non-blockable children, and moveEdge would then
	// skip them and lose those facts.
	updateIR(to, from, dep);
	Purge(from, to, dep);
}

void DlCompletionGraph::Purge(DlCompletionTree* node, DlCompletionTree* root, const depSet_bdd& dep)
{
	// purged subtrees may be deep: walk them with an explicit stack
	purgeWalk.clear();
	purgeWalk.push_back(node);
	while (!purgeWalk.empty())
	{
		DlCompletionTree* n = purgeWalk.back();
		purgeWalk.pop_back();
		// Skipping nodes already purged ends the walk on cycles and shared children.
		if (n->isPBlocked())
			continue;
		pushRare(n->setPBlocked(root, dep));
		// Blockable successors go down with their parent. Other nodes survive the purge, so only
		// the arc leading to them is invalidated.
		for (DlCompletionTreeArc* arc : n->children)
			if (arc->getArcEnd()->isBlockableNode())
				purgeWalk.push_back(arc->getArcEnd());
			else
				invalidateEdge(arc);
	}
}

// ---- levels ----

void DlCompletionGraph::saveNode(DlCompletionTree* node, unsigned level)
{
	// At most one copy per level is needed, the state before the first change. savedNodes lets
	// restore() visit only the nodes that were touched.
	if (!node->needSave(level))
		return;
	node->save(level);
	savedNodes.push_back(node);
	++nNodeSaves;
}

void DlCompletionGraph::restoreNode(DlCompletionTree* node, unsigned level)
{
	// A node whose level is not above the target has nothing to undo.
	if (level >= node->curLevel)
		return;
	node->restore(level);
	++nNodeRestores;
}

void DlCompletionGraph::save()
{
	// The state is recorded before the level rises. With 5 nodes at level 1, save() stores 5 and
	// moves to level 2; if 3 nodes are then added, restore(1) sets endUsed back to 5 and the three
	// are free for reuse.
	SaveState* s = saveStack.push();
	s->nNodes = endUsed;
	s->nSavedNodes = static_cast<unsigned>(savedNodes.size());
	s->nBlockChanges = static_cast<unsigned>(blockingLog.changes.size());
	s->nDirectlyBlocked = static_cast<unsigned>(blockingLog.directlyBlocked.size());
	s->unblockedStart = blockingLog.unblockedStart;
	s->unblockedEnd = static_cast<unsigned>(blockingLog.unblocked.size());
	blockingLog.recording = true;
	++branchingLevel;
}

void DlCompletionGraph::undoBlockingChanges(unsigned toSize)
{
	std::vector<DlBlockingLog::Change>& changes = blockingLog.changes;
	// Undone newest first, so a node changed several times ends with the values of its oldest
	// undone change.
	while (changes.size() > toSize)
	{
		const DlBlockingLog::Change& c = changes.back();
		c.node->dBlocker = c.dBlocker;
		c.node->iBlocker = c.iBlocker;
		c.node->affected = c.affected;
		changes.pop_back();
	}
}

void DlCompletionGraph::restore(unsigned level)
{
	kr_assert(level > 0);
	branchingLevel = level;
	rareStack.restore(level);
	const SaveState* s = saveStack.pop(level);
	undoBlockingChanges(s->nBlockChanges);
	blockingLog.directlyBlocked.resize(s->nDirectlyBlocked);
	blockingLog.unblocked.resize(s->unblockedEnd);
	// Entries handed out since the save become pending again: saved with start 2 and end 5, then
	// taken (start 5), the entries 2 to 4 are offered once more.
	blockingLog.unblockedStart = s->unblockedStart;
	blockingLog.recording = !saveStack.empty();
	endUsed = s->nNodes;
	// Nodes beyond the restored endUsed are skipped, since getNewNode initialises them on reuse.
	for (size_t i = s->nSavedNodes; i < savedNodes.size(); ++i)
		if (savedNodes[i]->id < endUsed)
			restoreNode(savedNodes[i], level);
	savedNodes.resize(s->nSavedNodes);
}

// ---- blocking maintenance ----

void DlCompletionGraph::takeUnblockedNodes(std::vector<DlCompletionTree*>& out)
{
	std::vector<DlCompletionTree*>& list = blockingLog.unblocked;
	// Entries may be out of date, so each is tested again. They are passed over rather than erased
	// because restore() may move the start back. Results are appended to out, which is not
	// cleared.
	for (size_t i = blockingLog.unblockedStart; i < list.size(); ++i)
	{
		DlCompletionTree* n = list[i];
		if (n->id < endUsed && !n->isPBlocked() && !n->isBlocked())
			out.push_back(n);
	}
	blockingLog.unblockedStart = static_cast<unsigned>(list.size());
}

bool DlCompletionGraph::recheckBlockedNodes()
{
	std::vector<DlCompletionTree*>& list = blockingLog.directlyBlocked;
	// rechecks may append to the list: index, don't iterate
	for (size_t i = 0; i < list.size(); ++i)
	{
		DlCompletionTree* n = list[i];
		if (n->id < endUsed && n->dBlocker != nullptr && !n->isPBlocked())
			n->recheckDBlocker();
	}
	return hasUnblockedNodes();
}

DlCompletionTree* DlCompletionGraph::findCoveringNode(const std::vector<DagIndex>& concepts, bool allowDBlocked) const
{
	/// holders looked at per search: stopping early only makes a successor
	constexpr unsigned maxCandidates = 64;
	// Only holders of the first concept are candidates, so concepts must not be empty.
	const std::vector<unsigned>* list = blockingLog.holdersOf(concepts.front());
	if (list == nullptr)
		return nullptr;
	unsigned looked = 0;
	// oldest first: those are the nodes expanded first
	for (unsigned i : *list)
	{
		// Rejected entries count too, which bounds the search at 64 list entries however many are
		// stale.
		if (++looked > maxCandidates)
			break;
		if (i >= endUsed)
			continue;
		DlCompletionTree* w = nodePool[i];
		if (w->isNominalNode() || w->isDataNode() || w->isCached() || w->isPBlocked() || w->isIBlocked()
			|| (w->isDBlocked() && !allowDBlocked))
			continue;
		// stale entries (restored labels, reused ids) fail here
		if (std::all_of(concepts.begin(), concepts.end(), [w](DagIndex c) { return w->getLabel().contains(c); }))
			return w;
	}
	return nullptr;
}

// ---- output ----

void DlCompletionGraph::PrintIndent(std::ostream& o) const
{
	o << "\n|";
	for (unsigned i = 1; i < CGPIndent; ++i)
		o << " |";
}

void DlCompletionGraph::Print(std::ostream& o) const
{
	CGPIndent = 0;
	// PrintNode indexes these flags by node id, so they must be sized for the nodes in use before
	// it runs.
	CGPFlag.assign(endUsed, false);
	o << "\n";
	PrintNode(getActualRoot(), o);
	o << "\n";
}

// Walks depth first and prints each node's body once, under the first path that reaches it. A
// frame remembers the next arc to look at, so the walk resumes there after a child is finished.
void DlCompletionGraph::PrintNode(const DlCompletionTree* root, std::ostream& o) const
{
	// deep graphs print without recursion: one frame per node on the path
	struct Frame
	{
		const DlCompletionTree* node;
		size_t next;
	};
	std::vector<Frame> path;
	auto enter = [&](const DlCompletionTree* n) {
		if (CGPFlag[n->id])
			return;
		CGPFlag[n->id] = true;
		if (CGPIndent > 0)
		{
			PrintIndent(o);
			o << "-";
		}
		n->PrintBody(o);
		++CGPIndent;
		path.push_back({n, 0});
	};
	enter(root);
	while (!path.empty())
	{
		const DlCompletionTree* n = path.back().node;
		const DlCompletionTree::ArcVector& arcs = n->children;
		size_t i = path.back().next;
		if (i == arcs.size())
		{
			--CGPIndent;
			path.pop_back();
			continue;
		}
		// Advanced before enter(t), whose push_back may move the frames; for the same reason node
		// and index are copied out of the frame.
		path.back().next = i + 1;
		const DlCompletionTree* t = arcs[i]->getArcEnd();
		// Arcs to a node already printed are left out, except loops, whose target is flagged by
		// the time its own arcs are walked.
		if (t != n && CGPFlag[t->id])
			continue;
		PrintIndent(o);
		// Parallel arcs to t are gathered on one line here; once t is printed, its flag makes the
		// walk skip the later ones.
		for (size_t j = i; j < arcs.size(); ++j)
			if (arcs[j]->getArcEnd() == t)
			{
				o << " ";
				arcs[j]->Print(o);
			}
		if (t == n)
		{
			PrintIndent(o);
			o << "-loop to node " << n->id;
		}
		else
			enter(t);
	}
}
