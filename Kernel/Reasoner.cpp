// The tester's life cycle, main loop, label queueing, branching protocol with
// dependency-directed backjumping, blocking short-cuts and statistics.
#include "Reasoner.h"

#include <algorithm>

#include "ToDoList.h"
#include "dlTBox.h"
#include "ifOptions.h"
#include "tRole.h"
#include "RoleMaster.h"

// --- branching contexts ---

void DlSatTester::BranchingContext::nextOption()
{
	switch (branchTag)
	{
	case btOr:
	case btNN:
		++branchIndex;
		break;
	case btLE:
		// pairs go (first, last), (first, last-1) .. (first, second),
		// (second, last) ..: moveIndex walks down to branchIndex, then
		// branchIndex moves on and moveIndex starts again from the end
		--moveIndex;
		if (moveIndex == branchIndex)
		{
			branchIndex = moveIndex + 1;
			moveIndex = static_cast<unsigned int>(edgesToMerge.size()) - 1;
		}
		break;
	case btChoose:
	case btKey:
		break;
	default:
		kr_unreachable("0");
	}
}

// --- construction ---

DlSatTester::DlSatTester(TBox& tbox, const ifOptionSet* options)
	: DlSatTester(tbox, options, tbox.getInterruption(), tbox.getNodeSessionFlags())
{
}

DlSatTester::DlSatTester(TBox& tbox, const ifOptionSet* options, TInterruption& stop, DlSessionFlags& flags)
	: tBox(tbox)
	, dlHeap(tbox.getDag())
	, interruption(stop)
	, graph(1)
	, TODO(new ToDoList())
	, kbFlags(tbox.getKBFlags())
	, curBC(nullptr)
	, tryLevel(1)
	, curNode(nullptr)
	, dBlockedNode(nullptr)
	, iBlockedNode(nullptr)
	, useLabel(1)
	, useSemanticBranching(true)
	, useBackjumping(true)
	, useLazyBlocking(true)
	, useDagCache(false)
	, encounterSingleton(false)
	, checkDataNode(true)
	, curOffset(0)
{
	satTimer.reset();
	subTimer.reset();
	readConfig(options);
	graph.setBlockingContext(&dlHeap, useLazyBlocking);
	graph.useSessionFlags(&flags);
	graph.setInterruption(&interruption);
	initNominalVector();
	kbFlags.setReflexive(tBox.getRM()->fillReflexiveRoles(reflexiveRoles));
	resetSessionFlags();
}

DlSatTester::~DlSatTester()
{
	delete TODO;
}

void DlSatTester::readConfig(const ifOptionSet* options)
{
	if (options == nullptr)
		kr_unreachable("Options != NULL");
	useSemanticBranching = options->getBool("useSemanticBranching");
	useBackjumping = options->getBool("useBackjumping");
	useLazyBlocking = options->getBool("useLazyBlocking");
	useDagCache = options->getBool("useDagCache");
}

void DlSatTester::initToDoPrioritiesSub(const ifOptionSet* options)
{
	kr_assert(TODO != nullptr && options != nullptr);
	if (TODO->initPriorities(options, "IAOEFLG"))
		error("Wrong priority option given. Execution stopped.");
}

void DlSatTester::initToDoPrioritiesSat(const ifOptionSet* options)
{
	kr_assert(TODO != nullptr && options != nullptr);
	if (TODO->initPriorities(options, "IAOEFLGsat"))
		initToDoPrioritiesSub(options);
}

// --- resetting ---

void DlSatTester::resetSessionFlags()
{
	// the query's vertices may have been added since the last test
	if (useMarks.size() < 2 * static_cast<std::size_t>(dlHeap.size()))
		useMarks.resize(2 * static_cast<std::size_t>(dlHeap.size()), 0);
	useLabel.newLab();
	setUsed(dagTop);
	setUsed(dagBottom);
	encounterSingleton = false;
	checkDataNode = true;
	dBlockedNode = nullptr;
	iBlockedNode = nullptr;
	// a query's vertices may be cut from the DAG and their indices reused
	dataValueCache.clear();
}

