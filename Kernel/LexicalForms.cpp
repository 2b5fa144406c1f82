/*
 * Checks the text of literals against their datatype's grammar and builds DataValue objects from
 * what passes. The numeric and date functions strip outer white space with collapsed(), test the
 * grammar by position with the digit-counting helpers, and convert only afterwards, so the
 * conversions get well-formed text. Integers, decimals, rationals and date-times are computed
 * exactly with GMP, while doubles and floats are rounded by the C library. XML content is replayed
 * through expat callbacks that append to one Canonical object. No mutable state is shared between
 * calls, so the functions may be called in any order.
 */
#include "LexicalForms.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

#include <expat.h>

#include "globaldef.h"

namespace
{
bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Counts digits rather than returning an end position; a POS at or past the end gives 0, so
// callers need no bounds check of their own.
std::size_t digitsFrom(const std::string& t, std::size_t pos)
{
	std::size_t k = pos;
	while (k < t.size() && isDigit(t[k]))
		++k;
	return k - pos;
}

/// [+-]?D+(.D*)?|[+-]?.D+ from POS; the end, or npos when absent
std::size_t decimalEnd(const std::string& t, std::size_t pos)
{
	if (pos < t.size() && (t[pos] == '+' || t[pos] == '-'))
		++pos;
	const std::size_t whole = digitsFrom(t, pos);
	pos += whole;
	std::size_t fraction = 0;
	if (pos < t.size() && t[pos] == '.')
	{
		fraction = digitsFrom(t, pos + 1);
		pos += 1 + fraction;
	}
	// At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "+" do
	// not. For "12.5e3" the result is 4, the index of the exponent letter.
	return whole + fraction == 0 ? std::string::npos : pos;
}

/// the exact value of a decimal text known to be well-formed
mpq_class decimalValue(const std::string& t)
{
	// The point is dropped and the digits after it are counted, so "-1.50" gives digits 150 and
	// scale 2, then -150/100, reduced to -3/2.
	std::string digits;
	std::size_t scale = 0;
	bool afterPoint = false;
	for (char c : t)
	{
		if (c == '.')
			afterPoint = true;
		else if (isDigit(c))
		{
			digits += c;
			if (afterPoint)
				++scale;
		}
	}
	// The base is given explicitly because GMP's default would read a leading zero as octal.
	mpz_class num(digits.empty() ? "0" : digits, 10);
	if (!t.empty() && t[0] == '-')
		num = -num;
	mpz_class den;
	mpz_ui_pow_ui(den.get_mpz_t(), 10, scale);
	mpq_class v(num, den);
	// GMP expects fractions in lowest terms; without this, 150/100 and 3/2 would not compare
	// equal.
	v.canonicalize();
	return v;
}

bool isLangTag(const std::string& tag)
{
	// [a-zA-Z]{1,8}(-[a-zA-Z0-9]{1,8})*
	std::size_t k = 0, n = 0;
	bool first = true;
	// K runs one past the last character so that the end of the text closes the last subtag just
	// as a hyphen does. An empty tag or a trailing hyphen therefore fails on n == 0.
	for (; k <= tag.size(); ++k)
	{
		if (k == tag.size() || tag[k] == '-')
		{
			if (n == 0 || n > 8)
				return false;
			first = false;
			n = 0;
			continue;
		}
		const unsigned char c = static_cast<unsigned char>(tag[k]);
		// Digits are allowed only after the first subtag: "de-1996" passes, "1996-de" does not.
		if (!(std::isalpha(c) || (!first && std::isdigit(c))))
			return false;
		++n;
	}
	return true;
}

std::string lowerCase(std::string s)
{
	for (char& c : s)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return s;
}

// --- date-times ---

bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// M must already be within 1 to 12, since it indexes the table.
int daysInMonth(long long y, int m)
{
	static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

/// days from 1970-01-01 to Y-M-D (proleptic Gregorian; year 0 is 1 BCE)
long long daysFromCivil(long long y, int m, int d)
{
	// Counting years from March puts the leap day at the end of the year, so January and February
	// belong to the year before. For 1970-01-01 this gives year 1969, era 4, yoe 369, doy 306 and
	// doe 135080; 4 * 146097 + 135080 - 719468 is 0.
	y -= m <= 2;
	// Division truncates toward zero, so negative years are shifted first to round down; yoe then
	// stays within 0 to 399.
	const long long era = (y >= 0 ? y : y - 399) / 400;
	const long long yoe = y - era * 400;
	const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
	const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
	return era * 146097 + doe - 719468;
}

// Reads exactly N digits and leaves OUT alone on failure. Further digits after them are not
// refused here; the caller's test of the next separator does that.
bool fixedDigits(const std::string& t, std::size_t pos, std::size_t n, int& out)
{
	if (pos + n > t.size() || digitsFrom(t, pos) < n)
		return false;
	out = std::stoi(t.substr(pos, n));
	return true;
}
}

namespace lexical
{
std::string collapsed(const std::string& text)
{
	std::size_t b = 0, e = text.size();
	while (b < e && isXmlSpace(text[b]))
		++b;
	while (e > b && isXmlSpace(text[e - 1]))
		--e;
	return text.substr(b, e - b);
}

std::optional<DataValue> integer(const std::string& text)
{
	const std::string t = collapsed(text);
	std::size_t pos = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
	// The first test refuses an empty text and a lone sign, the second any character after the
	// sign that is not a digit.
	if (pos == t.size() || digitsFrom(t, pos) != t.size() - pos)
		return std::nullopt;
	return DataValue::number(decimalValue(t));
}

std::optional<DataValue> decimal(const std::string& text)
{
	const std::string t = collapsed(text);
	// A missing number gives npos, which never equals the size, so an empty text is refused as
	// well.
	if (decimalEnd(t, 0) != t.size())
		return std::nullopt;
	return DataValue::number(decimalValue(t));
}

std::optional<DataValue> rational(const std::string& text)
{
	const std::string t = collapsed(text);
	const std::size_t slash = t.find('/');
	if (slash == std::string::npos)
		return std::nullopt;
	std::optional<DataValue> num = integer(t.substr(0, slash));
	const std::string denText = t.substr(slash + 1);
	// The denominator takes digits only, so the sign can stand only on the numerator.
	if (!num || denText.empty() || digitsFrom(denText, 0) != denText.size())
		return std::nullopt;
	const mpz_class den(denText, 10);
	// GMP division by zero would abort the program, so zero is refused first.
	if (den == 0)
		return std::nullopt;
	// The quotient is in lowest terms: "6/4" has the same value as the decimal "1.5".
	return DataValue::number(num->key / mpq_class(den));
}

namespace
{
/// the text of an XSD float or double, cleaned for strtod; nullopt when ill-formed
std::optional<std::string> floatingText(const std::string& text)
{
	const std::string t = collapsed(text);
	// These spellings are case-sensitive and are matched whole; strtod's other forms, such as
	// hexadecimal or "infinity", fail the decimal check below.
	if (t == "INF" || t == "+INF" || t == "-INF" || t == "NaN")
		return t;
	std::size_t end = decimalEnd(t, 0);
	if (end == std::string::npos)
		return std::nullopt;
	if (end < t.size() && (t[end] == 'e' || t[end] == 'E'))
	{
		std::size_t k = end + 1;
		if (k < t.size() && (t[k] == '+' || t[k] == '-'))
			++k;
		const std::size_t n = digitsFrom(t, k);
		// An exponent letter needs at least one digit after it, so "1e" and "1e+" are refused.
		if (n == 0)
			return std::nullopt;
		end = k + n;
	}
	if (end != t.size())
		return std::nullopt;
	return t;
}
}

std::optional<DataValue> doubleValue(const std::string& text)
{
	std::optional<std::string> t = floatingText(text);
	if (!t)
		return std::nullopt;
	if (*t == "NaN")
		return DataValue::doubleValue(std::nan(""));
	// A numeric text has no letters but the exponent's, so finding "INF" means one of the three
	// infinity spellings.
	if (t->find("INF") != std::string::npos)
		return DataValue::doubleValue((*t)[0] == '-' ? -HUGE_VAL : HUGE_VAL);
	// A number too large for a double comes back from strtod as infinity, not as a failure.
	return DataValue::doubleValue(std::strtod(t->c_str(), nullptr));
}

std::optional<DataValue> floatValue(const std::string& text)
{
	std::optional<std::string> t = floatingText(text);
	if (!t)
		return std::nullopt;
	if (*t == "NaN")
		return DataValue::floatValue(std::nanf(""));
	if (t->find("INF") != std::string::npos)
		return DataValue::floatValue((*t)[0] == '-' ? -HUGE_VALF : HUGE_VALF);
	// Converted straight to float, because going through double could round twice.
	return DataValue::floatValue(std::strtof(t->c_str(), nullptr));
}

std::optional<DataValue> boolean(const std::string& text)
{
	const std::string t = collapsed(text);
	if (t == "true" || t == "1")
		return DataValue::boolean(true);
	if (t == "false" || t == "0")
		return DataValue::boolean(false);
	return std::nullopt;
}

std::optional<DataValue> hexBinary(const std::string& text)
{
	const std::string t = collapsed(text);
	if (t.size() % 2 != 0)
		return std::nullopt;
	std::string octets;
	for (std::size_t k = 0; k < t.size(); k += 2)
	{
		// Both characters are checked before std::stoi, which would otherwise throw or accept a
		// sign. Upper and lower case digits give the same octet.
		if (!std::isxdigit(static_cast<unsigned char>(t[k])) || !std::isxdigit(static_cast<unsigned char>(t[k + 1])))
			return std::nullopt;
		octets += static_cast<char>(std::stoi(t.substr(k, 2), nullptr, 16));
	}
	return DataValue::ofText(ValueSpace::HexBinary, octets);
}

std::optional<DataValue> base64Binary(const std::string& text)
{
	static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string t;
	// White space is dropped everywhere, not just at the ends, so the groups of four are counted
	// on what remains.
	for (char c : text)
		if (c != ' ' && !isXmlSpace(c))
			t += c;
	if (t.size() % 4 != 0)
		return std::nullopt;
	std::string octets;
	for (std::size_t k = 0; k < t.size(); k += 4)
	{
		unsigned long group = 0;
		int pads = 0;
		for (std::size_t j = 0; j < 4; ++j)
		{
			const char c = t[k + j];
			if (c == '=')
			{
				// padding only at the very end, at most two
				if (k + 4 != t.size() || j < 2)
					return std::nullopt;
				++pads;
				group <<= 6;
				continue;
			}
			const std::size_t idx = alphabet.find(c);
			// Once a pad has been seen, only pads may follow within the group.
			if (idx == std::string::npos || pads > 0)
				return std::nullopt;
			group = (group << 6) | idx;
		}
		// Four characters carry 24 bits, and each pad removes one octet. "TWE=" gives the group
		// 0x4D6100 with one pad, so only 0x4D and 0x61 are written.
		octets += static_cast<char>((group >> 16) & 0xFF);
		if (pads < 2)
			octets += static_cast<char>((group >> 8) & 0xFF);
		if (pads < 1)
			octets += static_cast<char>(group & 0xFF);
	}
	return DataValue::ofText(ValueSpace::Base64Binary, octets);
}

// Walks the text once with POS at the next unread part, then returns seconds since
// 1970-01-01T00:00:00 as an exact fraction, together with whether a zone was given.
std::optional<DataValue> dateTime(const std::string& text, bool requireZone)
{
	// -?YYYY-MM-DDThh:mm:ss(.s+)?(Z|(+|-)hh:mm)?
	const std::string t = collapsed(text);
	std::size_t pos = 0;
	const bool negative = !t.empty() && t[0] == '-';
	if (negative)
		++pos;
	const std::size_t yearDigits = digitsFrom(t, pos);
	// A year has at least four digits, and a longer one may not start with zero: "0044" passes,
	// "02024" does not.
	if (yearDigits < 4 || (yearDigits > 4 && t[pos] == '0'))
		return std::nullopt;
	// Thrown before the rest of the text is checked; the limit also keeps std::stoll and the day
	// count within range.
	if (yearDigits > 12)
		throw EKerrow("date-times with years of more than 12 digits are not supported");
	long long year = std::stoll(t.substr(pos, yearDigits));
	if (negative)
		year = -year;
	pos += yearDigits;
	int month, day, hour, minute, second;
	if (pos >= t.size() || t[pos] != '-' || !fixedDigits(t, pos + 1, 2, month) || pos + 3 >= t.size()
		|| t[pos + 3] != '-' || !fixedDigits(t, pos + 4, 2, day))
		return std::nullopt;
	pos += 6;
	if (pos >= t.size() || t[pos] != 'T' || !fixedDigits(t, pos + 1, 2, hour) || pos + 3 >= t.size()
		|| t[pos + 3] != ':' || !fixedDigits(t, pos + 4, 2, minute) || pos + 6 >= t.size() || t[pos + 6] != ':'
		|| !fixedDigits(t, pos + 7, 2, second))
		return std::nullopt;
	pos += 9;
	mpq_class fraction = 0;
	if (pos < t.size() && t[pos] == '.')
	{
		const std::size_t n = digitsFrom(t, pos + 1);
		if (n == 0)
			return std::nullopt;
		fraction = decimalValue("0." + t.substr(pos + 1, n));
		pos += 1 + n;
	}
	// The month is tested first because daysInMonth indexes its table with it. A second of 60 is
	// refused.
	if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || minute > 59 || second > 59)
		return std::nullopt;
	// Hour 24 is allowed only as 24:00:00, and the sum below turns it into midnight of the next
	// day.
	if (hour > 24 || (hour == 24 && (minute != 0 || second != 0 || fraction != 0)))
		return std::nullopt;
	bool withZone = false;
	long offsetMinutes = 0;
	if (pos < t.size())
	{
		withZone = true;
		if (t[pos] == 'Z')
			++pos;
		else
		{
			int zh, zm;
			// The offset may be at most 14 hours either way: "+14:00" passes, "+14:01" does not.
			if ((t[pos] != '+' && t[pos] != '-') || !fixedDigits(t, pos + 1, 2, zh) || pos + 3 >= t.size()
				|| t[pos + 3] != ':' || !fixedDigits(t, pos + 4, 2, zm) || zm > 59 || zh * 60 + zm > 14 * 60)
				return std::nullopt;
			offsetMinutes = (t[pos] == '-' ? -1 : 1) * (zh * 60 + zm);
			pos += 6;
		}
	}
	if (pos != t.size() || (requireZone && !withZone))
		return std::nullopt;
	const long long days = daysFromCivil(year, month, day);
	// The offset is subtracted to reach UTC: 1970-01-01T02:00:00+02:00 gives 0. Without a zone the
	// offset is 0 and the local time is counted as it stands. The day count goes through a string
	// because GMP's C++ classes have no constructor from long long.
	mpq_class seconds = mpq_class(mpz_class(std::to_string(days))) * 86400
		+ mpq_class(hour * 3600L + minute * 60L + second - offsetMinutes * 60L) + fraction;
	return DataValue::dateTime(seconds, withZone);
}

// The text is not collapsed here: outer white space is part of a string's value.
std::optional<DataValue> plainString(const std::string& text)
{
	return DataValue::ofText(ValueSpace::String, text);
}

std::optional<DataValue> plainLiteral(const std::string& text)
{
	// The last '@' separates the tag, so the text may itself contain one: "a@b@en" is "a@b" with
	// the tag "en". Nothing after the '@' means a string without a tag.
	const std::size_t at = text.rfind('@');
	if (at == std::string::npos)
		return std::nullopt;
	if (at + 1 == text.size())
		return DataValue::ofText(ValueSpace::String, text.substr(0, at));
	return langString(text.substr(0, at), text.substr(at + 1));
}

namespace
{
// Escapes what a parser would otherwise change or misread. Tabs and line feeds become references
// only in attributes, where parsing would turn them into spaces; a carriage return is escaped in
// both places because parsers normalise line ends.
void escapeInto(std::string& out, const char* s, int n, bool attribute)
{
	for (int k = 0; k < n; ++k)
	{
		const char c = s[k];
		switch (c)
		{
		case '&': out += "&amp;"; break;
		case '<': out += "&lt;"; break;
		case '>': out += attribute ? ">" : "&gt;"; break;
		case '"': out += attribute ? "&quot;" : "\""; break;
		case '\t': out += attribute ? "&#x9;" : "\t"; break;
		case '\n': out += attribute ? "&#xA;" : "\n"; break;
		case '\r': out += "&#xD;"; break;
		default: out += c;
		}
	}
}

// The expat callbacks and their shared state: SELF is the Canonical passed as user data, and DEPTH
// counts open elements so that the wrapper added by xmlLiteral stays out of OUT.
struct Canonical
{
	std::string out;
	int depth = 0;

