// Whole satisfiability problems through the kernel and the tableau tester,
// each with its answer worked out by hand, and each run under every
// combination of backjumping, semantic branching and lazy blocking.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AccumulatedStatistic.h"
#include "Kernel.h"
#include "Reasoner.h"
#include "dlTBox.h"
#include "configure.h"
#include "dltree.h"
#include "globaldef.h"
#include "ifOptions.h"
#include "parser.h"

namespace
{
struct TesterFlags
{
	bool backjumping;
	bool semanticBranching;
	bool lazyBlocking;
};

const TesterFlags allFlags[] = {
	{true, true, true}, {true, true, false}, {true, false, true}, {true, false, false},
	{false, true, true}, {false, true, false}, {false, false, true}, {false, false, false},
};

std::string describe(const TesterFlags& f)
{
	return std::string("backjumping=") + (f.backjumping ? "on" : "off") + " semanticBranching="
		+ (f.semanticBranching ? "on" : "off") + " lazyBlocking=" + (f.lazyBlocking ? "on" : "off");
}

/// a kernel holding KB, with the tester options of FLAGS (and, when given,
/// the ToDo priorities)
std::unique_ptr<ReasoningKernel> makeKernel(std::istream& kb, const TesterFlags& flags,
	const char* priorities = nullptr)
{
	auto kernel = std::make_unique<ReasoningKernel>();
	std::ostringstream tuning;
	tuning << "[Tuning]\n"
		   << "useBackjumping = " << (flags.backjumping ? "1" : "0") << "\n"
		   << "useSemanticBranching = " << (flags.semanticBranching ? "1" : "0") << "\n"
		   << "useLazyBlocking = " << (flags.lazyBlocking ? "1" : "0") << "\n";
	if (priorities != nullptr)
		tuning << "IAOEFLG = " << priorities << "\n";
	std::istringstream in(tuning.str());
	Configuration conf;
	EXPECT_EQ(conf.Load(in), 0);
	EXPECT_FALSE(kernel->getOptions()->initByConfigure(conf, "Tuning"));
	EXPECT_FALSE(kernel->newKB());
	DLLispParser parser(&kb, kernel.get());
	parser.Parse();
	return kernel;
}

std::unique_ptr<ReasoningKernel> makeKernel(const std::string& kb, const TesterFlags& flags,
	const char* priorities = nullptr)
{
	std::istringstream text(kb);
	return makeKernel(text, flags, priorities);
}

bool isSatisfiable(ReasoningKernel& kernel, const std::string& name)
{
	std::unique_ptr<DLTree> query(kernel.ensureConceptName(name));
	bool result = false;
	EXPECT_FALSE(kernel.isSatisfiable(query.get(), result)) << "query " << name << " refused";
	return result;
}

struct SatCase
{
	const char* name;
	const char* kb;
	/// the concept asked, defined in kb
	const char* query;
	bool satisfiable;
	/// ToDo priorities, when the case needs an expansion order of its own
	const char* priorities = nullptr;
};

void runCases(const std::vector<SatCase>& cases)
{
	for (const SatCase& c : cases)
		for (const TesterFlags& f : allFlags)
		{
			auto kernel = makeKernel(c.kb, f, c.priorities);
			EXPECT_EQ(isSatisfiable(*kernel, c.query), c.satisfiable) << c.name << " with " << describe(f);
		}
}
}

// Boolean reasoning and general axioms.
TEST(Tableau, BooleanAndGeneralAxioms)
{
	runCases({
		{"contradiction", "(defprimconcept A)(defconcept Q (and A (not A)))", "Q", false},
		{"plain conjunction", "(defprimconcept A)(defprimconcept B)(defconcept Q (and A B))", "Q", true},
		{"disjunction with one way out",
			"(defprimconcept A)(defprimconcept B)(defconcept Q (and (or A B) (not A)))", "Q", true},
		{"disjunction with no way out",
			"(defprimconcept A)(defprimconcept B)(defconcept Q (and (or A B) (not A) (not B)))", "Q", false},
		// the GCI ⊤ ⊑ A ⊔ B leaves ¬A ⊓ ¬B no model
		{"general axiom on top",
			"(defprimconcept A)(defprimconcept B)(implies *TOP* (or A B))(defconcept Q (and (not A) (not B)))",
			"Q", false},
		// ∃R.C ⊑ D with C reached over R and ¬D at the root
		{"general axiom with an existential on the left",
			"(defprimrole R)(defprimconcept C)(defprimconcept D)(implies (some R C) D)"
			"(defconcept Q (and (some R C) (not D)))",
			"Q", false},
		// ∃R.A is ¬∀R.¬A itself: the conjunction is contradictory as it stands
		{"existential against its own complement",
			"(defprimrole R)(defprimconcept A)(defconcept Q (and (some R A) (all R (not A))))", "Q", false},
		{"existential against a value restriction",
			"(defprimrole R)(defprimconcept A)(defprimconcept B)(implies B (not A))"
			"(defconcept Q (and (some R A) (all R B)))",
			"Q", false},
		{"existential with a compatible value restriction",
			"(defprimrole R)(defprimconcept A)(defprimconcept B)(defconcept Q (and (some R A) (all R B)))", "Q",
			true},
		// every R-successor must pick A or B, and each choice leads to C, which ∀R.¬C forbids
		{"nested disjunctions under universal restrictions",
			"(defprimrole R)(defprimconcept A)(defprimconcept B)(defprimconcept C)"
			"(defconcept Q (and (some R *TOP*) (all R (or A B)) (all R (or (not A) C)) (all R (or (not B) C))"
			" (all R (not C))))",
			"Q", false},
		{"nested disjunctions with a way out",
			"(defprimrole R)(defprimconcept A)(defprimconcept B)(defprimconcept C)"
			"(defconcept Q (and (some R *TOP*) (all R (or A B)) (all R (or (not A) C)) (all R (or (not B) C))))",
			"Q", true},
		// the clash does not depend on either disjunction: every level is
		// skipped with backjumping, each is tried without it
		{"clash independent of the choices",
			"(defprimrole R)(defprimconcept A)(defprimconcept D1)(defprimconcept E1)(defprimconcept D2)"
			"(defprimconcept E2)(defprimconcept B)(implies B (not A))"
			"(defconcept Q (and (or D1 E1) (or D2 E2) (some R A) (all R B)))",
			"Q", false},
	});
}

