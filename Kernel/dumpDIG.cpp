/*
 * Turns dumper calls into nested XML elements. Operators and axioms take one route: the enum value
 * is mapped to a tag name, openElement writes the unfinished tag and deepens indent, and
 * closeElement takes the indent back and writes the end tag. Each start call needs a finish call
 * with the same value, or the tags and the inherited indent no longer match.
 */
#include "dumpDIG.h"

#include "globaldef.h"
#include "tConcept.h"
#include "tRole.h"

namespace {

const char* digOpName(diOp op)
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
	case diInv: return "inverse";
	case diOneOf: return "iset";
	}
	kr_unreachable("unknown dump operator");
}

const char* digAxName(diAx ax)
{
	switch (ax)
	{
	case diDefineC: return "defconcept";
	case diImpliesC: return "impliesc";
	case diEqualsC: return "equalc";
	case diDefineR: return "defrole";
	case diTransitiveR: return "transitive";
	case diFunctionalR: return "functional";
	case diImpliesR: return "impliesr";
	case diEqualsR: return "equalr";
	case diDomainR: return "domain";
	case diRangeR: return "range";
	case diDefineI: return "defindividual";
	case diInstance: return "instanceof";
	case diRelated: return "related";
	case diDifferent: return "different";
	case diHasKey: return "haskey";
	}
	kr_unreachable("unknown dump axiom");
}

} // namespace

void dumpDIG::dumpNumber(unsigned n)
{
	out << " num=\"" << n << "\"";
}

// The tag is left unfinished so that an attribute can follow: startOp(diGE, 3) adds num="3" before
// the bracket is written.
void dumpDIG::openElement(const char* name)
{
	skipIndent();
	++indent;
	out << "<" << name;
}

void dumpDIG::closeElement(const char* name)
{
	// Lowered before the new line starts, so the end tag lines up with its start tag.
	--indent;
	skipIndent();
	out << "</" << name << ">";
}

void dumpDIG::startOp(diOp op)
{
	openElement(digOpName(op));
	out << ">";
}

void dumpDIG::startOp(diOp op, unsigned n)
{
	openElement(digOpName(op));
	dumpNumber(n);
	out << ">";
}

void dumpDIG::finishOp(diOp op)
{
	closeElement(digOpName(op));
}

void dumpDIG::startAx(diAx ax)
{
	openElement(digAxName(ax));
	out << ">";
}

void dumpDIG::finishAx(diAx ax)
{
	closeElement(digAxName(ax));
}

void dumpDIG::dumpName(const TNamedEntry* e)
{
	out << " name=\"" << e->getName() << "\"";
}

void dumpDIG::dumpConcept(const TConcept* p)
{
	skipIndent();
	out << "<catom";
	dumpName(p);
	out << "/>";
}

void dumpDIG::dumpRole(const TRole* p)
{
	// A negative id marks an inverse, written as its realInverse() inside a wrapper. The recursion
	// stops there as long as that role's id is not negative.
	if (p->getId() < 0)
	{
		out << "<inverse> ";
		dumpRole(p->realInverse());
		out << " </inverse>";
		return;
	}
	skipIndent();
	out << "<" << (p->isDataRole() ? "attribute" : p->isFunctional() ? "feature" : "ratom");
	dumpName(p);
	out << "/>";
}
