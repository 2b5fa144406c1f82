// Realisation on one kept model of the ABox: whether an individual is an
// instance of a named concept is asked of a tester that completed the ABox
// once and keeps it (Kernel/ABoxModel.cpp), so each question costs what the
// negated concept brings about near the individual, not the whole ABox.
// Questions the kept model cannot settle (the clash rests on a choice the
// model made) go to a fresh test as before.
#include "Reasoner.h"
#include "dlCompletionTree.h"
#include "dlTBox.h"
#include "ifOptions.h"
#include "tIndividual.h"
#include "tProgressMonitor.h"
#include "taxonomyCreator.h"
#include "taxVertex.h"
#include "DLConceptTaxonomy.h"
#include "Interruption.h"
#include "ParallelClassifier.h"

#include <chrono>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

/// the TBox's current features for the length of one question
class ModelFeatureScope
{
	LogicFeatures*& current;

public:
	explicit ModelFeatureScope(LogicFeatures*& cur) : current(cur) {}
	ModelFeatureScope(const ModelFeatureScope&) = delete;
	ModelFeatureScope& operator=(const ModelFeatureScope&) = delete;
	~ModelFeatureScope() { current = nullptr; }
};

} // namespace

void TBox::setABoxModelFeatures()
{
	// one feature set for the model and every question on it: everything
	// the knowledge base uses, so inverse roles and nominals are handled
	// whatever the question (a larger set is only slower, never unsound)
	aboxModelFeatures = kbFeatures;
	aboxModelFeatures |= gciFeatures;
	aboxModelFeatures |= aboxFeatures;
	aboxModelFeatures.mergeRoles();
	curFeature = &aboxModelFeatures;
	nodeSessionFlags.hasInverseRoles = isIRinQuery();
	nodeSessionFlags.hasNominals = testHasNominals();
}

void TBox::aboxModelFlags(DlSessionFlags& flags) const
{
	LogicFeatures features = kbFeatures;
	features |= gciFeatures;
	features |= aboxFeatures;
	features.mergeRoles();
	flags.hasInverseRoles = features.hasInverseRoles();
	flags.hasNominals = features.hasSingletons();
	// a tester with individuals blocks by ancestors only (DlSatTester::clear)
	flags.allowsAnywhereBlocking = false;
	flags.allowsSatLabels = false;
}

DlSatTester* TBox::ensureABoxModel()
{
	if (!useABoxModel || aboxModelFailed || nomReasoner == nullptr || !isConsistent())
		return nullptr;
	if (aboxModel == nullptr)
	{
		ModelFeatureScope scope(curFeature);
		setABoxModelFeatures();
		const std::size_t residentBefore = residentMemoryBytes();
		const auto start = std::chrono::steady_clock::now();
		aboxModel = new DlSatTester(*this, options);
		aboxModel->initToDoPrioritiesSub(options);
		bool built = false;
		try
		{
			built = aboxModel->buildABoxModel();
		}
		catch (...)
		{
			// a model whose build was stopped is no model: the next call
			// builds it again
			delete aboxModel;
			aboxModel = nullptr;
			throw;
		}
		if (!built)
		{
			aboxModelFailed = true;
			return nullptr;
		}
		const std::size_t residentAfter = residentMemoryBytes();
		aboxModelBytes = residentAfter > residentBefore ? residentAfter - residentBefore : 0;
		aboxModelSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}
	return aboxModel;
}

int TBox::testIndividualOnModel(const TConcept* p, const TConcept* q)
{
	if (!p->isSingleton())
		return -1;
	DlSatTester* model = ensureABoxModel();
	if (model == nullptr)
		return -1;
	ModelFeatureScope scope(curFeature);
	setABoxModelFeatures();
	ModelOpenChoice open;
	const int answer = askABoxModel(*model, p, q, &open);
	if (answer >= 0 || ++aboxModelOpenQuestions < aboxSecondModelAfter)
		return answer;
	// a model whose choices went the other way settles most questions the
	// first left open: a clash-free model with not Q is one as good as any
	DlSatTester* second = ensureSecondABoxModel();
	return second == nullptr ? -1 : askSecondABoxModel(*second, p, q, open);
}

