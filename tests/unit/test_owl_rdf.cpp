// The RDF reader: Turtle, N-Triples and RDF/XML documents through Raptor and
// the mapping from RDF graphs, checked against the axioms worked out by hand
// for each small document, in a canonical text (owl_canonical.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "FunctionalWriter.h"
#include "OwlReader.h"
#include "owl_canonical.h"

using namespace owl;
namespace fs = std::filesystem;

namespace {

const std::string prefixes =
    "@prefix : <http://x.org/#> .\n"
    "@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n"
    "@prefix swrl: <http://www.w3.org/2003/11/swrl#> .\n";

// Reads from memory into a fresh ontology and lets a ReadError pass through to the caller. The
// source name is fixed to "doc", which BadDocumentsAreReadErrors compares with the one the error
// carries. The base only matters for relative IRIs in a document that sets no base of its own.
Ontology readText(const std::string& text, Syntax syntax, const std::string& base = "http://x.org/doc") {
	Ontology ont;
	std::istringstream in(text);
	readRdf(in, syntax, "doc", base, ont);
	return ont;
}

Ontology readTurtle(const std::string& body) { return readText(prefixes + body, Syntax::Turtle); }

// the canonical text with the test namespaces shortened, so that tables stay readable
std::string shortened(std::string text) {
	const std::pair<std::string, std::string> names[] = {
	    {"<http://x.org/#", "<:"},
	    {"<http://www.w3.org/2001/XMLSchema#", "<xsd:"},
	    {"<http://www.w3.org/2002/07/owl#", "<owl:"},
	    {"<http://www.w3.org/1999/02/22-rdf-syntax-ns#", "<rdf:"},
	    {"<http://www.w3.org/2000/01/rdf-schema#", "<rdfs:"},
	};
	// Each search starts again from the front of the text. It ends because no replacement contains
	// a pattern: "<:" and "<owl:" can never match "<http" again.
	for (const auto& [from, to] : names)
		for (size_t at; (at = text.find(from)) != std::string::npos;)
			text.replace(at, from.size(), to);
	return text;
}

// every axiom but the declarations, shortened, as a sorted set
std::set<std::string> axiomsOf(const Ontology& ont, bool hideBlanks = true) {
	// With hideBlanks left at true the expected texts write an anonymous individual as _:blank, so
	// a table need not know the label the reader gave it. Two different blank nodes look alike in
	// that form, so tests about their identity compare ExprIds instead.
	canon::Canonical canonical{ont, hideBlanks};
	// Being a set, it drops both the order of the axioms and repeats of the same text. A test that
	// an axiom occurs just once has to look at ont.axioms().size().
	std::set<std::string> out;
	for (const Axiom& a : ont.axioms())
		if (a.kind != AxiomKind::Declaration)
			out.insert(shortened(canonical.text(a)));
	return out;
}

// Turns a set into one text with a line per axiom, so that a failed EXPECT_EQ shows the lines that
// differ rather than two long containers. Sets are sorted, so equal sets give equal texts.
std::string joinedLines(const std::set<std::string>& lines) {
	std::string out;
	for (const std::string& l : lines)
		out += l + "\n";
	return out;
}

// One row of a table test. The turtle text is a body without prefixes, as readTurtle takes it, and
// the order of the axioms does not matter because both sides are compared as sets.
struct Case {
	const char* name;
	const char* turtle;
	std::vector<std::string> axioms;  // every non-declaration axiom the document gives
};

// Returns void because FAIL() leaves the enclosing function with a plain return. That return ends
// only this case, so the loops in the tests go on to the remaining rows.
void expectAxioms(const Case& c) {
	SCOPED_TRACE(c.name);
	// Declared outside the try block so that the comparison below can still use it.
	Ontology ont;
	try {
		ont = readTurtle(c.turtle);
	} catch (const std::exception& e) {
		// Reports a document that does not read as a failure of its own row; an exception let
		// through would end the whole test and hide the later rows.
		FAIL() << c.name << ": " << e.what();
	}
	// Goes through a set as the actual axioms do, so both sides are sorted alike and a row may
	// list its axioms in any order.
	std::set<std::string> expected(c.axioms.begin(), c.axioms.end());
	EXPECT_EQ(joinedLines(axiomsOf(ont)), joinedLines(expected));
}

}  // namespace

