// A data value in the form comparisons need: an integer, a string or a float.
#ifndef KERROW_DATATYPECOMPARATOR_H
#define KERROW_DATATYPECOMPARATOR_H

#include <cstdint>
#include <string>

class ComparableDT
{
public:
	/// kinds of value (`vType`)
	enum ValueKind : std::int32_t { vkNone = 0, vkInteger = 1, vkString = 2, vkFloat = 3 };

protected:
	std::string strValue;
	/// 64 bits: integer literals beyond 32 bits are common in real ontologies
	std::int64_t longValue = 0;
	float floatValue = 0.0f;
	std::int32_t vType = vkNone;

public:
	ComparableDT() = default;
	explicit ComparableDT(std::int64_t value) : longValue(value), vType(vkInteger) {}
	explicit ComparableDT(const std::string& value) : strValue(value), vType(vkString) {}
	explicit ComparableDT(float value) : floatValue(value), vType(vkFloat) {}

	std::int32_t getType() const { return vType; }
	bool hasValue() const { return vType != vkNone; }
	bool isInteger() const { return vType == vkInteger; }
	std::int64_t getLongValue() const { return longValue; }
	float getFloatValue() const { return floatValue; }
	const std::string& getStrValue() const { return strValue; }

	/// both values must be of one kind (internal assertion otherwise)
	bool operator<(const ComparableDT& other) const;
	bool operator==(const ComparableDT& other) const;
	bool operator!=(const ComparableDT& other) const { return !(*this == other); }
	bool operator>(const ComparableDT& other) const { return other < *this; }
	bool operator<=(const ComparableDT& other) const { return !(other < *this); }
	bool operator>=(const ComparableDT& other) const { return !(*this < other); }
};

/// decimal integer in the manner of atoi (leading blanks, a sign, digits up to
/// the first non-digit; text without digits gives 0), but checked: a value
/// that does not fit 64 bits raises EKerrow instead of wrapping
std::int64_t parseIntegerLiteral(const std::string& text);

#endif
