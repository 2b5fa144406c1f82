// Expression trees: token values, lexeme payloads, normal-form builders,
// printing, comparison, role resolution and very deep trees.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "dltree.h"
#include "globaldef.h"
#include "tIndividual.h"
#include "tRole.h"

namespace {

// The stream operator puts a blank in front of what it prints and writes nothing for a null tree,
// so the expected texts below start with a blank or are empty.
std::string printed(const DLTree* t)
{
	std::ostringstream o;
	o << t;
	return o.str();
}

/// named entries for leaves: concepts A and B, roles R, S, T with inverses
struct Entries
{
	// Leaves hold the addresses of these entries, not copies, so an Entries object has to outlive
	// every use of the trees built from it that reads a name or a role.
	TConcept A{ "A" }, B{ "B" };
	TRole* R = makeRole("R");
	TRole* S = makeRole("S");
	TRole* T = makeRole("T");

	static TRole* makeRole(const std::string& name)
	{
		// the named role owns its inverse and deletes it
		TRole* r = new TRole(name);
		TRole* inv = new TRole("-" + name);
		// The pair is linked both ways, so taking the inverse twice comes back to the start: R
		// gives -R, and -R gives R.
		r->Inverse = inv;
		inv->Inverse = r;
		return r;
	}
	// Only the named roles are deleted here; deleting their inverses as well would free those
	// twice.
	~Entries()
	{
		delete R;
		delete S;
		delete T;
	}

	// Each call makes a fresh leaf, which then belongs to the tree it is put into. A tree that
	// needs A in two places must call a() twice, or deleteTree would meet the same node twice.
	DLTree* a() { return createEntry(CNAME, &A); }
	DLTree* b() { return createEntry(CNAME, &B); }
	DLTree* r() { return createRole(R); }
	DLTree* s() { return createRole(S); }
	DLTree* t() { return createRole(T); }
};

// Builds exactly the shape asked for and takes over both children. Unlike the createSNF builders
// it simplifies nothing, so tests can make trees those builders would never return, such as an OR
// node or an INV above an INV.
DLTree* node(Token t, DLTree* l = nullptr, DLTree* r = nullptr) { return new DLTree(TLexeme(t), l, r); }

} // namespace

TEST(Token, FixedValues)
{
	// The values are pinned as plain integers, so reordering the enumeration fails here. The table
	// is a selection: it goes from PCONCEPT at 73 to DATAROLE at 77, for instance, and a shift
	// between the two shows at the second.
	const std::pair<Token, int> table[] = {
		{ NO_KEYWORD, 50 }, { END_OF_FILE, 52 }, { LBRACKET, 53 }, { RBRACKET, 54 }, { AND, 55 },
		{ OR, 56 }, { NOT, 57 }, { INV, 58 }, { RCOMPOSITION, 59 }, { TOP, 60 }, { BOTTOM, 61 },
		{ UROLE, 62 }, { EXISTS, 63 }, { FORALL, 64 }, { GE, 65 }, { LE, 66 }, { ID, 67 }, { NUM, 68 },
		{ DATAEXPR, 69 }, { CNAME, 70 }, { RNAME, 71 }, { INAME, 72 }, { PCONCEPT, 73 }, { DATAROLE, 77 },
		{ REAL, 80 }, { FACET_GT, 81 }, { FACET_INRANGE, 86 }, { IMPLIES, 87 }, { FUNCTIONAL, 94 },
		{ REFLEXIVE, 96 }, { RANGE, 100 }, { DOMAIN, 101 }, { ONEOF, 105 }, { DIFFERENT, 107 },
	};
	for (auto [tok, value] : table)
		EXPECT_EQ(static_cast<int>(tok), value);
}

