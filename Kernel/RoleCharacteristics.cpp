// Asks about object-property characteristics and the sameness of two
// individuals. A characteristic holds when it is told or follows from the
// property hierarchy (an inverse under the property, a disjoint inverse, a
// transitive chain); otherwise the tableau decides it.
// Role inclusion, symmetry and transitivity reduce to unsatisfiability with
// the probe concept X, a name the knowledge base leaves free (so a model may
// make it one element): R is below S iff no element has an R-filler in X
// while its S-fillers all lie outside X; R is symmetric iff no x in X has an
// R-filler whose R-fillers all lie outside X, and transitive iff no x has an
// R-R-path to X while its R-fillers all lie outside X. Each is complete,
// nominals and number restrictions included.
// Asymmetry needs x R y R x for one x, which a free name cannot pin down: it
// holds when told (a disjoint inverse) or when no R-pair can be followed by
// another; it fails where some element has an R-loop, or where R is symmetric
// (and not empty). The rest is decided on a scratch kernel told the
// knowledge base again with a R b and b R a for fresh a and b (where the
// kernel keeps its tells), and answered false where it does not.
// Reflexivity and irreflexivity of a simple property are decided by the
// tableau itself: every element has an R-loop exactly when "no R-loop" is
// unsatisfiable. Irreflexivity of a complex one goes to a scratch kernel
// (a R a for a fresh a), and so does its reflexivity (not a R a).
#include <memory>

#include "Kernel.h"
#include "dlTBox.h"
#include "tConcept.h"

namespace {

using TreePtr = std::unique_ptr<DLTree>;

} // namespace

bool ReasoningKernel::probeTestUnsatisfiable(DLTree* query, bool& result)
{
	TreePtr owned(query);
	if (pTBox->getProbeConcept() == nullptr)	// a TBox that was never prepared
		return true;
	bool satisfiable = false;
	if (isSatisfiable(owned.get(), satisfiable))
		return true;
	result = !satisfiable;
	return false;
}

bool ReasoningKernel::roleChainIsEmpty(const DLTree* R, bool& result)
{
	TreePtr twoSteps(createSNFExists(clone(R), createSNFExists(clone(R), createTop())));
	bool satisfiable = false;
	if (isSatisfiable(twoSteps.get(), satisfiable))
		return true;
	result = !satisfiable;
	return false;
}

bool ReasoningKernel::isSubRole(const std::vector<const DLTree*>& chain, const DLTree* S, bool& result)
{
	preprocessKB();
	if (chain.empty() || S == nullptr)
		return true;
	auto probe = [this] { return createEntry(CNAME, pTBox->getProbeConcept()); };
	// some R1 (... (some Rn X)) and all S (not X): a chain whose S-pair is missing
	DLTree* path = probe();
	for (auto link = chain.rbegin(); link != chain.rend(); ++link)
		path = createSNFExists(clone(*link), path);
	return probeTestUnsatisfiable(createSNFAnd(path, createSNFForall(clone(S), createSNFNot(probe()))), result);
}

bool ReasoningKernel::isSymmetric(const DLTree* R, bool& result)
{
	preprocessKB();
	if (isUniversalRole(R))
		return result = true, false;
	TRole* r = getRole(R);
	if (r == nullptr)
		return true;
	r = r->resolve();
	if (*r->inverse() <= *r)
		return result = true, false;
	// X and some R (all R (not X)): an R-pair whose reverse is missing
	auto probe = [this] { return createEntry(CNAME, pTBox->getProbeConcept()); };
	return probeTestUnsatisfiable(
		createSNFAnd(probe(), createSNFExists(clone(R), createSNFForall(clone(R), createSNFNot(probe())))), result);
}

bool ReasoningKernel::isAntiSymmetric(const DLTree* R, bool& result)
{
	preprocessKB();
	if (isUniversalRole(R))
		return result = false, false;	// every element is related to itself
	TRole* r = getRole(R);
	if (r == nullptr)
		return true;
	r = r->resolve();
	if (r->isDisjoint(r->inverse()))
		return result = true, false;
	bool chainEmpty = false;
	if (roleChainIsEmpty(R, chainEmpty))
		return true;
	if (chainEmpty)
		return result = true, false;
	// some R o R pair exists: a loop or a symmetric R shows x R y R x at once
	bool refuted = false;
	if (r->isSimple() && hasSelfLoops(R, false, refuted))
		return true;
	if (!refuted && isSymmetric(R, refuted))
		return true;
	if (refuted)
		return result = false, false;
	return twoCycleIsImpossible(R, result);
}