// Role hierarchies, transitive roles and complex role inclusions.
TEST(Tableau, RoleHierarchyTransitivityAndChains)
{
	runCases({
		{"sub-role reaches the super-role's value restriction",
			"(defprimrole R)(defprimrole S)(implies_r S R)(defprimconcept A)"
			"(defconcept Q (and (some S A) (all R (not A))))",
			"Q", false},
		{"super-role does not reach the sub-role's value restriction",
			"(defprimrole R)(defprimrole S)(implies_r S R)(defprimconcept A)"
			"(defconcept Q (and (some R A) (all S (not A))))",
			"Q", true},
		{"transitive role carries the value restriction down a chain",
			"(defprimrole R)(transitive R)(defprimconcept A)"
			"(defconcept Q (and (some R (some R (some R A))) (all R (not A))))",
			"Q", false},
		{"the same chain over a role that is not transitive",
			"(defprimrole R)(defprimconcept A)(defconcept Q (and (some R (some R (some R A))) (all R (not A))))",
			"Q", true},
		{"transitive sub-role of the restricted role",
			"(defprimrole R)(defprimrole S)(transitive S)(implies_r S R)(defprimconcept A)"
			"(defconcept Q (and (some S (some S A)) (all R (not A))))",
			"Q", false},
		{"role chain implies the restricted role",
			"(defprimrole R)(defprimrole S)(defprimrole T)(implies_r (R S) T)(defprimconcept A)"
			"(defconcept Q (and (some R (some S A)) (all T (not A))))",
			"Q", false},
		{"the chain in the other order implies nothing",
			"(defprimrole R)(defprimrole S)(defprimrole T)(implies_r (R S) T)(defprimconcept A)"
			"(defconcept Q (and (some S (some R A)) (all T (not A))))",
			"Q", true},
		{"left-recursive chain: T o S [= T",
			"(defprimrole S)(defprimrole T)(implies_r (T S) T)(defprimconcept A)"
			"(defconcept Q (and (some T (some S (some S A))) (all T (not A))))",
			"Q", false},
	});
}

// Cycles that only terminate through blocking, and the inverse roles that
// need pairwise blocking.
TEST(Tableau, BlockingAndInverseRoles)
{
	runCases({
		{"cyclic general axiom", "(defprimrole R)(defprimconcept A)(implies A (some R A))(defconcept Q A)", "Q",
			true},
		{"cyclic axiom with a clash two steps down",
			"(defprimrole R)(defprimconcept A)(defprimconcept B)(implies A (some R A))"
			"(defconcept Q (and A (all R (all R (not A)))))",
			"Q", false},
		{"inverse role carries a value restriction back",
			"(defprimrole R)(defprimconcept A)(defconcept Q (and A (some R (all (inv R) (not A)))))", "Q", false},
		{"inverse value restriction on the parent, satisfied",
			"(defprimrole R)(defprimconcept A)(defprimconcept B)(defconcept Q (and A (some R (all (inv R) B))))",
			"Q", true},
		// every A-node has an A-successor that sends B back: the root gets B
		{"cyclic axiom with inverses: clash at the root",
			"(defprimrole R)(defprimconcept A)(defprimconcept B)(implies A (and (some R A) (all (inv R) B)))"
			"(defconcept Q (and A (not B)))",
			"Q", false},
		{"cyclic axiom with inverses: pairwise blocking ends it",
			"(defprimrole R)(defprimconcept A)(defprimconcept B)(implies A (and (some R A) (all (inv R) B)))"
			"(defconcept Q A)",
			"Q", true},
		// the S-successor is blocked by the root and skips ∃R.C; the root's
		// disjunction, expanded last, then sends ∀R.E to it: unblocked, its
		// existential must run, and E ⊑ ¬C clashes with C below it
		{"node unblocked after its existential was skipped",
			"(defprimrole R)(defprimrole S)(defprimconcept C)(defprimconcept E)(implies E (not C))"
			"(defprimconcept Y)(implies Y (and (some R C) (some S Y)))"
			"(equal_c Q (and Y (or (all S (all R E)) (not Y))))",
			"Q", false},
		// the same with ∀R.¬C, which clashes with ∃R.C in the label itself
		{"unblocking concept that clashes with the skipped existential",
			"(defprimrole R)(defprimrole S)(defprimconcept C)(defprimconcept Y)"
			"(implies Y (and (some R C) (some S Y)))(equal_c Q (and Y (or (all S (all R (not C))) (not Y))))",
			"Q", false},
		{"unblocked node whose existential then fits",
			"(defprimrole R)(defprimrole S)(defprimconcept C)(defprimconcept E)"
			"(defprimconcept Y)(implies Y (and (some R C) (some S Y)))"
			"(equal_c Q (and Y (or (all S (all R E)) (not Y))))",
			"Q", true},
		// x ∈ G ⊓ M has S-successors y {G}, blocked by x, and z {N}; the
		// at-most merges them, so the node holding G and N is unblocked and
		// all of G's definition (G ⊑ ¬N) must hold there
		{"merge unblocks a node whose conjunction waited",
			"(defprimrole R)(defprimrole S)(defprimconcept A)(defprimconcept N)"
			"(defconcept G (and A (not N)))(defconcept M (and (some S G) (some S N) (at-most 1 S)))"
			"(defconcept Q (some R (and G M)))",
			"Q", false},
		{"two successors allowed: the blocked node stays blocked",
			"(defprimrole R)(defprimrole S)(defprimconcept A)(defprimconcept N)"
			"(defconcept G (and A (not N)))(defconcept M (and (some S G) (some S N) (at-most 2 S)))"
			"(defconcept Q (some R (and G M)))",
			"Q", true},
	});
}

