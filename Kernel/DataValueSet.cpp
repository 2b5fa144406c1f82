/*
 * Represents sets of data values, one part per value space, and computes their intersection,
 * complement, union, equality and size. A part is either an automaton over texts or a set of key
 * intervals plus a list of flipped values, whose membership is the opposite of what the intervals
 * say. A part with an automaton is read through it alone, and when only one side of an operation
 * has one, the other side is converted. Counting and listing stop at a caller's limit, since a set
 * may be infinite.
 */
#include "DataValueSet.h"

#include "StringAutomaton.h"
#include "XsdRegex.h"

namespace
{
// Must equal the sum of the range sizes in nthXmlChar(): 2 + 1 + 55264 + 8190 + 1048576.
constexpr long xmlCharCount = 1112033;	// the characters XML allows

IntervalSet closedRange(const mpq_class& lo, const mpq_class& hi)
{
	return IntervalSet::range(true, IntervalSet::below(lo, true), IntervalSet::below(hi, true));
}

/// the code point of the N-th XML character
unsigned long nthXmlChar(unsigned long n)
{
	static const unsigned long starts[][2] = {{0x9, 2}, {0xD, 1}, {0x20, 0xD7FF - 0x20 + 1},
		{0xE000, 0xFFFD - 0xE000 + 1}, {0x10000, 0x100000}};
	for (const auto& r : starts)
	{
		if (n < r[1])
			return r[0] + n;
		n -= r[1];
	}
	return 0x10FFFF;
}

bool isBinary(ValueSpace s) { return s == ValueSpace::HexBinary || s == ValueSpace::Base64Binary; }

/// the INDEX-th text of LENGTH characters (octets for binaries)
std::string nthText(ValueSpace s, unsigned long length, unsigned long index)
{
	// INDEX is read as a number in this base, lowest digit first, so indexes below base^length
	// give distinct texts: for two octets, 258 gives the bytes 2 and 1.
	const unsigned long base = isBinary(s) ? 256 : xmlCharCount;
	std::string out;
	for (unsigned long k = 0; k < length; ++k)
	{
		const unsigned long digit = index % base;
		index /= base;
		if (isBinary(s))
			out += static_cast<char>(digit);
		else
			appendUtf8(out, static_cast<std::uint32_t>(nthXmlChar(digit)));
	}
	return out;
}

DataValue valueOfKey(ValueSpace s, const mpq_class& key)
{
	DataValue v;
	v.space = s;
	v.key = key;
	return v;
}
}

namespace
{
/// a language-tagged string is the text "TEXT@tag" of an automaton: the
/// tag has no '@', so the last one splits it
const char* const langTagPattern = "[a-z]{1,8}(-[a-z0-9]{1,8})*";

std::string langText(const DataValue& v) { return v.text + "@" + v.lang; }

/// the tagged strings whose text has a length in KEYS
StringAutomaton langStringsOfLengths(const IntervalSet& keys)
{
	StringAutomaton a = StringAutomaton::none();
	for (const IntervalSet::Interval& i : keys.intervals())
	{
		// The lower end must be finite, which keyRange() ensures by clipping. Keys 2 to 5 give the
		// quantifier {2,5}, and keys from 2 without an upper end give {2,}.
		const std::string lo = i.lo.value.get_num().get_str();
		const std::string hi = i.hi.infinite ? "" : i.hi.value.get_num().get_str();
		a = a.unite(xsdRegex("(.|\\n|\\r){" + lo + "," + hi + "}@" + langTagPattern));
	}
	return a;
}

const StringAutomaton& allLangStrings()
{
	static const StringAutomaton a = xsdRegex(std::string("(.|\\n|\\r)*@") + langTagPattern);
	return a;
}
}

DataValueSet DataValueSet::langStrings(const StringAutomaton& a)
{
	// The intersection drops strings without a proper tag, so someValues() can rely on an '@' to
	// split at.
	return texts(ValueSpace::LangString, a.intersect(allLangStrings()));
}

StringAutomaton DataValueSet::automatonOf(const Part& p)
{
	if (p.automaton)
		return *p.automaton;
	StringAutomaton a = StringAutomaton::none();
	// Mirrors contains(): the lengths are united first, then each flipped text is toggled in or
	// out by a symmetric difference.
	for (const IntervalSet::Interval& i : p.keys.intervals())
		a = a.unite(StringAutomaton::lengths(i.lo.value.get_num().get_si(), i.hi.infinite ? -1 : i.hi.value.get_num().get_si()));
	for (const DataValue& v : p.flipped)
		a = a.symmetricDifference(StringAutomaton::single(v.text));
	return a;
}

