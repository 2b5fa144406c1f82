// The TBox as a whole: construction and destruction, preparing reasoning,
// the consistency, satisfiability and subsumption tests of named concepts,
// the quick non-subsumption tests, the temporary query concept and the
// reports.
#include "dlTBox.h"

#include <fstream>
#include <iostream>

#include "DLConceptTaxonomy.h"
#include "ELOntology.h"
#include "ELSaturation.h"
#include "Reasoner.h"
#include "dlCompletionTree.h"
#include "dumpLisp.h"
#include "globaldef.h"
#include "ifOptions.h"
#include "modelCacheInterface.h"
#include "tProgressMonitor.h"
#include "tRole.h"

const char* const TBox::defConceptName = "Kerrow.default";
const char* const TBox::probeConceptName = "Kerrow.probe";

namespace {

/// the features of a test are only valid while it runs: whatever way the
/// test ends, the TBox goes back to "no current test"
class FeatureScope
{
	LogicFeatures*& current;

public:
	explicit FeatureScope(LogicFeatures*& cur) : current(cur) {}
	FeatureScope(const FeatureScope&) = delete;
	FeatureScope& operator=(const FeatureScope&) = delete;
	~FeatureScope() { current = nullptr; }
};

} // namespace

// ---------------------------------------------------------------------------
// life cycle

TBox::TBox(const ifOptionSet* opts)
	: relevanceLabeller(1)
	, dag(opts)
	, options(opts)
	, axioms(*this)
{
	readConfig(opts);
	initTopBottom();
	setForbidUndefinedNames(false);
}

TBox::~TBox()
{
	for (TRelated* r : relatedIndividuals)
		delete r;
	delete aboxModel;
	delete aboxSecondModel;
	delete nomReasoner;
	delete stdReasoner;
	delete progressMonitor;
	delete pTax;
	delete defConcept;
	delete probeConcept;
	delete topConcept;
	delete bottomConcept;
	for (DLTree* t : commonDescriptions)
		deleteTree(t);
}

void TBox::readConfig(const ifOptionSet* opts)
{
	kr_assert(opts != nullptr);
	useAllNames = opts->getBool("useAllNames");
	useCompletelyDefined = opts->getBool("useCompletelyDefined");
	useRelevantOnly = opts->getBool("useRelevantOnly");
	dumpQuery = opts->getBool("dumpQuery");
	useDagCache = opts->getBool("useDagCache");
	useRangeDomain = opts->getBool("useRangeDomain");
	alwaysPreferEquals = opts->getBool("alwaysPreferEquals");
	usePrecompletion = opts->getBool("usePrecompletion");
	if (axioms.initAbsorptionFlags(opts->getText("absorptionFlags"))
		|| !axioms.isAbsorptionFlagsCorrect(useRangeDomain))
		error("Incorrect absorption flags given");
	verboseOutput = false;
}

void TBox::initTopBottom()
{
	bottomConcept = new TConcept("BOTTOM");
	bottomConcept->setId(-1);
	bottomConcept->nameIndex = bottomConcept->bodyIndex = dagBottom;
	bottomConcept->setSatisfiable(false);

	topConcept = new TConcept("TOP");
	topConcept->setId(-1);
	topConcept->nameIndex = topConcept->bodyIndex = dagTop;
	topConcept->tsDepth = 1;
	topConcept->setSatisfiable(true);
	topConcept->classificationTag = cctCompletelyDefined;
}

bool TBox::setForbidUndefinedNames(bool value)
{
	roleMaster.setForbidUndefinedNames(value);
	dataCenter.setLocked(value);
	individuals.setLocked(value);
	return concepts.setLocked(value);
}

void TBox::setProgressMonitor(TProgressMonitor* monitor)
{
	if (monitor == progressMonitor)
		return;
	delete progressMonitor;
	progressMonitor = monitor;
}

// ---------------------------------------------------------------------------
// preparing reasoning

