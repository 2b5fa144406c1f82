// Realisation on one kept model of the ABox: whether an individual is an
// instance of a named concept is asked of a tester that completed the ABox
// once and keeps it (Kernel/ABoxModel.cpp), so each question costs what the
// negated concept brings about near the individual, not the whole ABox.
// Questions the kept model cannot settle (the clash rests on a choice the
// model made) go to a fresh test as before.
#include "Reasoner.h"
#include "dlCompletionTree.h"
#include "dlTBox.h"
#include "dlVertex.h"
#include "ifOptions.h"
#include "tIndividual.h"
#include "tProgressMonitor.h"
#include "taxonomyCreator.h"
#include "taxVertex.h"
#include "DLConceptTaxonomy.h"
#include "Interruption.h"
#include "ParallelClassifier.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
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

LogicFeatures TBox::featuresOfABoxModels() const
{
	// one feature set for the model and every question on it: everything
	// the knowledge base uses, so inverse roles and nominals are handled
	// whatever the question (a larger set is only slower, never unsound)
	LogicFeatures features = kbFeatures;
	features |= gciFeatures;
	features |= aboxFeatures;
	features.mergeRoles();
	return features;
}

void TBox::setABoxModelFeatures()
{
	aboxModelFeatures = featuresOfABoxModels();
	curFeature = &aboxModelFeatures;
	nodeSessionFlags.hasInverseRoles = isIRinQuery();
	nodeSessionFlags.hasNominals = testHasNominals();
}

void TBox::aboxModelFlags(DlSessionFlags& flags) const
{
	const LogicFeatures features = featuresOfABoxModels();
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
		std::unique_ptr<DlSatTester> model = makeABoxModel(0, *interruption, nodeSessionFlags, aboxModelSeconds);
		if (model == nullptr)
		{
			aboxModelFailed = true;
			return nullptr;
		}
		aboxModel = model.release();
		const std::size_t residentAfter = residentMemoryBytes();
		aboxModelBytes = residentAfter > residentBefore ? residentAfter - residentBefore : 0;
		aboxModelsSeconds += aboxModelSeconds;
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
	return askKeptABoxModels(p, q, aboxModelOpenQuestions,
		[this](unsigned rotation) { return rotation == 0 ? aboxModel : ensureRotatedABoxModel(rotation); });
}

int TBox::askKeptABoxModels(const TConcept* p, const TConcept* q, unsigned& openQuestions,
	const std::function<DlSatTester*(unsigned)>& modelOf) const
{
	ModelOpenChoice first;
	int answer = askABoxModel(*modelOf(0), p, q, &first);
	if (answer >= 0 || ++openQuestions < aboxMoreModelsAfter)
		return answer;
	// A model whose choices went another way settles most questions the
	// first left open: a clash-free model with not Q is one as good as any.
	// Where each model's clash follows from one disjunct of one disjunction
	// that always holds at one individual, a different one in each, the
	// clash follows from the ABox once every disjunct had its model: a case
	// analysis of the disjunction. The first of the rotated models always
	// has its turn, the others only for such a disjunction.
	std::vector<DagIndex> chosen;
	if (first.known())
		chosen.push_back(first.chosen);
	for (unsigned rotation = 1; rotation < mostABoxModels; ++rotation)
	{
		const bool analysable = first.known() && chosen.size() == rotation;
		if (rotation > 1 && (!analysable || rotation >= disjunctsOf(first.disjunction)))
			return -1;
		DlSatTester* model = modelOf(rotation);
		if (model == nullptr)
			return -1;
		ModelOpenChoice open;
		answer = askABoxModel(*model, p, q, &open);
		if (answer >= 0)
			return answer;
		if (!analysable || !open.known() || open.disjunction != first.disjunction
			|| open.individual != first.individual
			|| std::find(chosen.begin(), chosen.end(), open.chosen) != chosen.end())
			return -1;
		chosen.push_back(open.chosen);
		if (chosen.size() == disjunctsOf(first.disjunction))
			return 1;
	}
	return -1;
}

std::size_t TBox::disjunctsOf(DagIndex disjunction) const
{
	// a disjunction is the negation of a conjunction of the negated disjuncts
	const DLVertex& conjunction = dag[-disjunction];
	return static_cast<std::size_t>(std::distance(conjunction.begin(), conjunction.end()));
}

DlSatTester* TBox::ensureRotatedABoxModel(unsigned rotation)
{
	kr_assert(rotation >= 1 && rotation < mostABoxModels);
	if (rotation - 1 < aboxMoreModels.size())
		return aboxMoreModels[rotation - 1];
	if (aboxMoreModelsFailed || rotation - 1 > aboxMoreModels.size())
		return nullptr;
	// within a memory budget another model must fit twice in what is left:
	// without it every open question is a fresh test, slow but small
	const std::size_t budget = interruption->memoryBudgetBytes();
	if (budget != 0 && residentMemoryBytes() + 2 * aboxModelBytes > budget)
		return nullptr;
	double seconds = 0;
	std::unique_ptr<DlSatTester> model = makeABoxModel(rotation, *interruption, nodeSessionFlags, seconds);
	aboxModelsSeconds += seconds;
	if (model == nullptr)
	{
		aboxMoreModelsFailed = true;
		return nullptr;
	}
	aboxMoreModels.push_back(model.release());
	return aboxMoreModels.back();
}

std::unique_ptr<DlSatTester> TBox::makeABoxModel(unsigned rotation, TInterruption& stop, DlSessionFlags& flags,
	double& seconds)
{
	auto model = std::make_unique<DlSatTester>(*this, options, stop, flags);
	model->initToDoPrioritiesSub(options);
	const auto start = std::chrono::steady_clock::now();
	// a build that was stopped leaves no model (the exception goes on): the
	// next call builds it again
	const bool built = model->buildABoxModel(rotation);
	seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return built ? std::move(model) : nullptr;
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
