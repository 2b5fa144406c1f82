// One kept model of the ABox, for realisation.
//
// Realising n individuals asks, for each individual a and candidate type C,
// whether the ABox entails a : C. Asking the tableau afresh builds the whole
// nominal cloud for every question, so n questions cost n each. Instead the
// ABox is completed once and the completed graph is kept; each question adds
// ¬C to a's node at a fresh branching level T above the model, runs the rules
// from there and restores the model afterwards:
//   - no clash: the graph is a complete, clash-free model of the ABox with
//     a : ¬C, so a is no instance of C;
//   - every option above T closed and the clash set, below T, rests on no
//     choice the ABox run made: the clash follows from ¬C and what the ABox
//     forces deterministically, so a is an instance of C;
//   - the clash rests on a choice of the ABox run (a disjunction the model
//     decided one way): undoing that choice would undo ¬C as well, so the
//     question is left to a fresh test.
// A test costs what ¬C brings about near a, not the size of the ABox.
#include "Reasoner.h"

#include <iterator>
#include <vector>

#include "ToDoList.h"
#include "dlTBox.h"
#include "tIndividual.h"

bool DlSatTester::buildABoxModel(bool reversed)
{
	kr_assert(modelLevel == 0);
	// the graph is kept while other testers run and stamp the DAG's use
	// marks with their own labels
	trustUseMarks = false;
	namedDisjunctsLast = true;
	reversedDisjuncts = reversed;
	clear();
	const depSet_bdd noDep;
	curNode = graph.getRoot();
	curConcept = ConceptWDep(dagTop, noDep);

	bool consistent = false;
	{
		TsTimerScope timing(satTimer);
		consistent = initNewNode(graph.getRoot(), noDep, dagTop) != utClash && !initNominalCloud(noDep) && runSat();
	}
	if (!consistent)
		return false;

	modelLevel = tryLevel;
	modelSkips = skippedEntries;
	return true;
}

DlSatTester::ModelAnswer DlSatTester::testOnABoxModel(const TIndividual* nom, DagIndex C)
{
	kr_assert(modelLevel != 0);
	kr_assert(tryLevel == modelLevel && Stack.size() == modelLevel - 1);
	kr_assert(nodeOf(nom) != nullptr);
	// the question rests on level T and on every merge that brought the
	// individual to its node: a merge the model chose is a choice like any
	depSet_bdd dep(modelLevel);
	DlCompletionTree* node = nodeOf(nom)->resolvePBlocker(dep);

	// level T holds the question itself; it is never restored by the rules,
	// the loop below stops when a clash reaches it
	const depSet_bdd noDep;
	questionNode = node;
	openChoice = ModelOpenChoice();
	curNode = node;
	curConcept = ConceptWDep(C, noDep);
	curOffset = 0;
	curBC = Stack.push();
	curBC->branchTag = btOr;
	curBC->branchDep = noDep;
	curBC->applicableOrEntries.clear();
	curBC->branchIndex = 0;
	save();
	dBlockedNode = nullptr;
	iBlockedNode = nullptr;

	const size_t skipsBefore = skippedEntries.size();
	const unsigned int requeuesBefore = nModelRequeues;
	ModelAnswer answer;
	try
	{
		answer = addToDoEntry(node, C, dep) == utClash ? answerOfClash(modelLevel) : runAboveLevel(modelLevel);
	}
	catch (...)
	{
		// the model must survive a failed question: the next one starts
		// from it again
		restoreABoxModel(true);
		throw;
	}
	restoreABoxModel(nModelRequeues != requeuesBefore || skippedEntries.size() < skipsBefore);
	return answer;
}

DlSatTester::ModelAnswer DlSatTester::answerOfClash(unsigned int floor)
{
	depSet_bdd below = CWDArray::clashSet;
	// a clash without the question's level did not come from the question
	if (below.level() != floor)
		return ModelAnswer::maUnknown;
	below.restrict(floor);
	if (below.empty())
		return ModelAnswer::maUnsat;
	noteOpenChoice(below);
	return ModelAnswer::maUnknown;
}

void DlSatTester::noteOpenChoice(const depSet_bdd& below)
{
	// one level, whose choice is the first disjunct of a disjunction of
	// two that holds at the question's node with no choice behind it
	const std::vector<unsigned> levels = below.levels();
	if (levels.size() != 1)
		return;
	const BranchingContext* bc = Stack.at(levels.front());
	if (bc->branchTag != btOr || bc->branchIndex != 0 || bc->branchNode != questionNode
		|| !bc->branchConcept.depSet.empty() || bc->applicableOrEntries.size() != 2)
		return;
	// a disjunction is the negation of a conjunction of the negated disjuncts
	const DagIndex disjunction = bc->branchConcept.bp();
	if (disjunction >= 0 || vertexOf(-disjunction).getTag() != dtAnd)
		return;
	const DLVertex& conjunction = vertexOf(-disjunction);
	if (std::distance(conjunction.begin(), conjunction.end()) != 2)
		return;
	openChoice = ModelOpenChoice{disjunction, bc->orCur()};
}

DlSatTester::ModelAnswer DlSatTester::runAboveLevel(unsigned int floor)
{
	for (;;)
	{
		while (!TODO->empty())
		{
			interruption.check();
			const ToDoEntry* curTDE = TODO->getNextEntry();
			kr_assert(curTDE != nullptr);
			curNode = curTDE->node;
			curOffset = curTDE->offset;
			curConcept = curNode->getLabel().getConcept(curOffset);

			while (commonTactic() == utClash)
			{
				interruption.check();
				const unsigned int level = CWDArray::clashSet.level();
				if (level <= floor)
					return answerOfClash(floor);
				restore(level);
			}
			kr_assert(curBC == nullptr);
		}
		if (requeueUnblockedEntries())
		{
			++nModelRequeues;
			continue;
		}
		const tacticUsage keys = applyKeyRules();
		if (keys == utUnusable)
			return ModelAnswer::maSat;
		if (keys == utClash)
			for (;;)
			{
				interruption.check();
				const unsigned int level = CWDArray::clashSet.level();
				if (level <= floor)
					return answerOfClash(floor);
				restore(level);
				if (commonTactic() != utClash)
					break;
			}
	}
}

void DlSatTester::restoreABoxModel(bool skipsChanged)
{
	graph.restore(modelLevel);
	TODO->restore(modelLevel);
	Stack.pop(modelLevel);
	tryLevel = modelLevel;
	curBC = nullptr;
	dBlockedNode = nullptr;
	iBlockedNode = nullptr;
	// a re-validation above the model may have taken the model's own skips
	// off the list; a restore does not bring them back
	if (skipsChanged)
		skippedEntries = modelSkips;
	else
		skippedEntries.resize(modelSkips.size());
	// the requeues above the model are undone with it; the copy above has
	// their skips already
	while (!requeuedSkips.empty() && requeuedSkips.back().level > modelLevel)
		requeuedSkips.pop_back();
}

const DlCompletionTree* DlSatTester::modelNodeOf(const TIndividual* nom)
{
	kr_assert(modelLevel != 0);
	kr_assert(nodeOf(nom) != nullptr);
	return nodeOf(nom)->resolvePBlocker();
}
