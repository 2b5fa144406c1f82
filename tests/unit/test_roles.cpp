// Role registry and role hierarchy: ids, told axioms, synonyms from told
// cycles, features moved to representatives, top functional roles and
// disjointness after preprocessing.
#include "roles_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RoleMaster.h"
#include "dltree.h"
#include "tNECollection.h"
#include "taxVertex.h"

namespace {

// Sorting makes comparisons independent of the order in which Ancestor, Descendant or topFunc hold
// their roles, while a role stored twice still shows up as an extra entry. The order is by
// character code, where '-' comes before the letters, so expected lists are written like "-D",
// "A", "B".
std::vector<std::string> names(const std::vector<TRole*>& v)
{
	std::vector<std::string> out;
	for (const TRole* R : v)
		out.push_back(R->getName());
	std::sort(out.begin(), out.end());
	return out;
}

// A role without any domain counts as not empty. Only the root token is looked at, so BOTTOM
// nested below an AND would give false.
bool isBottomDomain(const TRole* R)
{
	const DLTree* d = R->getTDomain();
	return d != nullptr && d->Element().getToken() == BOTTOM;
}

} // namespace

TEST(RoleRegistry, IdsAndListPositions)
{
	Roles r;
	TRole* R = r("R");
	TRole* S = r("S");
	EXPECT_EQ(R->getId(), 1);
	EXPECT_EQ(R->realInverse()->getId(), -1);
	EXPECT_STREQ(R->realInverse()->getName(), "-R");
	EXPECT_EQ(S->getId(), 2);
	EXPECT_EQ(S->realInverse()->getId(), -2);
	EXPECT_EQ(R->realInverse()->realInverse(), R);

	std::vector<TRole*> listed(r.rm.begin(), r.rm.end());
	std::vector<TRole*> expected{ R, R->realInverse(), S, S->realInverse() };
	EXPECT_EQ(listed, expected);
	// Iteration yields the four roles made from the two names, but size() is 6 because it counts
	// the universal and the empty role too.
	EXPECT_EQ(r.rm.size(), 6u);

	// A positive id n maps to 2n and any other id to 1 - 2n, so a role and its inverse are
	// neighbours: 7 gives 14, -7 gives 15, and 0 gives 1.
	struct { int id; unsigned index; } table[] = { { 1, 2 }, { -1, 3 }, { 2, 4 }, { -2, 5 }, { 0, 1 }, { 7, 14 }, { -7, 15 } };
	for (auto& c : table)
		EXPECT_EQ(roleIndex(c.id), c.index) << c.id;

	EXPECT_EQ(r.rm.getRoleById(-2), S->realInverse());
	EXPECT_EQ(r.rm.ensureRoleName("R"), R);
	EXPECT_TRUE(r.rm.isRegisteredRole(R->realInverse()));
	EXPECT_FALSE(r.rm.isRegisteredRole(r.rm.getUniversalRole()));
	RoleMaster other;
	TRole* foreign = other.ensureRoleName("R");
	EXPECT_FALSE(r.rm.isRegisteredRole(foreign));	// same id, another registry
}

TEST(RoleRegistry, BuiltInRoles)
{
	RoleMaster rm;
	EXPECT_STREQ(rm.getUniversalRole()->getName(), "universalRole");
	EXPECT_STREQ(rm.getEmptyRole()->getName(), "emptyRole");
	EXPECT_EQ(rm.getUniversalRole()->inverse(), rm.getUniversalRole());
	EXPECT_EQ(rm.getEmptyRole()->getId(), 0);
}

TEST(RoleRegistry, ForbiddenNewNames)
{
	struct Case { bool data; const char* kind; };
	for (Case c : { Case{ false, "role" }, Case{ true, "data role" } })
	{
		RoleMaster rm;
		TRole* known = rm.ensureRoleName("known", c.data);
		// The flag is set only after "known" exists: looking up a registered name must still work,
		// and just the creation of a new one is refused.
		rm.setForbidUndefinedNames(true);
		EXPECT_EQ(rm.ensureRoleName("known", c.data), known);
		// A plain try block lets the test read the name and kind from the exception, and
		// ADD_FAILURE reports the case where nothing was thrown.
		try
		{
			rm.ensureRoleName("fresh", c.data);
			ADD_FAILURE() << "a new name was accepted";
		}
		catch (const CantRegName& e)
		{
			EXPECT_EQ(e.getName(), "fresh");
			EXPECT_EQ(e.getKind(), c.kind);
		}
		// The refused name must leave nothing behind: two built-in roles plus "known" and its
		// inverse make 4.
		EXPECT_EQ(rm.size(), 4u);
	}
}

