#include "JavaText.h"

#include <cstdint>

#include "StringAutomaton.h"

namespace
{
	bool isHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
	bool isLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

	/// length of the UTF-8 sequence at S (N bytes left), or 0 when it is no
	/// shortest-form sequence of a value up to U+10FFFF; three-byte
	/// surrogates are taken (they are what a lone surrogate became)
	size_t utf8Sequence(const unsigned char* s, size_t n, uint32_t& code)
	{
		unsigned char c = s[0];
		size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
		if (len == 0 || len > n)
			return 0;
		code = len == 1 ? c : c & (0x7F >> len);
		for (size_t i = 1; i < len; ++i)
		{
			if ((s[i] & 0xC0) != 0x80)
				return 0;
			code = (code << 6) | (s[i] & 0x3F);
		}
		static const uint32_t least[] = { 0, 0, 0x80, 0x800, 0x10000 };
		if (code < least[len] || code > 0x10FFFF)
			return 0;
		return len;
	}
}

std::string utf16ToUtf8(const jchar* units, size_t n)
{
	std::string out;
	out.reserve(n);
	for (size_t i = 0; i < n; ++i)
	{
		uint32_t u = units[i];
		if (isHighSurrogate(u) && i + 1 < n && isLowSurrogate(units[i + 1]))
		{
			u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
			++i;
		}
		appendUtf8(out, u);
	}
	return out;
}

std::vector<jchar> utf8ToUtf16(const std::string& text)
{
	std::vector<jchar> units;
	units.reserve(text.size());
	const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
	const size_t n = text.size();
	for (size_t i = 0; i < n;)
	{
		uint32_t code = 0;
		size_t len = utf8Sequence(s + i, n - i, code);
		if (len == 0)
		{
			code = s[i];	// a stray byte: its Latin-1 character
			len = 1;
		}
		if (code >= 0x10000)
		{
			code -= 0x10000;
			units.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
			units.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
		}
		else
			units.push_back(static_cast<jchar>(code));
		i += len;
	}
	return units;
}
