// Property hierarchies and data values by reasoning: inclusions, equivalences
// and disjointness that no axiom tells, on small ontologies worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FunctionalWriter.h"
#include "OntologyLoader.h"
#include "ReasonerSession.h"

#include <filesystem>
#include <sstream>

namespace {

const std::string ns = "http://example.org/p#";

std::string document(const std::string& axioms) {
	return "Prefix(:=<" + ns + ">)\nPrefix(owl:=<http://www.w3.org/2002/07/owl#>)\n"
	       "Prefix(xsd:=<http://www.w3.org/2001/XMLSchema#>)\n"
	       "Prefix(rdfs:=<http://www.w3.org/2000/01/rdf-schema#>)\nOntology(\n" +
	       axioms + "\n)\n";
}

std::string shortName(const std::string& name) {
	const bool inverse = name.rfind('-', 0) == 0;
	std::string iri = inverse ? name.substr(1) : name;
	return (inverse ? "-" : "") + iri.substr(iri.find('#') + 1);
}

// groups as "a b" strings with short names, in order
std::vector<std::string> shortGroups(const owl::Groups& groups) {
	std::vector<std::string> out;
	for (const std::vector<std::string>& group : groups) {
		std::vector<std::string> names;
		for (const std::string& name : group)
			names.push_back(shortName(name));
		std::sort(names.begin(), names.end());
		std::string line;
		for (const std::string& n : names)
			line += (line.empty() ? "" : " ") + n;
		out.push_back(line);
	}
	std::sort(out.begin(), out.end());
	return out;
}

std::string objectQuery(const std::string& property) {
	return document("SubObjectPropertyOf(" + property + " owl:topObjectProperty)");
}

// e has no pair (its domain is empty); r o refl below s with refl reflexive
// puts r below s; p below q, both below the functional f, with every
// q-subject a p-subject, make p = q; a and b below
// the functional t, with every a-subject a b-subject, put a below b; n lies
// inside {(o, o)}, which m and refl hold, so n is below both and their inverses, and
// equals its own inverse; u and v are below the disjoint k and k2.
const std::string objectPremise = document(
    "ObjectPropertyDomain(:e owl:Nothing) "
    "SubObjectPropertyOf(ObjectPropertyChain(:r :refl) :s) ReflexiveObjectProperty(:refl) "
    "SubObjectPropertyOf(:p :q) SubObjectPropertyOf(:q :f) FunctionalObjectProperty(:f) "
    "SubClassOf(ObjectSomeValuesFrom(:q owl:Thing) ObjectSomeValuesFrom(:p owl:Thing)) "
    "SubObjectPropertyOf(:a :t) SubObjectPropertyOf(:b :t) FunctionalObjectProperty(:t) "
    "SubClassOf(ObjectSomeValuesFrom(:a owl:Thing) ObjectSomeValuesFrom(:b owl:Thing)) "
    "ObjectPropertyDomain(:n ObjectOneOf(:o)) ObjectPropertyRange(:n ObjectOneOf(:o)) "
    "ObjectPropertyAssertion(:m :o :o) "
    "SubObjectPropertyOf(:u :k) SubObjectPropertyOf(:v :k2) DisjointObjectProperties(:k :k2)");

struct PropertyCase {
	const char* property;
	owl::Relation relation;
	std::vector<std::string> want;
};

TEST(PropertyHierarchy, ObjectPropertiesByReasoning) {
	owl::ReasonerSession session({objectPremise}, {});
	const std::string bottom = "-e bottomObjectProperty e";
	const std::vector<PropertyCase> cases = {
	    {":s", owl::Relation::Sub, {bottom, "r"}},
	    {":s", owl::Relation::DirectSub, {"r"}},
	    {":r", owl::Relation::DirectSuper, {"s"}},
	    {":p", owl::Relation::Equivalent, {"p q"}},
	    {"ObjectInverseOf(:q)", owl::Relation::Equivalent, {"-p -q"}},
	    {":a", owl::Relation::Super, {"b", "t", "topObjectProperty"}},
	    {":a", owl::Relation::DirectSuper, {"b"}},
	    {":t", owl::Relation::DirectSub, {"b"}},
	    {":t", owl::Relation::Sub, {bottom, "a", "b"}},
	    {":n", owl::Relation::Equivalent, {"-n n"}},
	    // the reflexive refl holds (o, o) too
	    {":n", owl::Relation::Super, {"-m", "-refl", "m", "refl", "topObjectProperty"}},
	    {":e", owl::Relation::Equivalent, {bottom}},
	    {":e", owl::Relation::Sub, {}},
	    {"owl:topObjectProperty", owl::Relation::Equivalent, {"topObjectProperty"}},
	    {"owl:topObjectProperty", owl::Relation::Super, {}},
	    {":u", owl::Relation::Disjoint, {bottom, "k2", "v"}},
	    {":refl", owl::Relation::Super, {"topObjectProperty"}},
	};
	for (const PropertyCase& c : cases)
		EXPECT_EQ(c.want, shortGroups(session.objectProperties(objectQuery(c.property), c.relation)))
		    << c.property << " relation " << static_cast<int>(c.relation);
}

// the hierarchy asks and isEntailed of the same axiom agree, asked of the
// session's kernel and through the reductions alike
TEST(PropertyHierarchy, AgreesWithEntailment) {
	owl::ReasonerSession session({objectPremise}, {});
	const std::vector<std::pair<const char*, bool>> axioms = {
	    {"SubObjectPropertyOf(:r :s)", true},          {"SubObjectPropertyOf(:s :r)", false},
	    {"EquivalentObjectProperties(:p :q)", true},   {"SubObjectPropertyOf(:a :b)", true},
	    {"SubObjectPropertyOf(:b :a)", false},         {"SubObjectPropertyOf(:n ObjectInverseOf(:m))", true},
	    {"SubObjectPropertyOf(:e owl:bottomObjectProperty)", true},
	    {"SubObjectPropertyOf(owl:topObjectProperty :m)", false},
	    {"DisjointObjectProperties(:u :v)", true},     {"DisjointObjectProperties(:a :b)", false},
	    {"SubObjectPropertyOf(ObjectPropertyChain(:r :refl) :s)", true},
	    {"SubObjectPropertyOf(ObjectPropertyChain(:r :r) :s)", false},
	    {"SubObjectPropertyOf(ObjectPropertyChain(:n :n) :m)", true},
	};
	for (bool onKernel : {true, false})
		for (const auto& [axiom, want] : axioms)
			EXPECT_EQ(want, session.entails(document(axiom), onKernel)) << axiom << (onKernel ? " on the kernel" : "");
}

// the empty and the universal property: m is forced everywhere by a domain
// of one individual that is m-related to itself
TEST(PropertyHierarchy, TopAndBottomByReasoning) {
	owl::ReasonerSession session(
	    {document("SubClassOf(owl:Thing ObjectOneOf(:o)) ObjectPropertyAssertion(:m :o :o) "
	              "ObjectPropertyRange(:z owl:Nothing) SubObjectPropertyOf(:w :m)")},
	    {});
	EXPECT_EQ(std::vector<std::string>{"-m m topObjectProperty"},
	          shortGroups(session.objectProperties(objectQuery(":m"), owl::Relation::Equivalent)));
	EXPECT_EQ((std::vector<std::string>{"-m m topObjectProperty"}),
	          shortGroups(session.objectProperties(objectQuery(":w"), owl::Relation::DirectSuper)));
	EXPECT_EQ((std::vector<std::string>{"-z bottomObjectProperty z"}),
	          shortGroups(session.objectProperties(objectQuery(":w"), owl::Relation::DirectSub)));
	EXPECT_TRUE(session.entails(document("SubObjectPropertyOf(owl:topObjectProperty :m)"), false));
}

// dE has an empty range; da below db below dt (told); dc has the one value 1, which every
// dc-subject has by dd, so dc is below dd; dr (strings) and ds and dc
// (integers) share no value; fa and fb below the functional ft, every
// fa-subject an fb-subject: their one value is shared, fa is below fb
const std::string dataPremise = document(
    "DataPropertyRange(:dE DataIntersectionOf(xsd:integer xsd:string)) "
    "SubDataPropertyOf(:da :db) SubDataPropertyOf(:db :dt) "
    "DataPropertyRange(:dc DataOneOf(\"1\"^^xsd:integer)) "
    "SubClassOf(DataSomeValuesFrom(:dc rdfs:Literal) DataHasValue(:dd \"1\"^^xsd:integer)) "
    "DataPropertyRange(:dr xsd:string) DataPropertyRange(:ds xsd:integer) SubDataPropertyOf(:dx :dy) "
    "SubDataPropertyOf(:fa :ft) SubDataPropertyOf(:fb :ft) FunctionalDataProperty(:ft) "
    "SubClassOf(DataSomeValuesFrom(:fa rdfs:Literal) DataSomeValuesFrom(:fb rdfs:Literal))");

TEST(PropertyHierarchy, DataPropertiesByReasoning) {
	owl::ReasonerSession session({dataPremise}, {});
	const std::string bottom = "bottomDataProperty dE";
	const std::vector<PropertyCase> cases = {
	    {"da", owl::Relation::Super, {"db", "dt", "topDataProperty"}},
	    {"da", owl::Relation::DirectSuper, {"db"}},
	    {"dt", owl::Relation::DirectSub, {"db"}},
	    {"dd", owl::Relation::Sub, {bottom, "dc"}},
	    {"dE", owl::Relation::Equivalent, {bottom}},
	    {"dx", owl::Relation::DirectSuper, {"dy"}},
	    {"dy", owl::Relation::Equivalent, {"dy"}},
	    {"dr", owl::Relation::Disjoint, {bottom, "dc", "ds"}},
	    {"dd", owl::Relation::Disjoint, {bottom}},
	    {"fa", owl::Relation::Super, {"fb", "ft", "topDataProperty"}},
	    {"fa", owl::Relation::DirectSuper, {"fb"}},
	    {"ft", owl::Relation::DirectSub, {"fb"}},
	};
	for (const PropertyCase& c : cases)
		EXPECT_EQ(c.want, shortGroups(session.dataProperties(ns + c.property, c.relation)))
		    << c.property << " relation " << static_cast<int>(c.relation);
	const std::vector<std::pair<const char*, bool>> axioms = {
	    {"SubDataPropertyOf(:da :db)", true},       {"SubDataPropertyOf(:db :da)", false},
	    {"SubDataPropertyOf(:dc :dd)", true},       {"EquivalentDataProperties(:dx :dy)", false},
	    {"DisjointDataProperties(:dr :ds)", true},  {"DisjointDataProperties(:dr :dd)", false},
	    {"SubDataPropertyOf(:dE owl:bottomDataProperty)", true},
	    {"SubDataPropertyOf(:fa :fb)", true},       {"SubDataPropertyOf(:fb :fa)", false},
	};
	for (const auto& [axiom, want] : axioms)
		EXPECT_EQ(want, session.entails(document(axiom), false)) << axiom;
}

// Inclusions and disjointness that only the values decide, on the session's
// kernel (no entailment test loads a kernel), and as the reductions to
// consistency decide them. p1's values lie in {1, 2}, and every p1-subject
// has both by q1; p2's lie in 3..10 and every p2-subject has 3 by q2, but 4
// is a p2-value without it (a test of the written literals alone would call
// p2 below q2); p3 has strings, every p3-subject the q3-value "a"; d1 (at
// least 5) and d2 (at most 5) share 5, d3 (above 5) and d2 share nothing;
// f1 and f2 below the functional f with every f1-subject an f2-subject; p5
// has decimals strictly between 0 and 1, every p5-subject the q5-value 0.5,
// but 0.1 is a p5-value without it (no literal writes a value of that region).
const std::string valuePremise = document(
    "DataPropertyRange(:p1 DataOneOf(\"1\"^^xsd:integer \"2\"^^xsd:integer)) "
    "SubClassOf(DataSomeValuesFrom(:p1 rdfs:Literal) "
    "ObjectIntersectionOf(DataHasValue(:q1 \"1\"^^xsd:integer) DataHasValue(:q1 \"2\"^^xsd:integer))) "
    "DataPropertyRange(:p2 DatatypeRestriction(xsd:integer xsd:minInclusive \"3\"^^xsd:integer "
    "xsd:maxInclusive \"10\"^^xsd:integer)) "
    "SubClassOf(DataSomeValuesFrom(:p2 rdfs:Literal) DataHasValue(:q2 \"3\"^^xsd:integer)) "
    "DataPropertyRange(:p3 xsd:string) SubClassOf(DataSomeValuesFrom(:p3 rdfs:Literal) DataHasValue(:q3 \"a\")) "
    "DataPropertyRange(:d1 DatatypeRestriction(xsd:integer xsd:minInclusive \"5\"^^xsd:integer)) "
    "DataPropertyRange(:d2 DatatypeRestriction(xsd:integer xsd:maxInclusive \"5\"^^xsd:integer)) "
    "DataPropertyRange(:d3 DatatypeRestriction(xsd:integer xsd:minExclusive \"5\"^^xsd:integer)) "
    "SubClassOf(owl:Thing DataSomeValuesFrom(:d1 rdfs:Literal)) "
    "SubClassOf(owl:Thing DataSomeValuesFrom(:d2 rdfs:Literal)) "
    "SubClassOf(owl:Thing DataSomeValuesFrom(:d3 rdfs:Literal)) "
    "SubDataPropertyOf(:f1 :f) SubDataPropertyOf(:f2 :f) FunctionalDataProperty(:f) "
    "SubClassOf(DataSomeValuesFrom(:f1 rdfs:Literal) DataSomeValuesFrom(:f2 rdfs:Literal)) "
    "DataPropertyRange(:p5 DatatypeRestriction(xsd:decimal xsd:minExclusive \"0\"^^xsd:decimal "
    "xsd:maxExclusive \"1\"^^xsd:decimal)) "
    "SubClassOf(DataSomeValuesFrom(:p5 rdfs:Literal) DataHasValue(:q5 \"0.5\"^^xsd:decimal))");

TEST(PropertyHierarchy, DataPropertiesByValues) {
	const std::vector<std::pair<const char*, bool>> axioms = {
	    {"SubDataPropertyOf(:p1 :q1)", true},        {"SubDataPropertyOf(:q1 :p1)", false},
	    {"SubDataPropertyOf(:p2 :q2)", false},       {"SubDataPropertyOf(:p3 :q3)", false},
	    {"DisjointDataProperties(:d1 :d2)", false},  {"DisjointDataProperties(:d3 :d2)", true},
	    {"DisjointDataProperties(:d1 :d3)", false},  {"DisjointDataProperties(:p3 :d2)", true},
	    {"DisjointDataProperties(:p1 :q1)", false},  {"SubDataPropertyOf(:f1 :f2)", true},
	    {"EquivalentDataProperties(:f1 :f2)", false}, {"SubDataPropertyOf(:p5 :q5)", false},
	};
	owl::ReasonerSession session({valuePremise}, {});
	for (const auto& [axiom, want] : axioms)
		EXPECT_EQ(want, session.entails(document(axiom), true)) << axiom << " on the kernel";
	EXPECT_EQ(0u, session.entailmentLoads());
	// the hierarchy asks agree, still without a kernel per test
	EXPECT_EQ(std::vector<std::string>{"q1"}, shortGroups(session.dataProperties(ns + "p1", owl::Relation::DirectSuper)));
	EXPECT_EQ(std::vector<std::string>{"topDataProperty"},
	          shortGroups(session.dataProperties(ns + "p2", owl::Relation::DirectSuper)));
	EXPECT_EQ((std::vector<std::string>{"bottomDataProperty", "d3", "p3", "p5"}),
	          shortGroups(session.dataProperties(ns + "d2", owl::Relation::Disjoint)));
	EXPECT_EQ(0u, session.entailmentLoads());
	// the reductions to consistency, a kernel per test, answer the same
	for (const auto& [axiom, want] : axioms)
		EXPECT_EQ(want, session.entails(document(axiom), false)) << axiom;
}

// values forced by a value restriction through a sub-property, by an
// enumeration of one value, by facets that leave one integer, and stated
TEST(DataValues, EntailedAmongTheWrittenLiterals) {
	owl::ReasonerSession session(
	    {document("ClassAssertion(:Person :i) SubClassOf(:Person DataHasValue(:hasAge \"30\"^^xsd:integer)) "
	              "SubDataPropertyOf(:hasAge :hasNumber) "
	              "DataPropertyRange(:code DataOneOf(\"x\")) "
	              "DataPropertyRange(:level DatatypeRestriction(xsd:integer xsd:minInclusive \"3\"^^xsd:integer "
	              "xsd:maxInclusive \"3\"^^xsd:integer)) "
	              "ClassAssertion(DataSomeValuesFrom(:code rdfs:Literal) :i) "
	              "ClassAssertion(DataSomeValuesFrom(:level rdfs:Literal) :i) "
	              "DataPropertyAssertion(:name :i \"Ann\") DataPropertyAssertion(:name :j \"Bob\")")},
	    {});
	const std::string xsd = "http://www.w3.org/2001/XMLSchema#";
	struct Case {
		const char* individual;
		const char* property;
		owl::Groups want;
	};
	const std::vector<Case> cases = {
	    {"i", "hasAge", {{"30", xsd + "integer", ""}}},
	    {"i", "hasNumber", {{"30", xsd + "integer", ""}}},
	    {"i", "code", {{"x", xsd + "string", ""}}},
	    {"i", "level", {{"3", xsd + "integer", ""}}},
	    {"i", "name", {{"Ann", xsd + "string", ""}}},
	    {"j", "name", {{"Bob", xsd + "string", ""}}},
	    {"j", "hasAge", {}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.want, session.dataValues(ns + c.individual, ns + c.property)) << c.individual << " " << c.property;
}

// One IRI as a data and as an object property (as RDF files get when a
// declared data property has a class range): the two are apart. The object
// property's range is a class, and says nothing about data values; the
// object property d relates nothing (its ranges N and M are disjoint), so
// O has no model, while P, whatever has a d-data value, has one and need
// not be in the object property's domain R; e is the only data property
// below d.
TEST(PropertyHierarchy, DataAndObjectPropertyOfOneName) {
	owl::ReasonerSession session(
	    {document("Declaration(DataProperty(:d)) Declaration(ObjectProperty(:d)) Declaration(DataProperty(:e)) "
	              "SubDataPropertyOf(:e :d) ObjectPropertyRange(:d :N) DisjointClasses(:N :M) "
	              "ObjectPropertyDomain(:d :R) ObjectPropertyRange(:d :M) "
	              "EquivalentClasses(:P DataSomeValuesFrom(:d rdfs:Literal)) "
	              "EquivalentClasses(:O ObjectSomeValuesFrom(:d owl:Thing))")},
	    {});
	EXPECT_EQ((std::vector<std::string>{"bottomDataProperty", "e"}),
	          shortGroups(session.dataProperties(ns + "d", owl::Relation::Sub)));
	EXPECT_EQ(std::vector<std::string>{"d"}, shortGroups(session.dataProperties(ns + "e", owl::Relation::DirectSuper)));
	EXPECT_EQ(std::vector<std::string>{"topDataProperty"},
	          shortGroups(session.dataProperties(ns + "d", owl::Relation::DirectSuper)));
	EXPECT_TRUE(session.isSatisfiable(document("SubClassOf(:P owl:Thing)")));
	EXPECT_FALSE(session.isSatisfiable(document("SubClassOf(:O owl:Thing)")));
	// the object property's domain does not reach the data property's subjects
	EXPECT_FALSE(session.entails(document("SubClassOf(:P :R)"), true));
	EXPECT_FALSE(session.entails(document("SubClassOf(:P :R)"), false));
}

// SUMO's data properties have class ranges (so they are object properties
// too) and no data property axiom: each lies right below the top one.
TEST(PropertyHierarchy, SumoDataProperties) {
	const std::filesystem::path file = std::filesystem::path(KERROW_CORPUS_DIR) / "owl" / "sumo.owl";
	if (!std::filesystem::exists(file))
		GTEST_SKIP() << "corpus absent: " << file;
	std::unique_ptr<owl::Ontology> sumo = owl::readOntologyFile(file.string());
	std::ostringstream text;
	owl::writeFunctional(*sumo, text);
	owl::ReasonerSession session({text.str()}, {});
	const owl::Groups below = session.dataProperties(std::string(owl::vocab::topDataProperty), owl::Relation::DirectSub);
	ASSERT_EQ(28u, below.size());
	for (const std::vector<std::string>& group : below) {
		ASSERT_EQ(1u, group.size());
		EXPECT_EQ((owl::Groups{{std::string(owl::vocab::topDataProperty)}}),
		          session.dataProperties(group[0], owl::Relation::DirectSuper))
		    << group[0];
	}
}

}  // namespace
