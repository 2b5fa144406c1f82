// Blocking: when a blockable node is covered by an ancestor, generating rules
// stop there and below. Plain subset blocking without inverse roles, the
// pairwise test (conditions B1..B6) with them; the status is kept up to date
// eagerly on every label change or lazily before generating rules.
//
// The status is kept sound in both modes: a directly blocked node is
// re-validated whenever its own label grows (and, with the pairwise test,
// whenever an ancestor's does), a node that stops being blocked takes its
// indirect blocking below it along, and all of them are reported to the
// running graph, whose tester queues their labels again: the generating rules
// they skipped while blocked have been used up.
#include <algorithm>
#include <ostream>
#include <vector>

#include "dlCompletionTree.h"
#include "dlDag.h"
#include "dlVertex.h"
#include "SatLabelCache.h"
#include "tRole.h"

namespace
{
const DLVertex& vertexOf(const DlNodeSession* session, DagIndex p)
{
	return (*session->dag)[p];
}
}

// ---- status bookkeeping ----

void DlCompletionTree::setBlockStatus(DlCompletionTree* d, DlCompletionTree* i, bool a)
{
	if (d == dBlocker && i == iBlocker && a == affected)
		return;
	if (session->blockingLog != nullptr)
	{
		if (session->blockingLog->recording)
			session->blockingLog->changes.push_back({this, dBlocker, iBlocker, affected});
		if (d != nullptr && d != dBlocker)
			session->blockingLog->directlyBlocked.push_back(this);
	}
	dBlocker = d;
	iBlocker = i;
	affected = a;
}

void DlCompletionTree::reportUnblocked(DlCompletionTree* node) const
{
	if (session->blockingLog != nullptr)
		session->blockingLog->unblocked.push_back(node);
}

void DlCompletionTree::clearDBlocker()
{
	setDBlocker(nullptr);
	if (iBlocker == nullptr)
		reportUnblocked(this);
	releaseIBlockedBelow(this);
}

void DlCompletionTree::releaseIBlockedBelow(DlCompletionTree* b)
{
	// nodes below that were blocked through b are still blocked when this
	// node is blocked through an ancestor itself
	DlCompletionTree* replacement = b->iBlocker;
	session->releaseWalk.clear();
	for (DlCompletionTreeArc* arc : b->children)
		session->releaseWalk.push_back(arc->getArcEnd());
	while (!session->releaseWalk.empty())
	{
		DlCompletionTree* n = session->releaseWalk.back();
		session->releaseWalk.pop_back();
		if (n->iBlocker != b)
			continue;
		n->setIBlocker(replacement);
		if (replacement == nullptr && n->dBlocker != nullptr)
		{
			// its own subtree is now blocked through it
			n->propagateIBlockedStatus(n);
			continue;
		}
		if (replacement == nullptr)
			reportUnblocked(n);
		for (DlCompletionTreeArc* arc : n->children)
			session->releaseWalk.push_back(arc->getArcEnd());
	}
}

void DlCompletionTree::recheckDBlocker()
{
	if (dBlocker == nullptr)
		return;
	if (!hasParent() || !isUsableBlocker(dBlocker) || !isBlockedBy(dBlocker))
		findDBlocker();
	setAffectedFlag(false);
}

bool DlCompletionTree::isUsableBlocker(const DlCompletionTree* w) const
{
	// an ancestor blocked through a node above is no worry: this node is
	// then blocked through the same node
	if (w->isPBlocked() || w->cached || w->dataNode)
		return false;
	return w->id < id ? !w->isIBlocked() : true;
}

// ---- choice of test ----

bool DlCompletionTree::isBlockedBy(const DlCompletionTree* w) const
{
	if (isNominalNode() || w->isNominalNode())
		return false;
	if (session->flags->hasInverseRoles)
		return isBlockedBy_SHIQ_ob(w);
	++session->nSetCompareOps;
	return label <= w->label;
}

