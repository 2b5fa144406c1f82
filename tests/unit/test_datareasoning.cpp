// The clash test of data nodes: the datatype reasoner on its own, fed the
// labels of single data nodes, and whole satisfiability tests with data roles
// through the Lisp front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CGLabel.h"
#include "DataReasoning.h"
#include "DataTypeCenter.h"
#include "Kernel.h"
#include "dlDag.h"
#include "dlVertex.h"
#include "globaldef.h"
#include "ifOptions.h"
#include "parser.h"
#include "tDataEntry.h"

namespace {

// ---------------------------------------------------------------------------
// the reasoner alone

std::unique_ptr<ifOptionSet> makeDagOptions()
{
	// The DAG needs these two options in order to be built; "0" leaves the order of disjuncts
	// alone.
	auto options = std::make_unique<ifOptionSet>();
	options->RegisterOption("orSortSat", "", ifOption::iotText, "0");
	options->RegisterOption("orSortSub", "", ifOption::iotText, "0");
	return options;
}

enum class Kind { Number, String, Real };

/// one concept of a data node's label: what it is, its sign, its level
struct LabelItem
{
	enum What { Type, Value, Expr } what;
	Kind kind;
	bool positive;
	// Becomes the dependency level of the concept. The tests recognise by it which label entries a
	// clash reason names, so the items of one label carry different levels.
	unsigned level;
	/// Value: the text; Expr: the bounds' texts ("" for none)
	std::string text, upper;
	bool lowerExcl = false, upperExcl = false;
};

LabelItem type(Kind k, bool positive, unsigned level) { return {LabelItem::Type, k, positive, level, "", ""}; }
LabelItem value(Kind k, const char* text, bool positive, unsigned level)
{
	return {LabelItem::Value, k, positive, level, text, ""};
}
// An empty text leaves that side of the range open, and its exclusive flag is then not used. The
// flags say whether the bound itself is left out: "3" and "6", both exclusive, describe (3,6).
LabelItem range(Kind k, const char* lower, bool lowerExcl, const char* upper, bool upperExcl, bool positive,
	unsigned level)
{
	return {LabelItem::Expr, k, positive, level, lower, upper, lowerExcl, upperExcl};
}

struct ReasonerFixture
{
	// The order of the members matters: dag is built from options and reasoner from dag, and they
	// are destroyed in reverse. The struct is created by hand for each case, so datatypes, values
	// and vertices start afresh.
	std::unique_ptr<ifOptionSet> options = makeDagOptions();
	DLDag dag{options.get()};
	DataTypeCenter center;
	DataTypeReasoner reasoner{dag};

	DLTree* typeTree(Kind k)
	{
		switch (k)
		{
		case Kind::Number: return center.getNumberType();
		case Kind::String: return center.getStringType();
		default: return center.getRealType();
		}
	}
	TDataEntry* typeEntry(Kind k)
	{
		// The tree is only a handle and is freed on return. The entry inside it is used
		// afterwards, so it has to outlive the tree; callers must not delete it.
		std::unique_ptr<DLTree> t(typeTree(k));
		return DataTypeCenter::unwrap(t.get());
	}
	TDataEntry* valueEntry(Kind k, const std::string& text)
	{
		std::unique_ptr<DLTree> t(typeTree(k));
		std::unique_ptr<DLTree> v(center.getDataValue(text, t.get()));
		return DataTypeCenter::unwrap(v.get());
	}
	TDataEntry* exprEntry(const LabelItem& item)
	{
		std::unique_ptr<DLTree> t(typeTree(item.kind));
		std::unique_ptr<DLTree> e(center.getDataExpr(t.get()));
		// The entry gets its bounds one at a time: true as the first argument of update() sets the
		// lower bound, false the upper one. A missing bound is skipped, which keeps that side
		// unlimited.
		TDataEntry* entry = DataTypeCenter::unwrap(e.get());
		if (!item.text.empty())
			entry->getFacet().update(true, item.lowerExcl, valueEntry(item.kind, item.text));
		if (!item.upper.empty())
			entry->getFacet().update(false, item.upperExcl, valueEntry(item.kind, item.upper));
		return entry;
	}
	/// the data vertex of an entry, made the way the DAG builder makes it
	DagIndex vertex(TDataEntry* e)
	{
		// An entry keeps one vertex, recorded in the entry itself. This is what makes "5" and "not
		// 5" in one label the same index with opposite signs; a second vertex would hide the
		// contradiction.
		if (e->getDagIndex() != dagNoVertex)
			return e->getDagIndex();
		// The host datatype is made first because its index becomes the child of the new vertex. A
		// datatype has no type of its own and gets TOP, which also ends the recursion.
		const DagIndex host = e->getType() ? vertex(e->getType()) : dagTop;
		// The expression test has to come first: an expression has a type too and would otherwise
		// be tagged as a data value.
		const DagTag tag = e->isDataExpr() ? dtDataExpr : e->getType() ? dtDataValue : dtDataType;
		auto* v = new DLVertex(tag, host);
		v->setConcept(e);
		e->setDagIndex(dag.directAdd(v));
		return e->getDagIndex();
	}
	ConceptWDep labelConcept(const LabelItem& item)
	{
		TDataEntry* e = item.what == LabelItem::Type ? typeEntry(item.kind)
			: item.what == LabelItem::Value		   ? valueEntry(item.kind, item.text)
												   : exprEntry(item);
		const DagIndex p = vertex(e);
		// A negated item is the negative index of the same vertex, not a vertex of its own.
		return ConceptWDep(item.positive ? p : -p, depSet_bdd(item.level));
	}