TEST(RoleRegistry, DataRoleFlagOnlyOnTheRole)
{
	RoleMaster rm;
	TRole* A = rm.ensureRoleName("A", true);
	EXPECT_TRUE(A->isDataRole());
	// The flag is not mirrored, so code that holds an inverse has to ask the role itself whether
	// it is a data role.
	EXPECT_FALSE(A->realInverse()->isDataRole());
}

// addRoleParent and addRoleSynonym return true when they refuse an axiom and false when they take
// it. Each EXPECT_TRUE on them below therefore checks a refusal, and the later checks confirm that
// no told subsumer or chain was stored.
TEST(RoleRegistry, ToldAxiomsRefused)
{
	Roles r;
	TRole* R = r("R");
	TRole* A = r.rm.ensureRoleName("A", true);
	// mixing a data role and an object role adds nothing
	EXPECT_TRUE(r.rm.addRoleParent(R, A));
	EXPECT_TRUE(r.rm.addRoleParent(A, R));
	EXPECT_TRUE(r.rm.addRoleSynonym(R, A));
	EXPECT_FALSE(R->hasToldSubsumers());
	EXPECT_FALSE(A->hasToldSubsumers());
	EXPECT_FALSE(R->realInverse()->hasToldSubsumers());

	// left sides that are no role, inverse or chain
	EXPECT_TRUE(r.rm.addRoleParent(static_cast<const DLTree*>(nullptr), R));
	DLTree* top = createTop();
	EXPECT_TRUE(r.rm.addRoleParent(top, R));
	// The caller still owns the tree after the call, whether the axiom is refused as here or taken
	// as with inv in the next test, so the test frees it.
	deleteTree(top);
	DLTree* urole = new DLTree(TLexeme(UROLE));
	EXPECT_TRUE(r.rm.addRoleParent(urole, R));
	deleteTree(urole);
	EXPECT_TRUE(R->getCompositions().empty());
}

TEST(RoleRegistry, SubRoleAndChainAxioms)
{
	Roles r;
	TRole* R = r("R");
	TRole* S = r("S");
	TRole* T = r("T");
	// an inverse on the left: S- [= T gives S [= T- as well
	DLTree* inv = new DLTree(TLexeme(INV), createRole(S));
	EXPECT_FALSE(r.rm.addRoleParent(inv, T));
	deleteTree(inv);
	// The size is asserted before element 0 is read, so a missing entry ends the test instead of
	// reading past the end.
	ASSERT_EQ(S->realInverse()->getToldSubsumers().size(), 1u);
	EXPECT_EQ(S->realInverse()->getToldSubsumers()[0], T);
	ASSERT_EQ(S->getToldSubsumers().size(), 1u);
	EXPECT_EQ(S->getToldSubsumers()[0], T->realInverse());

	// R o S- o T [= T: T gets the chain, T- gets T- o S o R-
	r.chain({ "R", "-S", "T" }, "T");
	ASSERT_EQ(T->getCompositions().size(), 1u);
	EXPECT_EQ(T->getCompositions()[0], (TRole::roleChain{ R, S->realInverse(), T }));
	TRole* Ti = T->realInverse();
	ASSERT_EQ(Ti->getCompositions().size(), 1u);
	// Inverting a composition reverses its order and inverts each step, so (R, S-, T) turns into
	// (T-, S, R-).
	EXPECT_EQ(Ti->getCompositions()[0], (TRole::roleChain{ Ti, S, R->realInverse() }));
}

