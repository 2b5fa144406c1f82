/*
 * Reads description-logic statements written in a Lisp-like syntax, builds expression trees from
 * them and tells them to the reasoning kernel one command at a time. It works by recursive descent
 * with one token of lookahead: curToken is the current token and the scanner answers questions
 * about that token's text, so keywords and names must be read before NextLex. A command method
 * parses its operands, checks the closing bracket, calls the kernel, where an answer of true means
 * failure, and ends with closeCommand. TreePtr owns the trees; release() hands one over and get()
 * only lends it. The KRSS dialect flag, the lines of role inclusions and the disjointness groups
 * outlive a single command.
 */
#include "parser.h"

#include <cstring>

#include "DatatypeMap.h"

#include <cctype>
#include <climits>

#include "DataTypeCenter.h"
#include "Kernel.h"
#include "tNECollection.h"

namespace {

const char* const msgRoleExpr = "only role names and their inverses are allowed as a role expression";
const char* const msgList = "concept/individual list processing failed";
const char* const msgRoleAxiom = "Undefined role name in role axiom";
const char* const msgRoleProperty = "Undefined role name in role property command";

// A number is a legal name, so a concept, role or individual may be called 42.
bool isNameLexeme(Token t) { return t == ID || t == NUM; }

} // namespace

DLLispParser::NestingGuard::NestingGuard(DLLispParser& p) : parser(p)
{
	// The test comes before the increment because a constructor that throws gets no destructor
	// call: a refused level must not have been counted.
	if (parser.depth >= maxNesting)
		parser.parseError("expression nested too deeply");
	++parser.depth;
}

// ---------------------------------------------------------------- commands

void DLLispParser::Parse()
{
	while (curToken != END_OF_FILE)
		parseCommand();
	// Groups can gain members from any command up to the last one, so they can be told only after
	// the loop.
	tellDisjointGroups();
}

void DLLispParser::parseCommand()
{
	// MustBeM checks the token and moves on, while MustBe only checks. The command word therefore
	// stays current for the keyword tests that follow.
	MustBeM(LBRACKET);
	MustBe(ID);
	// a KRSS command shows a KRSS text: from here on TOP and BOTTOM may be written in any case
	if (scanner.isKrssCommand())
		krssDialect = true;
	// This command is recognised by its spelling and handled before the token lookup, so it has no
	// case in the switch.
	if (scanner.isKeywordAnyCase("define-disjoint-primitive-concept"))
	{
		NextLex();
		parseDisjointPrimitiveConcept();
		return;
	}
	// Both the command token and the krss flag depend on the spelling of the current word, so they
	// are taken before NextLex replaces it.
	const Token command = scanner.getCommandKeyword();
	// the KRSS spellings (and any other letter case) keep KRSS's meaning of role flags
	const bool krss = !(scanner.isKeyword("defprimrole") || scanner.isKeyword("defprimattribute"));
	NextLex();

	switch (command)
	{
	case PCONCEPT:
	case CONCEPT:
	case IMPLIES:
	case EQUAL_C:
		parseConceptCommand(command);
		return;
	case PROLE:
	case PATTRIBUTE:
		parseRoleDeclaration(command, krss);
		return;
	case DATAROLE:
		// The returned tree is dropped, since the call is made for its effect of registering the
		// name in the kernel. The same holds for getSingleton in the next case.
		getDataRole();
		closeCommand();
		return;
	case DEFINDIVIDUAL:
		getSingleton();
		closeCommand();
		return;
	case DISJOINT:
	case SAME:
	case DIFFERENT:
		parseListCommand(command);
		return;
	case IMPLIES_R:
	case EQUAL_R:
	case INVERSE:
	case DISJOINT_R:
		parseRoleAxiom(command);
		return;
	case FUNCTIONAL:
	case TRANSITIVE:
	case REFLEXIVE:
	case IRREFLEXIVE:
	case SYMMETRIC:
	case ANTISYMMETRIC:
		parseRolePropertyCommand(command);
		return;
	case RANGE:
	case DOMAIN:
		parseRoleConceptCommand(command);
		return;
	case INSTANCE:
		parseInstance();
		return;
	case RELATED:
		parseRelated();
		return;
	case RELATED_NOT:
		parseRelatedNot();
		return;
	case VALUE:
	case VALUE_NOT:
		parseValue(command == VALUE_NOT);
		return;
	case HAS_KEY:
		parseHasKey();
		return;
	default:
		parseError("Unrecognised command");
	}
}

