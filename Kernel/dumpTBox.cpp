// Writing the relevant part of the TBox, as the reasoner sees it after
// preprocessing, through a dumper (Lisp-like or DIG-like text).
#include "dlTBox.h"

#include <iostream>

#include "dumpDIG.h"
#include "dumpInterface.h"
#include "globaldef.h"
#include "tRole.h"

// Roles, concepts, individuals and relations are written only if they carry the labeller's current
// label, so the result depends on the last relevance marking made before this call. Difference
// groups and keys are written without that test.
void TBox::dump(dumpInterface* dumper) const
{
	dumper->prologue();

	const unsigned label = relevanceLabeller.getLab();
	for (const TRole* R : roleMaster)
		if (R->isRelevant(label))
		{
			kr_assert(!R->isSynonym());
			dumpRole(dumper, R);
		}
	for (const TConcept* C : concepts)
		if (C->relevanceLabel == label)
			dumpConcept(dumper, C);
	for (const TIndividual* I : individuals)
		if (I->relevanceLabel == label)
			dumpIndividual(dumper, I);
	// Both ends must be relevant; otherwise the axiom would name an individual that the loop above
	// did not declare.
	for (const TRelated* r : relatedIndividuals)
		if (r->source->relevanceLabel == label && r->target->relevanceLabel == label)
		{
			dumper->startAx(diRelated);
			dumper->dumpName(r->source);
			dumper->contAx(diRelated);
			dumper->dumpRole(r->role);
			dumper->contAx(diRelated);
			dumper->dumpName(r->target);
			dumper->finishAx(diRelated);
		}
	for (const SingletonVector& group : differentGroups)
	{
		dumper->startAx(diDifferent);
		for (size_t i = 0; i < group.size(); ++i)
		{
			if (i > 0)
				dumper->contAx(diDifferent);
			dumper->dumpName(group[i]);
		}
		dumper->finishAx(diDifferent);
	}

	for (const TKey& key : keys)
		dumpKey(dumper, key);

	// The general axioms are held as one expression that everything must satisfy, hence top
	// implies it. With dagTop this would say nothing, so no axiom is written.
	if (gciIndex != dagTop)
	{
		dumper->startAx(diImpliesC);
		dumper->dumpTop();
		dumper->contAx(diImpliesC);
		dumpExpression(dumper, gciIndex);
		dumper->finishAx(diImpliesC);
	}

	dumper->epilogue();
}

// Both role lists are written even when empty, so the object roles stay second and the data roles
// third, as in (has-key |C| (|R|) ()).
void TBox::dumpKey(dumpInterface* dumper, const TKey& key) const
{
	auto roles = [dumper](const std::vector<TRole*>& list) {
		dumper->startList();
		for (size_t i = 0; i < list.size(); ++i)
		{
			if (i > 0)
				dumper->contAx(diHasKey);
			// Resolved first, because dump declares no synonyms.
			dumper->dumpRole(resolveSynonym(list[i]));
		}
		dumper->finishList();
	};
	dumper->startAx(diHasKey);
	dumpExpression(dumper, key.classIndex);
	dumper->contAx(diHasKey);
	roles(key.objectRoles);
	dumper->contAx(diHasKey);
	roles(key.dataRoles);
	dumper->finishAx(diHasKey);
}

void TBox::dumpConcept(dumpInterface* dumper, const TConcept* p) const
{
	dumper->startAx(diDefineC);
	dumper->dumpConcept(p);
	dumper->finishAx(diDefineC);
	if (p->bodyIndex == dagTop)
		return;
	// A primitive concept has only necessary conditions, so its name implies the body; otherwise
	// name and body are equal.
	const diAx ax = p->isPrimitive() ? diImpliesC : diEqualsC;
	dumper->startAx(ax);
	dumper->dumpConcept(p);
	dumper->contAx(ax);
	dumpExpression(dumper, p->bodyIndex);
	dumper->finishAx(ax);
}

// an individual is declared as one and told its description as a type, so
// that the dump reads back with the same individuals
void TBox::dumpIndividual(dumpInterface* dumper, const TIndividual* p) const
{
	dumper->startAx(diDefineI);
	dumper->dumpName(p);
	dumper->finishAx(diDefineI);
	if (p->bodyIndex == dagTop)
		return;
	dumper->startAx(diInstance);
	dumper->dumpName(p);
	dumper->contAx(diInstance);
	dumpExpression(dumper, p->bodyIndex);
	dumper->finishAx(diInstance);
}

