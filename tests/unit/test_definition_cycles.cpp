// Definitions that reach themselves through a negation cannot be unfolded
// lazily: each case's answers were worked out by hand from the semantics
// (a definition A = C holds on every element of a non-empty domain).
#include "kb_answers.h"

#include <map>
#include <string>

namespace {

struct Case
{
	const char* kb;
	bool consistent;
	std::map<std::string, bool> satisfiable;	// checked when consistent
};

const Case cases[] = {
	// B = not B: every element would be B exactly when it is not
	{ "(defconcept B (not B))", false, {} },
	{ "(defprimconcept C)(defconcept B (not B))(implies C B)", false, {} },
	// the same cycle through a second name
	{ "(defconcept A (not B))(defconcept B A)", false, {} },
	// through the filler of an at-most restriction: at most 0 R.A is all R.(not A)
	{ "(defconcept A (and (some R TOP) (at-most 0 R A)))(defprimconcept D)(implies TOP (some R D))"
	  "(implies D (some R D))",
	  true, { { "A", true }, { "D", true } } },
	// A = C and not A: A is empty, and so is C
	{ "(defprimconcept C)(defconcept A (and C (not A)))", true, { { "A", false }, { "C", false } } },
	// a positive cycle keeps its models
	{ "(defprimconcept C)(defconcept A (and C (some R A)))", true, { { "A", true }, { "C", true } } },
};

TEST(DefinitionCycles, NegativeSelfDependenceIsNotUnfoldedLazily)
{
	for (const Case& c : cases)
	{
		auto kernel = loadLisp(c.kb);
		TreePtr top(ReasoningKernel::Top());
		bool answer = false;
		if (!c.consistent)
		{
			EXPECT_THROW(kernel->isSatisfiable(top.get(), answer), InconsistentKB) << c.kb;
			continue;
		}
		ASSERT_FALSE(kernel->isSatisfiable(top.get(), answer)) << c.kb;
		EXPECT_TRUE(answer) << c.kb;
		for (const auto& [name, expected] : c.satisfiable)
		{
			TreePtr C(kernel->ensureConceptName(name));
			ASSERT_FALSE(kernel->isSatisfiable(C.get(), answer)) << c.kb << " " << name;
			EXPECT_EQ(answer, expected) << c.kb << " " << name;
		}
	}
}

} // namespace
