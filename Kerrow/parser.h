// Recursive-descent parser for knowledge bases in the Lisp-like syntax (and
// the KRSS forms of the benchmark suites), telling each command to a kernel.
//
// Every syntax error, and every name the kernel refuses, raises ESyntaxError
// with the line it was found on; nothing told before it is undone. Nesting is
// bounded, so hostile input cannot exhaust the stack.
#ifndef KERROW_PARSER_H
#define KERROW_PARSER_H

#include <istream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "scanner.h"

class ReasoningKernel;
class CantRegName;

/// owning handle of an expression tree while it is being parsed
using TreePtr = std::unique_ptr<DLTree>;

/// the token level: a scanner and one token of look-ahead
class CommonParser
{
protected:
	TsScanner scanner;
	Token curToken;

	void NextLex() { curToken = scanner.GetLex(); }
	/// raises MESSAGE ("illegal syntax" when null) unless the current token is T
	void MustBe(Token t, const char* message = nullptr) const
	{
		if (curToken != t)
			scanner.error(message);
	}
	/// as MustBe, then reads on; returns the new current token
	Token MustBeM(Token t, const char* message = nullptr)
	{
		MustBe(t, message);
		NextLex();
		return curToken;
	}
	[[noreturn]] void parseError(const char* message = nullptr) const { scanner.error(message); }
	[[noreturn]] void parseError(const std::string& message) const { scanner.error(message); }

public:
	/// reads the first token at once; the stream must outlive the parser
	explicit CommonParser(std::istream* in) : scanner(in) { NextLex(); }
	CommonParser(const CommonParser&) = delete;
	CommonParser& operator=(const CommonParser&) = delete;
	virtual ~CommonParser() = default;
};

class DLLispParser : public CommonParser
{
public:
	/// deepest nesting of brackets inside one expression
	static constexpr unsigned maxNesting = 1000;
	/// largest cardinality of a number restriction
	static constexpr unsigned maxCardinality = 2147483647;

	/// the kernel is not owned and receives every axiom
	DLLispParser(std::istream* in, ReasoningKernel* kernel) : CommonParser(in), pKernel(kernel) {}

	/// parses and tells the whole input
	void Parse();
	/// the input line of the first role inclusion implying ROLE (one with a
	/// chain preferred); 0 when none was told
	unsigned inclusionLineOf(const std::string& role) const;

private:
	ReasoningKernel* pKernel;
	unsigned depth = 0;
	/// a KRSS command was seen: the text follows KRSS's letter-case rules for TOP and BOTTOM
	bool krssDialect = false;

	/// members of a disjointness group of define-disjoint-primitive-concept
	struct DisjointGroup
	{
		std::string name;
		std::vector<TreePtr> members;
	};
	std::vector<DisjointGroup> disjointGroups;
	/// role name -> the line of its first inclusion, and of its first chain inclusion
	std::unordered_map<std::string, unsigned> inclusionLines, chainLines;

	/// counts one level of nesting for its lifetime, refusing too deep input
	class NestingGuard
	{
		DLLispParser& parser;

	public:
		explicit NestingGuard(DLLispParser& p);
		~NestingGuard() { --parser.depth; }
		NestingGuard(const NestingGuard&) = delete;
		NestingGuard& operator=(const NestingGuard&) = delete;
	};

	// commands
	void parseCommand();
	void parseConceptCommand(Token command);
	void parseRoleDeclaration(Token command, bool krss);
	void parseListCommand(Token command);
	void parseRoleAxiom(Token command);
	void parseRolePropertyCommand(Token command);
	void parseRoleConceptCommand(Token command);
	void parseInstance();
	void parseRelated();
	void parseRelatedNot();
	void parseValue(bool negated);
	void parseHasKey();
	/// "(" roles ")", data roles when DATA_ROLES
	std::vector<TreePtr> parseKeyRoles(bool dataRoles);
	void parseDisjointPrimitiveConcept();
	void tellDisjointGroups();
	/// reads the closing bracket of a command
	void closeCommand() { MustBeM(RBRACKET); }

	// role descriptions of defprimrole and friends
	void parseRoleArguments(const DLTree* R, bool krss);
	void parseRoleParents(const DLTree* R);
	/// the optional T or NIL after a KRSS flag keyword; false for NIL
	bool readFlagValue(bool krss);

	// expressions
	TreePtr processConceptTree();
	TreePtr processComplexConceptTree();
	TreePtr parseNAry(Token t);
	TreePtr parseRestriction(Token t, unsigned n, bool exactly = false);
	TreePtr parseDataType(Token t);
	TreePtr parseFacet(Token t);
	/// (datatype IRI) or (datatype IRI TEXT): a datatype of the datatype map or its value
	TreePtr parseMapDatatype();
	/// (restrict DATATYPE FACET VALUE ...): the datatype narrowed by facets
	TreePtr parseRestriction();
	TreePtr parseDataValueExpression();
	TreePtr getRoleExpression(bool allowChain);
	TreePtr parseRoleChain();
	/// the number of a RESTRICTION ("at-least", "at-most", "exactly")
	unsigned parseCardinality(const char* restriction);
	/// members up to (not including) the closing bracket into a new argument list
	void parseConceptList(bool individuals);

	// names
	void requireName() const;
	TreePtr getConcept();
	TreePtr getSingleton();
	TreePtr getRole();
	TreePtr getDataRole();
	TreePtr getDTValue(const DLTree* type);
	[[noreturn]] void errorByException(const CantRegName& e) const;
};

#endif
