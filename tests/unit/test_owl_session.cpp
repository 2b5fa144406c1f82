// The reasoning session embedders build on: functional-syntax documents in,
// answers by IRI out, on a small ontology worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interruption.h"
#include "OwlReader.h"
#include "ReasonerSession.h"

namespace {

// The default prefix of every document built here stands for this string, so :A in an axiom and ns
// + "A" in an expected answer name the same entity.
const std::string ns = "http://example.org/s#";

// Wraps bare axioms into a complete ontology without an ontology IRI. Both prefixes are declared
// here, so tests can write :A and owl:Thing directly.
std::string document(const std::string& axioms) {
	return "Prefix(:=<" + ns + ">)\nPrefix(owl:=<http://www.w3.org/2002/07/owl#>)\nOntology(\n" + axioms + "\n)\n";
}

// The session takes documents rather than bare expressions, so the queried class travels as the
// subclass side of an axiom under owl:Thing. That axiom holds for any class and so adds no claim
// of its own.
std::string classQuery(const std::string& expression) {
	return document("SubClassOf(" + expression + " owl:Thing)");
}

// groups as "A B" strings, IRIs shortened
std::vector<std::string> shortGroups(const owl::Groups& groups) {
	std::vector<std::string> out;
	for (const std::vector<std::string>& group : groups) {
		std::string line;
		for (const std::string& iri : group) {
			// An IRI outside ns is cut after its '#', which turns the full owl:Nothing IRI into
			// "Nothing". Without a '#', find gives npos, npos + 1 wraps to 0 and the whole IRI
			// stays.
			std::string name = iri.rfind(ns, 0) == 0 ? iri.substr(ns.size()) : iri.substr(iri.find('#') + 1);
			line += (line.empty() ? "" : " ") + name;
		}
		out.push_back(line);
	}
	// Only the groups are sorted. Names inside a group keep the order the session gave them, so an
	// expected "C D" or "U Nothing" also pins that order.
	std::sort(out.begin(), out.end());
	return out;
}

// B and E below A and disjoint, C = D below B, U below B and E
const std::string premise = document(
    "SubClassOf(:B :A) SubClassOf(:C :B) EquivalentClasses(:C :D) SubClassOf(:E :A) DisjointClasses(:B :E) "
    "SubClassOf(:U :B) SubClassOf(:U :E) ClassAssertion(:C :c) ClassAssertion(:B :b) "
    "SubObjectPropertyOf(:son :child) ObjectPropertyAssertion(:son :c :b)");

struct ClassCase {
	const char* expression;
	owl::Relation relation;
	std::vector<std::string> want;
};

TEST(ReasonerSession, ClassQueries) {
	owl::ReasonerSession session({premise}, {});
	// U lies below the disjoint B and E, so it can have no instance and shares a group with
	// owl:Nothing. That is why :U has no subclasses, while its equivalents are "U Nothing". Groups
	// are strict: neither :A nor its own group shows up among its subclasses.
	const std::vector<ClassCase> cases = {
	    {":A", owl::Relation::DirectSub, {"B", "E"}},
	    {":A", owl::Relation::Sub, {"B", "C D", "E", "U Nothing"}},
	    {":C", owl::Relation::DirectSub, {"U Nothing"}},
	    {":U", owl::Relation::Sub, {}},
	    {":D", owl::Relation::DirectSuper, {"B"}},
	    {":C", owl::Relation::Super, {"A", "B", "Thing"}},
	    {"owl:Thing", owl::Relation::Super, {}},
	    {":D", owl::Relation::Equivalent, {"C D"}},
	    {":U", owl::Relation::Equivalent, {"U Nothing"}},
	    {"ObjectUnionOf(:C :E)", owl::Relation::DirectSub, {"C D", "E"}},
	    {"ObjectSomeValuesFrom(:child owl:Thing)", owl::Relation::DirectSuper, {"Thing"}},
	};
	for (const ClassCase& c : cases)
		EXPECT_EQ(c.want, shortGroups(session.classes(classQuery(c.expression), c.relation))) << c.expression;
}

// Realising puts the individuals' vertices into the taxonomy: x, of no named
// class, hangs right below owl:Thing, z below A. Direct answers pass over
// them and stay what they were before: owl:Thing is no direct superclass of
// owl:Nothing, nor owl:Nothing a direct subclass of owl:Thing or A.
TEST(ReasonerSession, DirectClassesPassOverIndividuals) {
	owl::ReasonerSession session(
	    {document("SubClassOf(:B :A) Declaration(Class(:C)) Declaration(NamedIndividual(:x)) ClassAssertion(:B :y) "
	              "ClassAssertion(:A :z)")},
	    {});
	const std::vector<ClassCase> cases = {
	    {"owl:Nothing", owl::Relation::DirectSuper, {"B", "C"}},
	    {"owl:Thing", owl::Relation::DirectSub, {"A", "C"}},
	    {":A", owl::Relation::DirectSub, {"B"}},
	    {":B", owl::Relation::DirectSub, {"Nothing"}},
	    {":B", owl::Relation::DirectSuper, {"A"}},
	    {":A", owl::Relation::DirectSuper, {"Thing"}},
	};
	// The second round reuses the same session after realise(), so any answer that shifts because
	// of the individuals shows up against the same table.
	for (bool realised : {false, true}) {
		if (realised)
			session.realise();
		for (const ClassCase& c : cases)
			EXPECT_EQ(c.want, shortGroups(session.classes(classQuery(c.expression), c.relation)))
			    << c.expression << (realised ? " after realisation" : "");
	}
}

TEST(ReasonerSession, IndividualsAndEntailment) {
	owl::ReasonerSession session({premise}, {});
	// With true only the most specific membership counts: c is in C, which lies below B, so b
	// alone is direct. With false c appears as well.
	EXPECT_EQ(std::vector<std::string>{ns + "b"}, session.instances(classQuery(":B"), true));
	EXPECT_EQ((std::vector<std::string>{ns + "b", ns + "c"}), session.instances(classQuery(":B"), false));
	EXPECT_EQ(std::vector<std::string>{"C D"}, shortGroups(session.types(ns + "c", true)));
	// role fillers: the instances of some inverse(child) of {c}
	EXPECT_EQ(std::vector<std::string>{ns + "b"},
	          session.instances(classQuery("ObjectSomeValuesFrom(ObjectInverseOf(:child) ObjectOneOf(:c))"), false));
	// son(c, b) and son below child give child(c, b), and b is in B.
	EXPECT_TRUE(session.isInstance(ns + "c", classQuery("ObjectSomeValuesFrom(:child :B)")));
	EXPECT_FALSE(session.isSatisfiable(classQuery("ObjectIntersectionOf(:B :E)")));
	for (bool onKernel : {true, false}) {
		// Both axioms follow: D equals C, which is below B and so below A, and c is in C. The
		// reverse inclusion in the next check does not follow.
		EXPECT_TRUE(session.entails(document("SubClassOf(:D :A) ClassAssertion(:A :c)"), onKernel));
		EXPECT_FALSE(session.entails(document("SubClassOf(:A :D)"), onKernel));
		EXPECT_TRUE(session.entails(document("DisjointClasses(:C :E)"), onKernel));
	}
	EXPECT_TRUE(session.entails(document("SubObjectPropertyOf(:son :child)"), true));
	EXPECT_EQ(std::vector<std::string>{"child"}, shortGroups(session.objectProperties(
	              document("SubObjectPropertyOf(:son owl:topObjectProperty)"), owl::Relation::DirectSuper)));
}

TEST(ReasonerSession, Errors) {
	EXPECT_THROW(owl::ReasonerSession({document("SubClassOf(:A")}, {}), owl::ReadError);
	const std::string rule = "DLSafeRule(Body(ClassAtom(:A Variable(:x))) Head(ClassAtom(:B Variable(:x))))";
	// Strict mapping refuses the rule in the constructor. The lenient run further down drops it
	// instead and counts it, so one skipped axiom is reported while SubClassOf is kept.
	EXPECT_THROW(owl::ReasonerSession({document(rule)}, {}), owl::MappingError);
	owl::MappingOptions lenient;
	lenient.lenient = true;
	owl::ReasonerSession skipped({document(rule + " SubClassOf(:B :A)")}, lenient);
	EXPECT_EQ(1u, skipped.report().skipped);
	owl::ReasonerSession session({premise}, {});
	EXPECT_THROW(session.classes(document("ClassAssertion(:A :c)"), owl::Relation::Super), owl::QueryError);
	// x is asserted into a class below owl:Nothing. Construction still succeeds and isConsistent()
	// reports the clash, but a class query throws.
	owl::ReasonerSession inconsistent({document("ClassAssertion(:U :x) SubClassOf(:U owl:Nothing)")}, {});
	EXPECT_FALSE(inconsistent.isConsistent());
	EXPECT_THROW(inconsistent.classes(classQuery(":U"), owl::Relation::Super), InconsistentKB);
}

TEST(ReasonerSession, TimeoutStopsClassificationAndLeavesTheSessionUsable) {
	std::string axioms;
	// Each B is defined through the next, as in B0 = A0 or (all r are B1), giving a chain of 3000
	// definitions that ends in the undefined B3000. It has to stay long enough for classification
	// to outlast the limit set below.
	for (int i = 0; i < 3000; ++i)
		axioms += "EquivalentClasses(:B" + std::to_string(i) + " ObjectUnionOf(:A" + std::to_string(i) +
		          " ObjectAllValuesFrom(:r :B" + std::to_string(i + 1) + ")))\n";
	owl::ReasonerSession session({document(axioms)}, {});
	session.setTimeout(1);
	EXPECT_THROW(session.classify(), EKerrowTimeout);
	// The limit is replaced before the next calls, which must answer on the session whose
	// classification was just interrupted.
	session.setTimeout(0);
	EXPECT_TRUE(session.isSatisfiable(classQuery(":B7")));
	EXPECT_TRUE(session.entails(document("SubClassOf(:A7 :B7)"), true));
	// A7 is one branch of the union defining B7, so it is below B7. The converse fails, as a
	// member of B7 may belong through the other branch alone.
	EXPECT_FALSE(session.entails(document("SubClassOf(:B7 :A7)"), true));
}

}  // namespace
