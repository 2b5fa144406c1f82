// The OWL/XML reader: documents read to the same axioms as their functional
// syntax; IRI forms, xml:base, prefixes, literals; errors with positions; deep
// nesting; and over the W3C cases, agreement with the functional reader.
#include <gtest/gtest.h>

#include <map>

#include "owl_fixture.h"

using namespace owltest;

namespace {

// As a default namespace declaration this puts every unprefixed element into the OWL namespace,
// which the reader demands.
const std::string kOwlNs = "xmlns=\"http://www.w3.org/2002/07/owl#\"";

std::string xmlDoc(const std::string& body, const std::string& attributes = "") {
	return "<?xml version=\"1.0\"?>\n<Ontology " + kOwlNs + " ontologyIRI=\"http://ex.org/o\"" + attributes +
	       ">\n" + body + "\n</Ontology>\n";
}

// ---------------------------------------------------------------- what documents read to

struct PairCase {
	const char* name;
	// A complete document, since some cases need their own DOCTYPE or attributes on the root.
	std::string owlXml;
	std::string functional;  // the same ontology, in the functional syntax
};

TEST(OwlXmlReader, DocumentsReadAsTheirFunctionalSyntax) {
	const std::string fsPrefix = "Prefix(:=<http://ex.org/>)\n";
	const PairCase cases[] = {
	    {"xml:base, relative IRIs, IRI and AbbreviatedIRI, Prefix, version, imports",
	     "<!DOCTYPE Ontology [ <!ENTITY ex \"http://ex.org/\" > ]>\n"
	     "<Ontology " + kOwlNs + " xml:base=\"http://ex.org/base/\" ontologyIRI=\"http://ex.org/o\""
	     " versionIRI=\"v2\">\n"
	     "<Prefix name=\"\" IRI=\"http://ex.org/\"/><Prefix name=\"a\" IRI=\"http://a.org/#\"/>\n"
	     "<Import>http://ex.org/other</Import>\n"
	     "<SubClassOf><Class IRI=\"A\"/><Class abbreviatedIRI=\"a:B\"/></SubClassOf>\n"
	     "<SubClassOf><Class IRI=\"../up#C\"/><Class abbreviatedIRI=\":D\"/></SubClassOf>\n"
	     "<SubClassOf xml:base=\"http://elsewhere.org/x/y\"><Class IRI=\"#E\"/><Class IRI=\"&ex;F\"/></SubClassOf>\n"
	     "<SubClassOf><Class IRI=\"G\"/><Class abbreviatedIRI=\"owl:Thing\"/></SubClassOf>\n"
	     "<AnnotationAssertion><AnnotationProperty abbreviatedIRI=\"rdfs:label\"/><IRI>A</IRI>"
	     "<Literal xml:lang=\"EN\">the A</Literal></AnnotationAssertion>\n"
	     "<AnnotationAssertion><AnnotationProperty abbreviatedIRI=\"rdfs:seeAlso\"/>"
	     "<AbbreviatedIRI>a:B</AbbreviatedIRI><IRI> http://ex.org/doc </IRI></AnnotationAssertion>\n"
	     "</Ontology>",
	     "Prefix(a:=<http://a.org/#>)\n"
	     "Ontology(<http://ex.org/o> <http://ex.org/base/v2>\n"
	     "Import(<http://ex.org/other>)\n"
	     "SubClassOf(<http://ex.org/base/A> a:B)\n"
	     "SubClassOf(<http://ex.org/up#C> <http://ex.org/D>)\n"
	     "SubClassOf(<http://elsewhere.org/x/y#E> <http://ex.org/F>)\n"
	     "SubClassOf(<http://ex.org/base/G> owl:Thing)\n"
	     "AnnotationAssertion(rdfs:label <http://ex.org/base/A> \"the A\"@en)\n"
	     "AnnotationAssertion(rdfs:seeAlso a:B <http://ex.org/doc>)\n"
	     ")"},
	    {"class expressions, cardinalities, facets, keys, anonymous individuals",
	     xmlDoc("<Prefix name=\"\" IRI=\"http://ex.org/\"/>\n"
	            "<EquivalentClasses><Class abbreviatedIRI=\":C\"/><ObjectIntersectionOf>"
	            "<Class abbreviatedIRI=\":A\"/><ObjectComplementOf><Class abbreviatedIRI=\":B\"/></ObjectComplementOf>"
	            "</ObjectIntersectionOf></EquivalentClasses>\n"
	            "<SubClassOf><Class abbreviatedIRI=\":A\"/><ObjectMinCardinality cardinality=\"2\">"
	            "<ObjectInverseOf><ObjectProperty abbreviatedIRI=\":p\"/></ObjectInverseOf>"
	            "<Class abbreviatedIRI=\":B\"/></ObjectMinCardinality></SubClassOf>\n"
	            "<SubClassOf><Class abbreviatedIRI=\":A\"/><DataExactCardinality cardinality=\" 1 \">"
	            "<DataProperty abbreviatedIRI=\":d\"/></DataExactCardinality></SubClassOf>\n"
	            "<SubClassOf><Class abbreviatedIRI=\":A\"/><DataSomeValuesFrom><DataProperty abbreviatedIRI=\":d\"/>"
	            "<DatatypeRestriction><Datatype abbreviatedIRI=\"xsd:integer\"/>"
	            "<FacetRestriction facet=\"http://www.w3.org/2001/XMLSchema#minInclusive\">"
	            "<Literal datatypeIRI=\"http://www.w3.org/2001/XMLSchema#integer\">1</Literal></FacetRestriction>"
	            "</DatatypeRestriction></DataSomeValuesFrom></SubClassOf>\n"
	            "<SubClassOf><Class abbreviatedIRI=\":A\"/><ObjectHasValue><ObjectProperty abbreviatedIRI=\":p\"/>"
	            "<AnonymousIndividual nodeID=\"n1\"/></ObjectHasValue></SubClassOf>\n"
	            "<HasKey><Class abbreviatedIRI=\":A\"/><ObjectProperty abbreviatedIRI=\":p\"/>"
	            "<DataProperty abbreviatedIRI=\":d\"/></HasKey>\n"
	            "<SubObjectPropertyOf><ObjectPropertyChain><ObjectProperty abbreviatedIRI=\":p\"/>"
	            "<ObjectProperty abbreviatedIRI=\":q\"/></ObjectPropertyChain><ObjectProperty abbreviatedIRI=\":r\"/>"
	            "</SubObjectPropertyOf>\n"
	            "<DataPropertyAssertion><DataProperty abbreviatedIRI=\":d\"/><NamedIndividual abbreviatedIRI=\":a\"/>"
	            "<Literal>  two  words &amp; &lt;more&gt; </Literal></DataPropertyAssertion>\n"
	            "<DataPropertyAssertion><DataProperty abbreviatedIRI=\":d\"/><NamedIndividual abbreviatedIRI=\":a\"/>"
	            "<Literal datatypeIRI=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#PlainLiteral\">chat@fr</Literal>"
	            "</DataPropertyAssertion>\n"
	            "<DataPropertyAssertion><DataProperty abbreviatedIRI=\":d\"/><NamedIndividual abbreviatedIRI=\":a\"/>"
	            "<Literal><![CDATA[<x>]]></Literal></DataPropertyAssertion>"),
	     fsPrefix +
	         "Ontology(<http://ex.org/o>\n"
	         "EquivalentClasses(:C ObjectIntersectionOf(:A ObjectComplementOf(:B)))\n"
	         "SubClassOf(:A ObjectMinCardinality(2 ObjectInverseOf(:p) :B))\n"
	         "SubClassOf(:A DataExactCardinality(1 :d))\n"
	         "SubClassOf(:A DataSomeValuesFrom(:d DatatypeRestriction(xsd:integer xsd:minInclusive \"1\"^^xsd:integer)))\n"
	         "SubClassOf(:A ObjectHasValue(:p _:n1))\n"
	         "HasKey(:A (:p) (:d))\n"
	         "SubObjectPropertyOf(ObjectPropertyChain(:p :q) :r)\n"
	         "DataPropertyAssertion(:d :a \"  two  words & <more> \")\n"
	         "DataPropertyAssertion(:d :a \"chat\"@fr)\n"
	         "DataPropertyAssertion(:d :a \"<x>\")\n"
	         ")"},
	    {"declarations, annotations, rules",
	     xmlDoc("<Prefix name=\"\" IRI=\"http://ex.org/\"/>\n"
	            "<Annotation><AnnotationProperty abbreviatedIRI=\"rdfs:comment\"/><Literal>about</Literal></Annotation>\n"
	            "<Declaration><Class abbreviatedIRI=\":A\"/></Declaration>\n"
	            "<Declaration><NamedIndividual abbreviatedIRI=\":a\"/></Declaration>\n"
	            "<SubClassOf><Annotation><Annotation><AnnotationProperty abbreviatedIRI=\"rdfs:label\"/>"
	            "<Literal>n</Literal></Annotation><AnnotationProperty abbreviatedIRI=\"rdfs:comment\"/>"
	            "<Literal>c</Literal></Annotation><Class abbreviatedIRI=\":A\"/><Class abbreviatedIRI=\":B\"/></SubClassOf>\n"
	            "<DLSafeRule><Body><ClassAtom><Class abbreviatedIRI=\":A\"/><Variable abbreviatedIRI=\":x\"/></ClassAtom>"
	            "</Body><Head><ClassAtom><Class abbreviatedIRI=\":B\"/><Variable abbreviatedIRI=\":x\"/></ClassAtom>"
	            "</Head></DLSafeRule>"),
	     fsPrefix +
	         "Ontology(<http://ex.org/o>\n"
	         "Annotation(rdfs:comment \"about\")\n"
	         "Declaration(Class(:A))\nDeclaration(NamedIndividual(:a))\n"
	         "SubClassOf(Annotation(Annotation(rdfs:label \"n\") rdfs:comment \"c\") :A :B)\n"
	         "DLSafeRule(Body(ClassAtom(:A Variable(:x))) Head(ClassAtom(:B Variable(:x))))\n"
	         ")"},
	};
	for (const PairCase& c : cases) {
		SCOPED_TRACE(c.name);
		owl::Ontology fromXml, fromFunctional;
		// A fatal assertion leaves the whole test, so a document that fails to read also ends the
		// cases after it. Going on would compare an empty ontology.
		ASSERT_NO_THROW(fromXml = readOwlXmlText(c.owlXml));
		ASSERT_NO_THROW(fromFunctional = readFunctionalText(c.functional));
		EXPECT_EQ(canonical(fromXml), canonical(fromFunctional));
		EXPECT_EQ(allAxioms(fromXml), allAxioms(fromFunctional));
		EXPECT_EQ(fromXml.ontologyIri, fromFunctional.ontologyIri);
		EXPECT_EQ(fromXml.versionIri, fromFunctional.versionIri);
		EXPECT_EQ(fromXml.imports, fromFunctional.imports);
		// The loop below indexes both lists with one counter, so different lengths have to stop
		// the test here.
		ASSERT_EQ(fromXml.axioms().size(), fromFunctional.axioms().size());
		for (size_t i = 0; i < fromXml.axioms().size(); ++i) {
			// Axioms are compared pairwise by position, so the XML reader must also keep document
			// order.
			EXPECT_EQ(shape(fromXml, fromXml.axioms()[i]), shape(fromFunctional, fromFunctional.axioms()[i]));
			// The annotated flag is checked separately, for axioms such as the SubClassOf with a
			// nested Annotation in the third case.
			EXPECT_EQ(fromXml.axioms()[i].annotated, fromFunctional.axioms()[i].annotated);
		}
	}
}

// ---------------------------------------------------------------- errors

struct ErrorCase {
	const char* name;
	std::string document;
	// Only a part of the expected message, looked up with find, so the reader may add context
	// around it.
	std::string message;
	// Both count from 1. For errors about an element they give the '<' of its start tag: after the
	// 13 characters of <Declaration>, the Class element stands at column 14.
	uint32_t line, column;
};

TEST(OwlXmlReader, ErrorsSayWhatAndWhere) {
	// line 1 is the XML declaration, line 2 the Ontology start tag, line 3 the body
	const ErrorCase cases[] = {
	    {"RDF/XML", "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>", "not an OWL/XML document", 1, 1},
	    {"another root", "<?xml version=\"1.0\"?>\n<Declaration " + kOwlNs + "/>", "root element is not Ontology", 2, 1},
	    {"mismatched tag", xmlDoc("<SubClassOf><Class IRI=\"A\"/></Declaration>"), "malformed XML: mismatched tag", 3, 31},
	    {"truncated", "<?xml version=\"1.0\"?>\n<Ontology " + kOwlNs + ">\n<SubClassOf><Class IRI=\"http://ex.org/A\"/>",
	     "truncated document", 3, 43},
	    {"undefined prefix", xmlDoc("<Declaration><Class abbreviatedIRI=\"ex:A\"/></Declaration>"),
	     "undefined prefix 'ex:' in ex:A", 3, 14},
	    {"unknown element", xmlDoc("<SubClassOf><Class IRI=\"A\"/><ObjectSomeValueFrom/></SubClassOf>"),
	     "unknown constructor 'ObjectSomeValueFrom'", 3, 29},
	    {"element outside the OWL namespace", xmlDoc("<x:Thing xmlns:x=\"urn:x\"/>"), "outside the OWL namespace", 3, 1},
	    {"relative IRI without a base", "<Ontology " + kOwlNs + ">\n<Declaration><Class IRI=\"A\"/></Declaration></Ontology>",
	     "malformed IRI <A>: not an absolute IRI", 2, 14},
	    {"space in an IRI", xmlDoc("<Declaration><Class IRI=\"http://ex.org/a b\"/></Declaration>"),
	     "malformed IRI <http://ex.org/a b>: character 0x20", 3, 14},
	    {"malformed nodeID", xmlDoc("<ClassAssertion><Class IRI=\"A\"/><AnonymousIndividual nodeID=\"a b\"/></ClassAssertion>"),
	     "malformed anonymous individual '_:a b'", 3, 33},
	    {"an IRI at the top", xmlDoc("<IRI>http://ex.org/v</IRI>"), "expected an axiom", 3, 1},
	    {"entity without IRI", xmlDoc("<Declaration><Class/></Declaration>"), "Class needs an IRI", 3, 14},
	    {"cardinality missing", xmlDoc("<SubClassOf><Class IRI=\"A\"/><ObjectMinCardinality><ObjectProperty IRI=\"p\"/>"
	                                   "</ObjectMinCardinality></SubClassOf>"),
	     "needs a cardinality attribute", 3, 29},
	    {"cardinality above 2^31-1", xmlDoc("<SubClassOf><Class IRI=\"A\"/><ObjectMaxCardinality cardinality=\"4294967296\">"
	                                        "<ObjectProperty IRI=\"p\"/></ObjectMaxCardinality></SubClassOf>"),
	     "cardinality 4294967296 above 2^31-1", 3, 29},
	    {"negative cardinality", xmlDoc("<SubClassOf><Class IRI=\"A\"/><ObjectMaxCardinality cardinality=\"-1\">"
	                                    "<ObjectProperty IRI=\"p\"/></ObjectMaxCardinality></SubClassOf>"),
	     "malformed cardinality '-1'", 3, 29},
	    {"wrong operand", xmlDoc("<SubClassOf><Class IRI=\"A\"/><ObjectProperty IRI=\"p\"/></SubClassOf>"),
	     "SubClassOf: expected a class expression, found ObjectProperty", 3, 29},
	    {"text in an axiom", xmlDoc("<SubClassOf>A B</SubClassOf>"), "unexpected text 'A B'", 3, 13},
	    {"element inside a literal", xmlDoc("<DataPropertyAssertion><DataProperty IRI=\"d\"/><NamedIndividual IRI=\"a\"/>"
	                                        "<Literal>x<b/></Literal></DataPropertyAssertion>"),
	     "an element inside Literal", 3, 83},
	    {"language tag with a datatype", xmlDoc("<DataPropertyAssertion><DataProperty IRI=\"d\"/><NamedIndividual IRI=\"a\"/>"
	                                            "<Literal xml:lang=\"en\" datatypeIRI=\"http://www.w3.org/2001/XMLSchema#int\">1</Literal>"
	                                            "</DataPropertyAssertion>"),
	     "cannot have datatype", 3, 73},
	    {"invalid UTF-8", xmlDoc("<Declaration><Class IRI=\"\xC3\x28\"/></Declaration>"), "malformed XML", 3, 26},
	    {"an external entity is not fetched",
	     "<?xml version=\"1.0\"?>\n<!DOCTYPE Ontology [ <!ENTITY e SYSTEM \"file:///etc/passwd\"> ]>\n<Ontology " + kOwlNs +
	         "><Declaration><Class IRI=\"&e;\"/></Declaration></Ontology>",
	     "malformed XML: reference to external entity", 3, 75},
	};
	for (const ErrorCase& c : cases) {
		SCOPED_TRACE(c.name);
		try {
			readOwlXmlText(c.document);
			// Reached only when no exception came. Without it a document wrongly accepted would
			// pass unnoticed.
			ADD_FAILURE() << "read without error";
		} catch (const owl::ReadError& e) {
			// The parts are checked without ending the case, so one run shows a wrong message and
			// a wrong position together.
			EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
			EXPECT_EQ(e.pos().line, c.line) << e.what();
			EXPECT_EQ(e.pos().column, c.column) << e.what();
		}
	}
}

TEST(OwlXmlReader, NestingIsBounded) {
	// Builds one SubClassOf whose superclass is wrapped in depth complements. The urn: IRIs are
	// absolute, because this root has neither xml:base nor ontologyIRI to resolve against.
	auto nested = [](size_t depth) {
		std::string text = "<Ontology " + kOwlNs + "><SubClassOf><Class IRI=\"urn:A\"/>";
		for (size_t i = 0; i < depth; ++i)
			text += "<ObjectComplementOf>";
		text += "<Class IRI=\"urn:B\"/>";
		for (size_t i = 0; i < depth; ++i)
			text += "</ObjectComplementOf>";
		return text + "</SubClassOf></Ontology>";
	};
	// Ontology, SubClassOf and the innermost Class element are three levels
	owl::Ontology deep = readOwlXmlText(nested(owl::maxNesting - 3));
	// With maxNesting - 3 complements the document is exactly maxNesting levels deep, the deepest
	// that is accepted.
	EXPECT_EQ(deep.axioms().size(), 1u);
	try {
		// One complement more makes maxNesting + 1 levels, the smallest depth that must fail.
		readOwlXmlText(nested(owl::maxNesting - 2));
		ADD_FAILURE() << "read without error";
	} catch (const owl::ReadError& e) {
		// The limit is spelled out in this text, so a change to owl::maxNesting has to be made
		// here too.
		EXPECT_EQ(e.message(), "nesting deeper than 100000 levels");
	}
}

// ---------------------------------------------------------------- agreement over the corpus

std::string escaped(const std::string& text) {
	std::string out;
	for (char c : text) {
		// Each character is looked at once, so the '&' of an entity just written is not escaped
		// again: "<" becomes "&lt;" and not "&amp;lt;".
		switch (c) {
		case '&': out += "&amp;"; break;
		case '<': out += "&lt;"; break;
		case '>': out += "&gt;"; break;
		case '"': out += "&quot;"; break;
		// Written raw, a carriage return would be read as a line feed, and tabs and line feeds in
		// an attribute value as spaces. Character references come through an XML parser unchanged,
		// so the text read back equals the text written.
		case '\r': out += "&#13;"; break;
		case '\n': out += "&#10;"; break;
		case '\t': out += "&#9;"; break;
		default: out += c;
		}
	}
	return out;
}

// The test's own OWL/XML writer, so that every W3C functional-syntax case also
// reaches the OWL/XML reader: full IRIs as attributes, typed entities.
class OwlXmlWriter {
public:
	// Keeps a reference, so the ontology must outlive the writer.
	explicit OwlXmlWriter(const owl::Ontology& ontology) : ont_(ontology) {}

