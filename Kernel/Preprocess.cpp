// Preprocessing: the one-time transformation of the told knowledge base into
// the form the tableau works on. After it the DAG is the only form of the
// TBox; descriptions are released.
//
// Told-subsumer graphs can be chains of 10^5 definitions, so every walk over
// them here keeps its own stack.
#include "dlTBox.h"

#include <fstream>
#include <iostream>
#include <unordered_set>

#include "Taxonomy.h"
#include "globaldef.h"
#include "procTimer.h"
#include "tRole.h"

namespace {

/// Visits P and everything reachable from it through synonym links and told
/// subsumers, every entry after those it reaches, so that the per-concept
/// computations (which ask their told subsumers first) never go deep.
/// DONE tells which entries need no visit.
template<class Done, class Visit>
void postOrderTold(TConcept* p, Done done, Visit visit)
{
	if (done(p))
		return;
	struct Frame
	{
		TConcept* entry;
		size_t next;	// 0: the synonym link; i > 0: told subsumer i-1
	};
	std::vector<Frame> stack{ { p, 0 } };
	std::unordered_set<const TConcept*> onPath{ p };
	while (!stack.empty())
	{
		Frame& f = stack.back();
		const auto& told = f.entry->getToldSubsumers();
		TConcept* child = nullptr;
		while (child == nullptr && f.next <= told.size())
		{
			ClassifiableEntry* c = f.next == 0 ? f.entry->getSynonym() : told[f.next - 1];
			++f.next;
			TConcept* candidate = static_cast<TConcept*>(c);
			// a link back onto the path is a cycle left by the caller; it
			// cannot be followed, and the visit sees what it sees
			if (candidate != nullptr && !done(candidate) && onPath.count(candidate) == 0)
				child = candidate;
		}
		if (child != nullptr)
		{
			onPath.insert(child);
			stack.push_back({ child, 0 });
			continue;
		}
		TConcept* finished = f.entry;
		stack.pop_back();
		onPath.erase(finished);
		if (!done(finished))
			visit(finished);
	}
}

} // namespace

void TBox::Preprocess()
{
	TsProcTimer timer;
	if (verboseOutput)
		std::cerr << "\nConstructing DAG...";
	timer.start();

	// between two phases every part of the TBox has its owner: a stop there
	// (or at a step of a long phase) leaves a TBox that can be deleted
	auto phase = [this](auto run) {
		interruption->pollStop();
		run();
	};
	phase([this] { setUpUniversalRole(); });
	phase([this] { roleMaster.initAncDesc(); });
	if (verboseOutput)
	{
		std::ofstream roles("Taxonomy.Roles", std::ios::trunc);
		roleMaster.getTaxonomy()->print(roles);
	}

	phase([this] { replaceAllSynonyms(); });
	phase([this] { preprocessRelated(); });
	phase([this] { breakNegativeDefinitionCycles(); });
	phase([this] { ConvertAxioms(); });
	phase([this] { transformToldCycles(); });
	if (usePrecompletion)
		phase([this] { performPrecompletion(); });
	phase([this] { fillsClassificationTag(); });
	phase([this] { calculateTSDepth(); });

	phase([this] { buildDAG(); });
	phase([this] { initFunctionalRoles(); });
	phase([this] { initRangeDomain(); });
	phase([this] { determineSorts(); });
	phase([this] { gatherRelevanceInfo(); });

	phase([this] {
		if (highlyShared)
			dag.setOrderDefaults("Ddn", "Ddn");
		else
			dag.setOrderDefaults("Sap", "Dap");
		dag.gatherStatistic();
	});
	phase([this] { RemoveExtraDescriptions(); });
	interruption->pollStop();

	timer.stop();
	preprocTime = timer;
	if (verboseOutput)
		std::cerr << "\nDAG constructed in " << preprocTime << " seconds\n";
}

// ---------------------------------------------------------------------------
// synonyms

void TBox::replaceAllSynonyms()
{
	if (synonymCount == 0)
		return;
	if (verboseOutput)
		std::cerr << "\nReplacing synonyms... ";
	synonymCount = 0;

	for (TRole* R : roleMaster)
		if (!R->isSynonym() && R->getTDomain() != nullptr)
			replaceSynonymsFromTree(R->getTDomain());
	for (TConcept* C : concepts)
		if (replaceSynonymsFromTree(C->description))
			C->initToldSubsumers(topConcept);
	for (TIndividual* I : individuals)
		if (replaceSynonymsFromTree(I->description))
			I->initToldSubsumers(topConcept);
	for (SingletonVector& group : differentGroups)
		for (TIndividual*& I : group)
			if (I->isSynonym())
			{
				// a synonym link of an individual leads to an individual
				if (TIndividual* rep = dynamic_cast<TIndividual*>(resolveSynonym(static_cast<TConcept*>(I))))
				{
					I = rep;
					++synonymCount;
				}
			}

	if (verboseOutput)
		std::cerr << "done with " << synonymCount << " replaced";
	synonymCount = 0;
}

bool TBox::replaceSynonymsFromTree(DLTree* t)
{
	bool changed = false;
	std::vector<DLTree*> stack;
	if (t != nullptr)
		stack.push_back(t);
	while (!stack.empty())
	{
		DLTree* node = stack.back();
		stack.pop_back();
		const Token tok = tokenOf(node);
		if (tok == CNAME)
		{
			TConcept* C = static_cast<TConcept*>(node->Element().getNE());
			if (C != nullptr && C->isSynonym())
			{
				C = resolveSynonym(C);
				++synonymCount;
				changed = true;
				if (C->getId() == -1)	// TOP or BOTTOM
					node->Element().setToken(C->getNameString() == "TOP" ? TOP : BOTTOM);
				else
					node->Element() = TLexeme(CNAME, C);
			}
			continue;
		}
		if (tok == INAME)
			continue;
		if (node->Right() != nullptr)
			stack.push_back(node->Right());
		if (node->Left() != nullptr)
			stack.push_back(node->Left());
	}
	return changed;
}