// Most rows leave out the rdf:type of the blank node, so the reader has to recognise an expression
// by its properties, such as owl:onProperty with owl:someValuesFrom, and not by a declared
// owl:Restriction.
TEST(OwlRdf, ClassExpressionsFromBlankNodes) {
	const Case cases[] = {
	    {"existential", ":A rdfs:subClassOf [ a owl:Restriction ; owl:onProperty :p ; owl:someValuesFrom :B ] .",
	     {"SubClassOf(<:A> ObjectSomeValuesFrom(<:p> <:B>))"}},
	    {"universal over an inverse",
	     ":A rdfs:subClassOf [ owl:onProperty [ owl:inverseOf :p ] ; owl:allValuesFrom :B ] .",
	     {"SubClassOf(<:A> ObjectAllValuesFrom(ObjectInverseOf(<:p>) <:B>))"}},
	    {"value and self", ":A owl:equivalentClass [ owl:onProperty :p ; owl:hasValue :a ] .\n"
	                       ":B rdfs:subClassOf [ owl:onProperty :q ; owl:hasSelf true ] .",
	     {"EquivalentClasses(<:A> ObjectHasValue(<:p> <:a>))", "SubClassOf(<:B> ObjectHasSelf(<:q>))"}},
	    {"cardinalities, plain and qualified",
	     ":A rdfs:subClassOf [ owl:onProperty :p ; owl:minCardinality 1 ] ,\n"
	     "  [ owl:onProperty :p ; owl:maxQualifiedCardinality \"2\"^^xsd:nonNegativeInteger ; owl:onClass :B ] ,\n"
	     "  [ owl:onProperty :p ; owl:cardinality \" 3 \"^^xsd:nonNegativeInteger ] .",
	     {"SubClassOf(<:A> ObjectMinCardinality(1 <:p>))", "SubClassOf(<:A> ObjectMaxCardinality(2 <:p> <:B>))",
	      "SubClassOf(<:A> ObjectExactCardinality(3 <:p>))"}},
	    {"booleans and enumerations nested",
	     ":A owl:equivalentClass [ owl:intersectionOf ( :B [ owl:unionOf ( :C [ owl:complementOf :D ] ) ] ) ] .\n"
	     ":E owl:equivalentClass [ owl:oneOf ( :a :b ) ] .",
	     {"EquivalentClasses(<:A> ObjectIntersectionOf(<:B> ObjectUnionOf(<:C> ObjectComplementOf(<:D>))))",
	      "EquivalentClasses(<:E> ObjectOneOf(<:a> <:b>))"}},
	    {"a shared blank node is read once",
	     "_:r owl:onProperty :p ; owl:someValuesFrom :B .\n:A rdfs:subClassOf _:r .\n:C rdfs:subClassOf _:r .",
	     {"SubClassOf(<:A> ObjectSomeValuesFrom(<:p> <:B>))", "SubClassOf(<:C> ObjectSomeValuesFrom(<:p> <:B>))"}},
	    {"booleans stated on a named class define it",
	     ":A a owl:Class ; owl:intersectionOf ( :B :C ) .\n:D owl:unionOf ( :B :C ) .\n"
	     ":E owl:complementOf :B .\n:F owl:oneOf ( :a ) .",
	     {"EquivalentClasses(<:A> ObjectIntersectionOf(<:B> <:C>))", "EquivalentClasses(<:D> ObjectUnionOf(<:B> <:C>))",
	      "EquivalentClasses(<:E> ObjectComplementOf(<:B>))", "EquivalentClasses(<:F> ObjectOneOf(<:a>))"}},
	    {"lists of one member or none mean that member, or the unit",
	     ":A owl:equivalentClass [ owl:intersectionOf ( :B ) ] .\n:C owl:equivalentClass [ owl:unionOf () ] .\n"
	     ":D owl:intersectionOf () .\n:E owl:disjointUnionOf ( :B ) .\n:F owl:equivalentClass [ owl:oneOf () ] .\n"
	     "[] a owl:AllDisjointClasses ; owl:members ( :B ) .\n:p owl:propertyChainAxiom ( :q ) .",
	     {"EquivalentClasses(<:A> <:B>)", "EquivalentClasses(<owl:Nothing> <:C>)", "EquivalentClasses(<owl:Thing> <:D>)",
	      "EquivalentClasses(<:B> <:E>)", "EquivalentClasses(<owl:Nothing> <:F>)", "SubObjectPropertyOf(<:q> <:p>)"}},
	    {"class axioms", ":A owl:disjointWith :B .\n:C owl:disjointUnionOf ( :A :B ) .\n"
	                     "[] a owl:AllDisjointClasses ; owl:members ( :A :B :C ) .",
	     {"DisjointClasses(<:A> <:B>)", "DisjointUnion(<:C> <:A> <:B>)", "DisjointClasses(<:A> <:B> <:C>)"}},
	};
	for (const Case& c : cases)
		expectAxioms(c);
}

TEST(OwlRdf, DataRestrictionsAndRanges) {
	// What decides between a data and an object restriction differs by row: the filler
	// xsd:integer, the literal 7, the declaration of :name, owl:onDataRange for :size. The n-ary
	// form over :r and :s is a data restriction though nothing is declared. Language tags come out
	// in lower case ("y"@EN as "y"@en), and the facets keep the order of the list, 5 before 9.
	const Case cases[] = {
	    {"a datatype filler makes the restriction a data restriction",
	     ":A rdfs:subClassOf [ owl:onProperty :age ; owl:someValuesFrom xsd:integer ] .",
	     {"SubClassOf(<:A> DataSomeValuesFrom(<:age> <xsd:integer>))"}},
	    {"a literal value, a declared data property, a qualified data cardinality",
	     ":name a owl:DatatypeProperty .\n"
	     ":A rdfs:subClassOf [ owl:onProperty :age ; owl:hasValue 7 ] ,\n"
	     "  [ owl:onProperty :name ; owl:allValuesFrom [ a rdfs:Datatype ; owl:oneOf ( \"x\" \"y\"@EN ) ] ] ,\n"
	     "  [ owl:onProperty :size ; owl:minQualifiedCardinality 2 ; owl:onDataRange xsd:int ] .",
	     {"SubClassOf(<:A> DataHasValue(<:age> \"7\"^^<xsd:integer>))",
	      "SubClassOf(<:A> DataAllValuesFrom(<:name> DataOneOf(\"x\"^^<xsd:string> \"y\"@en)))",
	      "SubClassOf(<:A> DataMinCardinality(2 <:size> <xsd:int>))"}},
	    {"n-ary data restriction",
	     ":A rdfs:subClassOf [ owl:onProperties ( :r :s ) ; owl:someValuesFrom :pair ] .",
	     {"SubClassOf(<:A> DataSomeValuesFrom(<:r> <:s> <:pair>))"}},
	    {"datatype definition with facets, complement, boolean",
	     ":D a rdfs:Datatype ; owl:equivalentClass [ a rdfs:Datatype ; owl:onDatatype xsd:integer ;\n"
	     "    owl:withRestrictions ( [ xsd:minInclusive 5 ] [ xsd:maxExclusive 9 ] ) ] .\n"
	     ":E a rdfs:Datatype ; owl:equivalentClass [ a rdfs:Datatype ; owl:datatypeComplementOf :D ] .\n"
	     ":F a rdfs:Datatype ; owl:equivalentClass [ a rdfs:Datatype ; owl:unionOf ( :D xsd:string ) ] .",
	     {"DatatypeDefinition(<:D> DatatypeRestriction(<xsd:integer> <xsd:minInclusive> \"5\"^^<xsd:integer> "
	      "<xsd:maxExclusive> \"9\"^^<xsd:integer>))",
	      "DatatypeDefinition(<:E> DataComplementOf(<:D>))",
	      "DatatypeDefinition(<:F> DataUnionOf(<xsd:string> <:D>))"}},  // sorted by full IRI
	};
	for (const Case& c : cases)
		expectAxioms(c);
}

