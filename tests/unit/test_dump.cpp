// The knowledge-base dumpers: the Lisp and DIG-like texts of expressions,
// names and axioms, and the TBox's dump of a preprocessed knowledge base.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "Kernel.h"
#include "RoleMaster.h"
#include "dlTBox.h"
#include "dltree.h"
#include "dumpDIG.h"
#include "dumpLisp.h"
#include "tConcept.h"

namespace {

/// a few named concepts and roles to build trees over
struct Names
{
	// Must stay the first member: members are initialised in declaration order, and the
	// initialisers of R, F and D call it.
	RoleMaster rm;
	TConcept A{ "A" }, B{ "B" }, C{ "C" };
	TRole* R = rm.ensureRoleName("R");
	TRole* F = rm.ensureRoleName("F");
	// The extra true flag is what makes the DIG dumper write D as an attribute, where R becomes a
	// ratom.
	TRole* D = rm.ensureRoleName("D", true);

	// Functionality changes only the DIG element expected here, feature instead of ratom; the Lisp
	// text of F is still plain |F|.
	Names() { F->setFunctional(); }

	// The leaf holds the address of the concept, so a tree has to be dumped and deleted while its
	// Names object is alive.
	static DLTree* name(TConcept& c) { return createEntry(CNAME, &c); }
	static DLTree* role(TRole* r) { return createRole(r); }
	// A null r makes a unary node, as for NOT and INV; n is the number of an LE or GE restriction
	// and stays 0 elsewhere.
	static DLTree* node(Token t, DLTree* l, DLTree* r = nullptr, unsigned n = 0)
	{
		return new DLTree(TLexeme(t, n), l, r);
	}
};

// Consumes its argument: the tree is deleted once dumped, so each tree is good for one call and
// the caller must not touch it afterwards.
template<class Dumper>
std::string dumpTree(const DLTree* t)
{
	std::ostringstream o;
	Dumper d(o);
	dumpCExpression(&d, t);
	deleteTree(const_cast<DLTree*>(t));
	return o.str();
}

// Unlike dumpTree this deletes nothing, so the same role can be dumped again.
template<class Dumper>
std::string dumpRoleOf(const TRole* R)
{
	std::ostringstream o;
	Dumper d(o);
	d.dumpRole(R);
	return o.str();
}

} // namespace

TEST(DumpLisp, Expressions)
{
	Names n;
	struct Case { const char* what; DLTree* tree; const char* text; };
	// All the trees are built here at once, and each is freed only when the loop below hands it to
	// dumpTree. EXPECT_EQ lets the loop go on after a mismatch, so later rows are still checked
	// and freed.
	Case table[] = {
		{ "top", createTop(), "*TOP*" },
		{ "bottom", createBottom(), "*BOTTOM*" },
		{ "name", Names::name(n.A), "|A|" },
		{ "negation", Names::node(NOT, Names::name(n.A)), "(not |A|)" },
		{ "conjunction", Names::node(AND, Names::name(n.A), Names::name(n.B)), "\n(and\n  |A|\n  |B|\n)" },
		{ "nested conjunction", Names::node(AND, Names::name(n.A), Names::node(AND, Names::name(n.B), Names::name(n.C))),
			"\n(and\n  |A|\n  \n  (and\n    |B|\n    |C|\n  )\n)" },
		{ "value restriction", Names::node(FORALL, Names::role(n.R), Names::name(n.C)), "(all |R| |C|)" },
		{ "at-most", Names::node(LE, Names::role(n.R), Names::name(n.C), 2), "(atmost 2 |R| |C|)" },
		{ "at-least over an inverse", Names::node(GE, Names::node(INV, Names::role(n.R)), Names::name(n.C), 3),
			"(atleast 3 (inv |R|) |C|)" },
	};
	for (const Case& c : table)
		EXPECT_EQ(dumpTree<dumpLisp>(c.tree), c.text) << c.what;
}