TEST(RoleHierarchy, AncestorsDescendantsWithInverses)
{
	// A [= B [= C, D [= B-, plus an unrelated E
	Roles r;
	r.sub("A", "B");
	r.sub("B", "C");
	r.sub("D", "-B");
	r("E");
	// All axioms are entered before prepare(), and the table describes the closed hierarchy it
	// leaves. D [= B- also means D- [= B, which is why "-D" appears below B and, one step further,
	// below C.
	r.prepare();

	struct Case { const char* role; std::vector<std::string> anc, desc; };
	Case table[] = {
		{ "A", { "B", "C" }, {} },
		{ "B", { "C" }, { "-D", "A" } },
		{ "C", {}, { "-D", "A", "B" } },
		{ "-A", { "-B", "-C" }, {} },
		{ "-B", { "-C" }, { "-A", "D" } },
		{ "D", { "-B", "-C" }, {} },
		{ "-D", { "B", "C" }, {} },
		{ "E", {}, {} },
	};
	for (const Case& c : table)
	{
		TRole* R = r(c.role);
		EXPECT_EQ(names(R->Ancestor), c.anc) << c.role;
		EXPECT_EQ(names(R->Descendant), c.desc) << c.role;
		for (const std::string& a : c.anc)
		{
			EXPECT_TRUE(*R < *r(a)) << c.role << " < " << a;
			EXPECT_TRUE(*R <= *r(a));
			EXPECT_TRUE(*r(a) >= *R);
			// The strict order has to hold one way only; an ancestor that compared less than its
			// descendant would mean an undetected cycle.
			EXPECT_FALSE(*r(a) < *R) << a << " < " << c.role;
		}
	}
	EXPECT_FALSE(*r("A") < *r("A"));
	EXPECT_TRUE(*r("A") <= *r("A"));
	EXPECT_FALSE(*r("A") < *r("E"));
	EXPECT_FALSE(*r("A") < *r("-B"));
	EXPECT_EQ(r("A")->inverse(), r("-A"));
}

TEST(RoleHierarchy, EquivalentRolesBecomeSynonyms)
{
	// S is told everything; R [= S, S [= R makes S a synonym of R
	Roles r;
	// R is registered before S and gets the smaller id, which makes R the representative when the
	// two are merged.
	TRole* R = r("R");
	TRole* S = r("S");
	TRole* P = r("P");
	EXPECT_FALSE(r.rm.addRoleSynonym(R, S));
	// From here on the features are told to S alone. Since S ends up as a synonym, the checks on R
	// below pass only if preprocessing moves each of them over.
	S->setBothTransitive();
	S->setFunctional();
	S->setDomain(createEntry(CNAME, P));	// any entry pointer does for a leaf
	r.sub("S", "P");
	r.chain({ "Z", "S" }, "S");
	r.disjoint("S", "Y");
	r.prepare();

	EXPECT_EQ(S->getSynonym(), R);
	EXPECT_EQ(S->realInverse()->getSynonym(), R->realInverse());
	EXPECT_FALSE(R->isSynonym());
	EXPECT_TRUE(*R == *S);
	// inverse() gives the representative of the inverse, whereas realInverse() on S still gives
	// S-, the synonym checked above.
	EXPECT_EQ(S->inverse(), R->realInverse());

	EXPECT_TRUE(R->isTransitive());
	EXPECT_TRUE(R->realInverse()->isTransitive());
	EXPECT_TRUE(R->isFunctional());
	EXPECT_TRUE(R->isTopFunc());
	ASSERT_NE(R->getTDomain(), nullptr);
	EXPECT_EQ(R->getTDomain()->Element().getNE(), P);
	// R [= S and S [= R must not survive as ancestors: once the cycle is merged, only P, inherited
	// from S, is left.
	EXPECT_EQ(names(R->Ancestor), (std::vector<std::string>{ "P" }));
	// the chain Z o S [= S became Z o R [= R
	ASSERT_EQ(R->getCompositions().size(), 1u);
	EXPECT_EQ(R->getCompositions()[0], (TRole::roleChain{ r("Z"), R }));
	EXPECT_TRUE(R->isDisjoint(r("Y")));
	EXPECT_TRUE(r("Y")->isDisjoint(R));
	EXPECT_TRUE(r("-Y")->isDisjoint(R->realInverse()));
	EXPECT_TRUE(R->getTaxVertex() == S->getTaxVertex());
}