TEST(Token, PrintedNames)
{
	// These are the names of token kinds. A CNAME leaf inside a printed tree shows the name of its
	// entry instead, such as A.
	const std::pair<Token, const char*> table[] = {
		{ AND, "and" }, { OR, "or" }, { NOT, "not" }, { INV, "inv" }, { TOP, "*TOP*" },
		{ BOTTOM, "*BOTTOM*" }, { UROLE, "*UROLE*" }, { EXISTS, "some" }, { FORALL, "all" },
		{ GE, "at-least" }, { LE, "at-most" }, { DATAEXPR, "dataexpr" }, { CNAME, "cname" },
		{ RNAME, "rname" }, { INAME, "iname" }, { PCONCEPT, "primconcept" }, { CONCEPT, "concept" },
		{ REFLEXIVE, "self-ref" },
	};
	for (auto [tok, name] : table)
		EXPECT_STREQ(TokenName(tok), name) << tok;
}

TEST(Token, NamelessTokenIsReportedAndRefused)
{
	for (Token tok : { ID, RCOMPOSITION, PROLE, DIFFERENT })
	{
		// The report goes to stderr before the exception leaves, so the capture has to start ahead
		// of the call. Reading the captured text also ends the capture, which lets the next token
		// start its own.
		testing::internal::CaptureStderr();
		EXPECT_THROW(TokenName(tok), EKerrowAssert);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "token " + std::to_string(int(tok)) + "has no name");
	}
}

TEST(Lexeme, KeepsFullWidthPointers)
{
	// two addresses that agree in their low 32 bits
	auto* p = reinterpret_cast<TNamedEntry*>(uintptr_t(0x7f0012345678ULL));
	// A payload cut to 32 bits would hold 0x12345678 for both and make the two lexemes equal.
	// Nothing lives at these addresses, so they may be stored and compared but never followed or
	// printed.
	auto* q = reinterpret_cast<TNamedEntry*>(uintptr_t(0x7f0112345678ULL));
	TLexeme lp(CNAME, p), lq(CNAME, q);
	EXPECT_EQ(lp.getNE(), p);
	EXPECT_NE(lp, lq);
	EXPECT_EQ(lp, TLexeme(CNAME, p));
}

// Tokens must match first; then the number decides for LE and NUM and the entry pointer for names.
// TOP carries no payload, so its token is enough. The same entry under CNAME and INAME gives two
// different lexemes.
TEST(Lexeme, EqualityComparesTheMemberTheTokenUses)
{
	TConcept A("A");
	EXPECT_EQ(TLexeme(LE, 2), TLexeme(LE, 2));
	EXPECT_NE(TLexeme(LE, 2), TLexeme(LE, 3));
	EXPECT_NE(TLexeme(GE, 2), TLexeme(LE, 2));
	EXPECT_EQ(TLexeme(NUM, 7), TLexeme(NUM, 7));
	EXPECT_EQ(TLexeme(TOP), TLexeme(TOP));
	EXPECT_NE(TLexeme(CNAME, &A), TLexeme(INAME, &A));
	EXPECT_NE(TLexeme(CNAME, &A), TLexeme(CNAME, static_cast<TNamedEntry*>(nullptr)));
}

