/*
 * Orders and compares typed data values and turns integer text into a 64-bit number. Both
 * operators first assert that the two kinds match and then look at the one field that kind uses.
 */
#include "DataTypeComparator.h"

#include <cctype>
#include <limits>

#include "globaldef.h"

bool ComparableDT::operator<(const ComparableDT& other) const
{
	kr_assert(vType == other.vType);
	switch (vType)
	{
	case vkInteger: return longValue < other.longValue;
	case vkString: return strValue < other.strValue;
	case vkFloat: return floatValue < other.floatValue;
	default: kr_assert(0);
	}
	return false;
}

bool ComparableDT::operator==(const ComparableDT& other) const
{
	kr_assert(vType == other.vType);
	switch (vType)
	{
	case vkInteger: return longValue == other.longValue;
	case vkString: return strValue == other.strValue;
	case vkFloat: return floatValue == other.floatValue;
	default: kr_assert(0);
	}
	return false;
}

std::int64_t parseIntegerLiteral(const std::string& text)
{
	std::size_t i = 0;
	while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
		++i;
	bool negative = false;
	if (i < text.size() && (text[i] == '+' || text[i] == '-'))
		negative = text[i++] == '-';

	// accumulate the magnitude as unsigned so that INT64_MIN is reachable
	const std::uint64_t limit = negative
		? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
		: static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
	std::uint64_t magnitude = 0;
	for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
	{
		const unsigned digit = static_cast<unsigned>(text[i] - '0');
		// Rearranged form of magnitude * 10 + digit > limit, which could itself overflow. With the
		// positive limit 9223372036854775807 and magnitude 922337203685477580, a next digit 7
		// passes and 8 is refused.
		if (magnitude > (limit - digit) / 10)
			error("Integer data value '" + text + "' does not fit in 64 bits");
		magnitude = magnitude * 10 + digit;
	}

	if (!negative)
		return static_cast<std::int64_t>(magnitude);
	// Only a negative number gets here. 2^63 has no positive int64 counterpart to negate, so
	// INT64_MIN is returned directly.
	if (magnitude == limit)
		return std::numeric_limits<std::int64_t>::min();
	return -static_cast<std::int64_t>(magnitude);
}