	// Starts out_ afresh, so a second call gives the same document instead of appending to the
	// first. The write functions below all append to out_, and the closing tag is added only to
	// the returned string.
	std::string document() {
		out_ = "<?xml version=\"1.0\"?>\n<Ontology " + kOwlNs;
		// An absent IRI is left out altogether, since an empty attribute would be a relative
		// reference and not a missing IRI.
		if (!ont_.ontologyIri.empty())
			out_ += " ontologyIRI=\"" + escaped(ont_.ontologyIri) + "\"";
		if (!ont_.versionIri.empty())
			out_ += " versionIRI=\"" + escaped(ont_.versionIri) + "\"";
		out_ += ">\n";
		for (const std::string& import : ont_.imports)
			out_ += "<Import>" + escaped(import) + "</Import>\n";
		for (const owl::Axiom& axiom : ont_.axioms())
			writeAxiom(axiom);
		return out_ + "</Ontology>\n";
	}

private:
	void writeAxiom(const owl::Axiom& axiom) {
		// Of a rule only its presence is carried over: body and head go out empty, and the atoms
		// are lost.
		if (axiom.kind == owl::AxiomKind::Rule) {
			out_ += "<DLSafeRule><Body/><Head/></DLSafeRule>\n";
			return;
		}
		// The kind names double as OWL/XML element names, so a renamed or added kind must match
		// the element the reader knows. The annotated flag is not written, and the test using this
		// writer does not compare it.
		std::string name(owl::axiomKindName(axiom.kind));
		out_ += "<" + name + ">";
		for (owl::ExprId arg : axiom.args)
			writeExpr(arg);
		out_ += "</" + name + ">\n";
	}