TEST(DumpLisp, RolesAndAxioms)
{
	Names n;
	EXPECT_EQ(dumpRoleOf<dumpLisp>(n.R), "|R|");
	EXPECT_EQ(dumpRoleOf<dumpLisp>(n.R->realInverse()), "(inv |R|)");

	// One dumper writes three axioms in a row, which also shows that each one starts afresh after
	// finishAx. A two-sided axiom needs contAx between its sides, while the concept definition has
	// one argument and goes without it.
	std::ostringstream o;
	dumpLisp d(o);
	d.startAx(diDefineC);
	d.dumpConcept(&n.A);
	d.finishAx(diDefineC);
	d.startAx(diImpliesC);
	d.dumpConcept(&n.A);
	d.contAx(diImpliesC);
	d.dumpConcept(&n.B);
	d.finishAx(diImpliesC);
	d.startAx(diImpliesR);
	d.dumpRole(n.R);
	d.contAx(diImpliesR);
	d.dumpRole(n.F);
	d.finishAx(diImpliesR);
	EXPECT_EQ(o.str(), "(defprimconcept |A|)\n(implies_c |A| |B|)\n(implies_r |R| |F|)\n");

	// the axiom name is followed by the blank that separates its first argument
	struct Case { diAx ax; const char* text; };
	Case table[] = {
		{ diEqualsC, "(equal_c )\n" }, { diDefineR, "(defprimrole )\n" }, { diTransitiveR, "(transitive )\n" },
		{ diFunctionalR, "(functional )\n" }, { diEqualsR, "(equal_r )\n" }, { diDomainR, "(domain )\n" },
		{ diRangeR, "(range )\n" },
	};
	for (const Case& c : table)
	{
		// A new stream and dumper for each row keep the texts apart.
		std::ostringstream s;
		dumpLisp l(s);
		l.startAx(c.ax);
		l.finishAx(c.ax);
		EXPECT_EQ(s.str(), c.text);
	}
}

TEST(DumpDIG, Expressions)
{
	Names n;
	struct Case { const char* what; DLTree* tree; const char* text; };
	// Named concepts and compound expressions begin on a new line, but top and bottom do not,
	// hence the top element directly after the feature in the last row.
	Case table[] = {
		{ "top", createTop(), "<top/>" },
		{ "bottom", createBottom(), "<bottom/>" },
		{ "name", Names::name(n.A), "\n<catom name=\"A\"/>" },
		{ "negation", Names::node(NOT, Names::name(n.A)), "\n<not>\n  <catom name=\"A\"/>\n</not>" },
		{ "conjunction", Names::node(AND, Names::name(n.A), Names::name(n.B)),
			"\n<and>\n  <catom name=\"A\"/>\n  <catom name=\"B\"/>\n</and>" },
		{ "at-most", Names::node(LE, Names::role(n.R), Names::name(n.C), 2),
			"\n<atmost num=\"2\">\n  <ratom name=\"R\"/>\n  <catom name=\"C\"/>\n</atmost>" },
		{ "value restriction on a feature", Names::node(FORALL, Names::role(n.F), createTop()),
			"\n<all>\n  <feature name=\"F\"/><top/>\n</all>" },
	};
	for (const Case& c : table)
		EXPECT_EQ(dumpTree<dumpDIG>(c.tree), c.text) << c.what;
}

TEST(DumpDIG, Roles)
{
	Names n;
	struct Case { const TRole* role; const char* text; };
	Case table[] = {
		{ n.R, "\n<ratom name=\"R\"/>" },
		{ n.F, "\n<feature name=\"F\"/>" },
		{ n.D, "\n<attribute name=\"D\"/>" },
		{ n.R->realInverse(), "<inverse> \n<ratom name=\"R\"/> </inverse>" },
	};
	for (const Case& c : table)
		EXPECT_EQ(dumpRoleOf<dumpDIG>(c.role), c.text) << c.role->getName();
}

