/*
 * Maps datatype IRIs to value sets, literal parsers and facet selections. One constant table gives
 * each datatype its value spaces, the kind of facets it takes, a parser and optional integer
 * bounds; the public functions look an IRI up there and throw EKerrow when it is missing.
 * rdfs:Literal has no row and is handled by name. A facet is first turned into a set that may be
 * wider than the datatype, then intersected with valuesOf, so the facet helpers need not respect
 * the datatype's own limits. The automata of the string types are the other shared state, cached
 * under a lock.
 */
#include "DatatypeMap.h"

#include <cctype>
#include <functional>

#include <map>
#include <mutex>

#include "LexicalForms.h"
#include "XsdRegex.h"
#include "globaldef.h"

namespace datatypeMap
{
const char* const xsd = "http://www.w3.org/2001/XMLSchema#";
const char* const rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char* const rdfs = "http://www.w3.org/2000/01/rdf-schema#";
const char* const owl = "http://www.w3.org/2002/07/owl#";

namespace
{
using Parser = std::function<std::optional<DataValue>(const std::string& text, const std::string& lang)>;

/// which facets a datatype takes
enum class Facets { None, Order, Length, Lang };

// One row of the table. The spaces of a row are either all real or none of them is, so code that
// needs the kind looks only at spaces.front(); a new row has to keep that and name at least one
// space.
struct Entry
{
	std::string iri;
	std::vector<ValueSpace> spaces;
	Facets facets;
	Parser parse;
	/// bounds of the integer types
	std::optional<mpq_class> min, max;