void DLLispParser::parseConceptCommand(Token command)
{
	// The two declarations need a plain name as first operand; the axioms IMPLIES and EQUAL_C
	// accept any concept expression there.
	const bool declaration = command == PCONCEPT || command == CONCEPT;
	TreePtr C = declaration ? getConcept() : processConceptTree();
	TreePtr D;
	// Only PCONCEPT may stop after the name. For the other commands a closing bracket here reaches
	// processConceptTree, which reports a syntax error.
	if (command != PCONCEPT || curToken != RBRACKET)
		D = processConceptTree();
	MustBe(RBRACKET);

	bool failed = false;
	// D is null just for a PCONCEPT without a definition. Nothing is told then, but getConcept has
	// already registered the name.
	if (D)
		failed = (command == PCONCEPT || command == IMPLIES) ? pKernel->impliesConcepts(C.release(), D.release())
															 : pKernel->equalConcepts(C.release(), D.release());
	// the declarations ignore the kernel's answer
	if (failed && !declaration)
		parseError("Undefined concept name");
	closeCommand();
}

void DLLispParser::parseRoleDeclaration(Token command, bool krss)
{
	TreePtr R = getRole();
	// The attribute is made functional before its arguments are read. R is lent to the kernel here
	// and in parseRoleArguments, and is freed when this method returns.
	if (command == PATTRIBUTE && pKernel->setFunctional(R.get()))
		parseError("Role name already registered");
	parseRoleArguments(R.get(), krss);
	closeCommand();
}

void DLLispParser::parseListCommand(Token command)
{
	// DISJOINT takes concept expressions, SAME and DIFFERENT take individual names. The members
	// collect in the kernel's open list, and the process call below turns that list into one
	// statement.
	parseConceptList(command != DISJOINT);
	MustBe(RBRACKET);
	switch (command)
	{
	case DISJOINT:
		if (pKernel->processDisjoint())
			parseError("Singular Disjoint statement");
		break;
	case SAME:
		if (pKernel->processSame())
			parseError("Individual names expected in 'same' statement");
		break;
	default:
		if (pKernel->processDifferent())
			parseError("Individual names expected in 'different' statement");
		break;
	}
	closeCommand();
}

unsigned DLLispParser::inclusionLineOf(const std::string& role) const
{
	for (const auto* lines : { &chainLines, &inclusionLines })
		if (auto it = lines->find(role); it != lines->end())
			return it->second;
	return 0;
}

void DLLispParser::parseRoleAxiom(Token command)
{
	// A chain is accepted only as the left side of an inclusion; each other operand must be a role
	// name or an inverse.
	TreePtr R = getRoleExpression(command == IMPLIES_R);
	TreePtr S = getRoleExpression(false);
	MustBe(RBRACKET);

	bool failed = false;
	switch (command)
	{
	case IMPLIES_R:
		failed = pKernel->impliesRoles(R.get(), S.get());
		if (const TRole* implied = resolveRole(S.get()))
		{
			// emplace leaves an existing entry alone, so the line of the first inclusion for a
			// role is kept. The closing bracket is still the current token, so the line is where
			// the command ends, not where it starts.
			inclusionLines.emplace(implied->getName(), scanner.Line());
			if (R->Element().getToken() == RCOMPOSITION)
				chainLines.emplace(implied->getName(), scanner.Line());
		}
		break;
	case EQUAL_R:
		failed = pKernel->equalRoles(R.get(), S.get());
		break;
	case INVERSE:
		// "R is the inverse of S" is told as an equality between R and the inverse of S. S gives
		// up its tree first, because createInverse builds the new tree from it.
		S.reset(createInverse(S.release()));
		failed = pKernel->equalRoles(R.get(), S.get());
		break;
	default:
		failed = pKernel->disjointRoles(R.get(), S.get());
		break;
	}
	if (failed)
		parseError(msgRoleAxiom);
	closeCommand();
}