TEST(RoleHierarchy, CycleRepresentatives)
{
	struct Case
	{
		const char* what;
		std::vector<std::pair<std::string, std::string>> subs;
		std::vector<std::pair<std::string, std::string>> synonymOf;	// role, representative
	};
	// A, B and C have ids 1, 2 and 3. Between two inverses the smaller absolute value wins, so -B
	// (-2) represents -C (-3). A positive id beats a negative one even when its absolute value is
	// larger, so C (3) represents -B (-2).
	Case table[] = {
		{ "three named roles", { { "C", "A" }, { "A", "B" }, { "B", "C" } },
			{ { "B", "A" }, { "C", "A" }, { "-B", "-A" }, { "-C", "-A" } } },
		{ "inverses only: smallest |id|", { { "-B", "-C" }, { "-C", "-B" } },
			{ { "-C", "-B" }, { "C", "B" } } },
		{ "role and inverse: positive first", { { "B", "-C" }, { "-C", "B" } },
			{ { "-C", "B" }, { "-B", "C" } } },
		{ "symmetric role", { { "B", "-B" } }, { { "-B", "B" } } },
	};
	for (const Case& c : table)
	{
		Roles r;
		// Registering the names up front fixes their ids. Otherwise the first case, which starts
		// with C [= A, would give C the smallest id and change the expected representative.
		r("A");
		r("B");
		r("C");
		for (auto& [sub, sup] : c.subs)
			r.sub(sub, sup);
		r.prepare();
		// Counting the synonyms over the whole registry catches a role that was merged although
		// the case does not list it.
		int synonyms = 0;
		for (TRole* R : r.rm)
			synonyms += R->isSynonym();
		EXPECT_EQ(synonyms, int(c.synonymOf.size())) << c.what;
		for (auto& [role, rep] : c.synonymOf)
			EXPECT_EQ(resolveSynonym(r(role)), r(rep)) << c.what << ": " << role;
	}
}

TEST(RoleHierarchy, SymmetricRoleIsItsOwnInverse)
{
	Roles r;
	// R [= R- also means R- [= R, so the two form a cycle and R- becomes a synonym of R. That is
	// why inverse() returns R from both sides.
	r.sub("R", "-R");
	r("R")->setFunctional();
	r.prepare();
	EXPECT_EQ(r("R")->inverse(), r("R"));
	EXPECT_EQ(r("-R")->inverse(), r("R"));
	EXPECT_TRUE(r("R")->isFunctional());
}

TEST(RoleHierarchy, LongToldCycleStaysOffTheCallStack)
{
	// Walking the cycle recursively would take about one stack frame per role, so 100000 roles are
	// meant to exhaust the call stack if any pass goes back to recursion.
	const int n = 100000;
	Roles r;
	std::vector<TRole*> chain;
	for (int i = 0; i < n; ++i)
		chain.push_back(r("R" + std::to_string(i)));
	// The modulo closes the cycle: the last role, R99999, gets R0 as its parent.
	for (int i = 0; i < n; ++i)
		ASSERT_FALSE(r.rm.addRoleParent(chain[i], chain[(i + 1) % n]));
	// Transitivity is told to the role farthest from R0, so it has to be carried over to the
	// representative to be seen there.
	chain.back()->setBothTransitive();
	r.prepare();
	for (int i = 1; i < n; ++i)
		ASSERT_EQ(chain[i]->getSynonym(), chain[0]);
	EXPECT_TRUE(chain[0]->isTransitive());
	EXPECT_TRUE(chain[0]->Ancestor.empty());
	EXPECT_TRUE(chain[0]->getTaxVertex() == chain[n / 2]->getTaxVertex());
}

TEST(RoleHierarchy, Transitivity)
{
	Roles r;
	r("R")->setBothTransitive();
	r.chain({ "S", "S" }, "S");	// S o S [= S
	r.chain({ "T", "R" }, "T");	// T o R [= T stays a chain
	r.prepare();
	// The table keeps the two properties apart. S o S [= S is turned into plain transitivity and
	// leaves no chain behind, while T is not transitive but still loses simplicity because it
	// keeps its chain.
	struct Case { const char* role; bool transitive; bool simple; };
	Case table[] = {
		{ "R", true, false }, { "-R", true, false },
		{ "S", true, false }, { "-S", true, false },
		{ "T", false, false }, { "-T", false, false },
	};
	for (const Case& c : table)
	{
		EXPECT_EQ(r(c.role)->isTransitive(), c.transitive) << c.role;
		EXPECT_EQ(r(c.role)->isSimple(), c.simple) << c.role;
	}
	EXPECT_FALSE(r("S")->hasCompositions());
	EXPECT_TRUE(r("T")->hasCompositions());
}