	/// runs the node test over LABEL the way the tester does; the clash
	/// reason's levels go to REASON
	bool clashes(const std::vector<LabelItem>& label, std::vector<unsigned>& reason)
	{
		// Both resets are needed. The reasoner holds the facts of the previous node, while
		// clashSet is static and shared, so levels left by an earlier run could show up in this
		// reason.
		reasoner.clear();
		CWDArray::clashSet.clear();
		bool clash = false;
		// Entries are added in label order and the loop ends at the first clash, so later items
		// cannot change the reason.
		for (const LabelItem& item : label)
			if (reasoner.addDataEntry(labelConcept(item)))
			{
				clash = true;
				break;
			}
		// Some contradictions show only in the label as a whole, such as a range whose integers
		// are all excluded one by one. The final test runs only if no entry has clashed already.
		if (!clash)
			clash = reasoner.checkClash();
		reason = clash ? CWDArray::clashSet.levels() : std::vector<unsigned>{};
		return clash;
	}
};

struct ReasonerCase
{
	const char* name;
	std::vector<LabelItem> label;
	bool clash;
	// The levels expected in ascending order, whatever the order of the label: a negation of level
	// 2 followed by the value of level 1 still gives 1, 2. Empty when there is no clash.
	std::vector<unsigned> reason;
};

TEST(DataTypeReasoner, NodeLabels)
{
	const Kind N = Kind::Number, S = Kind::String, R = Kind::Real;
	// Integers are counted and reals are not: (3,6) holds just 4 and 5, so excluding both empties
	// it over Number but not over Real. Likewise nothing lies between 2 and 3 for integers, while
	// 2.5 does for reals. A negated range leaves two sides, so "not in [2,4]" admits 1 and 5. "Not
	// below 10" with "not above 5" can still be met by a value of another datatype, until a
	// positive Number or Real closes that way out. The last rows use the ends of the signed 64-bit
	// range, where stepping past an exclusive bound must not overflow.
	const ReasonerCase cases[] = {
		{"a value and its negation", {value(N, "5", true, 1), value(N, "5", false, 2)}, true, {1, 2}},
		{"the negation first", {value(N, "5", false, 2), value(N, "5", true, 1)}, true, {1, 2}},
		{"two different values", {value(N, "5", true, 1), value(N, "7", true, 2)}, true, {1, 2}},
		{"a value and another negated", {value(N, "5", true, 1), value(N, "7", false, 2)}, false, {}},
		{"Number and String", {type(N, true, 1), type(S, true, 2)}, true, {1, 2}},
		{"a number value and String", {value(N, "3", true, 1), type(S, true, 3)}, true, {1, 3}},
		{"Number and not Number", {type(N, true, 1), type(N, false, 2)}, true, {1, 2}},
		{"a number value and not Number", {value(N, "4", true, 2), type(N, false, 3)}, true, {2, 3}},
		{"only negated datatypes", {type(N, false, 1), type(S, false, 2), type(R, false, 3)}, false, {}},
		{"integers of (3,6) all excluded",
			{range(N, "3", true, "6", true, true, 1), value(N, "4", false, 2), value(N, "5", false, 3)}, true,
			{1, 2, 3}},
		{"one integer of (3,6) left",
			{range(N, "3", true, "6", true, true, 1), value(N, "4", false, 2), value(N, "6", false, 3)}, false, {}},
		{"reals of (3,6) are not counted",
			{range(R, "3", true, "6", true, true, 1), value(R, "4", false, 2), value(R, "5", false, 3)}, false, {}},
		{"above 2 and below 3: no integer", {range(N, "2", true, "", false, true, 1), range(N, "", false, "3", true, true, 2)},
			true, {1, 2}},
		{"above 2 and below 3: reals exist", {range(R, "2", true, "", false, true, 1), range(R, "", false, "3", true, true, 2)},
			false, {}},
		{"at least 10, then at most 5", {range(N, "10", false, "", false, true, 1), range(N, "", false, "5", false, true, 2)},
			true, {1, 2}},
		{"[3,3] and [3,3] agree", {range(N, "3", false, "3", false, true, 1), value(N, "3", true, 2)}, false, {}},
		{"a value outside an interval", {range(N, "1", false, "5", false, true, 1), value(N, "7", true, 2)}, true,
			{1, 2}},
		{"a real at an exclusive bound", {value(R, "2.5", true, 1), range(R, "2.5", true, "", false, true, 2)}, true,
			{1, 2}},
		{"not in [2,4]: 3 is in", {range(N, "2", false, "4", false, false, 1), value(N, "3", true, 2)}, true, {1, 2}},
		{"not in [2,4]: 1 is below", {range(N, "2", false, "4", false, false, 1), value(N, "1", true, 2)}, false, {}},
		{"not in [2,4]: 5 is above", {range(N, "2", false, "4", false, false, 1), value(N, "5", true, 2)}, false, {}},
		{"not in [2,4]: 2 and 4 are in",
			{range(N, "2", false, "4", false, false, 1), value(N, "2", true, 2)}, true, {1, 2}},
		// negations alone never make the value one of the datatype
		{"negated expressions emptying the interval",
			{range(N, "", false, "10", true, false, 1), range(N, "5", true, "", false, false, 2)}, false, {}},
		{"the positive fact arriving after them",
			{range(N, "", false, "10", true, false, 1), range(N, "5", true, "", false, false, 2), type(N, true, 3)},
			true, {1, 2, 3}},
		{"the same over reals",
			{range(R, "", false, "10", true, false, 1), range(R, "5", true, "", false, false, 2), type(R, true, 3)},
			true, {1, 2, 3}},
		{"a string point excluded later",
			{range(S, "x", false, "x", false, true, 1), value(S, "x", false, 2)}, true, {1, 2}},
		{"strings in order", {range(S, "b", false, "d", false, true, 1), value(S, "c", true, 2)}, false, {}},
		{"a string before the range", {range(S, "b", false, "d", false, true, 1), value(S, "a", true, 2)}, true, {1, 2}},
		{"no integer strictly between the two largest",
			{range(N, "9223372036854775806", true, "9223372036854775807", true, true, 1)}, true, {1}},
		{"the largest integer itself",
			{range(N, "9223372036854775806", true, "9223372036854775807", false, true, 1)}, false, {}},
		{"no integer strictly between the two smallest",
			{range(N, "-9223372036854775808", true, "-9223372036854775807", true, true, 1)}, true, {1}},
	};
	for (const ReasonerCase& c : cases)
	{
		// A new fixture for each row keeps bounds, vertices and levels of one case out of the
		// next.
		ReasonerFixture f;
		std::vector<unsigned> reason;
		EXPECT_EQ(f.clashes(c.label, reason), c.clash) << c.name;
		EXPECT_EQ(reason, c.reason) << c.name;
	}
}

// The second positive bound that empties the interval is reported by the
// entry itself, not only by the final test.
TEST(DataTypeReasoner, ContradictingBoundClashesOnArrival)
{
	ReasonerFixture f;
	f.reasoner.clear();
	EXPECT_FALSE(f.reasoner.addDataEntry(f.labelConcept(range(Kind::Number, "10", false, "", false, true, 1))));
	// The reason is emptied between the two entries, so both levels must come from the second
	// call. Level 1 still appears because the reasoner kept it together with the lower bound 10.
	CWDArray::clashSet.clear();
	EXPECT_TRUE(f.reasoner.addDataEntry(f.labelConcept(range(Kind::Number, "", false, "5", false, true, 2))));
	EXPECT_EQ(CWDArray::clashSet.levels(), (std::vector<unsigned>{1, 2}));
}

// Negated ranges met before any positive fact split the intervals without
// dropping the empty ones; intervals with the same bounds are kept once, so
// twenty of them stay cheap (doubling would make a million).
TEST(DataTypeReasoner, ManyNegatedRangesStayCheap)
{
	// probe, clash, the level of the range holding the probe
	const std::tuple<const char*, bool, unsigned> probes[] = {{"7", false, 0}, {"13", true, 2}, {"201", false, 0},
		{"195", true, 20}};
	for (const auto& [probe, clash, level] : probes)
	{
		ReasonerFixture f;
		std::vector<LabelItem> label;
		std::vector<std::string> bounds;
		for (int i = 0; i < 20; ++i)
		{
			bounds.push_back(std::to_string(i * 10));
			bounds.push_back(std::to_string(i * 10 + 5));
		}
		// Range i is [10i, 10i + 5], negated, at level i + 1. So 13 falls into [10,15] and clashes
		// with level 2, and 195 is the closed upper end of [190,195] at level 20. 7 lies in the
		// gap after [0,5], and 201 above all ranges.
		for (int i = 0; i < 20; ++i)
			label.push_back(range(Kind::Number, bounds[2 * i].c_str(), false, bounds[2 * i + 1].c_str(), false, false,
				static_cast<unsigned>(i + 1)));
		// The probe comes last, as the first positive fact, so all the splitting has happened
		// before it arrives.
		label.push_back(value(Kind::Number, probe, true, 30));
		std::vector<unsigned> reason;
		EXPECT_EQ(f.clashes(label, reason), clash) << probe;
		if (clash)
		{
			// Only the probe's level and that of the range around it are required; the reason may
			// name further levels.
			EXPECT_NE(std::find(reason.begin(), reason.end(), 30u), reason.end()) << probe;
			EXPECT_NE(std::find(reason.begin(), reason.end(), level), reason.end()) << probe;
		}
	}
}

// The reasoner starts again from nothing for every node.
TEST(DataTypeReasoner, ClearForgetsTheLastNode)
{
	ReasonerFixture f;
	std::vector<unsigned> reason;
	// All three calls share one fixture, so the datatype vertices stay and only the reasoner's
	// state is reset. Had Number survived the first call, String alone would clash in the second.
	EXPECT_TRUE(f.clashes({type(Kind::Number, true, 1), type(Kind::String, true, 2)}, reason));
	EXPECT_FALSE(f.clashes({type(Kind::String, true, 2)}, reason));
	EXPECT_FALSE(f.clashes({value(Kind::Number, "8", true, 1)}, reason));
}

// ---------------------------------------------------------------------------
// whole tests through the kernel

struct DataKB
{
	ReasoningKernel kernel;

