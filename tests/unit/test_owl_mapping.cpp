// The mapping from the OWL structural model into kernel tells: small
// ontologies built in code, each with the answers worked out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "owl_kernel_fixture.h"

namespace {

using namespace owltest;

// one expectation, written "A < B" (A is a subclass of B), "A !< B",
// "A unsat", "A sat", "consistent" or "inconsistent"
void check(Loaded& kb, const std::string& expectation) {
	// Extraction stops quietly when the words run out: "A unsat" leaves b empty, and "consistent"
	// leaves both op and b empty. That lets one read serve all the forms.
	std::istringstream in(expectation);
	std::string a, op, b;
	in >> a >> op >> b;
	// Decided before the consistency assertion below, since "inconsistent" is itself a legitimate
	// expectation.
	if (a == "consistent" || a == "inconsistent") {
		EXPECT_EQ(kb.consistent(), a == "consistent") << expectation;
		return;
	}
	// An inconsistent ontology entails every subsumption and makes every class unsatisfiable, so
	// "<" and "unsat" would pass for the wrong reason. ASSERT returns from this function only; the
	// caller goes on to the next expectation.
	ASSERT_TRUE(kb.consistent()) << expectation;
	if (op == "<")
		EXPECT_TRUE(kb.subsumed(a, b)) << expectation;
	else if (op == "!<")
		EXPECT_FALSE(kb.subsumed(a, b)) << expectation;
	else if (op == "unsat")
		EXPECT_FALSE(kb.satisfiable(a)) << expectation;
	else if (op == "sat")
		EXPECT_TRUE(kb.satisfiable(a)) << expectation;
	else
		FAIL() << "bad expectation " << expectation;
}

// The arguments are laid out flat: the class, the object properties, then the data properties.
// keyObjectCount marks where the object part ends; keyedPair yields the three arguments A, p, r
// with a count of 1. The axiom is put together by hand because that count must be set on it.
void key(Builder& b, ExprId c, std::vector<ExprId> objects, std::vector<ExprId> data) {
	owl::Axiom a;
	a.kind = AxiomKind::HasKey;
	a.keyObjectCount = uint32_t(objects.size());
	a.args.push_back(c);
	a.args.insert(a.args.end(), objects.begin(), objects.end());
	a.args.insert(a.args.end(), data.begin(), data.end());
	b.o.addAxiom(std::move(a));
}

// Gives a and b no property values at all. A key can therefore identify them only if its property
// relates them by its own meaning, as the universal property does and the empty one does not.
void twoDifferentInstances(Builder& b) {
	b.ax(AxiomKind::ClassAssertion, {b.C("A"), b.I("a")});
	b.ax(AxiomKind::ClassAssertion, {b.C("A"), b.I("b")});
	b.ax(AxiomKind::DifferentIndividuals, {b.I("a"), b.I("b")});
}

// a and SECOND, both A with the key (p) (r), share n and the value 1
void keyedPair(Builder& b, ExprId second) {
	// In OWL 2 a key binds only named individuals. With b as SECOND the key merges the pair and
	// clashes with their being different; with an anonymous SECOND the same axioms stay
	// consistent.
	key(b, b.C("A"), {b.P("p")}, {b.R("r")});
	for (ExprId x : {b.I("a"), second}) {
		b.ax(AxiomKind::ClassAssertion, {b.C("A"), x});
		b.ax(AxiomKind::ObjectPropertyAssertion, {b.P("p"), x, b.I("n")});
	}
	b.ax(AxiomKind::DataPropertyAssertion, {b.R("r"), b.I("a"), b.lit("1", "integer")});
	// "01" and "1" are two spellings of the integer 1, so the key applies only if literals are
	// compared by value and not by text.
	b.ax(AxiomKind::DataPropertyAssertion, {b.R("r"), second, b.lit("01", "integer")});
	// Without this axiom the key would simply make the two individuals one, and the ontology would
	// stay consistent.
	b.ax(AxiomKind::DifferentIndividuals, {b.I("a"), second});
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. build fills an empty ontology, and each string in expect is then
// given to check against the same loaded kernel.
struct Case {
	const char* name;
	std::function<void(Builder&)> build;
	std::vector<std::string> expect;
};

const std::vector<Case> cases = {
    {"SubClassChain", [](Builder& b) { b.sub(b.C("A"), b.C("B")); b.sub(b.C("B"), b.C("C")); },
     {"A < C", "C !< A"}},
    {"EquivalenceOfConjunction",
     [](Builder& b) {
	     // D is told to be below B and below C separately; D < A follows only if the equivalence
	     // is also used from the conjunction back to A. B alone does not give C, hence B !< A.
	     b.ax(AxiomKind::EquivalentClasses, {b.C("A"), b.and_({b.C("B"), b.C("C")})});
	     b.sub(b.C("D"), b.C("B"));
	     b.sub(b.C("D"), b.C("C"));
     },
     {"D < A", "A < B", "B !< A"}},
    {"ThreeWayEquivalence", [](Builder& b) { b.ax(AxiomKind::EquivalentClasses, {b.C("A"), b.C("B"), b.C("C")}); },
     {"A < C", "C < A", "B < A"}},
    {"DisjointClasses",
     [](Builder& b) {
	     // The axiom means every pair, not just neighbours of the first class: C clashes on the
	     // pair A and B, D on the pair B and E.
	     b.ax(AxiomKind::DisjointClasses, {b.C("A"), b.C("B"), b.C("E")});
	     b.sub(b.C("C"), b.and_({b.C("A"), b.C("B")}));
	     b.sub(b.C("D"), b.and_({b.C("B"), b.C("E")}));
     },
     {"C unsat", "D unsat", "A sat"}},
    {"DisjointUnion",
     [](Builder& b) {
	     // A is exactly B or C, never both
	     b.ax(AxiomKind::DisjointUnion, {b.C("A"), b.C("B"), b.C("C")});
	     // X is in A but not in B, so only C is left for it. That uses the covering half of the
	     // axiom, and Y below uses the disjoint half.
	     b.sub(b.C("X"), b.and_({b.C("A"), b.not_(b.C("B"))}));
	     b.sub(b.C("Y"), b.and_({b.C("B"), b.C("C")}));
     },
     {"B < A", "C < A", "X < C", "Y unsat"}},
    {"ThingAndNothing",
     [](Builder& b) {
	     b.sub(b.C("A"), b.C("Nothing"));
	     // Puts every element in B. C occurs only in its declaration, so C < B can come from
	     // nowhere but this axiom.
	     b.sub(b.C("Thing"), b.C("B"));
	     b.ax(AxiomKind::Declaration, {b.C("C")});
     },
     {"A unsat", "C < B", "Thing < B"}},
    {"UnionAndComplement",
     [](Builder& b) {
	     // A lies in B or C, and the next axiom rules out B, so A < C takes reasoning by cases.
	     b.sub(b.C("A"), b.or_({b.C("B"), b.C("C")}));
	     b.sub(b.C("A"), b.not_(b.C("B")));
     },
     {"A < C", "C !< A"}},
    {"DomainAndRange",
     [](Builder& b) {
	     b.ax(AxiomKind::ObjectPropertyDomain, {b.P("p"), b.C("D")});
	     b.ax(AxiomKind::ObjectPropertyRange, {b.P("p"), b.C("R")});
	     // Names no filler class. The p-edge alone puts A in the domain D, and the range turns the
	     // unnamed filler into an R, which is what E asks for.
	     b.sub(b.C("A"), b.some(b.P("p"), b.C("Thing")));
	     b.ax(AxiomKind::EquivalentClasses, {b.C("E"), b.some(b.P("p"), b.C("R"))});
     },
     {"A < D", "A < E", "D !< A"}},
    {"InverseProperties",
     [](Builder& b) {
	     // a's p-successor has a back along q, and everything it reaches along q is C
	     b.ax(AxiomKind::InverseObjectProperties, {b.P("p"), b.P("q")});
	     b.sub(b.C("A"), b.some(b.P("p"), b.C("B")));
	     b.sub(b.C("B"), b.all(b.P("q"), b.C("C")));
	     // The inverse of q is p, so E is everything with a p-successor, and A has one.
	     b.ax(AxiomKind::EquivalentClasses, {b.C("E"), b.some(b.inv(b.P("q")), b.C("Thing"))});
     },
     {"A < C", "A < E"}},
    {"PropertyChain",
     [](Builder& b) {
	     b.ax(AxiomKind::SubObjectPropertyOf, {b.chain({b.P("p"), b.P("q")}), b.P("r")});
	     // A takes a p-step and then a q-step to a B, which the chain turns into one r-edge to
	     // that B. F has the q-step only, so it gains no r-edge and F !< E.
	     b.sub(b.C("A"), b.some(b.P("p"), b.some(b.P("q"), b.C("B"))));
	     b.ax(AxiomKind::EquivalentClasses, {b.C("E"), b.some(b.P("r"), b.C("B"))});
	     b.ax(AxiomKind::EquivalentClasses, {b.C("F"), b.some(b.P("q"), b.C("B"))});
     },
     {"A < E", "F !< E"}},
    {"SubAndEquivalentProperties",
     [](Builder& b) {
	     // An edge of p is an edge of q and, by the equivalence, of r, so a p-filler in B is also
	     // an r-filler in B. Nothing leads back from r to p, hence E !< A.
	     b.ax(AxiomKind::SubObjectPropertyOf, {b.P("p"), b.P("q")});
	     b.ax(AxiomKind::EquivalentObjectProperties, {b.P("q"), b.P("r")});
	     b.ax(AxiomKind::EquivalentClasses, {b.C("A"), b.some(b.P("p"), b.C("B"))});
	     b.ax(AxiomKind::EquivalentClasses, {b.C("E"), b.some(b.P("r"), b.C("B"))});
     },
     {"A < E", "E !< A"}},
    {"TransitiveProperty",
     [](Builder& b) {
	     b.ax(AxiomKind::TransitiveObjectProperty, {b.P("p")});
	     // A needs two p-steps to reach a B, and transitivity gives the direct step that E asks
	     // for. In the other direction one step to a B does not supply an element in between, so E
	     // !< A.
	     b.ax(AxiomKind::EquivalentClasses, {b.C("A"), b.some(b.P("p"), b.some(b.P("p"), b.C("B")))});
	     b.ax(AxiomKind::EquivalentClasses, {b.C("E"), b.some(b.P("p"), b.C("B"))});
     },
     {"A < E", "E !< A"}},
    {"FunctionalAndInverseFunctional",
     [](Builder& b) {
	     b.ax(AxiomKind::FunctionalObjectProperty, {b.P("p")});
	     b.ax(AxiomKind::InverseFunctionalObjectProperty, {b.P("q")});
	     // With p functional the two successors must be one element, which would be in B and
	     // outside it. X repeats this along the inverse of q, the direction that an inverse
	     // functional q makes functional. Y follows q forwards, where several successors are
	     // allowed, and stays satisfiable.
	     b.sub(b.C("A"), b.and_({b.some(b.P("p"), b.C("B")), b.some(b.P("p"), b.not_(b.C("B")))}));
	     b.sub(b.C("X"), b.and_({b.some(b.inv(b.P("q")), b.C("B")), b.some(b.inv(b.P("q")), b.not_(b.C("B")))}));
	     b.sub(b.C("Y"), b.and_({b.some(b.P("q"), b.C("B")), b.some(b.P("q"), b.not_(b.C("B")))}));
     },
     {"A unsat", "X unsat", "Y sat"}},
    {"Cardinalities",
     [](Builder& b) {
	     // The minimum counts successors in B and the maximum counts all successors; two of the
	     // first kind already exceed one of the second.
	     b.sub(b.C("A"), b.and_({b.n(ExprKind::ObjectMinCardinality, {b.P("p"), b.C("B")}, 2),
	                             b.n(ExprKind::ObjectMaxCardinality, {b.P("p")}, 1)}));
	     b.ax(AxiomKind::EquivalentClasses, {b.C("E"), b.n(ExprKind::ObjectExactCardinality, {b.P("p")}, 1)});
	     // At least one and at most one make exactly one, so F < E. An element of E has a single
	     // successor and so misses G, which needs two.
	     b.sub(b.C("F"), b.and_({b.some(b.P("p"), b.C("Thing")), b.n(ExprKind::ObjectMaxCardinality, {b.P("p")}, 1)}));
	     b.ax(AxiomKind::EquivalentClasses, {b.C("G"), b.n(ExprKind::ObjectMinCardinality, {b.P("p")}, 2)});
     },
     {"A unsat", "F < E", "E !< G"}},
    // the universal and the empty object properties
    {"UniversalPropertyForbidsEverywhere",
     [](Builder& b) {
	     ExprId U = b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty);
	     // The universal property reaches every element, so a D anywhere empties B in the whole
	     // model. A needs a B two steps away and clashes, while E only needs an F somewhere and D
	     // needs nothing more.
	     b.sub(b.C("D"), b.all(U, b.not_(b.C("B"))));
	     b.sub(b.C("A"), b.and_({b.C("D"), b.some(b.P("p"), b.some(b.P("q"), b.C("B")))}));
	     b.sub(b.C("E"), b.and_({b.C("D"), b.some(U, b.C("F"))}));
     },
     {"A unsat", "E sat", "D sat"}},
    {"UniversalPropertyReachesIndividuals",
     [](Builder& b) {
	     ExprId U = b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty);
	     // The individual a exists in every model, so B is never empty and A can have no instance.
	     // For the same reason everything has the universal property to a, which makes H equal to
	     // Thing.
	     b.ax(AxiomKind::ClassAssertion, {b.C("B"), b.I("a")});
	     b.sub(b.C("A"), b.all(U, b.not_(b.C("B"))));
	     b.ax(AxiomKind::EquivalentClasses, {b.C("H"), b.n(ExprKind::ObjectHasValue, {U, b.I("a")})});
     },
     {"A unsat", "Thing < H"}},
    {"NegatedUniversalAssertion",
     [](Builder& b) {
	     ExprId U = b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty);
	     // The universal property holds between every two individuals, so denying it for any pair
	     // is a contradiction.
	     b.ax(AxiomKind::NegativeObjectPropertyAssertion, {U, b.I("a"), b.I("b")});
     },
     {"inconsistent"}},
    {"EmptyPropertyRestrictions",
     [](Builder& b) {
	     ExprId N = b.o.entity(ExprKind::ObjectProperty, owl::vocab::bottomObjectProperty);
	     // No edge of N exists. "Some" is therefore impossible, "all" holds of everything even
	     // with the filler Nothing, and a self-loop fails along the inverse too.
	     b.sub(b.C("A"), b.some(N, b.C("C")));
	     b.ax(AxiomKind::EquivalentClasses, {b.C("T"), b.all(N, b.C("Nothing"))});
	     b.sub(b.C("S"), b.n(ExprKind::ObjectHasSelf, {b.inv(N)}));
	     // Being below N empties p as well, so P is unsatisfiable. Q asks the same of q, which is
	     // not below N, and shows that the emptiness does not spread.
	     b.ax(AxiomKind::SubObjectPropertyOf, {b.P("p"), N});
	     b.sub(b.C("P"), b.some(b.P("p"), b.C("Thing")));
	     b.sub(b.C("Q"), b.some(b.P("q"), b.C("Thing")));
     },
     {"A unsat", "Thing < T", "S unsat", "P unsat", "Q sat"}},
    {"EmptyPropertyAssertion",
     [](Builder& b) {
	     ExprId N = b.o.entity(ExprKind::ObjectProperty, owl::vocab::bottomObjectProperty);
	     b.ax(AxiomKind::ObjectPropertyAssertion, {N, b.I("a"), b.I("b")});
     },
     {"inconsistent"}},
    {"SelfAndIrreflexive",
     [](Builder& b) {
	     b.ax(AxiomKind::IrreflexiveObjectProperty, {b.P("p")});
	     // Irreflexivity is declared for p only, so a self-loop is impossible along p and still
	     // possible along q.
	     b.sub(b.C("A"), b.n(ExprKind::ObjectHasSelf, {b.P("p")}));
	     b.sub(b.C("B"), b.n(ExprKind::ObjectHasSelf, {b.P("q")}));
     },
     {"A unsat", "B sat"}},
    {"AsymmetricProperty",
     [](Builder& b) {
	     b.ax(AxiomKind::AsymmetricObjectProperty, {b.P("p")});
	     // OWL does not assume that different names mean different individuals, but merging a and
	     // b is no way out: a p-edge from an element to itself breaks asymmetry too.
	     b.ax(AxiomKind::ObjectPropertyAssertion, {b.P("p"), b.I("a"), b.I("b")});
	     b.ax(AxiomKind::ObjectPropertyAssertion, {b.P("p"), b.I("b"), b.I("a")});
     },
     {"inconsistent"}},
    {"SymmetricProperty",
     [](Builder& b) {
	     b.ax(AxiomKind::SymmetricObjectProperty, {b.P("p")});
	     // The successor's "all p B" also covers the edge that symmetry adds back to the start, so
	     // the starting element is itself a B.
	     b.sub(b.C("A"), b.some(b.P("p"), b.all(b.P("p"), b.C("B"))));
     },
     {"A < B"}},
    {"NominalsAndHasValue",
     [](Builder& b) {
	     // A and B are defined by the same single individual, so each is below the other. The
	     // assertion that a is a K carries over to the class, giving A < K, and to the filler,
	     // giving H < E.
	     b.ax(AxiomKind::EquivalentClasses, {b.C("A"), b.oneOf({b.I("a")})});
	     b.ax(AxiomKind::EquivalentClasses, {b.C("B"), b.oneOf({b.I("a")})});
	     b.ax(AxiomKind::ClassAssertion, {b.C("K"), b.I("a")});
	     b.sub(b.C("H"), b.n(ExprKind::ObjectHasValue, {b.P("p"), b.I("a")}));
	     b.ax(AxiomKind::EquivalentClasses, {b.C("E"), b.some(b.P("p"), b.C("K"))});
	     // Nothing says that a and b are one individual, so Two may hold an element outside A.
	     b.ax(AxiomKind::EquivalentClasses, {b.C("Two"), b.oneOf({b.I("a"), b.I("b")})});
     },
     {"A < B", "B < A", "H < E", "A < Two", "Two !< A", "A < K"}},
    {"AssertionsConsistent",
     [](Builder& b) {
	     b.sub(b.C("A"), b.C("B"));
	     b.ax(AxiomKind::ClassAssertion, {b.C("A"), b.I("a")});
	     b.ax(AxiomKind::ObjectPropertyAssertion, {b.P("p"), b.I("a"), b.I("b")});
	     b.ax(AxiomKind::DifferentIndividuals, {b.I("a"), b.I("b")});
     },
     {"consistent"}},
    {"ClassAssertionClash",
     [](Builder& b) {
	     b.sub(b.C("A"), b.C("B"));
	     b.ax(AxiomKind::ClassAssertion, {b.C("A"), b.I("a")});
	     // a is told to be an A, not a B; the clash appears only once A < B is applied to the
	     // individual.
	     b.ax(AxiomKind::ClassAssertion, {b.not_(b.C("B")), b.I("a")});
     },
     {"inconsistent"}},
    {"SameAndDifferent",
     [](Builder& b) {
	     // The conflict lies between the first and the last of three, so the whole list has to be
	     // made one, not only its first pair.
	     b.ax(AxiomKind::SameIndividual, {b.I("a"), b.I("b"), b.I("c")});
	     b.ax(AxiomKind::DifferentIndividuals, {b.I("a"), b.I("c")});
     },
     {"inconsistent"}},
    {"InversePropertyAssertionMeetsNegative",
     [](Builder& b) {
	     // p^-(b, a) is p(a, b)
	     b.ax(AxiomKind::ObjectPropertyAssertion, {b.inv(b.P("p")), b.I("b"), b.I("a")});
	     b.ax(AxiomKind::NegativeObjectPropertyAssertion, {b.P("p"), b.I("a"), b.I("b")});
     },
     {"inconsistent"}},
    {"PropertyAssertionThroughRange",
     [](Builder& b) {
	     // The range makes b an R although no axiom asserts it, and that meets the complement
	     // asserted below.
	     b.ax(AxiomKind::ObjectPropertyRange, {b.P("p"), b.C("R")});
	     b.ax(AxiomKind::ObjectPropertyAssertion, {b.P("p"), b.I("a"), b.I("b")});
	     b.ax(AxiomKind::ClassAssertion, {b.not_(b.C("R")), b.I("b")});
     },
     {"inconsistent"}},
    {"DisjointPropertiesAssertions",
     [](Builder& b) {
	     // The clash needs both assertions to join the same pair in the same direction.
	     b.ax(AxiomKind::DisjointObjectProperties, {b.P("p"), b.P("q")});
	     b.ax(AxiomKind::ObjectPropertyAssertion, {b.P("p"), b.I("a"), b.I("b")});
	     b.ax(AxiomKind::ObjectPropertyAssertion, {b.P("q"), b.I("a"), b.I("b")});
     },
     {"inconsistent"}},
    {"AnonymousIndividualsOfOneOntologyAreOne",
     [](Builder& b) {
	     // One label within one ontology is one individual, so it is told to be in A and outside
	     // A. The test AnonymousIndividualsOfTwoOntologiesDiffer shows the opposite outcome across
	     // two ontologies.
	     b.ax(AxiomKind::ClassAssertion, {b.C("A"), b.anon("x")});
	     b.ax(AxiomKind::ClassAssertion, {b.not_(b.C("A")), b.anon("x")});
     },
     {"inconsistent"}},
    {"DataValueInRestriction",
     [](Builder& b) {
	     // 5 >= 3: a has an R-value of at least 3, so it is an A
	     b.ax(AxiomKind::EquivalentClasses,
	          {b.C("A"), b.n(ExprKind::DataSomeValuesFrom,
	                         {b.R("r"), b.n(ExprKind::DatatypeRestriction,
	                                        {b.xsd("integer"), b.facet("minInclusive"), b.lit("3", "integer")})})});
	     // "+05" is a valid spelling of 5. It has to be read as a number for the comparison with 3
	     // to succeed; then a must be an A, against the next axiom.
	     b.ax(AxiomKind::DataPropertyAssertion, {b.R("r"), b.I("a"), b.lit("+05", "integer")});
	     b.ax(AxiomKind::ClassAssertion, {b.not_(b.C("A")), b.I("a")});
     },
     {"inconsistent"}},
    {"DataValueOutsideRestriction",
     [](Builder& b) {
	     b.ax(AxiomKind::EquivalentClasses,
	          {b.C("A"), b.n(ExprKind::DataSomeValuesFrom,
	                         {b.R("r"), b.n(ExprKind::DatatypeRestriction,
	                                        {b.xsd("integer"), b.facet("minInclusive"), b.lit("3", "integer")})})});
	     // 2 is below the bound of 3, so this value does not make a an A and the complement below
	     // is harmless.
	     b.ax(AxiomKind::DataPropertyAssertion, {b.R("r"), b.I("a"), b.lit("2", "integer")});
	     b.ax(AxiomKind::ClassAssertion, {b.not_(b.C("A")), b.I("a")});
     },
     {"consistent"}},
    {"DataRangeAndFunctional",
     [](Builder& b) {
	     b.ax(AxiomKind::DataPropertyRange, {b.R("r"), b.xsd("string")});
	     b.ax(AxiomKind::FunctionalDataProperty, {b.R("s")});
	     // Every r-value is a string, and the value spaces of string and integer do not overlap,
	     // so A has no possible value.
	     b.sub(b.C("A"), b.n(ExprKind::DataSomeValuesFrom, {b.R("r"), b.xsd("integer")}));
	     // s allows one value, and the strings x and y are two; C breaks the same limit by count
	     // alone, without naming values.
	     b.sub(b.C("B"), b.and_({b.n(ExprKind::DataHasValue, {b.R("s"), b.lit("x", "string")}),
	                             b.n(ExprKind::DataHasValue, {b.R("s"), b.lit("y", "string")})}));
	     b.sub(b.C("C"), b.n(ExprKind::DataMinCardinality, {b.R("s")}, 2));
	     b.ax(AxiomKind::DataPropertyDomain, {b.R("s"), b.C("D")});
	     b.sub(b.C("E"), b.n(ExprKind::DataHasValue, {b.R("s"), b.lit("x", "string")}));
     },
     {"A unsat", "B unsat", "C unsat", "E < D"}},
    {"IntegerSubtypeBounds",
     [](Builder& b) {
	     // The first type starts at 0 and the second ends at -1, so no integer is in both.
	     b.sub(b.C("A"), b.n(ExprKind::DataSomeValuesFrom,
	                         {b.R("r"), b.n(ExprKind::DataIntersectionOf, {b.xsd("nonNegativeInteger"),
	                                                                       b.xsd("negativeInteger")})}));
	     b.sub(b.C("B"), b.n(ExprKind::DataSomeValuesFrom, {b.R("r"), b.xsd("byte")}));
	     // Adds to the axiom above: some r-value is a byte, and every r-value is 7. A byte runs
	     // from -128 to 127, so 7 fits both; for C the only permitted value is 1000, which is no
	     // byte.
	     b.sub(b.C("B"), b.n(ExprKind::DataAllValuesFrom,
	                         {b.R("r"), b.n(ExprKind::DataOneOf, {b.lit("7", "integer")})}));
	     b.sub(b.C("C"), b.n(ExprKind::DataSomeValuesFrom, {b.R("r"), b.xsd("byte")}));
	     b.sub(b.C("C"), b.n(ExprKind::DataAllValuesFrom,
	                         {b.R("r"), b.n(ExprKind::DataOneOf, {b.lit("1000", "integer")})}));
     },
     {"A unsat", "B sat", "C unsat"}},
    // keys: a and b, both A, share the named p-filler n and one r-value in
    // two lexical forms; the key makes them one, and they are told different
    {"KeyOverNamedIndividuals", [](Builder& b) { keyedPair(b, b.I("b")); }, {"inconsistent"}},
    {"KeyLeavesAnonymousIndividualsAlone", [](Builder& b) { keyedPair(b, b.anon("x")); }, {"consistent"}},
    {"KeyOverTheEmptyPropertyNeverApplies",
     [](Builder& b) {
	     // No individual has a value for the empty property, so the key's condition is never met
	     // and a and b may stay different.
	     key(b, b.C("A"), {b.o.entity(ExprKind::ObjectProperty, owl::vocab::bottomObjectProperty)}, {});
	     twoDifferentInstances(b);
     },
     {"consistent"}},
    {"KeyOverTheUniversalPropertyAlone",
     [](Builder& b) {
	     // the universal property relates a and b to one named individual
	     key(b, b.C("A"), {b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty)}, {});
	     twoDifferentInstances(b);
     },
     {"inconsistent"}},
    {"ChainBelowTheEmptyProperty",
     [](Builder& b) {
	     // no p-successor has a q-successor
	     b.ax(AxiomKind::SubObjectPropertyOf,
	          {b.chain({b.P("p"), b.P("q")}), b.o.entity(ExprKind::ObjectProperty, owl::vocab::bottomObjectProperty)});
	     b.sub(b.C("A"), b.some(b.P("p"), b.some(b.P("q"), b.C("Thing"))));
	     // Both edges start from the same element, so they form no chain and B remains
	     // satisfiable.
	     b.sub(b.C("B"), b.and_({b.some(b.P("p"), b.C("Thing")), b.some(b.P("q"), b.C("Thing"))}));
     },
     {"A unsat", "B sat"}},
    {"ChainThroughTheEmptyPropertySaysNothing",
     [](Builder& b) {
	     // A chain with an empty link relates nothing, so the axiom is true whatever q is. A's
	     // p-edge must not be turned into a q-edge, hence A !< E.
	     b.ax(AxiomKind::SubObjectPropertyOf,
	          {b.chain({b.P("p"), b.o.entity(ExprKind::ObjectProperty, owl::vocab::bottomObjectProperty)}), b.P("q")});
	     b.sub(b.C("A"), b.some(b.P("p"), b.C("Thing")));
	     b.ax(AxiomKind::EquivalentClasses, {b.C("E"), b.some(b.P("q"), b.C("Thing"))});
     },
     {"A !< E", "A sat"}},
    {"DisjointWithTheUniversalProperty",
     [](Builder& b) {
	     // Every p-edge is also an edge of the universal property, so being disjoint with it
	     // leaves p empty. A needs a p-edge and fails; B uses q, which is untouched.
	     b.ax(AxiomKind::DisjointObjectProperties,
	          {b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty), b.P("p")});
	     b.sub(b.C("A"), b.some(b.P("p"), b.C("Thing")));
	     b.sub(b.C("B"), b.some(b.P("q"), b.C("Thing")));
     },
     {"A unsat", "B sat"}},
    {"TheUniversalPropertyIsNotDisjointWithItself",
     [](Builder& b) {
	     ExprId top = b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty);
	     // A model has at least one element, and the universal property relates it to itself, so a
	     // pair shared by both sides always exists.
	     b.ax(AxiomKind::DisjointObjectProperties, {top, top});
     },
     {"inconsistent"}},
    // a property above the universal one is universal: a's "all p B" makes
    // every element a B, and nothing lacks a p-edge to anything
    {"APropertyAboveTheUniversalOne",
     [](Builder& b) {
	     b.ax(AxiomKind::Declaration, {b.C("C")});
	     b.ax(AxiomKind::SubObjectPropertyOf,
	          {b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty), b.P("p")});
	     b.ax(AxiomKind::ClassAssertion, {b.all(b.P("p"), b.C("B")), b.I("a")});
     },
     {"C < B"}},
    {"AboveAPropertyAboveTheUniversalOne",
     [](Builder& b) {
	     b.ax(AxiomKind::Declaration, {b.C("C")});
	     // The use of q comes before the axioms that make it universal: p equals the universal
	     // property and q lies above p. The answer must not depend on the order in which the
	     // axioms are told.
	     b.ax(AxiomKind::ClassAssertion, {b.all(b.P("q"), b.C("B")), b.I("a")});
	     b.ax(AxiomKind::SubObjectPropertyOf, {b.P("p"), b.P("q")});
	     b.ax(AxiomKind::EquivalentObjectProperties,
	          {b.P("p"), b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty)});
     },
     {"C < B"}},
    {"InverseOfTheUniversalProperty",
     [](Builder& b) {
	     // The inverse of a property that relates everything also relates everything, so p is
	     // universal and cannot be denied for a and b.
	     b.ax(AxiomKind::InverseObjectProperties,
	          {b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty), b.P("p")});
	     b.ax(AxiomKind::NegativeObjectPropertyAssertion, {b.P("p"), b.I("a"), b.I("b")});
     },
     {"inconsistent"}},
    {"BelowTheUniversalPropertyIsNotUniversal",
     [](Builder& b) {
	     b.ax(AxiomKind::Declaration, {b.C("C")});
	     // Holds of any property and so adds nothing. "All p B" on a then says nothing about the
	     // rest of the domain, and C !< B.
	     b.ax(AxiomKind::SubObjectPropertyOf,
	          {b.P("p"), b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty)});
	     b.ax(AxiomKind::ClassAssertion, {b.all(b.P("p"), b.C("B")), b.I("a")});
     },
     {"C !< B"}},
    {"IllTypedLiteralMakesInconsistent",
     [](Builder& b) { b.ax(AxiomKind::DataPropertyAssertion, {b.R("r"), b.I("a"), b.lit("twelve", "integer")}); },
     {"inconsistent"}},
    {"LiteralOutsideIntegerSubtype",
     [](Builder& b) {
	     // "-1" is well formed as an integer but lies outside the type, which starts at 0, so the
	     // literal has no value.
	     b.ax(AxiomKind::DataPropertyAssertion, {b.R("r"), b.I("a"), b.lit("-1", "nonNegativeInteger")});
     },
     {"inconsistent"}},
};