void TBox::prepareReasoning()
{
	struct Preprocessing
	{
		bool& flag;
		explicit Preprocessing(bool& f) : flag(f) { flag = true; }
		~Preprocessing() { flag = false; }
	} preprocessingNow(preprocessing);
	captureELKnowledge();
	Preprocess();
	closeELKnowledge();
	interruption->pollStop();
	initReasoner();
	preprocessing = false;
	setForbidUndefinedNames(true);

	if (dumpQuery)
	{
		markAllRelevant();
		std::ofstream out("tbox", std::ios::trunc);
		if (out)
		{
			dumpLisp lisp(out);
			dump(&lisp);
		}
		else	// the dump is a debugging aid: reasoning goes on without it
			std::cerr << "\nCannot open file 'tbox' for the query dump";
		relevanceLabeller.newLab();
	}

	dag.setSatOrder();
	setToDoPriorities(true);
}

void TBox::initReasoner()
{
	if (stdReasoner != nullptr)
		return;
	kr_assert(nomReasoner == nullptr);
	std::vector<TRole*> reflexive;
	kbFlags.setReflexive(roleMaster.fillReflexiveRoles(reflexive));
	numberIndividuals();
	stdReasoner = new DlSatTester(*this, options);
	if (aboxFeatures.hasSingletons())
		nomReasoner = new DlSatTester(*this, options);
}

void TBox::numberIndividuals()
{
	// every tester keeps its own node per individual at this position
	unsigned n = 0;
	for (TIndividual* ind : individuals)
		ind->nominalIndex = ind->isSynonym() ? TIndividual::noNominalIndex : n++;
}

void TBox::prepareSubReasoning()
{
	dag.setSubOrder();
	setToDoPriorities(false);
	clearReasoner();
}

void TBox::clearReasoner()
{
	if (stdReasoner != nullptr)
		stdReasoner->clear();
	if (nomReasoner != nullptr)
		nomReasoner->clear();
}

void TBox::setToDoPriorities(bool sat)
{
	for (DlSatTester* tester : { nomReasoner, stdReasoner })
		if (tester != nullptr)
		{
			if (sat)
				tester->initToDoPrioritiesSat(options);
			else
				tester->initToDoPrioritiesSub(options);
		}
}

// ---------------------------------------------------------------------------
// consistency, satisfiability, subsumption

bool TBox::isConsistent()
{
	if (!consistencyChecked)
	{
		consistent = performConsistencyCheck();
		consistencyChecked = true;
	}
	return consistent;
}

void TBox::buildSimpleCache()
{
	dag.setCache(dagBottom, stdReasoner->createModelCache(dagBottom));
	dag.setCache(dagTop, stdReasoner->createModelCache(dagTop));
	// a lone negated primitive name has a trivial model unless general
	// axioms or reflexive roles add to every node
	if (kbFlags.hasGCI() || kbFlags.hasReflexive())
		return;
	auto initSingletonCache = [this](DagIndex p) { dag.setCache(p, stdReasoner->createModelCache(p)); };
	for (const TConcept* C : concepts)
		if (C->isPrimitive() && isValid(C->nameIndex))
			initSingletonCache(dagNegate(C->nameIndex));
	for (const TIndividual* I : individuals)
		if (I->isPrimitive() && isValid(I->nameIndex))
			initSingletonCache(dagNegate(I->nameIndex));
}

bool TBox::performConsistencyCheck()
{
	buildSimpleCache();

	TIndividual* first = nullptr;
	if (aboxFeatures.hasSingletons() && individuals.begin() != individuals.end())
		first = *individuals.begin();
	if (first == nullptr)
		return isInsideEL() ? isConsistentBySaturation() : isSatisfiable(topConcept);

	FeatureScope scope(curFeature);
	prepareFeatures(first, nullptr);
	kr_assert(nomReasoner != nullptr);
	return nomReasoner->consistentNominalCloud();
}

bool TBox::isSatisfiable(const TConcept* p)
{
	kr_assert(p != nullptr);
	FeatureScope scope(curFeature);
	prepareFeatures(p, nullptr);
	return getReasoner().runSat(p->resolveId(), dagTop);
}

bool TBox::isSubHolds(const TConcept* p, const TConcept* q)
{
	kr_assert(p != nullptr && q != nullptr);
	const int onModel = testIndividualOnModel(p, q);
	if (onModel >= 0)
		return onModel == 1;
	FeatureScope scope(curFeature);
	prepareFeatures(p, q);
	return !getReasoner().runSat(p->resolveId(), dagNegate(q->resolveId()));
}