// A node blocked early whose label grows later. In each case the
// S-successor x holds only G when it is first met, which the root or its
// T-sibling covers; the root's disjunction, expanded last, then sends more
// to x, x is unblocked, and what G unfolds to must reach the clash under it
// (the other disjunct, not Y, clashes at the root). Every rule a blocked node
// skipped is put back when it is unblocked.
TEST(Tableau, NodesBlockedEarlyThatGrowLater)
{
	const std::string names = "(defprimrole R)(defprimrole S)(defprimrole T)(defprimconcept A)(defprimconcept B)"
							  "(defprimconcept C)(defprimconcept D)(defprimconcept N)(defprimconcept Y)(defprimconcept G)";
	struct Case
	{
		const char* name;
		const char* axioms;
		bool satisfiable;
	};
	const Case cases[] = {
		{"a conjunction of a node blocked by the root",
			"(implies G (and A (not N)))(defconcept Q (and Y G (some S G) (or (all S N) (not Y))))", false},
		{"a conjunction of a node blocked by a sibling",
			"(implies G (and A (not N)))(defconcept Q (and Y (some T G) (some S G) (or (all S N) (not Y))))", false},
		{"a disjunction whose every way clashes",
			"(implies G (or (not N) D))(implies D (not N))"
			"(defconcept Q (and Y (some T G) (some S G) (or (all S N) (not Y))))",
			false},
		{"a value restriction over a successor made after the unblocking",
			"(implies G (all R (not C)))(defconcept Q (and Y (some T G) (some S G) (or (all S (some R C)) (not Y))))",
			false},
		{"what reaches the unblocked node fits",
			"(implies G (and A (not N)))(defconcept Q (and Y (some T G) (some S G) (or (all S B) (not Y))))", true},
		{"a value restriction that fits",
			"(implies G (all R (not C)))(defconcept Q (and Y (some T G) (some S G) (or (all S (some R D)) (not Y))))",
			true},
	};
	for (const Case& c : cases)
	{
		const std::string kb = names + c.axioms;
		runCases({{c.name, kb.c_str(), "Q", c.satisfiable}});
	}
}

// An existential of a node below the root makes no successor where another
// node's label holds all the successor would start with; that node stands
// for it. In each case the root's T-successor t holds C, and X (at t's
// S-successor x) asks for an R-successor with C, which t would cover
// but for something else the R-edge brings: a value restriction or an
// at-most restriction x gets later (from the root's disjunction, expanded
// last; its other disjunct, not Y, clashes), a chain or transitive role
// over R, R's domain or range. Each is unsatisfiable through x's own
// R-successor, and satisfiable where that thing is missing.
TEST(Tableau, SuccessorsStoodForByOtherNodes)
{
	const std::string names = "(defprimrole R)(defprimrole S)(defprimrole T)(defprimrole P)(defprimconcept C)"
							  "(defprimconcept D)(defprimconcept E)(defprimconcept K)(defprimconcept X)(defprimconcept Y)"
							  "(implies D (not C))(implies E (not C))(implies K (not D))";
	const std::string root = "(defconcept Q (and Y (some T (and C (some S X)))";
	struct Case
	{
		const char* name;
		const char* axioms;
		/// what the root holds besides Y, t and x
		const char* rootRest;
		bool satisfiable;
	};
	const Case cases[] = {
		{"a value restriction reaching x after the cover was found", "(implies X (some R C))",
			"(or (all T (all S (all R D))) (not Y))", false},
		{"an at-most restriction reaching x after the covers were found",
			"(implies X (and (some R C) (some R E)))", "(or (all T (all S (at-most 1 R))) (not Y))", false},
		{"a value restriction over a chain starting with R",
			"(implies_r (R R) P)(implies C (some R K))(implies X (and (all P D) (some R C)))", "", false},
		{"a value restriction over a transitive R",
			"(transitive R)(implies C (some R K))(implies X (and (all R D) (some R C)))", "", false},
		{"the range of R", "(range R D)(implies X (some R C))", "", false},
		{"the domain of R", "(domain R D)(implies X (and (some R C) (not D)))", "", false},
		{"a later value restriction that t satisfies", "(implies X (some R C))",
			"(or (all T (all S (all R C))) (not Y))", true},
		{"a later at-most restriction with room for both", "(implies X (and (some R C) (some R E)))",
			"(or (all T (all S (at-most 2 R))) (not Y))", true},
		{"a value restriction over a chain, satisfied", "(implies_r (R R) P)(implies C (some R K))(implies X (and (all P K) (some R C)))",
			"", true},
	};
	for (const Case& c : cases)
	{
		const std::string kb = names + c.axioms + root + " " + c.rootRest + "))";
		runCases({{c.name, kb.c_str(), "Q", c.satisfiable}});
	}
}

