// Sorts of sorted reasoning: concepts whose sort labels never meet through
// conjunctions or roles cannot subsume one another.
#include "dlDag.h"

#include "RoleMaster.h"
#include "globaldef.h"
#include "tRole.h"

// Constants are skipped: they can occur under unrelated vertices, and merging through them would
// join sorts that have nothing else in common.
void DLDag::merge(mergableLabel& label, DagIndex p)
{
	if (p != dagNoVertex && p != dagTop && p != dagBottom)
		(*this)[p].merge(label);
}

void DLDag::updateSorts(DagIndex a, TRole* R, DagIndex b)
{
	merge(R->getDomainLabel(), a);
	merge(R->getRangeLabel(), b);
}

void DLDag::mergeSorts(TRole* R)
{
	R->mergeSupersDomain();
	merge(R->getDomainLabel(), R->getBPDomain());
	for (TRole* F : R->getTopFunc())
		merge(R->getDomainLabel(), F->getFunctional());
}

void DLDag::mergeSorts(DLVertex& v)
{
	switch (v.getTag())
	{
	case dtAnd:
		// Every conjunct holds at the same node as the conjunction, so all of them share its sort.
		for (auto p = v.begin(); p != v.end(); ++p)
			merge(v.getSort(), *p);
		break;
	case dtAll:
	case dtAtMost:
		// The restricted node is the source of the role, so the vertex joins the domain sort,
		// while its filler describes the role's successors and joins the range sort.
		v.merge(v.getRole()->getDomainLabel());
		merge(v.getRole()->getRangeLabel(), v.getC());
		break;
	case dtIrreflexive:
		// One node stands at both ends of the role here, so domain and range fall into one sort.
		v.merge(v.getRole()->getDomainLabel());
		v.merge(v.getRole()->getRangeLabel());
		break;
	case dtPrimConcept:
	case dtConcept:
	case dtPrimSingleton:
	case dtSingleton:
		merge(v.getSort(), v.getC());
		break;
	case dtDataType:
	case dtDataValue:
	case dtDataExpr:
		break;
	default:
		kr_unreachable("unexpected vertex kind while determining sorts");
	}
}

void DLDag::determineSorts(RoleMaster& roles)
{
	// Vertices added later lie at or beyond this bound, and the comparisons below answer true for
	// them.
	sortedSize = size();
	for (TRole* R : roles)
		if (!R->isSynonym())
			mergeSorts(R);
	for (unsigned i = 2; i < size(); ++i)
		mergeSorts(*vertices[i]);

	for (unsigned i = 2; i < size(); ++i)
		vertices[i]->getSort().resolve();
	for (TRole* R : roles)
		if (!R->isSynonym())
			R->getDomainLabel().resolve();
}

void DLDag::resolveAllSorts()
{
	for (unsigned i = 1; i < sortedSize && i < size(); ++i)
		(*this)[static_cast<DagIndex>(i)].getSort().resolve();
}

// Follows a single sample link and changes nothing, so no merge may come between resolveAllSorts
// and this call. True means only that sorts cannot rule a subsumption out.
bool DLDag::haveSameSortResolved(DagIndex p, DagIndex q) const
{
	kr_assert(p > 0 && q > 0);
	if (p == dagTop || q == dagTop)
		return true;
	if (static_cast<unsigned>(p) >= sortedSize || static_cast<unsigned>(q) >= sortedSize)
		return true;
	// after resolveAllSorts every label points at its root, or is the root
	auto root = [](const mergableLabel& l) { return l.isSample() ? &l : l.getSample(); };
	return root((*this)[p].getSort()) == root((*this)[q].getSort());
}

bool DLDag::haveSameSort(DagIndex p, DagIndex q)
{
	kr_assert(p > 0 && q > 0);
	if (p == dagTop || q == dagTop)
		return true;
	if (static_cast<unsigned>(p) >= sortedSize || static_cast<unsigned>(q) >= sortedSize)
		return true;
	return (*this)[p].getSort().resolve() == (*this)[q].getSort().resolve();
}