TEST(OwlRdf, PropertyAxioms) {
	// The kind of a property has to be settled over the whole graph before its axioms are built.
	// In the second row :d is a data property by its range xsd:string, and :e, which has no range,
	// becomes one by lying below :d, so its domain is a DataPropertyDomain. In the key ( :d :p )
	// the undeclared :p counts as an object property, and the object properties are written first.
	// The declared annotation property :n stays one in spite of its datatype range.
	const Case cases[] = {
	    {"object property axioms",
	     ":p a owl:ObjectProperty , owl:TransitiveProperty , owl:FunctionalProperty ; rdfs:subPropertyOf :q ;\n"
	     "  owl:inverseOf :r ; owl:equivalentProperty :s ; owl:propertyDisjointWith :t ;\n"
	     "  rdfs:domain :A ; rdfs:range :B .\n"
	     ":q owl:propertyChainAxiom ( :p :r ) .",
	     {"TransitiveObjectProperty(<:p>)", "FunctionalObjectProperty(<:p>)", "SubObjectPropertyOf(<:p> <:q>)",
	      "InverseObjectProperties(<:p> <:r>)", "EquivalentObjectProperties(<:p> <:s>)",
	      "DisjointObjectProperties(<:p> <:t>)", "ObjectPropertyDomain(<:p> <:A>)", "ObjectPropertyRange(<:p> <:B>)",
	      "SubObjectPropertyOf(ObjectPropertyChain(<:p> <:r>) <:q>)"}},
	    {"a datatype range makes an undeclared property a data property, and its sub-properties",
	     ":d rdfs:range xsd:string ; a owl:FunctionalProperty .\n:e rdfs:subPropertyOf :d ; rdfs:domain :A .",
	     {"DataPropertyRange(<:d> <xsd:string>)", "FunctionalDataProperty(<:d>)", "SubDataPropertyOf(<:e> <:d>)",
	      "DataPropertyDomain(<:e> <:A>)"}},
	    {"n-ary property disjointness and keys",
	     ":d a owl:DatatypeProperty .\n[] a owl:AllDisjointProperties ; owl:members ( :p :q ) .\n"
	     ":A owl:hasKey ( :d :p ) .",
	     {"DisjointObjectProperties(<:p> <:q>)", "HasKey(<:A> ( <:p> ) ( <:d> ))"}},
	    {"annotation property axioms",
	     ":n a owl:AnnotationProperty ; rdfs:subPropertyOf rdfs:label ; rdfs:domain :A ; rdfs:range xsd:string .",
	     {"SubAnnotationPropertyOf(<:n> <rdfs:label>)", "AnnotationPropertyDomain(<:n> <:A>)",
	      "AnnotationPropertyRange(<:n> <xsd:string>)"}},
	};
	for (const Case& c : cases)
		expectAxioms(c);
}

TEST(OwlRdf, AssertionsAndAnnotations) {
	// The same triple shape means different axioms depending on declarations: :p, declared an
	// object property, relates :a and :b by an assertion, while the undeclared :note and :seeAlso
	// on the class :A give annotations. A negative assertion takes its kind from
	// owl:targetIndividual or owl:targetValue. The type owl:Thing on :e is kept as an assertion of
	// its own.
	const Case cases[] = {
	    {"class and property assertions",
	     ":p a owl:ObjectProperty .\n:age a owl:DatatypeProperty .\n"
	     ":a a :A , [ owl:onProperty :p ; owl:someValuesFrom :B ] ; :p :b ; :age 30 .\n"
	     ":a owl:sameAs :c ; owl:differentFrom :d .\n:e a owl:Thing .",
	     {"ClassAssertion(<:A> <:a>)", "ClassAssertion(ObjectSomeValuesFrom(<:p> <:B>) <:a>)",
	      "ObjectPropertyAssertion(<:p> <:a> <:b>)", "DataPropertyAssertion(<:age> <:a> \"30\"^^<xsd:integer>)",
	      "SameIndividual(<:a> <:c>)", "DifferentIndividuals(<:a> <:d>)", "ClassAssertion(<owl:Thing> <:e>)"}},
	    {"all different, both member properties",
	     "[] a owl:AllDifferent ; owl:members ( :a :b ) .\n[] a owl:AllDifferent ; owl:distinctMembers ( :c :d :e ) .",
	     {"DifferentIndividuals(<:a> <:b>)", "DifferentIndividuals(<:c> <:d> <:e>)"}},
	    {"negative assertions, object and data",
	     ":age a owl:DatatypeProperty .\n"
	     "[] a owl:NegativePropertyAssertion ; owl:sourceIndividual :a ; owl:assertionProperty :p ;\n"
	     "   owl:targetIndividual :b .\n"
	     "[] a owl:NegativePropertyAssertion ; owl:sourceIndividual :a ; owl:assertionProperty :age ;\n"
	     "   owl:targetValue 3 .",
	     {"NegativeObjectPropertyAssertion(<:p> <:a> <:b>)",
	      "NegativeDataPropertyAssertion(<:age> <:a> \"3\"^^<xsd:integer>)"}},
	    {"anonymous individuals",
	     ":p a owl:ObjectProperty .\n:a :p _:x .\n_:x a :A .",
	     {"ObjectPropertyAssertion(<:p> <:a> _:blank)", "ClassAssertion(<:A> _:blank)"}},
	    {"undeclared properties on plain resources are annotations; literals keep datatype and tag",
	     ":A a owl:Class ; rdfs:label \"A\"@EN-gb ; :note \"n\" ; :seeAlso :B ; rdfs:comment \"c\"^^xsd:token .",
	     {"AnnotationAssertion(<rdfs:label> <:A> \"A\"@en-gb)", "AnnotationAssertion(<:note> <:A> \"n\"^^<xsd:string>)",
	      "AnnotationAssertion(<:seeAlso> <:A> <:B>)", "AnnotationAssertion(<rdfs:comment> <:A> \"c\"^^<xsd:token>)"}},
	    {"a declared annotation property stays one on an individual",
	     ":n a owl:AnnotationProperty .\n:a a :A ; :n :b ; :n \"v\" .",
	     {"ClassAssertion(<:A> <:a>)", "AnnotationAssertion(<:n> <:a> <:b>)",
	      "AnnotationAssertion(<:n> <:a> \"v\"^^<xsd:string>)"}},
	};
	for (const Case& c : cases)
		expectAxioms(c);
}