TEST(Builders, NormalForms)
{
	Entries e;
	// The tree is built by a function so that it comes into being only when its row is tested. The
	// builders take over their arguments, which leaves just the result to delete.
	struct Case { const char* what; std::function<DLTree*()> build; const char* expect; bool snf = true; };
	// Only not, and, all and at-most remain in the results. At-least 3 turns into the negation of
	// at-most 2, and at-most 0 into all R (not A); with bottom for A that is all R top, hence top.
	// Simplification covers constants and double negation but not repeated operands: A or A keeps
	// both copies.
	const Case table[] = {
		{ "not bottom", [&] { return createSNFNot(createBottom()); }, " *TOP*" },
		{ "not top", [&] { return createSNFNot(createTop()); }, " *BOTTOM*" },
		{ "not not A", [&] { return createSNFNot(createSNFNot(e.a())); }, " A" },
		{ "not A", [&] { return createSNFNot(e.a()); }, " (not A)" },
		{ "top and bottom", [&] { return createSNFAnd(createTop(), createBottom()); }, " *BOTTOM*" },
		{ "bottom and top", [&] { return createSNFAnd(createBottom(), createTop()); }, " *BOTTOM*" },
		{ "top and A", [&] { return createSNFAnd(createTop(), e.a()); }, " A" },
		{ "A and top", [&] { return createSNFAnd(e.a(), createTop()); }, " A" },
		{ "A and bottom", [&] { return createSNFAnd(e.a(), createBottom()); }, " *BOTTOM*" },
		{ "bottom and A", [&] { return createSNFAnd(createBottom(), e.a()); }, " *BOTTOM*" },
		{ "A and B", [&] { return createSNFAnd(e.a(), e.b()); }, " (and A B)" },
		{ "null and A", [&] { return createSNFAnd(nullptr, e.a()); }, " A" },
		{ "A and null", [&] { return createSNFAnd(e.a(), nullptr); }, " A" },
		{ "A or A", [&] { return createSNFOr(e.a(), e.a()); }, " (not (and (not A) (not A)))" },
		{ "A or B", [&] { return createSNFOr(e.a(), e.b()); }, " (not (and (not A) (not B)))" },
		{ "A or top", [&] { return createSNFOr(e.a(), createTop()); }, " *TOP*" },
		{ "A or bottom", [&] { return createSNFOr(e.a(), createBottom()); }, " A" },
		{ "all R top", [&] { return createSNFForall(e.r(), createTop()); }, " *TOP*" },
		{ "all R A", [&] { return createSNFForall(e.r(), e.a()); }, " (all R A)" },
		{ "some R A", [&] { return createSNFExists(e.r(), e.a()); }, " (not (all R (not A)))" },
		{ "some R top", [&] { return createSNFExists(e.r(), createTop()); }, " (not (all R *BOTTOM*))" },
		{ "some R bottom", [&] { return createSNFExists(e.r(), createBottom()); }, " *BOTTOM*" },
		{ "at-most 0", [&] { return createSNFLE(0, e.r(), e.a()); }, " (all R (not A))" },
		{ "at-most 2", [&] { return createSNFLE(2, e.r(), e.a()); }, " (at-most 2 R A)" },
		{ "at-least 0", [&] { return createSNFGE(0, e.r(), e.a()); }, " *TOP*" },
		{ "at-least 1", [&] { return createSNFGE(1, e.r(), e.a()); }, " (not (all R (not A)))" },
		{ "at-least 3", [&] { return createSNFGE(3, e.r(), e.a()); }, " (not (at-most 2 R A))" },
		{ "at-most 0 of bottom", [&] { return createSNFLE(0, e.r(), createBottom()); }, " *TOP*" },
		{ "inverse", [&] { return createInverse(e.r()); }, " (inv R)" },
		{ "inverse twice", [&] { return createInverse(createInverse(e.r())); }, " R" },
		{ "inverse of universal", [&] { return createInverse(node(UROLE)); }, " *UROLE*", false },
	};
	for (const Case& c : table)
	{
		DLTree* t = c.build();
		EXPECT_EQ(printed(t), c.expect) << c.what;
		// The lone universal role is the one row expected to fail: it is a correct inverse, but a
		// role by itself is no concept in normal form.
		EXPECT_EQ(isSNF(t), c.snf) << c.what;
		deleteTree(t);
	}
}

// Both calls must give the same structure, not merely the same meaning, because equalTrees
// compares node by node and does not know that two forms are equivalent.
TEST(Builders, AtLeastOneIsTheExistential)
{
	Entries e;
	DLTree* ge = createSNFGE(1, e.r(), e.a());
	DLTree* ex = createSNFExists(e.r(), e.a());
	EXPECT_TRUE(equalTrees(ge, ex));
	deleteTree(ge);
	deleteTree(ex);
}