void DlSatTester::clear()
{
	// the tester of a knowledge base with individuals keeps blocking to
	// ancestors, whatever the query's own features
	if (!nominals.empty())
	{
		graph.sessionFlags().allowsAnywhereBlocking = false;
		graph.sessionFlags().allowsSatLabels = false;
	}
	// a cut DAG may give the recorded indices to other vertices
	if (dlHeap.getNCuts() != satLabelsDagCuts)
	{
		satLabels.clear();
		satLabelsDagCuts = dlHeap.getNCuts();
	}
	graph.setSatLabels(&satLabels);

	graph.clear();
	resetSessionFlags();
	statistics.accumulateAll();
	Stack.clear();
	TODO->clear();
	clearNominalCloud();
	skippedEntries.clear();
	requeuedSkips.clear();
	curBC = nullptr;
	tryLevel = 1;
}

// --- running a test ---

bool DlSatTester::runSat(DagIndex p, DagIndex q)
{
	clear();
	DlCompletionTree* root = graph.getRoot();
	const depSet_bdd noDep;
	if (initNewNode(root, noDep, p) == utClash)
		return false;
	if (addToDoEntry(root, q, noDep) == utClash)
		return false;

	bool result = false;
	{
		TsTimerScope timing((q == dagTop) ? satTimer : subTimer);
		result = runSat();
	}
	if (result && graph.sessionFlags().allowsSatLabels)
		satLabels.record(graph, q == dagTop, collectCoveredNodes());
	return result;
}

bool DlSatTester::runSat()
{
	bool result = checkSatisfiability();
	nodeSaves.set(graph.getNNodeSaves());
	nodeRestores.set(graph.getNNodeRestores());
	lookups.set(CWDArray::nLookups);
	setCompares.set(graph.getNSetCompareOps());
	return result;
}

// Contract: true when the ToDo list is empty and no node whose expansion was
// skipped for blocking is unblocked now (the graph is a complete, clash-free
// model up to blocking); false when a clash rests on no branching level.
bool DlSatTester::checkSatisfiability()
{
	for (;;)
	{
		while (!TODO->empty())
		{
			// the only place a test can be stopped: between two rules, so no
			// rule is left half-applied (the next test clears the graph)
			interruption.check();
			const ToDoEntry* curTDE = TODO->getNextEntry();
			kr_assert(curTDE != nullptr);
			curNode = curTDE->node;
			curOffset = curTDE->offset;
			curConcept = curNode->getLabel().getConcept(curOffset);

			// a clash is answered by restoring the deepest level it depends
			// on; the rule of that level then continues with its next option
			while (commonTactic() == utClash)
			{
				// a long run of options that clash at once is work too
				interruption.check();
				if (tunedRestore())
					return false;
			}
			// a rule returning after a restore has used its context
			kr_assert(curBC == nullptr);
		}
		if (requeueUnblockedEntries())
			continue;
		switch (applyKeyRules())
		{
		case utUnusable:
			return true;
		case utClash:
			do
			{
				interruption.check();
				if (tunedRestore())
					return false;
			} while (commonTactic() == utClash);
			kr_assert(curBC == nullptr);
			break;
		default:
			break;
		}
	}
}

tacticUsage DlSatTester::commonTactic()
{
	// a restore to a key choice: it is no entry of a label
	if (curBC != nullptr && curBC->branchTag == btKey)
		return resumeKeyChoice();
	if (curNode->isCached() || isPIBlocked())
		return utUnusable;
	return commonTacticBody(vertexOf(curConcept.bp()));
}

tacticUsage DlSatTester::commonTacticBody(const DLVertex& v)
{
	tacticOps.inc();
	const bool positive = curConcept.bp() > 0;

	switch (v.getTag())
	{
	case dtAnd:
		dBlockedNode = nullptr;
		return positive ? commonTacticBodyAnd(v) : commonTacticBodyOr(v);

	case dtAll:
		if (positive)
		{
			dBlockedNode = nullptr;
			return commonTacticBodyAll(v);
		}
		return commonTacticBodySome(v);

	case dtAtMost:
		if (positive)
		{
			dBlockedNode = nullptr;
			return v.isFunctional() ? commonTacticBodyFunc(v) : commonTacticBodyLE(v);
		}
		return commonTacticBodyGE(v);

	case dtIrreflexive:
		return positive ? commonTacticBodyIrrefl(v.getRole()) : commonTacticBodySomeSelf(v.getRole());

	case dtPrimConcept:
	case dtConcept:
		dBlockedNode = nullptr;
		return commonTacticBodyId(v);

	case dtPrimSingleton:
	case dtSingleton:
		dBlockedNode = nullptr;
		return positive ? commonTacticBodySingleton(v) : commonTacticBodyId(v);

	case dtDataType:
	case dtDataValue:
		dBlockedNode = nullptr;
		naOps.inc();
		return utUnusable;

	default:
		kr_unreachable("0");
	}
}

