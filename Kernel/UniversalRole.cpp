// The universal role in restrictions.
//
// ∀U.C says that C holds everywhere, ∃U.C that C holds somewhere. The
// tableau has no rule for "everywhere"; instead a role U' stands for U: U'
// is transitive, symmetric, reflexive and above every object role, so on each part of
// a model that is connected through roles, U' relates every pair. A model
// of the knowledge base with U' cut down to the part that holds the query's
// node is a model with the true universal role, because every role edge
// stays inside that part. The individuals must be in that part too: they
// are joined by U'-assertions to one of them, and every node has a U'-edge
// to it. Number restrictions over U need a simple role, which U' is not:
// they are refused, as OWL 2 DL refuses them. ∃U.Self holds everywhere.
#include "dlTBox.h"
#include "tAxiomSet.h"
#include "tIndividual.h"
#include "tRole.h"

namespace {

/// whether the universal role stands in a role position somewhere in T
bool mentionsUniversalRole(const DLTree* t)
{
	std::vector<const DLTree*> stack;
	if (t != nullptr)
		stack.push_back(t);
	while (!stack.empty())
	{
		const DLTree* node = stack.back();
		stack.pop_back();
		if (node->Element().getToken() == UROLE)
			return true;
		if (node->Left() != nullptr)
			stack.push_back(node->Left());
		if (node->Right() != nullptr)
			stack.push_back(node->Right());
	}
	return false;
}

} // namespace

bool TBox::usesUniversalRole() const
{
	for (const TConcept* C : concepts)
		if (mentionsUniversalRole(C->getDescription()))
			return true;
	for (const TIndividual* I : individuals)
		if (mentionsUniversalRole(I->getDescription()))
			return true;
	for (const TAxiom* a : axioms.getAxioms())
		for (const DLTree* t : a->getDisjuncts())
			if (mentionsUniversalRole(t))
				return true;
	for (const TRole* R : roleMaster)
		if (mentionsUniversalRole(R->getTDomain()))
			return true;
	return false;
}

void TBox::setUpUniversalRole()
{
	if (!usesUniversalRole())
		return;
	TRole* U = roleMaster.ensureUniversalForReasoning();
	if (individuals.begin() == individuals.end())
		return;
	// every individual and every node is U'-connected to the first individual
	TIndividual* first = *individuals.begin();
	for (TIndividual* I : individuals)
		if (I != first)
			RegisterIndividualRelation(first, U, I);
	axioms.addAxiom(createTop(), createSNFExists(createRole(U), createEntry(INAME, first)));
}