void TBox::dumpRole(dumpInterface* dumper, const TRole* p) const
{
	const unsigned label = relevanceLabeller.getLab();
	// A role and its inverse share one declaration. When both are relevant the positive one writes
	// it; when only the inverse is, the inverse writes it for its positive partner.
	if (p->getId() > 0 || !p->inverse()->isRelevant(label))
	{
		const TRole* positive = p->getId() > 0 ? p : p->inverse();
		dumper->startAx(diDefineR);
		dumper->dumpRole(positive);
		dumper->finishAx(diDefineR);
		for (auto q = positive->told_begin(); q != positive->told_end(); ++q)
		{
			dumper->startAx(diImpliesR);
			dumper->dumpRole(positive);
			dumper->contAx(diImpliesR);
			dumper->dumpRole(static_cast<const TRole*>(*q));
			dumper->finishAx(diImpliesR);
		}
	}
	// From here on the axioms are about p itself, so a relevant inverse writes its own, whichever
	// of the pair made the declaration.
	if (p->isTransitive())
	{
		dumper->startAx(diTransitiveR);
		dumper->dumpRole(p);
		dumper->finishAx(diTransitiveR);
	}
	if (p->isTopFunc())
	{
		dumper->startAx(diFunctionalR);
		dumper->dumpRole(p);
		dumper->finishAx(diFunctionalR);
	}
	auto dumpAxiom = [&](diAx ax, DagIndex expr) {
		dumper->startAx(ax);
		dumper->dumpRole(p);
		dumper->contAx(ax);
		dumpExpression(dumper, expr);
		dumper->finishAx(ax);
	};
	if (p->getBPDomain() != dagTop)
		dumpAxiom(diDomainR, p->getBPDomain());
	// The range of a role is kept as the domain of its inverse.
	if (p->inverse()->getBPDomain() != dagTop)
		dumpAxiom(diRangeR, p->inverse()->getBPDomain());
}

// Written with an explicit stack: query expressions can nest deeply.
void TBox::dumpExpression(dumpInterface* dumper, DagIndex start) const
{
	// An expr step reads p; finish and cont steps read op and carry dagNoVertex, as they have no
	// vertex.
	struct Step
	{
		enum Kind { expr, finish, cont } kind;
		DagIndex p;
		diOp op;
	};
	std::vector<Step> steps{ { Step::expr, start, diNot } };
	while (!steps.empty())
	{
		const Step step = steps.back();
		steps.pop_back();
		if (step.kind == Step::finish)
		{
			dumper->finishOp(step.op);
			continue;
		}
		if (step.kind == Step::cont)
		{
			dumper->contOp(step.op);
			continue;
		}
		const DagIndex p = step.p;
		kr_assert(isValid(p));
		// Both constants are tested before the sign, so neither is written as a negation.
		if (p == dagTop)
		{
			dumper->dumpTop();
			continue;
		}
		if (p == dagBottom)
		{
			dumper->dumpBottom();
			continue;
		}
		if (p < 0)
		{
			// A negative index is the negation of the vertex at the positive one. With -5, where
			// vertex 5 is at most 2 R C, the Lisp form is (not (atmost 2 |R| |C|)), which means at
			// least 3.
			dumper->startOp(diNot);
			steps.push_back({ Step::finish, dagNoVertex, diNot });
			steps.push_back({ Step::expr, -p, diNot });
			continue;
		}
		const DLVertex& v = dag[p];
		switch (v.getTag())
		{
		case dtTop:
			dumper->dumpTop();
			break;
		case dtPrimConcept:
		case dtConcept:
			// Only the name is written and the body is not entered, so a concept whose body
			// mentions itself does not loop here.
			dumper->dumpConcept(static_cast<const TConcept*>(v.getConcept()));
			break;
		case dtPrimSingleton:
		case dtSingleton:
			// an individual as a concept is the nominal of it
			dumper->startOp(diOneOf);
			dumper->dumpName(v.getConcept());
			dumper->finishOp(diOneOf);
			break;
		case dtAnd:
		{
			dumper->startOp(diAnd);
			steps.push_back({ Step::finish, dagNoVertex, diAnd });
			const std::vector<DagIndex>& children = v.getChildren();
			// Pushed from last to first: children a, b, c leave the stack as a, cont, b, cont, c,
			// finish. Testing before the decrement ends the loop at zero without wrapping the
			// unsigned index.
			for (size_t i = children.size(); i-- > 0;)
			{
				steps.push_back({ Step::expr, children[i], diAnd });
				if (i > 0)
					steps.push_back({ Step::cont, dagNoVertex, diAnd });
			}
			break;
		}
		case dtAll:
		case dtAtMost:
		{
			const diOp op = v.getTag() == dtAll ? diForall : diLE;
			if (op == diForall)
				dumper->startOp(op);
			else
				dumper->startOp(op, v.getNumberLE());
			dumper->dumpRole(v.getRole());
			dumper->contOp(op);
			steps.push_back({ Step::finish, dagNoVertex, op });
			steps.push_back({ Step::expr, v.getC(), op });
			break;
		}
		default:
			// the dump goes on; the vertex is named on the error stream
			std::cerr << "Error dumping vertex of type " << v.getTagName() << "(" << v.getTag() << ")";
			break;
		}
	}
}

void TBox::unabsorbed(std::ostream& o) const
{
	dumpDIG dig(o);
	dumpExpression(&dig, gciIndex);
}

void TBox::absorbedPrimitiveConceptDefinitions(std::ostream& o) const
{
	dumpDIG dig(o);
	for (const TConcept* C : concepts)
		if (C->isPrimitive())
		{
			// The wrapper goes straight to the stream, so the dumper's indent is still 0 inside
			// it, and each balanced body brings it back to 0 for the next concept.
			o << "\n<absorbedPrimitiveConceptDefinition>";
			dig.dumpConcept(C);
			dumpExpression(&dig, C->bodyIndex);
			o << "\n</absorbedPrimitiveConceptDefinition>";
		}
}