bool DlCompletionTree::isBlockedBy_SHIQ_ob(const DlCompletionTree* w) const
{
	kr_assert(session->dag != NULL);
	kr_assert(hasParent());
	++session->stat.nBlockingCalls;
	bool blocked = isCommonlyBlockedBy(w) && (isCBlockedBy(w) || isABlockedBy(w));
	if (blocked)
		++session->stat.nSuccessfullBlocks;
	return blocked;
}

// ---- the pairwise conditions ----

bool DlCompletionTree::hasParentNeighbour(const TRole* R) const
{
	return isParentArcLabelled(R);
}

unsigned DlCompletionTree::countLabelledSuccessors(const TRole* R, DagIndex C, unsigned limit) const
{
	unsigned n = 0;
	for (const DlCompletionTreeArc* arc : children)
		if (arc->isNeighbour(R) && arc->getArcEnd()->label.contains(C))
			if (++n >= limit)
				break;
	return n;
}

bool DlCompletionTree::isCommonlyBlockedBy(const DlCompletionTree* w) const
{
	++session->nSetCompareOps;
	if (!(label <= w->label))
	{
		++session->stat.nB1Fails;
		return false;
	}
	for (const ConceptWDep& c : w->label.getComplexLabel())
		if (c.conceptIndex > 0 && vertexOf(session, c.conceptIndex).getTag() == dtAll && !B2(c.conceptIndex))
			return false;
	return true;
}

bool DlCompletionTree::B2(DagIndex p) const
{
	const DLVertex& v = vertexOf(session, p);
	const TRole* R = v.getRole();
	const RoleAutomaton& A = R->getAutomaton();
	const DlCompletionTree* xp = xParent();
	++session->stat.nB2Tries;
	if (R->isSimple())
	{
		if (A.begin(0) == A.end(0))
			return true;
		const RATransition* first = *A.begin(0);
		for (const DlCompletionTreeArc* arc : parents)
			if (arc->isValid() && arc->getArcEnd() == xp && first->applicable(arc->getRole()))
			{
				if (xp->label.contains(v.getC()))
					return true;
				++session->stat.nB2Fails;
				return false;
			}
		return true;
	}
	// one vertex per automaton state, consecutive: state s is at p - q + s
	unsigned q = v.getState();
	for (const DlCompletionTreeArc* arc : parents)
	{
		if (!arc->isValid() || arc->getArcEnd() != xp)
			continue;
		for (auto t = A.begin(q); t != A.end(q); ++t)
			if ((*t)->applicable(arc->getRole())
				&& !xp->label.getComplexLabel().contains(p - static_cast<DagIndex>(q) + static_cast<DagIndex>((*t)->final())))
			{
				++session->stat.nB2Fails;
				return false;
			}
	}
	return true;
}

bool DlCompletionTree::isCBlockedBy(const DlCompletionTree* w) const
{
	for (const ConceptWDep& c : w->label.getComplexLabel())
	{
		if (c.conceptIndex < 0)
			continue;
		const DLVertex& v = vertexOf(session, c.conceptIndex);
		if (v.getTag() == dtAtMost && !B5(v.getRole(), v.getC()))
			return false;
	}
	for (const ConceptWDep& c : xParent()->label.getComplexLabel())
	{
		if (c.conceptIndex > 0)
			continue;
		const DLVertex& v = vertexOf(session, c.conceptIndex);
		if (v.getTag() == dtAtMost && !B6(v.getRole(), v.getC()))
			return false;
	}
	return true;
}

bool DlCompletionTree::isABlockedBy(const DlCompletionTree* w) const
{
	for (const ConceptWDep& c : w->label.getComplexLabel())
	{
		const DLVertex& v = vertexOf(session, c.conceptIndex);
		bool positive = c.conceptIndex > 0;
		if (v.getTag() == dtAll && !positive)
		{
			if (!B4(w, 1, v.getRole(), -v.getC()))
				return false;
		}
		else if (v.getTag() == dtAtMost)
		{
			if (positive ? !B3(w, v.getNumberLE(), v.getRole(), v.getC())
					: !B4(w, v.getNumberLE() + 1, v.getRole(), v.getC()))
				return false;
		}
	}
	return true;
}