// An owl:Axiom node names a triple by source, property and target in order to annotate it. The
// reader must take the node as that axiom with the annotated flag set, and must not give further
// axioms for the comment or for :source.
TEST(OwlRdf, ReifiedAxiomCountsOnceWithoutItsAnnotations) {
	const std::string stated = ":A rdfs:subClassOf :B .\n";
	const std::string reification =
	    "[] a owl:Axiom ; owl:annotatedSource :A ; owl:annotatedProperty rdfs:subClassOf ;\n"
	    "   owl:annotatedTarget :B ; rdfs:comment \"why\" ; :source :paper .\n";
	// The first document states the triple as well as reifying it, the second only reifies it.
	// Both must end with one axiom: the first checks that the two are merged, the second that the
	// reification alone is enough to state it.
	for (const std::string& doc : {stated + reification, reification}) {
		Ontology ont = readTurtle(doc);
		// The raw axiom list is counted, since axiomsOf would hide a repeated axiom in its set. It
		// is an ASSERT because the next lines index element 0.
		ASSERT_EQ(ont.axioms().size(), 1u) << doc << joinedLines(axiomsOf(ont));
		EXPECT_EQ(ont.axioms()[0].kind, AxiomKind::SubClassOf);
		EXPECT_TRUE(ont.axioms()[0].annotated);
	}
	// The counterpart: without a reification the flag stays false, so it cannot simply be set on
	// every axiom.
	Ontology plain = readTurtle(stated);
	ASSERT_EQ(plain.axioms().size(), 1u);
	EXPECT_FALSE(plain.axioms()[0].annotated);
}

TEST(OwlRdf, RulesAreOneAxiomEach) {
	Ontology ont = readTurtle(
	    ":x a swrl:Variable .\n"
	    "[] a swrl:Imp ;\n"
	    "  swrl:body ( [ a swrl:ClassAtom ; swrl:classPredicate :A ; swrl:argument1 :x ] ) ;\n"
	    "  swrl:head ( [ a swrl:IndividualPropertyAtom ; swrl:propertyPredicate :p ;\n"
	    "                swrl:argument1 :x ; swrl:argument2 :x ] ) .\n"
	    ":A rdfs:subClassOf :B .");
	// A rule is written without its content, as DLSafeRule(). The swrl:Variable typing, the atoms
	// and the lists that hold them must leave no assertions behind, or more lines would appear
	// here.
	EXPECT_EQ(joinedLines(axiomsOf(ont)), "DLSafeRule()\nSubClassOf(<:A> <:B>)\n");
}

TEST(OwlRdf, DeclarationsAndHeader) {
	Ontology ont = readTurtle(
	    "<http://x.org/onto> a owl:Ontology ; owl:versionIRI <http://x.org/onto/1> ;\n"
	    "  owl:imports <http://x.org/other> , <http://x.org/third> ; rdfs:comment \"header\" .\n"
	    ":A a owl:Class .\n:D a rdfs:Datatype .\n:p a owl:ObjectProperty .\n:d a owl:DatatypeProperty .\n"
	    ":n a owl:AnnotationProperty .\n:a a owl:NamedIndividual .\n");
	// The header goes into fields of the ontology and not into axioms. The imports are compared as
	// a vector, so their order in the document counts.
	EXPECT_EQ(ont.ontologyIri, "http://x.org/onto");
	EXPECT_EQ(ont.versionIri, "http://x.org/onto/1");
	EXPECT_EQ(ont.imports, (std::vector<std::string>{"http://x.org/other", "http://x.org/third"}));
	std::set<std::string> declared;
	for (const Axiom& a : ont.axioms()) {
		// Any axiom of another kind ends the test: the rdfs:comment on the ontology IRI must not
		// turn into an AnnotationAssertion as it would on a class.
		ASSERT_EQ(a.kind, AxiomKind::Declaration) << "the header's annotation is no axiom";
		// The single argument of a declaration is the entity's expression, whose kind tells a
		// class from a datatype or a property and whose iri is looked up in the ontology.
		const Expr& e = ont.expr(a.args[0]);
		declared.insert(std::string(exprKindName(e.kind)) + " " + ont.iri(e.iri));
	}
	EXPECT_EQ(declared, (std::set<std::string>{"Class http://x.org/#A", "Datatype http://x.org/#D",
	                                           "ObjectProperty http://x.org/#p", "DataProperty http://x.org/#d",
	                                           "AnnotationProperty http://x.org/#n",
	                                           "NamedIndividual http://x.org/#a"}));
}

TEST(OwlRdf, AxiomsKnowTheirLine) {
	Ontology ont = readText(prefixes + "\n:A rdfs:subClassOf :B .\n\n:C rdfs:subClassOf :D .\n", Syntax::Turtle);
	ASSERT_EQ(ont.axioms().size(), 2u);
	// Collected in a set because the order in which the two axioms come out is not part of what is
	// tested.
	std::set<uint32_t> lines{ont.axioms()[0].pos.line, ont.axioms()[1].pos.line};
	EXPECT_EQ(lines, (std::set<uint32_t>{8, 10}));
}

