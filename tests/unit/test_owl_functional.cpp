// The functional-syntax reader and writer: what documents read to (through the
// canonical text and the kinds of the nodes built), annotations, every error
// with its message and position, deep nesting, huge non-ontologies, the round
// trip through the writer, and the corpus.
#include <gtest/gtest.h>

#include <chrono>
#include <streambuf>

#include "owl_fixture.h"

using namespace owltest;

namespace {

const std::string kPrefix = "Prefix(:=<http://ex.org/>)\n";
// Has to equal the IRI bound to the empty prefix in kPrefix, or iri("A") would no longer be what
// :A expands to.
const std::string X = "http://ex.org/";
const std::string XSD = "http://www.w3.org/2001/XMLSchema#";

std::string doc(const std::string& body) { return kPrefix + "Ontology(<http://ex.org/o>\n" + body + "\n)\n"; }
// Gives the full form in angle brackets, which is how the canonical text writes names whatever
// prefix the document used.
std::string iri(const std::string& local) { return "<" + X + local + ">"; }

// ---------------------------------------------------------------- what documents read to

struct Case {
	const char* name;
	std::string document;
	// One axiom to a line, lines sorted, a newline after each, and the empty string when there are
	// no logical axioms.
	std::string canonical;  // the canonical logical axioms, worked out by hand
};

// Canonical text removes differences that carry no meaning and keeps those that do. Operands of
// unions, intersections, enumerations and keys are sorted, but ObjectPropertyChain(:q :p) keeps
// its order, and DisjointUnion(:A :C :B) sorts just the parts after :A. A facet moves together
// with its value. The tag EN-gb becomes en-gb, and the rdf:PlainLiteral "x@fr" becomes "x" tagged
// fr, while "y@", with an empty tag, becomes an xsd:string.
TEST(FunctionalReader, DocumentsGiveTheirAxioms) {
	// Anonymous labels in the expected text do not follow the source: _:y is read after _:x, yet
	// it becomes _:b1 and _:x becomes _:b2, consistently in both axioms that use it.
	const Case cases[] = {
	    {"prefixes, full IRIs, predefined prefixes, comments",
	     "# a comment before everything\n"
	     "Prefix(:=<http://ex.org/>)\nPrefix(a:=<http://a.org/#>)\n"
	     "Ontology(<http://ex.org/o> # the ontology IRI\n"
	     "  SubClassOf(:A a:B) # trailing comment\n"
	     "  SubClassOf(owl:Thing <urn:x:C>)\n"
	     "  SubClassOf(a:  :)\n"
	     ")",
	     "SubClassOf(<http://a.org/#> <http://ex.org/>)\n"
	     "SubClassOf(<http://ex.org/A> <http://a.org/#B>)\n"
	     "SubClassOf(<http://www.w3.org/2002/07/owl#Thing> <urn:x:C>)\n"},
	    {"a redeclared predefined prefix wins",
	     "Prefix(owl:=<http://ex.org/>)\nOntology(SameIndividual(owl:a owl:b))",
	     "SameIndividual(<http://ex.org/a> <http://ex.org/b>)\n"},
	    {"class expressions; n-ary operands sorted",
	     doc("EquivalentClasses(:C ObjectIntersectionOf(:B :A) :D)\n"
	         "SubClassOf(:A ObjectUnionOf(:C ObjectComplementOf(:B)))\n"
	         "SubClassOf(:A ObjectSomeValuesFrom(ObjectInverseOf(:p) :B))\n"
	         "SubClassOf(:A ObjectAllValuesFrom(:p owl:Nothing))\n"
	         "SubClassOf(:A ObjectHasValue(:p :a))\n"
	         "SubClassOf(:A ObjectHasSelf(:p))\n"
	         "SubClassOf(:A ObjectOneOf(:b :a))\n"
	         "SubClassOf(:A ObjectMinCardinality(2147483647 :p :B))\n"
	         "SubClassOf(:A ObjectMaxCardinality(0 :p))\n"
	         "SubClassOf(:A ObjectExactCardinality(1 :p :B))"),
	     "EquivalentClasses(" + iri("C") + " " + iri("D") + " ObjectIntersectionOf(" + iri("A") + " " +
	         iri("B") + "))\n"
	         "SubClassOf(" + iri("A") + " ObjectAllValuesFrom(" + iri("p") +
	         " <http://www.w3.org/2002/07/owl#Nothing>))\n"
	         "SubClassOf(" + iri("A") + " ObjectExactCardinality(1 " + iri("p") + " " + iri("B") + "))\n"
	         "SubClassOf(" + iri("A") + " ObjectHasSelf(" + iri("p") + "))\n"
	         "SubClassOf(" + iri("A") + " ObjectHasValue(" + iri("p") + " " + iri("a") + "))\n"
	         "SubClassOf(" + iri("A") + " ObjectMaxCardinality(0 " + iri("p") + "))\n"
	         "SubClassOf(" + iri("A") + " ObjectMinCardinality(2147483647 " + iri("p") + " " + iri("B") + "))\n"
	         "SubClassOf(" + iri("A") + " ObjectOneOf(" + iri("a") + " " + iri("b") + "))\n"
	         "SubClassOf(" + iri("A") + " ObjectSomeValuesFrom(ObjectInverseOf(" + iri("p") + ") " +
	         iri("B") + "))\n"
	         "SubClassOf(" + iri("A") + " ObjectUnionOf(" + iri("C") + " ObjectComplementOf(" + iri("B") +
	         ")))\n"},
	    {"data ranges and literals",
	     doc("SubClassOf(:A DataSomeValuesFrom(:d DatatypeRestriction(xsd:integer xsd:minInclusive "
	         "\"1\"^^xsd:integer xsd:maxExclusive \"9\"^^<http://www.w3.org/2001/XMLSchema#integer>)))\n"
	         "SubClassOf(:A DataAllValuesFrom(:d DataUnionOf(DataComplementOf(xsd:string) "
	         "DataOneOf(\"b\" \"a\"@EN-gb))))\n"
	         "SubClassOf(:A DataHasValue(:d \"say \\\"hi\\\" \\\\ \"))\n"
	         "SubClassOf(:A DataMinCardinality(3 :d DataIntersectionOf(xsd:int xsd:short)))\n"
	         "DataPropertyAssertion(:d :a \"x@fr\"^^rdf:PlainLiteral)\n"
	         "DataPropertyAssertion(:d :a \"y@\"^^rdf:PlainLiteral)"),
	     "DataPropertyAssertion(" + iri("d") + " " + iri("a") + " \"x\"@fr)\n"
	         "DataPropertyAssertion(" + iri("d") + " " + iri("a") + " \"y\"^^<" + XSD + "string>)\n"
	         "SubClassOf(" + iri("A") + " DataAllValuesFrom(" + iri("d") + " DataUnionOf(DataComplementOf(<" +
	         XSD + "string>) DataOneOf(\"a\"@en-gb \"b\"^^<" + XSD + "string>))))\n"
	         "SubClassOf(" + iri("A") + " DataHasValue(" + iri("d") + " \"say \\\"hi\\\" \\\\ \"^^<" + XSD +
	         "string>))\n"
	         "SubClassOf(" + iri("A") + " DataMinCardinality(3 " + iri("d") + " DataIntersectionOf(<" + XSD +
	         "int> <" + XSD + "short>)))\n"
	         "SubClassOf(" + iri("A") + " DataSomeValuesFrom(" + iri("d") + " DatatypeRestriction(<" + XSD +
	         "integer> <" + XSD + "maxExclusive> \"9\"^^<" + XSD + "integer> <" + XSD +
	         "minInclusive> \"1\"^^<" + XSD + "integer>)))\n"},
	    {"property axioms, keys and assertions; anonymous individuals renamed",
	     doc("SubObjectPropertyOf(ObjectPropertyChain(:q :p) :r)\n"
	         "InverseObjectProperties(:q :p)\n"
	         "TransitiveObjectProperty(:r)\n"
	         "HasKey(:A (:q :p) (:d))\n"
	         "HasKey(:A () ())\n"
	         "DisjointUnion(:A :C :B)\n"
	         "NegativeObjectPropertyAssertion(:p :a _:x)\n"
	         "ClassAssertion(:B _:x)\n"
	         "ClassAssertion(:A _:y)\n"
	         "DifferentIndividuals(:b :a)"),
	     "ClassAssertion(" + iri("A") + " _:b1)\n"
	         "ClassAssertion(" + iri("B") + " _:b2)\n"
	         "DifferentIndividuals(" + iri("a") + " " + iri("b") + ")\n"
	         "DisjointUnion(" + iri("A") + " " + iri("B") + " " + iri("C") + ")\n"
	         "HasKey(" + iri("A") + " () ())\n"
	         "HasKey(" + iri("A") + " (" + iri("p") + " " + iri("q") + ") (" + iri("d") + "))\n"
	         "InverseObjectProperties(" + iri("p") + " " + iri("q") + ")\n"
	         "NegativeObjectPropertyAssertion(" + iri("p") + " " + iri("a") + " _:b2)\n"
	         "SubObjectPropertyOf(ObjectPropertyChain(" + iri("q") + " " + iri("p") + ") " + iri("r") + ")\n"
	         "TransitiveObjectProperty(" + iri("r") + ")\n"},
	    {"declarations and annotations are not logical axioms",
	     doc("Declaration(Class(:A))\nAnnotationAssertion(rdfs:label :A \"A\")\n"
	         "SubAnnotationPropertyOf(:l rdfs:label)\nAnnotationPropertyDomain(:l :A)\n"),
	     ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		owl::Ontology ontology;
		// The ontology is declared outside the macro because the macro runs its statement in a
		// block of its own. A throw ends the whole test here, so later cases are not run.
		ASSERT_NO_THROW(ontology = readFunctionalText(c.document));
		EXPECT_EQ(canonical(ontology), c.canonical);
		expectRoundTrip(ontology);
	}
}

// Untyped IRIs take the kind of the position they fill.
TEST(FunctionalReader, OperandsAreTypedByPosition) {
	// The right-hand side lists node kinds in place of names. In DataSomeValuesFrom(:d1 :d2 :dt)
	// the three operands look alike, and position alone makes the last one the datatype and the
	// others data properties. A facet name such as xsd:length stays a plain IRI, as do the subject
	// and value of an annotation.
	const std::pair<const char*, const char*> cases[] = {
	    {"ClassAssertion(ObjectSomeValuesFrom(ObjectInverseOf(:p) :C) :a)",
	     "ClassAssertion(ObjectSomeValuesFrom(ObjectInverseOf(ObjectProperty) Class) NamedIndividual)"},
	    {"SubClassOf(:A DataSomeValuesFrom(:d1 :d2 :dt))",
	     "SubClassOf(Class DataSomeValuesFrom(DataProperty DataProperty Datatype))"},
	    {"SubClassOf(:A DataMaxCardinality(1 :d :dt))", "SubClassOf(Class DataMaxCardinality(DataProperty Datatype))"},
	    {"SubClassOf(:A ObjectHasValue(:p _:b))", "SubClassOf(Class ObjectHasValue(ObjectProperty AnonymousIndividual))"},
	    {"DataPropertyRange(:d DatatypeRestriction(:dt xsd:length \"2\"^^xsd:integer))",
	     "DataPropertyRange(DataProperty DatatypeRestriction(Datatype IRI Literal))"},
	    {"DatatypeDefinition(:dt DataOneOf(\"1\"))", "DatatypeDefinition(Datatype DataOneOf(Literal))"},
	    {"HasKey(:A (ObjectInverseOf(:p)) (:d))", "HasKey(Class ObjectInverseOf(ObjectProperty) DataProperty)"},
	    {"SubObjectPropertyOf(ObjectPropertyChain(:p ObjectInverseOf(:q)) :r)",
	     "SubObjectPropertyOf(ObjectPropertyChain(ObjectProperty ObjectInverseOf(ObjectProperty)) ObjectProperty)"},
	    {"SubDataPropertyOf(:d :e)", "SubDataPropertyOf(DataProperty DataProperty)"},
	    {"DataPropertyDomain(:d :A)", "DataPropertyDomain(DataProperty Class)"},
	    {"NegativeDataPropertyAssertion(:d _:a \"v\")",
	     "NegativeDataPropertyAssertion(DataProperty AnonymousIndividual Literal)"},
	    {"AnnotationAssertion(:ap :s :v)", "AnnotationAssertion(AnnotationProperty IRI IRI)"},
	    {"AnnotationAssertion(:ap _:s \"v\")", "AnnotationAssertion(AnnotationProperty AnonymousIndividual Literal)"},
	    {"AnnotationPropertyRange(:ap :r)", "AnnotationPropertyRange(AnnotationProperty IRI)"},
	    {"Declaration(NamedIndividual(:a))", "Declaration(NamedIndividual)"},
	    {"Declaration(Datatype(:a))", "Declaration(Datatype)"},
	    {"Declaration(AnnotationProperty(:a))", "Declaration(AnnotationProperty)"},
	};
	for (const auto& [axiom, expected] : cases) {
		SCOPED_TRACE(axiom);
		owl::Ontology ontology;
		ASSERT_NO_THROW(ontology = readFunctionalText(doc(axiom)));
		// Guards the index on the next line; the table relies on one axiom per document.
		ASSERT_EQ(ontology.axioms().size(), 1u);
		EXPECT_EQ(shape(ontology, ontology.axioms()[0]), expected);
	}
	// HasKey keeps how many of its properties are object properties
	owl::Ontology key = readFunctionalText(doc("HasKey(:A (:p :q) (:d))"));
	// The shape of a key shows both groups run together in one operand list, so this count marks
	// the boundary: of :p, :q and :d, the first 2 are object properties.
	EXPECT_EQ(key.axioms()[0].keyObjectCount, 2u);
	// one entity node per kind and IRI
	owl::Ontology shared = readFunctionalText(doc("SubClassOf(:A :B)\nSubClassOf(:B :A)"));
	// :A is the first operand of one axiom and the second of the other; equal args mean both refer
	// to a single node.
	EXPECT_EQ(shared.axioms()[0].args[0], shared.axioms()[1].args[1]);
}

// One document that mixes header parts with axioms. Imports and the ontology's own annotations
// must not be counted as axioms, which leaves six: a declaration, two subclass axioms, an
// annotation assertion and two rules.
TEST(FunctionalReader, HeaderImportsAnnotationsAndRules) {
	owl::Ontology o = readFunctionalText(
	    kPrefix +
	    "Ontology(<http://ex.org/o> <http://ex.org/o/v2>\n"
	    "  Import(<http://ex.org/other>) Import(<http://ex.org/third>)\n"
	    "  Annotation(rdfs:comment \"about the ontology\")\n"
	    "  Annotation(Annotation(rdfs:label \"nested\") rdfs:seeAlso <http://ex.org/doc>)\n"
	    "  Declaration(Annotation(rdfs:comment \"c\") Class(:A))\n"
	    "  SubClassOf(Annotation(Annotation(rdfs:comment \"n\") rdfs:label \"l\"@en) :A :B)\n"
	    "  SubClassOf(:B :C)\n"
	    "  AnnotationAssertion(Annotation(:src \"x\") rdfs:label :A \"A\"@en)\n"
	    "  DLSafeRule(Annotation(rdfs:comment \"r\") Body(ClassAtom(:A Variable(:x)) "
	    "    ObjectPropertyAtom(:p Variable(:x) :b)) Head(ClassAtom(ObjectSomeValuesFrom(:p :B) Variable(:x))))\n"
	    "  DLSafeRule(Body(DataRangeAtom(xsd:int Variable(:v)) BuiltInAtom(<urn:swrl#eq> Variable(:v) \"1\"))"
	    " Head())\n"
	    ")");
	EXPECT_EQ(o.ontologyIri, "http://ex.org/o");
	EXPECT_EQ(o.versionIri, "http://ex.org/o/v2");
	EXPECT_EQ(o.imports, (std::vector<std::string>{"http://ex.org/other", "http://ex.org/third"}));
	// Fatal, because the loop and the direct indexes below assume six entries.
	ASSERT_EQ(o.axioms().size(), 6u);
	// The flag says whether the axiom itself starts with an Annotation(...), not whether its kind
	// concerns annotations. The AnnotationAssertion is true here because of its :src annotation,
	// and the second SubClassOf and second rule are false because they have none. Entries follow
	// document order.
	const std::pair<owl::AxiomKind, bool> expected[] = {
	    {owl::AxiomKind::Declaration, true}, {owl::AxiomKind::SubClassOf, true},
	    {owl::AxiomKind::SubClassOf, false}, {owl::AxiomKind::AnnotationAssertion, true},
	    {owl::AxiomKind::Rule, true},        {owl::AxiomKind::Rule, false},
	};
	for (size_t i = 0; i < 6; ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(o.axioms()[i].kind, expected[i].first);
		EXPECT_EQ(o.axioms()[i].annotated, expected[i].second);
	}
	// Index 3 is again document order. The :src annotation is left out of this text; the flag
	// above is what records that there was one.
	EXPECT_EQ(allAxioms(o)[3], "AnnotationAssertion(<http://www.w3.org/2000/01/rdf-schema#label> "
	                           "<http://ex.org/A> \"A\"@en)");
	// positions point at the constructor's name
	EXPECT_EQ(o.axioms()[1].pos.line, 7u);
	// Columns count from 1, and the axiom is indented by two spaces. The annotation inside the
	// parentheses does not move the position.
	EXPECT_EQ(o.axioms()[1].pos.column, 3u);
	// The two rules come out as one line with an empty body and head, so equal canonical texts say
	// nothing about what the rules contain. The declaration, the annotation assertion and the
	// annotation on the first SubClassOf are absent because they are not logical content.
	EXPECT_EQ(canonical(o), "DLSafeRule(Body() Head())\nSubClassOf(<http://ex.org/A> <http://ex.org/B>)\n"
	                        "SubClassOf(<http://ex.org/B> <http://ex.org/C>)\n");
	expectRoundTrip(o);
}

// ---------------------------------------------------------------- errors

struct ErrorCase {
	// Shown through SCOPED_TRACE, so a failure inside the loop says which document caused it.
	const char* name;
	std::string document;
	std::string message;  // a part of the message
	// Both count from 1.
	uint32_t line, column;
};

// Where a position points depends on the error. A bad byte inside <...> is reported at that byte,
// column 31 for the space in the fourth-line IRI case, but an abbreviated name whose expansion is
// malformed is reported at its start, column 15. An unclosed IRI or literal points at its opening
// character, a wrong operand at the operand, and a wrong operand count at the constructor's name.
// A document cut off between tokens points just past its end: SubClassOf(:A has 13 characters, so
// column 14.
TEST(FunctionalReader, ErrorsSayWhatAndWhere) {
	// line 1 is the prefix declaration, line 2 "Ontology(<http://ex.org/o>"
	const ErrorCase cases[] = {
	    {"truncated inside an axiom", kPrefix + "Ontology(<http://ex.org/o>\nSubClassOf(:A", "truncated document", 3, 14},
	    {"truncated before the ontology closes", kPrefix + "Ontology(\n", "truncated document", 3, 1},
	    {"truncated inside an IRI", kPrefix + "Ontology(<http://ex", "IRI '<' is never closed", 2, 10},
	    {"truncated inside a literal", doc("ClassAssertion(:A \"abc"), "never closed", 3, 19},
	    {"undefined prefix", doc("SubClassOf(:A foo:B)"), "undefined prefix 'foo:' in foo:B", 3, 15},
	    {"IRI with a space", doc("SubClassOf(:A <http://ex.org/a b>)"), "malformed IRI: byte 0x20 is not allowed", 3, 31},
	    {"relative IRI", doc("SubClassOf(:A <b>)"), "not an absolute IRI", 3, 15},
	    {"abbreviated IRI expanding to a malformed one", doc("SubClassOf(:A :a|b)"),
	     "malformed IRI <http://ex.org/a|b>: character 0x7C", 3, 15},
	    {"malformed datatype IRI", doc("DataPropertyAssertion(:d :a \"1\"^^:in{t)"), "character 0x7B", 3, 29},
	    {"malformed blank-node label", doc("ClassAssertion(:A _:a|b)"), "malformed anonymous individual '_:a|b'", 3, 19},
	    {"bad escape", doc("DataPropertyAssertion(:d :a \"a\\n\")"), "only \\\" and \\\\ are escapes", 3, 32},
	    {"lone ^", doc("DataPropertyAssertion(:d :a \"a\"^xsd:int)"), "expected '^^'", 3, 33},
	    {"datatype not an IRI", doc("DataPropertyAssertion(:d :a \"a\"^^int)"), "datatype IRI", 3, 37},
	    {"bad language tag", doc("DataPropertyAssertion(:d :a \"a\"@en--x)"), "malformed language tag", 3, 29},
	    {"no language tag", doc("DataPropertyAssertion(:d :a \"a\"@)"), "expected a language tag", 3, 33},
	    {"invalid UTF-8 in a literal", doc("DataPropertyAssertion(:d :a \"\xC3\x28\")"), "invalid UTF-8", 3, 30},
	    {"overlong UTF-8", doc("SubClassOf(:A :\xC0\xAF)"), "invalid UTF-8", 3, 16},
	    {"UTF-8 cut at the end", kPrefix + "Ontology(# \xE2\x82", "invalid UTF-8", 2, 12},
	    {"stray continuation byte", doc("# \x80"), "cannot start a character", 3, 3},
	    {"cardinality above 2^31-1", doc("SubClassOf(:A ObjectMinCardinality(2147483648 :p))"),
	     "cardinality 2147483648 above 2^31-1", 3, 36},
	    {"cardinality far above", doc("SubClassOf(:A ObjectMinCardinality(99999999999999999999999 :p))"),
	     "above 2^31-1", 3, 36},
	    {"unknown constructor", doc("SubClassOf(:A ObjectSomeValueFrom(:p :B))"),
	     "unknown constructor 'ObjectSomeValueFrom'", 3, 15},
	    {"keyword without '('", doc("SubClassOf(:A Thing)"), "neither an IRI", 3, 15},
	    {"too few operands", doc("SubClassOf(:A)"), "SubClassOf takes 2 operand(s), found 1", 3, 1},
	    {"too few for an n-ary one", doc("EquivalentClasses(:A)"), "takes at least 2 operand(s)", 3, 1},
	    {"literal as a class", doc("SubClassOf(:A \"x\")"), "SubClassOf: expected a class expression, found Literal", 3, 15},
	    {"property chain outside SubObjectPropertyOf", doc("SubClassOf(:A ObjectSomeValuesFrom(ObjectPropertyChain(:p :q) :B))"),
	     "expected an object property expression, found ObjectPropertyChain", 3, 36},
	    {"inverse of an inverse", doc("TransitiveObjectProperty(ObjectInverseOf(ObjectInverseOf(:p)))"),
	     "ObjectInverseOf: expected an object property, found ObjectInverseOf", 3, 42},
	    {"cardinality missing", doc("SubClassOf(:A ObjectMinCardinality(:p))"), "expected a cardinality first", 3, 15},
	    {"entity outside a declaration", doc("SubClassOf(Class(:A) :B)"), "stands only inside a Declaration", 3, 12},
	    {"expression at the top", doc("ObjectUnionOf(:A :B)"), "expected an axiom, found 'ObjectUnionOf'", 3, 1},
	    {"IRI at the top after an axiom", doc("SubClassOf(:A :B) :C"), "expected an axiom", 3, 19},
	    {"axiom inside an expression", doc("SubClassOf(:A SubClassOf(:B :C))"), "stands only at the top", 3, 15},
	    {"annotation after the operands", doc("SubClassOf(:A :B Annotation(rdfs:label \"x\"))"),
	     "an annotation after the operands", 3, 18},
	    {"annotation inside an expression", doc("SubClassOf(:A ObjectUnionOf(Annotation(:p :q) :B))"),
	     "an annotation stands only at the start", 3, 29},
	    {"import after an axiom", doc("SubClassOf(:A :B) Import(<http://ex.org/x>)"), "Import after", 3, 19},
	    {"HasKey without groups", doc("HasKey(:A :p)"), "expected a '(' group", 3, 11},
	    {"bare group elsewhere", doc("SubClassOf(:A (:B))"), "a bare '(' stands only in HasKey", 3, 15},
	    {"text after the ontology", doc("") + "SubClassOf(:A :B)", "text after the end of the ontology", 5, 1},
	    {"a second ')'", doc("") + ")", "text after the end of the ontology", 5, 1},
	    {"not an ontology", "Hello, world.", "not an OWL functional-syntax document", 1, 1},
	    {"an empty document", "  # only a comment\n", "no Ontology(...)", 2, 1},
	    {"malformed prefix declaration", "Prefix(ex=<http://ex.org/>)", "prefix name ending in ':'", 1, 8},
	    {"prefix without IRI", "Prefix(ex:=ex:)", "expected <IRI>", 1, 12},
	    {"rule around an axiom", doc("DLSafeRule(Body(SubClassOf(:A :B)))"), "cannot stand inside a rule", 3, 17},
	    {"control character", doc("SubClassOf(:A\x01 :B)"), "unexpected byte 0x01", 3, 14},
	};
	for (const ErrorCase& c : cases) {
		SCOPED_TRACE(c.name);
		try {
			readFunctionalText(c.document);
			// Reached when the document was accepted. The failure is not fatal, so the remaining
			// cases still run.
			ADD_FAILURE() << "read without error";
		} catch (const owl::ReadError& e) {
			// A substring is enough here, so wording around the tested part can change without
			// touching the table.
			EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
			EXPECT_EQ(e.pos().line, c.line) << e.what();
			EXPECT_EQ(e.pos().column, c.column) << e.what();
			// rfind with start position 0 can match only at the very beginning, so this is a
			// "starts with" test: what() has to open with the document name and line, as in
			// "doc.ofn:3:".
			EXPECT_EQ(std::string(e.what()).rfind("doc.ofn:" + std::to_string(c.line) + ":", 0), 0u) << e.what();
		}
	}
}

// 100,000 levels are accepted (and written back without recursion); one more is an error
TEST(FunctionalReader, NestingIsBoundedWithoutRecursion) {
	// Depth counts the complements alone: nested(1) gives Ontology(SubClassOf(:A
	// ObjectComplementOf(:B))). The last two parentheses close SubClassOf and Ontology.
	auto nested = [](size_t depth) {
		std::string text = kPrefix + "Ontology(SubClassOf(:A ";
		for (size_t i = 0; i < depth; ++i)
			text += "ObjectComplementOf(";
		text += ":B";
		text.append(depth, ')');
		return text + "))";
	};
	// Ontology and SubClassOf are two levels
	owl::Ontology deep = readFunctionalText(nested(owl::maxNesting - 2));
	ASSERT_EQ(deep.axioms().size(), 1u);
	std::string written = owl::axiomToFunctional(deep, deep.axioms()[0]);
	// Each level adds the 20 characters of "ObjectComplementOf()" to the 47 of the plain axiom, so
	// 99,998 levels give 2,000,007. Comparing the size shows that no level was dropped on the way
	// in or out.
	EXPECT_EQ(written.size(), std::string("SubClassOf(<http://ex.org/A> <http://ex.org/B>)").size() +
	                              (owl::maxNesting - 2) * std::string("ObjectComplementOf()").size());
	// Building the canonical form has to walk the same 99,998 levels, so it is held to the same
	// depth as the reader and the writer.
	EXPECT_EQ(owl::canonicalLogicalAxioms(deep).size(), 1u);
	try {
		// 99,999 complements plus Ontology and SubClassOf make 100,001 levels, the smallest
		// nesting that must be refused.
		readFunctionalText(nested(owl::maxNesting - 1));
		ADD_FAILURE() << "read without error";
	} catch (const owl::ReadError& e) {
		EXPECT_EQ(e.message(), "nesting deeper than 100000 levels");
	}
}

// A stream of `size` bytes: `head`, then `pattern` over and over; it counts
// what is read from it.
class RepeatingBuffer : public std::streambuf {
public:
	// Whole patterns are appended until the block holds at least 65,536 bytes, so serving the
	// block again continues the text without a break: the 28-character Lorem sentence is repeated
	// 2,341 times, 65,548 bytes. The pattern must not be empty, or the loop would never end.
	RepeatingBuffer(const std::string& head, const std::string& pattern, uint64_t size)
	    : head_(head), size_(size) {
		while (block_.size() < 65536)
			block_ += pattern;
	}
	// Counts bytes at the moment a chunk is offered to the stream, so it can run ahead of what the
	// reader has consumed by up to one chunk.
	uint64_t served() const { return served_; }

protected:
	// The stream calls this when its current chunk is used up. It offers the next chunk and
	// returns that chunk's first character without consuming it, as the streambuf contract asks.
	int_type underflow() override {
		if (served_ >= size_)
			return traits_type::eof();
		// The head goes out once, while nothing has been served. An empty head must be passed
		// over: it would offer a chunk of zero bytes, and served_ would stay at 0. The reference
		// is not const because setg takes pointers to mutable characters.
		std::string& source = served_ == 0 && !head_.empty() ? head_ : block_;
		// The last chunk is cut short so that the total comes to exactly size_.
		size_t n = static_cast<size_t>(std::min<uint64_t>(source.size(), size_ - served_));
		served_ += n;
		// The stream reads straight from the member strings, which do not change after
		// construction, so a gigabyte of input needs little more memory than one block.
		setg(source.data(), source.data(), source.data() + n);
		// The conversion keeps a byte such as 0xFF distinct from the end-of-file value.
		return traits_type::to_int_type(source[0]);
	}

private:
	std::string head_, block_;
	uint64_t size_, served_ = 0;
};

// A gigabyte that is not an ontology fails after its first bad token, without being read whole.
TEST(FunctionalReader, HugeNonOntologiesFailFast) {
	const uint64_t gigabyte = uint64_t(1) << 30;
	const std::string ontology = kPrefix + "Ontology(";
	// Two kinds of endless input. Some hold a token that is wrong in its place, such as the :C
	// after the first axiom. Others are one token that never ends, a name, a literal or an IRI
	// made of the letter a; these have no end at which to judge them, so a limit on token length
	// has to stop the reader.
	const struct {
		std::string head, pattern;
		const char* message;
	} cases[] = {
	    {"", "Lorem ipsum dolor sit amet. ", "not an OWL functional-syntax document"},
	    {"", "a", "name longer than"},
	    {ontology + "\"", "a", "literal: longer than"},
	    {ontology + "<http://", "a", "IRI: longer than"},
	    {ontology, "SubClassOf(:A :B) :C", "expected an axiom"},
	    {ontology + ")", "SubClassOf(:A :B) ", "text after the end"},
	};
	for (const auto& [head, pattern, message] : cases) {
		SCOPED_TRACE(head + pattern);
		RepeatingBuffer buffer(head, pattern, gigabyte);
		// Built on the buffer and declared after it, so the stream is destroyed first.
		std::istream in(&buffer);
		// Hides the string of the same name above, whose text is already part of head.
		owl::Ontology ontology;
		try {
			owl::readFunctional(in, "huge", ontology);
			ADD_FAILURE() << "read without error";
		} catch (const owl::ReadError& e) {
			EXPECT_NE(e.message().find(message), std::string::npos) << e.what();
		}
		// The limit is 32 MiB, 33,554,432 bytes, one thirty-second of the input. Counting bytes
		// and not time makes the result independent of the machine's speed, and the margin leaves
		// room for the token limits and for buffering. It stands after the try block, so it is
		// also checked when no error was thrown.
		EXPECT_LT(buffer.served(), uint64_t(32) << 20);
	}
}

// ---------------------------------------------------------------- the corpus

TEST(FunctionalReader, CorpusOntologiesLoad) {
	const auto files = corpusFiles("owl", ".ofn");
	// The corpus is optional: without it the test is reported as skipped and returns here, before
	// the check on the number of files.
	if (files.empty())
		GTEST_SKIP() << "no OWL corpus at " << KERROW_CORPUS_DIR << "/owl";
	// axioms of every kind, as counted by the constructor names that start the files' lines
	const std::pair<const char*, size_t> expected[] = {
	    {"emap.ofn", 54936}, {"lubm-university0.ofn", 10317},
	    {"ncbi-taxonomy-mammals.ofn", 26462}, {"not-galen.ofn", 9281}};
	// Not fatal, so the files that are present are still loaded and counted. It is needed because
	// the loop goes over files found, not names expected, and would not notice one that is absent.
	EXPECT_EQ(files.size(), 4u);
	for (const auto& file : files) {
		SCOPED_TRACE(file.string());
		owl::Ontology ontology;
		// A file that cannot be read ends the test, leaving the files after it untried.
		ASSERT_NO_THROW(ontology = readFile(file));
		for (const auto& [name, count] : expected) {
			// A file whose name is not in the table has to load but gets no count check; a renamed
			// file would lose its check in the same way.
			if (file.filename() == name) {
				// The count takes in declarations and annotation assertions as well as logical
				// axioms, so it shows whether the reader skipped or split anything.
				EXPECT_EQ(ontology.axioms().size(), count);
			}
		}
	}
}

}  // namespace
