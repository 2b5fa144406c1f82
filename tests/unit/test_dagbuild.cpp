// Conversion of normal-form expression trees into the concept DAG.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataTypeCenter.h"
#include "dlDag.h"
#include "dlTBox.h"
#include "dltree.h"
#include "globaldef.h"
#include "ifOptions.h"
#include "kernelOptions.h"
#include "tConcept.h"
#include "tRole.h"

namespace {

using Tree = std::unique_ptr<DLTree>;

// These builders return raw trees that take in their subtrees; the outermost one has to go to
// convert() or into a unique_ptr, which frees the whole expression.
DLTree* node(Token t, DLTree* l = nullptr, DLTree* r = nullptr) { return new DLTree(TLexeme(t), l, r); }
DLTree* andOf(DLTree* l, DLTree* r) { return node(AND, l, r); }
DLTree* notOf(DLTree* c) { return node(NOT, c); }
DLTree* forall(TRole* R, DLTree* C) { return node(FORALL, createRole(R), C); }
DLTree* atMost(unsigned n, TRole* R, DLTree* C) { return new DLTree(TLexeme(LE, n), createRole(R), C); }

struct BuildFixture : ::testing::Test
{
	ifOptionSet options;
	std::unique_ptr<TBox> tbox;
	DLDag* dag = nullptr;
	TRole* R = nullptr;

	void SetUp() override
	{
		// The options must be registered before the TBox is built from them, and the set is
		// declared above tbox so that it also outlives it.
		registerKernelOptions(options);
		tbox = std::make_unique<TBox>(&options);
		dag = &tbox->getDag();
		R = tbox->getRM()->ensureRoleName("R");
		R->setSimple();	// no transitivity, no chains: a simple role
	}

	TConcept* named(const std::string& n) { return tbox->getConcepts().get(n); }
	DLTree* name(const std::string& n) { return createEntry(CNAME, named(n)); }
	// Takes ownership, so the tree is freed on return and also when tree2dag() throws, as in the
	// refused cardinalities. Only the index survives.
	DagIndex convert(DLTree* t)
	{
		Tree owned(t);
		return tbox->tree2dag(owned.get());
	}
	// Converts the name as a side effect, adding its vertices. Tests call it before they record
	// dag->size(), so that the growth measured later belongs to the tested expression alone.
	DagIndex indexOf(const std::string& n) { return tbox->concept2dag(named(n)); }
};

} // namespace

TEST_F(BuildFixture, ConstantsAndNegation)
{
	EXPECT_EQ(tbox->tree2dag(nullptr), dagNoVertex);
	EXPECT_EQ(convert(createTop()), dagTop);
	EXPECT_EQ(convert(createBottom()), dagBottom);
	const DagIndex A = indexOf("A");
	EXPECT_EQ(convert(notOf(name("A"))), -A);
	EXPECT_EQ(convert(notOf(notOf(name("A")))), A);
}

TEST_F(BuildFixture, ConjunctionNormalForms)
{
	const DagIndex A = indexOf("A"), B = indexOf("B");

	// (and A TOP) is A itself
	EXPECT_EQ(convert(andOf(name("A"), createTop())), A);

	// (and A (and B A)) is one vertex with the children A and B
	const DagIndex AB = convert(andOf(name("A"), andOf(name("B"), name("A"))));
	EXPECT_EQ((*dag)[AB].getTag(), dtAnd);
	EXPECT_EQ((*dag)[AB].getChildren(), (std::vector<DagIndex>{A, B}));

	// the same conjunction in another order is the same vertex: one cache hit
	const unsigned hits = dag->getCacheHits(), size = dag->size();
	EXPECT_EQ(convert(andOf(name("B"), name("A"))), AB);
	EXPECT_EQ(dag->getCacheHits(), hits + 1);
	EXPECT_EQ(dag->size(), size);

	// its negation is the same vertex with the other sign
	EXPECT_EQ(convert(notOf(andOf(name("A"), name("B")))), -AB);
	EXPECT_TRUE(tbox->isSortedReasoningOn());
}

