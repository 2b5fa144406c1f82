// The taxonomy graph built by the told-subsumer classification: insertion,
// synonyms, cycles, printing, and the walks through the hierarchy.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleProgressMonitor.h"
#include "Taxonomy.h"
#include "taxNamEntry.h"

namespace {

class Entry : public ClassifiableEntry
{
public:
	explicit Entry(const std::string& name) : ClassifiableEntry(name) {}
};

/// a set of entries with told subsumers, and a taxonomy over them
class TaxonomyFixture : public ::testing::Test
{
protected:
	// Held by pointer, so the raw Entry* handed out by make() stay valid when the vector grows.
	// Being declared before tax, the entries are also destroyed after it.
	std::vector<std::unique_ptr<Entry>> entries;
	Entry top{"TOP"};
	Entry bottom{"BOTTOM"};
	std::unique_ptr<Taxonomy> tax = std::make_unique<Taxonomy>(&top, &bottom);

	// The fixture owns the new entry. The told list may be empty, and more parents can be added
	// through the returned pointer before classification, which is how the cycle tests close a
	// loop between two entries.
	Entry* make(const std::string& name, std::initializer_list<Entry*> told)
	{
		entries.push_back(std::make_unique<Entry>(name));
		for (Entry* p : told)
			entries.back()->includeParent(p);
		return entries.back().get();
	}
	std::string printed() const
	{
		std::ostringstream o;
		tax->print(o);
		return o.str();
	}
};

const std::string header = "All entries are in format:\n\"entry\" {n: parent_1 ... parent_n} {m: child_1 child_m}\n\n";

TEST_F(TaxonomyFixture, NewTaxonomyPrintsTopAndBottom)
{
	EXPECT_EQ(printed(), "Taxonomy consists of 0 entries\n"
						 "            of which 0 are completely defined\n\n"
						 + header + "\"TOP\" {0:} {0:}\n\"BOTTOM\" {0:} {0:}\n");
	EXPECT_EQ(top.getTaxVertex(), tax->getTop());
	EXPECT_EQ(bottom.getTaxVertex(), tax->getBottom());
}

TEST_F(TaxonomyFixture, OneConceptAfterFinalise)
{
	Entry* c = make("C", {&top});
	tax->classifyEntry(c);
	tax->finalise();
	EXPECT_EQ(printed(), "Taxonomy consists of 1 entries\n"
						 "            of which 1 are completely defined\n\n"
						 + header
						 + "\"TOP\" {0:} {1: \"C\"}\n"
						   "\"C\" {1: \"TOP\"} {1: \"BOTTOM\"}\n"
						   "\"BOTTOM\" {1: \"C\"} {0:}\n");
}

/// TOP > A > {B, C}; D below B and C; E told A and B (A redundant); S = C
class DiamondFixture : public TaxonomyFixture
{
protected:
	Entry *a, *b, *c, *d, *e, *s;
	void SetUp() override
	{
		a = make("A", {&top});
		b = make("B", {a});
		c = make("C", {a});
		d = make("D", {b, c});
		e = make("E", {a, b});
		s = make("S", {});
		// S is given its synonym before it is classified and has no told parents, so its place in
		// the graph comes from C alone.
		s->setSynonym(c);
		for (Entry* p : {a, b, c, d, e, s})
			tax->classifyEntry(p);
		tax->finalise();
	}
};

TEST_F(DiamondFixture, PrintsTheTransitivelyReducedHierarchy)
{
	// Six entries fill five vertices between TOP and BOTTOM, because S shares C's. E was told A
	// and B but lists B alone, as A is reached through B; A in turn does not list E as a child.
	EXPECT_EQ(printed(), "Taxonomy consists of 6 entries\n"
						 "            of which 5 are completely defined\n\n"
						 + header
						 + "\"TOP\" {0:} {1: \"A\"}\n"
						   "\"A\" {1: \"TOP\"} {2: \"B\" \"C\"}\n"
						   "\"B\" {1: \"A\"} {2: \"D\" \"E\"}\n"
						   "(\"C\"=\"S\") {1: \"A\"} {1: \"D\"}\n"
						   "\"D\" {2: \"B\" \"C\"} {1: \"BOTTOM\"}\n"
						   "\"E\" {1: \"B\"} {1: \"BOTTOM\"}\n"
						   "\"BOTTOM\" {2: \"D\" \"E\"} {0:}\n");
	EXPECT_EQ(s->getTaxVertex(), c->getTaxVertex());
}

/// records the sample names of the vertices it accepts
struct NameCollector
{
	std::vector<std::string> rejected;
	std::vector<std::string> seen;
	std::vector<std::string> accepted;
	// The return value steers a direct walk: after false it goes on to the neighbours behind the
	// vertex, so rejecting B among D's parents yields A in its place. After true it stops on that
	// branch.
	bool apply(const TaxonomyVertex& v)
	{
		std::string name = v.getPrimer()->getName();
		seen.push_back(name);
		for (const std::string& r : rejected)
			if (r == name)
				return false;
		accepted.push_back(name);
		return true;
	}
};

typedef std::vector<std::string> Names;

// Returns the accepted names in visiting order. The entry must have been classified, since its
// vertex is used without a check. Inside test macros the call needs its own parentheses, or the
// commas between the template arguments would split the macro's arguments.
template<bool needCurrent, bool onlyDirect, bool up>
Names walk(const Entry* from, Names rejected = {})
{
	NameCollector actor;
	actor.rejected = std::move(rejected);
	from->getTaxVertex()->getRelativesInfo<needCurrent, onlyDirect, up>(actor);
	return actor.accepted;
}

TEST_F(DiamondFixture, Walks)
{
	// The walks run while the array is initialised, one after another on the same graph, so each
	// has to start with no vertex counted as visited. The expected names are in depth-first order:
	// from D the walk takes B, A and TOP, then C, whose parent A is already done.
	struct Case
	{
		const char* what;
		Names got;
		Names expected;
	} cases[] = {
		{"direct parents of D", walk<false, true, true>(d), {"B", "C"}},
		{"ancestors of D (A once)", walk<false, false, true>(d), {"B", "A", "TOP", "C"}},
		{"direct children of A", walk<false, true, false>(a), {"B", "C"}},
		{"descendants of A", walk<false, false, false>(a), {"B", "D", "BOTTOM", "E", "C"}},
		{"descendants of S (its vertex is C's)", walk<false, false, false>(s), {"D", "BOTTOM"}},
		{"parents of D looking through B", walk<false, true, true>(d, {"B"}), {"A", "C"}},
		{"children of TOP looking through A", walk<false, true, false>(&top, {"A"}), {"B", "C"}},
		{"descendants of C with its own vertex", walk<true, false, false>(c), {"C", "D", "BOTTOM"}},
		{"ancestors of E with its own vertex", walk<true, false, true>(e), {"E", "B", "A", "TOP"}},
	};
	for (const Case& k : cases)
		EXPECT_EQ(k.got, k.expected) << k.what;
}

TEST_F(DiamondFixture, WalkAfterAnInterruptedWalkSeesEverything)
{
	// apply() throws at the first vertex and leaves the walk half done. Marks left behind by it
	// must not make the next walk skip vertices.
	struct Thrower
	{
		bool apply(const TaxonomyVertex&) { throw std::runtime_error("stop"); }
	} thrower;
	EXPECT_THROW((d->getTaxVertex()->getRelativesInfo<false, false, true>(thrower)), std::runtime_error);
	EXPECT_EQ((walk<false, false, true>(d)), (Names{"B", "A", "TOP", "C"}));
}

TEST_F(TaxonomyFixture, ToldSubsumersAreClassifiedFirstDeepestFirst)
{
	Entry* a = make("A", {&top});
	Entry* b = make("B", {a});
	Entry* c = make("C", {a});
	Entry* d = make("D", {b, c});
	// Classifying D alone pulls in the rest: B is needed first and needs A, then C finds A already
	// placed, and D comes last.
	tax->classifyEntry(d);
	std::vector<std::string> order;
	for (auto p = tax->itop() + 1; p != tax->end(); ++p)
		order.push_back((*p)->getPrimer()->getName());
	EXPECT_EQ(order, (Names{"A", "B", "C", "D"}));
	EXPECT_EQ(tax->getNEntries(), 4u);
}

TEST_F(TaxonomyFixture, EntriesWithoutToldSubsumersHangBelowTop)
{
	Entry* r = make("R", {});
	tax->classifyEntry(r);
	tax->finalise();
	EXPECT_EQ((walk<false, true, true>(r)), (Names{"TOP"}));
	EXPECT_EQ((walk<false, true, false>(&top)), (Names{"R"}));
}

TEST_F(TaxonomyFixture, ToldSubsumersSharingAVertexGiveOneParent)
{
	// a told cycle puts P and Q into one vertex
	Entry* p = make("P", {&top});
	Entry* q = make("Q", {p});
	p->includeParent(q);
	testing::internal::CaptureStderr();
	tax->classifyEntry(p);
	testing::internal::GetCapturedStderr();
	ASSERT_EQ(p->getTaxVertex(), q->getTaxVertex());
	// X is told two entries that sit on one vertex, so a link for each told entry would give X the
	// same parent twice.
	Entry* x = make("X", {p, q});
	tax->classifyEntry(x);
	tax->finalise();
	EXPECT_EQ((walk<false, true, true>(x)), (Names{"P"}));
	EXPECT_EQ((walk<false, true, false>(p)), (Names{"X"}));
}

TEST_F(TaxonomyFixture, ToldCycleJoinsOneVertexAndLeavesOthersWaiting)
{
	Entry* w = make("W", {});	// waits for the cycle, is not part of it
	Entry* p = make("P", {&top});
	Entry* q = make("Q", {p});
	p->includeParent(q);
	w->includeParent(p);
	testing::internal::CaptureStderr();
	// Starting from W means that W is still waiting when the cycle of P and Q is found above it.
	// It must get a vertex of its own and not be merged with the two.
	tax->classifyEntry(w);
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("\n* Concept definitions cycle found: "), std::string::npos) << err;
	EXPECT_EQ(p->getTaxVertex(), q->getTaxVertex());
	ASSERT_NE(w->getTaxVertex(), nullptr);
	EXPECT_NE(w->getTaxVertex(), p->getTaxVertex());
	tax->finalise();
	EXPECT_EQ((walk<false, true, true>(w).size()), 1u);
}

