// Negative object and data property assertions, and data assertions, told
// through the Lisp syntax; answers worked out by hand.
#include "kb_answers.h"

TEST(NegativeAssertions, ObjectAndDataAssertionsAndTheirNegations)
{
	// Shared by all cases, so each answer depends only on the assertions that follow; R and S are
	// used without a declaration.
	const std::string data = "(defdatarole age)(defindividual a)(defindividual b)(defindividual c)";
	// Negations clash with derived facts too: a S b gives a R b through the role inclusion, and a
	// R c becomes a R b once b and c are the same. Different values clash only when age is
	// functional.
	const std::string cases[][2] = {
		{ "(value a age (number 5))(value-not a age (number 5))", "inconsistent" },
		{ "(value a age (number 5))(value-not a age (number 6))", "satisfiable" },
		{ "(functional age)(value a age (number 5))(value a age (number 6))", "inconsistent" },
		{ "(value-not a age (number 5))(instance a (some age (number 5)))", "inconsistent" },
		{ "(related a R b)(related-not a R b)", "inconsistent" },
		{ "(implies_r S R)(related a S b)(related-not a R b)", "inconsistent" },
		{ "(related-not a R b)(related a R c)", "satisfiable" },
		{ "(related-not a R b)(related a R c)(same b c)", "inconsistent" },
	};
	for (const auto& [kb, expected] : cases)
	{
		const std::string text = data + kb;
		EXPECT_STREQ(answerName(answerOf({ text.c_str(), Answer::Satisfiable })), expected.c_str()) << kb;
	}
}