TEST_F(BuildFixture, ContradictionIsBottomAndSwitchesSortsOff)
{
	// The comma expression converts A first and only then reads the size. The contradiction itself
	// must add no vertex: the clash between A and -A yields the BOTTOM index directly.
	const unsigned size = (indexOf("A"), dag->size());
	EXPECT_EQ(convert(andOf(name("A"), notOf(name("A")))), dagBottom);
	EXPECT_EQ(dag->size(), size);
	EXPECT_FALSE(tbox->isSortedReasoningOn());
}

TEST_F(BuildFixture, SelfMentioningConceptStopsAtItsNameVertex)
{
	TConcept* A = named("A");
	A->addDesc(forall(R, name("A")));
	// The name vertex has to be added and recorded before the description is converted. The inner
	// A then finds its nameIndex and the conversion stops; in the other order it would follow A [=
	// all R.A without end.
	const DagIndex a = tbox->concept2dag(A);
	EXPECT_EQ(a, A->nameIndex);
	EXPECT_EQ((*dag)[a].getTag(), dtPrimConcept);
	const DagIndex body = A->bodyIndex;
	EXPECT_EQ((*dag)[a].getC(), body);
	EXPECT_EQ((*dag)[body].getTag(), dtAll);
	EXPECT_EQ((*dag)[body].getC(), a);
	EXPECT_EQ(body, a + 1);	// the name vertex came first
}

TEST_F(BuildFixture, PrimitiveWithoutDescriptionHasBodyTop)
{
	TConcept* A = named("A");
	tbox->concept2dag(A);
	EXPECT_EQ(A->bodyIndex, dagTop);
	EXPECT_EQ((*dag)[A->nameIndex].getChildren(), (std::vector<DagIndex>{dagTop}));
}

TEST_F(BuildFixture, ValueRestrictionOverNonSimpleRoleGetsOneVertexPerState)
{
	TRole* T = tbox->getRM()->ensureRoleName("T");	// never made simple
	// Asking for state 2 gives the automaton the states 0, 1 and 2. The restriction then needs
	// three adjacent vertices, and the returned index is that of state 0, so state k is found at
	// index + k.
	T->getAutomaton().ensureState(2);
	ASSERT_EQ(T->getAutomaton().size(), 3u);
	const DagIndex C = indexOf("C");

	const unsigned before = dag->size();
	const DagIndex all = convert(forall(T, name("C")));
	EXPECT_EQ(dag->size(), before + 3);
	for (unsigned state = 0; state < 3; ++state)
	{
		const DLVertex& v = (*dag)[all + static_cast<DagIndex>(state)];
		EXPECT_EQ(v.getTag(), dtAll);
		EXPECT_EQ(v.getState(), state);
		EXPECT_EQ(v.getC(), C);
	}
	EXPECT_EQ(convert(forall(T, name("C"))), all);
	EXPECT_EQ(dag->size(), before + 3);

	// over a simple role only the state-0 vertex
	convert(forall(R, name("C")));
	EXPECT_EQ(dag->size(), before + 4);
}

TEST_F(BuildFixture, AtMostExpandsIntoConsecutiveBoundsNextToIndividuals)
{
	tbox->getIndividuals().get("o");	// only individuals make nominal nodes
	const DagIndex C = indexOf("C");
	const unsigned before = dag->size();
	// The bounds 3, 2 and 1 take consecutive slots, so the vertex for m is at le3 + (3 - m) and a
	// lower bound is reached by adding to the index. At-most 2 converted later is therefore found
	// at le3 + 1 and adds nothing.
	const DagIndex le3 = convert(atMost(3, R, name("C")));
	EXPECT_EQ(dag->size(), before + 3);
	for (unsigned m = 3; m >= 1; --m)
	{
		const DLVertex& v = (*dag)[le3 + static_cast<DagIndex>(3 - m)];
		EXPECT_EQ(v.getTag(), dtAtMost);
		EXPECT_EQ(v.getNumberLE(), m);
		EXPECT_EQ(v.getC(), C);
	}
	EXPECT_EQ(convert(atMost(2, R, name("C"))), le3 + 1);
	EXPECT_EQ(dag->size(), before + 3);
}