TEST(RoleHierarchy, SimplicityFollowsSubRoles)
{
	Roles r;
	r.sub("A", "B");
	r.sub("B", "C");
	// Only A is told transitive, yet B and C contain A and so stop being simple, as do their
	// inverses. D [= E shows that having a sub-role is not enough by itself.
	r("A")->setBothTransitive();
	r.sub("D", "E");
	r.prepare();
	struct Case { const char* role; bool simple; };
	for (Case c : { Case{ "A", false }, Case{ "B", false }, Case{ "C", false }, Case{ "-C", false },
		 Case{ "D", true }, Case{ "E", true }, Case{ "-E", true } })
		EXPECT_EQ(r(c.role)->isSimple(), c.simple) << c.role;
}

TEST(RoleHierarchy, TopFunctionalRoles)
{
	// R [= S, both functional; T [= R not told functional; U functional alone;
	// V [= U; W [= R- functional on the inverse side
	Roles r;
	r.sub("R", "S");
	r.sub("T", "R");
	r.sub("V", "U");
	r("R")->setFunctional();
	r("S")->setFunctional();
	r("U")->setFunctional();
	r("-W")->setFunctional();
	r("X");
	r.prepare();

	struct Case { const char* role; std::vector<std::string> topFunc; bool isTop; };
	// A functional super-role makes its sub-roles functional, and topFunc keeps just the highest
	// such roles. R is told functional itself but lists S, because S covers it. T and V were told
	// nothing and inherit S and U. The two directions are separate: functionality of -W says
	// nothing about W.
	Case table[] = {
		{ "S", { "S" }, true },
		{ "R", { "S" }, false },
		{ "T", { "S" }, false },
		{ "U", { "U" }, true },
		{ "V", { "U" }, false },
		{ "-W", { "-W" }, true },
		{ "W", {}, false },
		{ "-S", {}, false },
		{ "X", {}, false },
	};
	for (const Case& c : table)
	{
		TRole* R = r(c.role);
		EXPECT_EQ(names(R->topFunc), c.topFunc) << c.role;
		EXPECT_EQ(R->isTopFunc(), c.isTop) << c.role;
		EXPECT_EQ(R->isFunctional(), !c.topFunc.empty()) << c.role;
	}
}

TEST(RoleHierarchy, DisjointnessReachesEveryPairOfSubRoles)
{
	// R disjoint S, R1 [= R, S1 [= S, S2 [= S1: every pair across is disjoint
	Roles r;
	r.sub("R1", "R");
	r.sub("S1", "S");
	r.sub("S2", "S1");
	r("Q");
	r.disjoint("R", "S");
	r.prepare();

	const std::vector<std::string> left{ "R", "R1" }, right{ "S", "S1", "S2" };
	for (const std::string& x : left)
		for (const std::string& y : right)
		{
			EXPECT_TRUE(r(x)->isDisjoint(r(y))) << x << " / " << y;
			EXPECT_TRUE(r(y)->isDisjoint(r(x))) << y << " / " << x;
			EXPECT_TRUE(r("-" + x)->isDisjoint(r("-" + y))) << "-" << x << " / -" << y;
			// Disjointness of x and y carries over to the pair of their inverses, but tells
			// nothing about x against the inverse of y.
			EXPECT_FALSE(r(x)->isDisjoint(r("-" + y))) << x << " / -" << y;
		}
	struct Case { const char* a; const char* b; };
	// These pairs lie on one side of the axiom or outside it, so spreading the disjointness must
	// not reach them, nor make R disjoint with itself.
	for (Case c : { Case{ "R", "R1" }, Case{ "S", "S2" }, Case{ "S1", "S2" }, Case{ "Q", "R" }, Case{ "R", "R" } })
		EXPECT_FALSE(r(c.a)->isDisjoint(r(c.b))) << c.a << " / " << c.b;
	// No role here lies below both R and S, so none of them is forced to be empty.
	for (const char* name : { "R", "R1", "S", "S1", "S2" })
		EXPECT_FALSE(isBottomDomain(r(name))) << name;
}

