/*
 * Builds data values from numbers, floats, booleans, text and date-times, and gives each a key by
 * which its space can be cut into ranges. The factories fill in only the fields a space uses, so
 * equality and order can compare all four fields whatever the space. Floats and doubles become
 * integer codes that keep their numeric order, and toString() turns these codes back.
 */
#include "DataValue.h"

#include <cmath>
#include <cstring>
#include <sstream>

KeyKind keyKindOf(ValueSpace space)
{
	switch (space)
	{
	case ValueSpace::Integer:
	case ValueSpace::Double:
	case ValueSpace::Float:
	case ValueSpace::Boolean:
		return KeyKind::Discrete;
	case ValueSpace::Decimal:
	case ValueSpace::Rational:
	case ValueSpace::Irrational:
	case ValueSpace::DateTime:
	case ValueSpace::LocalDateTime:
		return KeyKind::Number;
	default:
		return KeyKind::Length;
	}
}

const char* valueSpaceName(ValueSpace space)
{
	// Indexed by the enum's value, so the names must stay in ValueSpace order.
	static const char* const names[] = {"integer", "decimal", "rational", "real", "double", "float", "boolean",
		"string", "language-tagged string", "anyURI", "hexBinary", "base64Binary", "dateTime", "dateTime without time zone",
		"XMLLiteral"};
	return names[static_cast<int>(space)];
}

mpq_class DataValue::spaceKey() const
{
	if (keyKindOf(space) != KeyKind::Length)
		return key;
	// Binaries hold raw octets in text, so each byte counts.
	if (space == ValueSpace::HexBinary || space == ValueSpace::Base64Binary)
		return mpq_class(static_cast<unsigned long>(text.size()));
	return mpq_class(static_cast<unsigned long>(utf8Length(text)));
}

bool DataValue::operator==(const DataValue& other) const
{
	return space == other.space && key == other.key && text == other.text && lang == other.lang;
}

bool DataValue::operator<(const DataValue& other) const
{
	if (space != other.space)
		return space < other.space;
	// Text values made by ofText() keep key 0, so they fall through to text and lang.
	if (key != other.key)
		return key < other.key;
	if (text != other.text)
		return text < other.text;
	return lang < other.lang;
}

std::string DataValue::toString() const
{
	std::ostringstream o;
	switch (keyKindOf(space))
	{
	case KeyKind::Length:
		o << '"' << text << '"';
		if (!lang.empty())
			o << '@' << lang;
		break;
	default:
		if (space == ValueSpace::Double)
			o << doubleOfCode(key.get_num().get_si());
		else if (space == ValueSpace::Float)
			o << floatOfCode(key.get_num().get_si());
		else if (space == ValueSpace::Boolean)
			o << (key == 0 ? "false" : "true");
		else
			o << key.get_str();
	}
	o << " (" << valueSpaceName(space) << ')';
	return o.str();
}

DataValue DataValue::number(const mpq_class& v)
{
	DataValue d;
	d.space = numberSpaceOf(v);
	d.key = v;
	d.key.canonicalize();
	return d;
}

DataValue DataValue::doubleValue(double v)
{
	DataValue d;
	d.space = ValueSpace::Double;
	// The code can need more bits than long has on some platforms, so it goes to GMP as decimal
	// text.
	d.key = mpq_class(mpz_class(std::to_string(doubleCode(v))));
	return d;
}

DataValue DataValue::floatValue(float v)
{
	DataValue d;
	d.space = ValueSpace::Float;
	d.key = mpq_class(static_cast<long>(floatCode(v)));
	return d;
}

DataValue DataValue::boolean(bool v)
{
	DataValue d;
	d.space = ValueSpace::Boolean;
	d.key = v ? 1 : 0;
	return d;
}

DataValue DataValue::ofText(ValueSpace space, const std::string& text, const std::string& lang)
{
	DataValue d;
	d.space = space;
	d.text = text;
	d.lang = lang;
	return d;
}

DataValue DataValue::dateTime(const mpq_class& seconds, bool withZone)
{
	DataValue d;
	d.space = withZone ? ValueSpace::DateTime : ValueSpace::LocalDateTime;
	d.key = seconds;
	return d;
}

// V must be in lowest terms, as its denominator decides.
ValueSpace numberSpaceOf(const mpq_class& v)
{
	mpz_class den = v.get_den();
	if (den == 1)
		return ValueSpace::Integer;
	// A fraction is a finite decimal when its denominator has no prime factor but 2 and 5: 3/40
	// strips 40 down to 1 and is Decimal, 1/6 leaves 3 and is Rational.
	for (unsigned long p : {2UL, 5UL})
		while (mpz_divisible_ui_p(den.get_mpz_t(), p))
			den /= p;
	return den == 1 ? ValueSpace::Decimal : ValueSpace::Rational;
}

namespace
{
template<class Bits>
std::int64_t codeOfBits(Bits bits, int width)
{
	// IEEE bits are sign and magnitude, so negative patterns grow the wrong way; -magnitude - 1
	// reverses them and keeps the zeros apart: +0 gets 0, -0 gets -1.
	const Bits sign = Bits(1) << (width - 1);
	const std::int64_t magnitude = static_cast<std::int64_t>(bits & ~sign);
	return (bits & sign) ? -magnitude - 1 : magnitude;
}

template<class Bits>
Bits bitsOfCode(std::int64_t code, int width)
{
	const Bits sign = Bits(1) << (width - 1);
	// Undoes codeOfBits(): code -1 gives magnitude 0 with the sign bit, which is -0.
	return code < 0 ? static_cast<Bits>(-(code + 1)) | sign : static_cast<Bits>(code);
}
}

std::int64_t doubleCode(double v)
{
	if (std::isnan(v))	// every NaN is one value, just above +INF
		return doubleCodeLimit() + 1;
	std::uint64_t bits;
	std::memcpy(&bits, &v, sizeof bits);
	return codeOfBits<std::uint64_t>(bits, 64);
}

std::int64_t floatCode(float v)
{
	if (std::isnan(v))
		return floatCodeLimit() + 1;
	std::uint32_t bits;
	std::memcpy(&bits, &v, sizeof bits);
	return codeOfBits<std::uint32_t>(bits, 32);
}

double doubleOfCode(std::int64_t code)
{
	const std::uint64_t bits = bitsOfCode<std::uint64_t>(code, 64);
	double v;
	std::memcpy(&v, &bits, sizeof v);
	return v;
}

float floatOfCode(std::int64_t code)
{
	const std::uint32_t bits = bitsOfCode<std::uint32_t>(code, 32);
	float v;
	std::memcpy(&v, &bits, sizeof v);
	return v;
}

// The limit is the code of +INF; that of -INF is -limit - 1, because negative codes are shifted by
// one.
std::int64_t doubleCodeLimit() { return 0x7FF0000000000000LL; }
std::int64_t floatCodeLimit() { return 0x7F800000LL; }

std::size_t utf8Length(const std::string& text)
{
	std::size_t n = 0;
	// Bytes of the form 10xxxxxx continue a character and are skipped, so a two-byte letter counts
	// once.
	for (unsigned char c : text)
		if ((c & 0xC0) != 0x80)
			++n;
	return n;
}
