// One data value of the datatype map, identified by its value space and its
// value there: "1"^^xsd:integer and "1.0"^^xsd:decimal are one value, +0 and
// -0 of xsd:float are two, and values of different spaces are never equal.
#ifndef KERROW_DATAVALUE_H
#define KERROW_DATAVALUE_H

#include <cstdint>
#include <string>

#include <gmpxx.h>

/// the disjoint value spaces; the real numbers are split by the narrowest of
/// integer, decimal, rational and real that holds a number, so that each
/// datatype is a union of whole spaces narrowed by a key range
enum class ValueSpace : std::uint8_t
{
	Integer,		// integers
	Decimal,		// finite decimal fractions that are not integers
	Rational,		// rationals that are no decimal fraction
	Irrational,		// reals that are not rational (no literal names one)
	Double,			// IEEE binary64 values other than NaN
	Float,			// IEEE binary32 values other than NaN
	Boolean,
	String,			// strings without a language tag
	LangString,		// strings with a language tag
	AnyURI,
	HexBinary,
	Base64Binary,
	DateTime,		// date-times with a time zone, on the time line
	LocalDateTime,	// date-times without a time zone
	XMLLiteral,
	Count
};

constexpr int valueSpaceCount = static_cast<int>(ValueSpace::Count);

/// how the key of a value space orders its values
enum class KeyKind
{
	Number,		// the value itself, dense
	Discrete,	// an integer: the number, an ordered float code, 0/1
	Length		// the value's length: many values share a key
};

KeyKind keyKindOf(ValueSpace space);
const char* valueSpaceName(ValueSpace space);

class DataValue
{
public:
	ValueSpace space = ValueSpace::String;
	/// the number (real spaces, date-times in seconds), the float code or 0/1
	mpq_class key;
	/// the text of strings, URIs and XML literals; the octets of binaries
	std::string text;
	/// the lower-case language tag of a LangString
	std::string lang;

	/// the value's key in its space: for Length spaces the length of text
	/// in characters (in octets for binaries)
	mpq_class spaceKey() const;

	bool operator==(const DataValue& other) const;
	bool operator!=(const DataValue& other) const { return !(*this == other); }
	/// a total order (of set members), not the order of facets
	bool operator<(const DataValue& other) const;

	/// readable form for messages
	std::string toString() const;

	static DataValue number(const mpq_class& v);
	static DataValue doubleValue(double v);
	static DataValue floatValue(float v);
	static DataValue boolean(bool v);
	static DataValue ofText(ValueSpace space, const std::string& text, const std::string& lang = "");
	static DataValue dateTime(const mpq_class& seconds, bool withZone);
};

/// the space a rational number belongs to: Integer, Decimal or Rational
ValueSpace numberSpaceOf(const mpq_class& v);

/// ordered codes of IEEE values: -0 just below +0, NaN has none
std::int64_t doubleCode(double v);
std::int64_t floatCode(float v);
double doubleOfCode(std::int64_t code);
float floatOfCode(std::int64_t code);
/// the codes of -INF and +INF
std::int64_t doubleCodeLimit();
std::int64_t floatCodeLimit();

/// number of characters of UTF-8 TEXT
std::size_t utf8Length(const std::string& text);

#endif
