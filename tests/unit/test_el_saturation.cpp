// Classification by saturation for knowledge bases inside EL: hand-worked
// knowledge bases whose taxonomy both the saturation and the tableau must
// give, knowledge bases just outside the fragment that must stay with the
// tableau, queries answered by the tableau against a saturated taxonomy, and
// the anatomy and taxonomy ontologies of the corpus against a peer's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DLConceptTaxonomy.h"
#include "Kernel.h"
#include "configure.h"
#include "dlTBox.h"
#include "ifOptions.h"
#include "parser.h"

namespace {

using Lines = std::set<std::string>;

class KB
{
public:
	ReasoningKernel kernel;

	KB(std::istream& text, bool saturation) { load(text, saturation); }
	KB(const std::string& text, bool saturation)
	{
		std::istringstream in(text);
		load(in, saturation);
	}

	void load(std::istream& text, bool saturation)
	{
		std::istringstream tuning(std::string("[Tuning]\nuseELSaturation = ") + (saturation ? "1" : "0") + "\n");
		Configuration conf;
		conf.Load(tuning);
		EXPECT_FALSE(kernel.getOptions()->initByConfigure(conf, "Tuning"));
		kernel.newKB();
		DLLispParser parser(&text, &kernel);
		parser.Parse();
	}

	TBox& tbox() { return *kernel.getTBox(); }

