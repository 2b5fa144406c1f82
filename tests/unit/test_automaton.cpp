// Role automata: the words (role chains) each role's automaton accepts after
// preprocessing, their shape where it matters to the DAG, and the role
// inclusions that are refused as not regular.
#include "roles_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RoleMaster.h"
#include "dltree.h"
#include "globaldef.h"

namespace {

/// epsilon closure of a state set
std::set<RAState> closure(const RoleAutomaton& A, std::set<RAState> states)
{
	std::vector<RAState> todo(states.begin(), states.end());
	while (!todo.empty())
	{
		RAState s = todo.back();
		todo.pop_back();
		for (auto p = A.begin(s); p != A.end(s); ++p)
			if ((*p)->isEpsilon() && states.insert((*p)->final()).second)
				todo.push_back((*p)->final());
	}
	return states;
}

/// the automaton reads the word from state 0 and ends in state 1
bool accepts(const RoleAutomaton& A, const std::vector<const TRole*>& word)
{
	std::set<RAState> current = closure(A, { 0 });
	for (const TRole* R : word)
	{
		std::set<RAState> next;
		for (RAState s : current)
			for (auto p = A.begin(s); p != A.end(s); ++p)
				if ((*p)->applicable(R))
					next.insert((*p)->final());
		current = closure(A, next);
	}
	return current.count(1) != 0;
}

std::string printed(const RoleAutomaton& A)
{
	std::ostringstream o;
	A.Print(o);
	return o.str();
}

struct WordCase
{
	const char* role;
	std::vector<std::string> word;
	bool accepted;
};

void checkWords(Roles& r, const char* what, const std::vector<WordCase>& table)
{
	for (const WordCase& c : table)
	{
		std::string w;
		for (const std::string& name : c.word)
			w += " " + name;
		EXPECT_EQ(accepts(r(c.role)->getAutomaton(), r.word(c.word)), c.accepted)
			<< what << ": " << c.role << " reading" << w;
	}
}

} // namespace

TEST(RoleAutomatonWords, PlainTransitiveAndSimpleSubRoles)
{
	Roles r;
	r("R");
	r.transitive("T");
	r.sub("S", "P");
	r.rm.initAncDesc();
	checkWords(r, "basic", {
		{ "R", { "R" }, true },
		{ "R", {}, false },
		{ "R", { "R", "R" }, false },
		{ "R", { "-R" }, false },
		{ "-R", { "-R" }, true },
		{ "T", { "T" }, true },
		{ "T", { "T", "T", "T" }, true },
		{ "T", {}, false },
		{ "-T", { "-T", "-T" }, true },
		{ "-T", { "T" }, false },
		{ "P", { "S" }, true },
		{ "P", { "P" }, true },
		{ "P", { "S", "P" }, false },
		{ "-P", { "-S" }, true },
		{ "S", { "P" }, false },
	});
	// a simple sub-role joins the single transition: two states, one vertex each
	EXPECT_EQ(r("P")->getAutomaton().size(), 2u);
	EXPECT_EQ(printed(r("P")->getAutomaton()), "\n0 -- \"P\",\"S\" -> 1");
	EXPECT_EQ(printed(r("R")->getAutomaton()), "\n0 -- \"R\" -> 1");
	EXPECT_EQ(printed(r("T")->getAutomaton()), "\n0 -- \"T\" -> 1\n1 -- e -> 0");
	EXPECT_TRUE(r("R")->getAutomaton().isTrivial());
}

