// Classification by saturation for knowledge bases inside the EL family: the
// TBox side. The told knowledge is read before preprocessing (absorption
// rewrites EL axioms into disjunctions), the roles after it; when everything
// fits, classification fills the concept taxonomy from the saturation, and
// the tableau answers every other question (query concepts, satisfiability
// and subsumption asks).
#include "ELOntology.h"
#include "ELSaturation.h"
#include "ELTaxonomyBuilder.h"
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
	ELSaturation saturation(*elOntology);
	for (TConcept* p : entries)
		saturation.addContext(elOntology->knownNameId(p));
	saturation.run(interruption);
	// an element of the saturation's model with two successors over a
	// functional role that could not be merged into one: the answers may
	// miss what their merge implies
	if (!saturation.functionalRolesHold())
	{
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
	ELTaxonomyBuilder(*elOntology, saturation, progressMonitor).build(*tax, entries);
	return true;
}