bool DlCompletionTree::B3(const DlCompletionTree* w, unsigned n, const TRole* R, DagIndex C) const
{
	++session->stat.nB3Tries;
	const DlCompletionTree* xp = xParent();
	if (!hasParentNeighbour(R) || xp->label.contains(-C))
		return true;
	if (xp->label.contains(C) && w->countLabelledSuccessors(R, C, n) < n)
		return true;
	++session->stat.nB3Fails;
	return false;
}

bool DlCompletionTree::B4(const DlCompletionTree* w, unsigned m, const TRole* R, DagIndex C) const
{
	++session->stat.nB4Tries;
	if (m == 1 && hasParentNeighbour(R) && xParent()->label.contains(C))
		return true;
	if (w->countLabelledSuccessors(R, C, m) >= m)
		return true;
	++session->stat.nB4Fails;
	return false;
}

bool DlCompletionTree::B5(const TRole* R, DagIndex C) const
{
	++session->stat.nB5Tries;
	if (!hasParentNeighbour(R) || xParent()->label.contains(-C))
		return true;
	++session->stat.nB5Fails;
	return false;
}

bool DlCompletionTree::B6(const TRole* R, DagIndex C) const
{
	++session->stat.nB6Tries;
	if (!hasParentNeighbour(R->inverse()) || label.contains(-C))
		return true;
	++session->stat.nB6Fails;
	return false;
}

// ---- status maintenance ----

namespace
{
/// how many earlier nodes one search for an anywhere blocker compares with;
/// stopping early only blocks less, and ancestor blocking still ends every path
constexpr unsigned maxAnywhereCandidates = 512;
/// how many nodes one search looks at in all, blocked ones included
constexpr unsigned maxAnywhereVisits = 8 * maxAnywhereCandidates;
/// how many concepts of a label are looked at for the shortest holder list
constexpr unsigned maxKeysTried = 8;
/// a holder list shorter than this is never compacted
constexpr size_t minCompactedHolders = 64;
}

void DlBlockingLog::addHolder(DagIndex c, unsigned id)
{
	const unsigned slot = holderSlot(c);
	if (slot >= holders.size())
		holders.resize(slot + 1);
	std::vector<unsigned>& list = holders[slot];
	if (list.empty())
		usedHolderSlots.push_back(slot);
	else if (list.back() == id)
		return;
	list.push_back(id);
	// restores leave stale entries behind; once they may dominate (the list
	// reached a power of two), keep the nodes that hold c now, oldest first
	const size_t n = list.size();
	if (n < minCompactedHolders || (n & (n - 1)) != 0 || nodes == nullptr || nodesInUse == nullptr)
		return;
	std::erase_if(list, [this, c](unsigned i) { return i >= *nodesInUse || !(*nodes)[i]->getLabel().contains(c); });
	std::sort(list.begin(), list.end());
	list.erase(std::unique(list.begin(), list.end()), list.end());
	if (list.empty())
		list.push_back(id);	// the slot stays listed as used
}

bool DlCompletionTree::isAnywhereBlockerCandidate(const DlCompletionTree* w) const
{
	// a blocker must be expanded itself: not blocked in any way now
	return w != this && !w->isNominalNode() && !w->isBlocked() && isUsableBlocker(w);
}