void DLLispParser::parseRolePropertyCommand(Token command)
{
	TreePtr R = getRoleExpression(false);
	MustBe(RBRACKET);

	bool failed = false;
	switch (command)
	{
	case FUNCTIONAL:
		failed = pKernel->setFunctional(R.get());
		break;
	case TRANSITIVE:
		failed = pKernel->setTransitive(R.get());
		break;
	case REFLEXIVE:
		failed = pKernel->setReflexive(R.get());
		break;
	case IRREFLEXIVE:
		failed = pKernel->setIrreflexive(R.get());
		break;
	case SYMMETRIC:
		failed = pKernel->setSymmetric(R.get());
		break;
	default:
		failed = pKernel->setAntiSymmetric(R.get());
		break;
	}
	if (failed)
		parseError(msgRoleProperty);
	closeCommand();
}

void DLLispParser::parseRoleConceptCommand(Token command)
{
	TreePtr R = getRoleExpression(false);
	TreePtr C = processConceptTree();
	MustBe(RBRACKET);
	const bool failed = command == RANGE ? pKernel->setRange(R.get(), C.release())
										 : pKernel->setDomain(R.get(), C.release());
	if (failed)
		parseError(msgRoleProperty);
	closeCommand();
}

void DLLispParser::parseInstance()
{
	TreePtr I = getSingleton();
	TreePtr C = processConceptTree();
	MustBe(RBRACKET);
	pKernel->instanceOf(I.get(), C.release());
	closeCommand();
}

void DLLispParser::parseRelated()
{
	TreePtr I = getSingleton();
	TreePtr R = getRoleExpression(false);
	MustBe(ID);
	TreePtr J = getSingleton();
	MustBe(RBRACKET);
	if (pKernel->relatedTo(I.get(), R.get(), J.get()))
		parseError("Unsupported feature -- relatedTo");
	closeCommand();
}

// (related-not I R J): I is not related to J by R
void DLLispParser::parseRelatedNot()
{
	TreePtr I = getSingleton();
	TreePtr R = getRoleExpression(false);
	MustBe(ID);
	TreePtr J = getSingleton();
	MustBe(RBRACKET);
	if (pKernel->relatedToNot(I.get(), R.release(), J.release()))
		parseError("Unsupported feature -- relatedToNot");
	closeCommand();
}

// (value I A V) and (value-not I A V): I has, or has not, the data value V
// for the data role A
void DLLispParser::parseValue(bool negated)
{
	TreePtr I = getSingleton();
	TreePtr A = getDataRole();
	TreePtr V = processConceptTree();
	MustBe(RBRACKET);
	// The check is made while V still owns its tree. It rejects an ordinary concept, which
	// processConceptTree would accept just as readily as a data value.
	if (V == nullptr || V->Element().getToken() != DATAEXPR)
		parseError("data value expected in value assertion");
	const bool failed = negated ? pKernel->valueOfNot(I.get(), A.release(), V.release())
								: pKernel->valueOf(I.get(), A.release(), V.release());
	if (failed)
		parseError(negated ? "Unsupported feature -- valueOfNot" : "Unsupported feature -- valueOf");
	closeCommand();
}

// (has-key C (R ...) (A ...)): named instances of C that share a named
// R-filler for every R and a value for every data role A are the same
void DLLispParser::parseHasKey()
{
	TreePtr C = processConceptTree();
	std::vector<TreePtr> objects = parseKeyRoles(false);
	std::vector<TreePtr> data = parseKeyRoles(true);
	MustBe(RBRACKET);
	std::vector<const DLTree*> objectRoles, dataRoles;
	// The kernel gets plain pointers into trees that the two TreePtr vectors own, so those vectors
	// must live until setKey returns. Only C is handed over.
	for (const TreePtr& R : objects)
		objectRoles.push_back(R.get());
	for (const TreePtr& A : data)
		dataRoles.push_back(A.get());
	if (pKernel->setKey(C.release(), objectRoles, dataRoles))
		parseError("a role of the wrong kind in has-key");
	closeCommand();
}

std::vector<TreePtr> DLLispParser::parseKeyRoles(bool dataRoles)
{
	MustBeM(LBRACKET, dataRoles ? "a list of data roles expected in has-key"
								: "a list of roles expected in has-key");
	std::vector<TreePtr> roles;
	// An empty list "()" is accepted and gives an empty vector, so a key may consist of object
	// roles alone or data roles alone.
	while (curToken != RBRACKET)
		roles.push_back(dataRoles ? getDataRole() : getRoleExpression(false));
	NextLex();
	return roles;
}

