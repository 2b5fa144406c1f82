// Concept classification over small knowledge bases: placement, the
// told-subsumer shortcuts, queries, and the cases where the shortcuts would
// be unsound, cancellation and the log file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "DLConceptTaxonomy.h"
#include "configure.h"
#include "ifOptions.h"
#include "Kernel.h"
#include "dlTBox.h"
#include "parser.h"
#include "taxonomyCreator.h"
#include "tProgressMonitor.h"

namespace {

// Holds a kernel loaded from text. Nothing is classified on construction, so a test can still set
// options, verbose output or a monitor before it calls classifyKB or realiseKB.
class KB
{
public:
	ReasoningKernel kernel;

	explicit KB(const std::string& text)
	{
		// The new knowledge base must exist before the parser runs, since the parser fills it
		// through the kernel. Stream and parser are locals, so the whole text is read before the
		// constructor returns.
		kernel.newKB();
		std::istringstream in(text);
		DLLispParser parser(&in, &kernel);
		parser.Parse();
	}
	TBox& tbox() { return *kernel.getTBox(); }
	/// classification by the tableau even for a knowledge base inside EL
	void useTableauOnly()
	{
		// The option is set the way a configuration file would set it, through a section and a
		// key. initByConfigure returns false on success. Call this before classifying, as it does
		// not redo a finished classification.
		std::istringstream in("[Tuning]\nuseELSaturation = 0\n");
		Configuration conf;
		conf.Load(in);
		EXPECT_FALSE(kernel.getOptions()->initByConfigure(conf, "Tuning"));
	}
	// Concepts are searched before individuals, so a name used for both gives the concept.
	// vertex() dereferences the result, so the names passed to it must exist in the knowledge
	// base.
	TConcept* entry(const std::string& name)
	{
		if (TConcept* c = tbox().getConcepts().find(name))
			return c;
		return tbox().getIndividuals().find(name);
	}
	const TaxonomyVertex* vertex(const std::string& name) { return entry(name)->getTaxVertex(); }
	const TaxonomyVertex* bottom() { return tbox().getTaxonomy()->getBottom(); }
	const TaxonomyVertex* top() { return tbox().getTaxonomy()->getTop(); }

