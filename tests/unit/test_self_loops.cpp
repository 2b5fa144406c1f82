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