// KRSS: (define-disjoint-primitive-concept C (GROUP ...) [D]). The concepts
// sharing a group are pairwise disjoint; the groups are told once the whole
// input is read, as one disjointness statement each.
void DLLispParser::parseDisjointPrimitiveConcept()
{
	TreePtr C = getConcept();
	MustBeM(LBRACKET);
	std::vector<std::string> groups;
	while (curToken != RBRACKET)
	{
		requireName();
		groups.push_back(scanner.getText());
		NextLex();
	}
	NextLex();
	TreePtr D;
	if (curToken != RBRACKET)
		D = processConceptTree();
	MustBe(RBRACKET);

	for (const std::string& name : groups)
	{
		// The search is linear and new groups go to the end, so groups are later told in order of
		// first appearance. The pointer is looked up afresh for each name because push_back may
		// move the groups.
		DisjointGroup* group = nullptr;
		for (DisjointGroup& g : disjointGroups)
			if (g.name == name)
				group = &g;
		if (group == nullptr)
		{
			disjointGroups.push_back(DisjointGroup{ name, {} });
			group = &disjointGroups.back();
		}
		// Each group owns a copy of C, as C itself is handed to the kernel below when there is a
		// definition. With A in (G1) and B in (G1 G2), G1 holds A and B while G2 holds B.
		group->members.emplace_back(C->clone());
	}
	if (D)
		pKernel->impliesConcepts(C.release(), D.release());
	closeCommand();
}

void DLLispParser::tellDisjointGroups()
{
	for (DisjointGroup& group : disjointGroups)
	{
		// A group with a single member has nothing to be disjoint from, so it is passed over
		// instead of being reported as an error.
		if (group.members.size() < 2)
			continue;
		pKernel->openConceptList();
		for (TreePtr& member : group.members)
			pKernel->contConceptList(member.release());
		if (pKernel->processDisjoint())
			parseError("Singular Disjoint statement");
	}
	disjointGroups.clear();
}

// ---------------------------------------------------------------- role descriptions

void DLLispParser::parseRoleArguments(const DLTree* R, bool krss)
{
	while (curToken != RBRACKET)
	{
		if (curToken != ID)
			parseError("use either :parents or :transitive command in role description");
		if (scanner.isKeywordAnyCase("parents") || scanner.isKeywordAnyCase("supers"))
		{
			NextLex();
			parseRoleParents(R);
		}
		else if (scanner.isKeywordAnyCase("transitive"))
		{
			NextLex();
			// The flag is read first, so its value is consumed in either case, and the kernel is
			// told only when the flag is true.
			if (readFlagValue(krss) && pKernel->setTransitive(R))
				parseError("Role name not registered in :transitive definition");
		}
		else if (scanner.isKeywordAnyCase("feature"))
		{
			NextLex();
			// Passing true applies the KRSS reading whatever the spelling of the command, so
			// ":feature nil" leaves the role as it was.
			if (readFlagValue(true) && pKernel->setFunctional(R))
				parseError("Role name not registered in :feature definition");
		}
		else if (scanner.isKeywordAnyCase("domain") || scanner.isKeywordAnyCase("range"))
		{
			// Which of the two keywords matched has to be remembered now, since NextLex moves the
			// scanner to the concept that follows.
			const bool isDomain = scanner.isKeywordAnyCase("domain");
			NextLex();
			TreePtr C = processConceptTree();
			if (isDomain ? pKernel->setDomain(R, C.release()) : pKernel->setRange(R, C.release()))
				parseError(isDomain ? "Role name not registered in :domain definition"
									: "Role name not registered in :range definition");
		}
		else if (scanner.isKeywordAnyCase("inverse"))
		{
			NextLex();
			TreePtr S(createInverse(getRoleExpression(false).release()));
			if (pKernel->equalRoles(R, S.get()))
				parseError("Role name not registered in :inverse definition");
		}
		else
			parseError("use either :parents or :transitive command in role description");
	}
}

