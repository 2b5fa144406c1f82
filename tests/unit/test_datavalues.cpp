// Value sets of the datatype map: membership, complement within all data
// values and counting, each answer worked out by hand.
#include <gtest/gtest.h>

#include "DatatypeMap.h"

namespace {

// Checks sets of datatype values against answers worked out by hand. Texts go through parseLiteral
// to become values, values serve as facet bounds that yield sets, and sets are combined by
// intersection, union and complement before being counted or asked for membership. Failure takes
// two forms that the tests keep apart: a text outside the lexical space gives an empty optional,
// while a request the map refuses throws EKerrow.
const std::string X = datatypeMap::xsd;

// Meant for texts that must parse, since a missing value is reported as a test failure. Tests that
// expect no value call parseLiteral directly.
DataValue lit(const std::string& type, const std::string& text) {
	std::optional<DataValue> v = datatypeMap::parseLiteral(X + type, text);
	EXPECT_TRUE(v.has_value()) << type << " " << text;
	return *v;
}

// Applies a single facet to a datatype; a range with two ends comes from intersecting two such
// sets.
DataValueSet facet(const std::string& type, const std::string& f, const DataValue& v) {
	return datatypeMap::facetValues(X + type, f, v);
}

TEST(DataValues, EqualityAcrossLexicalForms) {
	// Integers and decimals share their values, so 1 equals 1.0, but float, double and integer
	// stay apart even for the same number. Zeros of different sign differ as well. Times with a
	// zone are compared as instants: 12:00 at +02:00 is 10:00Z, whereas a time without a zone
	// never equals that one.
	const struct {
		const char *t1, *l1, *t2, *l2;
		bool same;
	} cases[] = {
	    {"integer", "1", "decimal", "1.0", true},    {"integer", "+007", "byte", "7", true},
	    {"decimal", "0.50", "decimal", ".5", true},  {"float", "-0", "float", "0", false},
	    {"double", "1e0", "double", "1.0", true},     {"double", "1", "float", "1", false},
	    {"integer", "1", "double", "1", false},       {"boolean", "0", "boolean", "false", true},
	    {"dateTime", "2000-01-01T12:00:00+02:00", "dateTime", "2000-01-01T10:00:00Z", true},
	    {"dateTime", "2000-01-01T10:00:00", "dateTime", "2000-01-01T10:00:00Z", false},
	    {"hexBinary", "ff", "hexBinary", "FF", true}, {"string", "a", "anyURI", "a", false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(lit(c.t1, c.l1) == lit(c.t2, c.l2), c.same) << c.t1 << " " << c.l1 << " vs " << c.t2 << " " << c.l2;
}

TEST(DataValues, XmlLiteralsAreComparedAsXml) {
	const std::string rdf = datatypeMap::rdf;
	auto xml = [&](const char* text) { return datatypeMap::parseLiteral(rdf + "XMLLiteral", text); };
	// ASSERT instead of EXPECT, so the test ends here if parsing fails, before the optionals below
	// are dereferenced.
	ASSERT_TRUE(xml("<br/><img b=\"2\" a='1'/>"));
	// Empty-element form, quote style, attribute order and white space between attributes make no
	// difference.
	EXPECT_TRUE(*xml("<br/><img b=\"2\" a='1'/>") == *xml("<br></br><img a=\"1\"\n b=\"2\"></img>"));
	EXPECT_FALSE(*xml("<b>Good!</b>") == *xml("<b>Bad!</b>"));
	// The comment is dropped, and both references stand for the same ampersand.
	EXPECT_TRUE(*xml("a &amp; b<!-- note -->") == *xml("a &#38; b"));
	EXPECT_FALSE(xml("<b>unclosed"));
}

TEST(DataValues, TextsOutsideTheLexicalSpace) {
	// Each text breaks a rule of its own type: a byte ends at 127, a decimal has no exponent,
	// "1.e" lacks exponent digits, hexBinary needs digits in pairs, zone offsets stop at 14 hours,
	// and a language tag's first part has at most eight letters.
	const char* cases[][2] = {{"integer", "1.0"}, {"decimal", "1e3"}, {"byte", "128"}, {"unsignedInt", "-1"},
	                          {"boolean", "TRUE"}, {"double", "1.e"}, {"hexBinary", "abc"}, {"base64Binary", "A==="},
	                          {"dateTime", "2001-13-01T00:00:00"}, {"dateTime", "2001-01-01T00:00:00+15:00"},
	                          {"NCName", "a:b"}, {"language", "toolonglanguage"}};
	for (const auto& c : cases)
		EXPECT_FALSE(datatypeMap::parseLiteral(X + c[0], c[1]).has_value()) << c[0] << " " << c[1];
}

TEST(DataValues, CountsOfRanges) {
	const DataValueSet integers = datatypeMap::valuesOf(X + "integer");
	const DataValueSet doubles = datatypeMap::valuesOf(X + "double");
	// Decimals are dense, so (1,5) holds more than ten, but only three integers: 2, 3 and 4. Float
	// bounds compare numerically, so [0,0] takes in both zeros although they are distinct values.
	// Above the largest finite double only infinity remains, NaN being left out. The float bound
	// 1.0000002 rounds to 1 + 2^-22, which leaves 1, 1 + 2^-23 and that bound itself.
	const struct {
		const char* name;
		DataValueSet set;
		std::size_t count;  // up to 10
	} cases[] = {
	    {"integers in (1,5)", facet("integer", "minExclusive", lit("integer", "1"))
	                              .intersect(facet("integer", "maxExclusive", lit("integer", "5"))), 3},
	    {"decimals in (1,5)", facet("decimal", "minExclusive", lit("integer", "1"))
	                              .intersect(facet("decimal", "maxExclusive", lit("integer", "5"))), 10},
	    {"decimals in [1,1]", facet("decimal", "minInclusive", lit("integer", "1"))
	                              .intersect(facet("decimal", "maxInclusive", lit("decimal", "1.0"))), 1},
	    {"doubles in [-0,+0]", facet("double", "minInclusive", lit("double", "0"))
	                               .intersect(facet("double", "maxInclusive", lit("double", "0"))), 2},
	    {"doubles above 0", facet("double", "minExclusive", lit("double", "-0")), 10},
	    {"doubles above the largest finite one", facet("double", "minExclusive", lit("double", "1.7976931348623157E308")), 1},
	    {"floats in [1, 1.0000002]", facet("float", "minInclusive", lit("float", "1"))
	                                     .intersect(facet("float", "maxInclusive", lit("float", "1.0000002"))), 3},
	    {"booleans", datatypeMap::valuesOf(X + "boolean"), 2},
	    {"unsigned bytes but 3", datatypeMap::valuesOf(X + "unsignedByte")
	                                 .intersect(DataValueSet::single(lit("integer", "3")).complement()), 10},
	    {"not an integer nor a double, and an integer", integers.unite(doubles).complement().intersect(integers), 0},
	    {"hexBinary of length 0", facet("hexBinary", "length", lit("integer", "0")), 1},
	    {"strings of length 0 or a", facet("string", "maxLength", lit("integer", "0"))
	                                     .unite(DataValueSet::single(lit("string", "a"))), 2},
	    {"strings of length 1 but a", facet("string", "length", lit("integer", "1"))
	                                      .intersect(DataValueSet::single(lit("string", "a")).complement()), 10},
	};
	for (const auto& c : cases) {
		// Counting stops at the limit, so an expected 10 means ten or more: the 255 unsigned bytes
		// other than 3 also give 10.
		EXPECT_EQ(c.set.countUpTo(10), c.count) << c.name;
		if (c.count < 10) {  // a finite set is enumerated whole
			EXPECT_EQ(c.set.someValues(10).size(), c.count) << c.name;
		}
		// For sets that reach the limit the size of the sample is not checked, only that whatever
		// is returned really belongs to the set.
		for (const DataValue& v : c.set.someValues(10))
			EXPECT_TRUE(c.set.contains(v)) << c.name << ": " << v.toString();
	}
}

TEST(DataValues, ComplementIsWithinAllValues) {
	const DataValueSet strings = datatypeMap::valuesOf(X + "string");
	const DataValue five = lit("integer", "5");
	// The complement reaches beyond the set's own datatype: an integer belongs to the complement
	// of the strings.
	EXPECT_TRUE(strings.complement().contains(five));
	EXPECT_FALSE(strings.complement().contains(lit("string", "x")));
	EXPECT_TRUE(strings.complement().complement() == strings);
	EXPECT_TRUE(DataValueSet::allValues().complement().empty());
	// A double range takes no integer bound, as the two share no values; a decimal range does
	// accept one, as in the counts above.
	EXPECT_THROW(datatypeMap::facetValues(X + "double", "minInclusive", five), EKerrow);
	// refused, not answered as a text without value
	EXPECT_THROW(datatypeMap::parseLiteral(X + "dateTime", "1234567890123-01-01T00:00:00Z"), EKerrow);
	// Booleans have no order, so a minimum is refused even when the bound is itself a boolean.
	EXPECT_THROW(datatypeMap::facetValues(X + "boolean", "minInclusive", lit("boolean", "1")), EKerrow);
}

}  // namespace

namespace {

TEST(DataValues, PatternsMatchWholeTexts) {
	// A match must cover the whole text: "abc" fails on "xabc", and a{2,3} fails on four letters.
	// In [a-z-[aeiou]] the inner class is subtracted, so "xaz" fails at its vowel. IsSpecials has
	// two separate parts, which is why U+FEFF and U+FFF0 match while U+FFEE between them does not.
	const struct {
		const char* pattern;
		// Texts are UTF-8, and matching goes by character: the two bytes d9 a3 form one digit,
		// which a single \d consumes.
		const char* text;
		bool matches;
	} cases[] = {
	    {"abc", "abc", true},         {"abc", "xabc", false},        {"a|bc", "bc", true},
	    {"a{2,3}", "aaaa", false},    {"a{2,}", "aaaa", true},        {"(ab)?c", "abc", true},
	    {"[a-z-[aeiou]]+", "xyz", true}, {"[a-z-[aeiou]]+", "xaz", false}, {"[^0-9]", "5", false},
	    {"\\d\\d", "42", true},       {"\\d", "\xd9\xa3", true},     // ARABIC-INDIC DIGIT THREE
	    {"\\s*x", " \t\nx", true},    {"\\i\\c*", "a-b.c", true},    {"\\i\\c*", "-a", false},
	    {"\\p{Lu}+", "AB", true},     {"\\p{Lu}+", "Ab", false},     {"\\P{Lu}", "b", true},
	    {".", "\n", false},           {"[\\-a]", "-", true},         {"\\.", "x", false},
	    {"", "", true},               {"", "a", false},
	    // Unicode blocks: ranges of code points, whatever their category
	    {"\\p{IsBasicLatin}+", "a1~", true},          {"\\p{IsBasicLatin}", "\u00E9", false},
	    {"\\p{IsLatin-1Supplement}", "\u00E9", true}, {"\\p{IsGreek}", "\u03B1", true},
	    {"\\P{IsGreek}", "a", true},                   {"\\P{IsGreek}", "\u03B1", false},
	    {"[\\p{IsBasicLatin}-[a-z]]", "a", false},     {"[\\p{IsBasicLatin}-[a-z]]", "A", true},
	    {"\\p{IsSpecials}", "\uFFFD", true},          {"\\p{IsSpecials}", "\uFEFF", true},
	    {"\\p{IsSpecials}", "\uFFF0", true},          {"\\p{IsSpecials}", "\uFFEE", false},
	    {"\\p{IsPrivateUse}", "\U00100000", true},    {"\\p{IsGothic}", "\U00010330", true},
	};
	for (const auto& c : cases) {
		const DataValueSet set =
		    datatypeMap::facetValues(X + "string", "pattern", DataValue::ofText(ValueSpace::String, c.pattern));
		EXPECT_EQ(set.contains(DataValue::ofText(ValueSpace::String, c.text)), c.matches) << c.pattern << " on " << c.text;
	}
	// Malformed patterns are refused while the facet is built, before any text is tested. Block
	// names must match exactly, including case: IsBasicLatin is known, IsbasicLatin is not.
	for (const char* bad : {"(a", "a)", "[a", "a{3,2}", "\\q", "*a", "\\p{IsKlingon}", "\\p{IsbasicLatin}"})
		EXPECT_THROW(datatypeMap::facetValues(X + "string", "pattern", DataValue::ofText(ValueSpace::String, bad)), EKerrow)
		    << bad;
}

}  // namespace
