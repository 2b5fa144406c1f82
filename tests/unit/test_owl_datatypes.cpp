// The datatype map through the OWL door: small ontologies in functional
// syntax whose consistency was worked out by hand, one table per family.
#include <gtest/gtest.h>

#include "owl_fixture.h"
#include "owl_kernel_fixture.h"

namespace {

// One row of a table: the axioms are spliced into an ontology of their own, so rows do not
// influence each other and can be reordered freely. The name appears only in the failure message.
struct Case {
	const char* name;
	const char* axioms;  // inside Ontology(...), with :a an individual and :d a data property
	// A literal outside its datatype, such as "300"^^xsd:byte, is expected to make the ontology
	// inconsistent, not to fail while being read. Such rows carry false here like a real
	// contradiction.
	bool consistent;
};

// Wraps the axioms in the prefixes and the declarations of :d and :e, reads the text and asks a
// newly loaded kernel for the verdict. Axioms that use another prefix need it added here. The
// individual :a is used without a declaration.
bool consistent(const std::string& axioms) {
	const std::string text =
	    "Prefix(:=<urn:t#>)Prefix(xsd:=<http://www.w3.org/2001/XMLSchema#>)"
	    "Prefix(owl:=<http://www.w3.org/2002/07/owl#>)Prefix(rdf:=<http://www.w3.org/1999/02/22-rdf-syntax-ns#>)"
	    "Ontology(Declaration(DataProperty(:d))Declaration(DataProperty(:e))" +
	    axioms + ")";
	owl::Ontology o = owltest::readFunctionalText(text);
	// The loader is given the address of o. Declared in this order, kb is destroyed first, so the
	// ontology outlives it.
	owltest::Loaded kb({&o});
	return kb.consistent();
}

// Rows built with (f + ...).c_str() point into temporary strings that live until the end of the
// full expression containing the call. They are valid here only because the table is written
// directly as the argument; stored in a named vector first, those pointers would dangle before run
// is called.
void run(const std::vector<Case>& cases) {
	for (const Case& c : cases)
		EXPECT_EQ(consistent(c.axioms), c.consistent) << c.name;
}

// Put before two assertions on :a, this turns consistency into a test of equality: :d may have one
// value, so the ontology is consistent exactly when both literals denote the same one. Without it,
// two different values would simply stand side by side.
const char* functional = "FunctionalDataProperty(:d)";

// Integers, decimals and rationals share values, so 1 equals 1.0 and 1/2 equals 0.5, whereas
// doubles form a space of their own and a double 1 is not the integer 1. The two long integers are
// 2^64 and 2^64 + 1: a comparison through double would round both to 2^64 and call them equal.
TEST(OwlDatatypes, NumbersShareOneValueSpace) {
	const std::string f = functional;
	// Counting rows come in pairs around the limit where possible. Above 252 an unsigned byte can
	// be 253, 254 or 255, so three values fit and four do not. Strictly between 1 and 2 there is
	// no integer but there are decimals, which shows that the base type decides what a range
	// holds, not the type of its bounds. 1/3 has no finite decimal expansion and so falls outside
	// xsd:decimal.
	run({
	    {"1 and 1.0 are one value", (f + "DataPropertyAssertion(:d :a \"1\"^^xsd:integer)"
	                                     "DataPropertyAssertion(:d :a \"1.0\"^^xsd:decimal)").c_str(), true},
	    {"1/2 and 0.5 are one value", (f + "DataPropertyAssertion(:d :a \"1/2\"^^owl:rational)"
	                                       "DataPropertyAssertion(:d :a \"0.5\"^^xsd:decimal)").c_str(), true},
	    {"1 and 2 differ", (f + "DataPropertyAssertion(:d :a \"1\"^^xsd:integer)"
	                            "DataPropertyAssertion(:d :a \"2\"^^xsd:int)").c_str(), false},
	    {"1 as integer and as double differ", (f + "DataPropertyAssertion(:d :a \"1\"^^xsd:integer)"
	                                               "DataPropertyAssertion(:d :a \"1\"^^xsd:double)").c_str(), false},
	    {"beyond 64 bits is exact", (f + "DataPropertyAssertion(:d :a \"18446744073709551616\"^^xsd:integer)"
	                                     "DataPropertyAssertion(:d :a \"18446744073709551617\"^^xsd:integer)").c_str(),
	     false},
	    {"300 is no byte", "DataPropertyAssertion(:d :a \"300\"^^xsd:byte)", false},
	    {"-1 is no nonNegativeInteger", "DataPropertyAssertion(:d :a \"-1\"^^xsd:nonNegativeInteger)", false},
	    {"an integer in a decimal range",
	     "ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction(xsd:decimal xsd:minExclusive \"0.5\"^^xsd:decimal "
	     "xsd:maxExclusive \"1.5\"^^xsd:decimal)) :a)DataPropertyAssertion(:d :a \"1\"^^xsd:integer)", true},
	    {"no integer strictly between 1 and 2",
	     "ClassAssertion(DataSomeValuesFrom(:d DatatypeRestriction(xsd:integer xsd:minExclusive \"1\"^^xsd:integer "
	     "xsd:maxExclusive \"2\"^^xsd:integer)) :a)", false},
	    {"a decimal strictly between 1 and 2",
	     "ClassAssertion(DataSomeValuesFrom(:d DatatypeRestriction(xsd:decimal xsd:minExclusive \"1\"^^xsd:integer "
	     "xsd:maxExclusive \"2\"^^xsd:integer)) :a)", true},
	    {"three integers of [1,2]",
	     "ClassAssertion(ObjectIntersectionOf(DataMinCardinality(3 :d) DataAllValuesFrom(:d DatatypeRestriction("
	     "xsd:integer xsd:minInclusive \"1\"^^xsd:integer xsd:maxInclusive \"2\"^^xsd:integer))) :a)", false},
	    {"three unsigned bytes above 252",
	     "ClassAssertion(DataMinCardinality(3 :d DatatypeRestriction(xsd:unsignedByte xsd:minExclusive "
	     "\"252\"^^xsd:integer)) :a)", true},
	    {"four unsigned bytes above 252",
	     "ClassAssertion(DataMinCardinality(4 :d DatatypeRestriction(xsd:unsignedByte xsd:minExclusive "
	     "\"252\"^^xsd:integer)) :a)", false},
	    {"owl:real has no literal", "DataPropertyAssertion(:d :a \"1\"^^owl:real)", false},
	    {"a rational that is no decimal",
	     "ClassAssertion(DataAllValuesFrom(:d xsd:decimal) :a)DataPropertyAssertion(:d :a \"1/3\"^^owl:rational)", false},
	});
}

// Identity and order disagree at zero: +0 and -0 are two values, which makes the functional row
// inconsistent, yet neither is below the other, so the range from 0 to -0 holds both and has room
// for two. NaN belongs to xsd:double but satisfies no bound, not even a minimum of -INF. For the
// same reason nothing lies above INF.
TEST(OwlDatatypes, FloatsAreDiscrete) {
	const std::string f = functional;
	// Next to 1, floats are 2^-23 apart, about 0.00000012. So 1.00000001 rounds to 1 as a float,
	// while as a double, with steps of about 2.2e-16, it stays apart. 1.00000012 rounds to the
	// very next float, which leaves two values in the range and none for a third.
	run({
	    {"+0 and -0 differ", (f + "DataPropertyAssertion(:d :a \"+0.0\"^^xsd:float)"
	                              "DataPropertyAssertion(:d :a \"-0.0\"^^xsd:float)").c_str(), false},
	    {"1.0 and 1 are one float", (f + "DataPropertyAssertion(:d :a \"1.0\"^^xsd:float)"
	                                     "DataPropertyAssertion(:d :a \"1\"^^xsd:float)").c_str(), true},
	    {"rounding to one float", (f + "DataPropertyAssertion(:d :a \"1.00000001\"^^xsd:float)"
	                                   "DataPropertyAssertion(:d :a \"1\"^^xsd:float)").c_str(), true},
	    {"but two doubles", (f + "DataPropertyAssertion(:d :a \"1.00000001\"^^xsd:double)"
	                             "DataPropertyAssertion(:d :a \"1\"^^xsd:double)").c_str(), false},
	    {"a float and a double differ", (f + "DataPropertyAssertion(:d :a \"1\"^^xsd:float)"
	                                         "DataPropertyAssertion(:d :a \"1\"^^xsd:double)").c_str(), false},
	    // 1 and the next float up: exactly two values
	    {"two floats in [1, 1.00000012]",
	     "ClassAssertion(DataMinCardinality(2 :d DatatypeRestriction(xsd:float xsd:minInclusive \"1\"^^xsd:float "
	     "xsd:maxInclusive \"1.00000012\"^^xsd:float)) :a)", true},
	    {"three floats in [1, 1.00000012]",
	     "ClassAssertion(DataMinCardinality(3 :d DatatypeRestriction(xsd:float xsd:minInclusive \"1\"^^xsd:float "
	     "xsd:maxInclusive \"1.00000012\"^^xsd:float)) :a)", false},
	    {"both zeros in [0, 0]",
	     "ClassAssertion(DataMinCardinality(2 :d DatatypeRestriction(xsd:double xsd:minInclusive \"0\"^^xsd:double "
	     "xsd:maxInclusive \"-0\"^^xsd:double)) :a)", true},
	    {"NaN lies in no range",
	     "ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction(xsd:double xsd:minInclusive \"-INF\"^^xsd:double)) :a)"
	     "DataPropertyAssertion(:d :a \"NaN\"^^xsd:double)", false},
	    {"NaN is a double", "ClassAssertion(DataAllValuesFrom(:d xsd:double) :a)DataPropertyAssertion(:d :a \"NaN\"^^xsd:double)",
	     true},
	    {"INF is the largest double",
	     "ClassAssertion(DataSomeValuesFrom(:d DatatypeRestriction(xsd:double xsd:minExclusive \"INF\"^^xsd:double)) :a)",
	     false},
	});
}

// Strings, tagged strings, URIs and the two binary types are kept apart even where their text or
// content agrees: "0F" in hex and "Dw==" in base64 both encode the single octet 15 and still
// differ. Inside one type spelling does not matter, so 0f and 0F, 1 and true, or the tags FR and
// fr give one value.
TEST(OwlDatatypes, StringsBooleansAndOthers) {
	const std::string f = functional;
	// In an rdf:PlainLiteral the last @ separates text from tag, so "x@" is the string x with an
	// empty tag. With @en written outside the quotes, "x@" is all text and has length 2. A
	// language range matches whole subtags: en covers en-GB but not eng, and * demands some tag.
	// The enumeration with "a"@en, "a"@EN and "a" has only two values, since the tags differ just
	// in case, so three cannot be found.
	run({
	    {"a string and a tagged string differ", (f + "DataPropertyAssertion(:d :a \"chat\")"
	                                                 "DataPropertyAssertion(:d :a \"chat\"@fr)").c_str(), false},
	    {"tags compare without case", (f + "DataPropertyAssertion(:d :a \"chat\"@FR)"
	                                       "DataPropertyAssertion(:d :a \"chat\"@fr)").c_str(), true},
	    {"a plain literal without tag is a string", (f + "DataPropertyAssertion(:d :a \"x\"^^xsd:string)"
	                                                     "DataPropertyAssertion(:d :a \"x@\"^^rdf:PlainLiteral)").c_str(),
	     true},
	    {"a token literal is a string", (f + "DataPropertyAssertion(:d :a \"x\"^^xsd:token)"
	                                         "DataPropertyAssertion(:d :a \"x\"^^xsd:string)").c_str(), true},
	    {"a string and a URI differ", (f + "DataPropertyAssertion(:d :a \"urn:x\")"
	                                       "DataPropertyAssertion(:d :a \"urn:x\"^^xsd:anyURI)").c_str(), false},
	    {"1 and true are one boolean", (f + "DataPropertyAssertion(:d :a \"1\"^^xsd:boolean)"
	                                        "DataPropertyAssertion(:d :a \"true\"^^xsd:boolean)").c_str(), true},
	    {"two booleans", "ClassAssertion(DataMinCardinality(2 :d xsd:boolean) :a)", true},
	    {"three booleans", "ClassAssertion(DataMinCardinality(3 :d xsd:boolean) :a)", false},
	    {"yes is no boolean", "DataPropertyAssertion(:d :a \"yes\"^^xsd:boolean)", false},
	    {"hex and base64 of one octet differ", (f + "DataPropertyAssertion(:d :a \"0F\"^^xsd:hexBinary)"
	                                                "DataPropertyAssertion(:d :a \"Dw==\"^^xsd:base64Binary)").c_str(),
	     false},
	    {"hex in either case is one value", (f + "DataPropertyAssertion(:d :a \"0f\"^^xsd:hexBinary)"
	                                             "DataPropertyAssertion(:d :a \"0F\"^^xsd:hexBinary)").c_str(), true},
	    {"odd hex digits", "DataPropertyAssertion(:d :a \"0F0\"^^xsd:hexBinary)", false},
	    {"one string of length 0", "ClassAssertion(DataMinCardinality(2 :d DatatypeRestriction(xsd:string xsd:length "
	                                "\"0\"^^xsd:nonNegativeInteger)) :a)", false},
	    {"many strings of length 1", "ClassAssertion(DataMinCardinality(5 :d DatatypeRestriction(xsd:string xsd:length "
	                                 "\"1\"^^xsd:nonNegativeInteger)) :a)", true},
	    {"one octet string of length 0", "ClassAssertion(DataMinCardinality(1 :d DatatypeRestriction(xsd:hexBinary "
	                                     "xsd:maxLength \"0\"^^xsd:nonNegativeInteger)) :a)", true},
	    {"two octet strings of length 0", "ClassAssertion(DataMinCardinality(2 :d DatatypeRestriction("
	                                      "xsd:hexBinary xsd:maxLength \"0\"^^xsd:nonNegativeInteger)) :a)", false},
	    {"en-GB in the range en", "ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction(rdf:PlainLiteral rdf:langRange "
	                              "\"en\")) :a)DataPropertyAssertion(:d :a \"x\"@en-GB)", true},
	    {"eng not in the range en", "ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction(rdf:PlainLiteral rdf:langRange "
	                                "\"EN\")) :a)DataPropertyAssertion(:d :a \"x\"@eng)", false},
	    {"no untagged string in the range *", "ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction(rdf:PlainLiteral "
	                                          "rdf:langRange \"*\")) :a)DataPropertyAssertion(:d :a \"x\")", false},
	    {"the length of a tagged string is its text's", "ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction("
	                                                    "rdf:PlainLiteral xsd:length \"2\"^^xsd:nonNegativeInteger)) :a)"
	                                                    "DataPropertyAssertion(:d :a \"x@\"@en)", true},
	    {"a pattern on the text of tagged strings", "ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction("
	                                                "rdf:PlainLiteral xsd:pattern \"a+\")) :a)"
	                                                "DataPropertyAssertion(:d :a \"aa\"@en)", true},
	    {"three of a and a@en", "ClassAssertion(DataMinCardinality(3 :d DataOneOf(\"a\"@en \"a\"@EN \"a\")) :a)", false},
	    {"a length against a value", "ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction(xsd:string xsd:maxLength "
	                                 "\"2\"^^xsd:nonNegativeInteger)) :a)DataPropertyAssertion(:d :a \"abc\")", false},
	});
}

TEST(OwlDatatypes, PatternsAndDerivedStringTypes) {
	// Spliced in directly after the closing quote of the pattern, so the leading space is needed
	// to separate the two facets. Passing an empty string instead leaves the pattern as the only
	// facet.
	const char* len1 = " xsd:length \"1\"^^xsd:nonNegativeInteger";
	// Demands n different strings that match the pattern. Asking for n and then for n + 1 pins the
	// exact number: (ab){1,2}|c matches ab, abab and c, so 3 succeeds and 4 fails.
	auto atLeast = [&](int n, const std::string& pattern, const std::string& more) {
		return "ClassAssertion(DataMinCardinality(" + std::to_string(n) + " :d DatatypeRestriction(xsd:string xsd:pattern \"" +
		       pattern + "\"" + more + ")) :a)";
	};
	// Expected answers are "1" for consistent and "0" for inconsistent, as text because both
	// columns are strings. A backslash is escaped twice, once for C++ and once for the functional
	// syntax: four of them in the source reach the pattern as one. The token rows show that
	// xsd:token lies strictly inside xsd:normalizedString, since " a" with its leading space is
	// normalized but no token. That space is not trimmed from a literal either, so " a"^^xsd:token
	// is ill-formed.
	const std::string cases[][2] = {
	    {atLeast(2, "[ab]", len1), "1"}, {atLeast(3, "[ab]", len1), "0"},
	    {atLeast(3, "a|bc|d", len1), "0"},  // bc is too long
	    {atLeast(2, "a|bc|d", len1), "1"},
	    {atLeast(4, "[a-c-[b]]x?", ""), "1"},  // a, c, ax, cx
	    {atLeast(5, "[a-c-[b]]x?", ""), "0"},
	    {atLeast(11, "\\\\d", len1), "1"},  // more than ten digits in Unicode
	    {atLeast(3, "(ab){1,2}|c", ""), "1"}, {atLeast(4, "(ab){1,2}|c", ""), "0"},
	    {"ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction(xsd:string xsd:pattern \"\\\\d{5}\")) :a)"
	     "DataPropertyAssertion(:d :a \"1234\")", "0"},
	    {"ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction(xsd:string xsd:pattern \"[^x]*\")) :a)"
	     "DataPropertyAssertion(:d :a \"abc\")", "1"},
	    {"ClassAssertion(DataAllValuesFrom(:d xsd:NCName) :a)DataPropertyAssertion(:d :a \"a:b\")", "0"},
	    {"ClassAssertion(DataAllValuesFrom(:d xsd:Name) :a)DataPropertyAssertion(:d :a \"a:b\")", "1"},
	    {"ClassAssertion(DataSomeValuesFrom(:d DataIntersectionOf(xsd:token DataComplementOf(xsd:normalizedString))) :a)",
	     "0"},
	    {"ClassAssertion(DataSomeValuesFrom(:d DataIntersectionOf(xsd:normalizedString DataComplementOf(xsd:token))) :a)",
	     "1"},  // " a"
	    {"DataPropertyAssertion(:d :a \" a\"^^xsd:token)", "0"},
	    {"ClassAssertion(DataMinCardinality(53 :d DatatypeRestriction(xsd:language xsd:length \"1\"^^xsd:nonNegativeInteger)) :a)",
	     "0"},  // 52 letters
	};
	// These rows have no name, so a failure prints the axioms themselves.
	for (const auto& c : cases)
		EXPECT_EQ(consistent(c[0]), c[1] == std::string("1")) << c[0];
}

// Times with a zone are compared as instants: 01:00 at +01:00 is 00:00 at Z, and 24:00 on 1
// January is 00:00 on the 2nd. A time without a zone is a different value from the same digits
// with Z, and xsd:dateTimeStamp does not accept it at all. Fractions of a second count, so
// 23:59:59.5 is still below a bound at midnight. Day numbers are checked against the year: 2008
// has a 29 February, 2007 has none.
TEST(OwlDatatypes, DateTimes) {
	const std::string f = functional;
	run({
	    {"one instant in two zones", (f + "DataPropertyAssertion(:d :a \"2008-01-01T01:00:00+01:00\"^^xsd:dateTime)"
	                                      "DataPropertyAssertion(:d :a \"2008-01-01T00:00:00Z\"^^xsd:dateTime)").c_str(),
	     true},
	    {"with and without zone differ", (f + "DataPropertyAssertion(:d :a \"2008-01-01T00:00:00\"^^xsd:dateTime)"
	                                          "DataPropertyAssertion(:d :a \"2008-01-01T00:00:00Z\"^^xsd:dateTime)").c_str(),
	     false},
	    {"a value below the range", "ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction(xsd:dateTime xsd:minInclusive "
	                                "\"2008-07-08T00:00:00Z\"^^xsd:dateTime)) :a)"
	                                "DataPropertyAssertion(:d :a \"2008-07-07T23:59:59.5Z\"^^xsd:dateTime)", false},
	    {"no zone: incomparable with a zoned bound",
	     "ClassAssertion(DataAllValuesFrom(:d DatatypeRestriction(xsd:dateTime xsd:minInclusive "
	     "\"2008-07-08T00:00:00Z\"^^xsd:dateTime)) :a)DataPropertyAssertion(:d :a \"2009-01-01T00:00:00\"^^xsd:dateTime)",
	     false},
	    {"a stamp needs a zone", "DataPropertyAssertion(:d :a \"2008-01-01T00:00:00\"^^xsd:dateTimeStamp)", false},
	    {"29 February of a leap year", "DataPropertyAssertion(:d :a \"2008-02-29T00:00:00Z\"^^xsd:dateTime)", true},
	    {"29 February of another year", "DataPropertyAssertion(:d :a \"2007-02-29T00:00:00Z\"^^xsd:dateTime)", false},
	    {"24:00 is the next day", (f + "DataPropertyAssertion(:d :a \"2008-01-01T24:00:00Z\"^^xsd:dateTime)"
	                                   "DataPropertyAssertion(:d :a \"2008-01-02T00:00:00Z\"^^xsd:dateTime)").c_str(),
	     true},
	});
}

// Here DataSomeValuesFrom asks for an unnamed value that must also fit the DataAllValuesFrom
// ranges on :a, so a row is consistent when the combined ranges still leave one. A string or
// integer that is no string can be an integer; a boolean is no integer, so the second row holds as
// well. {1, 2} and {2, 3} share only 2, and the complement then takes that away.
TEST(OwlDatatypes, DataRanges) {
	// No row makes :d functional, so several values may stand together. In the at-most rows only
	// integers count towards the limit of 1: 1 and 2 exceed it, while 1 beside the string x does
	// not. Disjoint properties may not share a value, and 5 and 5.0 are the same one although
	// their types differ.
	run({
	    {"a union leaves room", "ClassAssertion(DataSomeValuesFrom(:d DataUnionOf(xsd:string xsd:integer)) :a)"
	                            "ClassAssertion(DataAllValuesFrom(:d DataComplementOf(xsd:string)) :a)", true},
	    {"a complement is within all values",
	     "ClassAssertion(DataSomeValuesFrom(:d DataComplementOf(xsd:integer)) :a)"
	     "ClassAssertion(DataAllValuesFrom(:d xsd:boolean) :a)", true},
	    {"two of an enumeration of one value", "ClassAssertion(DataMinCardinality(2 :d DataOneOf(\"5\"^^xsd:integer "
	                                           "\"5.0\"^^xsd:decimal)) :a)", false},
	    {"an intersection of enumerations", "ClassAssertion(DataSomeValuesFrom(:d DataIntersectionOf(DataOneOf(\"1\"^^xsd:integer "
	                                        "\"2\"^^xsd:integer) DataOneOf(\"2\"^^xsd:integer \"3\"^^xsd:integer))) :a)"
	                                        "ClassAssertion(DataAllValuesFrom(:d DataComplementOf(DataOneOf(\"2\"^^xsd:integer))) :a)",
	     false},
	    {"a datatype definition", "DatatypeDefinition(:adult DatatypeRestriction(xsd:integer xsd:minInclusive "
	                              "\"18\"^^xsd:integer))ClassAssertion(DataAllValuesFrom(:d :adult) :a)"
	                              "DataPropertyAssertion(:d :a \"17\"^^xsd:integer)", false},
	    {"one value through disjoint properties", "DisjointDataProperties(:d :e)DataPropertyAssertion(:d :a \"5\"^^xsd:integer)"
	                                              "DataPropertyAssertion(:e :a \"5.0\"^^xsd:decimal)", false},
	    {"two values through disjoint properties", "DisjointDataProperties(:d :e)DataPropertyAssertion(:d :a \"5\"^^xsd:integer)"
	                                               "DataPropertyAssertion(:e :a \"6\"^^xsd:integer)", true},
	    {"a qualified at-most over data", "ClassAssertion(DataMaxCardinality(1 :d xsd:integer) :a)"
	                                      "DataPropertyAssertion(:d :a \"1\"^^xsd:integer)DataPropertyAssertion(:d :a \"2\"^^xsd:integer)"
	                                      "DataPropertyAssertion(:d :a \"x\")", false},
	    {"a qualified at-most with room", "ClassAssertion(DataMaxCardinality(1 :d xsd:integer) :a)"
	                                      "DataPropertyAssertion(:d :a \"1\"^^xsd:integer)DataPropertyAssertion(:d :a \"x\")",
	     true},
	});
}

}  // namespace
