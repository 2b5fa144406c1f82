// Splits a functional-syntax document into tokens, reading the stream in
// fixed-size blocks: memory is one block plus the current token, whatever the
// size of the document. It checks UTF-8 as it goes and counts lines and
// columns (in characters) for messages.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "OwlReader.h"

namespace owl {

class FunctionalTokenizer {
public:
	enum class Kind {
		End,      // end of the document
		Open,     // (
		Close,    // )
		Equals,   // = (in Prefix declarations)
		Name,     // a keyword, an abbreviated IRI (has a ':'), `_:x`, or a number
		FullIri,  // <...>: `text` without the brackets
		Literal,  // "...": `text` unescaped; `datatype` as written or empty, `lang` or empty
	};
	struct Token {
		Kind kind = Kind::End;
		SourcePos pos;
		std::string text;
		std::string datatype;       // a typed literal's datatype: a full IRI or a name
		bool datatypeIsFull = false;
		std::string lang;
	};

	// longest IRI or name, and longest literal, before the document is refused
	static constexpr size_t maxNameBytes = size_t(1) << 20;
	static constexpr size_t maxLiteralBytes = size_t(16) << 20;

	FunctionalTokenizer(std::istream& in, const std::string& source);

	// the next token; the reference stays valid until the next call
	const Token& next();

	[[noreturn]] void fail(SourcePos pos, const std::string& message) const;

private:
	int peek() {
		if (at_ == size_ && !refill())
			return -1;
		return static_cast<unsigned char>(buffer_[at_]);
	}
	void advance();
	bool refill();
	void checkUtf8(unsigned char byte);
	SourcePos here() const { return SourcePos{line_, column_}; }

	void skipBlanks();
	void readIri(std::string& out);
	void readName(std::string& out);
	void readLiteral();

	std::istream& in_;
	std::string source_;
	std::vector<char> buffer_;
	size_t at_ = 0, size_ = 0;
	bool eof_ = false;
	uint32_t line_ = 1, column_ = 1;
	// UTF-8 sequence in progress
	unsigned pending_ = 0;
	uint32_t codePoint_ = 0, minCodePoint_ = 0;
	SourcePos sequenceStart_;
	Token token_;
};

}  // namespace owl