bool ReasoningKernel::twoCycleIsImpossible(const DLTree* R, bool& result)
{
	result = false;
	bool consistent = true;
	const bool untold = consistentInScratch(
		[R](ReasoningKernel& scratch) {
			TreePtr a(freshIndividual(scratch, "a"));
			TreePtr b(freshIndividual(scratch, "b"));
			TreePtr role(inScratch(scratch, R));
			scratch.relatedTo(a.get(), role.get(), b.get());
			scratch.relatedTo(b.get(), role.get(), a.get());
		},
		consistent);
	if (!untold)
		result = !consistent;
	return false;
}

bool ReasoningKernel::isTransitive(const DLTree* R, bool& result)
{
	preprocessKB();
	if (isUniversalRole(R))
		return result = true, false;
	TRole* r = getRole(R);
	if (r == nullptr)
		return true;
	if (r->resolve()->isTransitive())
		return result = true, false;
	// some R (some R X) and all R (not X): an R-R-path whose shortcut is missing
	auto probe = [this] { return createEntry(CNAME, pTBox->getProbeConcept()); };
	return probeTestUnsatisfiable(createSNFAnd(createSNFExists(clone(R), createSNFExists(clone(R), probe())),
									  createSNFForall(clone(R), createSNFNot(probe()))),
		result);
}

bool ReasoningKernel::hasSelfLoops(const DLTree* R, bool everywhere, bool& result)
{
	// EVERYWHERE: is "no R-loop" unsatisfiable; otherwise: is "an R-loop"
	TreePtr self(SelfReference(clone(R)));
	TreePtr query(everywhere ? createSNFNot(self.release()) : self.release());
	bool satisfiable = false;
	if (isSatisfiable(query.get(), satisfiable))
		return true;
	result = everywhere ? !satisfiable : satisfiable;
	return false;
}

bool ReasoningKernel::isReflexive(const DLTree* R, bool& result)
{
	preprocessKB();
	if (isUniversalRole(R))
		return result = true, false;
	TRole* r = getRole(R);
	if (r == nullptr)
		return true;
	r = r->resolve();
	if (r->isReflexive())
		return result = true, false;
	if (r->isSimple())
		return hasSelfLoops(R, true, result);
	// a loop of a complex property cannot be asked for in a concept: every
	// element has one exactly when a fresh a without the loop a R a is
	// inconsistent; without the tells, only a told reflexivity answers yes
	bool consistent = true;
	const bool untold = consistentInScratch(
		[R](ReasoningKernel& scratch) {
			TreePtr a(freshIndividual(scratch, "a"));
			TreePtr role(inScratch(scratch, R));
			TreePtr same(clone(a.get()));
			scratch.relatedToNot(a.get(), role.release(), same.release());
		},
		consistent);
	result = !untold && !consistent;
	return false;
}

bool ReasoningKernel::isIrreflexive(const DLTree* R, bool& result)
{
	preprocessKB();
	if (isUniversalRole(R))
		return result = false, false;
	TRole* r = getRole(R);
	if (r == nullptr)
		return true;
	r = r->resolve();
	if (r->isSimple())
	{
		bool loops = false;
		if (hasSelfLoops(R, false, loops))
			return true;
		result = !loops;
		return false;
	}
	// a complex property: no element is related to itself exactly when a
	// loop a R a of a fresh a is inconsistent; without the tells, an
	// asymmetric property is irreflexive
	bool consistent = true;
	const bool untold = consistentInScratch(
		[R](ReasoningKernel& scratch) {
			TreePtr a(freshIndividual(scratch, "a"));
			TreePtr role(inScratch(scratch, R));
			scratch.relatedTo(a.get(), role.get(), a.get());
		},
		consistent);
	if (!untold)
		return result = !consistent, false;
	return isAntiSymmetric(R, result);
}

bool ReasoningKernel::isSameAs(const DLTree* I, const DLTree* J, bool& result)
{
	realiseKB();
	if (I == nullptr || J == nullptr || I->element.getToken() != INAME || J->element.getToken() != INAME)
		return true;
	TConcept* i = pTBox->getConcept(I);
	TConcept* j = pTBox->getConcept(J);
	if (i == nullptr || j == nullptr)
		return true;
	TaxonomyVertex* vi = vertexOf(i);
	TaxonomyVertex* vj = vertexOf(j);
	if (vi == nullptr || vj == nullptr)
		return true;
	result = vi == vj;
	return false;
}