void TBox::preprocessRelated()
{
	for (TRelated* r : relatedIndividuals)
		r->simplify();
}

void TBox::ConvertAxioms()
{
	axioms.absorb();
	kbFlags.setGCI(!axioms.empty());
}

// ---------------------------------------------------------------------------
// told cycles

void TBox::transformToldCycles()
{
	synonymCount = 0;
	relevanceLabeller.newLab();
	for (TConcept* C : concepts)
		checkToldCycle(C);
	for (TIndividual* I : individuals)
		checkToldCycle(I);
	relevanceLabeller.newLab();
	if (synonymCount > 0 && verboseOutput)
		std::cerr << "\nTold cycle detection... done with " << synonymCount << " synonyms detected";
	replaceAllSynonyms();
}

// A depth-first walk over told subsumers; the relevance label marks concepts
// whose walk is finished. All concepts of a cycle become synonyms of the one
// where the cycle was entered, which keeps the union of their descriptions
// without the self references.
TConcept* TBox::checkToldCycle(TConcept* root)
{
	kr_assert(root != nullptr);
	const unsigned label = relevanceLabeller.getLab();

	struct Frame
	{
		TConcept* entry;
		size_t next;	// index of the next told subsumer to check
	};
	std::vector<Frame> frames;

	// starts the check of P: true when a frame was opened; otherwise the
	// check is over at once and its result is in RESULT
	auto enter = [&](TConcept* p, TConcept*& result) {
		result = nullptr;
		if (p == topConcept || p->relevanceLabel == label)
			return false;
		if (cycleStack.count(p) != 0)
		{
			result = p;
			return false;
		}
		cycleStack.insert(p);
		p->initToldSubsumers(topConcept);
		frames.push_back({ p, 0 });
		return true;
	};

	TConcept* result = nullptr;
	if (!enter(root, result))
		return result;

	TConcept* childResult = nullptr;
	bool childDone = false;
	while (!frames.empty())
	{
		Frame& f = frames.back();
		TConcept* p = f.entry;
		TConcept* finishedWith = nullptr;
		bool finish = false;

		if (childDone)
		{
			childDone = false;
			if (childResult != nullptr)
			{
				++synonymCount;
				if (childResult == p)
				{
					// the cycle started here: P keeps everything said on it
					p->setPrimitive(true);
					for (DLTree* desc : commonDescriptions)
						p->addDesc(desc);
					commonDescriptions.clear();
					p->description = p->replaceWithConst(p->description);
					p->initToldSubsumers(topConcept);
					f.next = 0;
					continue;
				}
				DLTree* leaf = createEntry(childResult->isSingleton() ? INAME : CNAME, childResult);
				DLTree* old = makeNonPrimitive(p, leaf);
				if (old != nullptr)
					commonDescriptions.push_back(old);
				finishedWith = childResult;
				finish = true;
			}
		}

		if (!finish)
		{
			const auto& told = p->getToldSubsumers();
			if (f.next < told.size())
			{
				TConcept* q = static_cast<TConcept*>(told[f.next++]);
				if (enter(q, childResult))
					continue;
				childDone = true;
				continue;
			}
			finish = true;
		}

		cycleStack.erase(p);
		p->relevanceLabel = label;
		frames.pop_back();
		if (frames.empty())
			return finishedWith;
		childResult = finishedWith;
		childDone = true;
	}
	return nullptr;
}

// TBox::performPrecompletion is in Kernel/Precompletion.cpp

// ---------------------------------------------------------------------------
// class tags and depths

void TBox::fillsClassificationTag()
{
	auto done = [](const TConcept* p) { return p->classificationTag != cctUnset; };
	auto visit = [](TConcept* p) { p->classificationTag = p->determineClassTag(); };
	for (TConcept* C : concepts)
		postOrderTold(C, done, visit);
	for (TIndividual* I : individuals)
		postOrderTold(I, done, visit);
}

void TBox::calculateTSDepth()
{
	auto done = [](const TConcept* p) { return p->tsDepth != 0; };
	auto visit = [](TConcept* p) { p->calculateTSDepth(); };
	for (TConcept* C : concepts)
		postOrderTold(C, done, visit);
	for (TIndividual* I : individuals)
		postOrderTold(I, done, visit);
}

// ---------------------------------------------------------------------------
// roles in the DAG

void TBox::initFunctionalRoles()
{
	for (TRole* R : roleMaster)
		if (!R->isSynonym() && R->isTopFunc())
			dag.initFunctionalRole(R);
}

void TBox::initRangeDomain()
{
	for (TRole* R : roleMaster)
	{
		if (R->isSynonym())
			continue;
		if (R->getTDomain() != nullptr)
		{
			R->setBPDomain(tree2dag(R->getTDomain()));
			kbFlags.setRangeDomain(true);
		}
		else
			R->setBPDomain(dagTop);
	}
}

void TBox::determineSorts()
{
	// only the first record of each pair: the second is its inverse
	for (size_t i = 0; i < relatedIndividuals.size(); i += 2)
	{
		const TRelated* r = relatedIndividuals[i];
		dag.updateSorts(r->source->nameIndex, r->role, r->target->nameIndex);
	}
	dag.determineSorts(roleMaster);
}

void TBox::RemoveExtraDescriptions()
{
	for (TConcept* C : concepts)
	{
		deleteTree(C->description);
		C->description = nullptr;
	}
	for (TIndividual* I : individuals)
	{
		deleteTree(I->description);
		I->description = nullptr;
	}
}

