// Named individuals in the completion graph. Every individual gets a node of
// nominal level 0 holding its singleton concept; role assertions become edges
// between those nodes and different-individual groups become inequality
// marks. Together these nodes are the nominal cloud. The consistency check of
// a knowledge base with individuals builds the cloud at once; any other test
// builds it the first time a rule meets a singleton, with the dependency set
// of the concept being expanded, and a restorer on the graph forgets it again
// when a backjump goes below the level it was built at.
#include "Reasoner.h"

#include <algorithm>

#include "dlTBox.h"
#include "tIndividual.h"
#include "tRole.h"

// --- the cloud ---

void DlSatTester::initNominalVector()
{
	// the TBox numbered the individuals before it made any tester
	nominals.clear();
	for (TIndividual* ind : tBox.getIndividuals())
		if (!ind->isSynonym())
		{
			kr_assert(ind->nominalIndex == nominals.size());
			nominals.push_back(ind);
		}
	nominalNodes.assign(nominals.size(), nullptr);
}

void DlSatTester::clearNominalCloud()
{
	std::fill(nominalNodes.begin(), nominalNodes.end(), nullptr);
}

DlCompletionTree*& DlSatTester::nodeOf(const TIndividual* ind)
{
	// the tableau's rules come here: one comparison, for an individual
	// numbered after this tester was made (or never)
	if (ind->nominalIndex >= nominalNodes.size())
		throw EKerrow(std::string("Kerrow Kernel: the individual '") + ind->getName()
			+ "' was named after the knowledge base was prepared");
	return nominalNodes[ind->nominalIndex];
}

bool DlSatTester::initNominalNode(TIndividual* nom, const depSet_bdd& dep)
{
	DlCompletionTree* node = graph.getNewNode();
	node->setNominalLevel(0);
	nodeOf(nom) = node;
	return initNewNode(node, dep, nom->nameIndex) == utClash;
}

bool DlSatTester::initRelatedNominals(const TRelated* rel)
{
	// synonyms were resolved when the assertions were simplified; resolving
	// again costs nothing and keeps a stray synonym from meeting a null node
	const TIndividual* source = resolveSynonym(rel->source);
	const TIndividual* target = resolveSynonym(rel->target);
	DlCompletionTree* from = nodeOf(source)->resolvePBlocker();
	DlCompletionTree* to = nodeOf(target)->resolvePBlocker();
	const TRole* R = resolveSynonym(rel->role);
	const depSet_bdd& dep = curConcept.depSet;

	if (R->isDisjoint() && checkDisjointRoleClash(from, to, R, dep) == utClash)
		return true;
	DlCompletionTreeArc* arc = graph.addRoleLabel(from, to, false, R, dep);
	return setupEdge(arc, from, dep, 0) == utClash;
}

bool DlSatTester::initNominalCloud(const depSet_bdd& dep)
{
	graph.addRestorer(new TNominalCloudRestorer(this));

	// an ABox of many individuals takes a while: a stop is seen on the way
	for (TIndividual* nom : nominals)
	{
		interruption.check();
		if (initNominalNode(nom, dep))
			return true;
	}

	// Precompletion or not, the assertions become edges: precompletion only
	// pushed value restrictions along them, while domains, ranges,
	// functional and disjoint roles, general axioms and the queries about
	// the individuals' neighbours still need them.
	// Each assertion is stored with its inverse right after it; one edge
	// set-up makes both arcs.
	const TBox::RelatedVector& related = tBox.getRelatedIndividuals();
	for (size_t i = 0; i < related.size(); i += 2)
	{
		interruption.check();
		if (initRelatedNominals(related[i]))
			return true;
	}

	for (const TBox::SingletonVector& group : tBox.getDifferentGroups())
	{
		const unsigned int mark = graph.getNewIRLevel();
		for (const TIndividual* member : group)
		{
			DlCompletionTree* node = nodeOf(resolveSynonym(member))->resolvePBlocker();
			updateLevel(node, dep);
			if (node->initIR(mark, dep))	// two members share one node
				return true;
		}
	}
	return false;
}

bool DlSatTester::ensureNominalCloud(TIndividual* nom)
{
	// the whole cloud even after precompletion: see initNominalCloud
	if (nodeOf(nom) != nullptr)
		return false;
	return initNominalCloud();
}

// --- consistency of the ABox ---

bool DlSatTester::consistentNominalCloud()
{
	// a fresh tester's graph is empty already; clearing also makes the node
	// statics this tester's, which another kernel may have changed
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

	for (TIndividual* nom : nominals)
		registerNominalCache(nom);
	return true;
}

void DlSatTester::registerNominalCache(TIndividual* nom)
{
	kr_assert(nodeOf(nom) != nullptr);
	const DlCompletionTree* node = nodeOf(nom)->resolvePBlocker();
	dlHeap.setCache(nom->nameIndex, createModelCache(node));
	// the individual has a model: the one just found
	nom->setSatisfiable(true);
}

// --- rules ---

tacticUsage DlSatTester::commonTacticBodySingleton(const DLVertex& v)
{
	singletonOps.inc();
	encounterSingleton = true;

	TIndividual* nom = static_cast<TIndividual*>(v.getConcept());
	if (ensureNominalCloud(nom))
		return utClash;

	depSet_bdd dep = curConcept.depSet;
	DlCompletionTree* Y = nodeOf(nom)->resolvePBlocker(dep);
	if (Y == curNode)
		return commonTacticBodyId(v);
	return Merge(curNode, Y, dep);
}

tacticUsage DlSatTester::commonTacticBodyValue(const TRole* R, const TIndividual* nom)
{
	depSet_bdd dep = curConcept.depSet;
	if (recheckNodeDBlocked(dep))
		return utUnusable;
	someOps.inc();

	// the individual belongs to the TBox; the rule only sets its node
	TIndividual* ind = const_cast<TIndividual*>(nom);
	if (ensureNominalCloud(ind))
		return utClash;
	kr_assert(nodeOf(ind) != nullptr);

	DlCompletionTree* Y = nodeOf(ind)->resolvePBlocker(dep);
	if (R->isDisjoint() && checkDisjointRoleClash(curNode, Y, R, dep) == utClash)
		return utClash;
	DlCompletionTreeArc* arc = graph.addRoleLabel(curNode, Y, false, R, dep);
	return setupEdge(arc, curNode, dep, 15) == utClash ? utClash : utDone;
}
