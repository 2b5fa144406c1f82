// The TBox's classification driver: builds the concept taxonomy over all
// concepts and individuals, and places a temporary query concept into it.
#include <fstream>
#include <iostream>

#include "AtomicFile.h"
#include "DLConceptTaxonomy.h"
#include "ParallelClassifier.h"
#include "ThreadPool.h"
#include "ifOptions.h"
#include "dlTBox.h"
#include "procTimer.h"
#include "taxonomyCreator.h"
#include "tProgressMonitor.h"


void TBox::fillArrays(TConcept* p)
{
	if (p->getClassTag() == cctUnset)
		p->classificationTag = p->determineClassTag();
	switch (p->getClassTag())
	{
	case cctCompletelyDefined:
		arrayCD.push_back(p);
		break;
	case cctNonPrimitiveAbove:
	case cctNonPrimitive:
		arrayNP.push_back(p);
		break;
	default:
		arrayNoCD.push_back(p);
		break;
	}
}

void TBox::classifyConcepts(const ConceptVector& collection, bool curCompletelyDefined)
{
	pTax->setCompletelyDefined(curCompletelyDefined);
	auto place = [&](TConcept* p) {
		// cancellation is asked between entries; a cancelled run is
		// dropped as a whole by createTaxonomy
		if (progressMonitor != nullptr && progressMonitor->isCancelled())
			throw ClassificationCancelled();
		interruption->poll();
		if (!p->isClassified())
			pTax->classifyEntry(p);
	};
	// the placement stays serial, on this thread, and decides everything;
	// the workers only find answers it is going to ask for
	if (parallelClassifier != nullptr)
		parallelClassifier->classify(collection, curCompletelyDefined, pTax->isAlwaysBottomUp(), place);
	else
		for (TConcept* p : collection)
			place(p);
}

std::unique_ptr<ParallelClassifier> TBox::makeParallelClassifier()
{
	const unsigned workers = ThreadPool::workersFor(options->getInteger("threads"));
	if (workers <= 1)
		return nullptr;
	// the workers compare sorts without the path compression that writes
	if (canUseSortedReasoning())
		dag.resolveAllSorts();
	return std::make_unique<ParallelClassifier>(*this, *pTax, workers);
}

void TBox::createTaxonomy(bool /*needIndividuals: both are always classified*/)
{
	if (pTax != nullptr)
		return;
	prepareSubReasoning();
	pTax = new DLConceptTaxonomy(topConcept, bottomConcept, *this, kbFlags);

	TsProcTimer timer;
	if (verboseOutput)
	{
		std::cerr << "Processing query...";
		timer.start();
	}

	arrayCD.clear();
	arrayNoCD.clear();
	arrayNP.clear();
	for (TConcept* p : concepts)
		fillArrays(p);
	// individuals are placed after every concept (realiseIndividuals)
	unsigned total = static_cast<unsigned>(arrayCD.size() + arrayNoCD.size() + arrayNP.size()
		+ individuals.size());

	if (progressMonitor == nullptr && verboseOutput)
		progressMonitor = new ConsoleProgressMonitor;
	if (progressMonitor != nullptr)
	{
		progressMonitor->setClassificationStarted(total);
		pTax->setProgressIndicator(progressMonitor);
	}

	// placing completely defined concepts by their told subsumers alone is
	// sound only when nothing but the told hierarchy constrains them
	bool useCompletelyDefinedMode = !kbFlags.hasGCI() && !kbFlags.hasReflexive() && individuals.size() == 0
		&& !kbFeatures.hasSingletons() && !gciFeatures.hasSingletons();
	std::unique_ptr<ParallelClassifier> parallel;
	struct ParallelScope
	{
		TBox& box;
		~ParallelScope()
		{
			box.parallelClassifier = nullptr;
			if (box.pTax != nullptr)
			{
				box.pTax->setKnownSubsumptions(nullptr);
				box.pTax->setPlacementListener(nullptr);
			}
		}
	} parallelScope{*this};
	try
	{
		if (!classifyBySaturation())
		{
			parallel = makeParallelClassifier();
			parallelClassifier = parallel.get();
			if (parallel != nullptr)
			{
				pTax->setKnownSubsumptions(&parallel->known());
				pTax->setPlacementListener(parallel->listener());
			}
			classifyConcepts(arrayCD, useCompletelyDefinedMode);
			classifyConcepts(arrayNoCD, false);
			classifyConcepts(arrayNP, false);
			realiseIndividuals();
		}
	}
	catch (...)
	{
		// no partial taxonomy survives: the status stays below classified and
		// no entry keeps a vertex of the dropped taxonomy
		if (progressMonitor != nullptr)
			progressMonitor->setFinished();
		for (TConcept* p : concepts)
			p->setTaxVertex(nullptr);
		for (TIndividual* p : individuals)
			p->setTaxVertex(nullptr);
		topConcept->setTaxVertex(nullptr);
		bottomConcept->setTaxVertex(nullptr);
		if (defConcept != nullptr)
			defConcept->setTaxVertex(nullptr);
		delete pTax;
		pTax = nullptr;
		throw;
	}
	if (progressMonitor != nullptr)
		progressMonitor->setFinished();
	pTax->setProgressIndicator(nullptr);
	pTax->finalise();

	if (verboseOutput)
	{
		timer.stop();
		std::cerr << " done in " << static_cast<float>(timer) << " seconds\n";
		// complete or absent: a failed write is an error, not a lost taxonomy
		AtomicFile log("Taxonomy.log");
		pTax->print(log.stream());
		log.commit();
	}
}

void TBox::classifyTempConcept()
{
	kr_assert(pTax != NULL);
	kr_assert(defConcept != NULL);
	defConcept->initToldSubsumers(topConcept);
	pTax->setCompletelyDefined(false);
	pTax->setInsertIntoTaxonomy(false);
	pTax->setOwnsCurrent(true);
	pTax->setProgressIndicator(nullptr);
	pTax->classifyEntry(defConcept);
}
