/*
 * Splits the input stream into tokens and answers, on request, whether the last word is a keyword.
 * GetLex skips blanks and comments, then returns a bracket or leaves a word in lexBuffer and
 * returns ID or NUM. The keyword lookups read that same buffer, so they must be called before the
 * next word overwrites it. Expressions and commands have separate tables because one spelling can
 * differ by position: "inverse" is INV in an expression and INVERSE as a command. curLine counts
 * the newlines passed and gives error() its line.
 */
#include "scanner.h"

#include <cctype>
#include <cstring>

namespace {

struct KeywordEntry
{
	const char* word;
	Token token;
};

const KeywordEntry expressionKeywords[] = {
	{ "and", AND }, { "or", OR }, { "not", NOT }, { "inv", INV }, { "inverse", INV },
	{ "some", EXISTS }, { "all", FORALL }, { "at-least", GE }, { "atleast", GE },
	{ "at-most", LE }, { "atmost", LE }, { "one-of", ONEOF }, { "self-ref", REFLEXIVE },
	{ "string", STRING }, { "number", NUMBER }, { "real", REAL },
	{ "gt", FACET_GT }, { "lt", FACET_LT }, { "ge", FACET_GE }, { "le", FACET_LE },
	{ "between", FACET_BETWEEN }, { "in-range", FACET_INRANGE },
	{ "datatype", DATATYPE }, { "restrict", RESTRICT },
};

const KeywordEntry commandKeywords[] = {
	{ "defprimconcept", PCONCEPT }, { "defconcept", CONCEPT }, { "defprimrole", PROLE },
	{ "defdatarole", DATAROLE }, { "defprimattribute", PATTRIBUTE },
	{ "defindividual", DEFINDIVIDUAL }, { "implies", IMPLIES }, { "implies_c", IMPLIES },
	{ "equal_c", EQUAL_C }, { "disjoint", DISJOINT }, { "disjoint_c", DISJOINT },
	{ "implies_r", IMPLIES_R }, { "equal_r", EQUAL_R }, { "disjoint_r", DISJOINT_R },
	{ "inverse", INVERSE }, { "functional", FUNCTIONAL }, { "transitive", TRANSITIVE },
	{ "reflexive", REFLEXIVE }, { "irreflexive", IRREFLEXIVE }, { "symmetric", SYMMETRIC },
	{ "antisymmetric", ANTISYMMETRIC }, { "range", RANGE }, { "domain", DOMAIN },
	{ "instance", INSTANCE }, { "related", RELATED }, { "same", SAME },
	{ "different", DIFFERENT }, { "related-not", RELATED_NOT }, { "value", VALUE },
	{ "value-not", VALUE_NOT }, { "has-key", HAS_KEY },
};

// the KRSS spellings of some of the same commands
const KeywordEntry krssCommandKeywords[] = {
	{ "define-primitive-concept", PCONCEPT }, { "define-concept", CONCEPT },
	{ "define-primitive-role", PROLE }, { "define-primitive-attribute", PATTRIBUTE },
	{ "equivalent", EQUAL_C },
};

// Lengths are compared first, so a prefix never matches and the loop can index both strings up to
// n. The casts matter because tolower is undefined for negative values other than EOF, which a
// plain char may hold.
bool equalAnyCase(const std::string& text, const char* word)
{
	size_t n = std::strlen(word);
	if (text.size() != n)
		return false;
	for (size_t i = 0; i < n; ++i)
		if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i])))
			return false;
	return true;
}

template <size_t N>
Token lookUp(const std::string& text, const KeywordEntry (&table)[N])
{
	for (const KeywordEntry& entry : table)
		if (equalAnyCase(text, entry.word))
			return entry.token;
	return NO_KEYWORD;
}

} // namespace

bool TsScanner::isLegalIdChar(int c)
{
	// EOF is negative and has to be refused before isspace sees it; this is also what stops
	// readIdentifier at the end of input.
	if (c < 0)
		return false;
	if (std::isspace(c))
		return false;
	return c != '(' && c != ')' && c != ';' && c != '|';
}