tacticUsage DlSatTester::reportClash(const depSet_bdd& dep, const char* /*reason*/)
{
	CWDArray::clashSet = dep;
	return utClash;
}

// --- use marks ---

void DlSatTester::setUsed(DagIndex c)
{
	const std::size_t i = useMarkIndex(c);
	// a kept model takes tests of vertices added after it was built
	if (i >= useMarks.size())
		useMarks.resize(2 * static_cast<std::size_t>(dlHeap.size()), 0);
	useMarks[i] = useLabel.getLab();
}

bool DlSatTester::isUsed(DagIndex c) const
{
	if (!trustUseMarks)
		return true;
	const std::size_t i = useMarkIndex(c);
	return i < useMarks.size() && useMarks[i] == useLabel.getLab();
}

// --- queueing concepts ---

tacticUsage DlSatTester::addToDoEntry(DlCompletionTree* node, DagIndex c, const depSet_bdd& dep,
	const char* reason)
{
	if (c == dagTop)
		return utUnusable;
	if (c == dagBottom)
		return reportClash(dep, reason);

	const DagTag tag = tagOf(c);
	switch (tryAddConcept(node->getLabel(), tag, c, dep))
	{
	case acrClash:
		return utClash;
	case acrExist:
		return utUnusable;
	case acrDone:
		return insertToDoEntry(node, c, dep, tag, reason);
	default:
		kr_unreachable("0");
	}
}

addConceptResult DlSatTester::tryAddConcept(const CGLabel& label, DagTag tag, DagIndex c,
	const depSet_bdd& dep)
{
	const bool usedP = isUsed(c);
	const bool usedN = isUsed(-c);
	if (usedP)
		return usedN ? label.checkAddedConcept(tag, c, dep) : label.checkAddedConceptP(tag, c);
	if (usedN)
		return label.checkAddedConceptN(tag, c, dep);
	return acrDone;
}

tacticUsage DlSatTester::insertToDoEntry(DlCompletionTree* node, DagIndex c, const depSet_bdd& dep,
	DagTag tag, const char* /*reason*/)
{
	updateLevel(node, dep);
	node->addConcept(c, dep, tag);
	setUsed(c);

	if (node->isDataNode())
		return checkDataNode ? checkDataClash(node) : utUnusable;
	if (node->isCached())
	{
		tacticUsage r = correctCachedEntry(node);
		return r == utUnusable ? utDone : r;
	}
	TODO->addEntry(node, c, tag);
	return utDone;
}

tacticUsage DlSatTester::correctCachedEntry(DlCompletionTree* n)
{
	kr_assert(n->isCached());
	tacticUsage r = tryCacheNode(n);
	if (r == utUnusable)
		redoNodeLabel(n, "ce");
	return r;
}

void DlSatTester::addExistingToDoEntry(DlCompletionTree* node, int offset, const char* /*reason*/)
{
	const ConceptWDep& C = node->getLabel().getConcept(offset);
	TODO->addEntry(node, C.bp(), tagOf(C.bp()), offset);
}

void DlSatTester::redoNodeLabel(DlCompletionTree* node, const char* reason)
{
	const CGLabel& lab = node->getLabel();
	const unsigned int nSimple = lab.getSimpleLabel().size();
	const unsigned int nComplex = lab.getComplexLabel().size();
	for (unsigned int i = 0; i < nSimple; ++i)
		addExistingToDoEntry(node, lab.getSCOffset(i), reason);
	for (unsigned int i = 0; i < nComplex; ++i)
		addExistingToDoEntry(node, lab.getCCOffset(i), reason);
}

tacticUsage DlSatTester::initNewNode(DlCompletionTree* node, const depSet_bdd& dep, DagIndex c)
{
	if (node->isDataNode())
		checkDataNode = false;
	if (addToDoEntry(node, c, dep) == utClash)
		return utClash;
	if (node->isDataNode())
		return utDone;
	if (addToDoEntry(node, tBox.getTG(), dep, "tg") == utClash)
		return utClash;
	if (kbFlags.hasReflexive() && applyReflexiveRoles(node, dep))
		return utClash;
	return utDone;
}

void DlSatTester::updateLevel(DlCompletionTree* node, const depSet_bdd& /*dep*/)
{
	graph.saveNode(node, tryLevel);
}

// --- branching protocol ---

