/*
 * Writes dumper calls as parenthesised prefix text. Operators other than and/or stay on one line,
 * while and/or put their operands on indented lines; startOp, contOp and finishOp all ask isNAry,
 * and must agree or indent drifts. Opening an operator or axiom also writes the separator before
 * its first argument, so callers use contOp and contAx only between arguments.
 */
#include "dumpLisp.h"

#include "globaldef.h"
#include "tConcept.h"
#include "tRole.h"

namespace {

const char* lispOpName(diOp op)
{
	switch (op)
	{
	case diNot: return "not";
	case diAnd: return "and";
	case diOr: return "or";
	case diExists: return "some";
	case diForall: return "all";
	case diGE: return "atleast";
	case diLE: return "atmost";
	case diInv: return "inv";
	case diOneOf: return "one-of";
	}
	kr_unreachable("unknown dump operator");
}

const char* lispAxName(diAx ax)
{
	switch (ax)
	{
	case diDefineC: return "defprimconcept";
	case diImpliesC: return "implies_c";
	case diEqualsC: return "equal_c";
	case diDefineR: return "defprimrole";
	case diTransitiveR: return "transitive";
	case diFunctionalR: return "functional";
	case diImpliesR: return "implies_r";
	case diEqualsR: return "equal_r";
	case diDomainR: return "domain";
	case diRangeR: return "range";
	case diDefineI: return "defindividual";
	case diInstance: return "instance";
	case diRelated: return "related";
	case diDifferent: return "different";
	case diHasKey: return "has-key";
	}
	kr_unreachable("unknown dump axiom");
}

/// conjunctions and disjunctions put each operand on a line of its own
bool isNAry(diOp op) { return op == diAnd || op == diOr; }

} // namespace

void dumpLisp::startOp(diOp op)
{
	// At indent 0, the and of A and B gives "(and", then |A| and |B| on lines indented by two
	// blanks, then the closing bracket at the margin.
	if (isNAry(op))
	{
		skipIndent();
		++indent;
	}
	out << "(" << lispOpName(op);
	contOp(op);
}

void dumpLisp::startOp(diOp op, unsigned n)
{
	startOp(op);
	// dumpNumber adds a blank after n, so the role can follow directly, as in (atleast 3 |R| |C|).
	dumpNumber(n);
}

void dumpLisp::contOp(diOp op)
{
	if (isNAry(op))
		skipIndent();
	else
		out << " ";
}

void dumpLisp::finishOp(diOp op)
{
	if (isNAry(op))
	{
		--indent;
		skipIndent();
	}
	out << ")";
}

void dumpLisp::startAx(diAx ax)
{
	out << "(" << lispAxName(ax);
	contAx(ax);
}

void dumpLisp::dumpName(const TNamedEntry* e)
{
	out << "|" << e->getName() << "|";
}

void dumpLisp::dumpConcept(const TConcept* p)
{
	dumpName(p);
}

void dumpLisp::dumpRole(const TRole* p)
{
	if (p->getId() >= 0)
		dumpName(p);
	else
	{
		out << "(inv ";
		dumpName(p->realInverse());
		out << ")";
	}
}
