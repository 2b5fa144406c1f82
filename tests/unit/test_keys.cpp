// Keys: named instances of a key's class that share a named filler for every
// object property of the key and a value for every data property are one
// individual. Each knowledge base is small enough to work out by hand.
#include <gtest/gtest.h>

#include "abox_fixture.h"
#include "dltree.h"

using namespace abox;

namespace {

// a and b are told different: a key that makes them one has no model
const ConsistencyCase keyCases[] = {
	{ "a shared named filler merges two instances",
	  "(has-key P (r) ())(instance a P)(instance b P)(related a r n)(related b r n)(different a b)", false },
	{ "an individual not told to be in the class may be outside it",
	  "(has-key P (r) ())(instance a P)(related a r n)(related b r n)(different a b)", true },
	{ "different named fillers keep them apart",
	  "(has-key P (r) ())(instance a P)(instance b P)(related a r n)(related b r m)(different a b)", true },
	{ "anonymous fillers never count, even a single one of a functional role",
	  "(has-key P (r) ())(functional r)(instance a (and P (some r N)))(instance b (and P (some r N)))"
	  "(different a b)", true },
	{ "a filler named through a value restriction counts",
	  "(has-key P (r) ())(instance a P)(instance b (and P (some r (one-of n))))(related a r n)(different a b)",
	  false },
	{ "a filler named by a sub-role counts",
	  "(has-key P (r) ())(implies_r s r)(instance a P)(instance b P)(related a s n)(related b r n)"
	  "(different a b)", false },
	{ "a filler along the inverse of a key role",
	  "(has-key P ((inv r)) ())(instance a P)(instance b P)(related n r a)(related n r b)(different a b)", false },
	{ "a filler along a path of a transitive key role",
	  "(has-key P (r) ())(transitive r)(instance a P)(instance b P)(related a r m)(related m r n)(related b r n)"
	  "(different a b)", false },
	{ "a path through an anonymous element to a named filler",
	  "(has-key P (r) ())(transitive r)(instance a (and P (some r (some r (one-of n)))))(instance b P)"
	  "(related b r n)(different a b)", false },
	{ "a filler along a chain that implies the key role",
	  "(has-key P (r) ())(implies_r (s t) r)(instance a P)(instance b P)(related a s m)(related m t n)"
	  "(related b r n)(different a b)", false },
	{ "a chain's path in the wrong order",
	  "(has-key P (r) ())(implies_r (s t) r)(instance a P)(instance b P)(related a t m)(related m s n)"
	  "(related b r n)(different a b)", true },
	{ "every key property must agree",
	  "(has-key P (r s) ())(instance a P)(instance b P)(related a r n)(related b r n)(related a s m)"
	  "(related b s k)(different a b)", true },
	{ "one data value, two lexical forms",
	  "(defdatarole id)(has-key P () (id))(instance a P)(instance b P)(value a id (number 1))"
	  "(value b id (number 01))(different a b)", false },
	{ "two data values",
	  "(defdatarole id)(has-key P () (id))(instance a P)(instance b P)(value a id (number 1))"
	  "(value b id (number 2))(different a b)", true },
	{ "a data value only on one side",
	  "(defdatarole id)(has-key P () (id))(instance a P)(instance b (and P (some id (number))))"
	  "(value a id (number 1))(different a b)", true },
	{ "object and data properties together",
	  "(defdatarole id)(has-key P (r) (id))(instance a P)(instance b P)(related a r n)(related b r n)"
	  "(value a id (string x))(value b id (string x))(different a b)", false },
	{ "the merge joins contradicting labels",
	  "(has-key P (r) ())(instance a (and P A))(instance b (and P (not A)))(related a r n)(related b r n)",
	  false },
	{ "the merge brings a functional role's second filler",
	  "(has-key P (r) ())(functional s)(instance a P)(instance b P)(related a r n)(related b r n)"
	  "(related a s x)(related b s y)(different x y)", false },
	{ "a key class reached by reasoning, not told",
	  "(has-key (some q) (r) ())(instance a A)(instance b (not A))(related a q c)(related b q d)"
	  "(related a r n)(related b r n)", false },
	{ "the key class for one of two disjuncts only",
	  "(has-key P1 (r) ())(instance a (and P1 P2))(instance b (or P1 P2))(related a r n)(related b r n)"
	  "(different a b)", true },
	{ "two keys: either disjunct merges",
	  "(has-key P1 (r) ())(has-key P2 (r) ())(instance a (and P1 P2))(instance b (or P1 P2))"
	  "(related a r n)(related b r n)(different a b)", false },
	{ "a key over no property makes all named instances one",
	  "(has-key P () ())(instance a P)(instance b P)(different a b)", false },
	{ "the empty key class",
	  "(has-key *BOTTOM* () ())(instance a P)(instance b P)(different a b)", true },
};

// A row's flag is the expected consistency. Most rows tell a and b different, so a merge shows up
// as false. Two rows leave that out and let the merge itself cause the conflict: one joins A with
// (not A), the other gives the functional s two fillers told different.
TEST(Keys, ConsistencyOfHandWorkedKnowledgeBases)
{
	expectConsistencyUnderEverySetting(keyCases);
}

// No difference is told here, so the merge leaves a consistent base whose entailments can be
// queried. c is the control: it is a P too, but its filler is m, so it shares no named filler with
// a and b.
TEST(Keys, MergedIndividualsAreTheSameAndShareTheirTypes)
{
	for (const Settings& settings : tableauSettings)
	{
		// Nothing says that m and n differ. Even so, c must stay apart from a, because sameness
		// has to follow from the base and not merely be possible.
		auto kernel = load("(has-key P (r) ())(instance a (and P A))(instance b P)(instance c P)"
						   "(related a r n)(related b r n)(related c r m)", settings);
		EXPECT_EQ(sameAs(*kernel, "a"), (Names{ "a", "b" })) << describe(settings);
		EXPECT_EQ(sameAs(*kernel, "c"), (Names{ "c" })) << describe(settings);
		// A is told of a alone, so b can appear in this answer only through the merge.
		EXPECT_EQ(instancesOf(*kernel, "A"), (Names{ "a", "b" })) << describe(settings);
		// Starts as false, so a call that reports success without setting the answer fails the
		// check for true below.
		bool isInstance = false;
		TreePtr b = iname(*kernel, "b"), A = cname(*kernel, "A");
		// The returned flag signals an error, and the answer itself comes back through the last
		// argument. That is why false is expected here and true on the next line.
		EXPECT_FALSE(kernel->isInstance(b.get(), A.get(), isInstance));
		EXPECT_TRUE(isInstance) << describe(settings);
	}
}

TEST(Keys, AnInstanceThroughAMergeInOneBranch)
{
	// b is a P, merged with the A a, or a Q, an A itself: an A either way;
	// c is a P or an R, and an R need not be an A
	for (const Settings& settings : tableauSettings)
	{
		// (implies Q A) closes the Q branch of b, while R is declared without any link to A, which
		// leaves c a model where it is no A.
		auto kernel = load("(has-key P (r) ())(implies Q A)(defprimconcept R)(instance a (and P A))"
						   "(instance b (or P Q))(instance c (or P R))(related a r n)(related b r n)(related c r n)",
						   settings);
		EXPECT_EQ(instancesOf(*kernel, "A"), (Names{ "a", "b" })) << describe(settings);
		// In the Q branch the key does not apply to b, so b and a may differ there. Being an A
		// holds in both branches, but being the same as a holds in only one, so it is not
		// entailed.
		EXPECT_EQ(sameAs(*kernel, "b"), (Names{ "b" })) << describe(settings);
	}
}

TEST(Keys, KeysReachNamedInstancesOfAClassOnly)
{
	// every B is related by r to the named n, like the P a. The named c that
	// is a B and a P is a, so it is an A; an anonymous B and P is not.
	struct Case
	{
		const char* what;
		const char* query;
		// Expected satisfiability of Q with the key in the base and without it.
		bool withKey, withoutKey;
	};
	// In the first row c is a B, so it has the filler n, and it is a P like a. The key then makes
	// c and a one individual, which is both A and (not A), so Q has no instance. Without the key,
	// c stays apart from a and Q is satisfiable.
	const Case cases[] = {
		{ "a named instance", "(equal_c Q (and (one-of c) B P (not A)))", false, true },
		{ "an anonymous instance", "(equal_c Q (and B P (not A)))", true, true },
	};
	const std::string kb = "(implies B (some r (one-of n)))(instance a (and P A))(related a r n)";
	for (const Case& c : cases)
	{
		// The two bases differ only in the has-key axiom, so a changed answer can come only from
		// the key. The second row must give the same answer twice.
		auto keyed = load("(has-key P (r) ())" + kb + c.query);
		EXPECT_EQ(satisfiable(*keyed), c.withKey) << c.what;
		auto plain = load(kb + c.query);
		EXPECT_EQ(satisfiable(*plain), c.withoutKey) << c.what;
	}
}

TEST(Keys, AnonymousIndividualsNeverTakePart)
{
	struct Case
	{
		const char* what;
		// Name of the individual to mark as anonymous, or null to leave all of them named.
		const char* anonymous;
		bool consistent;
	};
	// With every individual named, n merges a and b against (different a b). A row that turns
	// consistent therefore shows that the key no longer applied.
	const char* kb = "(has-key P (r) ())(instance a P)(instance b P)(related a r n)(related b r n)(different a b)";
	const Case cases[] = {
		{ "all named", nullptr, false },
		{ "an anonymous instance", "b", true },
		{ "an anonymous filler", "n", true },
	};
	for (const Case& c : cases)
	{
		// Each row loads its own kernel, so an individual marked anonymous in one row cannot
		// affect the next.
		auto kernel = load(kb);
		if (c.anonymous != nullptr)
		{
			// The mark is set before the first consistency query on this kernel. False means that
			// the call was accepted.
			EXPECT_FALSE(kernel->setAnonymousIndividual(iname(*kernel, c.anonymous).get()));
		}
		EXPECT_EQ(consistent(*kernel), c.consistent) << c.what;
	}
}

// These calls return true when they refuse their arguments, so EXPECT_TRUE marks the rejected
// ones.
TEST(Keys, TellRefusesRolesOfTheWrongKind)
{
	auto kernel = load("(defprimrole r)(defdatarole d)");
	TreePtr r(kernel->ensureRoleName("r")), d(kernel->ensureDataRoleName("d"));
	// The second argument takes object roles and the third data roles. This call and the next each
	// put one role in the wrong list.
	EXPECT_TRUE(kernel->setKey(ReasoningKernel::Top(), { d.get() }, {}));
	EXPECT_TRUE(kernel->setKey(ReasoningKernel::Top(), {}, { r.get() }));
	// The role is of the right kind here, so the refusal is due to the null class expression.
	EXPECT_TRUE(kernel->setKey(nullptr, { r.get() }, {}));
	// The control: the same two roles, each in its proper list, are accepted, even after three
	// refused calls on the same kernel.
	EXPECT_FALSE(kernel->setKey(ReasoningKernel::Top(), { r.get() }, { d.get() }));
	// A role expression does not name an individual, so it cannot be marked anonymous.
	EXPECT_TRUE(kernel->setAnonymousIndividual(r.get()));
}

} // namespace