TEST(RoleHierarchy, RolesThatMustBeEmpty)
{
	struct Case
	{
		const char* what;
		std::vector<std::pair<std::string, std::string>> subs, disjoint;
		std::vector<std::string> reflexive;
		std::vector<std::string> empty, nonEmpty;
	};
	// A role is empty when each of its pairs would also have to lie in a role disjoint with it.
	// With S [= R and R disjoint S this empties S and, through T [= S, also T, while R may still
	// hold pairs outside S.
	Case table[] = {
		{ "disjoint with itself", {}, { { "R", "R" } }, {}, { "R", "-R" }, {} },
		{ "sub-role disjoint with its super-role", { { "S", "R" } }, { { "R", "S" } }, {}, { "S", "-S" }, { "R", "-R" } },
		{ "sub-role of a sub-role", { { "S", "R" }, { "T", "S" } }, { { "R", "S" } }, {}, { "S", "T" }, { "R" } },
		// R reflexive shares every loop with R-
		{ "reflexive and disjoint with its inverse", {}, { { "R", "-R" } }, { "R" }, { "R", "-R" }, {} },
		// R = {(a,a),(b,b),(b,a)} and D = {(a,b)}: D [= R-, D disjoint R
		{ "sub-role of the inverse of a reflexive role", { { "D", "-R" } }, { { "D", "R" } }, { "R" }, {}, { "D", "R", "-R", "-D" } },
	};
	for (const Case& c : table)
	{
		Roles r;
		r("R");
		for (auto& [a, b] : c.subs)
			r.sub(a, b);
		for (auto& [a, b] : c.disjoint)
			r.disjoint(a, b);
		for (const std::string& name : c.reflexive)
			r(name)->setBothReflexive();
		r.prepare();
		for (const std::string& name : c.empty)
			EXPECT_TRUE(isBottomDomain(r(name))) << c.what << ": " << name;
		for (const std::string& name : c.nonEmpty)
			EXPECT_FALSE(isBottomDomain(r(name))) << c.what << ": " << name;
	}
}

TEST(RoleHierarchy, ReflexiveSubRoleOfInverseKeepsDisjointness)
{
	Roles r;
	r.sub("D", "-R");
	r.disjoint("D", "R");
	r("R")->setBothReflexive();
	r.prepare();
	// Keeping D non-empty must not be achieved by dropping the axiom, so the disjointness is
	// checked in both directions.
	EXPECT_TRUE(r("D")->isDisjoint(r("R")));
	EXPECT_TRUE(r("R")->isDisjoint(r("D")));
}

TEST(RoleFeatures, DomainsAndRanges)
{
	Roles r;
	TRole* R = r("R");
	TRole* A = r("A");	// any entries do as leaf payloads
	TRole* B = r("B");
	R->setDomain(createEntry(CNAME, A));
	R->setDomain(createEntry(CNAME, A));	// equal: kept once
	ASSERT_NE(R->getTDomain(), nullptr);
	EXPECT_EQ(R->getTDomain()->Element().getToken(), CNAME);
	R->setDomain(createEntry(CNAME, B));
	EXPECT_EQ(R->getTDomain()->Element().getToken(), AND);
	R->setRange(createEntry(CNAME, B));
	// A range is kept as the domain of the inverse role; both getters return the same tree, not
	// two equal ones.
	EXPECT_EQ(R->getTRange(), R->realInverse()->getTDomain());
	EXPECT_EQ(R->realInverse()->getTDomain()->Element().getNE(), B);
}