DataValueSet DataValueSet::texts(ValueSpace s, const StringAutomaton& a)
{
	DataValueSet d;
	d.part(s).automaton = std::make_shared<const StringAutomaton>(a);
	return d;
}

DataValueSet::DataValueSet()
{
	for (int k = 0; k < valueSpaceCount; ++k)
		parts[k].keys = IntervalSet(keyKindOf(static_cast<ValueSpace>(k)) != KeyKind::Number);
	// tagged strings are always an automaton; none at first
	static const auto noLangStrings = std::make_shared<const StringAutomaton>(StringAutomaton::none());
	part(ValueSpace::LangString).automaton = noLangStrings;
}

IntervalSet DataValueSet::spaceKeys(ValueSpace s)
{
	switch (s)
	{
	case ValueSpace::Double:	// NaN has the code just above +INF
		return closedRange(mpq_class(mpz_class(std::to_string(-doubleCodeLimit() - 1))),
			mpq_class(mpz_class(std::to_string(doubleCodeLimit() + 1))));
	case ValueSpace::Float:
		return closedRange(mpq_class(-floatCodeLimit() - 1), mpq_class(floatCodeLimit() + 1));
	case ValueSpace::Boolean:
		return closedRange(0, 1);
	default:
		break;
	}
	if (keyKindOf(s) == KeyKind::Length)
		return IntervalSet::range(true, IntervalSet::below(0, true), IntervalSet::unbounded());
	// Each Number space takes the whole line, so the keys of Decimal also cover integers;
	// regionCount() and regionValues() sort out such points with numberSpaceOf().
	return IntervalSet::all(keyKindOf(s) == KeyKind::Discrete);
}

DataValueSet DataValueSet::allValues()
{
	DataValueSet d;
	for (int k = 0; k < valueSpaceCount; ++k)
		d.parts[k].keys = spaceKeys(static_cast<ValueSpace>(k));
	d.part(ValueSpace::LangString).automaton = std::make_shared<const StringAutomaton>(allLangStrings());
	return d;
}

DataValueSet DataValueSet::wholeSpace(ValueSpace s)
{
	return keyRange(s, spaceKeys(s));
}

DataValueSet DataValueSet::single(const DataValue& v)
{
	if (v.space == ValueSpace::LangString)
		return texts(v.space, StringAutomaton::single(langText(v)));
	DataValueSet d;
	// The keys stay empty and the flipped value becomes the only member; a key point would admit
	// every text of that length.
	if (keyKindOf(v.space) == KeyKind::Length)
		d.part(v.space).flipped.insert(v);
	else
		d.part(v.space).keys = IntervalSet::point(v.key, keyKindOf(v.space) == KeyKind::Discrete);
	return d;
}

DataValueSet DataValueSet::keyRange(ValueSpace s, const IntervalSet& keys)
{
	if (s == ValueSpace::LangString)
		return texts(s, langStringsOfLengths(keys.intersect(spaceKeys(s))));
	DataValueSet d;
	// Clipping keeps lengths from starting below 0 or at no lower end, which the loops over
	// intervals depend on.
	d.part(s).keys = keys.intersect(spaceKeys(s));
	return d;
}

bool DataValueSet::contains(const DataValue& v) const
{
	const Part& p = part(v.space);
	if (p.automaton)
		return p.automaton->contains(v.space == ValueSpace::LangString ? langText(v) : v.text);
	// A flipped value reverses the answer of the keys: with lengths 2 to 5, a flipped "abc" is out
	// and a flipped text of 9 characters is in.
	return p.keys.contains(v.spaceKey()) != (p.flipped.count(v) != 0);
}