const std::vector<unsigned>* DlCompletionTree::shortestHolderList(DagIndex& key) const
{
	const std::vector<unsigned>* best = nullptr;
	unsigned tried = 0;
	for (const ConceptWDep& c : label.getSimpleLabel())
	{
		if (c.conceptIndex == dagTop)
			continue;
		// every node that covers this label holds c: no holders, no blocker
		const std::vector<unsigned>* list = session->blockingLog->holdersOf(c.conceptIndex);
		if (list == nullptr)
			return nullptr;
		if (best == nullptr || list->size() < best->size())
		{
			best = list;
			key = c.conceptIndex;
		}
		if (++tried == maxKeysTried)
			break;
	}
	return best;
}

DlCompletionTree* DlCompletionTree::findAnywhereBlockerAmongHolders(const std::vector<unsigned>& list, DagIndex key) const
{
	const std::vector<DlCompletionTree*>& pool = *session->blockingLog->nodes;
	unsigned compared = 0, visited = 0;
	// oldest first: blockers are nodes expanded early, the nodes made later
	// with the same concept are the ones they block
	for (unsigned i : list)
	{
		if (++visited > maxAnywhereVisits || compared >= maxAnywhereCandidates)
			break;
		if (i >= id)
			continue;
		const DlCompletionTree* w = pool[i];
		if (!w->label.contains(key) || !isAnywhereBlockerCandidate(w))
			continue;
		++compared;
		if (isBlockedBy(w))
			return pool[i];
	}
	return nullptr;
}

DlCompletionTree* DlCompletionTree::findAnywhereBlockerByScan() const
{
	const std::vector<DlCompletionTree*>& pool = *session->blockingLog->nodes;
	unsigned compared = 0, visited = 0;
	// newest first: the nodes made just before this one are its closest
	// relatives, and their labels grew along the same paths
	for (unsigned i = id; i-- > 0 && compared < maxAnywhereCandidates && visited < maxAnywhereVisits;)
	{
		++visited;
		const DlCompletionTree* w = pool[i];
		if (!isAnywhereBlockerCandidate(w))
			continue;
		++compared;
		if (isBlockedBy(w))
			return pool[i];
	}
	return nullptr;
}

DlCompletionTree* DlCompletionTree::findAnywhereBlocker() const
{
	if (!session->flags->allowsAnywhereBlocking || session->flags->hasInverseRoles || session->blockingLog == nullptr || session->blockingLog->nodes == nullptr
		|| isNominalNode() || dataNode || !hasParent())
		return nullptr;
	const CWDArray& simple = label.getSimpleLabel();
	const bool hasKey = std::any_of(simple.begin(), simple.end(),
		[](const ConceptWDep& c) { return c.conceptIndex != dagTop; });
	DagIndex key = dagTop;
	if (!hasKey)
	{
		// nothing to look up by: the earlier nodes themselves
		if (DlCompletionTree* w = findAnywhereBlockerByScan())
			return w;
	}
	else if (const std::vector<unsigned>* list = shortestHolderList(key))
	{
		if (DlCompletionTree* w = findAnywhereBlockerAmongHolders(*list, key))
			return w;
	}
	return session->satLabels != nullptr && session->flags->allowsSatLabels ? session->satLabels->findCover(label) : nullptr;
}

void DlCompletionTree::findDBlocker()
{
	DlCompletionTree* p = this;
	while (p->hasParent() && p->isBlockableNode())
	{
		p = p->getParentNode();
		if (isBlockedBy(p))
		{
			setDBlocker(p);
			propagateIBlockedStatus(this);
			return;
		}
	}
	if (DlCompletionTree* w = findAnywhereBlocker())
	{
		setDBlocker(w);
		propagateIBlockedStatus(this);
		return;
	}
	if (dBlocker != nullptr)
		clearDBlocker();
}

void DlCompletionTree::setIBlocked(DlCompletionTree* b)
{
	if (isNominalNode())
		return;
	setAffectedFlag(false);
	if (iBlocker == b || dBlocker == b)
		return;
	setIBlocker(b);
	propagateIBlockedStatus(b);
}

