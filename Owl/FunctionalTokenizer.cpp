/*
 * Turns a byte stream into tokens with one byte of lookahead. next() skips blanks and comments,
 * picks the token kind from the first byte and lets a read function fill the shared token_, which
 * the following call reuses. Bytes are looked at with peek(), which refills the block when it runs
 * out, and consumed with advance(), which also keeps the position and checks UTF-8. Errors go
 * through fail(), which throws, so reading does not resume after one.
 */
#include "FunctionalTokenizer.h"

#include "IriResolve.h"

#include <cstdio>
#include <cctype>
#include <cstring>
#include <string_view>

namespace owl {

namespace {

constexpr size_t kBlockBytes = size_t(1) << 16;

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// characters of keywords, abbreviated IRIs, blank-node labels and numbers
// (a table: the tokenizer asks once per byte)
struct NameChars {
	bool table[256] = {};
	constexpr NameChars() {
		// Bytes from 0x80 up count as name characters, so non-ASCII names pass here; advance()
		// checks their encoding.
		for (int c = 0x21; c < 256; ++c)
			table[c] = c != 0x7F;
		for (char c : std::string_view("()<>\"=^@#"))
			table[static_cast<unsigned char>(c)] = false;
	}
};
constexpr NameChars kNameChars;

// The end of input is -1, which would index before the table.
bool isNameChar(int c) { return c >= 0 && kNameChars.table[c]; }


std::string describe(int c) {
	char text[16];
	if (c > 0x20 && c < 0x7F)
		std::snprintf(text, sizeof text, "'%c'", c);
	else
		std::snprintf(text, sizeof text, "byte 0x%02X", unsigned(c));
	return text;
}

}  // namespace

FunctionalTokenizer::FunctionalTokenizer(std::istream& in, const std::string& source)
    : in_(in), source_(source), buffer_(kBlockBytes) {}

void FunctionalTokenizer::fail(SourcePos pos, const std::string& message) const {
	throw ReadError(source_, pos, message);
}

bool FunctionalTokenizer::refill() {
	if (eof_)
		return false;
	in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
	size_ = static_cast<size_t>(in_.gcount());
	at_ = 0;
	// A short last block still returns true; the end is noticed on the following read, which gets
	// nothing.
	if (size_ == 0) {
		eof_ = true;
		if (pending_ != 0)
			fail(sequenceStart_, "invalid UTF-8: the document ends inside a character");
		return false;
	}
	return true;
}

// Takes one byte per call and keeps its state in members, so a character may straddle two blocks.
// For E2 82 AC the code point grows 0x2, 0x82, 0x20AC while pending_ goes 2, 1, 0.
void FunctionalTokenizer::checkUtf8(unsigned char byte) {
	if (pending_ != 0) {
		if ((byte & 0xC0) != 0x80)
			fail(sequenceStart_, "invalid UTF-8: a character's byte sequence breaks off");
		codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
		// The value is complete only at the last byte. C0 80 decodes to 0, below the two-byte
		// minimum of 0x80, and is refused as overlong.
		if (--pending_ == 0 &&
		    (codePoint_ < minCodePoint_ || codePoint_ > 0x10FFFF ||
		     (codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF)))
			fail(sequenceStart_, "invalid UTF-8: overlong, surrogate or out-of-range character");
		return;
	}
	sequenceStart_ = here();
	if ((byte & 0xE0) == 0xC0) {
		pending_ = 1, codePoint_ = byte & 0x1F, minCodePoint_ = 0x80;
	} else if ((byte & 0xF0) == 0xE0) {
		pending_ = 2, codePoint_ = byte & 0x0F, minCodePoint_ = 0x800;
	} else if ((byte & 0xF8) == 0xF0) {
		pending_ = 3, codePoint_ = byte & 0x07, minCodePoint_ = 0x10000;
	} else {
		fail(sequenceStart_, "invalid UTF-8: " + describe(byte) + " cannot start a character");
	}
	// Counted at the lead byte; continuation bytes return earlier, so a character takes one
	// column.
	++column_;
}

// Call it only after peek() has returned a byte: nothing here checks that the block has one left.
void FunctionalTokenizer::advance() {
	unsigned char byte = static_cast<unsigned char>(buffer_[at_++]);
	if (byte < 0x80) {
		if (pending_ != 0)
			fail(sequenceStart_, "invalid UTF-8: a character's byte sequence breaks off");
		if (byte == '\n')
			++line_, column_ = 1;
		else
			++column_;
		return;
	}
	checkUtf8(byte);
}

void FunctionalTokenizer::skipBlanks() {
	for (int c = peek(); c != -1; c = peek()) {
		if (isBlank(c)) {
			advance();
		} else if (c == '#') {
			// Stops in front of the newline, which the outer loop then takes as a blank, or at the
			// end of the input.
			while (c != -1 && c != '\n') {
				advance();
				c = peek();
			}
		} else {
			return;
		}
	}
}

void FunctionalTokenizer::readIri(std::string& out) {
	SourcePos start = here();
	advance();  // '<'
	out.clear();
	for (;;) {
		int c = peek();
		if (c == -1)
			fail(start, "truncated document: an IRI '<' is never closed by '>'");
		if (c == '>')
			break;
		if (isForbiddenInIri(static_cast<unsigned char>(c)))
			fail(here(), "malformed IRI: " + describe(c) + " is not allowed in an IRI");
		if (out.size() >= maxNameBytes)
			fail(start, "malformed IRI: longer than " + std::to_string(maxNameBytes) + " bytes");
		out.push_back(static_cast<char>(c));
		advance();
	}
	advance();  // '>'
	// an absolute IRI starts with a scheme: a letter, then letters, digits, "+-.", then ':'
	size_t i = 0;
	auto isAlpha = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
	// For "http:" i stops at 4, on the ':'. A first character that is not a letter leaves i at 0,
	// which is refused below.
	if (!out.empty() && isAlpha(out[0]))
		for (i = 1; i < out.size() && (isAlpha(out[i]) || (out[i] >= '0' && out[i] <= '9') ||
		                               out[i] == '+' || out[i] == '-' || out[i] == '.');
		     ++i) {
		}
	if (i == 0 || i >= out.size() || out[i] != ':')
		fail(start, "malformed IRI <" + out + ">: not an absolute IRI (no scheme)");
}

// The result may be empty: next() has checked the first byte beforehand, and readLiteral refuses a
// datatype that has no ':'.
void FunctionalTokenizer::readName(std::string& out) {
	SourcePos start = here();
	out.clear();
	for (int c = peek(); c != -1 && isNameChar(c); c = peek()) {
		if (out.size() >= maxNameBytes)
			fail(start, "name longer than " + std::to_string(maxNameBytes) + " bytes");
		out.push_back(static_cast<char>(c));
		advance();
	}
}

void FunctionalTokenizer::readLiteral() {
	SourcePos start = here();
	advance();  // '"'
	std::string& text = token_.text;
	text.clear();
	for (;;) {
		int c = peek();
		if (c == -1)
			fail(start, "truncated document: a literal's '\"' is never closed");
		advance();
		if (c == '"')
			break;
		if (c == '\\') {
			// The byte after a backslash is consumed here as text, so an escaped quote does not
			// end the literal.
			int e = peek();
			if (e != '"' && e != '\\')
				fail(here(), "malformed literal: only \\\" and \\\\ are escapes, found \\" +
				                 (e == -1 ? std::string("<end>") : std::string(1, char(e))));
			advance();
			c = e;
		}
		if (text.size() >= maxLiteralBytes)
			fail(start, "malformed literal: longer than " + std::to_string(maxLiteralBytes) + " bytes");
		text.push_back(static_cast<char>(c));
	}
	// token_ is reused, so the suffix of an earlier literal must go. For other token kinds next()
	// leaves these fields as they were.
	token_.datatype.clear();
	token_.lang.clear();
	token_.datatypeIsFull = false;
	// Blanks and comments may stand between the closing quote and '^^' or '@'. Any other byte
	// stays unread for next().
	skipBlanks();
	int c = peek();
	if (c == '^') {
		advance();
		if (peek() != '^')
			fail(here(), "malformed literal: expected '^^' before the datatype");
		advance();
		skipBlanks();
		if (peek() == '<') {
			readIri(token_.datatype);
			token_.datatypeIsFull = true;
		} else {
			readName(token_.datatype);
			if (token_.datatype.find(':') == std::string::npos)
				fail(here(), "malformed literal: expected a datatype IRI after '^^'");
		}
	} else if (c == '@') {
		advance();
		for (c = peek(); c != -1 && (std::isalnum(c) || c == '-'); c = peek()) {
			if (token_.lang.size() >= 256)
				fail(start, "malformed literal: language tag too long");
			token_.lang.push_back(static_cast<char>(c));
			advance();
		}
		if (token_.lang.empty())
			fail(here(), "malformed literal: expected a language tag after '@'");
	}
}

const FunctionalTokenizer::Token& FunctionalTokenizer::next() {
	skipBlanks();
	// Taken after the blanks, so that messages point at the token itself.
	token_.pos = here();
	int c = peek();
	switch (c) {
	case -1: token_.kind = Kind::End; return token_;
	case '(': advance(); token_.kind = Kind::Open; return token_;
	case ')': advance(); token_.kind = Kind::Close; return token_;
	case '=': advance(); token_.kind = Kind::Equals; return token_;
	case '<': readIri(token_.text); token_.kind = Kind::FullIri; return token_;
	case '"': readLiteral(); token_.kind = Kind::Literal; return token_;
	}
	// Reached by a '>', '^' or '@' outside an IRI or literal, and by control bytes that are not
	// blanks.
	if (!isNameChar(c))
		fail(token_.pos, "unexpected " + describe(c));
	readName(token_.text);
	token_.kind = Kind::Name;
	return token_;
}

}  // namespace owl