class MappingCase : public ::testing::TestWithParam<Case> {};

// The ontology must be complete before Loaded is constructed, because the mapping runs in that
// constructor. One kernel then answers all the expectations, so their queries share its state.
TEST_P(MappingCase, AnswersAsWorkedOut) {
	owl::Ontology o;
	Builder b(o);
	GetParam().build(b);
	Loaded kb({&o});
	for (const std::string& e : GetParam().expect)
		check(kb, e);
}

INSTANTIATE_TEST_SUITE_P(Ontologies, MappingCase, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mapping, AnonymousIndividualsOfTwoOntologiesDiffer) {
	// the same blank-node label in two documents names two individuals
	owl::Ontology first, second;
	Builder b1(first), b2(second);
	// The contradiction of the single-ontology case, split over two ontologies. Only keeping the
	// two labels apart makes it consistent.
	b1.ax(AxiomKind::ClassAssertion, {b1.C("A"), b1.anon("x")});
	b2.ax(AxiomKind::ClassAssertion, {b2.not_(b2.C("A")), b2.anon("x")});
	Loaded kb({&first, &second});
	EXPECT_TRUE(kb.consistent());
}

TEST(Mapping, ImportedOntologiesShareNamedEntities) {
	owl::Ontology first, second;
	Builder b1(first), b2(second);
	// Neither ontology entails A < C alone; the steps join at B, which both name by the same IRI.
	b1.sub(b1.C("A"), b1.C("B"));
	b2.sub(b2.C("B"), b2.C("C"));
	Loaded kb({&first, &second});
	EXPECT_TRUE(kb.subsumed("A", "C"));
}