	explicit DataKB(const std::string& text)
	{
		// The knowledge base must exist before the parser feeds its axioms into the kernel. The
		// parser works on the local stream, and both are gone once the constructor ends.
		kernel.newKB();
		std::istringstream in(text);
		DLLispParser parser(&in, &kernel);
		parser.Parse();
	}
	bool sat(const char* name)
	{
		std::unique_ptr<DLTree> q(kernel.ensureConceptName(name));
		bool answer = false;
		// The return value reports failure, not the answer, so it has to be false; the result
		// itself comes back through the second argument. If the call fails, the test records it
		// and sat() goes on with the false set above.
		EXPECT_FALSE(kernel.isSatisfiable(q.get(), answer)) << name;
		return answer;
	}
};

struct KernelCase
{
	const char* name;
	const char* kb;	// defines Q
	bool sat;
};

TEST(DataReasoning, SatisfiabilityWithDataRoles)
{
	const char* roles = "(defdatarole A)(defdatarole B)";
	// An existential makes a data node and the universals on the same role add their ranges to it,
	// so Q is satisfiable if some value fits them all. "gt 5" with "lt 6" fails for integers,
	// while 5.5 serves the reals. An at-most 1 or a functional role puts two fillers on one node:
	// 5 and 7 clash, but 5 and "ge 5" agree on 5. A universal alone makes no node, so "no
	// successor is needed" holds although its number contradicts the string range. A disjunction
	// fails only when each branch does: 5 is neither below 3 nor above 6.
	const KernelCase cases[] = {
		{"above 5 and only below 3", "(defconcept Q (and (some A (gt (number 5))) (all A (lt (number 3)))))", false},
		{"above 5 and only below 10", "(defconcept Q (and (some A (gt (number 5))) (all A (lt (number 10)))))", true},
		{"above 5 below 6: no integer", "(defconcept Q (and (some A (gt (number 5))) (all A (lt (number 6)))))", false},
		{"above 5 below 6: reals", "(defconcept Q (and (some A (gt (real 5.0))) (all A (lt (real 6.0)))))", true},
		{"7 in [1,5]", "(defconcept Q (and (some A (number 7)) (all A (in-range (number 1) (number 5)))))", false},
		{"3 in [1,5]", "(defconcept Q (and (some A (number 3)) (all A (in-range (number 1) (number 5)))))", true},
		{"5 in (1,5)", "(defconcept Q (and (some A (number 5)) (all A (between (number 1) (number 5)))))", false},
		{"a number as a string", "(defconcept Q (and (some A (number 7)) (all A (string))))", false},
		{"a string as a string", "(defconcept Q (and (some A (string \"x\")) (all A (string))))", true},
		{"a value and its negation", "(defconcept Q (and (some A (number 7)) (all A (not (number 7)))))", false},
		{"ge 3 and le 3", "(defconcept Q (and (some A (ge (number 3))) (all A (le (number 3)))))", true},
		{"ge 3, le 3, not 3",
			"(defconcept Q (and (some A (ge (number 3))) (all A (and (le (number 3)) (not (number 3))))))", false},
		{"functional with two values", "(defconcept Q (and (some A (number 5)) (some A (number 7)) (atmost 1 A)))", false},
		{"functional with one value twice", "(defconcept Q (and (some A (number 5)) (some A (ge (number 5))) (atmost 1 A)))",
			true},
		{"functional role", "(functional A)(defconcept Q (and (some A (number 5)) (some A (number 7))))", false},
		{"two roles, two values", "(defconcept Q (and (some A (number 5)) (some B (number 7)) (atmost 1 A)))", true},
		// A and B below the functional T share their one value: B's value
		// restriction reaches the value A made first (P brings B's value later)
		{"a restriction over a role that joins a functional neighbour",
			"(defdatarole T)(implies_r A T)(implies_r B T)(functional T)(defprimconcept P (some B *TOP*))"
			"(defconcept Q (and P (some A (number 5)) (all B (string))))",
			false},
		{"the same with a restriction the value meets",
			"(defdatarole T)(implies_r A T)(implies_r B T)(functional T)(defprimconcept P (some B *TOP*))"
			"(defconcept Q (and P (some A (number 5)) (all B (gt (number 4)))))",
			true},
		{"a choice that fails", "(defconcept Q (and (some A (number 5)) (or (all A (lt (number 3))) (all A (gt (number 6))))))",
			false},
		{"a choice that holds", "(defconcept Q (and (some A (number 5)) (or (all A (lt (number 3))) (all A (gt (number 4))))))",
			true},
		{"a conjunction of ranges in the filler", "(defconcept Q (some A (and (gt (number 2)) (lt (number 3)))))", false},
		{"a conjunction of ranges with room", "(defconcept Q (some A (and (gt (number 2)) (lt (number 4)))))", true},
		{"two ranges of one role",
			"(range A (gt (number 2)))(range A (lt (number 3)))(defconcept Q (some A *TOP*))", false},
		{"two ranges of one role with room",
			"(range A (gt (number 2)))(range A (lt (number 9)))(defconcept Q (some A *TOP*))", true},
		{"a range and a value", "(range A (string))(defconcept Q (some A (number 1)))", false},
		{"no successor is needed", "(range A (string))(defconcept Q (all A (number 1)))", true},
		// named parts, whose model caches cannot see the values
		{"named parts that disagree",
			"(defconcept X (some A (gt (number 5))))(defconcept Y (all A (lt (number 3))))(defconcept Q (and X Y))", false},
		{"named parts with a functional role",
			"(functional A)(defconcept X (some A (number 5)))(defconcept Y (some A (number 7)))(defconcept Q (and X Y))",
			false},
		{"named parts that agree",
			"(functional A)(defconcept X (some A (number 5)))(defconcept Y (some A (le (number 7))))(defconcept Q (and X Y))",
			true},
	};
	for (const KernelCase& c : cases)
	{
		// The declarations of both roles are put in front of each case, and every case gets a
		// kernel of its own, so axioms such as (functional A) do not carry over.
		DataKB kb(std::string(roles) + c.kb);
		EXPECT_EQ(kb.sat("Q"), c.sat) << c.name;
	}
}

// Subsumption between classes defined by data ranges goes the same way, both
// asked directly and read from the classified taxonomy.
TEST(DataReasoning, SubsumptionOfDataRestrictions)
{
	// The first round asks with nothing classified beforehand, the second after classifyKB(). Both
	// have to give the same answers.
	for (bool classifyFirst : {false, true})
	{
		// A value above 10 is also above 0, so Big is below Pos, while 5 shows that the converse
		// fails. Ten has the value 10, which is above 0 but not above 10, so it is below Pos and
		// not below Big. Odd would need an integer between 10 and 11; having no instances, it is
		// below every concept, Ten included.
		DataKB kb("(defdatarole A)(defconcept Big (some A (gt (number 10))))(defconcept Pos (some A (gt (number 0))))"
				  "(defconcept Ten (some A (number 10)))(defconcept Odd (and Big (all A (lt (number 11)))))");
		if (classifyFirst)
			kb.kernel.classifyKB();
		const struct
		{
			const char *sub, *sup;
			bool expected;
		} cases[] = {
			{"Big", "Pos", true}, {"Pos", "Big", false}, {"Ten", "Pos", true}, {"Ten", "Big", false},
			{"Odd", "Ten", true},	// nothing is above 10 and below 11
		};
		for (const auto& c : cases)
		{
			std::unique_ptr<DLTree> sub(kb.kernel.ensureConceptName(c.sub));
			std::unique_ptr<DLTree> sup(kb.kernel.ensureConceptName(c.sup));
			// Starts as the opposite of the expected answer, so a call that succeeds without
			// writing a result cannot pass.
			bool answer = !c.expected;
			ASSERT_FALSE(kb.kernel.isSubsumedBy(sub.get(), sup.get(), answer));
			EXPECT_EQ(answer, c.expected) << c.sub << " [= " << c.sup << (classifyFirst ? " (classified)" : "");
		}
		EXPECT_FALSE(kb.sat("Odd"));
	}
}

// Distinct values from finite ranges are counted, and disjunctions of data
// ranges are decided: each case worked out by hand.
TEST(DataReasoning, FiniteRangesAndDisjunctionsAreDecided)
{
	// An at-least n needs n different values from the range. [1,2] has two, so 2 works and 3 does
	// not; taking out 2 leaves only 1. Booleans have two values, and a byte above 126 can only be
	// 127. The two float zeros count as different values, so an at-most 1 cannot join them, while
	// integer 1 and decimal 1.0 are one value and can meet. The text 1.5 denotes no integer, which
	// leaves its node without any value. Integers and reals differ here too: [1,2] is soon used
	// up, but five reals fit strictly between 1.0 and 2.0.
	const KernelCase cases[] = {
		{"two nodes of one value", "(defdatarole A)(defconcept Q (atleast 2 A (number 5)))", false},
		{"three integers of [1,2]", "(defdatarole A)(defconcept Q (and (atleast 3 A) (all A (in-range (number 1) (number 2)))))",
			false},
		{"two integers of [1,2]", "(defdatarole A)(defconcept Q (and (atleast 2 A) (all A (in-range (number 1) (number 2)))))",
			true},
		{"two integers of [1,2] but not 2",
			"(defdatarole A)(defconcept Q (and (atleast 2 A) (all A (and (in-range (number 1) (number 2)) (not (number 2))))))",
			false},
		{"a disjunction of values", "(defdatarole A)(defconcept Q (some A (or (number 1) (number 2))))", true},
		{"a disjunction of values, both excluded",
			"(defdatarole A)(defconcept Q (and (some A (or (number 1) (number 2))) (all A (gt (number 2)))))", false},
		{"two nodes from a two-value disjunction",
			"(defdatarole A)(defconcept Q (and (atleast 2 A) (all A (or (number 1) (number 2)))))", true},
		{"three nodes from a two-value disjunction",
			"(defdatarole A)(defconcept Q (and (atleast 3 A) (all A (or (number 1) (number 2)))))", false},
		{"an integer and a real are one value",
			"(defdatarole A)(defconcept Q (and (some A (number 1)) (all A (real 1.0))))", true},
		{"reals between integers", "(defdatarole A)(defconcept Q (and (atleast 5 A) (all A (between (real 1.0) (real 2.0)))))",
			true},
		// the datatype map: (datatype IRI [TEXT]) and (restrict DATATYPE FACET VALUE ...)
		{"three booleans", "(defdatarole A)(defconcept Q (atleast 3 A (datatype xsd:boolean)))", false},
		{"the two zeros of float",
			"(defdatarole A)(defconcept Q (and (some A (datatype xsd:float \"0\")) (some A (datatype xsd:float \"-0\")) "
			"(atmost 1 A)))",
			false},
		{"1 and 1.0", "(defdatarole A)(defconcept Q (and (some A (datatype xsd:integer 1)) (all A (datatype xsd:decimal 1.0))))",
			true},
		{"a text outside the lexical space", "(defdatarole A)(defconcept Q (some A (datatype xsd:integer 1.5)))", false},
		{"two strings of length 1",
			"(defdatarole A)(defconcept Q (atleast 2 A (restrict (datatype xsd:string) length (number 1))))", true},
		{"two strings of length 0",
			"(defdatarole A)(defconcept Q (atleast 2 A (restrict (datatype xsd:string) maxLength (number 0))))", false},
		{"the bytes above 126",
			"(defdatarole A)(defconcept Q (atleast 2 A (restrict (datatype xsd:byte) minExclusive (number 126))))", false},
	};
	for (const KernelCase& c : cases)
	{
		DataKB kb(c.kb);
		EXPECT_EQ(kb.sat("Q"), c.sat) << c.name;
	}
}

// Values made for one query after another: the sets the tester computed for
// one query's data vertices must not answer for the next one's, which may
// take the same vertex indices.
TEST(DataReasoning, QueriesOneAfterAnotherKeepTheirOwnValues)
{
	DataKB kb("(defdatarole A)(defconcept X *TOP*)");
	// Classified up front, so the queries below run one after another on the same finished
	// knowledge base.
	kb.kernel.classifyKB();
	DataTypeCenter* center = kb.kernel.getDataTypeCenter();
	// Builds "some A with this value". The type tree serves only to look up the value and is freed
	// here; the role and value trees go into the returned expression, which the caller owns.
	auto someValue = [&](const char* text) {
		std::unique_ptr<DLTree> type(center->getNumberType());
		return ReasoningKernel::ComplexExpression(EXISTS, 0, kb.kernel.ensureDataRoleName("A"),
			center->getDataValue(text, type.get()));
	};
	// Builds "all A at least this number". The facet takes its bound from a separate value tree
	// that is freed on return, while expr itself becomes part of the result.
	auto onlyFrom = [&](const char* text) {
		std::unique_ptr<DLTree> type(center->getNumberType());
		std::unique_ptr<DLTree> bound(center->getDataValue(text, type.get()));
		DLTree* expr = center->getDataExpr(type.get());
		center->applyFacet(expr, center->getMinInclusiveFacet(bound.get()));
		return ReasoningKernel::ComplexExpression(FORALL, 0, kb.kernel.ensureDataRoleName("A"), expr);
	};
	// Answers alternate so that a set kept from one query would spoil a later one: -1 is below 0
	// and fails, then 3 and 0 pass with the same bound. The last row repeats the first to see that
	// the queries in between have not changed its answer.
	const struct
	{
		const char *value, *from;
		bool sat;
	} cases[] = {{"-1", "0", false}, {"3", "0", true}, {"0", "0", true}, {"5", "6", false}, {"6", "6", true},
		{"-1", "0", false}};
	for (const auto& c : cases)
	{
		// Both halves become subtrees of the conjunction, so freeing q at the end of each round
		// releases the whole query before the next one is made.
		std::unique_ptr<DLTree> q(ReasoningKernel::SimpleExpression(AND, someValue(c.value), onlyFrom(c.from)));
		bool answer = !c.sat;
		ASSERT_FALSE(kb.kernel.isSatisfiable(q.get(), answer));
		EXPECT_EQ(answer, c.sat) << c.value << " from " << c.from;
	}
}

// Several data nodes over an unbounded datatype always find distinct values.
TEST(DataReasoning, DistinctValuesOfAnUnboundedRange)
{
	// Above 5 there are always more integers, for instance 6, 7 and 8 for the three nodes of Q.
	// Strings do not run out either, so in P two nodes over the plain datatype find different
	// values.
	DataKB kb("(defdatarole A)(defconcept Q (and (atleast 3 A (gt (number 5))) (all A (number))))"
			  "(defconcept P (and (atleast 2 A) (all A (string))))");
	EXPECT_TRUE(kb.sat("Q"));
	EXPECT_TRUE(kb.sat("P"));
}

} // namespace