TEST_F(BuildFixture, AtMostIsOneVertexWithoutIndividuals)
{
	indexOf("C");
	const unsigned before = dag->size();
	const DagIndex le3 = convert(atMost(3, R, name("C")));
	EXPECT_EQ(dag->size(), before + 1);
	const DagIndex le2 = convert(atMost(2, R, name("C")));
	EXPECT_NE(le2, le3);
	EXPECT_EQ((*dag)[le2].getNumberLE(), 2u);
	EXPECT_EQ(dag->size(), before + 2);
}

TEST_F(BuildFixture, NegativeCardinalitiesAreRefused)
{
	indexOf("C");
	const unsigned size = dag->size();
	struct Case { unsigned n; const char* message; };
	const Case cases[] = {
		{static_cast<unsigned>(-1), "DAG: negative cardinality -1 in an at-most restriction"},
		{static_cast<unsigned>(-5), "DAG: negative cardinality -5 in an at-most restriction"},
		{0, "DAG: cardinality 0 in an at-most restriction"},
	};
	for (const Case& c : cases)
	{
		try
		{
			convert(atMost(c.n, R, name("C")));
			ADD_FAILURE() << "accepted " << c.n;
		}
		catch (const EKerrow& e)
		{
			EXPECT_STREQ(e.what(), c.message);
		}
		EXPECT_EQ(dag->size(), size) << c.n;
	}
}

// the largest bounds cost one vertex, with or without individuals: past the
// chain's limit the NN rule refuses the restriction when it needs a bound
TEST_F(BuildFixture, HugeCardinalitiesAreOneVertex)
{
	indexOf("C");
	// The round without individuals must come first, because the individual stays in the TBox once
	// it is made.
	for (bool withIndividual : {false, true})
	{
		if (withIndividual)
			tbox->getIndividuals().get("o");
		for (unsigned n : {1u << 30, 2147483647u})
		{
			const unsigned before = dag->size();
			// The second round lowers each bound by one to get new vertices. With the same bounds
			// the lookup would return those of the first round and the size would not grow.
			// 2147483647 is the largest value that does not turn negative as a signed 32-bit
			// number.
			const DagIndex p = convert(atMost(n - (withIndividual ? 1 : 0), R, name("C")));
			EXPECT_EQ(dag->size(), before + 1) << n;
			EXPECT_EQ((*dag)[p].getNumberLE(), n - (withIndividual ? 1 : 0));
		}
	}
}

TEST_F(BuildFixture, SelfRestrictionIsNegatedIrreflexivity)
{
	// There is no vertex kind of its own for this: the result is the negative index of
	// "irreflexive R", which is why it must be below zero.
	const DagIndex self = convert(node(REFLEXIVE, createRole(R)));
	EXPECT_LT(self, 0);
	EXPECT_EQ((*dag)[self].getTag(), dtIrreflexive);
	EXPECT_EQ((*dag)[self].getRole(), R);
	EXPECT_EQ(convert(node(REFLEXIVE, createRole(R))), self);
}