	/// sample names of the direct parents of the vertex
	static std::set<std::string> parents(const TaxonomyVertex* v)
	{
		std::set<std::string> names;
		// An argument of true walks up to the parents and false walks down to the children. One
		// name stands for each parent vertex, so synonyms do not appear: a child of the vertex
		// shared by Female and Woman shows Female.
		for (auto p = v->begin(true); p != v->end(true); ++p)
			names.insert((*p)->getPrimer()->getName());
		return names;
	}
	/// every entry name of the vertex
	static std::set<std::string> entries(const TaxonomyVertex* v)
	{
		std::set<std::string> names{v->getPrimer()->getName()};
		for (auto p = v->begin_syn(); p != v->end_syn(); ++p)
			names.insert((*p)->getName());
		return names;
	}
	std::string printed()
	{
		std::ostringstream o;
		tbox().getTaxonomy()->print(o);
		return o.str();
	}
	/// the vertices as printed, without the statistics
	std::string hierarchy()
	{
		std::string text = printed();
		// The statistics change when further tests are made, so they are cut off before two
		// printouts are compared. If the heading were missing, find would give npos and substr
		// would throw.
		return text.substr(text.find("All entries are in format"));
	}
};

typedef std::set<std::string> Names;

TEST(Classification, PlacesConceptsByTheirDefinitions)
{
	KB kb("(defprimconcept Person)\n"
		  "(defprimconcept Male Person)\n"
		  "(defprimconcept Female Person)\n"
		  "(disjoint Male Female)\n"
		  "(defprimrole hasChild)\n"
		  "(defconcept Parent (and Person (some hasChild Person)))\n"
		  "(defconcept Mother (and Female Parent))\n"
		  "(defconcept Father (and Male Parent))\n"
		  "(defconcept Both (and Mother Father))\n"
		  "(defconcept Woman (and Person Female))\n");
	kb.kernel.classifyKB();
	EXPECT_EQ(kb.kernel.getStatus(), ksClassified);
	struct Case
	{
		const char* name;
		Names parents;
	} cases[] = {
		{"Person", {"TOP"}},
		{"Male", {"Person"}},
		{"Female", {"Person"}},
		{"Parent", {"Person"}},
		{"Mother", {"Female", "Parent"}},
		{"Father", {"Male", "Parent"}},
	};
	// Just the direct parents are expected: Mother does not list Person, because Female and Parent
	// already lie between them.
	for (const Case& c : cases)
		EXPECT_EQ(KB::parents(kb.vertex(c.name)), c.parents) << c.name;
	// Both would have to be Male and Female at once, which the disjointness forbids, so it gets no
	// vertex of its own and shares the one of BOTTOM.
	EXPECT_EQ(kb.vertex("Both"), kb.bottom());
	// Female is already below Person, so Person and Female together mean the same as Female, and
	// the two names meet in one vertex.
	EXPECT_EQ(kb.vertex("Woman"), kb.vertex("Female"));
	EXPECT_EQ(KB::entries(kb.vertex("Female")), (Names{"Female", "Woman"}));
	EXPECT_EQ(KB::parents(kb.bottom()), (Names{"Mother", "Father"}));
}

TEST(Classification, LeafBelowThreeParentsBecomesOneChild)
{
	KB kb("(defprimconcept P1)\n(defprimconcept P2)\n(defprimconcept P3)\n(defprimconcept Q)\n"
		  "(defconcept L (and P1 P2 P3 Q))\n"
		  "(defconcept N (and P1 P2 P3))\n");
	kb.kernel.classifyKB();
	const TaxonomyVertex* n = kb.vertex("N");
	const TaxonomyVertex* l = kb.vertex("L");
	EXPECT_EQ(KB::parents(n), (Names{"P1", "P2", "P3"}));
	// L has all the conjuncts of N plus Q, so N lies between L and the three P concepts.
	ASSERT_EQ(n->neighbour(false).size(), 1u);
	EXPECT_EQ(n->neighbour(false)[0], l);
	EXPECT_EQ(KB::parents(l), (Names{"N", "Q"}));
	EXPECT_EQ(l->neighbour(true).size(), 2u);
	// No direct link from P1, P2 or P3 to L may remain beside the path through N. The const_cast
	// serves the comparison alone, as the link list holds non-const pointers.
	for (const char* p : {"P1", "P2", "P3"})
		EXPECT_EQ(kb.vertex(p)->neighbour(false), TaxonomyVertex::TaxonomyLink{const_cast<TaxonomyVertex*>(n)}) << p;
}

TEST(Classification, ToldHierarchyNeedsNoSubsumptionTests)
{
	// primitive concepts with told parents only: placed by their told
	// subsumers, without any tableau test
	std::string text = "(defprimconcept C0)\n";
	for (int i = 1; i < 60; ++i)
		text += "(defprimconcept C" + std::to_string(i) + " C" + std::to_string(i - 1) + ")\n";
	text += "(defprimconcept D (and C10 C20))\n";
	KB kb(text);
	// the shortcut belongs to the tableau's classifier, which the saturation
	// would replace for this knowledge base
	kb.useTableauOnly();
	kb.kernel.classifyKB();
	const DLConceptTaxonomy* tax = kb.tbox().getTaxonomy();
	EXPECT_EQ(tax->getNTries(), 0u);
	// The count is made up of C0 to C59, which are 60 concepts, and D.
	EXPECT_EQ(tax->getNCDEntries(), 61u);
	EXPECT_EQ(KB::parents(kb.vertex("C59")), (Names{"C58"}));
	EXPECT_EQ(KB::parents(kb.vertex("D")), (Names{"C20"}));	// C10 lies above C20
	EXPECT_NE(kb.printed().find("Totally 0 subsumption tests was made\nAmong them 0 (0%) successfull\n"), std::string::npos);
}

TEST(Classification, CompletelyDefinedShortcutNotUsedWithGeneralAxioms)
{
	// every individual is D or E, both exclude A: A and C are empty
	KB kb("(defprimconcept A)\n"
		  "(defprimconcept C A)\n"
		  "(defprimconcept F)\n"
		  "(implies *TOP* (or D E))\n"
		  "(implies D (not A))\n"
		  "(implies E (not A))\n");
	kb.kernel.classifyKB();
	// Told subsumers alone would put A under TOP and C under A. That both are empty follows from
	// the axioms together, so it takes a real test to find it; F is not mentioned in them and must
	// stay off BOTTOM.
	EXPECT_EQ(kb.vertex("A"), kb.bottom());
	EXPECT_EQ(kb.vertex("C"), kb.bottom());
	EXPECT_NE(kb.vertex("F"), kb.bottom());
	bool sat = true;
	DLTree* a = kb.kernel.ensureConceptName("A");
	// The return value reports an error, not the answer, which comes back through sat. Starting
	// sat at true makes the final check fail if the call leaves it untouched. The test deletes the
	// tree itself after the call.
	EXPECT_FALSE(kb.kernel.isSatisfiable(a, sat));
	deleteTree(a);
	EXPECT_FALSE(sat);
}

TEST(Classification, EntailedEqualityOfIndividualsMeetsInOneVertex)
{
	KB kb("(defindividual a)\n"
		  "(defindividual b)\n"
		  "(defindividual c)\n"
		  "(instance a (one-of b))\n");
	// realiseKB is called because the vertices of individuals are compared here. Being an instance
	// of the one-element class of b makes a equal to b, while nothing ties c to either.
	kb.kernel.realiseKB();
	EXPECT_EQ(kb.vertex("a"), kb.vertex("b"));
	EXPECT_NE(kb.vertex("a"), kb.vertex("c"));
	EXPECT_EQ(KB::entries(kb.vertex("a")), (Names{"a", "b"}));
}

TEST(Classification, IndividualEquivalentToAClassSharesItsVertex)
{
	KB kb("(defindividual a)\n"
		  "(defprimconcept P)\n"
		  "(equal_c C (one-of a))\n"
		  "(instance a P)\n");
	kb.kernel.realiseKB();
	EXPECT_EQ(kb.vertex("a"), kb.vertex("C"));
	// C has a as its sole member, so what is asserted about a holds for C as well: the assertion
	// that a is a P puts C below P.
	EXPECT_EQ(KB::parents(kb.vertex("C")), (Names{"P"}));
}

TEST(Classification, QueryConceptIsPlacedWithoutChangingTheTaxonomy)
{
	KB kb("(defprimconcept A)\n"
		  "(defprimconcept B)\n"
		  "(defprimconcept AB (and A B))\n"
		  "(defprimconcept AB2 (and A B))\n");
	kb.kernel.classifyKB();
	// Taken before the first query, this is the picture that both later comparisons must match.
	std::string before = kb.hierarchy();

	TBox& tbox = kb.tbox();
	DLTree* q = ReasoningKernel::SimpleExpression(AND, kb.kernel.ensureConceptName("A"), kb.kernel.ensureConceptName("B"));
	// The order is fixed: create the temporary concept, classify it, then read its vertex from
	// getDefConcept. The tree is still the test's to delete afterwards.
	tbox.createTempConcept(q);
	tbox.classifyTempConcept();
	const TaxonomyVertex* v = tbox.getDefConcept()->getTaxVertex();
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(KB::parents(v), (Names{"A", "B"}));
	Names children;
	for (auto p = v->begin(false); p != v->end(false); ++p)
		children.insert((*p)->getPrimer()->getName());
	// AB and AB2 are primitive, so they are below A and B together without being equal to it. The
	// query therefore gets a vertex between them and its parents, but the printed hierarchy must
	// not show it.
	EXPECT_EQ(children, (Names{"AB", "AB2"}));
	EXPECT_EQ(kb.hierarchy(), before);

	// a second query replaces the first one's vertex; equivalent to A it
	// shows A's entries and A's neighbours
	deleteTree(q);
	q = kb.kernel.ensureConceptName("A");
	q = ReasoningKernel::SimpleExpression(AND, q, ReasoningKernel::Top());
	tbox.createTempConcept(q);
	tbox.classifyTempConcept();
	v = tbox.getDefConcept()->getTaxVertex();
	ASSERT_NE(v, nullptr);
	// The name of the query concept itself is listed beside A.
	EXPECT_EQ(KB::entries(v), (Names{"Kerrow.default", "A"}));
	EXPECT_EQ(KB::parents(v), (Names{"TOP"}));
	EXPECT_EQ(kb.hierarchy(), before);
	deleteTree(q);

	// an empty query is BOTTOM
	q = ReasoningKernel::SimpleExpression(AND, kb.kernel.ensureConceptName("A"),
										  createSNFNot(kb.kernel.ensureConceptName("A")));
	tbox.createTempConcept(q);
	tbox.classifyTempConcept();
	// An unsatisfiable query is given the existing BOTTOM vertex, so the pointers are compared and
	// not just the names.
	EXPECT_EQ(tbox.getDefConcept()->getTaxVertex(), kb.bottom());
	deleteTree(q);
}

// Asks for cancellation once setCurrentClass has been called the allowed number of times: with 3,
// isCancelled turns true at the third class. It also records whether setFinished was called, which
// must happen on a cancelled run too.
class CancellingMonitor : public TProgressMonitor
{
public:
	unsigned allowed;
	unsigned seen = 0;
	bool finished = false;
	explicit CancellingMonitor(unsigned n) : allowed(n) {}
	void setCurrentClass(const char*) override { ++seen; }
	void setFinished() override { finished = true; }
	bool isCancelled() override { return seen >= allowed; }
};

TEST(Classification, CancelledRunLeavesNoTaxonomyAndCanBeRepeated)
{
	std::string text;
	for (int i = 0; i < 10; ++i)
		text += "(defconcept D" + std::to_string(i) + " (and P" + std::to_string(i) + " (some R P" + std::to_string(i + 1) + ")))\n";
	KB kb(text);
	// The test keeps this pointer to read the counters after the throw, so those checks must stay
	// ahead of the call that sets another monitor.
	auto* monitor = new CancellingMonitor(3);
	kb.kernel.setProgressMonitor(monitor);
	EXPECT_THROW(kb.kernel.classifyKB(), ClassificationCancelled);
	EXPECT_TRUE(monitor->finished);
	EXPECT_EQ(monitor->seen, 3u);
	EXPECT_LT(kb.kernel.getStatus(), ksClassified);
	EXPECT_EQ(kb.tbox().getTaxonomy(), nullptr);
	// The taxonomy is gone, so a vertex pointer left in a concept would point to nothing valid,
	// and the repeated run must start from concepts without one.
	for (TConcept* c : kb.tbox().getConcepts())
		EXPECT_EQ(c->getTaxVertex(), nullptr) << c->getName();

	kb.kernel.setProgressMonitor(new TProgressMonitor);
	kb.kernel.classifyKB();
	EXPECT_EQ(kb.kernel.getStatus(), ksClassified);
	EXPECT_EQ(KB::parents(kb.vertex("D3")), (Names{"P3"}));
}

TEST(Classification, VerboseRunWritesTheTaxonomyLog)
{
	namespace fs = std::filesystem;
	// The process id in the name keeps test processes that run at the same time out of each
	// other's directory.
	fs::path dir = fs::temp_directory_path() / ("kerrow_tax_" + std::to_string(::getpid()));
	fs::create_directories(dir);
	fs::path old = fs::current_path();
	// The log is opened below by a relative name, so the working directory decides where it is
	// looked for. The old directory must be restored before this one is removed.
	fs::current_path(dir);
	{
		KB kb("(defprimconcept A)\n(defprimconcept B A)\n");
		kb.kernel.useVerboseOutput();
		// Capturing starts just before classification, so the text holds the progress output of
		// that step and not messages from loading.
		testing::internal::CaptureStderr();
		kb.kernel.classifyKB();
		std::string err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find("   0%"), std::string::npos) << err;
		EXPECT_NE(err.find(" 100%"), std::string::npos) << err;
		std::ifstream log("Taxonomy.log");
		std::stringstream content;
		content << log.rdbuf();
		EXPECT_EQ(content.str(), kb.printed());
		// Each line gives the entry, then the number and names of its parents, then those of its
		// children.
		EXPECT_NE(content.str().find("\"A\" {1: \"TOP\"} {1: \"B\"}\n\"B\" {1: \"A\"} {1: \"BOTTOM\"}\n"), std::string::npos)
			<< content.str();
	}
	fs::current_path(old);
	fs::remove_all(dir);
}

} // namespace