// the same small ontology in the three syntaxes gives the same axioms
TEST(OwlRdf, SyntaxesAgree) {
	const std::string rdfxml = R"(<?xml version="1.0"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
         xmlns:rdfs="http://www.w3.org/2000/01/rdf-schema#"
         xmlns:owl="http://www.w3.org/2002/07/owl#" xml:base="http://x.org/">
  <owl:Class rdf:about="#A">
    <rdfs:subClassOf>
      <owl:Restriction>
        <owl:onProperty rdf:resource="#p"/>
        <owl:someValuesFrom>
          <owl:Class><owl:unionOf rdf:parseType="Collection">
            <owl:Class rdf:about="#B"/><owl:Class rdf:about="#C"/>
          </owl:unionOf></owl:Class>
        </owl:someValuesFrom>
      </owl:Restriction>
    </rdfs:subClassOf>
  </owl:Class>
  <owl:ObjectProperty rdf:about="#p"/>
</rdf:RDF>
)";
	const std::string turtle = prefixes +
	    ":A a owl:Class ; rdfs:subClassOf [ a owl:Restriction ; owl:onProperty :p ;\n"
	    "    owl:someValuesFrom [ a owl:Class ; owl:unionOf ( :B :C ) ] ] .\n:p a owl:ObjectProperty .\n";
	// Written with neither prefixes nor list shorthand: the union's operands are a chain of
	// rdf:first and rdf:rest nodes that ends in rdf:nil. The types of _:r and _:u are left out,
	// which must make no difference.
	const std::string ntriples =
	    "<http://x.org/#A> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://www.w3.org/2002/07/owl#Class> .\n"
	    "<http://x.org/#A> <http://www.w3.org/2000/01/rdf-schema#subClassOf> _:r .\n"
	    "_:r <http://www.w3.org/2002/07/owl#onProperty> <http://x.org/#p> .\n"
	    "_:r <http://www.w3.org/2002/07/owl#someValuesFrom> _:u .\n"
	    "_:u <http://www.w3.org/2002/07/owl#unionOf> _:l1 .\n"
	    "_:l1 <http://www.w3.org/1999/02/22-rdf-syntax-ns#first> <http://x.org/#B> .\n"
	    "_:l1 <http://www.w3.org/1999/02/22-rdf-syntax-ns#rest> _:l2 .\n"
	    "_:l2 <http://www.w3.org/1999/02/22-rdf-syntax-ns#first> <http://x.org/#C> .\n"
	    "_:l2 <http://www.w3.org/1999/02/22-rdf-syntax-ns#rest> <http://www.w3.org/1999/02/22-rdf-syntax-ns#nil> .\n"
	    "<http://x.org/#p> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://www.w3.org/2002/07/owl#ObjectProperty> .\n";
	const std::string expected = "SubClassOf(<:A> ObjectSomeValuesFrom(<:p> ObjectUnionOf(<:B> <:C>)))\n";
	EXPECT_EQ(joinedLines(axiomsOf(readText(rdfxml, Syntax::RdfXml))), expected);
	EXPECT_EQ(joinedLines(axiomsOf(readText(turtle, Syntax::Turtle))), expected);
	EXPECT_EQ(joinedLines(axiomsOf(readText(ntriples, Syntax::NTriples))), expected);
}

// Raptor names unnamed blank nodes genidN, the very labels the OWL API's
// writer gives as nodeIDs: the two must stay different nodes
TEST(OwlRdf, UnnamedBlankNodesNeverMeetNamedOnes) {
	// One node without a name, typed :A, comes before the named ones, which are all typed :B, so
	// the type tells afterwards where each individual came from.
	std::string doc = "<?xml version=\"1.0\"?>\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
	                  "<rdf:Description><rdf:type rdf:resource=\"http://x.org/#A\"/></rdf:Description>\n";
	// The label Raptor will pick for the unnamed node is not known here, so the names genid0 to
	// genid399 cover a whole range of candidates.
	for (int i = 0; i < 400; ++i)
		doc += "<rdf:Description rdf:nodeID=\"genid" + std::to_string(i) +
		       "\"><rdf:type rdf:resource=\"http://x.org/#B\"/></rdf:Description>\n";
	doc += "</rdf:RDF>\n";
	Ontology ont = readText(doc, Syntax::RdfXml);
	// In a ClassAssertion args[0] is the class and args[1] the individual. Keyed by the
	// individual's ExprId, a node that had been merged with another would show up with both
	// classes.
	std::map<ExprId, std::set<std::string>> types;
	for (const Axiom& a : ont.axioms())
		types[a.args[1]].insert(ont.iri(ont.expr(a.args[0]).iri));
	// 400 named nodes and the unnamed one. Had the unnamed node met genid7, say, there would be
	// 400 keys, one of them with the classes A and B.
	ASSERT_EQ(types.size(), 401u) << "an unnamed node became a named one";
	size_t onlyA = 0;
	// The comparison adds 1 for an individual whose only class is A; a merged node, with both
	// classes, would add nothing.
	for (const auto& [individual, classes] : types)
		onlyA += classes == std::set<std::string>{"http://x.org/#A"};
	EXPECT_EQ(onlyA, 1u);
}

// two documents read into one ontology keep their anonymous individuals apart
TEST(OwlRdf, BlankLabelsOfTwoDocumentsStayApart) {
	Ontology ont;
	// Both rounds use the same label _:x, the same source name and the same base, so nothing in
	// the arguments can keep the two individuals apart: the reader itself has to make the labels
	// distinct for each call.
	for (const char* klass : {"A", "B"}) {
		std::istringstream in(prefixes + "_:x a :" + klass + " .");
		readRdf(in, Syntax::Turtle, "doc", "http://x.org/doc", ont);
	}
	ASSERT_EQ(ont.axioms().size(), 2u);
	// Both axioms live in one ontology, so their ExprIds can be compared directly. Equal ids would
	// say that one individual is in both A and B.
	EXPECT_NE(ont.axioms()[0].args[1], ont.axioms()[1].args[1]);
	EXPECT_EQ(ont.expr(ont.axioms()[0].args[1]).kind, ExprKind::AnonymousIndividual);
}