// Labels found satisfiable in one test block nodes of later tests of the same
// kernel. Each case asks the warm-up concepts first, so that their successors'
// labels are kept, then the query: a node of the query covered by a kept label
// at first must be expanded once a merge or a functional neighbour makes its
// label grow, or the clash below it is never seen.
TEST(Tableau, SatLabelsKeptAcrossTests)
{
	struct Case
	{
		const char* name;
		const char* kb;
		std::vector<const char*> warmUp;	// all satisfiable
		const char* query;
		bool satisfiable;
	};
	// B-nodes need an X below, E-nodes forbid it: B and E meet in one node
	// only where two successors are one. The second filler comes from a
	// disjunction, expanded after the existentials, so the B-successor has
	// been found covered (and its existential skipped) before it grows
	const std::string below = "(defprimconcept B)(defprimconcept E)(defprimconcept X)(defprimconcept D)(defprimconcept K)(defprimrole G)"
							  "(implies B (some G X))(implies E (all G (not X)))";
	const Case cases[] = {
		{"a functional role puts both fillers into the kept B-successor",
			"(defprimrole F)(functional F)(defconcept W (some F B))(defconcept Q (and (some F B) (not K) (or K (some F E))))",
			{"W"}, "Q", false},
		{"a functional super-role does the same",
			"(defprimrole F)(functional F)(defprimrole R)(implies_r R F)(defprimrole S)(implies_r S F)"
			"(defconcept W (some R B))(defconcept Q (and (some R B) (not K) (or K (some S E))))",
			{"W"}, "Q", false},
		{"an at-most restriction merges the kept B-successor with the E-successor",
			"(defprimrole S)(defprimrole R)(implies_r R S)"
			"(defconcept W (some R B))(defconcept Q (and (some R B) (at-most 1 S *TOP*) (not K) (or K (some S E))))",
			{"W"}, "Q", false},
		{"a qualified at-most restriction merges them as well",
			"(defprimrole S)(defprimrole R)(implies_r R S)"
			"(defconcept W (some R B))(defconcept Q (and (some R B) (at-most 1 S (or B E)) (not K) (or K (some S E))))",
			{"W"}, "Q", false},
		{"without the merge the kept label is right",
			"(defprimrole S)(defprimrole R)(implies_r R S)"
			"(defconcept W (some R B))(defconcept Q (and (some R B) (at-most 2 S *TOP*) (not K) (or K (some S E))))",
			{"W"}, "Q", true},
		{"a functional role with an unrelated second filler",
			"(defprimrole F)(functional F)(defconcept W (some F B))(defconcept Q (and (some F B) (not K) (or K (some F D))))",
			{"W"}, "Q", true},
	};
	for (const Case& c : cases)
		for (const TesterFlags& f : allFlags)
		{
			auto kernel = makeKernel(below + c.kb, f);
			for (const char* w : c.warmUp)
				EXPECT_TRUE(isSatisfiable(*kernel, w)) << c.name << ": " << w << " with " << describe(f);
			EXPECT_EQ(isSatisfiable(*kernel, c.query), c.satisfiable) << c.name << " with " << describe(f);
		}
}