	Entry(std::string i, std::vector<ValueSpace> s, Facets f, Parser p, std::optional<mpq_class> lo = std::nullopt,
		std::optional<mpq_class> hi = std::nullopt)
		: iri(std::move(i)), spaces(std::move(s)), facets(f), parse(std::move(p)), min(std::move(lo)), max(std::move(hi))
	{
	}
};

Parser ignoringLang(std::optional<DataValue> (*f)(const std::string&))
{
	return [f](const std::string& text, const std::string& lang) -> std::optional<DataValue> {
		if (!lang.empty())
			return std::nullopt;
		return f(text);
	};
}

/// the lexical space (and value space) of a string type as a pattern
const char* stringTypePattern(const std::string& local)
{
	if (local == "normalizedString")
		return "[^\\t\\n\\r]*";
	// Words joined by single spaces: "a b" matches, a leading, trailing or doubled space does not,
	// and the outer ? lets the empty string in.
	if (local == "token")
		return "([^\\t\\n\\r ]+( [^\\t\\n\\r ]+)*)?";
	if (local == "language")
		return "[a-zA-Z]{1,8}(-[a-zA-Z0-9]{1,8})*";
	if (local == "Name")
		return "\\i\\c*";
	// Class subtraction takes the colon out of the first and of the following characters, so "a:b"
	// is a Name but not an NCName.
	if (local == "NCName")
		return "[\\i-[:]][\\c-[:]]*";
	if (local == "NMTOKEN")
		return "\\c+";
	return nullptr;
}

/// the automaton of a string type, made once
const StringAutomaton* stringTypeAutomaton(const std::string& local)
{
	static std::mutex lock;
	static std::map<std::string, std::unique_ptr<StringAutomaton>> made;
	const char* pattern = stringTypePattern(local);
	if (pattern == nullptr)
		return nullptr;
	std::lock_guard<std::mutex> guard(lock);
	// Slots are never erased and each automaton sits behind its own pointer, so the address handed
	// out stays valid after the lock is released and when the map grows. If building throws, the
	// slot stays null and the next call tries again.
	auto& slot = made[local];
	if (!slot)
		slot = std::make_unique<StringAutomaton>(xsdRegex(pattern));
	return slot.get();
}

Parser stringType(const std::string& local)
{
	// The automaton is looked up at parse time, so making the table compiles no pattern. For
	// xsd:string there is none, and every untagged text goes on to plainString.
	return [local](const std::string& text, const std::string& lang) -> std::optional<DataValue> {
		if (!lang.empty())
			return std::nullopt;
		const StringAutomaton* a = stringTypeAutomaton(local);
		if (a != nullptr && !a->contains(text))
			return std::nullopt;
		return lexical::plainString(text);
	};
}

Parser boundedInteger(std::optional<mpq_class> min, std::optional<mpq_class> max)
{
	return [min, max](const std::string& text, const std::string& lang) -> std::optional<DataValue> {
		std::optional<DataValue> v = lang.empty() ? lexical::integer(text) : std::nullopt;
		// Both ends are inclusive and a missing end is unlimited: for xsd:byte "127" passes and
		// "128" gives nullopt.
		if (v && ((min && v->key < *min) || (max && v->key > *max)))
			return std::nullopt;
		return v;
	};
}

mpq_class big(const char* digits) { return mpq_class(mpz_class(digits, 10)); }

std::vector<Entry> makeTable()
{
	using VS = ValueSpace;
	const std::string X = xsd;
	const std::vector<VS> reals = {VS::Integer, VS::Decimal, VS::Rational, VS::Irrational};
	std::vector<Entry> t;
	// owl:real has values but no literals of its own, so its parser rejects every text.
	t.push_back({std::string(owl) + "real", reals, Facets::Order,
		[](const std::string&, const std::string&) -> std::optional<DataValue> { return std::nullopt; }});
	t.push_back({std::string(owl) + "rational", {VS::Integer, VS::Decimal, VS::Rational}, Facets::Order,
		ignoringLang(lexical::rational)});
	t.push_back({X + "decimal", {VS::Integer, VS::Decimal}, Facets::Order, ignoringLang(lexical::decimal)});
	t.push_back({X + "integer", {VS::Integer}, Facets::Order, ignoringLang(lexical::integer)});
	const struct
	{
		const char* name;
		const char* min;
		const char* max;
	} ints[] = {
		{"nonNegativeInteger", "0", nullptr}, {"positiveInteger", "1", nullptr},
		{"nonPositiveInteger", nullptr, "0"}, {"negativeInteger", nullptr, "-1"},
		{"long", "-9223372036854775808", "9223372036854775807"}, {"int", "-2147483648", "2147483647"},
		{"short", "-32768", "32767"}, {"byte", "-128", "127"},
		{"unsignedLong", "0", "18446744073709551615"}, {"unsignedInt", "0", "4294967295"},
		{"unsignedShort", "0", "65535"}, {"unsignedByte", "0", "255"},
	};
	for (const auto& i : ints)
	{
		// The same bounds go to the parser and to the row: parseLiteral relies on the first copy,
		// valuesOf on the second, and the two must agree.
		std::optional<mpq_class> min, max;
		if (i.min)
			min = big(i.min);
		if (i.max)
			max = big(i.max);
		t.push_back({X + i.name, {VS::Integer}, Facets::Order, boundedInteger(min, max), min, max});
	}
	t.push_back({X + "double", {VS::Double}, Facets::Order, ignoringLang(lexical::doubleValue)});
	t.push_back({X + "float", {VS::Float}, Facets::Order, ignoringLang(lexical::floatValue)});
	t.push_back({X + "boolean", {VS::Boolean}, Facets::None, ignoringLang(lexical::boolean)});
	t.push_back({X + "hexBinary", {VS::HexBinary}, Facets::Length, ignoringLang(lexical::hexBinary)});
	t.push_back({X + "base64Binary", {VS::Base64Binary}, Facets::Length, ignoringLang(lexical::base64Binary)});
	t.push_back({X + "anyURI", {VS::AnyURI}, Facets::Length,
		[](const std::string& text, const std::string& lang) -> std::optional<DataValue> {
			if (!lang.empty())
				return std::nullopt;
			return DataValue::ofText(ValueSpace::AnyURI, lexical::collapsed(text));
		}});
	t.push_back({X + "dateTime", {VS::DateTime, VS::LocalDateTime}, Facets::Order,
		[](const std::string& text, const std::string& lang) {
			return lang.empty() ? lexical::dateTime(text, false) : std::nullopt;
		}});
	t.push_back({X + "dateTimeStamp", {VS::DateTime}, Facets::Order,
		[](const std::string& text, const std::string& lang) {
			return lang.empty() ? lexical::dateTime(text, true) : std::nullopt;
		}});
	t.push_back({X + "string", {VS::String}, Facets::Length, stringType("string")});
	for (const char* sub : {"normalizedString", "token", "language", "Name", "NCName", "NMTOKEN"})
	{
		t.push_back({X + sub, {VS::String}, Facets::Length, stringType(sub)});
	}
	t.push_back({std::string(rdf) + "PlainLiteral", {VS::String, VS::LangString}, Facets::Lang,
		[](const std::string& text, const std::string& lang) {
			return lang.empty() ? lexical::plainLiteral(text) : lexical::langString(text, lang);
		}});
	t.push_back({std::string(rdf) + "langString", {VS::LangString}, Facets::Lang,
		[](const std::string& text, const std::string& lang) { return lexical::langString(text, lang); }});
	t.push_back({std::string(rdf) + "XMLLiteral", {VS::XMLLiteral}, Facets::None,
		[](const std::string& text, const std::string& lang) -> std::optional<DataValue> {
			if (!lang.empty())
				return std::nullopt;
			return lexical::xmlLiteral(text);
		}});
	return t;
}

const std::vector<Entry>& table()
{
	// Built on the first call, which C++ makes thread-safe for a local static, and constant
	// afterwards, so the pointers find returns stay valid.
	static const std::vector<Entry> t = makeTable();
	return t;
}

const Entry* find(const std::string& iri)
{
	for (const Entry& e : table())
		if (e.iri == iri)
			return &e;
	return nullptr;
}

const Entry& require(const std::string& iri)
{
	if (const Entry* e = find(iri))
		return *e;
	throw EKerrow("datatype <" + iri + "> is not in the datatype map");
}

bool isRealSpace(ValueSpace s)
{
	return s == ValueSpace::Integer || s == ValueSpace::Decimal || s == ValueSpace::Rational
		|| s == ValueSpace::Irrational;
}

// Reduces a full facet IRI to its local name, so "minLength" and the xsd IRI ending in it act
// alike. Text with neither prefix comes back whole.
std::string localName(const std::string& facet)
{
	const std::string X = xsd;
	if (facet.compare(0, X.size(), X) == 0)
		return facet.substr(X.size());
	const std::string R = rdf;
	if (facet.compare(0, R.size(), R) == 0)
		return facet.substr(R.size());
	return facet;
}

DataValueSet unionOfSpaces(const std::vector<ValueSpace>& spaces, const IntervalSet& keys)
{
	DataValueSet d;
	for (ValueSpace s : spaces)
		d = d.unite(DataValueSet::keyRange(s, keys));
	return d;
}

/// the order facets: keys of every space of the datatype the bound can be
/// compared with
DataValueSet orderFacet(const Entry& e, const std::string& local, const DataValue& v)
{
	const bool isMin = local == "minInclusive" || local == "minExclusive";
	const bool inclusive = local == "minInclusive" || local == "maxInclusive";
	if (!isMin && local != "maxInclusive" && local != "maxExclusive")
		throw EKerrow("facet xsd:" + local + " does not apply to <" + e.iri + ">");
	auto bounded = [&](bool discrete, const mpq_class& key, bool closed) {
		const IntervalSet::Bound b = IntervalSet::below(key, closed);
		return isMin ? IntervalSet::range(discrete, b, IntervalSet::unbounded())
					 : IntervalSet::range(discrete, IntervalSet::unbounded(), b);
	};
	DataValueSet result;
	if (isRealSpace(v.space))
	{
		// Integers and the other reals are kept in separate spaces, so one bound becomes one range
		// per space: minExclusive 5 on xsd:decimal gives the integers from 6 and the remaining
		// decimals above 5.
		for (ValueSpace s : e.spaces)
			if (isRealSpace(s))
				result = result.unite(DataValueSet::keyRange(s, bounded(keyKindOf(s) == KeyKind::Discrete, v.key, inclusive)));
		if (!isRealSpace(e.spaces.front()))
			throw EKerrow("a number bounds <" + e.iri + ">");
		return result;
	}
	if (v.space == ValueSpace::Double || v.space == ValueSpace::Float)
	{
		// Floats and doubles are not converted into each other: a float bound on xsd:double is
		// refused.
		if (e.spaces.front() != v.space)
			throw EKerrow(std::string("a ") + valueSpaceName(v.space) + " bounds <" + e.iri + ">");
		const bool isDouble = v.space == ValueSpace::Double;
		const std::int64_t limit = isDouble ? doubleCodeLimit() : floatCodeLimit();
		const std::int64_t code = v.key.get_num().get_si();
		if (code > limit)	// NaN: nothing is above or below it
			return result;
		// -0 and +0 are equal in order: a bound at zero takes both or neither
		std::int64_t lo = code, hi = code;
		if (code == 0 || code == -1)
			lo = -1, hi = 0;
		// Codes -1 and 0 are the two zeros. There minInclusive starts at -1 and takes both,
		// minExclusive starts after 0 and takes neither; maxInclusive ends at 0, maxExclusive
		// before -1. For any other code lo and hi are equal.
		const std::int64_t edge = isMin ? (inclusive ? lo : hi) : (inclusive ? hi : lo);
		IntervalSet keys = bounded(true, mpq_class(mpz_class(std::to_string(edge))), inclusive);
		// NaN is in no range
		keys = keys.intersect(IntervalSet::range(true, IntervalSet::below(mpq_class(mpz_class(std::to_string(-limit - 1))), true),
			IntervalSet::below(mpq_class(mpz_class(std::to_string(limit))), true)));
		return DataValueSet::keyRange(v.space, keys);
	}
	if (v.space == ValueSpace::DateTime || v.space == ValueSpace::LocalDateTime)
	{
		bool applies = false;
		// A bound with or without a time zone is accepted as soon as the type has DateTime. On
		// xsd:dateTimeStamp a bound without one selects only zoneless values, which facetValues
		// then cuts down to the empty set.
		for (ValueSpace s : e.spaces)
			applies = applies || s == ValueSpace::DateTime;
		if (!applies)
			throw EKerrow("a date-time bounds <" + e.iri + ">");
		// a value with a time zone is not comparable with one without
		return DataValueSet::keyRange(v.space, bounded(false, v.key, inclusive));
	}
	throw EKerrow(std::string("a ") + valueSpaceName(v.space) + " value cannot bound <" + e.iri + ">");
}

/// the tagged strings whose tag a basic language range matches: "*" every
/// tag, "en" the tag en and those that start en-
DataValueSet langRangeValues(const std::string& range)
{
	std::string lower;
	for (char c : range)
	{
		// This check keeps regex metacharacters other than * out, and * is dealt with below, so
		// the range can go into a pattern unescaped. Lower case is needed because the tag patterns
		// here know no other.
		if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '*')
			throw EKerrow("malformed language range '" + range + "'");
		lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	}
	// In XSD patterns the dot matches neither line feed nor carriage return, so both are added.
	// The text may itself hold an @; a tag cannot, so the last one separates the two.
	const std::string anyText = "(.|\\n|\\r)*@";
	if (lower == "*")
		return DataValueSet::langStrings(xsdRegex(anyText + "[a-z]{1,8}(-[a-z0-9]{1,8})*"));
	if (lower.find('*') != std::string::npos || lower.empty())
		throw EKerrow("malformed language range '" + range + "'");
	return DataValueSet::langStrings(xsdRegex(anyText + lower + "(-[a-z0-9]{1,8})*"));
}

DataValueSet lengthFacet(const Entry& e, const std::string& local, const DataValue& v)
{
	if (v.space != ValueSpace::Integer || v.key < 0)
		throw EKerrow("facet xsd:" + local + " takes a non-negative integer");
	IntervalSet keys;
	// facetValues lets only the three length facets in here, so the last branch is maxLength: a
	// value of 3 gives the keys 0 to 3.
	if (local == "length")
		keys = IntervalSet::point(v.key, true);
	else if (local == "minLength")
		keys = IntervalSet::range(true, IntervalSet::below(v.key, true), IntervalSet::unbounded());
	else
		keys = IntervalSet::range(true, IntervalSet::below(0, true), IntervalSet::below(v.key, true));
	return unionOfSpaces(e.spaces, keys);
}
}