const modelCacheInterface* TBox::initCache(TConcept* p)
{
	kr_assert(p != nullptr);
	const DagIndex bp = p->nameIndex;
	const modelCacheInterface* cache = dag.getCache(bp);
	if (cache == nullptr)
	{
		FeatureScope scope(curFeature);
		prepareFeatures(p, nullptr);
		cache = getReasoner().fillsCache(bp);
	}
	p->setSatisfiable(cache->getState() != mcsUnsat);
	return cache;
}

modelCacheState TBox::testCachedNonSubsumption(TConcept* p, const TConcept* q)
{
	const modelCacheInterface* pCache = initCache(p);
	FeatureScope scope(curFeature);
	prepareFeatures(nullptr, q);
	const modelCacheInterface* nCache = getReasoner().fillsCache(dagNegate(q->nameIndex));
	const modelCacheState state = pCache->canMerge(nCache);
	if (state != mcsSat && state != mcsUnsat && partCachesRefuteSubsumption(getReasoner(), pCache, q))
		return mcsSat;
	return state;
}

bool TBox::canUseSortedReasoning() const
{
	return useSortedReasoning && !kbFlags.hasGCI() && !kbFlags.hasReflexive();
}

bool TBox::testSortedNonSubsumption(const TConcept* p, const TConcept* q)
{
	if (!canUseSortedReasoning() || q == nullptr)
		return false;
	// sorts exist for vertices only; TOP and BOTTOM decide nothing here
	if (p->nameIndex <= dagTop || q->nameIndex <= dagTop)
		return false;
	// while parallel workers read the DAG (frozen, sorts resolved before)
	// the path compression must not write
	return dag.isFrozen() ? !dag.haveSameSortResolved(p->nameIndex, q->nameIndex)
						  : !dag.haveSameSort(p->nameIndex, q->nameIndex);
}

void TBox::updateAuxFeatures(const LogicFeatures& F)
{
	addAuxFeatures(queryFeatures, F);
}

void TBox::addAuxFeatures(LogicFeatures& features, const LogicFeatures& F)
{
	if (F.empty())
		return;
	features |= F;
	features.mergeRoles();
}

void TBox::featuresOfTest(const TConcept* pConcept, const TConcept* qConcept, LogicFeatures& features,
	DlSessionFlags& flags) const
{
	features = gciFeatures;
	if (pConcept != nullptr)
		addAuxFeatures(features, pConcept->positiveFeatures);
	if (qConcept != nullptr)
		addAuxFeatures(features, qConcept->negativeFeatures);
	if (features.hasSingletons())
	{
		features |= aboxFeatures;
		features.mergeRoles();
	}
	flags.hasInverseRoles = features.hasInverseRoles();
	flags.hasNominals = features.hasSingletons();
	// the whole knowledge base, not only the query: labels found satisfiable
	// in one test are reused in others, and features gathered per query
	// are an estimate
	LogicFeatures kb = kbFeatures;
	kb.mergeRoles();
	flags.allowsAnywhereBlocking = !features.hasInverseRoles()
		&& !features.hasSingletons() && !kb.hasInverseRoles() && !kb.hasSingletons();
	// labels kept from earlier tests wherever anywhere blocking is sound:
	// without inverse roles and nominals a node's subtree depends on its
	// label alone, merges and number restrictions included (they act on the
	// node's own successors). Kept labels come from complete graphs only:
	// a blocked node's postponed rules are never lost (they once were, and
	// kept labels then spread the wrong answers over a GALEN variant)
	flags.allowsSatLabels = flags.allowsAnywhereBlocking;
}

void TBox::prepareFeatures(const TConcept* pConcept, const TConcept* qConcept)
{
	featuresOfTest(pConcept, qConcept, queryFeatures, nodeSessionFlags);
	curFeature = &queryFeatures;
}