TEST(Builders, ConstantNegationReusesTheNode)
{
	DLTree* top = createTop();
	DLTree* result = createSNFNot(top);
	// The token is changed in place, so top and result are one node from here on: both names stay
	// valid through the second negation, and it must be deleted only once.
	EXPECT_EQ(result, top);
	EXPECT_EQ(result->element.getToken(), BOTTOM);
	EXPECT_EQ(createSNFNot(result), top);
	EXPECT_EQ(top->element.getToken(), TOP);
	deleteTree(top);
	EXPECT_EQ(createSNFNot(nullptr), nullptr);
}

TEST(Builders, InverseOfNonRoleIsRefusedAndLeftWithCaller)
{
	Entries e;
	DLTree* a = e.a();
	// A refusal returns null without consuming the argument, so the caller still has to delete it.
	// On success the argument becomes part of the result.
	EXPECT_EQ(createInverse(a), nullptr);
	EXPECT_EQ(printed(a), " A");	// still alive and unchanged
	deleteTree(a);
	EXPECT_EQ(createInverse(nullptr), nullptr);

	DLTree* r = e.r();
	DLTree* inv = createInverse(r);
	// After this call inv is a dangling pointer and r is again a tree of its own, so r is the only
	// thing left to delete.
	EXPECT_EQ(createInverse(inv), r);	// the INV node is freed, the leaf comes back
	deleteTree(r);
}

TEST(Printing, EveryShape)
{
	Entries e;
	TIndividual i("i");
	// Each row owns its tree, and all of them are built before the loop starts. The last two rows
	// fix what happens to operators the printer does not handle: a role chain or a ONEOF vanishes
	// together with its operands, so the conjunction prints as (and A).
	struct Case { DLTree* tree; const char* expect; };
	const Case table[] = {
		{ nullptr, "" },
		{ node(OR, e.a(), e.b()), " (or A B)" },
		{ node(EXISTS, e.r(), e.a()), " (some R A)" },
		{ new DLTree(TLexeme(GE, 4), e.r(), e.a()), " (at-least 4 R A)" },
		{ node(REFLEXIVE, e.r()), " (self-ref R)" },
		{ node(INV, e.r()), " (inv R)" },
		{ createEntry(INAME, &i), " i" },
		{ node(UROLE), " *UROLE*" },
		{ node(AND, e.a(), node(RCOMPOSITION, e.r(), e.s())), " (and A)" },
		{ node(ONEOF, e.a()), "" },
	};
	for (const Case& c : table)
	{
		EXPECT_EQ(printed(c.tree), c.expect);
		deleteTree(c.tree);
	}
}

TEST(Trees, EqualityAndCopy)
{
	Entries e;
	// Leaves are equal when they point to the same entry; comparing names would wrongly match a3
	// with a1.
	TConcept otherA("A");	// same spelling, different entry
	DLTree* le2 = new DLTree(TLexeme(LE, 2), e.r(), e.a());
	DLTree* le3 = new DLTree(TLexeme(LE, 3), e.r(), e.a());
	DLTree* a1 = e.a();
	DLTree* a2 = e.a();
	DLTree* a3 = createEntry(CNAME, &otherA);
	// Same token and same single child, but on different sides: a comparison that skipped missing
	// children would call these two equal.
	DLTree* leftOnly = node(NOT, e.a());
	DLTree* rightOnly = node(NOT, nullptr, e.a());

	EXPECT_FALSE(equalTrees(le2, le3));
	EXPECT_TRUE(equalTrees(a1, a2));
	EXPECT_FALSE(equalTrees(a1, a3));
	EXPECT_TRUE(equalTrees(nullptr, nullptr));
	EXPECT_FALSE(equalTrees(a1, nullptr));
	EXPECT_FALSE(equalTrees(nullptr, a1));
	EXPECT_FALSE(equalTrees(leftOnly, rightOnly));

	// The copy has nodes of its own all the way down, so it is deleted separately from le2, while
	// both refer to the same role and concept entries.
	DLTree* copy = le2->clone();
	EXPECT_NE(copy, le2);
	EXPECT_NE(copy->left, le2->left);
	EXPECT_TRUE(equalTrees(copy, le2));
	EXPECT_EQ(copy->left->element.getNE(), e.R);	// the entry is shared, not copied
	EXPECT_EQ(clone(nullptr), nullptr);

	for (DLTree* t : { le2, le3, a1, a2, a3, leftOnly, rightOnly, copy })
		deleteTree(t);
	deleteTree(nullptr);
}

