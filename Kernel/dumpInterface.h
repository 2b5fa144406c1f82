// The abstract knowledge-base dumper: the TBox walks its roles, concepts and
// DAG expressions and reports operators, axioms and names to it; a concrete
// dumper (dumpLisp, dumpDIG) turns those calls into one text format.
#ifndef KERROW_DUMPINTERFACE_H
#define KERROW_DUMPINTERFACE_H

#include <ostream>

#include "dltree.h"

class TNamedEntry;
class TConcept;
class TRole;

/// expression operators
enum diOp
{
	diNot = 0,
	diAnd = 1,
	diOr = 2,
	diExists = 3,
	diForall = 4,
	diGE = 5,
	diLE = 6,
	diInv = 7,
	diOneOf = 8,
};

/// axiom kinds
enum diAx
{
	diDefineC = 10,
	diImpliesC = 11,
	diEqualsC = 12,
	diDefineR = 14,
	diTransitiveR = 15,
	diFunctionalR = 16,
	diImpliesR = 17,
	diEqualsR = 18,
	diDomainR = 19,
	diRangeR = 20,
	diDefineI = 21,
	diInstance = 22,
	diRelated = 23,
	diDifferent = 24,
	diHasKey = 25,
};

class dumpInterface
{
protected:
	/// where the dump goes (not owned)
	std::ostream& out;
	/// nesting depth
	unsigned indent = 0;

public:
	explicit dumpInterface(std::ostream& o) : out(o) {}
	dumpInterface(const dumpInterface&) = delete;
	dumpInterface& operator=(const dumpInterface&) = delete;
	virtual ~dumpInterface() = default;

	// global prologue/epilogue
	virtual void prologue() {}
	virtual void epilogue() {}

	// expressions
	virtual void dumpTop() {}
	virtual void dumpBottom() {}
	virtual void dumpNumber(unsigned /*n*/) {}
	virtual void startOp(diOp /*op*/) {}
	/// an operator with a number (the cardinality of GE and LE)
	virtual void startOp(diOp /*op*/, unsigned /*n*/) {}
	/// between two arguments of an operator
	virtual void contOp(diOp /*op*/) {}
	virtual void finishOp(diOp /*op*/) {}

	// axioms
	virtual void startAx(diAx /*ax*/) {}
	/// between the two arguments of an axiom
	virtual void contAx(diAx /*ax*/) {}
	virtual void finishAx(diAx /*ax*/) {}
	/// brackets around a list of roles inside an axiom (the roles of a key)
	virtual void startList() {}
	virtual void finishList() {}

	// names
	virtual void dumpName(const TNamedEntry* e);
	virtual void dumpConcept(const TConcept* /*p*/) {}
	virtual void dumpRole(const TRole* /*p*/) {}

	/// a line end and two blanks per level of indent
	void skipIndent();
	unsigned getIndent() const { return indent; }
};

/// writes the concept expression tree C (read only) through the dumper; the
/// walk is iterative, so any nesting depth is fine
void dumpCExpression(dumpInterface* dump, const DLTree* C);
/// writes the role expression tree R (read only) through the dumper
void dumpRExpression(dumpInterface* dump, const DLTree* R);

#endif
