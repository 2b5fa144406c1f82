// Rewriting of one general axiom during absorption.
#include "tAxiom.h"

#include <memory>

#include "globaldef.h"
#include "tConcept.h"
#include "tRole.h"

namespace {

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

/// the primitive, non-singleton concept a name leaf stands for
TConcept* primitiveName(const DLTree* t)
{
	if (t == nullptr || tokenOf(t) != CNAME)
		return nullptr;
	TConcept* C = conceptOf(t);
	return C != nullptr && C->isPrimitive() && !C->isSingleton() ? C : nullptr;
}

/// the conjuncts of T, ANDs flattened; the trees stay in T
void collectConjuncts(const DLTree* t, std::vector<const DLTree*>& out)
{
	std::vector<const DLTree*> stack{ t };
	while (!stack.empty())
	{
		const DLTree* p = stack.back();
		stack.pop_back();
		if (tokenOf(p) == AND)
		{
			stack.push_back(p->Right());
			stack.push_back(p->Left());
		}
		else
			out.push_back(p);
	}
}

/// T is (some R C) over an object role other than the universal one, and a
/// conjunct of C names a primitive concept: the case absorbIntoFiller takes
bool isExistentialOverName(const DLTree* t)
{
	if (tokenOf(t) != NOT || tokenOf(t->Left()) != FORALL)
		return false;
	const DLTree* forall = t->Left();
	if (isUniversalRole(forall->Left()))
		return false;
	const TRole* R = resolveRole(forall->Left());
	if (R == nullptr || R->isDataRole())
		return false;
	// the filler of the existential is the negation of the value
	// restriction's filler
	const DLTree* negated = forall->Right();
	if (tokenOf(negated) != NOT)
		return false;
	std::vector<const DLTree*> conjuncts;
	collectConjuncts(negated->Left(), conjuncts);
	for (const DLTree* c : conjuncts)
		if (primitiveName(c) != nullptr)
			return true;
	return false;
}

/// T holds a role restriction anywhere
bool hasRestriction(const DLTree* t)
{
	std::vector<const DLTree*> stack{ t };
	while (!stack.empty())
	{
		const DLTree* p = stack.back();
		stack.pop_back();
		if (p == nullptr)
			continue;
		const Token tok = tokenOf(p);
		if (tok == FORALL || tok == EXISTS || tok == LE || tok == GE || tok == REFLEXIVE)
			return true;
		stack.push_back(p->Left());
		stack.push_back(p->Right());
	}
	return false;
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

	// both halves of the conjunction move out of it: cloning the left one
	// would make splitting a conjunction of n (nested to the left) cost n^2
	DLTree* left = conj->Left();
	DLTree* right = conj->Right();
	conj->SetLeft(nullptr);
	conj->SetRight(nullptr);
	deleteTree(t);

	TAxiom* copy = new TAxiom;
	copy->unfolded = unfolded;
	copy->Disjuncts.reserve(Disjuncts.size());
	for (size_t j = 0; j < Disjuncts.size(); ++j)
		copy->Disjuncts.push_back(j == i ? createSNFNot(left) : clone(Disjuncts[j]));
	Disjuncts[i] = createSNFNot(right);
	return copy;
}

bool TAxiom::hasTopFilledExistential() const
{
	for (const DLTree* t : Disjuncts)
		if (tokenOf(t) == NOT && tokenOf(t->Left()) == FORALL && tokenOf(t->Left()->Right()) == BOTTOM
			&& restrictionRole(t) != nullptr)
			return true;
	return false;
}

bool TAxiom::absorbIntoFiller()
{
	size_t chosen = 0;
	while (chosen < Disjuncts.size() && !isExistentialOverName(Disjuncts[chosen]))
		++chosen;
	if (chosen == Disjuncts.size())
		return false;
	for (size_t i = 0; i < Disjuncts.size(); ++i)
		if (i != chosen && hasRestriction(Disjuncts[i]))
			return false;

	// the existential at CHOSEN and the other trees T1..Tk: rewritten into
	// the conjuncts of its filler and (some R- (and T1 .. Tk))
	DLTree* existential = Disjuncts[chosen];
	const DLTree* forall = existential->Left();
	DLTree* inverseRole = createInverse(clone(forall->Left()));
	DLTree* filler = createSNFNot(clone(forall->Right()));
	DLTree* others = createTop();
	for (size_t i = 0; i < Disjuncts.size(); ++i)
		if (i != chosen)
			others = createSNFAnd(Disjuncts[i], others);
	deleteTree(existential);
	Disjuncts.clear();

	std::vector<const DLTree*> conjuncts;
	collectConjuncts(filler, conjuncts);
	for (const DLTree* c : conjuncts)
		Disjuncts.push_back(clone(c));
	deleteTree(filler);
	Disjuncts.push_back(createSNFExists(inverseRole, others));

	// a primitive name is among the trees now, so this cannot fail
	const bool absorbed = absorbIntoConcept();
	kr_assert(absorbed);
	return absorbed;
}