DlSatTester& TBox::getReasoner()
{
	kr_assert(curFeature != nullptr);
	if (curFeature->hasSingletons())
	{
		if (nomReasoner == nullptr)
			throw EKerrow("Kerrow Kernel: a test with nominals needs a knowledge base with individuals");
		return *nomReasoner;
	}
	kr_assert(stdReasoner != nullptr);
	return *stdReasoner;
}

bool TBox::isIRinQuery() const
{
	return (curFeature != nullptr ? *curFeature : kbFeatures).hasInverseRoles();
}

bool TBox::testHasNominals() const
{
	return (curFeature != nullptr ? *curFeature : kbFeatures).hasSingletons();
}

// ---------------------------------------------------------------------------
// named entries of the DAG

TConcept* TBox::getConceptByBP(DagIndex p) const
{
	TConcept* C = static_cast<TConcept*>(dag[p].getConcept());
	kr_assert(C != nullptr);
	return C;
}

TDataEntry* TBox::getDataEntryByBP(DagIndex p) const
{
	TDataEntry* d = static_cast<TDataEntry*>(dag[p].getConcept());
	kr_assert(d != nullptr);
	return d;
}

bool TBox::isNamedConcept(DagIndex p) const
{
	const DagTag tag = dag[p].getTag();
	return isCNameTag(tag) || isDataTag(tag);
}

void TBox::clearBPforConcept(DagIndex p)
{
	dag[p].setConcept(nullptr);
}

void TBox::clearDataIndicesFrom(DagIndex n)
{
	for (unsigned p = static_cast<unsigned>(n); p < dag.size(); ++p)
	{
		DLVertex& v = dag[static_cast<DagIndex>(p)];
		if (isDataTag(v.getTag()) && v.getConcept() != nullptr)
			static_cast<TDataEntry*>(v.getConcept())->setDagIndex(dagNoVertex);
	}
}

// ---------------------------------------------------------------------------
// the temporary query concept

TConcept* TBox::createTempConcept(const DLTree* C)
{
	if (defConcept != nullptr)
		removeConcept(defConcept);

	// the query concept lives outside the concept collection, so a user class
	// of the same name stays what the user told
	defConcept = new TConcept(defConceptName);
	defConcept->setSystem();
	defConcept->setId(static_cast<int>(concepts.size()) + 1);
	deleteTree(makeNonPrimitive(defConcept, C != nullptr ? clone(C) : createTop()));

	// its vertices are cut off again when the next query comes
	dag.setIndexing(false);
	addConceptToHeap(defConcept);
	// the test of the query needs its own features: inverse roles or
	// nominals used in it change how the test must run
	setConceptRelevant(defConcept);
	initCache(defConcept);
	return defConcept;
}

void TBox::removeConcept(TConcept* C)
{
	kr_assert(C == defConcept && C != nullptr);
	if (isValid(C->nameIndex))
	{
		const DagIndex cut = C->nameIndex;
		clearBPforConcept(cut);
		// data entries converted with the query must not keep indices of
		// vertices that are gone
		clearDataIndicesFrom(cut);
		dag.resize(static_cast<unsigned>(cut));
	}
	delete C;
	defConcept = nullptr;
}

// ---------------------------------------------------------------------------
// reports

void TBox::Print(std::ostream& o) const
{
	dag.PrintStat(o);
	roleMaster.Print(o);
	PrintConcepts(o);
	PrintIndividuals(o);
	PrintAxioms(o);
	dag.Print(o);
}

void TBox::PrintConcepts(std::ostream& o) const
{
	o << "Concepts (" << concepts.size() << "): \n";
	for (const TConcept* C : concepts)
		PrintConcept(o, C);
}

void TBox::PrintIndividuals(std::ostream& o) const
{
	o << "Individuals (" << individuals.size() << "): \n";
	for (const TIndividual* I : individuals)
		PrintConcept(o, I);
}

void TBox::PrintConcept(std::ostream& o, const TConcept* p) const
{
	if (!isValid(p->nameIndex))
		return;
	o << getClassTagLetter(p->classificationTag) << '.';
	if (p->isSingleton())
		o << '!';
	o << p->getName() << " [" << p->tsDepth << "] " << (p->isPrimitive() ? "[=" : "=");
	if (isValid(p->bodyIndex))
		PrintDagEntry(o, p->bodyIndex);
	if (p->description != nullptr)
		o << (p->isPrimitive() ? "\n-[=" : "\n-=") << p->description;
	o << "\n";
}

