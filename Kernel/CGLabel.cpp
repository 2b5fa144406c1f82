#include "CGLabel.h"

depSet_bdd CWDArray::clashSet; // process-wide: see Kernel/Kernel.h
unsigned CWDArray::nLookups = 0; // process-wide: see Kernel/Kernel.h

bool CWDArray::contains(DagIndex p) const
{
	return find(p) != nullptr;
}

const ConceptWDep* CWDArray::find(DagIndex p) const
{
	for (const ConceptWDep& c : Base)
		if (c.conceptIndex == p)
			return &c;
	return nullptr;
}

bool CWDArray::operator<=(const CWDArray& other) const
{
	for (const ConceptWDep& c : Base)
		if (!other.contains(c.conceptIndex))
			return false;
	return true;
}

addConceptResult CWDArray::checkAddedConcept(DagIndex p, const depSet_bdd& dep) const
{
	nLookups += 2;
	for (unsigned i = 0; i < size(); ++i)
	{
		DagIndex c = Base[i].conceptIndex;
		if (c == p)
			return acrExist;
		if (c == -p)
			return clash(i, dep);
	}
	return acrDone;
}

addConceptResult CWDArray::checkAddedConceptP(DagIndex p) const
{
	++nLookups;
	return contains(p) ? acrExist : acrDone;
}

addConceptResult CWDArray::checkAddedConceptN(DagIndex p, const depSet_bdd& dep) const
{
	++nLookups;
	for (unsigned i = 0; i < size(); ++i)
		if (Base[i].conceptIndex == -p)
			return clash(i, dep);
	return acrDone;
}

void CWDArray::print(std::ostream& o) const
{
	o << " [";
	const char* sep = "";
	for (const ConceptWDep& c : Base)
	{
		o << sep << c;
		sep = ", ";
	}
	o << "]";
}

bool CGLabel::contains(DagIndex p) const
{
	if (p == dagBottom)
		return false;
	if (p == dagTop)
		return true;
	return scLabel.contains(p) || ccLabel.contains(p);
}