TEST_F(TaxonomyFixture, LongToldChainNeedsNoDeepRecursion)
{
	// Classifying the last entry alone makes the whole chain wait at once, so a nested call for
	// each entry could use up the stack.
	const int n = 100000;
	Entry* prev = &top;
	for (int i = 0; i < n; ++i)
		prev = make("E" + std::to_string(i), {prev});
	tax->classifyEntry(prev);
	tax->finalise();
	EXPECT_EQ(tax->getNEntries(), static_cast<unsigned>(n));
	// E99999 has the 99999 entries E99998 to E0 above it plus TOP, which makes n ancestors. TOP
	// has all n entries below it plus BOTTOM, hence n + 1 further down.
	Names up = walk<false, false, true>(prev);
	ASSERT_EQ(up.size(), static_cast<size_t>(n));
	EXPECT_EQ(up.front(), "E" + std::to_string(n - 2));
	EXPECT_EQ(up.back(), "TOP");
	EXPECT_EQ((walk<false, false, false>(&top).size()), static_cast<size_t>(n) + 1);
}

// ---------------------------------------------------------------- vertices

TEST(TaxonomyVertex, IncorporateDropsMediatedLinks)
{
	Entry pe("P"), ce("C"), ne("N");
	TaxonomyVertex p(&pe), c(&ce);
	// The flag picks the direction: true adds a parent, false a child. P and C start out linked
	// directly, and N is then placed between them, which must remove that link.
	p.addNeighbour(false, &c);
	c.addNeighbour(true, &p);
	auto* n = new TaxonomyVertex(&ne);
	std::unique_ptr<TaxonomyVertex> owner(n);
	n->addNeighbour(true, &p);
	n->addNeighbour(false, &c);
	EXPECT_EQ(n->incorporateSynonym(true), nullptr);
	n->incorporate();
	EXPECT_EQ(p.neighbour(false), TaxonomyVertex::TaxonomyLink{n});
	EXPECT_EQ(c.neighbour(true), TaxonomyVertex::TaxonomyLink{n});
}