// ":parents (S1 ... Sn)", or in KRSS also ":parents S"
void DLLispParser::parseRoleParents(const DLTree* R)
{
	auto tellParent = [&]() {
		TreePtr S = getRoleExpression(false);
		if (pKernel->impliesRoles(R, S.get()))
			parseError("Role name not registered in :parents definition");
	};
	// An opening bracket is always taken as the start of the list. An inverse role as parent
	// therefore has to stand inside one, as in ":parents ((inv S))".
	if (curToken != LBRACKET)
	{
		tellParent();
		return;
	}
	NextLex();
	while (curToken != RBRACKET)
		tellParent();
	NextLex();
}

bool DLLispParser::readFlagValue(bool krss)
{
	if (!krss)
	{
		// the Lisp form reads past the value without looking at it
		NextLex();
		return true;
	}
	// In KRSS the value is optional. "nil" gives false and is consumed, "t" gives true and is
	// consumed, and anything else gives true and stays current as the next argument or the closing
	// bracket.
	if (curToken == ID && scanner.isKeywordAnyCase("nil"))
	{
		NextLex();
		return false;
	}
	if (curToken == ID && scanner.isKeywordAnyCase("t"))
		NextLex();
	return true;
}

// ---------------------------------------------------------------- expressions

TreePtr DLLispParser::processConceptTree()
{
	switch (curToken)
	{
	case ID:
	{
		// The lookup answers ID for a word that is no keyword, and such a word is an ordinary
		// concept name.
		const Token keyword = krssDialect ? scanner.getKrssNameKeyword() : scanner.getNameKeyword();
		if (keyword == ID)
			return getConcept();
		// the universal role is a role: as a concept it would reach the DAG
		// builder as a leaf no concept rule knows
		if (keyword == UROLE)
			parseError("the universal role *UROLE* cannot stand as a concept");
		NextLex();
		return TreePtr(new DLTree(TLexeme(keyword)));
	}
	case NUM:
		return getConcept();
	case LBRACKET:
	{
		// The guard lives until the nested expression has been parsed, so depth counts the
		// brackets open at this moment, not the total in the input. It bounds the recursion, which
		// would otherwise grow the stack with the input.
		NestingGuard guard(*this);
		return processComplexConceptTree();
	}
	default:
		parseError();
	}
}

TreePtr DLLispParser::processComplexConceptTree()
{
	MustBeM(LBRACKET);
	if (curToken != ID)
		parseError("Unknown concept constructor");
	if (scanner.isKeywordAnyCase("exactly"))
	{
		NextLex();
		const unsigned n = parseCardinality("exactly");
		// GE merely fills the parameter: with exactly set, parseRestriction builds a Cardinality
		// expression and does not use the token for it.
		return parseRestriction(GE, n, true);
	}
	const Token t = scanner.getExpressionKeyword();
	NextLex();

	switch (t)
	{
	case AND:
	case OR:
		return parseNAry(t);
	case NOT:
	{
		TreePtr C = processConceptTree();
		MustBeM(RBRACKET);
		return TreePtr(createSNFNot(C.release()));
	}
	case EXISTS:
	case FORALL:
		return parseRestriction(t, 0);
	case GE:
	case LE:
	{
		const unsigned n = parseCardinality(t == GE ? "at-least" : "at-most");
		return parseRestriction(t, n);
	}
	case REFLEXIVE:
	{
		TreePtr R = getRoleExpression(false);
		MustBeM(RBRACKET);
		return TreePtr(ReasoningKernel::SelfReference(R.release()));
	}
	case ONEOF:
	{
		parseConceptList(true);
		MustBe(RBRACKET);
		// The closing bracket has only been checked so far; it is passed once the kernel has
		// turned the collected individuals into an expression. A null result means the list was
		// refused.
		TreePtr result(pKernel->processOneOf());
		if (!result)
			parseError(msgList);
		NextLex();
		return result;
	}
	case NUMBER:
	case STRING:
	case REAL:
		return parseDataType(t);
	case FACET_GT:
	case FACET_LT:
	case FACET_GE:
	case FACET_LE:
	case FACET_BETWEEN:
	case FACET_INRANGE:
		return parseFacet(t);
	case DATATYPE:
		return parseMapDatatype();
	case RESTRICT:
		return parseRestriction();
	default:
		parseError("Unknown concept constructor");
	}
}

