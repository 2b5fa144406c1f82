// The universal role relates every pair of elements of a model: what it
// forces and what it forbids, with and without individuals. Answers worked
// out by hand.
#include "kb_answers.h"

TEST(UniversalRole, ForcesAndForbidsEverywhere)
{
	expectAnswers({
		// the counterexample: an A-successor exists, and nothing may be A
		{ "(defprimconcept A)(defconcept Q (and (some R A) (all *UROLE* (not A))))", Answer::Unsatisfiable },
		// something somewhere is A
		{ "(defprimconcept A)(defconcept Q (some *UROLE* A))", Answer::Satisfiable },
		{ "(defprimconcept A)(defconcept Q (and (some *UROLE* A) (all R (not A))))", Answer::Satisfiable },
		{ "(defprimconcept A)(implies TOP (all *UROLE* (not A)))(defconcept Q (some *UROLE* A))",
		  Answer::Unsatisfiable },
		// a restriction told of every element needs an A, and there is none
		{ "(defprimconcept A)(implies A BOTTOM)(implies TOP (some *UROLE* A))", Answer::Inconsistent },
		// from a successor back to the root, through an inverse and a universal restriction
		{ "(defprimconcept A)(defprimconcept B)(implies B (all *UROLE* (not A)))(defconcept Q (and A (some R B)))",
		  Answer::Unsatisfiable },
		{ "(defprimconcept A)(defprimconcept B)(defprimconcept C)(implies A (some R B))"
		  "(implies B (all (inv R) (all *UROLE* C)))(defconcept Q (and A (not C)))",
		  Answer::Unsatisfiable },
		// far along a chain of successors
		{ "(defprimconcept A)(defconcept Q (and (all *UROLE* (not A)) (some R (some S (some R A)))))",
		  Answer::Unsatisfiable },
		// the individuals are part of every model the query lives in
		{ "(defprimconcept A)(defindividual a)(instance a A)(defconcept Q (all *UROLE* (not A)))",
		  Answer::Unsatisfiable },
		{ "(defprimconcept A)(defprimconcept C)(defindividual a)(instance a A)(defconcept Q (all *UROLE* (or A C)))",
		  Answer::Satisfiable },
		{ "(defprimconcept B)(defindividual a)(defindividual b)(instance a (some *UROLE* B))"
		  "(instance b (all *UROLE* (not B)))",
		  Answer::Inconsistent },
		{ "(defprimconcept A)(defindividual a)(defindividual b)(instance a (all *UROLE* A))(defconcept Q (not A))",
		  Answer::Unsatisfiable },
		// every element is related to itself by the universal role
		{ "(defprimconcept A)(defconcept Q (and (not A) (self-ref *UROLE*)))", Answer::Satisfiable },
		{ "(defprimconcept A)(defconcept Q (and A (all *UROLE* (not A))))", Answer::Unsatisfiable },
	});
}

// the parser refuses them with a line; a tree built through the kernel's
// interface (as the bridge builds them) is refused when it is reasoned with
TEST(UniversalRole, NumberRestrictionsOverItAreRefused)
{
	auto kernel = loadLisp("(defprimconcept A)");
	TreePtr Q(ReasoningKernel::ComplexExpression(GE, 2, new DLTree(TLexeme(UROLE)), kernel->ensureConceptName("A")));
	bool answer = false;
	try
	{
		kernel->isSatisfiable(Q.get(), answer);
		ADD_FAILURE() << "a number restriction over the universal role was reasoned with";
	}
	catch (const EKerrow& e)
	{
		EXPECT_STREQ(e.what(), "number restrictions over the universal role are not supported");
	}
}

// a question with the universal role about a knowledge base whose axioms do
// not use it is refused with its reason (the role standing for it was never
// made); one whose axioms use it is answered
TEST(UniversalRole, InAQuestionOnlyWhereTheKnowledgeBaseUsesIt)
{
	for (const char* kb : { "(defprimconcept A)(defprimrole R)", "(defprimconcept A)(defprimrole R)(implies A (some *UROLE* A))" })
	{
		auto kernel = loadLisp(kb);
		const bool used = std::string(kb).find("UROLE") != std::string::npos;
		TreePtr Q(ReasoningKernel::SimpleExpression(AND,
			ReasoningKernel::ComplexExpression(EXISTS, 0, new DLTree(TLexeme(UROLE)), kernel->ensureConceptName("A")),
			ReasoningKernel::ComplexExpression(FORALL, 0, kernel->ensureRoleName("R"),
				createSNFNot(kernel->ensureConceptName("A")))));
		bool answer = false;
		try
		{
			ASSERT_FALSE(kernel->isSatisfiable(Q.get(), answer)) << kb;
			EXPECT_TRUE(used) << "answered without the role standing for the universal one";
			EXPECT_TRUE(answer) << kb;
		}
		catch (const EKerrow& e)
		{
			EXPECT_FALSE(used) << e.what();
			EXPECT_STREQ(e.what(), "the universal role in a question needs an axiom of the knowledge base that uses it");
		}
		// the kernel answers on
		TreePtr A(kernel->ensureConceptName("A"));
		ASSERT_FALSE(kernel->isSatisfiable(A.get(), answer)) << kb;
		EXPECT_TRUE(answer) << kb;
	}
}