// Number restrictions, functional roles and merging.
TEST(Tableau, NumberRestrictions)
{
	runCases({
		{"three distinct successors against at most two",
			"(defprimrole R)(defprimconcept C)(defconcept Q (and (at-least 3 R C) (at-most 2 R *TOP*)))", "Q",
			false},
		{"three distinct C-successors against at most two C",
			"(defprimrole R)(defprimconcept C)(defconcept Q (and (at-least 3 R C) (at-most 2 R C)))", "Q", false},
		{"at least two against at most three",
			"(defprimrole R)(defprimconcept C)(defconcept Q (and (at-least 2 R C) (at-most 3 R *TOP*)))", "Q",
			true},
		// two fillers of one R-successor: C and D meet where ∀R.(¬C ⊔ ¬D) forbids it
		{"merging two existentials into one successor",
			"(defprimrole R)(defprimconcept C)(defprimconcept D)"
			"(defconcept Q (and (some R C) (some R D) (at-most 1 R *TOP*) (all R (or (not C) (not D)))))",
			"Q", false},
		{"two existentials that may stay apart",
			"(defprimrole R)(defprimconcept C)(defprimconcept D)"
			"(defconcept Q (and (some R C) (some R D) (at-most 2 R *TOP*) (all R (or (not C) (not D)))))",
			"Q", true},
		{"functional role merges two fillers into a clash",
			"(defprimrole F)(functional F)(defprimconcept A)(defconcept Q (and (some F A) (some F (not A))))", "Q",
			false},
		{"functional role merges two compatible fillers",
			"(defprimrole F)(functional F)(defprimconcept A)(defprimconcept B)(defconcept Q (and (some F A) (some F B)))",
			"Q", true},
		{"functional super-role merges fillers of two sub-roles",
			"(defprimrole F)(defprimrole R)(defprimrole S)(functional F)(implies_r R F)(implies_r S F)"
			"(defprimconcept A)(defconcept Q (and (some R A) (some S (not A))))",
			"Q", false},
		// the choose rule decides A or ¬A for each of three distinct successors:
		// two of them agree, and they cannot be merged
		{"choose rule over three distinct successors",
			"(defprimrole R)(defprimconcept A)"
			"(defconcept Q (and (at-least 3 R *TOP*) (at-most 1 R A) (at-most 1 R (not A))))",
			"Q", false},
		{"choose rule over two distinct successors",
			"(defprimrole R)(defprimconcept A)"
			"(defconcept Q (and (at-least 2 R *TOP*) (at-most 1 R A) (at-most 1 R (not A))))",
			"Q", true},
		// the two new R⁻-neighbours and the parent make three against one
		{"at-least and at-most on an inverse role at a successor",
			"(defprimrole R)(defprimconcept A)"
			"(defconcept Q (some R (and (at-least 2 (inv R) *TOP*) (at-most 1 (inv R) *TOP*))))",
			"Q", false},
		{"an inverse-functional role merges two predecessors",
			"(defprimrole F)(functional (inv F))(defprimconcept B)"
			"(defconcept Q (and (some (inv F) B) (some (inv F) (not B))))",
			"Q", false},
		// the parent is an R⁻-neighbour of the successor: the new B-neighbour is
		// merged into it and brings D
		{"at-most on an inverse role counts the parent",
			"(defprimrole R)(defprimconcept B)(defprimconcept D)"
			"(defconcept Q (and B (not D) (some R (and (some (inv R) (and B D)) (at-most 1 (inv R) B)))))",
			"Q", false},
		// the Some rule reuses the neighbour over a super-role that an
		// at-most-one restriction of the label (not a declaration) makes
		// functional; it looks only where the DAG holds such a restriction
		{"at-most one over a super-role, written in the concept",
			"(defprimrole R)(defprimrole F)(implies_r R F)(defprimconcept D)"
			"(range R D)(defconcept Q (and (at-most 1 F *TOP*) (some F (not D)) (some R *TOP*)))",
			"Q", false},
		{"at-most one over a sub-role leaves the super-role free",
			"(defprimrole R)(defprimrole F)(implies_r R F)(defprimconcept D)"
			"(range R D)(defconcept Q (and (at-most 1 R *TOP*) (some F (not D)) (some R *TOP*)))",
			"Q", true},
		{"at-most on an inverse role with room for both",
			"(defprimrole R)(defprimconcept B)(defprimconcept D)"
			"(defconcept Q (and B (not D) (some R (and (some (inv R) (and B D)) (at-most 2 (inv R) B)))))",
			"Q", true},
	});
}