	// Writes one expression and, through recursion, its operands. Kinds whose XML differs from a
	// plain element around its operands are handled in the switch; the others fall through to the
	// general forms below.
	void writeExpr(owl::ExprId id) {
		const owl::Expr& e = ont_.expr(id);
		std::string name(owl::exprKindName(e.kind));
		switch (e.kind) {
		case owl::ExprKind::AnonymousIndividual:
			// The stored label begins with "_:", which nodeID leaves out: "_:n1" is written as
			// "n1".
			out_ += "<AnonymousIndividual nodeID=\"" + escaped(ont_.iri(e.iri).substr(2)) + "\"/>";
			return;
		case owl::ExprKind::Iri: out_ += "<IRI>" + escaped(ont_.iri(e.iri)) + "</IRI>"; return;
		case owl::ExprKind::Literal:
			out_ += "<Literal";
			// One or the other, never both: the reader rejects a literal with a language tag and a
			// datatypeIRI, as the error table shows.
			if (!e.lang.empty())
				out_ += " xml:lang=\"" + e.lang + "\"";
			else
				out_ += " datatypeIRI=\"" + escaped(ont_.iri(e.iri)) + "\"";
			out_ += ">" + escaped(e.text) + "</Literal>";
			return;
		case owl::ExprKind::DatatypeRestriction:
			out_ += "<DatatypeRestriction>";
			// The first operand is the datatype; after it come pairs of facet and literal.
			writeExpr(e.args[0]);
			// For xsd:integer with minInclusive 1 there are three operands: i = 1 writes the pair
			// at 1 and 2, then i = 3 ends the loop. Testing i + 1 keeps the literal's index in
			// range.
			for (size_t i = 1; i + 1 < e.args.size(); i += 2) {
				// The facet is itself an expression, so its IRI takes two lookups: first the
				// expression, then the string. It becomes an attribute, while the literal becomes
				// a child element.
				out_ += "<FacetRestriction facet=\"" + escaped(ont_.iri(ont_.expr(e.args[i]).iri)) + "\">";
				writeExpr(e.args[i + 1]);
				out_ += "</FacetRestriction>";
			}
			out_ += "</DatatypeRestriction>";
			return;
		default:
			break;
		}
		// Relies on the order of ExprKind: kinds up to NamedIndividual that get past the switch
		// are written as an entity with just an IRI. A kind with operands placed before it would
		// lose them here.
		if (e.kind <= owl::ExprKind::NamedIndividual) {
			out_ += "<" + name + " IRI=\"" + escaped(ont_.iri(e.iri)) + "\"/>";
			return;
		}
		out_ += "<" + name;
		// Finds the cardinality kinds by name, so ObjectMinCardinality and DataExactCardinality
		// both get the attribute the reader insists on.
		if (name.find("Cardinality") != std::string::npos)
			out_ += " cardinality=\"" + std::to_string(e.cardinality) + "\"";
		out_ += ">";
		// Operands are written in stored order, because position carries meaning, as in a property
		// chain or a property followed by its filler.
		for (owl::ExprId arg : e.args)
			writeExpr(arg);
		out_ += "</" + name + ">";
	}

