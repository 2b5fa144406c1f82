// A concept of a node label together with the branching levels it rests on.
#ifndef KERROW_CONCEPTWDEP_H
#define KERROW_CONCEPTWDEP_H

#include <ostream>

#include "DagIndex.h"
#include "depSet_bdd.h"

class ConceptWDep
{
public:
	/// the concept; negative for a complement ("concept" is a keyword)
	DagIndex conceptIndex;
	/// the branching levels the concept depends on
	depSet_bdd depSet;

public:
	ConceptWDep() : conceptIndex(dagNoVertex) {}
	explicit ConceptWDep(DagIndex p) : conceptIndex(p) {}
	ConceptWDep(DagIndex p, const depSet_bdd& dep) : conceptIndex(p), depSet(dep) {}
	/// same concept, depending on both the original reasons and dep
	ConceptWDep(const ConceptWDep& c, const depSet_bdd& dep) : conceptIndex(c.conceptIndex), depSet(c.depSet + dep) {}
	ConceptWDep(const ConceptWDep&) = default;
	ConceptWDep& operator=(const ConceptWDep&) = default;

	DagIndex bp() const { return conceptIndex; }
	operator DagIndex() const { return conceptIndex; }
	const depSet_bdd& getDep() const { return depSet; }

	/// "12{1,3}", or just "-7" when nothing is depended upon
	template<class O>
	void Print(O& o) const
	{
		o << conceptIndex;
		depSet.Print(o);
	}
};

inline std::ostream& operator<<(std::ostream& o, const ConceptWDep& c)
{
	c.Print(o);
	return o;
}

#endif