TEST(TaxonomyVertex, IncorporateSynonymJoinsOrLendsEntries)
{
	for (bool insert : {true, false})
	{
		Entry pe("P"), ve("V"), se("VS"), ne("N");
		TaxonomyVertex p(&pe), v(&ve);
		v.addSynonym(&se);
		v.addNeighbour(true, &p);
		TaxonomyVertex n(&ne);
		n.addNeighbour(true, &p);
		n.addNeighbour(true, &v);
		// V is now both a parent and a child of N, which makes the two equivalent. With insert
		// set, N's entry moves into V's vertex; without it, N keeps its vertex and borrows V's
		// names and neighbours.
		n.addNeighbour(false, &v);
		EXPECT_EQ(n.incorporateSynonym(insert), &v);
		std::ostringstream o;
		(insert ? v : n).printSynonyms(o);
		if (insert)
		{
			EXPECT_EQ(o.str(), "(\"V\"=\"VS\"=\"N\")");
			EXPECT_EQ(ne.getTaxVertex(), &v);
		}
		else
		{
			EXPECT_EQ(o.str(), "(\"N\"=\"V\"=\"VS\")");
			EXPECT_EQ(ne.getTaxVertex(), &n);
			// equivalent to V: V's neighbours, not V itself
			EXPECT_EQ(n.neighbour(true), TaxonomyVertex::TaxonomyLink{&p});
			EXPECT_TRUE(n.noNeighbours(false));
		}
	}
}

