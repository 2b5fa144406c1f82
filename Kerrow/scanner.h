// Tokeniser for knowledge bases in the Lisp-like syntax, and for the query
// name lists of the command-line driver.
//
// Keywords are not decided while scanning: the parser asks, for the last
// identifier, whether it is a keyword of one of three groups (names,
// expression constructors, commands).
#ifndef KERROW_SCANNER_H
#define KERROW_SCANNER_H

#include <istream>
#include <string>

#include "globaldef.h"
#include "dltree.h"

/// a syntax error in the input; the driver reports it and ends with status 1
class ESyntaxError : public EKerrow
{
	unsigned line;
	std::string text;

public:
	ESyntaxError(unsigned lineNo, const std::string& message)
		: EKerrow("\nError at input line " + std::to_string(lineNo) + ": " + message)
		, line(lineNo)
		, text(message)
	{}
	/// the input line the error was found on
	unsigned getLine() const { return line; }
	/// the message without the line prefix
	const std::string& getText() const { return text; }
};

class TsScanner
{
	std::istream* inStream;
	/// the text of the last identifier, number or quoted name; no length limit
	std::string lexBuffer;
	unsigned curLine = 1;

	/// the next byte of the input, or EOF; only a real end of stream is EOF
	int nextChar() { return inStream->get(); }
	void putBack() { inStream->unget(); }
	void skipComment();
	void readQuotedName();
	void readIdentifier(int first);

public:
	/// the stream is not owned and must outlive the scanner
	explicit TsScanner(std::istream* in) : inStream(in) {}

	/// the next token of the input
	Token GetLex();

	/// bytes that may continue an identifier
	static bool isLegalIdChar(int c);

	/// the last identifier is exactly WORD
	bool isKeyword(const char* word) const { return lexBuffer == word; }
	/// the last identifier is WORD up to ASCII letter case
	bool isKeywordAnyCase(const char* word) const;

	/// TOP, BOTTOM, UROLE or ID; letter case matters
	Token getNameKeyword() const;
	/// as getNameKeyword, but TOP and BOTTOM (starred or not) in any letter
	/// case, as KRSS writes them
	Token getKrssNameKeyword() const;
	/// the constructor named by the last identifier, in any letter case, or NO_KEYWORD
	Token getExpressionKeyword() const;
	/// the command named by the last identifier, in any letter case, or NO_KEYWORD
	Token getCommandKeyword() const;
	/// the last identifier is a command only in KRSS spelling or another letter case
	bool isKrssCommand() const;

	/// the text of the last identifier or number
	const std::string& getText() const { return lexBuffer; }
	const char* GetName() const { return lexBuffer.c_str(); }
	unsigned Line() const { return curLine; }

	/// raises the syntax error MESSAGE ("illegal syntax" when null) at the current line
	[[noreturn]] void error(const char* message = nullptr) const;
	[[noreturn]] void error(const std::string& message) const { error(message.c_str()); }

	/// rewinds the input to its start
	void ReSet();
};

#endif
