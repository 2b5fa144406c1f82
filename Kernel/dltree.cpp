// Tree helpers and normal-form builders. Every walk here keeps its own stack:
// trees come from callers and may be a million levels deep.
#include "dltree.h"

#include <iostream>
#include <utility>

#include "globaldef.h"
#include "tNamedEntry.h"
#include "tRole.h"

bool equalTrees(const DLTree* a, const DLTree* b)
{
	std::vector<std::pair<const DLTree*, const DLTree*>> pending{ { a, b } };
	while (!pending.empty())
	{
		auto [x, y] = pending.back();
		pending.pop_back();
		if (x == nullptr || y == nullptr)
		{
			// At least one side is null here, so the trees match at this place only if both are.
			if (x != y)
				return false;
			continue;
		}
		if (x->element != y->element)
			return false;
		pending.emplace_back(x->right, y->right);
		pending.emplace_back(x->left, y->left);
	}
	return true;
}

const char* TokenName(Token t)
{
	switch (t)
	{
	case AND: return "and";
	case OR: return "or";
	case NOT: return "not";
	case INV: return "inv";
	case TOP: return "*TOP*";
	case BOTTOM: return "*BOTTOM*";
	case UROLE: return "*UROLE*";
	case EXISTS: return "some";
	case FORALL: return "all";
	case GE: return "at-least";
	case LE: return "at-most";
	case DATAEXPR: return "dataexpr";
	case CNAME: return "cname";
	case RNAME: return "rname";
	case INAME: return "iname";
	case PCONCEPT: return "primconcept";
	case CONCEPT: return "concept";
	case REFLEXIVE: return "self-ref";
	default:
		std::cerr << "token " << static_cast<int>(t) << "has no name";
		kr_unreachable("token has a name");
	}
}

namespace {

/// one step of printing: a node to print, or a text to write
struct PrintStep
{
	// TEXT wins when set; a step with both null stands for an absent child and prints nothing.
	const DLTree* node;
	const char* text;
};

/// writes the opening of node t and queues its children and closing bracket
void printNode(std::ostream& o, const DLTree* t, std::vector<PrintStep>& todo)
{
	const Token tok = t->element.getToken();
	switch (tok)
	{
	case AND:
	case OR:
	case EXISTS:
	case FORALL:
		o << " (" << TokenName(tok);
		// The stack returns the last step first, so the bracket goes in before the right child and
		// the right before the left: AND over the names A and B prints as " (and A B)".
		todo.push_back({ nullptr, ")" });
		todo.push_back({ t->right, nullptr });
		todo.push_back({ t->left, nullptr });
		break;
	case NOT:
	case INV:
	case REFLEXIVE:
		o << " (" << TokenName(tok);
		todo.push_back({ nullptr, ")" });
		todo.push_back({ t->left, nullptr });
		break;
	case GE:
	case LE:
		o << " (" << TokenName(tok) << ' ' << t->element.getData();
		todo.push_back({ nullptr, ")" });
		todo.push_back({ t->right, nullptr });
		todo.push_back({ t->left, nullptr });
		break;
	case TOP:
	case BOTTOM:
	case UROLE:
		o << ' ' << TokenName(tok);
		break;
	case DATAEXPR:
	case CNAME:
	case RNAME:
	case INAME:
		o << ' ' << (t->element.getNE() ? t->element.getNE()->getName() : "");
		break;
	default:	// role chains and scanner tokens have no printed form
		break;
	}
}

} // namespace

std::ostream& operator<<(std::ostream& o, const DLTree* t)
{
	std::vector<PrintStep> todo{ { t, nullptr } };
	while (!todo.empty())
	{
		PrintStep step = todo.back();
		todo.pop_back();
		if (step.text)
			o << step.text;
		else if (step.node)
			printNode(o, step.node, todo);
	}
	return o;
}

DLTree* createRole(TRole* r)
{
	return createEntry(RNAME, r);
}

bool isSNF(const DLTree* t)
{
	std::vector<const DLTree*> pending{ t };
	while (!pending.empty())
	{
		const DLTree* p = pending.back();
		pending.pop_back();
		if (p == nullptr)
			continue;
		switch (p->element.getToken())
		{
		case FORALL: case LE: case REFLEXIVE:
			// the universal role may stand as the role of a restriction
			if (p->left == nullptr || p->left->element.getToken() != UROLE)
				pending.push_back(p->left);
			pending.push_back(p->right);
			break;
		case AND: case NOT: case INV: case TOP: case BOTTOM:
		case DATAEXPR: case CNAME: case RNAME: case INAME:
			pending.push_back(p->left);
			pending.push_back(p->right);
			break;
		// OR, EXISTS, GE and role chains end here, and so does a universal role anywhere but on
		// the left of a restriction or self reference.
		default:
			return false;
		}
	}
	return true;
}