TEST(Mapping, SignatureListsEveryClassAndIndividualOnce) {
	owl::Ontology o;
	Builder b(o);
	b.ax(AxiomKind::Declaration, {b.C("Lonely")});
	// Thing occurs here and must still be missing from the class list. B occurs only inside the
	// restriction below, and Lonely only in its declaration, yet both are listed.
	b.sub(b.C("A"), b.C("Thing"));
	b.sub(b.C("A"), b.some(b.P("p"), b.C("B")));
	b.ax(AxiomKind::ClassAssertion, {b.C("A"), b.I("a")});
	b.ax(AxiomKind::ClassAssertion, {b.C("A"), b.anon("x")});
	Loaded kb({&o});
	std::vector<std::string> classes = kb.mapping->report().classes;
	// Sorted so that the comparison does not depend on the order in which the mapping met the
	// classes.
	std::sort(classes.begin(), classes.end());
	EXPECT_EQ(classes, (std::vector<std::string>{iri("A"), iri("B"), iri("Lonely")}));
	// The anonymous x has an assertion of its own but is left out of the list. Five axioms were
	// added, and without the declaration four count as told.
	EXPECT_EQ(kb.mapping->report().individuals, std::vector<std::string>{iri("a")});
	EXPECT_EQ(kb.mapping->report().told, 4u);  // the declaration is not told
}