void DlSatTester::initBC(BranchingTag tag)
{
	// the context of level tryLevel is the tryLevel-th one on the stack
	kr_assert(Stack.size() == tryLevel - 1);
	curBC = Stack.push();
	curBC->branchDep = curConcept.depSet;
	curBC->branchTag = tag;
	curBC->branchIndex = (tag == btNN) ? 1 : 0;
	curBC->moveIndex = 0;
}

void DlSatTester::save()
{
	curBC->branchNode = curNode;
	curBC->branchConcept = curConcept;
	curBC->branchOffset = curOffset;
	graph.save();
	TODO->save();
	++tryLevel;
	curBC = nullptr;
	stateSaves.inc();
}

void DlSatTester::restoreBC()
{
	curNode = curBC->branchNode;
	curConcept = curBC->branchConcept;
	curOffset = curBC->branchOffset;
	updateBranchDep();
	curBC->nextOption();
}

void DlSatTester::restore(unsigned int newTryLevel)
{
	kr_assert(!Stack.empty());
	kr_assert(newTryLevel > 0);

	tryLevel = newTryLevel;
	curBC = Stack.top(newTryLevel);
	restoreBC();
	graph.restore(newTryLevel);
	TODO->restore(newTryLevel);
	restoreSkips(newTryLevel);
	dBlockedNode = nullptr;
	iBlockedNode = nullptr;
	stateRestores.inc();
}

void DlSatTester::updateBranchDep()
{
	curBC->branchDep.add(CWDArray::clashSet);
}

void DlSatTester::prepareBranchDep()
{
	curBC->branchDep.restrict(tryLevel);
}

tacticUsage DlSatTester::useBranchDep()
{
	prepareBranchDep();
	CWDArray::clashSet = curBC->branchDep;
	return utClash;
}

void DlSatTester::determiniseBranchingOp()
{
	curBC = nullptr;
	Stack.pop();
}

bool DlSatTester::tunedRestore()
{
	return useBackjumping ? backJumpedRestore() : straightforwardRestore();
}

bool DlSatTester::backJumpedRestore()
{
	const unsigned int level = CWDArray::clashSet.level();
	if (level == 0)	// the clash rests on no choice at all
		return true;
	kr_assert(level < tryLevel);
	restore(level);
	return false;
}

bool DlSatTester::straightforwardRestore()
{
	if (tryLevel == 1)
		return true;
	restore(tryLevel - 1);
	return false;
}

// --- blocking short-cuts ---
//
// A rule skipped because its node is blocked is used up: the entry has been
// taken from the ToDo list. If the node is unblocked later without a restore
// (its own label grew, its blocker was merged away, a pairwise condition
// stopped holding), nothing would bring the skipped rule back and a clash
// below the node would never be found. So every skip is recorded with its
// level, and before answering "satisfiable" the graph re-validates its
// blocked nodes and every skipped entry whose node is no longer blocked is
// queued again. Only the skipped entries are queued, not whole labels, so an
// at-least restriction that already made its neighbours does not make them
// twice.

void DlSatTester::recordSkip(DlCompletionTree* cover)
{
	if (!skippedEntries.empty())
	{
		const SkippedEntry& last = skippedEntries.back();
		if (last.node == curNode && last.offset == curOffset && last.level == tryLevel)
			return;
	}
	skippedEntries.push_back(SkippedEntry{curNode, curOffset, tryLevel, cover});
}

void DlSatTester::restoreSkips(unsigned int level)
{
	// entries skipped above the level are back in the ToDo list
	std::erase_if(skippedEntries, [level](const SkippedEntry& s) { return s.level > level; });
	// an entry requeued above the level is gone from the ToDo list again:
	// unless it was skipped above the level too, its skip stands once more
	while (!requeuedSkips.empty() && requeuedSkips.back().level > level)
	{
		const SkippedEntry s = requeuedSkips.back().skip;
		requeuedSkips.pop_back();
		if (s.level <= level)
			skippedEntries.push_back(s);
	}
}

bool DlSatTester::isPIBlocked()
{
	if (curNode->isPBlocked())
		return true;	// merged away: its label went to the other node
	if (!curNode->isIBlocked())
	{
		iBlockedNode = nullptr;
		return false;
	}
	if (curNode != iBlockedNode)
	{
		curNode->updateIBlockedStatus();
		if (!curNode->isIBlocked())
		{
			iBlockedNode = nullptr;
			return false;
		}
		iBlockedNode = curNode;
	}
	recordSkip();
	return true;
}