std::size_t DataValueSet::regionCount(ValueSpace s, const IntervalSet& keys, std::size_t limit)
{
	switch (keyKindOf(s))
	{
	case KeyKind::Discrete:
		return keys.countUpTo(limit);
	case KeyKind::Number:
	{
		if (s == ValueSpace::Irrational)
			return keys.hasNonPointInterval() ? limit : 0;
		if (keys.hasNonPointInterval())
			return limit;
		std::size_t n = 0;
		for (const mpq_class& p : keys.points())
			if (s == ValueSpace::DateTime || s == ValueSpace::LocalDateTime || numberSpaceOf(p) == s)
				++n;
		return std::min(n, limit);
	}
	case KeyKind::Length:
	{
		if (keys.empty())
			return 0;
		mpz_class total = 0;
		const unsigned long base = isBinary(s) ? 256 : xmlCharCount;
		for (const IntervalSet::Interval& i : keys.intervals())
		{
			if (i.hi.infinite)
				return limit;
			for (mpz_class len = i.lo.value.get_num(); len <= i.hi.value.get_num(); ++len)
			{
				mpz_class n;
				// The exponent is cut at 64 because 256^64 already exceeds any size_t limit.
				// Length 0 adds 1, the empty text, so octet strings of lengths 0 and 1 number 1 +
				// 256 = 257.
				mpz_pow_ui(n.get_mpz_t(), mpz_class(base).get_mpz_t(), std::min<unsigned long>(len.get_ui(), 64));
				total += n;
				if (total >= limit)
					return limit;
			}
		}
		return total.get_ui();
	}
	}
	return limit;
}

std::vector<DataValue> DataValueSet::regionValues(ValueSpace s, const IntervalSet& keys, std::size_t limit)
{
	std::vector<DataValue> out;
	switch (keyKindOf(s))
	{
	case KeyKind::Discrete:
		for (const mpq_class& k : keys.firstIntegers(limit))
			out.push_back(valueOfKey(s, k));
		break;
	case KeyKind::Number:
		// Only isolated points are listed; dense intervals give nothing here and are left to
		// anyValue().
		for (const mpq_class& p : keys.points())
			if (out.size() < limit
				&& (s == ValueSpace::DateTime || s == ValueSpace::LocalDateTime || numberSpaceOf(p) == s))
				out.push_back(valueOfKey(s, p));
		break;
	case KeyKind::Length:
		// Shortest texts come first. An interval without an upper end still finishes, as each
		// length yields at least one text until the limit is reached.
		for (const IntervalSet::Interval& i : keys.intervals())
			for (unsigned long len = i.lo.value.get_num().get_ui(); out.size() < limit; ++len)
			{
				if (!i.hi.infinite && len > i.hi.value.get_num().get_ui())
					break;
				const std::size_t perLength = regionCount(s, closedRange(len, len), limit);
				for (unsigned long n = 0; n < perLength && out.size() < limit; ++n)
					out.push_back(DataValue::ofText(s, nthText(s, len, n)));
			}
		break;
	}
	return out;
}

std::size_t DataValueSet::countUpTo(std::size_t limit) const
{
	std::size_t total = 0;
	for (int k = 0; k < valueSpaceCount && total < limit; ++k)
	{
		const Part& p = parts[k];
		const ValueSpace s = static_cast<ValueSpace>(k);
		if (p.automaton)
		{
			total += p.automaton->countUpTo(limit);
			continue;
		}
		std::size_t inRegion = 0, outside = 0;
		for (const DataValue& v : p.flipped)
			(p.keys.contains(v.spaceKey()) ? inRegion : outside) += 1;
		// The limit is raised by the flipped values about to be subtracted. With limit 2 and three
		// such values, a region capped at 2 would wrap around at 2 - 3; capped at 5 it gives 2.
		const std::size_t region = regionCount(s, p.keys, limit + inRegion);
		total += region - inRegion + outside;
	}
	return std::min(total, limit);
}

std::vector<DataValue> DataValueSet::someValues(std::size_t limit) const
{
	std::vector<DataValue> out;
	for (int k = 0; k < valueSpaceCount && out.size() < limit; ++k)
	{
		const Part& p = parts[k];
		const ValueSpace s = static_cast<ValueSpace>(k);
		if (p.automaton)
		{
			for (const std::string& text : p.automaton->someStrings(limit - out.size()))
			{
				if (s != ValueSpace::LangString)
					out.push_back(DataValue::ofText(s, text));
				else
				{
					const std::size_t at = text.rfind('@');
					out.push_back(DataValue::ofText(s, text.substr(0, at), text.substr(at + 1)));
				}
			}
			continue;
		}
		for (const DataValue& v : p.flipped)
			if (!p.keys.contains(v.spaceKey()) && out.size() < limit)
				out.push_back(v);
		// Asks for extra values, because up to flipped.size() of them may be skipped.
		for (const DataValue& v : regionValues(s, p.keys, limit - out.size() + p.flipped.size()))
			if (p.flipped.count(v) == 0 && out.size() < limit)
				out.push_back(v);
	}
	return out;
}