// Each case is a fault the tester once had; the comment says which.
TEST(Tableau, FormerFaults)
{
	runCases({
		// an edge made by an at-least restriction brings R's functional
		// restriction to its source too, not only the Some rule's edges
		{"functional role with an at-least restriction",
			"(defprimrole R)(functional R)(defconcept Q (at-least 2 R *TOP*))", "Q", false},
		// reusing the functional F-neighbour for R ⊑ F is a new R-edge: R's domain counts
		{"reused functional neighbour brings the sub-role's domain",
			"(defprimrole R)(defprimrole F)(implies_r R F)(functional F)(defprimconcept D)(defprimconcept B)"
			"(domain R D)(implies B (some R *TOP*))(defconcept Q (and (some F *TOP*) B (not D)))",
			"Q", false},
		{"reused functional neighbour brings the sub-role's range",
			"(defprimrole R)(defprimrole F)(implies_r R F)(functional F)(defprimconcept D)"
			"(range R D)(defconcept Q (and (some F (not D)) (some R *TOP*)))",
			"Q", false},
		// ∀R⁻.C met the node before its R-self-loop existed
		{"self-loop applies restrictions over its reverse",
			"(defprimrole R)(defprimconcept C)(defconcept Q (and (all (inv R) C) (self-ref R) (not C)))", "Q",
			false},
		{"self-loop with a compatible inverse restriction",
			"(defprimrole R)(defprimconcept C)(defconcept Q (and (all (inv R) C) (self-ref R) C))", "Q", true},
		// the three successors are distinct; C reaches them through the root's
		// choice of ∀R.C, so the at-most clash must lead back to that choice,
		// where ∀R.E is still open (either disjunct may be tried first)
		{"at-most clash depends on the choice that gave the fillers (C first)",
			"(defprimrole R)(defprimconcept C)(defprimconcept E)"
			"(defconcept Q (and (at-least 3 R *TOP*) (or (all R C) (all R E)) (at-most 2 R C)))",
			"Q", true, "1001234"},
		{"at-most clash depends on the choice that gave the fillers (E first)",
			"(defprimrole R)(defprimconcept E)(defprimconcept C)"
			"(defconcept Q (and (at-least 3 R *TOP*) (or (all R E) (all R C)) (at-most 2 R C)))",
			"Q", true, "1001234"},
		// the successor y of x ∈ C0 is blocked and skips ∃r0.C0; x's choice
		// C5 sends ¬C1 ⊔ ¬C5 to y, whose choice ¬C1 unblocks it, so the skip
		// is queued again; the clash below y undoes that requeue, and y's
		// other choice C1, ¬C5 leaves it unblocked: its ∃r0.C0 must still run
		// (there y ∈ ¬C5 needs ∀r0.¬C1 while y's successor is in C0 ⊑ C1)
		{"skip requeued above a level comes back when the level is undone",
			"(defprimconcept C1)(defprimconcept C5)(defprimrole r0)(defprimconcept C0)"
			"(implies C0 (some r0 C0))(implies *TOP* (or C1 (all r0 (not C0))))"
			"(implies (some r0 C1) C5)(implies C5 (all r0 (or (not C1) (not C5))))",
			"C0", false},
		// C0 ⊑ C1 ⊓ C5 and C0 ⊑ ∃r0.(C5 ⊓ C1), so C0 ⊑ C2, disjoint from C1
		{"skip requeued above a level, with definitions",
			"(defprimconcept C1)(defprimconcept C5)(defprimconcept C2)(defprimrole r0)(defprimconcept C0)"
			"(disjoint C2 C1)(equal_c C0 (some r0 C0))(implies (some r0 C0) C1)(implies (some r0 C1) C5)"
			"(implies (and C5 (some r0 (and C5 C1))) C2)",
			"C0", false},
		{"at-most clash with both choices failing",
			"(defprimrole R)(defprimconcept C)(defprimconcept E)"
			"(defconcept Q (and (at-least 3 R *TOP*) (or (all R C) (all R E)) (at-most 2 R C) (at-most 2 R E)))",
			"Q", false, "1001234"},
	});
}

// Role properties that are not restrictions on neighbours.
TEST(Tableau, RoleProperties)
{
	runCases({
		{"domain of a super-role",
			"(defprimrole R)(defprimrole S)(implies_r R S)(defprimconcept D)(domain S D)"
			"(defconcept Q (and (some R *TOP*) (not D)))",
			"Q", false},
		{"range of a super-role",
			"(defprimrole R)(defprimrole S)(implies_r R S)(defprimconcept D)(range S D)"
			"(defconcept Q (some R (not D)))",
			"Q", false},
		{"reflexive role meets its own irreflexivity",
			"(defprimrole R)(reflexive R)(defconcept Q (not (self-ref R)))", "Q", false},
		{"reflexive role loops at every node",
			"(defprimrole R)(reflexive R)(defprimconcept A)(defconcept Q (and A (all R (not A))))", "Q", false},
		{"self restriction over an irreflexive role",
			"(defprimrole R)(irreflexive R)(defconcept Q (self-ref R))", "Q", false},
		{"self restriction over a sub-role of an irreflexive role",
			"(defprimrole R)(defprimrole S)(implies_r S R)(irreflexive R)(defconcept Q (self-ref S))", "Q", false},
		{"irreflexive role with an ordinary successor",
			"(defprimrole R)(irreflexive R)(defconcept Q (some R *TOP*))", "Q", true},
		{"self restriction alone", "(defprimrole R)(defconcept Q (self-ref R))", "Q", true},
		{"disjoint roles on one self-loop",
			"(defprimrole R)(defprimrole S)(disjoint_r R S)(defconcept Q (and (self-ref R) (self-ref S)))", "Q",
			false},
		{"disjoint roles on one functional neighbour",
			"(defprimrole R)(defprimrole S)(defprimrole F)(implies_r R F)(implies_r S F)(functional F)"
			"(disjoint_r R S)(defconcept Q (and (some R *TOP*) (some S *TOP*)))",
			"Q", false},
		// three F-neighbours, at most two: every pair fails, on the disjoint
		// roles of the moved edge or on the inequality of the S-successors
		{"merging neighbours over disjoint roles",
			"(defprimrole R)(defprimrole S)(defprimrole F)(implies_r R F)(implies_r S F)(disjoint_r R S)"
			"(defconcept Q (and (some R *TOP*) (at-least 2 S *TOP*) (at-most 2 F *TOP*)))",
			"Q", false},
		{"neighbours over disjoint roles with room for all",
			"(defprimrole R)(defprimrole S)(defprimrole F)(implies_r R F)(implies_r S F)(disjoint_r R S)"
			"(defconcept Q (and (some R *TOP*) (at-least 2 S *TOP*) (at-most 3 F *TOP*)))",
			"Q", true},
		{"disjoint roles on different neighbours",
			"(defprimrole R)(defprimrole S)(disjoint_r R S)(defconcept Q (and (some R *TOP*) (some S *TOP*)))",
			"Q", true},
	});
}