TEST(TaxonomyVertex, ValuePropagatesToAncestorsOnce)
{
	Entry te("T"), ae("A"), be("B"), ce("C");
	TaxonomyVertex t(&te), a(&ae), b(&be), c(&ce);
	a.addNeighbour(true, &t);
	b.addNeighbour(true, &t);
	c.addNeighbour(true, &t);
	TaxonomyVertex::clearAllLabels();
	a.propagateValueUp(true);
	b.propagateValueUp(true);	// T is valued already: no assertion
	EXPECT_TRUE(t.isValued() && t.getValue());
	EXPECT_FALSE(c.isValued());
	// T already holds true, so propagating the opposite value is a contradiction and raises the
	// assertion.
	EXPECT_THROW(t.propagateValueUp(false), EKerrowAssert);
	TaxonomyVertex::clearAllLabels();
	EXPECT_FALSE(t.isValued());
}

// ---------------------------------------------------------------- progress

TEST(ConsoleProgressMonitor, PercentUpdatedInPlace)
{
	std::ostringstream o;
	ConsoleProgressMonitor mon(o);
	EXPECT_EQ(o.str(), "   0%");
	mon.setClassificationStarted(0);
	mon.setCurrentClass("x");	// no limit: nothing to show
	EXPECT_EQ(o.str(), "   0%");
	mon.setClassificationStarted(3);
	mon.setCurrentClass("a");
	// Five backspaces go back over the five characters of the previous figure. One class of three
	// gives 33, as the fraction is cut off.
	EXPECT_EQ(o.str(), "   0%\b\b\b\b\b  33%");
	mon.setCurrentClass("b");
	mon.setCurrentClass("c");
	mon.setCurrentClass("d");	// beyond the limit stays at 100
	EXPECT_EQ(o.str(), "   0%\b\b\b\b\b  33%\b\b\b\b\b  66%\b\b\b\b\b 100%");
	EXPECT_FALSE(mon.isCancelled());
}

TEST(ConsoleProgressMonitor, EntriesThatKeepThePercentWriteNothing)
{
	std::ostringstream o;
	CPPI ind(o);
	// With a limit of 1000 one percent takes ten steps: nine are 0.9 percent and still shown as 0,
	// so nothing is written before the tenth. A step of 0 leaves the figure alone too.
	ind.setLimit(1000);
	for (int i = 0; i < 9; ++i)
		ind.incIndicator(1);
	EXPECT_EQ(o.str(), "   0%");
	ind.incIndicator(1);
	EXPECT_EQ(o.str(), "   0%\b\b\b\b\b   1%");
	ind.incIndicator(0);
	EXPECT_EQ(o.str(), "   0%\b\b\b\b\b   1%");
}

} // namespace