	/// the taxonomy in a normal form: "A<P" for every direct parent P of the
	/// class named by its smallest member A (TOP is "TOP"), "A=B" for every
	/// other member B, "X!" for every unsatisfiable X
	Lines hierarchy(const std::string& thing = "TOP")
	{
		const DLConceptTaxonomy* tax = tbox().getTaxonomy();
		Lines lines;
		auto members = [](const TaxonomyVertex* v) {
			std::vector<std::string> names{ v->getPrimer()->getName() };
			for (auto p = v->begin_syn(); p != v->end_syn(); ++p)
				names.push_back((*p)->getName());
			std::sort(names.begin(), names.end());
			return names;
		};
		auto className = [&](const TaxonomyVertex* v) {
			return v == tax->getTop() ? thing : members(v).front();
		};
		for (auto p = tax->begin(); p != tax->end(); ++p)
		{
			const TaxonomyVertex* v = *p;
			std::vector<std::string> names = members(v);
			if (v == tax->getBottom())
			{
				for (const std::string& n : names)
					if (n != "BOTTOM")
						lines.insert(n + "!");
				continue;
			}
			const std::string name = className(v);
			for (const std::string& n : names)
				if (n != name && n != "TOP")
					lines.insert(name + "=" + n);
			for (auto q = v->begin(true); q != v->end(true); ++q)
				lines.insert(name + "<" + className(*q));
		}
		return lines;
	}
};

// ---------------------------------------------------------------------------
// hand-worked knowledge bases inside EL

struct Case
{
	const char* name;
	const char* kb;
	Lines expected;
};

const Case insideEL[] = {
	{ "role chain: A has an R-successor with an S-successor in C, so a T-successor in C",
	  "(defprimrole R)(defprimrole S)(defprimrole T)\n"
	  "(implies_r (R S) T)\n"
	  "(defprimconcept C)\n"
	  "(defprimconcept B (some S C))\n"
	  "(defprimconcept A (some R B))\n"
	  "(defconcept D (some T C))\n",
	  { "A<D", "B<TOP", "C<TOP", "D<TOP" } },
	{ "transitive role with a sub-role: parts of parts are parts",
	  "(defprimrole P)(defprimrole Q)\n"
	  "(transitive P)(implies_r Q P)\n"
	  "(defprimconcept Arm)\n"
	  "(defprimconcept Hand (some P Arm))\n"
	  "(defprimconcept Finger (some Q Hand))\n"
	  "(defconcept ArmPart (some P Arm))\n"
	  "(defconcept HandPart (some P Hand))\n",
	  { "Arm<TOP", "ArmPart<TOP", "Hand<ArmPart", "HandPart<ArmPart", "Finger<HandPart" } },
	{ "a transitive role below one that is not: paths of the first give links of the second",
	  "(defprimrole P)(defprimrole S)\n"
	  "(transitive P)(implies_r P S)\n"
	  "(defprimconcept Arm)\n"
	  "(defprimconcept Hand (some P Arm))\n"
	  "(defprimconcept Finger (some P Hand))\n"
	  "(defconcept D (some S Arm))\n"
	  "(defconcept E (some S Hand))\n",
	  { "Arm<TOP", "D<TOP", "E<TOP", "Hand<D", "Finger<D", "Finger<E" } },
	{ "BOTTOM through disjointness and existentials",
	  "(defprimrole R)\n"
	  "(defprimconcept X)(defprimconcept Y)\n"
	  "(disjoint X Y)\n"
	  "(defprimconcept Z (and X Y))\n"
	  "(defprimconcept W (some R Z))\n"
	  "(defprimconcept V (some R (some R (and X Y))))\n"
	  "(defprimconcept U (some R X))\n",
	  { "X<TOP", "Y<TOP", "U<TOP", "Z!", "W!", "V!" } },
	{ "domain and range, the range inherited through a sub-role",
	  "(defprimrole hasPart)(defprimrole hasWheel)\n"
	  "(implies_r hasWheel hasPart)\n"
	  "(domain hasPart Whole)(range hasPart Part)\n"
	  "(defprimconcept Wheel)\n"
	  "(defprimconcept Car (some hasPart Wheel))\n"
	  "(defprimconcept Bike (some hasWheel Wheel))\n"
	  "(defconcept HasPartPart (some hasPart Part))\n"
	  "(defconcept HasWheelPart (some hasWheel Part))\n",
	  { "Whole<TOP", "Part<TOP", "Wheel<TOP", "HasPartPart<Whole", "Car<HasPartPart",
		"HasWheelPart<HasPartPart", "Bike<HasWheelPart" } },
	{ "equivalences, a told cycle, a conjunction of three on a left side",
	  "(defprimconcept B1)(defprimconcept C1)(defprimconcept K1)(defprimconcept L1)\n"
	  "(equal_c A1 (and B1 C1))\n"
	  "(defprimconcept D1 (and B1 C1))\n"
	  "(implies F1 G1)(implies G1 F1)(implies G1 B1)\n"
	  "(equal_c H1 (and F1 C1))\n"
	  "(implies (and B1 C1 K1) L1)\n"
	  "(defprimconcept M1 (and D1 K1))\n",
	  { "A1<B1", "A1<C1", "B1<TOP", "C1<TOP", "K1<TOP", "L1<TOP", "D1<A1", "F1=G1", "F1<B1", "H1<A1",
		"H1<F1", "M1<D1", "M1<K1", "M1<L1" } },
	{ "a general axiom on an existential, and a name equivalent to TOP",
	  "(defprimrole R)\n"
	  "(implies *TOP* Thing)\n"
	  "(implies (some R Thing) HasR)\n"
	  "(defprimconcept A (some R B))\n"
	  "(defprimconcept B)\n"
	  "(defconcept E (and A HasR))\n",
	  { "HasR<TOP", "A<HasR", "A=E", "B<TOP", "TOP=Thing" } },
	// what holds everywhere is kept once, in TOP, and joined with each
	// context's own facts: a slip here gives one context another's facts,
	// or misses a join
	{ "a general existential over a role with a domain: everything is in the domain",
	  "(defprimrole R)(domain R D)\n"
	  "(implies *TOP* (some R B))\n"
	  "(defprimconcept A)(defprimconcept B)\n",
	  { "A<TOP", "B<TOP", "TOP=D" } },
	{ "a fact TOP learns late, through a link of another context, joined with that context's own facts",
	  // every x has an R-link to B, B has M, so every x is in G (G = TOP)
	  // only once B's S-link is done; then B's own A, its S-link and the
	  // chain S o R2 meet G and TOP's new R2-link
	  "(defprimrole R)(defprimrole S)(defprimrole R2)(defprimrole U)\n"
	  "(implies_r (S R2) U)\n"
	  "(implies *TOP* (some R B))\n"
	  "(defprimconcept B (and A (some S Q2)))(implies Q2 Q)\n"
	  "(implies (some S Q) M)\n"
	  "(implies (some R M) G)\n"
	  "(implies (and G (some S Q2)) C)\n"
	  "(implies (some S G) H)\n"
	  "(implies G (some R2 Y))\n"
	  "(defconcept D (some U Y))\n",
	  { "TOP=G", "A<TOP", "C<TOP", "B<A", "B<C", "B<M", "B<H", "B<D", "D<TOP", "H<TOP", "M<TOP", "Q<TOP", "Q2<Q", "Y<TOP" } },
	{ "a trigger matched through TOP's facts, from the side of the facts",
	  // the role has more rules than Z and TOP have facts
	  "(defprimrole S)\n"
	  "(implies *TOP* G)\n"
	  "(implies (some S G) H)(implies (some S P1) H1)(implies (some S P2) H2)\n"
	  "(implies (some S P3) H3)(implies (some S P4) H4)\n"
	  "(defprimconcept K (some S Z))\n",
	  { "TOP=G", "K<H", "H<TOP", "H1<TOP", "H2<TOP", "H3<TOP", "H4<TOP", "P1<TOP", "P2<TOP", "P3<TOP",
		"P4<TOP", "Z<TOP" } },
	{ "a chain through TOP's link, at either end of the chain",
	  "(defprimrole R)(defprimrole S)(defprimrole T)(defprimrole U)(defprimrole V)\n"
	  "(implies_r (S R) T)(implies_r (R U) V)\n"
	  "(implies *TOP* (some R Y))\n"
	  "(defprimconcept Y (some U W))\n"
	  "(defprimconcept A (some S X))\n"
	  "(defconcept D (some T Y))\n"
	  "(defconcept E (some V W))\n",
	  { "TOP=E", "A<D", "D<TOP", "W<TOP", "X<TOP", "Y<TOP" } },
	{ "BOTTOM of one context stays there beside a general existential",
	  "(defprimrole R)\n"
	  "(implies *TOP* (some R B))\n"
	  "(disjoint X Y)\n"
	  "(defprimconcept A (and X Y))\n"
	  "(defprimconcept W (some R A))\n"
	  "(defprimconcept B)(defprimconcept V (some R B))\n",
	  { "A!", "W!", "B<TOP", "V<TOP", "X<TOP", "Y<TOP" } },
	// a concept whose only rule is a told parent takes its subsumers from
	// the parent, without a context of its own
	{ "a told chain: each link is the only child of the next",
	  "(implies L1 L2)(implies L2 L3)(implies L3 L4)\n"
	  "(defprimrole R)(defprimconcept C)\n"
	  "(defprimconcept X1 (and L1 (some R C)))\n",
	  { "L1<L2", "L2<L3", "L3<L4", "L4<TOP", "X1<L1", "C<TOP" } },
	{ "a told chain closed by its root, and told cycles of two and three",
	  "(defprimrole R)(defprimconcept C)\n"
	  "(implies A1 A2)(implies A2 A3)(implies A3 (some R C))(implies (some R C) A1)\n"
	  "(implies A0 A1)\n"
	  "(implies P Q)(implies Q P)(implies Q P2)\n"
	  "(implies U V)(implies V W)(implies W U)(implies U0 U)\n",
	  { "A0<A1", "A1=A2", "A1=A3", "A1<TOP", "C<TOP", "P2<TOP", "P<P2", "P=Q", "U<TOP", "U=V", "U=W", "U0<U" } },
	{ "told children of an unsatisfiable concept, of TOP's synonyms, of a concept with two parents",
	  "(defprimrole R)\n"
	  "(disjoint X Y)(defprimconcept Z (and X Y))(implies B1 Z)(implies B2 B1)\n"
	  "(implies *TOP* T1)(implies K1 T1)(implies K2 K1)(implies T2 T1)(implies T1 T2)\n"
	  "(implies M1 M2)(implies M1 M3)(implies N1 M1)(implies N2 N1)(implies N3 N1)\n",
	  { "Z!", "B1!", "B2!", "X<TOP", "Y<TOP", "TOP=T1", "TOP=T2", "K1<TOP", "K2<K1",
		"M1<M2", "M1<M3", "M2<TOP", "M3<TOP", "N1<M1", "N2<N1", "N3<N1" } },
	{ "a told child that is also the filler of an existential",
	  "(defprimrole R)\n"
	  "(implies F1 F2)(defprimconcept F2)\n"
	  "(defprimconcept G1 (some R F1))\n"
	  "(implies (some R F2) H)\n",
	  { "F1<F2", "F2<TOP", "G1<H", "H<TOP" } },
	{ "a functional role: two successors in B and C are one in both",
	  "(defprimrole R)(functional R)\n"
	  "(defprimconcept A (and (some R B) (some R C)))\n"
	  "(defconcept D (some R (and B C)))\n",
	  { "A<D", "B<TOP", "C<TOP", "D<TOP" } },
	{ "a functional role: the one successor in disjoint B and C is empty",
	  "(defprimrole R)(functional R)(disjoint B C)\n"
	  "(defprimconcept A (and (some R B) (some R C)))\n",
	  { "B<TOP", "C<TOP", "A!" } },
	{ "sub-roles of a functional role: the S-successor is the T-successor",
	  "(defprimrole F)(defprimrole S)(defprimrole T)(functional F)(implies_r S F)(implies_r T F)\n"
	  "(defprimconcept A (and (some S B) (some T C)))\n"
	  "(defconcept D (some S (and B C)))\n"
	  "(defconcept E (some T (and B C)))\n"
	  "(defconcept G (some F (and B C)))\n",
	  { "A<D", "A<E", "B<TOP", "C<TOP", "D<G", "E<G", "G<TOP" } },
	{ "two functional roles above one role: the three successors are one",
	  "(defprimrole F)(defprimrole G)(defprimrole R)(defprimrole S)(defprimrole T)\n"
	  "(functional F)(functional G)(implies_r R F)(implies_r R G)(implies_r S F)(implies_r T G)\n"
	  "(defprimconcept A (and (some S B) (some R C) (some T D)))\n"
	  "(defconcept H (some S (and B D)))\n",
	  { "A<H", "B<TOP", "C<TOP", "D<TOP", "H<TOP" } },
	{ "one successor under two functional roles: merged under one, alone under the other",
	  "(defprimrole F)(defprimrole G)(functional F)(functional G)\n"
	  "(defprimconcept A (and (some F B) (some G B) (some G C)))\n"
	  "(defconcept D (some G (and B C)))\n"
	  "(defconcept E (some F (and B C)))\n",
	  { "A<D", "B<TOP", "C<TOP", "D<TOP", "E<TOP" } },
	{ "a merged successor's own successors over a functional role merge in turn",
	  "(defprimrole R)(defprimrole P)(functional R)(functional P)\n"
	  "(defprimconcept B (some P X))(defprimconcept C (some P Y))\n"
	  "(defprimconcept A (and (some R B) (some R C)))\n"
	  "(implies (and X Y) Z)\n"
	  "(defconcept K (some R (some P Z)))\n",
	  { "A<K", "B<TOP", "C<TOP", "K<TOP", "X<TOP", "Y<TOP", "Z<TOP" } },
	{ "a functional role: a context's own successor is TOP's",
	  "(defprimrole F)(functional F)\n"
	  "(implies *TOP* (some F B))\n"
	  "(defprimconcept A (some F C))\n"
	  "(defconcept D (some F (and B C)))\n",
	  { "A<D", "B<TOP", "C<TOP", "D<TOP" } },
	{ "successors over a role that is not functional stay apart",
	  "(defprimrole R)(defprimrole P)(functional R)\n"
	  "(defprimconcept B (some P X))(defprimconcept C (some P Y))\n"
	  "(defprimconcept A (and (some R B) (some R C)))\n"
	  "(implies (and X Y) Z)\n"
	  "(defconcept K (some R (some P Z)))\n",
	  { "A<TOP", "B<TOP", "C<TOP", "K<TOP", "X<TOP", "Y<TOP", "Z<TOP" } },
};

TEST(ELSaturation, HandWorkedTaxonomiesAgreeWithTheTableau)
{
	for (const Case& c : insideEL)
	{
		SCOPED_TRACE(c.name);
		KB saturated(c.kb, true);
		saturated.kernel.classifyKB();
		EXPECT_TRUE(saturated.tbox().isInsideEL());
		EXPECT_EQ(saturated.tbox().getTaxonomy()->getNTries(), 0u);
		EXPECT_EQ(saturated.hierarchy(), c.expected);

		KB tableau(c.kb, false);
		tableau.kernel.classifyKB();
		EXPECT_FALSE(tableau.tbox().isInsideEL());
		EXPECT_EQ(tableau.hierarchy(), c.expected);
	}
}

TEST(ELSaturation, ConsistencyIsTheSaturationsAnswerForTop)
{
	// the saturation answers the consistency test of a knowledge base
	// inside the fragment; the tableau must agree
	const struct
	{
		const char* name;
		const char* kb;
		bool consistent;
	} cases[] = {
		{ "every element has a successor in two disjoint concepts",
		  "(defprimrole R)(disjoint X Y)(defprimconcept B (and X Y))(implies *TOP* (some R B))\n", false },
		{ "every element in two disjoint concepts, one through a domain",
		  "(defprimrole R)(domain R X)(disjoint X Y)(implies *TOP* (and Y (some R Z)))\n", false },
		{ "two steps away from TOP through a chain",
		  "(defprimrole R)(defprimrole S)(defprimrole T)(implies_r (R S) T)(disjoint X Y)\n"
		  "(implies (some T Z) X)(implies *TOP* (and Y (some R (some S Z))))\n",
		  false },
		{ "the two successors of every element over a functional role are one, in disjoint concepts",
		  "(defprimrole F)(functional F)(disjoint B C)(implies *TOP* (and (some F B) (some F C)))\n", false },
		{ "an empty concept nothing needs",
		  "(defprimrole R)(disjoint X Y)(defprimconcept B (and X Y))(defprimconcept A (some R B))\n"
		  "(implies *TOP* (some R C))\n",
		  true },
	};
	for (const auto& c : cases)
		for (bool saturation : { true, false })
		{
			SCOPED_TRACE(std::string(c.name) + (saturation ? " (saturation)" : " (tableau)"));
			KB kb(c.kb, saturation);
			DLTree* top = ReasoningKernel::Top();
			bool answer = false;
			try
			{
				EXPECT_FALSE(kb.kernel.isSatisfiable(top, answer));
				EXPECT_TRUE(answer);
			}
			catch (const InconsistentKB&)
			{
			}
			deleteTree(top);
			EXPECT_EQ(kb.kernel.isKBConsistent(), c.consistent);
			EXPECT_EQ(kb.tbox().isInsideEL(), saturation);
		}
}

TEST(ELSaturation, CyclicDefinitionWithAGeneralAxiomOnSuccessors)
{
	// x in C0 has an r0-successor y in C0, y one in C0 again; so x and y are
	// in C1 (exists r0.C0), then in C5 (exists r0.C1), and x is in C2
	// (C5 with a successor in C5 and C1), which is disjoint with C1: C0 is
	// empty. Found by comparing the saturation with the tableau on random
	// knowledge bases; a peer reasoner agrees.
	KB kb("(defprimrole r0)\n(defprimconcept C1)(defprimconcept C2)(defprimconcept C5)\n"
		  "(disjoint C2 C1)\n"
		  "(equal_c C0 (some r0 C0))\n"
		  "(implies (some r0 C0) C1)\n"
		  "(implies (some r0 C1) C5)\n"
		  "(implies (and C5 (some r0 (and C5 C1))) C2)\n",
		  true);
	kb.kernel.classifyKB();
	ASSERT_TRUE(kb.tbox().isInsideEL());
	EXPECT_EQ(kb.hierarchy(), (Lines{ "C0!", "C1<TOP", "C2<TOP", "C5<TOP" }));
}

TEST(ELSaturation, KnowledgeBasesJustOutsideStayWithTheTableau)
{
	// each is one axiom away from the fragment; the tableau's answer is the
	// hand-worked one
	const Case outside[] = {
		{ "a disjunction", "(defprimconcept A (or B C))(defconcept D (or B C))\n",
		  { "A<D", "B<D", "C<D", "D<TOP" } },
		{ "a value restriction", "(defprimrole R)(defprimconcept A (all R B))(defconcept D (all R B))\n",
		  { "A<D", "B<TOP", "D<TOP" } },
		{ "an inverse role",
		  "(defprimrole R)(defprimconcept A (some R B))(defprimconcept B)\n"
		  "(defconcept C (some (inv R) A))(defconcept D (and B C))\n",
		  { "A<TOP", "B<TOP", "C<TOP", "D<B", "D<C" } },
		{ "two named roles inverse of each other",
		  "(defprimrole R)(defprimrole S)(equal_r R (inv S))\n"
		  "(defprimconcept A (some R B))(defprimconcept B)(defprimconcept F)\n"
		  "(implies (and B (some S A)) F)(defconcept G (some R F))\n",
		  { "A<G", "B<TOP", "F<TOP", "G<TOP" } },
		{ "an at-most restriction", "(defprimrole R)(defprimconcept A (at-most 1 R))(defconcept D (at-most 2 R))\n",
		  { "A<D", "D<TOP" } },
		{ "an inverse functional role",
		  "(defprimrole R)(functional (inv R))\n"
		  "(defprimconcept A (some R C))(defprimconcept B (some R C))\n"
		  "(defconcept D (some R (and A B)))\n",
		  { "A<TOP", "B<TOP", "C<TOP", "D<TOP" } },
		{ "an individual", "(defindividual i)(defprimconcept A)(instance i A)(defprimconcept B A)\n",
		  { "A<TOP", "B<A", "i<A" } },
	};
	for (const Case& c : outside)
	{
		SCOPED_TRACE(c.name);
		KB kb(c.kb, true);
		kb.kernel.classifyKB();
		EXPECT_FALSE(kb.tbox().isInsideEL());
		EXPECT_EQ(kb.hierarchy(), c.expected);
	}
}

TEST(ELSaturation, ChainEndingInARangedRoleIsNotSaturated)
{
	// A [= exists T.(C and G) needs G at the end of the chain link, where the
	// normal form only has the ranges of the chain's last role S. (The
	// tableau's edges do not carry that range either, so the two cannot be
	// compared on this knowledge base.)
	KB kb("(defprimrole R)(defprimrole S)(defprimrole T)(implies_r (R S) T)(range T G)\n"
		  "(defprimconcept A (some R (some S C)))(defconcept D (some T (and C G)))\n",
		  true);
	kb.kernel.classifyKB();
	EXPECT_FALSE(kb.tbox().isInsideEL());

	// with the range on S as well, the chain's end has it
	KB covered("(defprimrole R)(defprimrole S)(defprimrole T)(implies_r (R S) T)(range T G)(range S G)\n"
			   "(defprimconcept A (some R (some S C)))(defconcept D (some T (and C G)))\n",
			   true);
	covered.kernel.classifyKB();
	EXPECT_TRUE(covered.tbox().isInsideEL());
	EXPECT_EQ(covered.hierarchy(), (Lines{ "A<D", "C<TOP", "D<TOP", "G<TOP" }));
}

TEST(ELSaturation, QueriesAreClassifiedByTheTableauAgainstTheSaturatedTaxonomy)
{
	KB kb("(defprimrole P)(defprimrole Q)\n"
		  "(transitive P)(implies_r Q P)\n"
		  "(defprimconcept Arm)\n"
		  "(defprimconcept Hand (some P Arm))\n"
		  "(defconcept ArmPart (some P Arm))\n"
		  "(defconcept HandPart (some P Hand))\n",
		  true);
	kb.kernel.classifyKB();
	ASSERT_TRUE(kb.tbox().isInsideEL());
	const Lines before = kb.hierarchy();

	// Arm and (some Q Hand): below Arm and below HandPart, above nothing
	TBox& tbox = kb.tbox();
	DLTree* q = ReasoningKernel::SimpleExpression(AND, kb.kernel.ensureConceptName("Arm"),
		ReasoningKernel::ComplexExpression(EXISTS, 0, kb.kernel.ensureRoleName("Q"), kb.kernel.ensureConceptName("Hand")));
	tbox.createTempConcept(q);
	tbox.classifyTempConcept();
	const TaxonomyVertex* v = tbox.getDefConcept()->getTaxVertex();
	ASSERT_NE(v, nullptr);
	std::set<std::string> parents, children;
	for (auto p = v->begin(true); p != v->end(true); ++p)
		parents.insert((*p)->getPrimer()->getName());
	for (auto p = v->begin(false); p != v->end(false); ++p)
		children.insert((*p)->getPrimer()->getName());
	EXPECT_EQ(parents, (std::set<std::string>{ "Arm", "HandPart" }));
	EXPECT_EQ(children, (std::set<std::string>{ "BOTTOM" }));
	EXPECT_EQ(kb.hierarchy(), before);
	deleteTree(q);

	// named asks still go to the tableau and agree
	bool result = false;
	DLTree* hand = kb.kernel.ensureConceptName("Hand");
	DLTree* armPart = kb.kernel.ensureConceptName("ArmPart");
	ASSERT_FALSE(kb.kernel.isSubsumedBy(hand, armPart, result));
	EXPECT_TRUE(result);
	ASSERT_FALSE(kb.kernel.isSubsumedBy(armPart, hand, result));
	EXPECT_FALSE(result);
	deleteTree(hand);
	deleteTree(armPart);
}

// ---------------------------------------------------------------------------
// the corpus: ontologies inside EL (bfo-2.0 with its disjointness axioms)
// against a peer's classification, where the tableau agrees with the peer
// (checked once outside the tests: the tableau takes seconds on these)

const char* const thing = "http://www.w3.org/2002/07/owl#Thing";

/// the taxonomy in the corpus form: SUB for every member of both classes,
/// EQUIV for every pair of a class, UNSAT
Lines corpusForm(KB& kb)
{
	const DLConceptTaxonomy* tax = kb.tbox().getTaxonomy();
	auto members = [&](const TaxonomyVertex* v) {
		std::vector<std::string> names;
		if (v == tax->getTop())
			names.push_back(thing);
		else
			names.push_back(v->getPrimer()->getName());
		for (auto p = v->begin_syn(); p != v->end_syn(); ++p)
			names.push_back((*p)->getName());
		std::sort(names.begin(), names.end());
		return names;
	};
	Lines lines;
	for (auto p = tax->begin(); p != tax->end(); ++p)
	{
		const TaxonomyVertex* v = *p;
		const std::vector<std::string> names = members(v);
		if (v == tax->getBottom())
		{
			for (const std::string& n : names)
				if (n != "BOTTOM")
					lines.insert("UNSAT\t" + n);
			continue;
		}
		for (size_t i = 0; i < names.size(); ++i)
			for (size_t j = i + 1; j < names.size(); ++j)
				lines.insert("EQUIV\t" + names[i] + "\t" + names[j]);
		if (v == tax->getTop())
			continue;
		for (auto q = v->begin(true); q != v->end(true); ++q)
			for (const std::string& parent : members(*q))
				for (const std::string& n : names)
					lines.insert("SUB\t" + n + "\t" + parent);
	}
	return lines;
}

// Small random knowledge bases with functional roles, a role hierarchy,
// transitive roles, ranges and domains, existentials nested three deep,
// general axioms, definitions and disjointness: wherever the
// saturation classifies one, its taxonomy must be the tableau's. Fixed
// seeds, so a failure names its knowledge base.
class RandomKB
{
	std::mt19937 random;
	std::vector<std::string> names, roles;