TEST(OwlRdf, RelativeIrisResolveAgainstABaseWithoutPath) {
	const std::string doc = R"(<?xml version="1.0"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
         xmlns:rdfs="http://www.w3.org/2000/01/rdf-schema#"
         xmlns:owl="http://www.w3.org/2002/07/owl#" xml:base="http://conference">
  <owl:Class rdf:about="#Paper"><rdfs:subClassOf rdf:resource="#Document"/></owl:Class>
  <owl:Class rdf:about="other"><rdfs:subClassOf rdf:resource="/root#R"/></owl:Class>
</rdf:RDF>
)";
	Ontology ont = readText(doc, Syntax::RdfXml, "http://elsewhere.org/dir/file.owl");
	EXPECT_EQ(joinedLines(axiomsOf(ont)),
	          "SubClassOf(<http://conference#Paper> <http://conference#Document>)\n"
	          "SubClassOf(<http://conference/other> <http://conference/root#R>)\n");
	// a document without xml:base resolves against the base it is given
	Ontology turtle = readText("<#A> <http://www.w3.org/2000/01/rdf-schema#subClassOf> <../B> .", Syntax::Turtle,
	                           "http://h.org/a/b/doc.ttl");
	EXPECT_EQ(joinedLines(axiomsOf(turtle)), "SubClassOf(<http://h.org/a/b/doc.ttl#A> <http://h.org/a/B>)\n");
}

namespace {

// Unlike in Case, the text is the complete document, with the prefixes already in front where it
// is Turtle, since the rows differ in syntax. An empty mentions is found in any message, so such a
// row checks only the kind of error, its source and its line.
struct BadCase {
	const char* name;
	std::string text;
	Syntax syntax;
	std::string mentions;  // the message names this
	uint32_t line;         // and gives this line (0: any)
};

}  // namespace

TEST(OwlRdf, BadDocumentsAreReadErrors) {
	const std::string rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
	const BadCase cases[] = {
	    {"cyclic list",
	     prefixes + ":A owl:intersectionOf _:l .\n_:l rdf:first :B ; rdf:rest _:m .\n_:m rdf:first :C ; rdf:rest _:l .",
	     Syntax::Turtle, "cyclic rdf:List", 0},
	    {"list without rest", prefixes + ":A owl:unionOf _:l .\n_:l rdf:first :B .", Syntax::Turtle,
	     "broken rdf:List: _:l has no rdf:rest", 0},
	    {"list ending in a literal", prefixes + ":A owl:unionOf _:l .\n_:l rdf:first :B ; rdf:rest \"x\" .",
	     Syntax::Turtle, "broken rdf:List", 0},
	    {"expression containing itself",
	     prefixes + "_:r owl:onProperty :p ; owl:someValuesFrom _:r .\n:A rdfs:subClassOf _:r .", Syntax::Turtle,
	     "cyclic expression", 0},
	    {"blank node that is no class expression", prefixes + ":A rdfs:subClassOf [ :q :r ] .", Syntax::Turtle,
	     "is not a class expression", 0},
	    {"cardinality that is no number",
	     prefixes + ":A rdfs:subClassOf [ owl:onProperty :p ; owl:minCardinality \"two\" ] .", Syntax::Turtle,
	     "is not a non-negative integer", 0},
	    {"cardinality too large",
	     prefixes + ":A rdfs:subClassOf [ owl:onProperty :p ; owl:maxCardinality 2147483648 ] .", Syntax::Turtle,
	     "is not a non-negative integer", 0},
	    {"turtle syntax error", prefixes + ":A rdfs:subClassOf :B .\n:C rdfs:subClassOf :D\n:E :F :G .",
	     Syntax::Turtle, "", 9},
	    {"undefined prefix", prefixes + "\n\nnope:A rdfs:subClassOf :B .", Syntax::Turtle, "nope", 9},
	    {"malformed rdf/xml", "<?xml version=\"1.0\"?>\n<rdf:RDF xmlns:rdf=\"" + rdf + "\">\n<rdf:Description>\n</rdf:RDF>\n",
	     Syntax::RdfXml, "", 4},
	    {"not xml at all", "this is not an ontology", Syntax::RdfXml, "", 0},
	    {"an IRI no writer could write back",
	     "<?xml version=\"1.0\"?>\n<rdf:RDF xmlns:rdf=\"" + rdf + "\"\n  xmlns:rdfs=\"http://www.w3.org/2000/01/rdf-schema#\">\n"
	     "<rdf:Description rdf:about=\"http://x.org/a|b\"><rdfs:label>x</rdfs:label></rdf:Description>\n</rdf:RDF>\n",
	     Syntax::RdfXml, "malformed IRI <http://x.org/a|b>", 0},
	    {"a namespace with no scheme (element names are not resolved)",
	     "<?xml version=\"1.0\"?>\n<rdf:RDF xmlns:rdf=\"" + rdf + "\"\n  xmlns:x=\"htt,p://x.org/#\">\n"
	     "<rdf:Description rdf:about=\"http://x.org/a\"><x:p>1</x:p></rdf:Description>\n</rdf:RDF>\n",
	     Syntax::RdfXml, "malformed IRI <htt,p://x.org/#p>", 0},
	    {"broken n-triples", "<http://a> <http://b> .\n", Syntax::NTriples, "", 1},
	    {"invalid UTF-8 in a literal", prefixes + ":A rdfs:label \"caf\xC3\" .", Syntax::Turtle, "invalid UTF-8", 7},
	    {"an overlong UTF-8 form in an IRI", prefixes + "<http://x.org/\xC0\xAF> rdfs:label \"x\" .", Syntax::Turtle,
	     "", 7},
	};
	for (const BadCase& c : cases) {
		SCOPED_TRACE(c.name);
		// Only ReadError is caught, so any other exception leaves the loop and fails the test:
		// callers may rely on that one type for each kind of bad input.
		try {
			Ontology ont = readText(c.text, c.syntax);
			// Reaching this line means that the document was accepted. ADD_FAILURE records it with
			// the axioms that were read and lets the loop go on.
			ADD_FAILURE() << c.name << " was read: " << joinedLines(axiomsOf(ont));
		} catch (const ReadError& e) {
			EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
			EXPECT_EQ(e.source(), "doc");
			if (c.line != 0) {
				EXPECT_EQ(e.pos().line, c.line) << e.what();
			}
		}
	}
}

