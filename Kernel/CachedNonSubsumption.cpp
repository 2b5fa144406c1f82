// Non-subsumption from the model caches of a candidate subsumer's parts.
//
// The cache of not Q is one model of not Q. When Q is a conjunction
// B and (some R D), not Q is a disjunction, and its one model is usually the
// one for not B; next to a concept P that is below B (the classification
// tests Q only after B passed) that model clashes, and the full test runs.
// But Q [= K for every conjunct K of Q's body, so a model of P and not K is
// a model of P and not Q: any conjunct whose complement fits next to P's
// cached model refutes P [= Q without a tableau test. For an existential
// conjunct the complement is a value restriction, which P's model may still
// take when P has edges over its role: the tester checks it against the
// models of P's neighbours (Kernel/NeighbourModels.cpp).
#include <vector>

#include "Reasoner.h"
#include "dlTBox.h"
#include "modelCacheInterface.h"

namespace
{
/// how many conjuncts of one candidate are tried; each costs a merge test
/// (and, the first time, a satisfiability test of its complement)
constexpr size_t maxPartsTried = 32;

/// the conjuncts of the body of the name at Q (nested positive conjunctions
/// flattened); empty when Q is no concept name or has no body
void collectBodyParts(const DLDag& dag, DagIndex q, std::vector<DagIndex>& parts)
{
	if (!isPositive(q) || !isCNameTag(dag[q].getTag()))
		return;
	const DagIndex body = dag[q].getC();
	if (!isValid(body) || isConstIndex(body))
		return;
	std::vector<DagIndex> stack{ body };
	while (!stack.empty() && parts.size() < maxPartsTried)
	{
		const DagIndex c = stack.back();
		stack.pop_back();
		if (isPositive(c) && dag[c].getTag() == dtAnd)
		{
			for (DagIndex k : dag[c])
				stack.push_back(k);
			continue;
		}
		if (!isConstIndex(c))
			parts.push_back(c);
	}
}
} // namespace

bool TBox::partCachesRefuteSubsumption(DlSatTester& reasoner, const modelCacheInterface* pCache, const TConcept* q)
{
	std::vector<DagIndex> parts;
	collectBodyParts(dag, q->nameIndex, parts);
	// a reflexive role makes the root its own neighbour, which the
	// extension of a kept model leaves alone
	const bool deep = !kbFlags.hasReflexive();
	for (DagIndex k : parts)
	{
		const DagIndex negated = dagNegate(k);
		if (deep ? reasoner.modelTakes(pCache, negated) : pCache->canMerge(reasoner.fillsCache(negated)) == mcsSat)
			return true;
	}
	return false;
}