bool TsScanner::isKeywordAnyCase(const char* word) const
{
	return equalAnyCase(lexBuffer, word);
}

Token TsScanner::getNameKeyword() const
{
	if (isKeyword("*TOP*") || isKeyword("TOP"))
		return TOP;
	if (isKeyword("*BOTTOM*") || isKeyword("BOTTOM"))
		return BOTTOM;
	if (isKeyword("*UROLE*"))
		return UROLE;
	return ID;
}

Token TsScanner::getExpressionKeyword() const
{
	return lookUp(lexBuffer, expressionKeywords);
}

Token TsScanner::getCommandKeyword() const
{
	Token t = lookUp(lexBuffer, commandKeywords);
	return t != NO_KEYWORD ? t : lookUp(lexBuffer, krssCommandKeywords);
}

bool TsScanner::isKrssCommand() const
{
	// An exact match in the first table settles the answer as false. So "defconcept" gives false,
	// while "DEFCONCEPT" and "define-concept" give true.
	for (const KeywordEntry& entry : commandKeywords)
		if (isKeyword(entry.word))
			return false;
	return getCommandKeyword() != NO_KEYWORD || isKeywordAnyCase("define-disjoint-primitive-concept");
}

Token TsScanner::getKrssNameKeyword() const
{
	if (isKeywordAnyCase("*TOP*") || isKeywordAnyCase("TOP"))
		return TOP;
	if (isKeywordAnyCase("*BOTTOM*") || isKeywordAnyCase("BOTTOM"))
		return BOTTOM;
	return getNameKeyword();
}

void TsScanner::skipComment()
{
	for (int c = nextChar(); c != EOF; c = nextChar())
		if (c == '\n')
		{
			// GetLex will not see this newline, so it has to be counted here.
			++curLine;
			return;
		}
}

// Starts after the opening bar and drops the closing one. There is no escape: brackets, blanks and
// newlines are kept as they are, and "||" gives an empty name.
void TsScanner::readQuotedName()
{
	lexBuffer.clear();
	for (int c = nextChar(); c != '|'; c = nextChar())
	{
		if (c == EOF)
			error("quoted name is not closed before the end of input");
		if (c == '\n')
			++curLine;
		lexBuffer.push_back(static_cast<char>(c));
	}
}

void TsScanner::readIdentifier(int first)
{
	lexBuffer.assign(1, static_cast<char>(first));
	for (;;)
	{
		int c = nextChar();
		if (!isLegalIdChar(c))
		{
			// The byte that ended the word may be a bracket or a newline that GetLex still has to
			// handle, so it goes back to the stream.
			if (c != EOF)
				putBack();
			return;
		}
		lexBuffer.push_back(static_cast<char>(c));
	}
}

Token TsScanner::GetLex()
{
	for (;;)
	{
		int c = nextChar();
		if (c == EOF)
			return END_OF_FILE;
		if (c == '\n')
		{
			++curLine;
			continue;
		}
		if (std::isspace(c))
			continue;
		switch (c)
		{
		case ';':
			skipComment();
			continue;
		case '(':
			return LBRACKET;
		case ')':
			return RBRACKET;
		case '|':
			readQuotedName();
			return ID;
		case ':':
		{
			// keyword arguments such as ":parents" arrive as the word after the colon
			int next = nextChar();
			if (isLegalIdChar(next))
			{
				readIdentifier(next);
				return ID;
			}
			if (next != EOF)
				putBack();
			lexBuffer = ":";
			return ID;
		}
		default:
			readIdentifier(c);
			// Only the first byte decides: "12" and "12ab" are both NUM, "-5" is ID.
			return std::isdigit(c) ? NUM : ID;
		}
	}
}

void TsScanner::error(const char* message) const
{
	throw ESyntaxError(curLine, message ? message : "illegal syntax");
}

void TsScanner::ReSet()
{
	// The state is cleared first because seekg does nothing on a stream whose failbit is still set
	// from reading past the end.
	inStream->clear();
	inStream->seekg(0);
	curLine = 1;
}