const std::vector<std::string>& builtInIris()
{
	static const std::vector<std::string> iris = [] {
		std::vector<std::string> out;
		for (const Entry& e : table())
			out.push_back(e.iri);
		// rdfs:Literal stands for all values and has no row, so isBuiltIn, valuesOf and
		// parseLiteral each test for it by name, while facetValues raises EKerrow for it.
		out.push_back(std::string(rdfs) + "Literal");
		return out;
	}();
	return iris;
}

bool isBuiltIn(const std::string& iri)
{
	return find(iri) != nullptr || iri == std::string(rdfs) + "Literal";
}

DataValueSet valuesOf(const std::string& iri)
{
	if (iri == std::string(rdfs) + "Literal")
		return DataValueSet::allValues();
	const Entry& e = require(iri);
	// A string type with a pattern is described wholly by its automaton. Names without one,
	// xsd:string and xsd:integer among them, fall through to their whole spaces.
	if (iri.compare(0, std::string(xsd).size(), xsd) == 0)
		if (const StringAutomaton* a = stringTypeAutomaton(iri.substr(std::string(xsd).size())))
			return DataValueSet::texts(ValueSpace::String, *a);
	DataValueSet d;
	for (ValueSpace s : e.spaces)
		d = d.unite(DataValueSet::wholeSpace(s));
	// Cuts Integer down to the row's bounds, both ends included: xsd:unsignedByte keeps 0 to 255.
	// Rows with bounds have Integer as their single space; the intersection would drop any other.
	if (e.min || e.max)
	{
		const IntervalSet::Bound lo = e.min ? IntervalSet::below(*e.min, true) : IntervalSet::unbounded();
		const IntervalSet::Bound hi = e.max ? IntervalSet::below(*e.max, true) : IntervalSet::unbounded();
		d = d.intersect(DataValueSet::keyRange(ValueSpace::Integer, IntervalSet::range(true, lo, hi)));
	}
	return d;
}