bool DlSatTester::recheckNodeDBlocked(const depSet_bdd& dep)
{
	bool blocked;
	if (!useLazyBlocking)
		blocked = curNode->isBlocked();
	else if (curNode == dBlockedNode)
		blocked = true;
	else
	{
		updateLevel(curNode, dep);
		curNode->updateDBlockedStatus();
		if (curNode->isDBlocked())
		{
			dBlockedNode = curNode;
			blocked = true;
		}
		else
		{
			dBlockedNode = nullptr;
			blocked = curNode->isIBlocked();
			if (blocked)
				iBlockedNode = curNode;
		}
	}
	if (blocked)
		recordSkip();
	return blocked;
}

bool DlSatTester::requeueUnblockedEntries()
{
	// no rule was used up: every node is expanded, blocked or not
	if (skippedEntries.empty())
		return false;
	// the graph's own list of unblocked nodes is not needed: the skips say
	// exactly which entries were used up
	graph.recheckBlockedNodes();
	unblockedScratch.clear();
	graph.takeUnblockedNodes(unblockedScratch);

	bool queued = false;
	pendingSkips.clear();
	pendingSkips.swap(skippedEntries);
	for (const SkippedEntry& s : pendingSkips)
	{
		DlCompletionTree* node = s.node;
		if (node->isPBlocked())
			continue;	// merged away: the other node holds the label now
		if (node->isBlocked())
		{
			skippedEntries.push_back(s);	// the skip still stands
			continue;
		}
		if (s.cover != nullptr)
			if (DlCompletionTree* w = recheckSuccessorCover(s))
			{
				SkippedEntry kept = s;
				kept.cover = w;
				skippedEntries.push_back(kept);
				continue;
			}
		addExistingToDoEntry(node, s.offset, "ub");
		requeuedSkips.push_back(RequeuedSkip{s, tryLevel});
		queued = true;
	}
	pendingSkips.clear();
	if (queued)
	{
		// the remembered blocked nodes may be the ones just unblocked
		dBlockedNode = nullptr;
		iBlockedNode = nullptr;
	}
	return queued;
}

// --- statistics ---

void DlSatTester::logStatisticData(std::ostream& o, bool useLocal) const
{
	tacticOps.Print(o, useLocal, "\nThere were made ", " tactic operations, of which:");
	cnOps.Print(o, useLocal, "\n    CN   operations: ", "");
	singletonOps.Print(o, useLocal, "\n           including ", " singleton ones");
	orOps.Print(o, useLocal, "\n    OR   operations: ", "");
	andOps.Print(o, useLocal, "\n    AND  operations: ", "");
	someOps.Print(o, useLocal, "\n    SOME operations: ", "");
	allOps.Print(o, useLocal, "\n    ALL  operations: ", "");
	funcOps.Print(o, useLocal, "\n    Func operations: ", "");
	leOps.Print(o, useLocal, "\n    LE   operations: ", "");
	geOps.Print(o, useLocal, "\n    GE   operations: ", "");
	naOps.Print(o, useLocal, "\n    N/A  operations: ", "");
	nnOps.Print(o, useLocal, "\nThere were made ", " NN rule application");
	mergeOps.Print(o, useLocal, "\nThere were made ", " merging operations");
	stateSaves.Print(o, useLocal, "\nThere were made ", " save(s) of global state");
	stateRestores.Print(o, useLocal, "\nThere were made ", " restore(s) of global state");
	nodeSaves.Print(o, useLocal, "\nThere were made ", " save(s) of tree state");
	nodeRestores.Print(o, useLocal, "\nThere were made ", " restore(s) of tree state");
	lookups.Print(o, useLocal, "\nThere were made ", " concept insertion ops");
	setCompares.Print(o, useLocal, "\nThere were made ", " set compare ops");
	cachedSat.Print(o, useLocal, "\nThere were build ", " cached satisfiable nodes");
	cachedUnsat.Print(o, useLocal, "\nThere were build ", " cached unsatisfiable nodes");
	cachedFailures.Print(o, useLocal, "\nThere were ", " cached failures");
	if (!useLocal)
		o << "\nThe maximal graph size is " << graph.maxSize() << " nodes";
}

float DlSatTester::printReasoningTime(std::ostream& o) const
{
	const float sat = satTimer;
	const float sub = subTimer;
	o << "\n     SAT takes " << sat << " seconds\n     SUB takes " << sub << " seconds";
	return sat + sub;
}

void DlSatTester::writeTotalStatistic(std::ostream& o)
{
	statistics.accumulateAll();
	logStatisticData(o, false);
	graph.getBlockingStat().print(o);
	graph.getBlockingStat().clear();
}
