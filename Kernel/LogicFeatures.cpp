// What each construct contributes to the language features of a test.
#include "LogicFeatures.h"

#include "dlVertex.h"
#include "tConcept.h"
#include "tRole.h"

void LogicFeatures::fillConceptData(const TConcept* p)
{
	if (p->isSingleton())
		setX(lfSingleton);
}

void LogicFeatures::fillDAGData(const DLVertex& v)
{
	switch (v.getTag())
	{
	case dtAll:
		setX(lfValueRestriction);
		break;
	case dtAtMost:
		setX(lfNumberRestriction);
		// With the top concept as filler every neighbour counts, so the restriction is
		// unqualified.
		if (v.getC() != dagTop)
			setX(lfQualifiedNumberRestriction);
		break;
	case dtIrreflexive:
		setX(lfSelfRef);
		break;
	case dtPrimSingleton:
	case dtSingleton:
		setX(lfSingleton);
		break;
	default:
		break;
	}
}

void LogicFeatures::fillRoleData(const TRole* p, bool both)
{
	// A positive id marks a named role, any other an inverse.
	setX(p->getId() > 0 ? lfDirectRoles : lfInverseRoles);
	if (both)
		setX(lfBothRoles);
	if (p->isTransitive())
		setX(lfTransitiveRoles);
	if (p->hasToldSubsumers())
		setX(lfRolesSubsumption);
	if (p->isFunctional())
		setX(lfFunctionalRoles);
	// A role's range is read as the domain of its inverse.
	if (p->getBPDomain() != dagTop || p->inverse()->getBPDomain() != dagTop)
		setX(lfRangeAndDomain);
}

// Call it after the roles have been gathered: one role sets only one of the two flags, and
// hasInverseRoles() looks at lfBothRoles alone.
void LogicFeatures::mergeRoles()
{
	if (hasX(lfDirectRoles) && hasX(lfInverseRoles))
		setX(lfBothRoles);
}