	const owl::Ontology& ont_;
	std::string out_;
};

// Every W3C functional-syntax document, written as OWL/XML, reads back to the same axioms.
TEST(OwlXmlReader, AgreesWithTheFunctionalReaderOnW3cCases) {
	const auto files = corpusFiles("w3c", ".ofn");
	if (files.empty())
		GTEST_SKIP() << "no W3C cases at " << KERROW_CORPUS_DIR << "/w3c";
	for (const auto& file : files) {
		SCOPED_TRACE(file.string());
		owl::Ontology functional;
		ASSERT_NO_THROW(functional = readFile(file));
		// Checks the functional side by itself first, so a failure there is not mistaken for one
		// of the XML reader.
		expectRoundTrip(functional);
		// The writer is a temporary, but the document is returned by value and outlives it.
		std::string xml = OwlXmlWriter(functional).document();
		owl::Ontology fromXml;
		// On failure the generated document is printed, as it exists in no file that could be
		// looked at.
		ASSERT_NO_THROW(fromXml = readOwlXmlText(xml)) << xml;
		EXPECT_EQ(canonical(fromXml), canonical(functional));
		EXPECT_EQ(allAxioms(fromXml), allAxioms(functional));
	}
}

// Where a case comes both in the functional syntax and in OWL/XML, the two
// readers give the same logical axioms.
TEST(OwlXmlReader, W3cCasesAgreeAcrossSyntaxes) {
	const auto owx = corpusFiles("w3c", ".owx");
	// The .ofn files show whether the corpus is there at all. A corpus without matching pairs is
	// reported separately at the end, with its own reason.
	if (corpusFiles("w3c", ".ofn").empty())
		GTEST_SKIP() << "no W3C cases at " << KERROW_CORPUS_DIR << "/w3c";
	size_t pairs = 0;
	for (const auto& xmlFile : owx) {
		std::filesystem::path ofn = xmlFile;
		// Works on a copy of the path, so xmlFile still names the XML document for the trace and
		// the read below.
		ofn.replace_extension(".ofn");
		if (!std::filesystem::exists(ofn))
			continue;
		SCOPED_TRACE(xmlFile.string());
		++pairs;
		owl::Ontology fromXml, fromFunctional;
		ASSERT_NO_THROW(fromXml = readFile(xmlFile));
		ASSERT_NO_THROW(fromFunctional = readFile(ofn));
		// Only the canonical forms are compared. These are two separately written files, and
		// allAxioms is not held against them as it is for the generated documents.
		EXPECT_EQ(canonical(fromXml), canonical(fromFunctional));
	}
	// Reports a skip instead of a pass when nothing was compared.
	if (pairs == 0)
		GTEST_SKIP() << "no W3C case of the corpus comes in both .ofn and .owx (it has " << owx.size()
		             << " .owx files)";
}

TEST(OwlXmlReader, PrimerLoads) {
	std::filesystem::path primer = std::filesystem::path(KERROW_CORPUS_DIR) / "owl" / "owl2-primer.owx";
	if (!std::filesystem::exists(primer))
		GTEST_SKIP() << "no " << primer;
	owl::Ontology ontology;
	ASSERT_NO_THROW(ontology = readFile(primer));
	EXPECT_EQ(ontology.ontologyIri, "http://example.com/owl/families");
	// one element per axiom directly under Ontology, counted in the file: 113
	EXPECT_EQ(ontology.axioms().size(), 113u);
	// relative IRIs resolve against xml:base, AbbreviatedIRIs through the document's prefixes
	std::vector<std::string> lines = allAxioms(ontology);
	// Looks for a whole line, so the check fails on any difference in spelling or in how an IRI
	// was resolved.
	auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
	// The expected lines hold full IRIs, so they match only if the names in the document were
	// resolved completely.
	EXPECT_TRUE(has("Declaration(Class(<http://example.com/owl/families/Person>))"));
	EXPECT_TRUE(has("SubClassOf(<http://example.com/owl/families/Woman> <http://example.com/owl/families/Person>)"));
	expectRoundTrip(ontology);
}

}  // namespace