void TBox::PrintAxioms(std::ostream& o) const
{
	if (gciIndex == dagTop)
		return;
	o << "Axioms: \nT [=";
	PrintDagEntry(o, gciIndex);
}

// Printed with an explicit stack: query expressions can nest deeply.
void TBox::PrintDagEntry(std::ostream& o, DagIndex start) const
{
	struct Step
	{
		DagIndex p;			// a vertex to print, or
		const char* text;	// a text to write
	};
	std::vector<Step> steps{ { start, nullptr } };
	while (!steps.empty())
	{
		const Step step = steps.back();
		steps.pop_back();
		if (step.text != nullptr)
		{
			o << step.text;
			continue;
		}
		const DagIndex p = step.p;
		kr_assert(isValid(p));
		if (p == dagTop)
		{
			o << " *TOP*";
			continue;
		}
		if (p == dagBottom)
		{
			o << " *BOTTOM*";
			continue;
		}
		if (p < 0)
		{
			o << " (not";
			steps.push_back({ dagNoVertex, ")" });
			steps.push_back({ -p, nullptr });
			continue;
		}

		const DLVertex& v = dag[p];
		switch (v.getTag())
		{
		case dtTop:
			o << " *TOP*";
			break;
		case dtPrimConcept:
		case dtConcept:
		case dtPrimSingleton:
		case dtSingleton:
		case dtDataType:
		case dtDataValue:
			o << ' ' << v.getConcept()->getName();
			break;
		case dtDataExpr:
			o << ' ';
			getDataEntryByBP(p)->getFacet().Print(o);
			break;
		case dtAnd:
		{
			o << " (" << v.getTagName();
			steps.push_back({ dagNoVertex, ")" });
			const std::vector<DagIndex>& children = v.getChildren();
			for (auto q = children.rbegin(); q != children.rend(); ++q)
				steps.push_back({ *q, nullptr });
			break;
		}
		case dtAll:
			o << " (" << v.getTagName() << ' ' << v.getRole()->getName();
			steps.push_back({ dagNoVertex, ")" });
			steps.push_back({ v.getC(), nullptr });
			break;
		case dtAtMost:
			o << " (" << v.getTagName() << ' ' << v.getNumberLE() << ' ' << v.getRole()->getName();
			steps.push_back({ dagNoVertex, ")" });
			steps.push_back({ v.getC(), nullptr });
			break;
		case dtIrreflexive:
			o << " (" << v.getTagName() << ' ' << v.getRole()->getName() << ")";
			break;
		default:
			std::cerr << "Error printing vertex of type " << v.getTagName() << "(" << v.getTag() << ")";
			kr_unreachable("printing a vertex of unknown kind");
		}
	}
}

void TBox::writeReasoningResult(std::ostream& o, float time, bool isConsistent) const
{
	if (nomReasoner != nullptr)
	{
		o << "Query processing reasoning statistic: Nominals";
		nomReasoner->writeTotalStatistic(o);
		o << "\n";
	}
	if (stdReasoner != nullptr)
	{
		o << "Query processing reasoning statistic: Standard";
		stdReasoner->writeTotalStatistic(o);
		o << "\n";
	}

	if (isConsistent)
		o << "Required";
	else
		o << "KB is inconsistent. Query is NOT processed. Consistency";
	o << " check done in " << time << " seconds\nof which:\nPreproc. takes " << preprocTime << " seconds";

	float reasoning = 0;
	if (nomReasoner != nullptr)
	{
		o << "\nReasoning NOM:";
		reasoning += nomReasoner->printReasoningTime(o);
	}
	o << "\nReasoning STD:";
	if (stdReasoner != nullptr)
		reasoning += stdReasoner->printReasoningTime(o);

	const float rest = static_cast<float>(static_cast<int>((time - (preprocTime + reasoning)) * 100)) / 100;
	o << "\nThe rest takes " << rest << " seconds\n";
	Print(o);
}