void DlCompletionTree::propagateIBlockedStatus(DlCompletionTree* b)
{
	// the same as setIBlocked(b) on every child, walked without recursion
	session->propagateWalk.clear();
	session->propagateWalk.push_back(this);
	while (!session->propagateWalk.empty())
	{
		DlCompletionTree* n = session->propagateWalk.back();
		session->propagateWalk.pop_back();
		for (DlCompletionTreeArc* arc : n->children)
		{
			DlCompletionTree* c = arc->getArcEnd();
			if (c->isNominalNode() || c == n)
				continue;
			c->setAffectedFlag(false);
			if (c->iBlocker == b || c->dBlocker == b)
				continue;
			c->setIBlocker(b);
			session->propagateWalk.push_back(c);
		}
	}
}

void DlCompletionTree::updateBlockedStatus()
{
	DlCompletionTree* p = this;
	while (p->hasParent() && p->isBlockableNode() && p->affected)
	{
		p->findDBlocker();
		p->setAffectedFlag(false);
		if (p->isBlocked())
			return;
		p = p->getParentNode();
	}
	p->setAffectedFlag(false);
}

void DlCompletionTree::setAffected()
{
	if (isNominalNode())
		return;
	// the children are walked even when this node is marked already: its
	// mark may be older than the status found for a node below (a status
	// walk stops at the first blocked node and leaves the marks above it)
	session->recheckList.clear();
	session->affectedWalk.clear();
	if (!affected)
		session->affectedWalk.push_back(this);
	else
		for (DlCompletionTreeArc* arc : children)
			session->affectedWalk.push_back(arc->getArcEnd());
	while (!session->affectedWalk.empty())
	{
		DlCompletionTree* n = session->affectedWalk.back();
		session->affectedWalk.pop_back();
		if (n->affected || n->isNominalNode())
			continue;
		n->setAffectedFlag(true);
		// with the pairwise test a node's blocking depends on its ancestors'
		// labels too: directly blocked nodes below are re-validated at once
		if (session->flags->hasInverseRoles && n != this && n->dBlocker != nullptr)
			session->recheckList.push_back(n);
		for (DlCompletionTreeArc* arc : n->children)
			session->affectedWalk.push_back(arc->getArcEnd());
	}
	// rechecks start no walk of this kind, so the list stays as it is
	for (DlCompletionTree* n : session->recheckList)
		n->recheckDBlocker();
}

void DlCompletionTree::updateDBlockedStatus()
{
	if (!affected)
		return;
	if (dBlocker != nullptr && hasParent() && isUsableBlocker(dBlocker) && isBlockedBy(dBlocker))
		setAffectedFlag(false);
	else
		updateBlockedStatus();
	kr_assert(!isAffected());
}

void DlCompletionTree::updateIBlockedStatus()
{
	if (!hasParent() || isPBlocked() || iBlocker == nullptr || !affected)
		return;
	DlCompletionTree* b = iBlocker;
	// the status through b is only as good as b's own
	if (b->affected)
		b->updateDBlockedStatus();
	if (iBlocker == b && !b->isDBlocked())
		b->releaseIBlockedBelow(b);
	if (iBlocker != nullptr)
		setAffectedFlag(false);
	else
		updateBlockedStatus();
	kr_assert(!isAffected());
}

// ---- statistics ----

void DlBlockingStat::print(std::ostream& o) const
{
	if (nBlockingCalls == 0)
		return;
	o << "\nThere were made " << nBlockingCalls << " blocking tests of which " << nSuccessfullBlocks
	  << " successfull.\nBlocking rules failure statistic: " << nB1Fails << "/" << nBlockingCalls
	  << ", " << nB2Fails << "/" << nB2Tries << ", " << nB3Fails << "/" << nB3Tries << ", " << nB4Fails
	  << "/" << nB4Tries << ", " << nB5Fails << "/" << nB5Tries << ", " << nB6Fails << "/" << nB6Tries;
}