// deep nesting costs memory, never the call stack; past the limit it is an error
TEST(OwlRdf, DeepNestingIsBounded) {
	// Builds depth existentials, each the filler of the one before, as flat N-Triples, so that the
	// nesting lies only in the graph. For depth 2 it says that A is below p some (p some B).
	auto chain = [](unsigned depth) {
		std::string doc = "<http://x.org/#A> <http://www.w3.org/2000/01/rdf-schema#subClassOf> _:n0 .\n";
		for (unsigned i = 0; i < depth; ++i) {
			std::string n = "_:n" + std::to_string(i);
			doc += n + " <http://www.w3.org/2002/07/owl#onProperty> <http://x.org/#p> .\n";
			// The last level has no further blank node to point at and takes the named class B, so
			// the chain ends and is not a broken expression.
			doc += n + " <http://www.w3.org/2002/07/owl#someValuesFrom> " +
			       (i + 1 < depth ? "_:n" + std::to_string(i + 1) : std::string("<http://x.org/#B>")) + " .\n";
		}
		return doc;
	};
	Ontology deep = readText(chain(20000), Syntax::NTriples);
	ASSERT_EQ(deep.axioms().size(), 1u);
	// walk down the nesting: 20000 existentials, then B
	ExprId e = deep.axioms()[0].args[1];
	unsigned depth = 0;
	// Goes down by a loop rather than by recursion, so the test does not itself use call stack for
	// each level. args[1] of an existential is its filler, args[0] its property.
	while (deep.expr(e).kind == ExprKind::ObjectSomeValuesFrom) {
		e = deep.expr(e).args[1];
		++depth;
	}
	EXPECT_EQ(depth, 20000u);
	EXPECT_EQ(deep.iri(deep.expr(e).iri), "http://x.org/#B");
	// One level past the limit has to be refused with a ReadError, not with a crash or a cut-off
	// expression. The 20000 levels above must stay within maxNesting, so lowering that constant
	// below them breaks the first half of this test.
	EXPECT_THROW(readText(chain(maxNesting + 1), Syntax::NTriples), ReadError);
}