std::optional<DataValue> parseLiteral(const std::string& iri, const std::string& text, const std::string& lang)
{
	if (iri == std::string(rdfs) + "Literal")
		return std::nullopt;	// no literal is of rdfs:Literal itself
	return require(iri).parse(text, lang);
}

DataValueSet facetValues(const std::string& iri, const std::string& facet, const DataValue& value)
{
	const Entry& e = require(iri);
	const std::string local = localName(facet);
	if (local == "length" || local == "minLength" || local == "maxLength")
	{
		if (e.facets != Facets::Length && e.facets != Facets::Lang)
			throw EKerrow("facet xsd:" + local + " does not apply to <" + iri + ">");
		return lengthFacet(e, local, value).intersect(valuesOf(iri));
	}
	if (local == "pattern")
	{
		if (value.space != ValueSpace::String)
			throw EKerrow("facet xsd:pattern takes a string");
		if (e.facets == Facets::Lang)
		{
			// the pattern is matched by the text; a tagged string's tag follows it
			const DataValueSet plain = DataValueSet::texts(ValueSpace::String, xsdRegex(value.text));
			// The parentheses keep an alternation together: with the pattern a|b the tag must
			// follow either letter, whereas unbracketed it would follow only b.
			const DataValueSet tagged =
				DataValueSet::langStrings(xsdRegex("(" + value.text + ")@[a-z]{1,8}(-[a-z0-9]{1,8})*"));
			// For rdf:langString this step drops the plain half, since its only space is
			// LangString.
			return plain.unite(tagged).intersect(valuesOf(iri));
		}
		if (e.spaces != std::vector<ValueSpace>{ValueSpace::String} && e.spaces != std::vector<ValueSpace>{ValueSpace::AnyURI})
			throw EKerrow("facet xsd:pattern on <" + iri + "> is not supported (it constrains lexical forms of binaries)");
		return DataValueSet::texts(e.spaces.front(), xsdRegex(value.text)).intersect(valuesOf(iri));
	}
	if (local == "langRange")
	{
		if (e.facets != Facets::Lang || value.space != ValueSpace::String)
			throw EKerrow("facet rdf:langRange takes a string and applies to rdf:PlainLiteral");
		return langRangeValues(value.text).intersect(valuesOf(iri));
	}
	if (e.facets != Facets::Order)
		throw EKerrow("facet <" + facet + "> does not apply to <" + iri + ">");
	// With minInclusive 5 on xsd:byte, orderFacet gives all integers from 5 and the intersection
	// brings the upper end down to 127.
	return orderFacet(e, local, value).intersect(valuesOf(iri));
}
}
