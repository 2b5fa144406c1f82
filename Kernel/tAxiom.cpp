// Rewriting of one general axiom during absorption.
#include "tAxiom.h"

#include <memory>

#include "globaldef.h"
#include "tConcept.h"
#include "tRole.h"

namespace {

Token tokenOf(const DLTree* t) { return t->Element().getToken(); }

/// the concept a name leaf stands for
TConcept* conceptOf(const DLTree* t) { return static_cast<TConcept*>(t->Element().getNE()); }

/// a defined (non-primitive) name with a definition to unfold
TConcept* definedName(const DLTree* t)
{
	if (!isName(t))
		return nullptr;
	TConcept* C = conceptOf(t);
	return C != nullptr && C->isNonPrimitive() && C->description != nullptr ? C : nullptr;
}

/// the role of a candidate for role absorption: NOT over FORALL or LE (an
/// existential or at-least restriction) whose role resolves
TRole* restrictionRole(const DLTree* t)
{
	if (tokenOf(t) != NOT)
		return nullptr;
	const DLTree* inner = t->Left();
	if (inner == nullptr || (tokenOf(inner) != FORALL && tokenOf(inner) != LE))
		return nullptr;
	return resolveRole(inner->Left());
}

} // namespace

TAxiom::TAxiom(const TAxiom& other) : unfolded(other.unfolded)
{
	Disjuncts.reserve(other.Disjuncts.size());
	for (const DLTree* t : other.Disjuncts)
		Disjuncts.push_back(clone(t));
}

TAxiom::~TAxiom()
{
	if (!handedOver)
		for (DLTree* t : Disjuncts)
			deleteTree(t);
}

void TAxiom::replace(size_t i, DLTree* t)
{
	deleteTree(Disjuncts[i]);
	Disjuncts[i] = t;
}

DLTree* TAxiom::createAnAxiom()
{
	kr_assert(!Disjuncts.empty());
	DLTree* result = Disjuncts.front();
	for (size_t i = 1; i < Disjuncts.size(); ++i)
		result = createSNFAnd(Disjuncts[i], result);
	handedOver = true;
	Disjuncts.clear();	// the trees now live in (or were freed by) the result
	std::unique_ptr<DLTree> owned(result);	// freed if the check below throws
	kr_assert(isSNF(owned.get()));
	return createSNFNot(owned.release());
}

bool TAxiom::unfoldName(size_t i)
{
	DLTree* t = Disjuncts[i];
	const bool negated = tokenOf(t) == NOT;
	TConcept* C = definedName(negated ? t->Left() : t);
	// a name met again (its definition mentions it, maybe through other
	// names) stays: unfolding it once more would only rebuild this axiom
	if (C == nullptr || unfolded.count(C) != 0)
		return false;
	unfolded.insert(C);
	DLTree* body = clone(C->description);
	replace(i, negated ? createSNFNot(body) : body);
	return true;
}

bool TAxiom::simplify()
{
	for (size_t i = 0; i < Disjuncts.size(); ++i)
	{
		if (unfoldName(i))
			return true;
		DLTree* t = Disjuncts[i];
		if (tokenOf(t) == AND)
		{
			// flatten: both conjuncts become disjuncts of their own
			DLTree* left = t->Left();
			DLTree* right = t->Right();
			t->SetLeft(nullptr);
			t->SetRight(nullptr);
			deleteTree(t);
			Disjuncts[i] = left;
			Disjuncts.push_back(right);
			return true;
		}
	}
	return false;
}

bool TAxiom::absorbIntoConcept()
{
	for (size_t i = 0; i < Disjuncts.size(); ++i)
	{
		const DLTree* t = Disjuncts[i];
		if (!isName(t))
			continue;
		TConcept* C = conceptOf(t);
		if (C == nullptr || !C->isPrimitive())
			continue;
		// C [= not (the conjunction of the other trees)
		replace(i, createTop());
		C->addDesc(createAnAxiom());
		C->description = C->replaceWithConst(C->description);
		return true;
	}
	return false;
}

bool TAxiom::absorbIntoDomain()
{
	size_t chosen = Disjuncts.size();
	bool bottomFiller = false;
	for (size_t i = 0; i < Disjuncts.size(); ++i)
	{
		const DLTree* t = Disjuncts[i];
		if (restrictionRole(t) == nullptr)
			continue;
		// (some R TOP) says only "has an R-successor", which the domain of R
		// already implies, so that tree can go. Only a value restriction has
		// this reading: NOT (at-most n R BOTTOM) is BOTTOM itself.
		const DLTree* inner = t->Left();
		if (tokenOf(inner) == FORALL && tokenOf(inner->Right()) == BOTTOM)
		{
			chosen = i;
			bottomFiller = true;
			break;
		}
		if (chosen == Disjuncts.size())
			chosen = i;
	}
	if (chosen == Disjuncts.size())
		return false;
	// domains told for a synonym after role preprocessing would be lost
	TRole* R = resolveSynonym(restrictionRole(Disjuncts[chosen]));
	if (bottomFiller)
		replace(chosen, createTop());
	R->setDomain(createAnAxiom());
	return true;
}

size_t TAxiom::findSplit() const
{
	for (size_t i = 0; i < Disjuncts.size(); ++i)
	{
		const DLTree* t = Disjuncts[i];
		if (tokenOf(t) == NOT && t->Left() != nullptr && tokenOf(t->Left()) == AND)
			return i;
	}
	return Disjuncts.size();
}

TAxiom* TAxiom::splitAt(size_t i)
{
	DLTree* t = Disjuncts[i];
	DLTree* conj = t->Left();
	kr_assert(tokenOf(t) == NOT && conj != nullptr && tokenOf(conj) == AND);

	TAxiom* copy = new TAxiom;
	copy->unfolded = unfolded;
	copy->Disjuncts.reserve(Disjuncts.size());
	for (size_t j = 0; j < Disjuncts.size(); ++j)
		copy->Disjuncts.push_back(j == i ? createSNFNot(clone(conj->Left())) : clone(Disjuncts[j]));

	DLTree* right = conj->Right();
	conj->SetRight(nullptr);
	deleteTree(t);
	Disjuncts[i] = createSNFNot(right);
	return copy;
}
