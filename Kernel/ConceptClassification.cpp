// The TBox's classification driver: builds the concept taxonomy over all
// concepts and individuals, and places a temporary query concept into it.
#include <fstream>
#include <iostream>

#include "AtomicFile.h"
#include "DLConceptTaxonomy.h"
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
	for (TConcept* p : collection)
	{
		// cancellation is asked between entries; a cancelled run is dropped as
		// a whole by createTaxonomy
		if (progressMonitor != nullptr && progressMonitor->isCancelled())
			throw ClassificationCancelled();
		interruption->poll();
		if (!p->isClassified())
			pTax->classifyEntry(p);
	}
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
	try
	{
		if (!classifyBySaturation())
		{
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
