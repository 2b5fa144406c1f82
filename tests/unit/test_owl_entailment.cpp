// Entailment by reduction to consistency: for each logical axiom type a
// premise that entails it and one that does not, worked out by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Entailment.h"
#include "OwlReader.h"

namespace {

// Premise and conclusion are parsed by separate calls into separate ontologies, yet both go
// through this same prefix header. So :A expands to the same IRI in both, and that shared IRI is
// what connects a conclusion to its premise.
owl::Ontology read(const std::string& axioms, const std::string& name) {
	// The prefix declarations have to come before Ontology(. With them in place the tables can use
	// short names, owl:Thing and xsd:integer, and need to hold nothing but axioms.
	std::istringstream in("Prefix(:=<urn:t#>)\nPrefix(xsd:=<http://www.w3.org/2001/XMLSchema#>)\n"
	                      "Prefix(owl:=<http://www.w3.org/2002/07/owl#>)\nOntology(\n" + axioms + "\n)\n");
	owl::Ontology o;
	// A syntax error in a row surfaces here as an exception and fails the test before any
	// reasoning starts. The name tells premise from conclusion in such a report.
	owl::readFunctional(in, name, o);
	return o;
}

// Both tables share this type. In rows the conclusion is a single axiom; in anonymousRows it may
// be several, and entailed then speaks for all of them together.
struct Row {
	const char* premise;
	const char* conclusion;
	// False means that some model of the premise breaks the conclusion, not that the conclusion is
	// refuted. With p(a,b) and p(a,c) alone, SameIndividual(:b :c) is not entailed, but neither is
	// DifferentIndividuals(:b :c), because two names may denote one thing.
	bool entailed;
};

// premise, conclusion (one axiom), entailed
const Row rows[] = {
    // keys: two named instances sharing a filler of every key property are one
    {"HasKey(:A (:p) ())", "HasKey(:A (:p) ())", true},
    {"HasKey(:A (:p) ())", "HasKey(:B (:p) ())", false},
    {"SubClassOf(:B :A) HasKey(:A (:p) ())", "HasKey(:B (:p) ())", true},
    {"SubObjectPropertyOf(:q :p) HasKey(:A (:p) ())", "HasKey(:A (:q) ())", true},
    {"HasKey(:A (:p :q) ())", "HasKey(:A (:p) ())", false},
    {"HasKey(:A (:p) ())", "HasKey(:A (:p :q) ())", true},
    {"InverseFunctionalObjectProperty(:p)", "HasKey(owl:Thing (:p) ())", true},
    {"SubClassOf(:A :B) SubClassOf(:B :C)", "SubClassOf(:A :C)", true},
    {"SubClassOf(:A :B) SubClassOf(:B :C)", "SubClassOf(:C :A)", false},
    {"EquivalentClasses(:A ObjectIntersectionOf(:B :C))", "EquivalentClasses(:A ObjectIntersectionOf(:C :B) :A)", true},
    {"SubClassOf(:A :B)", "EquivalentClasses(:A :B)", false},
    {"SubClassOf(:A ObjectComplementOf(:B))", "DisjointClasses(:A :B)", true},
    {"SubClassOf(:A :C)", "DisjointClasses(:A :B)", false},
    {"EquivalentClasses(:A ObjectUnionOf(:B :C)) DisjointClasses(:B :C)", "DisjointUnion(:A :B :C)", true},
    {"EquivalentClasses(:A ObjectUnionOf(:B :C))", "DisjointUnion(:A :B :C)", false},
    {"SubObjectPropertyOf(:p :q) SubObjectPropertyOf(:q :r)", "SubObjectPropertyOf(:p :r)", true},
    {"SubObjectPropertyOf(:p :q) SubObjectPropertyOf(:q :r)", "SubObjectPropertyOf(:r :p)", false},
    {"TransitiveObjectProperty(:p)", "SubObjectPropertyOf(ObjectPropertyChain(:p :p) :p)", true},
    {"SubObjectPropertyOf(:q :p)", "SubObjectPropertyOf(ObjectPropertyChain(:p :p) :p)", false},
    {"InverseObjectProperties(:p :q) InverseObjectProperties(:q :r)", "EquivalentObjectProperties(:p :r)", true},
    {"SubObjectPropertyOf(:p :r)", "EquivalentObjectProperties(:p :r)", false},
    {"DisjointObjectProperties(:p :q) SubObjectPropertyOf(:r :p)", "DisjointObjectProperties(:r :q)", true},
    {"SubObjectPropertyOf(:r :p)", "DisjointObjectProperties(:r :q)", false},
    {"SymmetricObjectProperty(:p)", "InverseObjectProperties(:p :p)", true},
    {"SubObjectPropertyOf(:p :q)", "InverseObjectProperties(:p :q)", false},
    {"SubClassOf(ObjectSomeValuesFrom(:p owl:Thing) :A) SubClassOf(:A :B)", "ObjectPropertyDomain(:p :B)", true},
    {"ObjectPropertyDomain(:p :A)", "ObjectPropertyDomain(:p :C)", false},
    {"ObjectPropertyDomain(:q :A) InverseObjectProperties(:p :q)", "ObjectPropertyRange(:p ObjectUnionOf(:A :B))", true},
    {"ObjectPropertyRange(:p :A)", "ObjectPropertyRange(:p :B)", false},
    {"FunctionalObjectProperty(:p) SubObjectPropertyOf(:q :p)", "FunctionalObjectProperty(:q)", true},
    {"FunctionalObjectProperty(:q) SubObjectPropertyOf(:q :p)", "FunctionalObjectProperty(:p)", false},
    {"FunctionalObjectProperty(:p) InverseObjectProperties(:p :q)", "InverseFunctionalObjectProperty(:q)", true},
    {"FunctionalObjectProperty(:p)", "InverseFunctionalObjectProperty(:p)", false},
    {"ReflexiveObjectProperty(:p) SubObjectPropertyOf(:p :q)", "ReflexiveObjectProperty(:q)", true},
    {"ReflexiveObjectProperty(:q) SubObjectPropertyOf(:p :q)", "ReflexiveObjectProperty(:p)", false},
    {"IrreflexiveObjectProperty(:p) SubObjectPropertyOf(:q :p)", "IrreflexiveObjectProperty(:q)", true},
    {"IrreflexiveObjectProperty(:q) SubObjectPropertyOf(:q :p)", "IrreflexiveObjectProperty(:p)", false},
    {"InverseObjectProperties(:p :p)", "SymmetricObjectProperty(:p)", true},
    {"TransitiveObjectProperty(:p)", "SymmetricObjectProperty(:p)", false},
    {"AsymmetricObjectProperty(:p) SubObjectPropertyOf(:q :p)", "AsymmetricObjectProperty(:q)", true},
    {"IrreflexiveObjectProperty(:p)", "AsymmetricObjectProperty(:p)", false},
    {"TransitiveObjectProperty(:p) EquivalentObjectProperties(:p :q)", "TransitiveObjectProperty(:q)", true},
    {"TransitiveObjectProperty(:p) SubObjectPropertyOf(:q :p)", "TransitiveObjectProperty(:q)", false},
    {"DataPropertyDomain(:r :A) SubClassOf(:A :B)", "DataPropertyDomain(:r :B)", true},
    {"DataPropertyDomain(:r :A)", "DataPropertyDomain(:r :C)", false},
    {"DataPropertyRange(:r DatatypeRestriction(xsd:integer xsd:minInclusive \"5\"^^xsd:integer))",
     "DataPropertyRange(:r xsd:integer)", true},
    {"DataPropertyRange(:r xsd:integer)",
     "DataPropertyRange(:r DatatypeRestriction(xsd:integer xsd:minInclusive \"5\"^^xsd:integer))", false},
    {"SubClassOf(owl:Thing DataMaxCardinality(1 :r))", "FunctionalDataProperty(:r)", true},
    {"SubClassOf(owl:Thing DataMaxCardinality(2 :r))", "FunctionalDataProperty(:r)", false},
    {"ObjectPropertyAssertion(:p :a :b) ObjectPropertyDomain(:p :A) SubClassOf(:A :B)", "ClassAssertion(:B :a)", true},
    {"ObjectPropertyAssertion(:p :a :b) ObjectPropertyDomain(:p :A)", "ClassAssertion(:A :b)", false},
    {"ObjectPropertyAssertion(:p :a :b) InverseObjectProperties(:p :q)", "ObjectPropertyAssertion(:q :b :a)", true},
    {"ObjectPropertyAssertion(:p :a :b) InverseObjectProperties(:p :q)", "ObjectPropertyAssertion(:q :a :b)", false},
    {"ClassAssertion(ObjectAllValuesFrom(:p ObjectComplementOf(ObjectOneOf(:b))) :a)",
     "NegativeObjectPropertyAssertion(:p :a :b)", true},
    {"ObjectPropertyAssertion(:p :a :c)", "NegativeObjectPropertyAssertion(:p :a :b)", false},
    {"ClassAssertion(DataHasValue(:r \"3\"^^xsd:integer) :a)", "DataPropertyAssertion(:r :a \"3\"^^xsd:integer)", true},
    {"ClassAssertion(DataHasValue(:r \"3\"^^xsd:integer) :a)", "DataPropertyAssertion(:r :a \"4\"^^xsd:integer)", false},
    {"FunctionalDataProperty(:r) DataPropertyAssertion(:r :a \"3\"^^xsd:integer)",
     "NegativeDataPropertyAssertion(:r :a \"4\"^^xsd:integer)", true},
    {"DataPropertyAssertion(:r :a \"3\"^^xsd:integer)", "NegativeDataPropertyAssertion(:r :a \"4\"^^xsd:integer)", false},
    {"FunctionalObjectProperty(:p) ObjectPropertyAssertion(:p :a :b) ObjectPropertyAssertion(:p :a :c)",
     "SameIndividual(:b :c)", true},
    {"ObjectPropertyAssertion(:p :a :b) ObjectPropertyAssertion(:p :a :c)", "SameIndividual(:b :c)", false},
    {"ClassAssertion(:A :a) ClassAssertion(ObjectComplementOf(:A) :b)", "DifferentIndividuals(:a :b)", true},
    {"ClassAssertion(:A :a) ClassAssertion(:A :b)", "DifferentIndividuals(:a :b)", false},
    // an inconsistent premise entails everything; declarations are entailed trivially
    {"ClassAssertion(owl:Nothing :a)", "SubClassOf(:A :B)", true},
    {"SubClassOf(:A :B)", "Declaration(Class(:Z))", true},
};

class EntailmentRow : public ::testing::TestWithParam<Row> {};

// A row holds when the premise together with the negated conclusion has no model. Take the
// functional :r with r(a,3) and the conclusion that r(a,4) is false: adding r(a,4) gives :a two
// different values for a functional property, a contradiction, so the row is true. Without
// FunctionalDataProperty both values can stand side by side and the same conclusion is not
// entailed.
TEST_P(EntailmentRow, AsWorkedOut) {
	owl::Ontology premise = read(GetParam().premise, "premise.ofn");
	owl::Ontology conclusion = read(GetParam().conclusion, "conclusion.ofn");
	// This is fatal on purpose: front() on an empty list is undefined, and a second axiom in a row
	// would otherwise go unchecked.
	ASSERT_EQ(conclusion.axioms().size(), 1u);
	// The checker is given the address of premise, so premise is declared first and is destroyed
	// after it.
	owl::EntailmentChecker checker({&premise});
	// The axiom is passed together with the ontology it was read into, not the premise. The
	// streamed texts identify the row, since Row has no printer of its own and gtest would show it
	// as raw bytes.
	EXPECT_EQ(checker.isEntailed(conclusion, conclusion.axioms().front()), GetParam().entailed)
	    << GetParam().premise << "  |=  " << GetParam().conclusion;
}

// Tests are numbered by position in the table, from zero: AxiomTypes/EntailmentRow.AsWorkedOut/7
// is the eighth row, the SubClassOf chain from :A to :C. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(AxiomTypes, EntailmentRow, ::testing::ValuesIn(rows));

// For these axioms the checker must throw and not return false, so that a caller can tell "does
// not follow" from "cannot be decided here". The limits are narrow: keys over object properties
// are answered in the table above, and an assertion about _:x is answered by entailsAll though
// isEntailed refuses it.
TEST(Entailment, UnreducibleAxiomsSayNotSupported) {
	owl::Ontology premise = read("SubClassOf(:A :B)", "premise.ofn");
	for (const char* text : {"HasKey(:A () (:d))", "DatatypeDefinition(:t xsd:integer)",
	                         "ClassAssertion(:A _:x)"}) {
		// Conclusion and checker are built anew for each text, so a throw in one round leaves
		// nothing behind for the next.
		owl::Ontology conclusion = read(text, "conclusion.ofn");
		owl::EntailmentChecker checker({&premise});
		EXPECT_THROW(checker.isEntailed(conclusion, conclusion.axioms().front()), owl::EntailmentNotSupported) << text;
	}
}

// assertions about anonymous individuals: existential, checked together
const Row anonymousRows[] = {
    {"ClassAssertion(ObjectSomeValuesFrom(:p :B) :a)", "ObjectPropertyAssertion(:p :a _:x) ClassAssertion(:B _:x)", true},
    {"ObjectPropertyAssertion(:p :a :b)", "ObjectPropertyAssertion(:p :a _:x) ClassAssertion(:B _:x)", false},
    {"ClassAssertion(ObjectSomeValuesFrom(:p ObjectSomeValuesFrom(:q owl:Thing)) :a)",
     "ObjectPropertyAssertion(:p :a _:x) ObjectPropertyAssertion(:q _:x _:y)", true},
    {"ClassAssertion(ObjectSomeValuesFrom(:p ObjectSomeValuesFrom(:q owl:Thing)) :a)",
     "ObjectPropertyAssertion(:p :a _:x) ObjectPropertyAssertion(:q _:y _:x)", false},
    {"SubClassOf(owl:Thing ObjectSomeValuesFrom(:p :B))", "ClassAssertion(:B _:x)", true},
    {"SubClassOf(:A :B)", "ClassAssertion(:B _:x) SubClassOf(:A :B)", false},
    {"ClassAssertion(DataHasValue(:r \"3\"^^xsd:integer) :a)", "DataPropertyAssertion(:r _:x \"3\"^^xsd:integer)", true},
};

class AnonymousRow : public ::testing::TestWithParam<Row> {};

// An anonymous individual reads as "there is some x", so assertions that share a label must hold
// for the same x. p(a,_:x) with B(_:x) becomes one question: is :a in ObjectSomeValuesFrom(:p :B)?
// In the second row p(a,b) supplies an x, but nothing puts it in :B, so the pair fails although
// its first half holds. B(_:x) alone follows from "everything has a p-successor in :B", because a
// domain is never empty.
TEST_P(AnonymousRow, RolledUpAsWorkedOut) {
	owl::Ontology premise = read(GetParam().premise, "premise.ofn");
	owl::Ontology conclusion = read(GetParam().conclusion, "conclusion.ofn");
	owl::EntailmentChecker checker({&premise});
	// Filled by entailsAll when something does not follow. The argument is optional, as the cycle
	// test below shows.
	std::string missing;
	EXPECT_EQ(checker.entailsAll(conclusion, &missing), GetParam().entailed)
	    << GetParam().premise << "  |=  " << GetParam().conclusion;
	// Ties the two results together: the text must be empty exactly when the answer is yes, so a
	// failed check has to say what is missing.
	EXPECT_EQ(missing.empty(), GetParam().entailed);
}

INSTANTIATE_TEST_SUITE_P(Assertions, AnonymousRow, ::testing::ValuesIn(anonymousRows));

// Rolling up turns links between anonymous individuals into nested class expressions, which works
// for a chain such as :a to _:x to _:y. Here _:x leads to _:y and _:y back to _:x, and a nested
// expression has no way to name the x it started from, so the checker has to refuse.
TEST(Entailment, AnonymousCycleIsNotSupported) {
	owl::Ontology premise = read("SubClassOf(:A :B)", "premise.ofn");
	owl::Ontology conclusion = read("ObjectPropertyAssertion(:p _:x _:y) ObjectPropertyAssertion(:q _:y _:x)", "c.ofn");
	owl::EntailmentChecker checker({&premise});
	EXPECT_THROW(checker.entailsAll(conclusion), owl::EntailmentNotSupported);
}

// The contradiction needs both axioms of the second ontology. SubClassOf(:A owl:Nothing) by itself
// just makes :A empty, which is consistent; asserting that :a is in :A is what leaves no model.
TEST(Entailment, Consistency) {
	owl::Ontology good = read("ClassAssertion(:A :a)", "good.ofn");
	owl::Ontology bad = read("ClassAssertion(:A :a) SubClassOf(:A owl:Nothing)", "bad.ofn");
	EXPECT_TRUE(owl::EntailmentChecker({&good}).isConsistent());
	EXPECT_FALSE(owl::EntailmentChecker({&bad}).isConsistent());
}

}  // namespace