TreePtr DLLispParser::parseNAry(Token t)
{
	// Operands are combined from the left, so (and A B C) becomes ((A and B) and C). A single
	// operand is returned as it is, and an empty list fails here because a closing bracket starts
	// no concept.
	TreePtr result = processConceptTree();
	while (curToken != RBRACKET)
	{
		TreePtr next = processConceptTree();
		result.reset(ReasoningKernel::SimpleExpression(t, result.release(), next.release()));
	}
	NextLex();
	return result;
}

// T is EXISTS, FORALL, GE or LE; EXACTLY asks for both bounds n
TreePtr DLLispParser::parseRestriction(Token t, unsigned n, bool exactly)
{
	TreePtr R = getRoleExpression(false);
	// EXISTS and FORALL may use the universal role; restrictions that count fillers may not.
	if ((t == GE || t == LE || exactly) && isUniversalRole(R.get()))
		parseError("number restrictions over the universal role are not supported");
	// The filler is optional and defaults to Top, so (at-least 2 R) means at least two R-fillers
	// of any kind.
	TreePtr C = curToken == RBRACKET ? TreePtr(ReasoningKernel::Top()) : processConceptTree();
	MustBeM(RBRACKET);
	if (exactly)
		return TreePtr(ReasoningKernel::Cardinality(n, R.release(), C.release()));
	return TreePtr(ReasoningKernel::ComplexExpression(t, n, R.release(), C.release()));
}

// a decimal number in the manner of atol: optional sign, digits up to the
// first non-digit, 0 for a text that is no number. Cardinalities stop at
// 2^31 - 1, the largest that OWL tools write and the kernel reasons with.
unsigned DLLispParser::parseCardinality(const char* restriction)
{
	requireName();
	const std::string& text = scanner.getText();
	size_t pos = 0;
	while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
		++pos;
	bool negative = false;
	if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
		negative = text[pos++] == '-';
	unsigned long long value = 0;
	for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos)
	{
		value = value * 10 + static_cast<unsigned>(text[pos] - '0');
		// Testing after each digit keeps value below about ten times the limit, so even a very
		// long digit string cannot overflow the 64-bit number. 2147483647 is accepted, and
		// 2147483648 is refused at its last digit.
		if (value > maxCardinality)
			parseError("cardinality " + text + " of " + restriction + " is larger than "
					   + std::to_string(maxCardinality));
	}
	// "-0" passes as 0, while "-3" is refused. The sign has to be checked before the conversion to
	// unsigned, which would drop it.
	if (negative && value != 0)
		parseError("negative cardinality in number restriction");
	NextLex();
	return static_cast<unsigned>(value);
}

TreePtr DLLispParser::parseDataType(Token t)
{
	DataTypeCenter* center = pKernel->getDataTypeCenter();
	TreePtr type(t == NUMBER ? center->getNumberType() : t == STRING ? center->getStringType() : center->getRealType());
	// A type name alone stands for the whole datatype; a lexeme after it makes the result a single
	// value of that type.
	if (curToken == RBRACKET)
	{
		NextLex();
		return type;
	}
	requireName();
	TreePtr value = getDTValue(type.get());
	MustBeM(RBRACKET);
	return value;
}

namespace
{
/// xsd:, rdf:, rdfs: and owl: stand for their namespaces
std::string expandDatatypeIri(const std::string& name)
{
	const struct
	{
		const char* prefix;
		const char* ns;
	} prefixes[] = {{"xsd:", datatypeMap::xsd}, {"rdf:", datatypeMap::rdf}, {"rdfs:", datatypeMap::rdfs},
		{"owl:", datatypeMap::owl}};
	// rfind with position 0 tests for a prefix only. "xsd:integer" becomes the xsd namespace
	// followed by "integer", and a name with none of these prefixes comes back unchanged. The
	// colon belongs to the prefix, so "rdf:" does not match "rdfs:Literal".
	for (const auto& p : prefixes)
		if (name.rfind(p.prefix, 0) == 0)
			return p.ns + name.substr(std::strlen(p.prefix));
	return name;
}
}