// nothing outside the document is read: an external entity stays unexpanded
TEST(OwlRdf, ExternalEntitiesAreNotFetched) {
	const fs::path secret = fs::temp_directory_path() / "kerrow_rdf_secret.txt";
	{
		// The inner block closes the stream, so the content is on disk before the reader runs.
		// Without it an expanded entity could come back empty and the check would prove nothing.
		std::ofstream out(secret);
		out << "SECRET-CONTENT";
	}
	// The entity is declared in the document's own DOCTYPE and used as the text of a label. Were
	// it expanded, the file's content would show up in the AnnotationAssertion that axiomsOf
	// prints.
	const std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE rdf:RDF [ <!ENTITY leak SYSTEM \"file://" +
	                        secret.string() + "\"> ]>\n"
	                        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
	                        "         xmlns:rdfs=\"http://www.w3.org/2000/01/rdf-schema#\">\n"
	                        "  <rdf:Description rdf:about=\"http://x.org/#A\"><rdfs:label>&leak;</rdfs:label>"
	                        "</rdf:Description>\n</rdf:RDF>\n";
	// Stays empty when the reader refuses the document, so the search below passes both for a
	// refusal and for a label without the content.
	std::string read;
	try {
		Ontology ont = readText(doc, Syntax::RdfXml);
		read = joinedLines(axiomsOf(ont));
	} catch (const ReadError&) {
		// refusing the entity is as good as leaving it out
	}
	fs::remove(secret);
	EXPECT_EQ(read.find("SECRET"), std::string::npos) << read;
}

// ---- the corpus ----

namespace {

// The directory comes from the build as a macro. The corpus may be absent on a machine, so each
// test below checks for its part and skips rather than fails.
const fs::path corpus = KERROW_CORPUS_DIR;

// SOURCES.tsv: file name -> the OWL API's logical axiom count
std::map<std::string, size_t> owlApiCounts() {
	std::map<std::string, size_t> counts;
	// If the file cannot be opened the loop does not run and the map is empty; the caller
	// therefore checks first that the file exists.
	std::ifstream in(corpus / "owl" / "SOURCES.tsv");
	std::string line;
	std::getline(in, line);  // header: name file ... logical_axioms is the 10th column
	while (std::getline(in, line)) {
		std::vector<std::string> fields;
		std::stringstream row(line);
		for (std::string f; std::getline(row, f, '\t');)
			fields.push_back(f);
		// Rows with fewer than ten columns are passed over. fields[1] is the file name and
		// fields[9] the tenth column; std::stoul throws if that is not a number, which fails the
		// test that called.
		if (fields.size() >= 10)
			counts[fields[1]] = std::stoul(fields[9]);
	}
	return counts;
}

// Reads RDF/XML whatever the extension, .owl and .rdf alike. The file's own URI is the base for
// documents without an xml:base, and the path is the source name in errors. A ReadError goes
// through to the caller, which the conformance tests rely on.
Ontology readFile(const fs::path& path) {
	std::ifstream in(path, std::ios::binary);
	Ontology ont;
	readRdf(in, Syntax::RdfXml, path.string(), "file://" + path.string(), ont);
	return ont;
}

}  // namespace

TEST(OwlRdfCorpus, RealOntologiesLoadWithTheOwlApiCounts) {
	if (!fs::exists(corpus / "owl" / "SOURCES.tsv"))
		GTEST_SKIP() << "corpus absent: " << corpus / "owl";
	// where we read more than the OWL API, and why (checked axiom by axiom)
	const std::map<std::string, std::pair<size_t, const char*>> ours = {
	    {"family-owl11.owl",
	     {88, "three DatatypeDefinitions in the older owl:onDataRange-with-facets form, which the OWL API "
	          "reports as unparsed (it reads the restricted ranges as an error datatype)"}},
	};
	std::map<std::string, size_t> counts = owlApiCounts();
	size_t checked = 0;
	for (const auto& [file, owlApi] : counts) {
		// The table also may list files in other formats, which readFile could not take.
		if (fs::path(file).extension() != ".owl")
			continue;
		SCOPED_TRACE(file);
		Ontology ont;
		// Ends the test at the first file that does not read, as there is then nothing to count;
		// the trace names the file.
		ASSERT_NO_THROW(ont = readFile(corpus / "owl" / file));
		size_t expected = ours.count(file) ? ours.at(file).first : owlApi;
		EXPECT_EQ(canonicalLogicalAxioms(ont).size(), expected);
		++checked;
	}
	// Guards against passing on nothing: a shortened table or a changed column would otherwise
	// leave the loop with few or no files and the test green. Adding an .owl file to the table
	// means raising this number.
	EXPECT_EQ(checked, 17u);
}

// every RDF/XML premise and conclusion of the conformance cases reads
TEST(OwlRdfCorpus, ConformanceDocumentsLoad) {
	if (!fs::exists(corpus / "w3c"))
		GTEST_SKIP() << "corpus absent: " << corpus / "w3c";
	// documents that are themselves broken, and why
	const std::map<std::string, const char*> broken = {
	    {"New-Feature-Rational-002/premise.rdf",
	     "an rdf:rest points at the rdf: namespace IRI instead of rdf:nil (the case's functional-syntax premise "
	     "is right)"},
	};
	// Counts the documents that were tried, the broken ones included, for the check at the end.
	size_t read = 0;
	for (const auto& dir : fs::directory_iterator(corpus / "w3c"))
		for (const char* name : {"premise.rdf", "conclusion.rdf"}) {
			fs::path file = dir.path() / name;
			// A case need not have both documents, so an absent one is no failure.
			if (!fs::exists(file))
				continue;
			const std::string id = dir.path().filename().string() + "/" + name;
			SCOPED_TRACE(id);
			// A listed document has to keep failing with a ReadError. Should it begin to read, the
			// test fails and shows that the entry is out of date. EXPECT rather than ASSERT lets
			// the remaining documents be tried.
			if (broken.count(id))
				EXPECT_THROW(readFile(file), ReadError) << broken.at(id);
			else
				EXPECT_NO_THROW(readFile(file));
			++read;
		}
	EXPECT_GT(read, 100u);
}

// where a conformance case gives a premise or conclusion both in RDF/XML and
// in the functional syntax, both readers read the same logical axioms
TEST(OwlRdfCorpus, RdfAndFunctionalDocumentsAgree) {
	if (!fs::exists(corpus / "w3c"))
		GTEST_SKIP() << "corpus absent: " << corpus / "w3c";
	// the cases whose two documents do not say the same thing, and why
	const std::map<std::string, const char*> differing = {
	    {"New-Feature-ObjectPropertyChain-001/conclusion",
	     "the RDF/XML document does not declare hasAunt, so its one triple is an annotation (as the OWL API "
	     "reads it too); the functional document declares the property"},
	    {"FS2RDF-no-builtin-prefixes-ar/premise",
	     "the RDF/XML document states the equalities pairwise with owl:sameAs, the functional one as one "
	     "five-individual SameIndividual"},
	    {"New-Feature-Rational-002/premise", "the RDF/XML document's list is broken (see ConformanceDocumentsLoad)"},
	};
	// Brings a file through either reader to the same form, so the results can be compared
	// directly. The set ignores the order and repeats of axioms, which the two syntaxes need not
	// share. Only the RDF reader is given a base.
	auto canonical = [](const fs::path& file, bool rdf) {
		std::ifstream in(file, std::ios::binary);
		Ontology ont;
		if (rdf)
			readRdf(in, Syntax::RdfXml, file.string(), "file://" + file.string(), ont);
		else
			readFunctional(in, file.string(), ont);
		std::vector<std::string> lines = canonicalLogicalAxioms(ont);
		return std::set<std::string>(lines.begin(), lines.end());
	};
	size_t compared = 0;
	for (const auto& dir : fs::directory_iterator(corpus / "w3c"))
		for (const char* part : {"premise", "conclusion"}) {
			fs::path rdf = dir.path() / (std::string(part) + ".rdf");
			fs::path functional = dir.path() / (std::string(part) + ".ofn");
			if (!fs::exists(rdf) || !fs::exists(functional))
				continue;
			const std::string id = dir.path().filename().string() + "/" + part;
			SCOPED_TRACE(id);
			std::set<std::string> fromFunctional;
			// The functional document is the yardstick, so it has to read even in the cases listed
			// as differing; there is nothing to compare with otherwise.
			ASSERT_NO_THROW(fromFunctional = canonical(functional, false));
			std::set<std::string> fromRdf;
			// Kept apart from the content, because a document that failed leaves fromRdf empty,
			// and that alone could be mistaken for a document without logical axioms.
			bool read = true;
			try {
				fromRdf = canonical(rdf, true);
			} catch (const ReadError& e) {
				read = false;
				// A ReadError is accepted only for a listed case, such as the one with the broken
				// list; for any other it is a failure that carries the reader's message.
				EXPECT_TRUE(differing.count(id)) << e.what();
			}
			// Listed cases are checked the other way round: they must fail to read or still
			// differ. Once the two sides agree the test fails, so that the entry gets removed and
			// the case is compared like the others.
			if (differing.count(id))
				EXPECT_TRUE(!read || fromRdf != fromFunctional) << "now agrees: " << differing.at(id);
			else
				EXPECT_EQ(joinedLines(fromRdf), joinedLines(fromFunctional));
			++compared;
		}
	// As with the counts above, this keeps a corpus with few matching pairs from passing
	// unnoticed. It is a lower bound, so cases can be added without touching it.
	EXPECT_GE(compared, 20u);
}