	size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); }
	bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
	const std::string& name() { return names[below(names.size())]; }
	const std::string& role() { return roles[below(roles.size())]; }
	std::string expression(unsigned depth)
	{
		const double k = std::uniform_real_distribution<double>(0, 1)(random);
		if (depth > 2 || k < 0.4)
			return name();
		if (k < 0.7)
			return "(some " + role() + " " + expression(depth + 1) + ")";
		return "(and " + expression(depth + 1) + " " + expression(depth + 1) + ")";
	}

public:
	explicit RandomKB(unsigned seed) : random(seed) {}

	std::string text()
	{
		std::ostringstream kb;
		const size_t nNames = 3 + below(4), nRoles = 2 + below(3);
		for (size_t i = 0; i < nRoles; ++i)
		{
			roles.push_back("r" + std::to_string(i));
			kb << "(defprimrole " << roles.back() << ")";
			if (i > 0 && chance(0.5))
				kb << "(implies_r " << roles.back() << " r" << below(i) << ")";
		}
		for (const std::string& r : roles)
			kb << (chance(0.5) ? "(functional " + r + ")" : chance(0.15) ? "(transitive " + r + ")" : "");
		for (size_t i = 0; i < nNames; ++i)
		{
			names.push_back("C" + std::to_string(i));
			kb << "(defprimconcept " << names.back() << ")";
		}
		for (const std::string& r : roles)
			kb << (chance(0.3) ? "(range " + r + " " + name() + ")" : "")
			   << (chance(0.2) ? "(domain " + r + " " + name() + ")" : "");
		kb << "\n";
		const size_t nAxioms = 4 + below(11);
		for (size_t i = 0; i < nAxioms; ++i)
		{
			const double k = std::uniform_real_distribution<double>(0, 1)(random);
			// conjunctions of names on left sides and as fillers are where
			// merged successors make a difference
			if (k < 0.45)
				kb << "(implies " << name() << " " << expression(0) << ")\n";
			else if (k < 0.6)
				kb << "(implies " << expression(0) << " " << expression(0) << ")\n";
			else if (k < 0.7)
				kb << "(implies (and " << name() << " " << name() << ") " << name() << ")\n";
			else if (k < 0.8)
				kb << "(equal_c D" << i << " (some " << role() << " (and " << name() << " " << name() << ")))\n";
			else if (k < 0.9)
				kb << "(equal_c D" << i << " " << expression(0) << ")\n";
			else
				kb << "(disjoint " << name() << " " << name() << ")\n";
		}
		return kb.str();
	}
};