// Two kernels alive at once: each test must run with its own DAG and
// blocking mode, whichever tester was built last.
TEST(Tableau, TwoKernelsAtOnce)
{
	const char* cyclic = "(defprimrole R)(defprimconcept A)(defprimconcept B)"
						 "(implies A (and (some R A) (all (inv R) B)))(defconcept Q A)(defconcept P (and A (not B)))";
	auto first = makeKernel(cyclic, allFlags[0]);
	EXPECT_TRUE(isSatisfiable(*first, "Q"));
	{
		auto second = makeKernel("(defprimconcept X)(defprimconcept Y)(defconcept Z (and X (not Y)))", allFlags[7]);
		EXPECT_TRUE(isSatisfiable(*second, "Z"));
	}
	// the second kernel and its DAG are gone; pairwise blocking reads the DAG
	EXPECT_FALSE(isSatisfiable(*first, "P"));
	EXPECT_TRUE(isSatisfiable(*first, "Q"));
}

// A data successor is checked by the datatype reasoner, and the answer comes
// back like any other: a string value exists, a value that is both a string
// and a number does not.
TEST(Tableau, DataSuccessorsAreAnswered)
{
	auto kernel = makeKernel("(defdatarole D)(defprimconcept A)(defconcept Q (and A (some D (string))))"
							 "(defconcept P (and Q (all D (number))))",
		allFlags[0]);
	EXPECT_TRUE(isSatisfiable(*kernel, "Q"));
	EXPECT_FALSE(isSatisfiable(*kernel, "P"));
}

// The order in which an at-most choice tries pairs of neighbours: the later
// node goes into the earlier one, (first, last) first.
TEST(Tableau, AtMostPairOrder)
{
	DlSatTester::BranchingContext bc;
	bc.branchTag = DlSatTester::btLE;
	bc.edgesToMerge.assign(4, nullptr);
	bc.branchIndex = 0;
	bc.moveIndex = 3;
	const std::pair<unsigned, unsigned> expected[] = {{0, 3}, {0, 2}, {0, 1}, {1, 3}, {1, 2}, {2, 3}};
	for (const auto& pair : expected)
	{
		ASSERT_LT(bc.branchIndex, bc.moveIndex);
		EXPECT_EQ(bc.branchIndex, pair.first);
		EXPECT_EQ(bc.moveIndex, pair.second);
		bc.nextOption();
	}
	EXPECT_FALSE(bc.moveIndex > bc.branchIndex) << "no pair is left after the six of four neighbours";
}

TEST(Tableau, AccumulatedStatistic)
{
	AccumulatedStatistic::List list, other;
	AccumulatedStatistic a{list}, b{list}, elsewhere{other};
	elsewhere.inc();
	a.inc();
	a.inc();
	b.set(5);
	std::ostringstream local;
	a.Print(local, true, "<", ">");
	b.Print(local, false, "[", "]");	// total is still 0: nothing is written
	EXPECT_EQ(local.str(), "<2>");
	list.accumulateAll();
	a.inc();
	std::ostringstream after;
	a.Print(after, false, "a=", ";");
	b.Print(after, false, "b=", ";");
	a.Print(after, true, "la=", ";");
	b.Print(after, true, "lb=", ";");
	EXPECT_EQ(after.str(), "a=2;b=5;la=1;");
	{
		AccumulatedStatistic inner{list};	// unlinks itself from the front
	}
	list.accumulateAll();
	std::ostringstream last;
	a.Print(last, false, "a=", "");
	EXPECT_EQ(last.str(), "a=3");
	// another owner's counters stay where they were
	std::ostringstream apart;
	elsewhere.Print(apart, true, "local=", ";");
	elsewhere.Print(apart, false, "total=", ";");
	EXPECT_EQ(apart.str(), "local=1;");
}

// The statistics of the last test: only counters that moved are written.
TEST(Tableau, StatisticsOfOneTest)
{
	auto kernel = makeKernel("(defprimconcept A)(defprimconcept B)(defconcept Q (and A B))", allFlags[0]);
	EXPECT_TRUE(isSatisfiable(*kernel, "Q"));
	// Q, its conjunction, A and B: one rule each, no choice, one node
	std::ostringstream local;
	kernel->getTBox()->getStdReasoner()->logStatisticData(local, true);
	EXPECT_EQ(local.str(), "\nThere were made 4 tactic operations, of which:"
						   "\n    CN   operations: 3"
						   "\n    AND  operations: 1");
	std::ostringstream total;
	kernel->getTBox()->getStdReasoner()->writeTotalStatistic(total);
	// totals: this kernel's tests (consistency, then Q) never used a second node
	const std::string text = total.str();
	EXPECT_NE(text.find("\nThe maximal graph size is 1 nodes"), std::string::npos) << text;
	EXPECT_EQ(text.find("OR   operations"), std::string::npos) << text;
}

