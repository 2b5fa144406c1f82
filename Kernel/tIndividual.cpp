/*
 * Derives an individual's told subsumers from its role assertions and description, and gathers
 * precompletion expressions that may replace that description. TRelated::simplify must run before
 * the told-subsumer pass, which reads the relatedList it fills.
 */
#include "tIndividual.h"

#include "tRole.h"

TIndividual::~TIndividual()
{
	deleteTree(pcDescription);
}

void TIndividual::initToldSubsumers(TConcept* top)
{
	clearToldSubsumers();
	if (isRelated())
		updateToldFromRelated();
	initToldFromDescription(top);
}

void TIndividual::updateToldFromRelated()
{
	for (const TRelated* r : relatedList)
		SearchTSbyRoleAndSupers(r->role);
}

bool TIndividual::containsPCExpr(const DLTree* tree) const
{
	// Null counts as contained, so addPCExpr never records it.
	if (tree == nullptr)
		return true;
	for (const DLTree* p : pcExprs)
		if (equalTrees(p, tree))
			return true;
	return false;
}

void TIndividual::addPCExprAlways(const DLTree* tree)
{
	pcExprs.push_back(tree);
	// The conjunction owns its trees, hence the copy.
	pcDescription = createSNFAnd(pcDescription, clone(tree));
}

bool TIndividual::addPCExpr(const DLTree* tree)
{
	if (containsPCExpr(tree))
		return false;
	addPCExprAlways(tree);
	return true;
}

void TIndividual::usePCInfo()
{
	deleteTree(description);
	description = pcDescription;
	// Ownership has moved to description; keeping the pointer would delete the tree twice.
	pcDescription = nullptr;
}

void TIndividual::clearPCInfo()
{
	deleteTree(pcDescription);
	pcDescription = nullptr;
	pcExprs.clear();
}

void TRelated::simplify()
{
	role = resolveSynonym(role);
	source = resolveSynonym(source);
	target = resolveSynonym(target);
	source->relatedList.push_back(this);
}