	static void start(void* self, const XML_Char* name, const XML_Char** atts)
	{
		auto* c = static_cast<Canonical*>(self);
		if (c->depth++ == 0)
			return;	// the wrapper
		// Expat passes names and values alternately, ended by a null; the map orders them by name
		// so that their order in the source does not matter.
		std::map<std::string, std::string> sorted;
		for (int k = 0; atts[k] != nullptr; k += 2)
			sorted[atts[k]] = atts[k + 1];
		c->out += '<';
		c->out += name;
		for (const auto& [n, v] : sorted)
		{
			c->out += ' ' + n + "=\"";
			escapeInto(c->out, v.data(), static_cast<int>(v.size()), true);
			c->out += '"';
		}
		c->out += '>';
	}
	static void end(void* self, const XML_Char* name)
	{
		auto* c = static_cast<Canonical*>(self);
		if (--c->depth == 0)
			return;
		c->out += "</";
		c->out += name;
		c->out += '>';
	}
	// Expat may deliver one run of text in several pieces, and S is not null-terminated; appending
	// N characters at a time joins them.
	static void text(void* self, const XML_Char* s, int n)
	{
		escapeInto(static_cast<Canonical*>(self)->out, s, n, false);
	}
	static void instruction(void* self, const XML_Char* target, const XML_Char* data)
	{
		auto* c = static_cast<Canonical*>(self);
		c->out += std::string("<?") + target + (*data ? " " : "") + data + "?>";
	}
};
}

std::optional<DataValue> xmlLiteral(const std::string& text)
{
	XML_Parser parser = XML_ParserCreate("UTF-8");
	if (parser == nullptr)
		return std::nullopt;
	Canonical c;
	XML_SetUserData(parser, &c);
	XML_SetElementHandler(parser, Canonical::start, Canonical::end);
	XML_SetCharacterDataHandler(parser, Canonical::text);
	XML_SetProcessingInstructionHandler(parser, Canonical::instruction);
	// Expat wants exactly one root element, so the wrapper lets plain text, several elements or an
	// empty text be parsed.
	const std::string document = "<kerrow-literal>" + text + "</kerrow-literal>";
	// The final argument marks the input as complete, so an element left open is an error.
	const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
	XML_ParserFree(parser);
	if (!ok)
		return std::nullopt;
	return DataValue::ofText(ValueSpace::XMLLiteral, c.out);
}

std::optional<DataValue> langString(const std::string& text, const std::string& tag)
{
	if (!isLangTag(tag))
		return std::nullopt;
	// Lower-casing the tag makes "en-GB" and "en-gb" the same value; the text is kept unchanged.
	return DataValue::ofText(ValueSpace::LangString, text, lowerCase(tag));
}
}