TEST(ELSaturation, RandomKnowledgeBasesWithFunctionalRolesAgreeWithTheTableau)
{
	unsigned saturated = 0;
	for (unsigned seed = 1; seed <= 150; ++seed)
	{
		const std::string text = RandomKB(seed).text();
		SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + text);
		KB sat(text, true);
		sat.kernel.classifyKB();
		KB tableau(text, false);
		tableau.kernel.classifyKB();
		EXPECT_EQ(sat.hierarchy(), tableau.hierarchy());
		if (sat.tbox().isInsideEL() && text.find("functional") != std::string::npos)
			++saturated;
	}
	// most of them must have been saturated, functional roles and all, or
	// the comparison shows nothing
	EXPECT_GT(saturated, 75u) << saturated;
}

TEST(ELSaturation, CorpusOntologiesMatchThePeer)
{
	const std::string corpus = KERROW_CORPUS_DIR "/owl";
	if (!std::ifstream(corpus + "/expected/emap.tsv"))
		GTEST_SKIP() << corpus << " is absent: the corpus ontologies are not checked";
	// galen-simple and not-galen with functional roles whose successors merge
	for (const char* name : { "emap", "ncbi-taxonomy-mammals", "bfo-2.0", "galen-simple", "not-galen" })
	{
		SCOPED_TRACE(name);
		std::ifstream text(corpus + "/lisp/" + name + ".lisp");
		ASSERT_TRUE(text) << name;
		KB kb(text, true);
		kb.kernel.classifyKB();
		ASSERT_TRUE(kb.tbox().isInsideEL());
		std::ifstream expectedFile(corpus + "/expected/" + name + ".tsv");
		Lines expected;
		for (std::string line; std::getline(expectedFile, line);)
			if (!line.empty())
				expected.insert(line);
		const Lines got = corpusForm(kb);
		std::vector<std::string> missing, extra;
		std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(), std::back_inserter(missing));
		std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(), std::back_inserter(extra));
		EXPECT_TRUE(missing.empty()) << missing.size() << " lines missing, first: " << missing.front();
		EXPECT_TRUE(extra.empty()) << extra.size() << " lines extra, first: " << extra.front();
	}
}

} // namespace