TEST(Trees, ClassificationTests)
{
	Entries e;
	TIndividual i("i");
	DLTree* top = createTop();
	DLTree* bottom = createBottom();
	DLTree* a = e.a();
	DLTree* ind = createEntry(INAME, &i);
	DLTree* role = e.r();
	DLTree* u = node(UROLE);
	// Constants count as concept expressions for isCN but not as names, individuals count as both,
	// and an ordinary role as neither. Null must be accepted by all four tests and answer false.
	struct Case { const DLTree* t; bool isConst, isName, isCN, isUniversal; };
	const Case table[] = {
		{ nullptr, false, false, false, false },
		{ top, true, false, true, false },
		{ bottom, true, false, true, false },
		{ a, false, true, true, false },
		{ ind, false, true, true, false },
		{ role, false, false, false, false },
		{ u, false, false, false, true },
	};
	for (const Case& c : table)
	{
		EXPECT_EQ(isConst(c.t), c.isConst) << printed(c.t);
		EXPECT_EQ(isName(c.t), c.isName) << printed(c.t);
		EXPECT_EQ(isCN(c.t), c.isCN) << printed(c.t);
		EXPECT_EQ(isUniversalRole(c.t), c.isUniversal) << printed(c.t);
	}
	for (DLTree* t : { top, bottom, a, ind, role, u })
		deleteTree(t);
}

TEST(Trees, NormalFormTest)
{
	Entries e;
	// The OR hidden below AND and NOT shows that the whole tree is searched, not just its root. GE
	// is refused even with 1, since normal form expresses it through LE or FORALL under a
	// negation.
	struct Case { DLTree* tree; bool snf; };
	const Case table[] = {
		{ nullptr, true },
		{ node(AND, e.a(), node(NOT, e.b())), true },
		{ new DLTree(TLexeme(LE, 1), node(INV, e.r()), e.a()), true },
		{ node(REFLEXIVE, e.r()), true },
		{ node(OR, e.a(), e.b()), false },
		{ node(AND, e.a(), node(NOT, node(OR, e.a(), e.b()))), false },
		{ node(EXISTS, e.r(), e.a()), false },
		{ new DLTree(TLexeme(GE, 1), e.r(), e.a()), false },
		// the universal role stands in role positions only
		{ node(FORALL, node(UROLE), e.a()), true },
		{ node(AND, node(UROLE), e.a()), false },
		{ node(FORALL, node(RCOMPOSITION, e.r(), e.s()), e.a()), false },
		{ node(ONEOF, e.a()), false },
	};
	for (const Case& c : table)
	{
		EXPECT_EQ(isSNF(c.tree), c.snf) << printed(c.tree);
		deleteTree(c.tree);
	}
}

TEST(Roles, Resolution)
{
	Entries e;
	DLTree* r = e.r();
	DLTree* invR = node(INV, e.r());
	// The builder would cancel the double inverse, so the nodes are stacked directly. Each INV
	// flips the role once: R, then -R, then R again.
	DLTree* invInvR = node(INV, node(INV, e.r()));	// built by hand, not by the builders
	DLTree* u = node(UROLE);
	DLTree* chain = node(RCOMPOSITION, e.r(), e.s());
	DLTree* a = e.a();
	EXPECT_EQ(resolveRole(r), e.R);
	EXPECT_EQ(resolveRole(invR), e.R->Inverse);
	EXPECT_EQ(resolveRole(invInvR), e.R);
	// Null is the answer for whatever does not name one single role: the universal role, a chain,
	// a concept or no tree at all.
	EXPECT_EQ(resolveRole(u), nullptr);
	EXPECT_EQ(resolveRole(chain), nullptr);
	EXPECT_EQ(resolveRole(a), nullptr);
	EXPECT_EQ(resolveRole(nullptr), nullptr);
	for (DLTree* t : { r, invR, invInvR, u, chain, a })
		deleteTree(t);
}