TEST(RoleAutomatonWords, Chains)
{
	Roles r;
	r.chain({ "R", "S" }, "R");	// R o S [= R
	r.chain({ "U", "V" }, "V");	// U o V [= V
	r.chain({ "A", "B" }, "C");	// A o B [= C
	r.transitive("E");
	r.chain({ "D", "E" }, "F");	// D o E [= F, E transitive
	r.sub("C", "G");			// G above a role with a chain
	r.rm.initAncDesc();
	checkWords(r, "chains", {
		{ "R", { "R" }, true },
		{ "R", { "R", "S" }, true },
		{ "R", { "R", "S", "S" }, true },
		{ "R", { "S" }, false },
		{ "R", { "S", "R" }, false },
		{ "-R", { "-S", "-R" }, true },
		{ "-R", { "-R", "-S" }, false },
		{ "V", { "U", "V" }, true },
		{ "V", { "U", "U", "V" }, true },
		{ "V", { "V", "U" }, false },
		{ "C", { "A", "B" }, true },
		{ "C", { "C" }, true },
		{ "C", { "A" }, false },
		{ "C", { "B", "A" }, false },
		{ "C", { "A", "B", "A", "B" }, false },
		{ "-C", { "-B", "-A" }, true },
		{ "-C", { "-A", "-B" }, false },
		{ "F", { "D", "E", "E", "E" }, true },
		{ "F", { "D" }, false },
		{ "G", { "A", "B" }, true },
		{ "G", { "C" }, true },
		{ "G", { "G" }, true },
		{ "-G", { "-B", "-A" }, true },
	});
	// R o S [= R: a copy of S's automaton entered from state 1, back to 1
	EXPECT_EQ(printed(r("R")->getAutomaton()), "\n0 -- \"R\" -> 1\n1 -- e -> 2\n2 -- \"S\" -> 3\n3 -- e -> 1");
	EXPECT_FALSE(r("G")->isSimple());
}

TEST(RoleAutomatonWords, ChainTurnedIntoTransitivityOrDropped)
{
	Roles r;
	r.chain({ "R", "R" }, "R");		// R o R [= R: transitivity
	r.chain({ "T", "S", "T" }, "T");	// T o S o T [= T: not supported, dropped
	r.rm.initAncDesc();
	EXPECT_TRUE(r("R")->isTransitive());
	EXPECT_TRUE(r("-R")->isTransitive());
	EXPECT_FALSE(r("R")->hasCompositions());
	EXPECT_FALSE(r("T")->hasCompositions());
	EXPECT_FALSE(r("T")->isTransitive());
	EXPECT_EQ(r.rm.getDroppedChains(), 2u);	// the chain and its inverse
	checkWords(r, "self chains", {
		{ "R", { "R", "R", "R" }, true },
		{ "-R", { "-R", "-R" }, true },
		{ "T", { "T" }, true },
		{ "T", { "T", "S", "T" }, false },
	});
}

TEST(RoleAutomatonWords, LongChainStaysOffTheCallStack)
{
	const int n = 20000;
	Roles r;
	std::vector<std::string> members;
	for (int i = 0; i < n; ++i)
		members.push_back("R" + std::to_string(i));
	r.chain(members, "S");
	r.rm.initAncDesc();
	EXPECT_TRUE(accepts(r("S")->getAutomaton(), r.word(members)));
	members.pop_back();
	EXPECT_FALSE(accepts(r("S")->getAutomaton(), r.word(members)));
}

TEST(RoleAutomatonWords, CompletingTwiceChangesNothing)
{
	Roles r;
	r.chain({ "R", "S" }, "T");
	r.transitive("S");
	r.sub("T", "U");
	r.rm.initAncDesc();
	for (const char* name : { "S", "T", "U", "-T" })
	{
		const std::string before = printed(r(name)->getAutomaton());
		r(name)->completeAutomaton();
		EXPECT_EQ(printed(r(name)->getAutomaton()), before) << name;
	}
}