DLTree* createSNFNot(DLTree* C)
{
	if (C == nullptr)
		return nullptr;
	switch (C->element.getToken())
	{
	case BOTTOM:
		C->element.setToken(TOP);
		return C;
	case TOP:
		C->element.setToken(BOTTOM);
		return C;
	case NOT:
	{
		// Deleting a node deletes its children, so the inner tree is detached first and survives
		// as the result.
		DLTree* inner = C->left;
		C->left = nullptr;
		delete C;
		return inner;
	}
	default:
		return new DLTree(TLexeme(NOT), C);
	}
}

namespace {
bool hasToken(const DLTree* t, Token tok) { return t->element.getToken() == tok; }
}

DLTree* createSNFAnd(DLTree* C, DLTree* D)
{
	if (C == nullptr)
		return D;
	if (D == nullptr)
		return C;
	// Both tests lead to D: it is either the other operand of TOP or BOTTOM itself, which swallows
	// C. Conjoining X with BOTTOM deletes X and returns BOTTOM.
	if (hasToken(C, TOP) || hasToken(D, BOTTOM))
	{
		deleteTree(C);
		return D;
	}
	if (hasToken(D, TOP) || hasToken(C, BOTTOM))
	{
		deleteTree(D);
		return C;
	}
	return new DLTree(TLexeme(AND), C, D);
}

DLTree* createSNFOr(DLTree* C, DLTree* D)
{
	// By De Morgan, the disjunction is the negation of the conjoined negations, and constants fold
	// on the way. For X or TOP, the negated TOP is BOTTOM, the conjunction becomes BOTTOM and the
	// last negation gives TOP.
	DLTree* notD = createSNFNot(D);
	DLTree* notC = createSNFNot(C);
	return createSNFNot(createSNFAnd(notC, notD));
}

DLTree* createSNFForall(DLTree* R, DLTree* C)
{
	if (C && hasToken(C, TOP))
	{
		deleteTree(R);
		return C;
	}
	return new DLTree(TLexeme(FORALL), R, C);
}

DLTree* createSNFExists(DLTree* R, DLTree* C)
{
	// Some R.C is the negation of all R.(not C); with C = BOTTOM the inner restriction folds to
	// TOP and the result is BOTTOM.
	return createSNFNot(createSNFForall(R, createSNFNot(C)));
}

DLTree* createSNFLE(unsigned int n, DLTree* R, DLTree* C)
{
	// Having no successor in C means that all successors are in its complement, so LE nodes built
	// here carry a bound of at least 1.
	if (n == 0)
		return createSNFForall(R, createSNFNot(C));
	return new DLTree(TLexeme(LE, n), R, C);
}

DLTree* createSNFGE(unsigned int n, DLTree* R, DLTree* C)
{
	// Zero must be caught before n - 1 wraps round to the largest unsigned value. A bound of 1
	// goes through LE 0 and yields the same tree as createSNFExists; 3 becomes NOT over LE 2.
	if (n == 0)
	{
		deleteTree(R);
		deleteTree(C);
		return createTop();
	}
	return createSNFNot(createSNFLE(n - 1, R, C));
}

DLTree* createInverse(DLTree* R)
{
	if (R == nullptr)
		return nullptr;
	switch (R->element.getToken())
	{
	case UROLE:
		return R;
	case RNAME:
		return new DLTree(TLexeme(INV), R);
	case INV:
	{
		DLTree* inner = R->left;
		R->left = nullptr;
		delete R;
		return inner;
	}
	default:
		return nullptr;
	}
}

TRole* resolveRole(const DLTree* t)
{
	// INV nodes only wrap names as built here, but a caller may have stacked
	// them by hand: count them instead of recursing
	unsigned int inversions = 0;
	while (t && hasToken(t, INV))
	{
		++inversions;
		t = t->left;
	}
	if (t == nullptr || !hasToken(t, RNAME))
		return nullptr;
	TRole* r = static_cast<TRole*>(t->element.getNE());
	if (inversions == 0 || r == nullptr)
		return r;
	r = r->inverse();
	// Pairs of inversions cancel, so only parity matters: three INV nodes give the inverse, two
	// give the inverse of the inverse.
	return inversions % 2 == 0 ? r->inverse() : r;
}

DLTree* inverseComposition(const DLTree* t)
{
	// mirror the chain: each composition node swaps its sides, each member
	// becomes the name of its inverse role
	struct Job { const DLTree* from; DLTree** into; };
	DLTree* root = nullptr;
	std::vector<Job> jobs{ { t, &root } };
	try
	{
		while (!jobs.empty())
		{
			Job job = jobs.back();
			jobs.pop_back();
			if (job.from && hasToken(job.from, RCOMPOSITION))
			{
				// Each node is hooked into the result before its children are made, so on an
				// exception ROOT reaches all nodes built so far and frees them. (R o S) o T
				// becomes T- o (S- o R-).
				DLTree* node = new DLTree(TLexeme(RCOMPOSITION));
				*job.into = node;
				jobs.push_back({ job.from->left, &node->right });
				jobs.push_back({ job.from->right, &node->left });
				continue;
			}
			TRole* r = resolveRole(job.from);
			kr_assert(r != nullptr);
			*job.into = createRole(r->inverse());
		}
	}
	catch (...)
	{
		deleteTree(root);
		throw;
	}
	return root;
}