TEST(RoleFeatures, ReflexiveRolesAreListed)
{
	Roles r;
	r("A");
	r("B")->setBothReflexive();
	r("C")->setReflexive();
	r.sub("D", "B");
	r.sub("B", "D");	// D becomes a synonym of B
	r("D")->setBothReflexive();
	r.prepare();
	// The vector starts with a role that is not reflexive, to show that fillReflexiveRoles
	// replaces old content instead of appending.
	std::vector<TRole*> out{ r("A") };
	EXPECT_TRUE(r.rm.fillReflexiveRoles(out));
	// The result follows registration order. setBothReflexive lists B and -B, setReflexive lists C
	// without -C, and D is left out because its representative B stands for it.
	EXPECT_EQ(out, (std::vector<TRole*>{ r("B"), r("-B"), r("C") }));

	Roles none;
	none("A");
	none.prepare();
	// With no reflexive role the call returns false and still empties the vector filled above.
	EXPECT_FALSE(none.rm.fillReflexiveRoles(out));
	EXPECT_TRUE(out.empty());
}

TEST(RoleOutput, PrintedRoles)
{
	Roles r;
	r.sub("R", "S");
	r("R")->setBothTransitive();
	r("S")->setFunctional();
	r.sub("Q", "S");
	r.sub("S", "Q");	// Q is a synonym of S
	r.prepare();
	std::ostringstream o;
	r("R")->Print(o);
	// R shows F although only S was told functional. The empty move from 1 back to 0 is the
	// transitivity: after one R step the automaton may read another.
	EXPECT_EQ(o.str(), "Role \"R\"(1)TF parents={\"S\"}\nAutomaton:\n0 -- \"R\" -> 1\n1 -- e -> 0\n");
	std::ostringstream q;
	r("Q")->Print(q);
	EXPECT_EQ(q.str(), "Role \"Q\"(3) = \"S\"\n");
	// The states 0 and 1 of R's automaton become 2 and 3 in the copy. Its loop 1 to 0 turns into 3
	// to 2, and the empty moves 0 to 2 and 3 to 1 connect the copy to S.
	std::ostringstream s;
	r("S")->Print(s);
	// R is not simple, so a copy of its automaton sits between 0 and 1
	EXPECT_EQ(s.str(), "Role \"S\"(2)tF\nAutomaton:\n0 -- \"S\" -> 1"
		"\n0 -- e -> 2\n2 -- \"R\" -> 3\n3 -- e -> 2\n3 -- e -> 1\n");

	std::ostringstream all;
	r.rm.Print(all);
	// Searching backwards from position 0 can match only at the very start, so this is a prefix
	// test. The 3 covers R, S and the synonym Q, but no inverses.
	EXPECT_EQ(all.str().rfind("Roles (3): \nRole \"R\"(1)", 0), 0u) << all.str();
}

TEST(RoleFeatures, DomainSortsJoinThoseTheRoleImplies)
{
	// R [= S; T reflexive; A o B [= C; U unrelated
	Roles r;
	r.sub("R", "S");
	r("T")->setBothReflexive();
	r.chain({ "A", "B" }, "C");
	r("U");
	r.prepare();
	// Synonyms are skipped here; the labels are compared only after each representative has merged
	// its own.
	for (TRole* R : r.rm)
		if (!R->isSynonym())
			R->mergeSupersDomain();
	// Joined labels stay separate objects, so they are compared by what they resolve to and not by
	// address.
	auto same = [](mergableLabel& a, mergableLabel& b) { return a.resolve() == b.resolve(); };
	struct Case { const char* what; mergableLabel& a; mergableLabel& b; bool joined; };
	// For A o B [= C, a pair (x,y) in A and (y,z) in B give (x,z) in C. The starts of A and C
	// therefore share x and the ends of B and C share z, but nothing links the start of A with the
	// end of C.
	Case table[] = {
		{ "sub-role with super-role", r("R")->getDomainLabel(), r("S")->getDomainLabel(), true },
		{ "reflexive domain with range", r("T")->getDomainLabel(), r("T")->getRangeLabel(), true },
		{ "chain start with implied domain", r("C")->getDomainLabel(), r("A")->getDomainLabel(), true },
		{ "chain end with implied range", r("C")->getRangeLabel(), r("B")->getRangeLabel(), true },
		{ "unrelated roles", r("U")->getDomainLabel(), r("R")->getDomainLabel(), false },
		{ "super-role with its range", r("S")->getDomainLabel(), r("S")->getRangeLabel(), false },
		{ "chain start with implied range", r("C")->getRangeLabel(), r("A")->getDomainLabel(), false },
	};
	for (Case& c : table)
		EXPECT_EQ(same(c.a, c.b), c.joined) << c.what;
}