TEST_F(BuildFixture, DataValueComesAfterItsDatatype)
{
	DataTypeCenter& data = *tbox->getDataTypeCenter();
	Tree number(data.getNumberType());
	// The value vertex stores the index of its datatype as its child, so the datatype has to be
	// converted first and ends up one slot lower.
	const DagIndex value = convert(data.getDataValue("5", number.get()));
	const DagIndex type = DataTypeCenter::unwrap(number.get())->getDagIndex();
	EXPECT_EQ(type, value - 1);
	EXPECT_EQ((*dag)[type].getTag(), dtDataType);
	EXPECT_EQ((*dag)[type].getC(), dagTop);
	EXPECT_EQ((*dag)[value].getTag(), dtDataValue);
	EXPECT_EQ((*dag)[value].getC(), type);
	EXPECT_EQ(convert(data.getDataValue("5", number.get())), value);	// converted once

	Tree expr(data.getDataExpr(number.get()));
	Tree bound(data.getDataValue("7", number.get()));
	// The facet goes onto the expression before the conversion. It is printed as "[7,}": an
	// inclusive lower bound and no upper one.
	data.applyFacet(expr.get(), data.getMinInclusiveFacet(bound.get()));
	const DagIndex e = tbox->tree2dag(expr.get());
	EXPECT_EQ((*dag)[e].getTag(), dtDataExpr);
	EXPECT_EQ((*dag)[e].getC(), type);

	const std::string zeros = "[d(0/0),s(0/0),b(0/0),g(0/0),f(0/0)] ";
	std::ostringstream printedValue, printedExpr;
	(*dag)[value].Print(printedValue);
	(*dag)[e].Print(printedExpr);
	EXPECT_EQ(printedValue.str(), zeros + "data-value(5) [= " + std::to_string(type));
	EXPECT_EQ(printedExpr.str(), zeros + "data-expr [7,}");
}

TEST_F(BuildFixture, SynonymReferencesReachTheRepresentative)
{
	TConcept* A = named("A");
	TConcept* B = named("B");
	B->addDesc(name("A"));
	B->setSynonym(A);
	// the synonym first: its description brings in the representative
	EXPECT_EQ(tbox->concept2dag(B), tbox->concept2dag(A));
	// The synonym still gets a vertex of its own, whose body is A's name vertex. Callers are given
	// A's index instead, so expressions that mention B and A share their vertices.
	EXPECT_NE(B->nameIndex, dagNoVertex);
	EXPECT_NE(B->nameIndex, A->nameIndex);
	EXPECT_EQ(B->bodyIndex, A->nameIndex);
	EXPECT_EQ(convert(name("B")), A->nameIndex);
}

TEST_F(BuildFixture, DeepAndWideTreesConvertWithoutRecursion)
{
	const unsigned n = 100000;
	const DagIndex A = indexOf("A");

	// (all R (not (all R (not ... A)))) nested 10^5 times
	DLTree* deep = name("A");
	// The negations only flip signs, so n value restrictions add exactly n vertices. The walk
	// below follows getC() through positive and negative indices alike and must reach A after n
	// steps.
	for (unsigned i = 0; i < n; ++i)
		deep = (i % 2) ? notOf(forall(R, deep)) : forall(R, deep);
	const unsigned before = dag->size();
	DagIndex p = convert(deep);
	EXPECT_EQ(dag->size(), before + n);
	for (unsigned i = 0; i < n; ++i)
		p = (*dag)[p].getC();
	EXPECT_EQ(p, A);

	// a conjunction of 10^5 fresh names, nested to the left and to the right
	DLTree* left = name("L0");
	DLTree* right = name("Q0");
	for (unsigned i = 1; i < n; ++i)
	{
		left = andOf(left, name("L" + std::to_string(i)));
		right = andOf(name("Q" + std::to_string(i)), right);
	}
	const DagIndex wideLeft = convert(left);
	const DagIndex wideRight = convert(right);
	EXPECT_EQ((*dag)[wideLeft].getChildren().size(), n);
	EXPECT_EQ((*dag)[wideRight].getChildren().size(), n);

	// a told chain C0 [= C1 [= ... of 10^5 concepts, converted from its start
	for (unsigned i = 0; i + 1 < n; ++i)
		named("C" + std::to_string(i))->addDesc(name("C" + std::to_string(i + 1)));
	TConcept* first = named("C0");
	EXPECT_NE(tbox->concept2dag(first), dagNoVertex);
	EXPECT_EQ(named("C" + std::to_string(n - 1))->bodyIndex, dagTop);
	EXPECT_EQ(first->bodyIndex, named("C1")->nameIndex);
}
