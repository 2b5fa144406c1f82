/*
 * Walks an expression tree and reports it to a dumper as a flat series of calls. The two public
 * functions differ only in whether the root is read as a concept or as a role. Both run dumpTree,
 * which keeps unfinished work on its own stack instead of recursing. Steps are pushed in reverse
 * of the output order, since the last one pushed is taken first.
 */
#include "dumpInterface.h"

#include <vector>

#include "tConcept.h"
#include "tRole.h"

void dumpInterface::dumpName(const TNamedEntry* e)
{
	out << e->getName();
}

void dumpInterface::skipIndent()
{
	out << "\n";
	for (unsigned i = 0; i < indent; ++i)
		out << "  ";
}

namespace {

/// one pending piece of a tree dump
struct DumpStep
{
	enum Kind { conceptPart, role, cont, finish } kind;
	const DLTree* tree;
	diOp op;
};

/// the operator of a binary concept constructor (and, or, some, all, GE, LE)
bool binaryOp(Token t, diOp& op)
{
	switch (t)
	{
	case AND: op = diAnd; return true;
	case OR: op = diOr; return true;
	case EXISTS: op = diExists; return true;
	case FORALL: op = diForall; return true;
	case GE: op = diGE; return true;
	case LE: op = diLE; return true;
	default: return false;
	}
}

void dumpTree(dumpInterface* dump, const DLTree* start, DumpStep::Kind startKind)
{
	// The operator in this first step is a filler: only cont and finish steps read op.
	std::vector<DumpStep> pending{ { startKind, start, diNot } };
	while (!pending.empty())
	{
		DumpStep step = pending.back();
		pending.pop_back();
		if (step.kind == DumpStep::cont)
		{
			dump->contOp(step.op);
			continue;
		}
		if (step.kind == DumpStep::finish)
		{
			dump->finishOp(step.op);
			continue;
		}
		const DLTree* t = step.tree;
		if (t == nullptr)
			continue;
		const Token token = t->Element().getToken();
		if (step.kind == DumpStep::role)
		{
			if (token == RNAME)
				dump->dumpRole(static_cast<const TRole*>(t->Element().getNE()));
			else if (token == INV)
			{
				dump->startOp(diInv);
				pending.push_back({ DumpStep::finish, nullptr, diInv });
				pending.push_back({ DumpStep::role, t->Left(), diInv });
			}
			continue;
		}
		// Left unset here; binaryOp fills it only when it returns true, and the default branch
		// leaves otherwise.
		diOp op;
		switch (token)
		{
		case TOP: dump->dumpTop(); break;
		case BOTTOM: dump->dumpBottom(); break;
		case CNAME:
		case INAME: dump->dumpConcept(static_cast<const TConcept*>(t->Element().getNE())); break;
		case NOT:
			dump->startOp(diNot);
			pending.push_back({ DumpStep::finish, nullptr, diNot });
			pending.push_back({ DumpStep::conceptPart, t->Left(), diNot });
			break;
		default:
			if (!binaryOp(token, op))
				break;	// data expressions and self references have no form here
			if (op == diGE || op == diLE)
				dump->startOp(op, t->Element().getData());
			else
				dump->startOp(op);
			// For some R C the steps come off as R, cont, C, finish, so the Lisp dumper writes
			// (some |R| |C|).
			pending.push_back({ DumpStep::finish, nullptr, op });
			pending.push_back({ DumpStep::conceptPart, t->Right(), op });
			pending.push_back({ DumpStep::cont, nullptr, op });
			// Only and/or have a concept on the left; quantifiers and number restrictions keep
			// their role there.
			pending.push_back({ op == diAnd || op == diOr ? DumpStep::conceptPart : DumpStep::role, t->Left(), op });
			break;
		}
	}
}

} // namespace

void dumpCExpression(dumpInterface* dump, const DLTree* C)
{
	dumpTree(dump, C, DumpStep::conceptPart);
}

void dumpRExpression(dumpInterface* dump, const DLTree* R)
{
	dumpTree(dump, R, DumpStep::role);
}