// One name as an object and as a data role. Registered by kind (as the OWL
// front ends do) the two are apart: the object role d relates nothing, and
// still some element has a d-data value. Registered by name alone (the Lisp
// syntax names data roles in every role position) it is one role: nothing
// having an e-successor leaves no e-data value either.
TEST(DataReasoning, ObjectAndDataRoleOfOneName)
{
	ReasoningKernel kernel;
	kernel.newKB();
	DataTypeCenter* center = kernel.getDataTypeCenter();
	// Both trees end up inside the returned expression. The same helper serves object and data
	// roles; only the role tree passed in decides the kind.
	auto some = [](DLTree* role, DLTree* filler) { return ReasoningKernel::ComplexExpression(EXISTS, 0, role, filler); };
	// States that anything with a d-successor is in BOTTOM, which empties the object role d. Like
	// the queries, impliesConcepts() returns true on failure, hence ASSERT_FALSE; without this
	// axiom the second query below would mean nothing.
	ASSERT_FALSE(kernel.impliesConcepts(some(kernel.ensureObjectPropertyName("d"), ReasoningKernel::Top()),
		ReasoningKernel::Bottom()));
	// The temporary owner frees the tree at once; only the registration matters. It has to come
	// before ensureRoleName("e") on the next line, which then finds the data role under that name
	// instead of making another role.
	std::unique_ptr<DLTree>(kernel.ensureDataRoleName("e"));	// registers e as a data role
	ASSERT_FALSE(kernel.impliesConcepts(some(kernel.ensureRoleName("e"), center->getNumberType()),
		ReasoningKernel::Bottom()));
	// The queries are built after both axioms and freed one by one in the loop. The first two
	// differ only in the kind under which d is named, and so must their answers: the empty object
	// role leaves the data role usable. The third uses the data role e that the second axiom has
	// emptied.
	const struct
	{
		const char* what;
		DLTree* query;
		bool sat;
	} cases[] = {
		{ "a d-data value", some(kernel.ensureDataPropertyName("d"), center->getNumberType()), true },
		{ "a d-successor", some(kernel.ensureObjectPropertyName("d"), ReasoningKernel::Top()), false },
		{ "an e-data value", some(kernel.ensureDataRoleName("e"), center->getNumberType()), false },
	};
	for (const auto& c : cases)
	{
		std::unique_ptr<DLTree> q(c.query);
		bool answer = !c.sat;
		ASSERT_FALSE(kernel.isSatisfiable(q.get(), answer)) << c.what;
		EXPECT_EQ(answer, c.sat) << c.what;
	}
}
