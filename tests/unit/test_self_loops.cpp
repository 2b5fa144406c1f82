// A self-loop is an arc of its role and of the role's inverse at once: the
// role properties that forbid a pair must see both.
#include "kb_answers.h"

TEST(SelfLoops, DisjointAndAsymmetricRolesCannotLoop)
{
	expectAnswers({
		// an asserted loop of an asymmetric role
		{ "(defindividual a)(antisymmetric S)(related a S a)", Answer::Inconsistent },
		// the same through a sub-role
		{ "(defindividual a)(antisymmetric S)(implies_r S1 S)(related a S1 a)", Answer::Inconsistent },
		// exists S.Self with S asymmetric
		{ "(antisymmetric S)(defconcept Q (self-ref S))", Answer::Unsatisfiable },
		// S [= R^-, S and R disjoint: a loop of S is one of R
		{ "(implies_r S (inv R))(disjoint_r S R)(defconcept Q (self-ref S))", Answer::Unsatisfiable },
		// a reflexive role that is asymmetric has no model at all
		{ "(reflexive S)(antisymmetric S)", Answer::Inconsistent },
		// loops are fine where nothing forbids them
		{ "(defindividual a)(antisymmetric S)(related a S b)", Answer::Satisfiable },
		{ "(implies_r S (inv R))(defconcept Q (self-ref S))", Answer::Satisfiable },
		{ "(disjoint_r S R)(defconcept Q (and (self-ref S) (some R TOP)))", Answer::Satisfiable },
		{ "(disjoint_r S R)(defconcept Q (and (self-ref S) (self-ref R)))", Answer::Unsatisfiable },
	});
}

// A node with a loop merged into a nominal on a branch: the loop becomes the
// nominal's, and the nominal's value restrictions act over it both ways
TEST(SelfLoops, ALoopMergedIntoANominalMeetsItsRestrictions)
{
	expectAnswers({
		{ "(related x R x)(instance x (or (one-of a) C))(instance x (not C))(instance a (all R *BOTTOM*))",
		  Answer::Inconsistent },
		{ "(related x R x)(instance x (or (one-of a) C))(instance x (not C))(instance a (all (inv R) *BOTTOM*))",
		  Answer::Inconsistent },
		{ "(related x R x)(instance x (one-of a b))(instance a (all R *BOTTOM*))(instance b (all R *BOTTOM*))",
		  Answer::Inconsistent },
		// a R a would make a a b, which it is not
		{ "(defprimrole R)(domain R (one-of a b))(different a b)(instance a (all R (one-of b)))"
		  "(instance b (all R (one-of a)))(related x R x)",
		  Answer::Inconsistent },
		{ "(related x R x)(instance x (or (one-of a) C))(instance x (not C))(instance a (all R D))"
		  "(defconcept Q (and (one-of a) D))",
		  Answer::Satisfiable },
		{ "(related x R x)(instance x (or (one-of a) C))(instance x (not C))(instance a (all R D))"
		  "(defconcept Q (and (one-of a) (not D)))",
		  Answer::Unsatisfiable },
	});
}
