// Tokens of the Lisp-like knowledge-base syntax.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scanner.h"

namespace {

// Runs the scanner over short in-memory inputs and checks the tokens, their text, the line numbers
// and the keyword each word maps to. The sequence tests hand an input and its expected list to one
// helper, which scans the whole input and compares the two element by element. The keyword tests
// instead build a new scanner for each word, fetch one token, then ask the scanner to classify the
// text it holds, so a token has to be fetched before any classification. The last tests rewind a
// scanner and provoke syntax errors to check the line and message they carry.
struct Lexeme
{
	Token token;
	std::string text;	// checked for ID and NUM only
	// The value Line() gives once the token has been read, so a quoted name that spans lines
	// carries the line of its closing bar.
	unsigned line;
};

// The returned list ends with the END_OF_FILE entry, so every expected list must name it too, with
// the line on which the input ends.
std::vector<Lexeme> scanAll(const std::string& input)
{
	std::istringstream in(input);
	TsScanner scanner(&in);
	std::vector<Lexeme> out;
	for (;;)
	{
		Token t = scanner.GetLex();
		// Text and line are taken right after GetLex because both describe the scanner's current
		// state. Other tokens get an empty text, which is why the expected lists write "" for
		// brackets and for the end.
		out.push_back({ t, (t == ID || t == NUM) ? scanner.getText() : "", scanner.Line() });
		if (t == END_OF_FILE)
			return out;
		if (out.size() > 10000)
			ADD_FAILURE() << "scanner does not reach the end of input";
	}
}

void expectTokens(const std::string& input, const std::vector<Lexeme>& expected)
{
	// The assertions below serve many inputs; the trace names the failing one in the message.
	SCOPED_TRACE("input: " + input);
	std::vector<Lexeme> got = scanAll(input);
	// A failed ASSERT leaves this function only, so the loop never indexes past the shorter list
	// and the caller goes on with its next input.
	ASSERT_EQ(got.size(), expected.size());
	for (size_t i = 0; i < got.size(); ++i)
	{
		SCOPED_TRACE("token #" + std::to_string(i));
		EXPECT_EQ(got[i].token, expected[i].token);
		EXPECT_EQ(got[i].text, expected[i].text);
		EXPECT_EQ(got[i].line, expected[i].line);
	}
}

TEST(Scanner, TokenSequences)
{
	struct Case
	{
		std::string input;
		std::vector<Lexeme> tokens;
	};
	const std::vector<Case> cases = {
		{ "(implies A B)",
		  { { LBRACKET, "", 1 }, { ID, "implies", 1 }, { ID, "A", 1 }, { ID, "B", 1 }, { RBRACKET, "", 1 }, { END_OF_FILE, "", 1 } } },
		// everything between the bars, blanks and brackets included, is one name
		{ "|a (b) c| d", { { ID, "a (b) c", 1 }, { ID, "d", 1 }, { END_OF_FILE, "", 1 } } },
		// a word starting with a digit is a number token holding the whole word
		{ "12abc 7", { { NUM, "12abc", 1 }, { NUM, "7", 1 }, { END_OF_FILE, "", 1 } } },
		// keyword arguments lose their colon
		{ ":transitive T", { { ID, "transitive", 1 }, { ID, "T", 1 }, { END_OF_FILE, "", 1 } } },
		// a comment line is counted before the bracket is seen
		{ "; a comment (with brackets)\n(", { { LBRACKET, "", 2 }, { END_OF_FILE, "", 2 } } },
		// brackets end identifiers; blanks, tabs, CR, VT and FF separate them
		{ "a(b)c", { { ID, "a", 1 }, { LBRACKET, "", 1 }, { ID, "b", 1 }, { RBRACKET, "", 1 }, { ID, "c", 1 }, { END_OF_FILE, "", 1 } } },
		{ "a\tb\r\nc\v\fd", { { ID, "a", 1 }, { ID, "b", 1 }, { ID, "c", 2 }, { ID, "d", 2 }, { END_OF_FILE, "", 2 } } },
		// a comment up to the end of input
		{ "x ; no newline", { { ID, "x", 1 }, { END_OF_FILE, "", 1 } } },
		{ "", { { END_OF_FILE, "", 1 } } },
		// a bar ends an identifier and opens a quoted name
		{ "ab|c d|", { { ID, "ab", 1 }, { ID, "c d", 1 }, { END_OF_FILE, "", 1 } } },
		// an empty quoted name
		{ "||", { { ID, "", 1 }, { END_OF_FILE, "", 1 } } },
		// newlines inside a quoted name are counted
		{ "|a\nb| C", { { ID, "a\nb", 2 }, { ID, "C", 2 }, { END_OF_FILE, "", 2 } } },
		// a colon that starts no word stays a word of its own
		{ ": x", { { ID, ":", 1 }, { ID, "x", 1 }, { END_OF_FILE, "", 1 } } },
	};
	for (const Case& c : cases)
		expectTokens(c.input, c.tokens);
}

// A Latin-1 file may hold the byte 0xFF inside names; only the real end of
// the stream ends the input.
TEST(Scanner, ByteFFIsAnOrdinaryCharacter)
{
	// The literal is split after \xFF because c and d are hex digits and would be read as part of
	// the escape. Where char is signed this byte becomes -1, the usual value of EOF, so a scanner
	// comparing plain chars would stop after "ab".
	expectTokens("ab\xFF" "cd ef", { { ID, "ab\xFF" "cd", 1 }, { ID, "ef", 1 }, { END_OF_FILE, "", 1 } });
	// Standing alone between two brackets, the byte is a one-character name, and the second
	// command must still be read in full.
	expectTokens("(implies A B)\xFF(implies C D)",
				 { { LBRACKET, "", 1 }, { ID, "implies", 1 }, { ID, "A", 1 }, { ID, "B", 1 }, { RBRACKET, "", 1 },
				   { ID, "\xFF", 1 }, { LBRACKET, "", 1 }, { ID, "implies", 1 }, { ID, "C", 1 }, { ID, "D", 1 },
				   { RBRACKET, "", 1 }, { END_OF_FILE, "", 1 } });
	expectTokens("|x\xFFy|", { { ID, "x\xFFy", 1 }, { END_OF_FILE, "", 1 } });
}

// Names of any length are kept whole, so two long names that share a prefix
// stay two names, and nothing is reported.
TEST(Scanner, LongIdentifiersAreKeptWhole)
{
	const std::string prefix(256, 'a');
	// Both names are 300 characters long and differ only after the first 256, so cutting them at
	// 256 or less would make them equal.
	const std::string first = prefix + std::string(44, 'b');
	const std::string second = prefix + std::string(44, 'c');
	const std::string quoted(1000, 'q');
	// Capturing has to start before the scan. It is ended by GetCapturedStderr below, which is
	// reached even when expectTokens gives up early.
	testing::internal::CaptureStderr();
	expectTokens(first + " " + second + " |" + quoted + "| 9" + std::string(299, '9'),
				 { { ID, first, 1 }, { ID, second, 1 }, { ID, quoted, 1 }, { NUM, "9" + std::string(299, '9'), 1 },
				   { END_OF_FILE, "", 1 } });
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Scanner, UnclosedQuotedNameIsASyntaxErrorAtTheEnd)
{
	std::istringstream in("A\n|abc\ndef");
	TsScanner scanner(&in);
	EXPECT_EQ(scanner.GetLex(), ID);
	try
	{
		scanner.GetLex();
		FAIL() << "no error for an unclosed quoted name";
	}
	catch (const ESyntaxError& e)
	{
		EXPECT_EQ(e.getLine(), 3u);
		EXPECT_EQ(std::string(e.what()), "\nError at input line 3: quoted name is not closed before the end of input");
	}
}

TEST(Scanner, NameKeywordsAreCaseSensitive)
{
	// GetLex gives ID for all these words; the keyword call tells them apart afterwards. A word
	// that is no name keyword comes back as ID here, not as NO_KEYWORD as in the two tests below.
	const std::vector<std::pair<std::string, Token>> cases = {
		{ "TOP", TOP }, { "*TOP*", TOP }, { "BOTTOM", BOTTOM }, { "*BOTTOM*", BOTTOM }, { "*UROLE*", UROLE },
		{ "Top", ID }, { "top", ID }, { "*top*", ID }, { "Bottom", ID }, { "*urole*", ID }, { "UROLE", ID },
		{ "TOPS", ID },
	};
	for (const auto& [word, token] : cases)
	{
		std::istringstream in(word);
		TsScanner scanner(&in);
		ASSERT_EQ(scanner.GetLex(), ID) << word;
		EXPECT_EQ(scanner.getNameKeyword(), token) << word;
	}
}

TEST(Scanner, ExpressionKeywordsInAnyLetterCase)
{
	// The same spelling may mean something else to another lookup: "inverse" is INV here but
	// INVERSE as a command. "andd" and "an" show that neither a longer word nor a mere prefix
	// matches.
	const std::vector<std::pair<std::string, Token>> cases = {
		{ "and", AND }, { "AND", AND }, { "or", OR }, { "Or", OR }, { "not", NOT }, { "NOT", NOT },
		{ "inv", INV }, { "inverse", INV }, { "INV", INV }, { "some", EXISTS }, { "SOME", EXISTS },
		{ "all", FORALL }, { "ALL", FORALL }, { "at-least", GE }, { "atleast", GE }, { "AT-LEAST", GE },
		{ "at-most", LE }, { "atmost", LE }, { "AT-MOST", LE }, { "one-of", ONEOF }, { "self-ref", REFLEXIVE },
		{ "string", STRING }, { "number", NUMBER }, { "real", REAL }, { "gt", FACET_GT }, { "lt", FACET_LT },
		{ "ge", FACET_GE }, { "le", FACET_LE }, { "between", FACET_BETWEEN }, { "in-range", FACET_INRANGE },
		{ "exactly", NO_KEYWORD }, { "andd", NO_KEYWORD }, { "an", NO_KEYWORD }, { "implies", NO_KEYWORD },
	};
	for (const auto& [word, token] : cases)
	{
		std::istringstream in(word);
		TsScanner scanner(&in);
		ASSERT_EQ(scanner.GetLex(), ID) << word;
		EXPECT_EQ(scanner.getExpressionKeyword(), token) << word;
	}
}

TEST(Scanner, CommandKeywordsWithKrssSpellings)
{
	// Several spellings share one token: "implies" and "implies_c" both give IMPLIES, "equal_c"
	// and "equivalent" both give EQUAL_C. An expression word such as "and" is no command.
	const std::vector<std::pair<std::string, Token>> cases = {
		{ "defprimconcept", PCONCEPT }, { "defconcept", CONCEPT }, { "defprimrole", PROLE },
		{ "defdatarole", DATAROLE }, { "defprimattribute", PATTRIBUTE }, { "defindividual", DEFINDIVIDUAL },
		{ "implies", IMPLIES }, { "implies_c", IMPLIES }, { "IMPLIES", IMPLIES }, { "equal_c", EQUAL_C },
		{ "disjoint", DISJOINT }, { "disjoint_c", DISJOINT }, { "DISJOINT", DISJOINT },
		{ "implies_r", IMPLIES_R }, { "equal_r", EQUAL_R }, { "disjoint_r", DISJOINT_R }, { "inverse", INVERSE },
		{ "functional", FUNCTIONAL }, { "transitive", TRANSITIVE }, { "reflexive", REFLEXIVE },
		{ "irreflexive", IRREFLEXIVE }, { "symmetric", SYMMETRIC }, { "antisymmetric", ANTISYMMETRIC },
		{ "range", RANGE }, { "domain", DOMAIN }, { "instance", INSTANCE }, { "related", RELATED },
		{ "same", SAME }, { "different", DIFFERENT },
		{ "define-primitive-concept", PCONCEPT }, { "DEFINE-PRIMITIVE-CONCEPT", PCONCEPT },
		{ "define-concept", CONCEPT }, { "DEFINE-CONCEPT", CONCEPT }, { "define-primitive-role", PROLE },
		{ "define-primitive-attribute", PATTRIBUTE }, { "equivalent", EQUAL_C },
		{ "foo", NO_KEYWORD }, { "and", NO_KEYWORD }, { "defprim", NO_KEYWORD },
	};
	for (const auto& [word, token] : cases)
	{
		std::istringstream in(word);
		TsScanner scanner(&in);
		ASSERT_EQ(scanner.GetLex(), ID) << word;
		EXPECT_EQ(scanner.getCommandKeyword(), token) << word;
	}
}

TEST(Scanner, KrssCommandsAndNameKeywords)
{
	// Letter case alone can decide: "implies" is not a KRSS command but "IMPLIES" is, while
	// "define-concept" and "equivalent" count even in lower case. An unknown word gives false.
	const std::vector<std::pair<std::string, bool>> commands = {
		{ "implies", false }, { "defprimconcept", false }, { "disjoint_c", false }, { "foo", false },
		{ "IMPLIES", true }, { "Defprimconcept", true }, { "define-concept", true }, { "equivalent", true },
		{ "define-disjoint-primitive-concept", true }, { "DEFINE-DISJOINT-PRIMITIVE-CONCEPT", true },
	};
	for (const auto& [word, krss] : commands)
	{
		std::istringstream in(word);
		TsScanner scanner(&in);
		ASSERT_EQ(scanner.GetLex(), ID) << word;
		EXPECT_EQ(scanner.isKrssCommand(), krss) << word;
	}
	// This lookup ignores case, so "Top" is TOP here although getNameKeyword leaves it an ID.
	// Stars must come in pairs: "*top" stays an ID.
	const std::vector<std::pair<std::string, Token>> names = {
		{ "top", TOP }, { "Top", TOP }, { "*top*", TOP }, { "TOP", TOP }, { "*bottom*", BOTTOM },
		{ "Bottom", BOTTOM }, { "*UROLE*", UROLE }, { "tops", ID }, { "*top", ID },
	};
	for (const auto& [word, token] : names)
	{
		std::istringstream in(word);
		TsScanner scanner(&in);
		ASSERT_EQ(scanner.GetLex(), ID) << word;
		EXPECT_EQ(scanner.getKrssNameKeyword(), token) << word;
	}
}

TEST(Scanner, LegalIdentifierCharacters)
{
	// The characters are passed as int so that EOF, a negative value, stays distinct from the byte
	// 0xFF, which is 255 and legal in the next list.
	for (int c : std::initializer_list<int>{ ' ', '\t', '\n', '\v', '\f', '\r', '(', ')', ';', '|', EOF })
		EXPECT_FALSE(TsScanner::isLegalIdChar(c)) << c;
	// A colon is legal within a name, even though GetLex drops one that starts a word. Bytes from
	// 0x80 up and the zero byte are legal as well.
	for (int c : std::initializer_list<int>{ 'a', 'Z', '0', '-', '*', ':', '_', '.', 0x80, 0xE9, 0xFF, 0 })
		EXPECT_TRUE(TsScanner::isLegalIdChar(c)) << c;
}

TEST(Scanner, KeywordComparisons)
{
	std::istringstream in("Define-Concept");
	TsScanner scanner(&in);
	ASSERT_EQ(scanner.GetLex(), ID);
	EXPECT_FALSE(scanner.isKeyword("define-concept"));
	EXPECT_TRUE(scanner.isKeyword("Define-Concept"));
	EXPECT_TRUE(scanner.isKeywordAnyCase("define-concept"));
	// One letter too few and one too many: the whole word has to match, not just a common prefix.
	EXPECT_FALSE(scanner.isKeywordAnyCase("define-concep"));
	EXPECT_FALSE(scanner.isKeywordAnyCase("define-concepts"));
}

TEST(Scanner, ResetRewindsToTheStart)
{
	std::istringstream in("a\nb\nc");
	TsScanner scanner(&in);
	// Reading to the end leaves the stream in its end-of-file state, so ReSet must make it
	// readable again besides setting the line back to 1.
	while (scanner.GetLex() != END_OF_FILE)
		;
	EXPECT_EQ(scanner.Line(), 3u);
	scanner.ReSet();
	EXPECT_EQ(scanner.Line(), 1u);
	ASSERT_EQ(scanner.GetLex(), ID);
	EXPECT_EQ(scanner.getText(), "a");
}

TEST(Scanner, ErrorCarriesLineAndMessage)
{
	std::istringstream in("\n\nx");
	TsScanner scanner(&in);
	scanner.GetLex();
	try
	{
		// Without an argument the message is "illegal syntax". what() puts the line in front of
		// it, while getText() returns the message alone.
		scanner.error();
		FAIL();
	}
	catch (const ESyntaxError& e)
	{
		EXPECT_EQ(std::string(e.what()), "\nError at input line 3: illegal syntax");
		EXPECT_EQ(e.getText(), "illegal syntax");
	}
	try
	{
		scanner.error("Unrecognised command");
		FAIL();
	}
	catch (const ESyntaxError& e)
	{
		EXPECT_EQ(std::string(e.what()), "\nError at input line 3: Unrecognised command");
	}
}

} // namespace