TEST(Mapping, AnonymousNamesReadBack) {
	owl::Ontology o;
	Builder b(o);
	Loaded kb({&o});
	// The ontology is passed along because the label alone does not identify an anonymous
	// individual. iriOf turns the kernel's name back into the label form, and leaves an ordinary
	// IRI unchanged.
	std::string name = kb.mapping->individualName(o, b.anon("x"));
	EXPECT_EQ(kb.mapping->iriOf(name), "_:x");
	EXPECT_EQ(kb.mapping->iriOf(iri("a")), iri("a"));
}

// what the kernel cannot express: strictly an error naming the axiom type and
// position, leniently a counted skip that leaves the rest told
struct Unexpressible {
	const char* name;
	AxiomKind kind;
	std::function<std::vector<ExprId>(Builder&)> args;
	const char* reasonPart;
};

const std::vector<Unexpressible> unexpressible = {
    {"Rule", AxiomKind::Rule, [](Builder&) { return std::vector<ExprId>{}; }, "rules"},
    {"UndefinedDatatype", AxiomKind::DataPropertyRange,
     [](Builder& b) { return std::vector<ExprId>{b.R("r"), b.o.entity(ExprKind::Datatype, "urn:t#dt")}; },
     "neither in the datatype map nor defined"},
    {"UnknownUnicodeBlockInAPattern", AxiomKind::DataPropertyRange,
     [](Builder& b) {
	     // The pattern is well formed; it is the block name after Is that cannot be resolved, so
	     // the reason differs from that of a malformed pattern.
	     return std::vector<ExprId>{b.R("r"), b.n(ExprKind::DatatypeRestriction,
	                                              {b.xsd("string"), b.facet("pattern"), b.lit("\\p{IsKlingon}", "string")})};
     },
     "unknown Unicode block"},
    {"MalformedPattern", AxiomKind::DataPropertyRange,
     [](Builder& b) {
	     // The group is opened and never closed, and the message has to quote the pattern itself.
	     return std::vector<ExprId>{
	         b.R("r"), b.n(ExprKind::DatatypeRestriction, {b.xsd("string"), b.facet("pattern"), b.lit("(a", "string")})};
     },
     "pattern '(a'"},
    // number restrictions need a simple property, which the universal one is not
    // x p y and anything at all: x q every element, which no role automaton says
    {"ChainThroughTheUniversalProperty", AxiomKind::SubObjectPropertyOf,
     [](Builder& b) {
	     return std::vector<ExprId>{
	         b.chain({b.P("p"), b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty)}), b.P("q")};
     },
     "chain through the universal property"},
    {"CountingOverTheUniversalProperty", AxiomKind::SubClassOf,
     [](Builder& b) {
	     return std::vector<ExprId>{
	         b.C("A"), b.n(ExprKind::ObjectMinCardinality,
	                       {b.o.entity(ExprKind::ObjectProperty, owl::vocab::topObjectProperty)}, 2)};
     },
     "owl:topObjectProperty"},
    {"LangRangeOnStrings", AxiomKind::DataPropertyRange,
     [](Builder& b) {
	     return std::vector<ExprId>{b.R("r"), b.n(ExprKind::DatatypeRestriction,
	                                              {b.xsd("string"),
	                                               b.o.entity(ExprKind::Iri, "http://www.w3.org/1999/02/22-rdf-syntax-ns#langRange"),
	                                               b.lit("en", "string")})};
     },
     "applies to rdf:PlainLiteral"},
    {"NaryDataRestriction", AxiomKind::SubClassOf,
     [](Builder& b) {
	     // Two properties come before the range, which makes the restriction speak of pairs of
	     // values.
	     return std::vector<ExprId>{b.C("A"), b.n(ExprKind::DataSomeValuesFrom, {b.R("r"), b.R("s"), b.xsd("integer")})};
     },
     "several data properties"},
};