int TBox::askSecondABoxModel(DlSatTester& second, const TConcept* p, const TConcept* q,
	const ModelOpenChoice& firstOpen) const
{
	ModelOpenChoice open;
	const int answer = askABoxModel(second, p, q, &open);
	if (answer >= 0)
		return answer;
	// the first model's clash follows from one disjunct of a disjunction
	// that always holds at the individual, the second's from the other:
	// the clash follows from the ABox, a case analysis of the two
	if (firstOpen.known() && open.known() && firstOpen.disjunction == open.disjunction
		&& firstOpen.chosen != open.chosen)
		return 1;
	return -1;
}

DlSatTester* TBox::ensureSecondABoxModel()
{
	if (aboxSecondModel != nullptr || aboxSecondModelFailed)
		return aboxSecondModel;
	// within a memory budget the second model must fit twice in what is
	// left: without it every open question is a fresh test, slow but small
	const std::size_t budget = interruption->memoryBudgetBytes();
	if (budget != 0 && residentMemoryBytes() + 2 * aboxModelBytes > budget)
		return nullptr;
	auto second = std::make_unique<DlSatTester>(*this, options);
	second->initToDoPrioritiesSub(options);
	// a build that was stopped leaves no model: the next call tries again
	if (!second->buildABoxModel(true))
	{
		aboxSecondModelFailed = true;
		return nullptr;
	}
	aboxSecondModel = second.release();
	return aboxSecondModel;
}

int TBox::askABoxModel(DlSatTester& model, const TConcept* p, const TConcept* q, ModelOpenChoice* open) const
{
	const TIndividual* ind = static_cast<const TIndividual*>(resolveSynonym(p));
	const DlSatTester::ModelAnswer answer = model.testOnABoxModel(ind, dagNegate(q->resolveId()));
	if (open != nullptr)
		*open = model.lastOpenChoice();
	switch (answer)
	{
	case DlSatTester::ModelAnswer::maUnsat:
		return 1;
	case DlSatTester::ModelAnswer::maSat:
		return 0;
	default:
		return -1;
	}
}

bool TBox::individualsKeptApart(DlSatTester& model)
{
	// two individuals on different nodes of a complete model are different
	// there, so no equality between them is entailed
	std::unordered_set<const DlCompletionTree*> seen;
	for (TIndividual* p : individuals)
		if (!p->isSynonym() && !seen.insert(model.modelNodeOf(p)).second)
			return false;
	return true;
}

void TBox::realiseIndividuals()
{
	// Without equalities no individual can lie below another one, so the
	// vertices of the individuals placed so far need not be searched: they
	// are linked only when all are placed. When the model merged some
	// individuals, the searches must see each other's vertices to find the
	// equalities, and every vertex is linked at once.
	DlSatTester* model = ensureABoxModel();
	const bool keptApart = model != nullptr && individualsKeptApart(*model);
	pTax->setCompletelyDefined(false);
	pTax->setDeferLinks(keptApart);
	std::vector<TConcept*> entries;
	for (TIndividual* p : individuals)
	{
		// from the told subsumers alone, before any helper reads the entries
		if (p->getClassTag() == cctUnset)
			p->classificationTag = p->determineClassTag();
		entries.push_back(p);
	}
	auto place = [&](TConcept* p) {
		if (progressMonitor != nullptr && progressMonitor->isCancelled())
			throw ClassificationCancelled();
		interruption->poll();
		if (!p->isClassified())
			pTax->classifyEntry(p);
	};
	// individuals kept apart are placed independently of each other: the
	// helpers answer their tests ahead, each on a kept model of its own
	if (parallelClassifier != nullptr && keptApart)
		parallelClassifier->realise(entries, place);
	else
	{
		pTax->setKnownSubsumptions(nullptr);
		pTax->setPlacementListener(nullptr);
		for (TConcept* p : entries)
			place(p);
	}
	pTax->setDeferLinks(false);
	pTax->linkDeferred();
}