// More branching levels than the dependency sets have variables at the
// start: the variable range grows before a level is used.
TEST(Tableau, DeepBranching)
{
	const int n = 130;
	std::ostringstream kb, body;
	for (int i = 1; i <= n; ++i)
	{
		kb << "(defprimconcept X" << i << ")(defprimconcept Y" << i << ")";
		body << " (or X" << i << " Y" << i << ")";
	}
	// whichever disjuncts come first, the last choice may clash with the first
	kb << "(implies X" << n << " (not X1))(implies Y" << n << " (not Y1))";
	kb << "(defconcept Q (and" << body.str() << "))";
	kb << "(defconcept P (and Q X" << n << " Y" << n << "))";
	for (const TesterFlags& f : {allFlags[0], allFlags[7]})
	{
		auto kernel = makeKernel(kb.str(), f);
		EXPECT_TRUE(isSatisfiable(*kernel, "Q")) << describe(f);
		// every disjunction opened a level of its own
		std::ostringstream stat;
		kernel->getTBox()->getStdReasoner()->logStatisticData(stat, true);
		const std::string text = stat.str();
		const size_t end = text.find(" save(s) of global state");
		ASSERT_NE(end, std::string::npos) << text;
		const size_t begin = text.rfind(' ', end - 1) + 1;
		EXPECT_GE(std::stoi(text.substr(begin, end - begin)), n - 1) << text;
		// the first disjunction has no way out; without backjumping every
		// combination of the others would be tried before finding that
		if (f.backjumping)
		{
			EXPECT_FALSE(isSatisfiable(*kernel, "P")) << describe(f);
		}
	}
}

// Two open disjunctions and a clash that rests on neither: with
// backjumping the test ends at once, without it every combination is tried.
TEST(Tableau, BackjumpingSkipsUnrelatedLevels)
{
	const char* kb = "(defprimrole R)(defprimconcept A)(defprimconcept D1)(defprimconcept E1)(defprimconcept D2)"
					 "(defprimconcept E2)(defprimconcept B)(implies B (not A))"
					 "(defconcept Q (and (or D1 E1) (or D2 E2) (some R A) (all R B)))";
	const char* restores = "restore(s) of global state";
	for (const TesterFlags& f : allFlags)
	{
		// disjunctions first, so that both levels are open at the clash
		auto kernel = makeKernel(kb, f, "1001234");
		EXPECT_FALSE(isSatisfiable(*kernel, "Q"));
		std::ostringstream stat;
		kernel->getTBox()->getStdReasoner()->logStatisticData(stat, true);
		if (f.backjumping)
		{
			EXPECT_EQ(stat.str().find(restores), std::string::npos) << describe(f) << stat.str();
		}
		else	// levels (1,2), (1), (), each option of the second disjunction
		{
			EXPECT_NE(stat.str().find(std::string("\nThere were made 3 ") + restores), std::string::npos)
				<< describe(f) << stat.str();
		}
	}
}

namespace
{
/// told answers of a benchmark knowledge base: direct subsumptions,
/// equivalences and unsatisfiable names
struct ExpectedTaxonomy
{
	std::vector<std::pair<std::string, std::string>> sub;
	std::vector<std::string> unsat;
};

ExpectedTaxonomy readExpected(const std::filesystem::path& file)
{
	ExpectedTaxonomy result;
	std::ifstream in(file);
	std::string kind, a, b;
	while (in >> kind)
	{
		if (kind == "UNSAT")
		{
			in >> a;
			result.unsat.push_back(a);
			continue;
		}
		in >> a >> b;
		if (b == "TOP")
			continue;
		result.sub.emplace_back(a, b);
		if (kind == "EQUIV")
			result.sub.emplace_back(b, a);
	}
	return result;
}

/// every direct subsumption holds and its reverse does not (unless told
/// equivalent), every unsatisfiable name is found so
void checkBenchmark(const std::string& name, const TesterFlags& flags)
{
	const std::filesystem::path dir = std::filesystem::path(KERROW_CORPUS_DIR) / "dl98";
	std::ifstream kb(dir / (name + ".lisp"));
	ASSERT_TRUE(kb.good()) << name;
	const ExpectedTaxonomy expected = readExpected(dir / (name + ".expected"));
	auto kernel = makeKernel(kb, flags);
	std::set<std::pair<std::string, std::string>> told(expected.sub.begin(), expected.sub.end());
	for (const std::string& c : expected.unsat)
		EXPECT_FALSE(isSatisfiable(*kernel, c)) << name << ": " << c << " with " << describe(flags);
	for (const auto& [a, b] : expected.sub)
	{
		std::unique_ptr<DLTree> ta(kernel->ensureConceptName(a)), tb(kernel->ensureConceptName(b));
		bool holds = false;
		ASSERT_FALSE(kernel->isSubsumedBy(ta.get(), tb.get(), holds));
		EXPECT_TRUE(holds) << name << ": " << a << " [= " << b << " with " << describe(flags);
		if (told.count({b, a}) != 0)
			continue;
		bool reverse = true;
		ASSERT_FALSE(kernel->isSubsumedBy(tb.get(), ta.get(), reverse));
		EXPECT_FALSE(reverse) << name << ": " << b << " [= " << a << " with " << describe(flags);
	}
}
}

// Published benchmark knowledge bases with their published taxonomies.
TEST(Tableau, BenchmarkSubsumptions)
{
	if (!std::filesystem::exists(std::filesystem::path(KERROW_CORPUS_DIR) / "dl98"))
		GTEST_SKIP() << "the benchmark corpus is not at " << KERROW_CORPUS_DIR;
	for (const char* name : {"people", "pdwq", "test1", "test2", "test3", "test4", "test5", "bio", "ckb-roles"})
		for (const TesterFlags& f : allFlags)
			checkBenchmark(name, f);
	for (const char* name : {"datamont-roles", "embassi-1", "fss-roles", "modkit", "platt", "veda-all", "wisber-roles",
			 "bike1", "uml-1"})
		checkBenchmark(name, allFlags[0]);
}