std::optional<DataValue> DataValueSet::anyValue() const
{
	const std::vector<DataValue> some = someValues(1);
	if (!some.empty())
		return some.front();
	// dense ranges: points inside each interval, with halves and thirds for
	// the spaces of decimals and of other rationals
	for (int k = 0; k < valueSpaceCount; ++k)
	{
		const ValueSpace s = static_cast<ValueSpace>(k);
		const Part& p = parts[k];
		if (p.automaton || keyKindOf(s) != KeyKind::Number || s == ValueSpace::Irrational)
			continue;
		for (const IntervalSet::Interval& i : p.keys.intervals())
		{
			std::vector<mpq_class> tries;
			// A missing end is placed at distance 1 from the other, and a range without ends
			// becomes 0 to 1. There the first tries are 1/2 and 1/3, so Decimal takes 1/2 and
			// Rational takes 1/3.
			const mpq_class lo = i.lo.infinite ? (i.hi.infinite ? mpq_class(0) : i.hi.value - 1) : i.lo.value;
			const mpq_class hi = i.hi.infinite ? lo + 1 : i.hi.value;
			for (const mpq_class& width : { mpq_class(1, 2), mpq_class(1, 3), mpq_class(1, 10), mpq_class(1, 7) })
				tries.push_back(lo + (hi - lo) * width);
			tries.push_back(lo);
			tries.push_back(hi);
			for (mpq_class& t : tries)
			{
				t.canonicalize();
				const bool timeLine = s == ValueSpace::DateTime || s == ValueSpace::LocalDateTime;
				if (!timeLine && numberSpaceOf(t) != s)
					continue;
				const DataValue v = valueOfKey(s, t);
				if (contains(v))
					return v;
			}
		}
	}
	// Reaching this does not prove the set empty: one of irrational numbers alone ends here too,
	// as no value is built for them.
	return std::nullopt;
}

bool DataValueSet::meets(ValueSpace s) const
{
	DataValueSet only;
	only.part(s) = part(s);
	return !only.empty();
}

DataValueSet DataValueSet::intersect(const DataValueSet& other) const
{
	DataValueSet d;
	for (int k = 0; k < valueSpaceCount; ++k)
	{
		const Part& a = parts[k];
		const Part& b = other.parts[k];
		Part& r = d.parts[k];
		if (a.automaton || b.automaton)
		{
			r.automaton = std::make_shared<const StringAutomaton>(automatonOf(a).intersect(automatonOf(b)));
			continue;
		}
		r.keys = a.keys.intersect(b.keys);
		std::set<DataValue> candidates = a.flipped;
		candidates.insert(b.flipped.begin(), b.flipped.end());
		// The intersected keys can be wrong only at values flipped in either set, so just these
		// are tested. If lengths 2 to 5 without "abc" meet lengths 3 to 9, the keys become 3 to 5
		// and "abc" is flipped again to stay out.
		for (const DataValue& v : candidates)
			if ((contains(v) && other.contains(v)) != r.keys.contains(v.spaceKey()))
				r.flipped.insert(v);
	}
	return d;
}

DataValueSet DataValueSet::complement() const
{
	DataValueSet d;
	for (int k = 0; k < valueSpaceCount; ++k)
	{
		if (parts[k].automaton)
		{
			StringAutomaton c = parts[k].automaton->complement();
			// The plain complement also holds strings that are no tagged text, which must not
			// enter this part.
			if (static_cast<ValueSpace>(k) == ValueSpace::LangString)
				c = c.intersect(allLangStrings());
			d.parts[k].automaton = std::make_shared<const StringAutomaton>(c);
			continue;
		}
		d.parts[k].keys = parts[k].keys.complement().intersect(spaceKeys(static_cast<ValueSpace>(k)));
		// Complementing the keys already reverses the membership of flipped values too, so the
		// list is copied as it is.
		d.parts[k].flipped = parts[k].flipped;
	}
	return d;
}

DataValueSet DataValueSet::unite(const DataValueSet& other) const
{
	// De Morgan's law: the union is everything that is not outside both sets.
	return complement().intersect(other.complement()).complement();
}

bool DataValueSet::operator==(const DataValueSet& other) const
{
	for (int k = 0; k < valueSpaceCount; ++k)
	{
		// Converting both sides lets an automaton equal a part kept as keys and flipped values.
		if (parts[k].automaton || other.parts[k].automaton)
		{
			if (!automatonOf(parts[k]).sameAs(automatonOf(other.parts[k])))
				return false;
			continue;
		}
		if (!(parts[k].keys == other.parts[k].keys) || parts[k].flipped != other.parts[k].flipped)
			return false;
	}
	return true;
}
