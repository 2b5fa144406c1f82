// Domains and ranges of roles that role chains imply: the chain relates the
// ends of a path of other roles, where no edge of the implied role is made,
// and the domain and range must hold there all the same.
#include "kb_answers.h"

namespace {

TEST(ChainDomains, DomainsAndRangesHoldAtTheEndsOfAChain)
{
	// A has an R-successor with an S-successor that is C: A's T-successor
	// through the chain R o S is that C, a G by T's range, and A is a D by
	// T's domain
	const std::string chain = "(implies_r (R S) T)(range T G)(domain T D)(implies A (some R (some S C)))";
	expectAnswers({
		{ (chain + "(equal_c Q (and A (all T (not G))))").c_str(), Answer::Unsatisfiable },
		{ (chain + "(equal_c Q (and A (all T (not (and C G)))))").c_str(), Answer::Unsatisfiable },
		{ (chain + "(equal_c Q (and A (not D)))").c_str(), Answer::Unsatisfiable },
		// a chain below a sub-role: U's range reaches the end of R o S too
		{ "(implies_r (R S) T)(implies_r T U)(range U G)(implies A (some R (some S C)))"
		  "(equal_c Q (and A (all U (not G))))", Answer::Unsatisfiable },
		// the inverse direction: the range of T's inverse is T's domain
		{ "(implies_r (R S) T)(domain T D)(implies C (some (inv S) (some (inv R) A)))"
		  "(equal_c Q (and C (all (inv T) (not D))))", Answer::Unsatisfiable },
		// the chain's own roles keep their ranges only: S's successor is no G
		// without the chain's first step
		{ "(implies_r (R S) T)(range T G)(implies A (some S C))(equal_c Q (and A (all S (not G))))",
		  Answer::Satisfiable },
		{ "(implies_r (R S) T)(range T G)(implies A (some R (some S C)))(equal_c Q (and A (all R (not G))))",
		  Answer::Satisfiable },
	});
}

} // namespace