TreePtr DLLispParser::parseMapDatatype()
{
	requireName();
	const std::string iri = expandDatatypeIri(scanner.getText());
	DataTypeCenter* center = pKernel->getDataTypeCenter();
	TreePtr type;
	try
	{
		// An exception from the datatype center is turned into a parse error. No parsing takes
		// place inside this try block, so it needs no separate handler for ESyntaxError.
		type.reset(center->getBuiltInDataType(iri));
	}
	catch (const EKerrow& e)
	{
		parseError(e.what());
	}
	NextLex();
	if (curToken == RBRACKET)
	{
		NextLex();
		return type;
	}
	if (type->Element().getToken() != DATAEXPR)
		parseError("rdfs:Literal has no literals of its own");
	// a text outside the lexical space names no value: the value is unsatisfiable
	TreePtr value = getDTValue(type.get());
	MustBeM(RBRACKET);
	return value;
}

TreePtr DLLispParser::parseRestriction()
{
	TreePtr type = processConceptTree();
	if (type->Element().getToken() != DATAEXPR)
		parseError("a datatype of the datatype map expected in restrict");
	DataTypeCenter* center = pKernel->getDataTypeCenter();
	TreePtr expr;
	try
	{
		// The expression starts from the bare datatype, and each facet and value pair narrows it
		// further. Without any pair the datatype's own expression is returned.
		expr.reset(center->getDataExpr(type.get()));
		while (curToken != RBRACKET)
		{
			requireName();
			// The facet name is copied because its value is parsed, and the scanner moved on,
			// before the name is used.
			const std::string facet = scanner.getText();
			NextLex();
			TreePtr value = parseDataValueExpression();
			center->restrictBy(expr.get(), facet, value.get());
		}
	}
	catch (const ESyntaxError&)
	{
		// Operands are parsed inside the try block. Their syntax errors are already reported in
		// full, so they pass through here before the general handler can wrap them a second time.
		throw;
	}
	catch (const EKerrow& e)
	{
		parseError(e.what());
	}
	NextLex();
	return expr;
}

TreePtr DLLispParser::parseDataValueExpression()
{
	TreePtr value = processConceptTree();
	if (value->element.getToken() != DATAEXPR)
		parseError("data value expected in facet");
	return value;
}

TreePtr DLLispParser::parseFacet(Token t)
{
	DataTypeCenter* center = pKernel->getDataTypeCenter();
	TreePtr first = parseDataValueExpression();
	TreePtr second;
	// Only the two interval forms take a second value. For the one-sided facets, second stays null
	// and is not touched below.
	if (t == FACET_BETWEEN || t == FACET_INRANGE)
		second = parseDataValueExpression();
	MustBe(RBRACKET);

	TreePtr expr;
	try
	{
		// The datatype comes from the first value, and the facets are then applied to that
		// expression.
		expr.reset(center->getDataExpr(first.get()));
		switch (t)
		{
		case FACET_GT:
			center->applyFacet(expr.get(), center->getMinExclusiveFacet(first.get()));
			break;
		case FACET_LT:
			center->applyFacet(expr.get(), center->getMaxExclusiveFacet(first.get()));
			break;
		case FACET_GE:
			center->applyFacet(expr.get(), center->getMinInclusiveFacet(first.get()));
			break;
		case FACET_LE:
			center->applyFacet(expr.get(), center->getMaxInclusiveFacet(first.get()));
			break;
		default:
		{
			// FACET_BETWEEN excludes both bounds and FACET_INRANGE includes them. With bounds 1
			// and 5, the value 5 is inside the second interval but not the first.
			const bool excl = t == FACET_BETWEEN;
			center->applyFacet(expr.get(), excl ? center->getMinExclusiveFacet(first.get())
															   : center->getMinInclusiveFacet(first.get()));
			center->applyFacet(expr.get(), excl ? center->getMaxExclusiveFacet(second.get())
															   : center->getMaxInclusiveFacet(second.get()));
			break;
		}
		}
	}
	catch (const ESyntaxError&)
	{
		throw;
	}
	catch (const EKerrow& e)
	{
		// a value that is not of a facet's datatype
		parseError(e.what());
	}
	NextLex();
	return expr;
}