TEST(RoleAutomatonRegularity, IrregularInclusionsAreRefused)
{
	struct Case
	{
		const char* what;
		std::vector<std::vector<std::string>> chains;	// last entry: the implied role
		std::vector<std::pair<std::string, std::string>> subs;
		const char* message;
	};
	Case table[] = {
		{ "role inside its own chain", { { "A", "R", "B", "R" } }, {},
			"Non-regular role inclusions: a chain implying role 'R' uses it in an inner position" },
		{ "two chains depending on each other", { { "S", "R", "R" }, { "R", "S", "S" } }, {},
			"Non-regular role inclusions: roles 'R', 'S' depend on each other through sub-roles and chains" },
		{ "a chain using its own super-role", { { "R", "A", "Q" } }, { { "Q", "R" } },
			"Non-regular role inclusions: roles 'R', 'Q' depend on each other through sub-roles and chains" },
	};
	for (const Case& c : table)
	{
		Roles r;
		r("R");
		for (const auto& ch : c.chains)
			r.chain(std::vector<std::string>(ch.begin(), ch.end() - 1), ch.back());
		for (auto& [a, b] : c.subs)
			r.sub(a, b);
		try
		{
			r.rm.initAncDesc();
			ADD_FAILURE() << c.what << ": accepted";
		}
		catch (const EKerrow& e)
		{
			EXPECT_STREQ(e.what(), c.message) << c.what;
		}
	}
}

TEST(RoleAutomatonRegularity, RegularNeighboursAreAccepted)
{
	// R o S [= R together with S o T [= S: S before R, T before S
	Roles r;
	r.chain({ "R", "S" }, "R");
	r.chain({ "S", "T" }, "S");
	r.sub("Q", "R");
	EXPECT_NO_THROW(r.rm.initAncDesc());
	checkWords(r, "ordered chains", {
		{ "R", { "R", "S", "T", "T" }, true },
		{ "R", { "Q", "S" }, true },
		{ "S", { "S", "T" }, true },
		{ "S", { "R" }, false },
	});
}

TEST(RoleAutomatonParts, TransitionsMergeByKind)
{
	Roles r;
	TRole* R = r("R");
	TRole* S = r("S");
	RoleAutomaton A;
	A.addTransitionSafe(0, 1, R);
	A.addTransitionSafe(0, 1, S);		// joins the R transition
	A.addTransitionSafe(0, 1, nullptr);	// an epsilon transition stays separate
	A.addTransitionSafe(0, 1, nullptr);	// and is not doubled
	A.addTransitionSafe(1, 3, R);
	EXPECT_EQ(A.size(), 4u);
	EXPECT_EQ(printed(A), "\n0 -- \"R\",\"S\" -> 1\n0 -- e -> 1\n1 -- \"R\" -> 3");

	RoleAutomaton B;
	B.addTransitionSafe(0, 1, S);
	B.addTransitionSafe(1, 0, nullptr);
	EXPECT_EQ(A.addCopy(B), 4u);
	EXPECT_EQ(A.size(), 6u);
	EXPECT_EQ(printed(A), "\n0 -- \"R\",\"S\" -> 1\n0 -- e -> 1\n1 -- \"R\" -> 3\n4 -- \"S\" -> 5\n5 -- e -> 4");

	A.addTransitionSafe(1, new RATransition(3, S));	// joins 1 -> 3
	A.addTransitionSafe(1, new RATransition(7));	// new epsilon, new state
	EXPECT_EQ(A.size(), 8u);
	EXPECT_EQ(printed(A), "\n0 -- \"R\",\"S\" -> 1\n0 -- e -> 1\n1 -- \"R\",\"S\" -> 3\n1 -- e -> 7"
		"\n4 -- \"S\" -> 5\n5 -- e -> 4");
}

TEST(RoleAutomatonParts, ApplicableOnLongLabels)
{
	Roles r;
	std::vector<TRole*> all;
	for (int i = 0; i < 40; ++i)
		all.push_back(r("R" + std::to_string(i)));
	RATransition t(1);
	EXPECT_TRUE(t.isEpsilon());
	for (int i = 0; i < 40; i += 2)	// even roles only, in both label regimes
	{
		t.addRole(all[i]);
		for (int j = 0; j < 40; ++j)
			ASSERT_EQ(t.applicable(all[j]), j % 2 == 0 && j <= i) << i << " " << j;
	}
	EXPECT_FALSE(t.applicable(r("-R0")));
	EXPECT_EQ(t.label.size(), 20u);
	EXPECT_EQ(t.label.front(), all[0]);	// insertion order kept for printing
}