TEST(Roles, InverseCompositionReversesAndInverts)
{
	Entries e;
	// (R o S) o T  becomes  T- o (S- o R-)
	DLTree* chain = node(RCOMPOSITION, node(RCOMPOSITION, e.r(), e.s()), e.t());
	// The snapshot proves that the argument is only read. The caller therefore owns the chain and
	// the result separately and deletes both.
	DLTree* before = chain->clone();
	DLTree* inv = inverseComposition(chain);
	EXPECT_TRUE(equalTrees(chain, before));
	ASSERT_EQ(inv->element.getToken(), RCOMPOSITION);
	// The inverted leaves are plain RNAME nodes holding the inverse role's entry, with no INV node
	// around them. The input nests to the left and the result to the right.
	EXPECT_EQ(inv->left->element, TLexeme(RNAME, e.T->Inverse));
	ASSERT_EQ(inv->right->element.getToken(), RCOMPOSITION);
	EXPECT_EQ(inv->right->left->element, TLexeme(RNAME, e.S->Inverse));
	EXPECT_EQ(inv->right->right->element, TLexeme(RNAME, e.R->Inverse));
	deleteTree(inv);

	// a single inverse role becomes the plain name
	DLTree* invR = node(INV, e.r());
	DLTree* single = inverseComposition(invR);
	EXPECT_EQ(single->element, TLexeme(RNAME, e.R));
	for (DLTree* t : { chain, before, invR, single })
		deleteTree(t);
}

TEST(Roles, InverseCompositionOfANonRoleIsRefusedCleanly)
{
	Entries e;
	DLTree* chain = node(RCOMPOSITION, e.r(), e.a());
	// The chain still belongs to the caller after the exception, so it is deleted below.
	EXPECT_THROW(inverseComposition(chain), EKerrowAssert);	// and nothing leaks
	deleteTree(chain);
}

// callers (a Java thread has about 1 MB of stack) may build trees a million
// levels deep; every helper must survive them
TEST(DeepTrees, MillionLevelsOfNegationAndConjunction)
{
	constexpr int depth = 1000000;
	Entries e;
	DLTree* nots = e.a();
	for (int i = 0; i < depth; ++i)
		nots = node(NOT, nots);
	// The negations grow down the left child and the conjunctions down the right, so a helper that
	// loops on one side but recurses on the other would still run out of stack on one of the two
	// trees.
	DLTree* ands = e.a();
	for (int i = 0; i < depth; ++i)
		ands = node(AND, e.b(), ands);

	DLTree* notsCopy = nots->clone();
	EXPECT_TRUE(equalTrees(nots, notsCopy));
	EXPECT_TRUE(isSNF(nots));
	EXPECT_TRUE(isSNF(ands));
	// This overwrites the third node's NOT but leaves its child in place, so deleting the copy
	// still reaches the whole remaining chain.
	notsCopy->left->left->element = TLexeme(CNAME, &e.B);	// one difference near the top
	EXPECT_FALSE(equalTrees(nots, notsCopy));

	const std::string text = printed(nots);
	EXPECT_EQ(text.size(), size_t(depth) * 6 + 2);	// " (not" and ")" per level, then " A"
	EXPECT_EQ(text.substr(0, 10), " (not (not");
	EXPECT_EQ(resolveRole(nots), nullptr);

	EXPECT_TRUE(equalTrees(ands, ands));
	EXPECT_EQ(printed(ands).size(), size_t(depth) * 8 + 2);	// " (and" " B" ")" per level

	// Deletion is part of the test too: it has to free a million levels without recursing through
	// them.
	for (DLTree* t : { nots, notsCopy, ands })
		deleteTree(t);
}