TEST(DumpTrees, DeepNestingStaysOffTheCallStack)
{
	Names n;
	DLTree* t = Names::name(n.A);
	const int depth = 20000;
	// Each pass wraps the previous tree, leaving |A| innermost. dumpTree also deletes the result,
	// so both the dump and the deletion have to cope with 20000 levels.
	for (int i = 0; i < depth; ++i)
		t = Names::node(NOT, t);
	const std::string text = dumpTree<dumpLisp>(t);
	std::string expected;
	// Every level adds five characters in front and one bracket behind, so the text is 20000 * 6 +
	// 3 = 120003 characters long, all on one line.
	for (int i = 0; i < depth; ++i)
		expected += "(not ";
	expected += "|A|" + std::string(depth, ')');
	EXPECT_TRUE(text == expected);	// not EXPECT_EQ: a failure would print 200 KB
}

TEST(DumpTBox, LispDumpOfAPreprocessedKB)
{
	ReasoningKernel k;
	// The kernel calls return true on failure, hence ASSERT_FALSE; the answer to a query comes
	// back through a reference, as with sat below.
	ASSERT_FALSE(k.newKB());
	// A [= B, all R A; R transitive
	DLTree* A = k.ensureConceptName("A");
	DLTree* B = k.ensureConceptName("B");
	DLTree* R = k.ensureRoleName("R");
	ASSERT_FALSE(k.setTransitive(R));
	// The axioms are given copies, so A, B and R remain usable in later calls and are deleted at
	// the end of the test.
	ASSERT_FALSE(k.impliesConcepts(clone(A), clone(B)));
	ASSERT_FALSE(k.impliesConcepts(clone(A), createSNFForall(clone(R), clone(A))));
	bool sat = false;
	// Besides checking A, this query gets the knowledge base preprocessed, and the dumps below
	// expect that state.
	ASSERT_FALSE(k.isSatisfiable(A, sat));
	EXPECT_TRUE(sat);

	TBox* tbox = k.getTBox();
	tbox->markAllRelevant();
	std::ostringstream o;
	dumpLisp lisp(o);
	tbox->dump(&lisp);
	const std::string text = o.str();
	// Setting this variable prints the dump to stderr for inspection; the checks are the same
	// either way.
	if (getenv("KERROW_SHOW_DUMP"))
		std::cerr << text;

	// roles first: R defined, transitive
	EXPECT_EQ(text.rfind("(defprimrole |R|)\n(transitive |R|)\n", 0), 0u) << text;
	// B has no description: its definition line only
	EXPECT_NE(text.find("(defprimconcept |B|)\n"), std::string::npos) << text;
	// The blank matters: an implication from B would read "(implies_c |B| ", whereas B's
	// definition ends in a bracket and B inside A's conjunction is followed by a line break.
	EXPECT_EQ(text.find("|B| "), std::string::npos) << text;
	// A is told B and all R A
	EXPECT_NE(text.find("(defprimconcept |A|)\n(implies_c |A| \n(and\n  "), std::string::npos) << text;
	// Searched for separately, because the check above stops at the indent of the first conjunct
	// and so leaves the order of the two open.
	EXPECT_NE(text.find("(all |R| |A|)"), std::string::npos) << text;
	// no general axioms, so no final implies_c from TOP
	EXPECT_EQ(text.find("*TOP*"), std::string::npos) << text;

	// the DIG fragments: no general axioms left; both primitive definitions
	std::ostringstream gci;
	// With no axioms left the result is the top element, not an empty text.
	tbox->unabsorbed(gci);
	EXPECT_EQ(gci.str(), "<top/>");
	std::ostringstream defs;
	// B, which has no description, gets top as its right side here, while the Lisp dump leaves its
	// implication out.
	tbox->absorbedPrimitiveConceptDefinitions(defs);
	EXPECT_EQ(defs.str(),
		"\n<absorbedPrimitiveConceptDefinition>\n<catom name=\"A\"/>"
		"\n<and>\n  <catom name=\"B\"/>\n  <all>\n    <ratom name=\"R\"/>\n    <catom name=\"A\"/>\n  </all>\n</and>"
		"\n</absorbedPrimitiveConceptDefinition>"
		"\n<absorbedPrimitiveConceptDefinition>\n<catom name=\"B\"/><top/>"
		"\n</absorbedPrimitiveConceptDefinition>");

	deleteTree(A);
	deleteTree(B);
	deleteTree(R);
}
