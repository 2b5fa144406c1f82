// The Lisp-syntax parser: what each command tells the kernel, the KRSS forms
// of the benchmark suites, and every syntax error with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel.h"
#include "RoleMaster.h"
#include "dlTBox.h"
#include "parser.h"
#include "tConcept.h"
#include "tRole.h"

namespace {

// A false result from newKB means success, as the check shows. EXPECT is used because gtest's
// ASSERT macros need a function returning void, and this one returns the kernel.
std::unique_ptr<ReasoningKernel> newKernel()
{
	auto kernel = std::make_unique<ReasoningKernel>();
	EXPECT_FALSE(kernel->newKB());
	return kernel;
}

// Adds the text to whatever the kernel already holds, so a test can call it twice on one kernel,
// as RefusedNamesAreReported does. The parser keeps a pointer to the stream, which therefore has
// to live until Parse returns. An ESyntaxError is not caught here and reaches the caller.
void parseInto(ReasoningKernel& kernel, const std::string& text)
{
	std::istringstream in(text);
	DLLispParser parser(&in, &kernel);
	parser.Parse();
}

// Each call starts from a new kernel, so names and axioms of one text cannot influence the next.
std::unique_ptr<ReasoningKernel> load(const std::string& text)
{
	auto kernel = newKernel();
	parseInto(*kernel, text);
	return kernel;
}

// The callers dereference the result without a check, so the name has to be one that the loaded
// text registers.
TConcept* conceptOf(ReasoningKernel& kernel, const std::string& name)
{
	return kernel.getTBox()->getConcepts().get(name);
}

/// the told description of a concept as the tree printer writes it
std::string description(ReasoningKernel& kernel, const std::string& name)
{
	// The printer puts a blank before a name or an opening bracket, which is why the expected
	// strings start with one. Where no description is expected, the tests compare the pointer with
	// nullptr instead of printing it.
	std::ostringstream o;
	o << conceptOf(kernel, name)->getDescription();
	return o.str();
}

// Serves object roles and data roles alike: the tests fetch both R and the data role age through
// it.
TRole* role(ReasoningKernel& kernel, const std::string& name)
{
	return kernel.getRM()->ensureRoleName(name);
}

// Returns the direct told subsumers, sorted by name so that a comparison does not depend on the
// order in which they were told. An inverse role appears with a leading minus, as in "-T".
std::vector<std::string> toldParents(const ClassifiableEntry* entry)
{
	std::vector<std::string> names;
	for (const ClassifiableEntry* p : entry->getToldSubsumers())
		names.push_back(p->getName());
	std::sort(names.begin(), names.end());
	return names;
}

// Collects primitive and defined concepts together. Individuals are kept in a collection of their
// own and do not appear here. The result is ordered, which std::includes relies on in
// BenchmarkSuitesLoad.
std::set<std::string> conceptNames(ReasoningKernel& kernel)
{
	std::set<std::string> names;
	for (TConcept* c : kernel.getTBox()->getConcepts())
		names.insert(c->getName());
	return names;
}

// ---------------------------------------------------------------- what is told

TEST(Parser, ConceptExpressionsAreToldInNormalForm)
{
	struct Case
	{
		const char* input;	// the right side of (implies X ...)
		const char* printed;
	};
	// What is left after parsing is and, not, all and at-most. An existential becomes a negated
	// all, and at-least n becomes the negation of at-most n-1, so 2 gives (not (at-most 1 ...)).
	// The borders turn into quantifiers: at-least 1 R A is (some R A), and at-most 0 R A is (all R
	// (not A)). Counts are read from their leading digits, so +2 and 2x both mean 2.
	const Case cases[] = {
		{ "(and A)", " A" },
		{ "(and A B C)", " (and (and A B) C)" },
		{ "(or A B)", " (not (and (not A) (not B)))" },
		{ "(not (not A))", " A" },
		{ "(some R)", " (not (all R *BOTTOM*))" },
		{ "(some R A)", " (not (all R (not A)))" },
		{ "(all R A)", " (all R A)" },
		{ "(at-least 2 R)", " (not (at-most 1 R *TOP*))" },
		{ "(atleast 1 R A)", " (not (all R (not A)))" },
		{ "(at-most 3 R A)", " (at-most 3 R A)" },
		{ "(atmost 0 R A)", " (all R (not A))" },
		{ "(at-least +2 R)", " (not (at-most 1 R *TOP*))" },
		{ "(at-least 2x R)", " (not (at-most 1 R *TOP*))" },
		{ "(some (inv R) A)", " (not (all (inv R) (not A)))" },
		{ "(all (inverse (inv R)) A)", " (all R A)" },
		{ "(self-ref R)", " (self-ref R)" },
		{ "(and *TOP* A)", " A" },
		{ "(and A BOTTOM)", " *BOTTOM*" },
		{ "7", " 7" },	// numbers are names in concept positions
		{ "|a b|", " a b" },
	};
	for (const Case& c : cases)
	{
		// X gets a kernel of its own for each case, so its description comes from this one axiom
		// alone.
		auto kernel = load(std::string("(implies X ") + c.input + ")");
		EXPECT_EQ(description(*kernel, "X"), c.printed) << c.input;
	}
}

TEST(Parser, AtLeastOfNoNumberIsTopAndTellsNothing)
{
	// A count with no digits is no syntax error. The restriction becomes TOP, just as at-least 0
	// would hold for everything, and being below TOP adds nothing to X, whose description stays
	// null.
	auto kernel = load("(implies X (at-least x R C))");
	EXPECT_EQ(conceptOf(*kernel, "X")->getDescription(), nullptr);
}

TEST(Parser, OnlyCommentsAndBlanksTellNothing)
{
	// Covers a comment at the start of a line and one after a tab. If the second were read as a
	// command, A and B would turn up among the names.
	auto kernel = load("; nothing here\n   \n\t; (implies A B)\n");
	EXPECT_TRUE(conceptNames(*kernel).empty());
}

TEST(Parser, DeclarationsRegisterNames)
{
	auto kernel = load("(defprimconcept A)(defconcept B (and A C))(defprimconcept D A)"
					   "(defindividual i)(defdatarole age)(defprimrole R)");
	// C is never declared; being mentioned in the definition of B is enough to register it. The
	// individual i must not show up among the concepts.
	EXPECT_EQ(conceptNames(*kernel), (std::set<std::string>{ "A", "B", "C", "D" }));
	EXPECT_TRUE(conceptOf(*kernel, "A")->isPrimitive());
	EXPECT_TRUE(conceptOf(*kernel, "B")->isNonPrimitive());
	EXPECT_EQ(description(*kernel, "B"), " (and A C)");
	EXPECT_EQ(description(*kernel, "D"), " A");
	EXPECT_NE(kernel->getTBox()->getIndividuals().get("i"), nullptr);
	EXPECT_TRUE(role(*kernel, "age")->isDataRole());
	EXPECT_FALSE(role(*kernel, "R")->isDataRole());
}

TEST(Parser, RoleDescriptions)
{
	// The parent list may mix plain names and inverses. Transitivity has to be visible from both
	// directions of the role, so the inverse of R is checked as well.
	auto kernel = load("(defprimrole R :parents (S (inv T)) :transitive T)");
	TRole* R = role(*kernel, "R");
	EXPECT_EQ(toldParents(R), (std::vector<std::string>{ "-T", "S" }));
	EXPECT_TRUE(R->isTransitive());
	EXPECT_TRUE(R->inverse()->isTransitive());

	// the value after :transitive is not looked at in this form
	kernel = load("(defprimrole Q :transitive nil)(defprimrole P :parents ())");
	EXPECT_TRUE(role(*kernel, "Q")->isTransitive());
	EXPECT_TRUE(toldParents(role(*kernel, "P")).empty());
}

TEST(Parser, AttributesAreFunctional)
{
	auto kernel = load("(defprimattribute F :parents (G))");
	EXPECT_TRUE(role(*kernel, "F")->isFunctional());
	EXPECT_EQ(toldParents(role(*kernel, "F")), (std::vector<std::string>{ "G" }));
	// Being functional passes from a role to its subroles and not upwards, so the parent G must
	// stay as it was.
	EXPECT_FALSE(role(*kernel, "G")->isFunctional());
}

TEST(Parser, RoleAxiomsAndChains)
{
	// A bracketed list on the left is a chain and is stored as a composition of T, while a single
	// name becomes a told parent. The equality is told as two inclusions, so W and V each have the
	// other as parent.
	auto kernel = load("(implies_r (R S) T)(implies_r U V)(equal_r W V)(functional V)(transitive S)(reflexive U)");
	EXPECT_EQ(role(*kernel, "T")->getCompositions().size(), 1u);
	EXPECT_EQ(toldParents(role(*kernel, "U")), (std::vector<std::string>{ "V" }));
	EXPECT_EQ(toldParents(role(*kernel, "W")), (std::vector<std::string>{ "V" }));
	EXPECT_EQ(toldParents(role(*kernel, "V")), (std::vector<std::string>{ "W" }));
	EXPECT_TRUE(role(*kernel, "V")->isFunctional());
	EXPECT_TRUE(role(*kernel, "S")->isTransitive());
	EXPECT_TRUE(role(*kernel, "U")->isReflexive());
	EXPECT_FALSE(role(*kernel, "R")->isTransitive());
}

TEST(Parser, RangeAndDomain)
{
	// Domain and range are both told of the same role, and different concepts are used so that a
	// mix-up of the two would show.
	auto kernel = load("(domain R A)(range R (and B C))");
	std::ostringstream domain, range;
	domain << role(*kernel, "R")->getTDomain();
	range << role(*kernel, "R")->getTRange();
	EXPECT_EQ(domain.str(), " A");
	EXPECT_EQ(range.str(), " (and B C)");
}

TEST(Parser, DisjointPrimitiveNamesGetEachOthersNegations)
{
	auto kernel = load("(defprimconcept A)(defprimconcept B)(defprimconcept C)(disjoint A B C)");
	// Each pair is told once, on the name that comes first: A excludes B and C, B excludes C, and
	// the last name gets nothing. That is enough, because A below (not B) says the same as B below
	// (not A).
	EXPECT_EQ(description(*kernel, "A"), " (and (not B) (not C))");
	EXPECT_EQ(description(*kernel, "B"), " (not C)");
	EXPECT_EQ(conceptOf(*kernel, "C")->getDescription(), nullptr);
}

TEST(Parser, DataValuesAndFacets)
{
	auto kernel = load("(implies X (some age (number 17)))(implies Y (some age (gt (number 5))))"
					   "(implies Z (some age (between (number 1) (number 9))))(implies W (some age (string)))");
	const std::string x = description(*kernel, "X");
	// The value is looked for as a substring, since the rest of the printed form is not what this
	// test pins down. For the facets in Y, Z and W just the shape of an existential over age is
	// checked, not the bounds.
	EXPECT_NE(x.find(" 17"), std::string::npos) << x;
	EXPECT_NE(description(*kernel, "Y").find("(not (all age"), std::string::npos);
	EXPECT_NE(description(*kernel, "Z").find("(not (all age"), std::string::npos);
	EXPECT_NE(description(*kernel, "W").find("(not (all age"), std::string::npos);
}

// ---------------------------------------------------------------- KRSS forms

// Each KRSS text tells what its Lisp twin tells: the same descriptions.
TEST(Parser, KrssFormsMeanTheirLispTwins)
{
	struct Case
	{
		const char* krss;
		const char* lisp;
		const char* name;
	};
	// The third field names the concept whose description is compared. For the disjoint case it is
	// A, because the negation is put on the earlier name and B would have no description to print.
	// An exactly is the conjunction of at-least and at-most; with 0 the at-least part is TOP and
	// drops out, leaving at-most 0.
	const Case cases[] = {
		{ "(DEFINE-PRIMITIVE-CONCEPT X (AND A B))", "(defprimconcept X (and A B))", "X" },
		{ "(define-primitive-concept X)", "(defprimconcept X)", "X" },
		{ "(DEFINE-CONCEPT X (SOME R C))", "(defconcept X (some R C))", "X" },
		{ "(IMPLIES X (OR A (NOT B)))", "(implies X (or A (not B)))", "X" },
		{ "(Implies X (ALL R (AT-LEAST 2 S C)))", "(implies X (all R (at-least 2 S C)))", "X" },
		{ "(implies X (AT-MOST 1 R))", "(implies X (at-most 1 R))", "X" },
		{ "(implies X (exactly 2 R C))", "(implies X (and (at-least 2 R C) (at-most 2 R C)))", "X" },
		{ "(implies X (EXACTLY 0 R))", "(implies X (at-most 0 R))", "X" },
		{ "(implies X (SOME (INV R) C))", "(implies X (some (inv R) C))", "X" },
		{ "(equivalent X (and A B))", "(equal_c X (and A B))", "X" },
		{ "(DISJOINT A B)", "(disjoint A B)", "A" },
	};
	for (const Case& c : cases)
	{
		auto krss = load(c.krss);
		auto lisp = load(c.lisp);
		EXPECT_EQ(description(*krss, c.name), description(*lisp, c.name)) << c.krss;
		// A definition and an inclusion can carry the same description, so the kind of the concept
		// has to be compared separately.
		EXPECT_EQ(conceptOf(*krss, c.name)->isPrimitive(), conceptOf(*lisp, c.name)->isPrimitive()) << c.krss;
	}
}

TEST(Parser, KrssRoleOptions)
{
	// The parents may be a single name without brackets or a list. Options come in either letter
	// case, and the last command shows that defprimrole takes :domain too.
	auto kernel = load("(DEFINE-PRIMITIVE-ROLE R :PARENTS S)"
					   "(define-primitive-role Q :parents (S T) :transitive T :inverse P :domain C :range D)"
					   "(define-primitive-role N :TRANSITIVE NIL)"
					   "(define-primitive-role M :feature T)"
					   "(DEFINE-PRIMITIVE-ATTRIBUTE F :PARENTS S)"
					   "(defprimrole L :domain C)");
	EXPECT_EQ(toldParents(role(*kernel, "R")), (std::vector<std::string>{ "S" }));
	TRole* Q = role(*kernel, "Q");
	// S and T come from :parents, and -P from :inverse.
	EXPECT_EQ(toldParents(Q), (std::vector<std::string>{ "-P", "S", "T" }));
	// An inverse is an equality, so P is told the other half: it lies below the inverse of Q.
	EXPECT_EQ(toldParents(role(*kernel, "P")), (std::vector<std::string>{ "-Q" }));
	EXPECT_TRUE(Q->isTransitive());
	std::ostringstream domain, range, domainL;
	domain << Q->getTDomain();
	range << Q->getTRange();
	domainL << role(*kernel, "L")->getTDomain();
	EXPECT_EQ(domain.str(), " C");
	EXPECT_EQ(range.str(), " D");
	EXPECT_EQ(domainL.str(), " C");
	// Here the value NIL counts, unlike in defprimrole, where :transitive nil still makes the role
	// transitive.
	EXPECT_FALSE(role(*kernel, "N")->isTransitive());
	EXPECT_TRUE(role(*kernel, "M")->isFunctional());
	EXPECT_TRUE(role(*kernel, "F")->isFunctional());
	EXPECT_EQ(toldParents(role(*kernel, "F")), (std::vector<std::string>{ "S" }));
}

// Concepts sharing a group are pairwise disjoint; a concept alone in a group
// gets nothing; the description is told as usual.
TEST(Parser, KrssDisjointPrimitiveConcepts)
{
	auto kernel = load("(define-disjoint-primitive-concept A (g) P)\n"
					   "(define-disjoint-primitive-concept B (g h) P)\n"
					   "(define-disjoint-primitive-concept C (h))\n"
					   "(define-disjoint-primitive-concept D (lonely) P)\n");
	// Group g holds A and B, group h holds B and C. The negation goes on the concept declared
	// earlier in each pair, in front of its own description: A excludes B, and B excludes C. A and
	// C share no group, so A says nothing about C.
	EXPECT_EQ(description(*kernel, "A"), " (and (not B) P)");
	EXPECT_EQ(description(*kernel, "B"), " (and (not C) P)");
	EXPECT_EQ(conceptOf(*kernel, "C")->getDescription(), nullptr);
	EXPECT_EQ(description(*kernel, "D"), " P");
}

// Names stay case-sensitive, and so do the name keywords.
TEST(Parser, NamesKeepTheirCase)
{
	auto kernel = load("(implies Abc aBC)(implies X Top)");
	// Top differs from TOP in case, so it is registered as an ordinary concept beside the others.
	EXPECT_EQ(conceptNames(*kernel), (std::set<std::string>{ "Abc", "aBC", "X", "Top" }));
	EXPECT_EQ(description(*kernel, "Abc"), " aBC");
}

// KRSS ignores letter case in TOP and BOTTOM; a Lisp text does not. The
// first KRSS command shows which kind of text is read.
TEST(Parser, KrssTextsWriteTopAndBottomInAnyCase)
{
	// The switch does not reach back: top in the first line stays a name. It already applies
	// inside the command that triggers it, so B is told to be below TOP and keeps a null
	// description.
	auto kernel = load("(implies A top)\n(define-primitive-concept B top)\n(implies C (all R *bottom*))");
	EXPECT_EQ(description(*kernel, "A"), " top");
	EXPECT_EQ(conceptOf(*kernel, "B")->getDescription(), nullptr);
	EXPECT_EQ(description(*kernel, "C"), " (all R *BOTTOM*)");

	// Neither implies nor defprimconcept marks a text as KRSS, so both words remain names to the
	// end.
	kernel = load("(implies A *bottom*)(defprimconcept B Top)");
	EXPECT_EQ(description(*kernel, "A"), " *bottom*");
	EXPECT_EQ(description(*kernel, "B"), " Top");
}

// Inside a chain an upper-case INV is a role name, as it always was.
TEST(Parser, UpperCaseInvInAChainIsARoleName)
{
	auto kernel = load("(implies_r (INV S) T)");
	// The list is read as the two roles INV and S in sequence, which gives T one composition. Read
	// as the inverse of S, it would be a plain inclusion and T would have none.
	EXPECT_EQ(role(*kernel, "T")->getCompositions().size(), 1u);
	EXPECT_NE(kernel->getRM()->ensureRoleName("INV"), nullptr);
}

// ---------------------------------------------------------------- errors

struct ErrorCase
{
	std::string input;
	// Line at which the parser reports the error, counted from 1. It can lie after the line on
	// which the command starts.
	unsigned line;
	std::string message;
};

// Parses the input into a new kernel and checks text, line and the full what() string. An input
// that parses without error is recorded as a failure. An exception of another type is not caught
// here, so gtest reports it for the whole test.
void expectError(const ErrorCase& c)
{
	SCOPED_TRACE("input: " + c.input);
	auto kernel = newKernel();
	try
	{
		parseInto(*kernel, c.input);
		ADD_FAILURE() << "no syntax error";
	}
	catch (const ESyntaxError& e)
	{
		EXPECT_EQ(e.getText(), c.message);
		EXPECT_EQ(e.getLine(), c.line);
		// The message as a user sees it starts with a line break and is put together from the same
		// line and text.
		EXPECT_EQ(std::string(e.what()), "\nError at input line " + std::to_string(c.line) + ": " + c.message);
	}
}

TEST(Parser, SyntaxErrorsWithTheirLines)
{
	const std::string roleExpr = "only role names and their inverses are allowed as a role expression";
	const ErrorCase cases[] = {
		{ "(foo A)", 1, "Unrecognised command" },
		{ "(implies A B)\n(FOO A)", 2, "Unrecognised command" },
		{ "\n(implies A (foo B))", 2, "Unknown concept constructor" },
		{ "(implies A ((and B)))", 1, "Unknown concept constructor" },
		{ "(equal_r (R S) T)", 1, roleExpr },
		{ "(implies X (some (R S) C))", 1, roleExpr },
		{ "(disjoint)", 1, "Singular Disjoint statement" },
		{ "(defprimrole R\n :foo S)", 2, "use either :parents or :transitive command in role description" },
		{ "(defprimrole R (S))", 1, "use either :parents or :transitive command in role description" },
		{ "(implies A)", 1, "illegal syntax" },
		{ "(implies A B", 1, "illegal syntax" },
		{ "implies A B", 1, "illegal syntax" },
		{ "(7 A B)", 1, "illegal syntax" },
		{ "(implies A (and))", 1, "illegal syntax" },
		{ "(related a R (b))", 1, "illegal syntax" },
		{ "(related a R 5)", 1, "illegal syntax" },
		{ "(implies A (some R C D))", 1, "illegal syntax" },
		{ "(implies A\n\n(not B C))", 3, "illegal syntax" },
		{ "(implies A (at-least (R) C))", 1, "illegal syntax" },
		{ "(implies A |unclosed\n)", 2, "quoted name is not closed before the end of input" },
		// a data value is one token followed by the closing bracket
		{ "(implies A (some age (number 5 6)))", 1, "illegal syntax" },
		{ "(implies A (some age (number (x))))", 1, "illegal syntax" },
		// cardinalities are not negative and fit 32 bits
		{ "(implies A (at-least -1 R))", 1, "negative cardinality in number restriction" },
		{ "(implies A\n(at-most -3 R C))", 2, "negative cardinality in number restriction" },
		{ "(implies A (exactly -2 R))", 1, "negative cardinality in number restriction" },
		{ "(implies A (at-most 4294967296 R))", 1, "cardinality 4294967296 of at-most is larger than 2147483647" },
		{ "(implies A\n(at-least 2147483648 R C))", 2, "cardinality 2147483648 of at-least is larger than 2147483647" },
		{ "(implies A (exactly 99999999999999999999 R))", 1,
		  "cardinality 99999999999999999999 of exactly is larger than 2147483647" },
		{ "(defdatarole age)\n(value a age B)", 2, "data value expected in value assertion" },
		{ "(implies A\n(at-most 1 *UROLE* B))", 2, "number restrictions over the universal role are not supported" },
		// the universal role is no concept
		{ "(implies A\n(and B *UROLE*))", 2, "the universal role *UROLE* cannot stand as a concept" },
		{ "(implies *UROLE* A)", 1, "the universal role *UROLE* cannot stand as a concept" },
		{ "(defdatarole A)\n(defprimrole R :parents (A))", 2, "Role name not registered in :parents definition" },
		{ "(defdatarole A)\n(implies_r R A)", 2, "Undefined role name in role axiom" },
		{ "(defdatarole A)\n(equal_r R A)", 2, "Undefined role name in role axiom" },
		{ "(implies_r (R *UROLE*) S)", 1, "Undefined role name in role axiom" },
		{ "(has-key P r ())", 1, "a list of roles expected in has-key" },
		{ "(has-key P (r)\n d)", 2, "a list of data roles expected in has-key" },
		{ "(has-key P (r) ()", 1, "illegal syntax" },
		{ "(defdatarole d)\n(has-key P (d) ())", 2, "a role of the wrong kind in has-key" },
		{ "(defprimrole r)\n(has-key P () (r))", 2, "a role of the wrong kind in has-key" },
	};
	for (const ErrorCase& c : cases)
		expectError(c);
}

TEST(Parser, NegativeZeroIsZero)
{
	// The sign alone is not an error; the value decides. Minus zero is 0, and at-most 0 R A is
	// told as (all R (not A)).
	auto kernel = load("(implies X (at-most -0 R A))");
	EXPECT_EQ(description(*kernel, "X"), " (all R (not A))");
}

// Deep nesting gets a clear error instead of exhausting the stack.
TEST(Parser, DeepNestingIsRefused)
{
	const unsigned depth = 20000;
	std::string deep = "(implies A ";
	for (unsigned i = 0; i < depth; ++i)
		deep += "(not ";
	deep += "B";
	// The brackets are balanced, so the depth is the one thing wrong with this text.
	deep += std::string(depth, ')') + ")";
	expectError({ deep, 1, "expression nested too deeply" });

	std::string roles = "(implies A (some ";
	for (unsigned i = 0; i < depth; ++i)
		roles += "(inv ";
	// This text is never closed. The depth error has to come on the way down, before the parser
	// reaches the end of the input and could complain about missing brackets.
	expectError({ roles, 1, "expression nested too deeply" });

	// nesting within the bound is parsed
	std::string fine = "(implies A ";
	// The number of negations is even, so they cancel in pairs and the description is plain B;
	// with 501 it would be (not B).
	for (unsigned i = 0; i < 500; ++i)
		fine += "(not ";
	fine += "B" + std::string(500, ')') + ")";
	auto kernel = load(fine);
	EXPECT_EQ(description(*kernel, "A"), " B");
}

// With the collections locked, an unknown name is refused with its kind.
TEST(Parser, RefusedNamesAreReported)
{
	const ErrorCase cases[] = {
		{ "(defprimconcept Known)\n(implies Known New)", 2, "Can not register name 'New' as a concept" },
		{ "(defindividual j)", 1, "Can not register name 'j' as a individual" },
		{ "(defprimrole Q)", 1, "Can not register name 'Q' as a role" },
		{ "(defdatarole Q)", 1, "Can not register name 'Q' as a data role" },
	};
	for (const ErrorCase& c : cases)
	{
		SCOPED_TRACE(c.input);
		auto kernel = newKernel();
		parseInto(*kernel, "(defprimconcept Known)");
		// The lock has to come after Known is registered, otherwise the preparing text would be
		// refused itself.
		kernel->getTBox()->setForbidUndefinedNames(true);
		try
		{
			parseInto(*kernel, c.input);
			ADD_FAILURE() << "no error";
		}
		catch (const ESyntaxError& e)
		{
			EXPECT_EQ(e.getText(), c.message);
			EXPECT_EQ(e.getLine(), c.line);
		}
	}
}

// ---------------------------------------------------------------- the benchmark suites

std::vector<std::filesystem::path> corpusFiles(const std::string& extension)
{
	std::vector<std::filesystem::path> files;
	const std::filesystem::path dir = std::filesystem::path(KERROW_CORPUS_DIR) / "dl98";
	// With the error code, a directory that cannot be opened gives an empty range instead of an
	// exception. The caller sees an empty list and skips the test.
	std::error_code ec;
	for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
		if (entry.path().extension() == extension)
			files.push_back(entry.path());
	// Directory iteration has no specified order; sorting makes the runs repeatable.
	std::sort(files.begin(), files.end());
	return files;
}

std::unique_ptr<ReasoningKernel> loadFile(const std::filesystem::path& file)
{
	auto kernel = newKernel();
	// Binary mode hands the bytes to the parser as they are, without translation of line ends.
	std::ifstream in(file, std::ios::binary);
	DLLispParser parser(&in, kernel.get());
	parser.Parse();
	return kernel;
}

// Every KRSS knowledge base loads unchanged, and names the concepts its Lisp
// conversion names (the conversion merges names that differ only in letter
// case in platt and embassi-3, so there the KRSS side has more).
TEST(Parser, BenchmarkSuitesLoad)
{
	const auto files = corpusFiles(".tkb");
	if (files.empty())
		GTEST_SKIP() << "corpus not found at " << KERROW_CORPUS_DIR;
	// Notices a corpus that is present but incomplete, which the check for an empty list would let
	// through.
	EXPECT_EQ(files.size(), 23u);
	for (const auto& tkb : files)
	{
		SCOPED_TRACE(tkb.string());
		std::unique_ptr<ReasoningKernel> krss, lisp;
		try
		{
			krss = loadFile(tkb);
			// The Lisp conversion lies beside the KRSS file under the same stem, with another
			// extension.
			std::filesystem::path lispFile = tkb;
			lispFile.replace_extension(".lisp");
			lisp = loadFile(lispFile);
		}
		catch (const ESyntaxError& e)
		{
			ADD_FAILURE() << e.what();
			// After a failed load at least one of the two kernels is null, so the comparison below
			// is skipped and the next file is tried.
			continue;
		}
		const std::set<std::string> krssNames = conceptNames(*krss);
		const std::set<std::string> lispNames = conceptNames(*lisp);
		const std::string stem = tkb.stem().string();
		if (stem == "platt" || stem == "embassi-3")
			EXPECT_TRUE(std::includes(krssNames.begin(), krssNames.end(), lispNames.begin(), lispNames.end()));
		else
			EXPECT_EQ(krssNames, lispNames);
	}
}

} // namespace