class UnexpressibleCase : public ::testing::TestWithParam<Unexpressible> {};

TEST_P(UnexpressibleCase, StrictFailsWithTypeAndPosition) {
	owl::Ontology o;
	o.source = "f.ofn";
	Builder b(o);
	b.ax(GetParam().kind, GetParam().args(b), {3, 5});
	try {
		Loaded kb({&o});
		FAIL() << "no MappingError";
	} catch (const owl::MappingError& e) {
		EXPECT_EQ(e.kind(), GetParam().kind);
		std::string what = e.what();
		// rfind with a start of 0 can match only at the very beginning, so this checks the prefix:
		// source, position and axiom type, in that order.
		EXPECT_EQ(what.rfind("f.ofn:3:5: " + std::string(owl::axiomKindName(GetParam().kind)) + ": ", 0), 0u) << what;
		EXPECT_NE(what.find(GetParam().reasonPart), std::string::npos) << what;
	}
}

TEST_P(UnexpressibleCase, LenientSkipsAndCountsKeepingTheRest) {
	owl::Ontology o;
	Builder b(o);
	b.ax(GetParam().kind, GetParam().args(b), {3, 5});
	// Added after the axiom that cannot be told, so X being unsatisfiable shows that the mapping
	// went on past the skip.
	b.sub(b.C("X"), b.C("Nothing"));
	Loaded kb({&o}, owl::MappingOptions{true});
	EXPECT_EQ(kb.mapping->report().skipped, 1u);
	// ASSERT and not EXPECT, because the next line dereferences begin(), which an empty map does
	// not allow.
	ASSERT_EQ(kb.mapping->report().skippedByReason.size(), 1u);
	EXPECT_NE(kb.mapping->report().skippedByReason.begin()->first.find(GetParam().reasonPart), std::string::npos);
	EXPECT_FALSE(kb.satisfiable("X"));
}

INSTANTIATE_TEST_SUITE_P(Constructs, UnexpressibleCase, ::testing::ValuesIn(unexpressible),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