TreePtr DLLispParser::getRoleExpression(bool allowChain)
{
	// A bare name needs no guard, as it does not recurse.
	if (curToken != LBRACKET)
		return getRole();

	NestingGuard guard(*this);
	NextLex();
	// a chain may hold a role called "INV"; elsewhere any letter case means inverse
	const bool inverse = curToken == ID
						 && (scanner.isKeyword("inv") || scanner.isKeyword("inverse")
							 || (!allowChain && (scanner.isKeywordAnyCase("inv") || scanner.isKeywordAnyCase("inverse"))));
	if (inverse)
	{
		NextLex();
		// Chains are refused inside an inverse, whatever the caller allowed, but a further inverse
		// may be nested.
		TreePtr R = getRoleExpression(false);
		MustBeM(RBRACKET);
		return TreePtr(createInverse(R.release()));
	}
	if (!allowChain)
		parseError(msgRoleExpr);
	return parseRoleChain();
}

// R1 ... Rn ")" after the opening bracket: ((R1 R2) ...) Rn
TreePtr DLLispParser::parseRoleChain()
{
	TreePtr chain;
	while (curToken != RBRACKET)
	{
		TreePtr next = getRoleExpression(false);
		// The first role becomes the chain itself, so "(R)" yields plain R with no composition
		// node, and parseRoleAxiom records it as a simple inclusion. Both trees are released
		// before reset stores the result, so the old chain is not deleted while the new one
		// contains it.
		chain.reset(chain ? ReasoningKernel::Compose(chain.release(), next.release()) : next.release());
	}
	NextLex();
	return chain;
}

// Leaves the kernel's list open and the closing bracket current. The caller has to check the
// bracket and then call the kernel method that processes the list.
void DLLispParser::parseConceptList(bool individuals)
{
	pKernel->openConceptList();
	while (curToken != RBRACKET)
	{
		TreePtr member = individuals ? getSingleton() : processConceptTree();
		if (pKernel->contConceptList(member.release()))
			parseError(msgList);
	}
}

// ---------------------------------------------------------------- names

void DLLispParser::requireName() const
{
	if (!isNameLexeme(curToken))
		parseError();
}

TreePtr DLLispParser::getConcept()
{
	requireName();
	TreePtr result;
	try
	{
		// The text is handed over before NextLex replaces it. The sister methods for individuals,
		// roles, data roles and data values keep the same order.
		result.reset(pKernel->ensureConceptName(scanner.getText()));
	}
	catch (const CantRegName& e)
	{
		errorByException(e);
	}
	NextLex();
	return result;
}

TreePtr DLLispParser::getSingleton()
{
	requireName();
	TreePtr result;
	try
	{
		result.reset(pKernel->ensureSingletonName(scanner.getText()));
	}
	catch (const CantRegName& e)
	{
		errorByException(e);
	}
	NextLex();
	return result;
}

TreePtr DLLispParser::getRole()
{
	requireName();
	// The universal role is built as a leaf of its own and is not registered as a role name.
	// Callers that cannot accept it must test for it, as parseRestriction does.
	if (curToken == ID && scanner.getNameKeyword() == UROLE)
	{
		NextLex();
		return TreePtr(new DLTree(TLexeme(UROLE)));
	}
	TreePtr result;
	try
	{
		result.reset(pKernel->ensureRoleName(scanner.getText()));
	}
	catch (const CantRegName& e)
	{
		errorByException(e);
	}
	NextLex();
	return result;
}

TreePtr DLLispParser::getDataRole()
{
	requireName();
	TreePtr result;
	try
	{
		result.reset(pKernel->ensureDataRoleName(scanner.getText()));
	}
	catch (const CantRegName& e)
	{
		errorByException(e);
	}
	NextLex();
	return result;
}

TreePtr DLLispParser::getDTValue(const DLTree* type)
{
	requireName();
	TreePtr result;
	try
	{
		// The type is only lent, and it decides how the text is read. The handlers below run from
		// the specific exceptions to the general one, since the first that matches is taken.
		result.reset(pKernel->getDataTypeCenter()->getDataValue(scanner.getText(), type));
	}
	catch (const CantRegName& e)
	{
		errorByException(e);
	}
	catch (const ESyntaxError&)
	{
		throw;
	}
	catch (const EKerrow& e)
	{
		// a text that is no value of the datatype
		parseError(e.what());
	}
	NextLex();
	return result;
}

void DLLispParser::errorByException(const CantRegName& e) const
{
	// parseError does not return, so the callers never go on to hand out the null tree left by a
	// failed registration.
	parseError("Can not register name '" + e.getName() + "' as a " + e.getKind());
}
