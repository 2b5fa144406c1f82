// Classification by saturation for knowledge bases inside the EL family: the
// TBox side. The told knowledge is read before preprocessing (absorption
// rewrites EL axioms into disjunctions), the roles after it; when everything
// fits, classification fills the concept taxonomy from the saturation, and
// the tableau answers every other question (query concepts, satisfiability
// and subsumption asks).
#include "ELOntology.h"
#include "ELSaturation.h"
#include "ELTaxonomyBuilder.h"
#include "ELToldForest.h"
#include "dlTBox.h"
#include "ifOptions.h"
#include "tProgressMonitor.h"

void TBox::captureELKnowledge()
{
	elOntology.reset();
	if (!options->getBool("useELSaturation"))
		return;
	// individuals and role assertions need nominals: the tableau's domain
	if (individuals.size() != 0 || !relatedIndividuals.empty() || !differentGroups.empty())
		return;

	auto kb = std::make_unique<ELOntology>(topConcept, bottomConcept);
	for (TConcept* p : concepts)
		if (!kb->tellConcept(p, p->description, p->isPrimitive()))
			return;
	for (const TAxiom* axiom : axioms.getAxioms())
		if (!kb->tellAxiom(*axiom))
			return;
	for (TRole* R : roleMaster)
		if (!kb->tellRoleDomain(R, R->getTDomain()))
			return;
	elOntology = std::move(kb);
}

void TBox::closeELKnowledge()
{
	if (elOntology != nullptr && !elOntology->closeRoles(roleMaster))
		elOntology.reset();
}

bool TBox::classifyBySaturation()
{
	if (elOntology == nullptr)
		return false;

	std::vector<TConcept*> entries(concepts.begin(), concepts.end());
	std::vector<ELOntology::ConceptId> names;
	names.reserve(entries.size());
	for (TConcept* p : entries)
		names.push_back(elOntology->knownNameId(p));
	// a concept whose subsumers are its told parent's needs no context
	const ELToldForest forest(*elOntology, names);
	// what holds everywhere first (the consistency test did it, unless the
	// test was not asked): a fact of TOP that joins with facts of other
	// contexts then meets few of them
	if (elSaturation == nullptr)
	{
		isConsistentBySaturation();
		if (elOntology == nullptr)	// the tableau took over
			return false;
	}
	ELSaturation& saturation = *elSaturation;
	for (ELOntology::ConceptId c : names)
		if (!forest.hasParent(c))
			saturation.addContext(c);
	saturation.run(interruption);
	// an element of the saturation's model with two successors over a
	// functional role that could not be merged into one: the answers may
	// miss what their merge implies
	if (!saturation.functionalRolesHold())
	{
		elSaturation.reset();
		elOntology.reset();
		return false;
	}

	// a fresh taxonomy that takes vertices directly replaces the empty one
	delete pTax;
	pTax = nullptr;
	ELConceptTaxonomy* tax = new ELConceptTaxonomy(topConcept, bottomConcept, *this, kbFlags);
	pTax = tax;
	if (progressMonitor != nullptr)
		pTax->setProgressIndicator(progressMonitor);
	ELTaxonomyBuilder(*elOntology, saturation, forest, progressMonitor).build(*tax, entries);
	elSaturation.reset();
	return true;
}

bool TBox::isConsistentBySaturation()
{
	// a test stopped half-way starts again from scratch
	elSaturation = std::make_unique<ELSaturation>(*elOntology);
	elSaturation->run(interruption);
	// BOTTOM in TOP is sound whatever the functional roles
	if (elSaturation->isUnsatisfiable(ELOntology::elTop))
		return false;
	if (elSaturation->functionalRolesHold())
		return true;
	// TOP's model may give an element two successors over a functional
	// role that could not be merged: the tableau decides, and classifies
	elSaturation.reset();
	elOntology.reset();
	return isSatisfiable(topConcept);
}
