// The datatype registry: values, expressions, facets and their intervals.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "DataTypeCenter.h"
#include "globaldef.h"
#include "tNECollection.h"

namespace {

// Exercises a datatype registry end to end: text becomes a registered entry, expressions collect
// bounds, and bounds of a foreign datatype are refused. value() turns text into an entry whose
// type, comparable value and facet the tests then inspect, while printed() turns an interval into
// text for comparison. gtest builds a new fixture for each test, so values registered or locks set
// in one test do not reach the next.
struct DataFixture : ::testing::Test
{
	// Declared first and so destroyed last: the trees below are released while the center still
	// exists.
	DataTypeCenter center;
	std::unique_ptr<DLTree> number{center.getNumberType()};
	std::unique_ptr<DLTree> string{center.getStringType()};
	std::unique_ptr<DLTree> real{center.getRealType()};

	// The leaf tree is freed on return, yet callers go on using the entry, so the entry has to
	// outlive the tree that wrapped it. An exception from getDataValue passes straight to the
	// caller, which the refusal tests rely on.
	TDataEntry* value(const std::string& text, const DLTree* type)
	{
		std::unique_ptr<DLTree> leaf(center.getDataValue(text, type));
		return DataTypeCenter::unwrap(leaf.get());
	}

	// One string shows both bounds and their kind: "{,}" has no bound, "[5,}" an inclusive minimum
	// only, "(5,10]" an exclusive minimum and an inclusive maximum.
	std::string printed(const TDataInterval& i)
	{
		std::ostringstream o;
		i.Print(o);
		return o.str();
	}
};

} // namespace

TEST_F(DataFixture, ThreeDatatypesInOrder)
{
	EXPECT_STREQ(center.getNumberDataType()->getName(), "Number");
	EXPECT_STREQ(center.getStringDataType()->getName(), "String");
	EXPECT_STREQ(center.getRealDataType()->getName(), "Real");
	EXPECT_EQ(center.getTypeByName("Real"), center.getRealDataType());
	// Lookup by name is case-sensitive, and an unknown name gives null instead of an exception.
	EXPECT_EQ(center.getTypeByName("real"), nullptr);
	TDataEntry* numberEntry = DataTypeCenter::unwrap(number.get());
	EXPECT_TRUE(numberEntry->isBasicDataType());
	EXPECT_EQ(center.getTypeBySample(numberEntry), center.getNumberDataType());
}

TEST_F(DataFixture, SameTextIsSameValue)
{
	TDataEntry* first = value("17", number.get());
	TDataEntry* second = value("17", number.get());
	// Pointers are compared, so this demands one shared entry and not merely equal contents.
	EXPECT_EQ(first, second);
	EXPECT_TRUE(first->isDataValue());
	EXPECT_EQ(first->getType(), center.getNumberDataType()->getType());
	EXPECT_EQ(first->getComp().getType(), ComparableDT::vkInteger);
	EXPECT_EQ(first->getComp().getLongValue(), 17);
	// the same text in another datatype is another entry
	EXPECT_NE(value("17", string.get()), first);
}

TEST_F(DataFixture, IntegerTextsParseAsAtoiWithinSixtyFourBits)
{
	struct Case { const char* text; std::int64_t expected; };
	// Leading blanks and a sign are accepted, parsing stops at the first character that is not a
	// digit, and a text without leading digits gives 0. So "12abc" yields 12 and "abc" yields 0.
	const Case cases[] = {
		{"abc", 0},
		{"", 0},
		{"12abc", 12},
		{"  -5", -5},
		{"+8", 8},
		{"3000000000", 3000000000LL},	// wraps in 32 bits
		{"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
		{"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
	};
	for (const Case& c : cases)
		EXPECT_EQ(value(c.text, number.get())->getComp().getLongValue(), c.expected) << c.text;
}

TEST_F(DataFixture, IntegersBeyondSixtyFourBitsAreRefused)
{
	// The first two texts lie exactly one step outside the range, at 2^63 and -2^63 - 1; the third
	// is too large by many digits.
	for (const char* text : {"9223372036854775808", "-9223372036854775809", "99999999999999999999999"})
	{
		EXPECT_THROW(value(text, number.get()), EKerrow) << text;
		// nothing half-made stays behind
		EXPECT_EQ(center.getNumberDataType()->find(text), nullptr) << text;
	}
	// as a string the same text is fine
	EXPECT_EQ(value("99999999999999999999999", string.get())->getComp().getStrValue(), "99999999999999999999999");
}

TEST_F(DataFixture, RealsAndStringsTakeTheirValueFromTheName)
{
	EXPECT_FLOAT_EQ(value("2.5", real.get())->getComp().getFloatValue(), 2.5f);
	EXPECT_EQ(value("2.5", real.get())->getComp().getType(), ComparableDT::vkFloat);
	EXPECT_EQ(value("abc", string.get())->getComp().getStrValue(), "abc");
}

TEST_F(DataFixture, ConstantTypeMeansString)
{
	std::unique_ptr<DLTree> top(createTop());
	TDataEntry* v = value("hello", top.get());
	EXPECT_EQ(v->getType(), center.getStringDataType()->getType());
	EXPECT_EQ(v->getComp().getType(), ComparableDT::vkString);
}

TEST_F(DataFixture, LockedDatatypeRefusesNewValuesWithItsName)
{
	// Registered before the lock, so the same request under the lock finds an existing entry. Only
	// new names are refused.
	value("1", number.get());
	center.getNumberDataType()->setLocked(true);
	EXPECT_NO_THROW(value("1", number.get()));
	// A try block instead of EXPECT_THROW, because the name and kind carried by the exception are
	// checked too.
	try
	{
		value("2", number.get());
		ADD_FAILURE() << "new value accepted while locked";
	}
	catch (const CantRegName& e)
	{
		EXPECT_EQ(e.getName(), "2");
		EXPECT_EQ(e.getKind(), "Number");
	}
	center.setLocked(true);	// never locks
	center.setLocked(false);
	EXPECT_NO_THROW(value("2", number.get()));
}

TEST_F(DataFixture, EachExpressionIsNew)
{
	std::unique_ptr<DLTree> a(center.getDataExpr(number.get())), b(center.getDataExpr(number.get()));
	TDataEntry* ea = DataTypeCenter::unwrap(a.get());
	TDataEntry* eb = DataTypeCenter::unwrap(b.get());
	// Unlike values, expressions must not be shared: each gathers its own bounds, and narrowing
	// one would otherwise narrow the other. The common name "expr" cannot tell them apart.
	EXPECT_NE(ea, eb);
	EXPECT_STREQ(ea->getName(), "expr");
	EXPECT_EQ(ea->getType(), center.getNumberDataType()->getType());
	EXPECT_FALSE(ea->isDataExpr());	// no bound yet
}

TEST_F(DataFixture, BoundsOnlyTighten)
{
	TDataEntry* three = value("3", number.get());
	TDataEntry* five = value("5", number.get());
	TDataEntry* ten = value("10", number.get());
	TDataEntry* twelve = value("12", number.get());

	struct Step { bool isMin; bool excl; TDataEntry* v; bool changed; const char* after; };
	// The steps act on one interval in turn, so their order matters. With the minimum at exclusive
	// 5, both inclusive 5 and 3 would admit more values and are ignored; likewise a maximum of 12
	// after 10.
	const Step steps[] = {
		{true, false, five, true, "[5,}"},
		{true, true, five, true, "(5,}"},	// 5 exclusive is tighter
		{true, false, five, false, "(5,}"},	// inclusive again is looser
		{true, false, three, false, "(5,}"},
		{false, false, ten, true, "(5,10]"},
		{false, false, twelve, false, "(5,10]"},
		{false, true, ten, true, "(5,10)"},
	};
	TDataInterval i;
	EXPECT_EQ(printed(i), "{,}");
	for (const Step& s : steps)
	{
		// update() reports whether the bound moved. A rejected bound must return false and also
		// leave the printed interval as it was.
		EXPECT_EQ(i.update(s.isMin, s.excl, s.v), s.changed) << s.after;
		EXPECT_EQ(printed(i), s.after);
	}
}

TEST_F(DataFixture, FacetsNarrowExpressions)
{
	std::unique_ptr<DLTree> expr(center.getDataExpr(number.get()));
	std::unique_ptr<DLTree> five(center.getDataValue("5", number.get()));
	std::unique_ptr<DLTree> nine(center.getDataValue("9", number.get()));

	// applyFacet returns the very tree it was given, so expr still owns it and the result must not
	// be freed separately.
	EXPECT_EQ(center.applyFacet(expr.get(), center.getMinExclusiveFacet(five.get())), expr.get());
	center.applyFacet(expr.get(), center.getMaxInclusiveFacet(nine.get()));
	TDataEntry* e = DataTypeCenter::unwrap(expr.get());
	EXPECT_TRUE(e->isDataExpr());
	EXPECT_EQ(printed(e->getFacet()), "(5,9]");

	// narrowing by another expression's facet
	std::unique_ptr<DLTree> other(center.getDataExpr(number.get()));
	center.applyFacet(other.get(), center.getMaxExclusiveFacet(nine.get()));
	// The other expression has only a maximum, exclusive 9. It tightens "9]" to "9)" and leaves
	// the minimum of 5 alone.
	center.applyFacet(expr.get(), other.get());
	EXPECT_EQ(printed(e->getFacet()), "(5,9)");
	// This is the center's getFacet, not the entry's: the entry's interval has just printed as
	// "(5,9)", while the one returned here is empty.
	TDataInterval* empty = center.getFacet(expr.get());
	EXPECT_TRUE(empty->empty());
}

TEST_F(DataFixture, FacetOfAnotherDatatypeIsRefused)
{
	std::unique_ptr<DLTree> intExpr(center.getDataExpr(number.get()));
	std::unique_ptr<DLTree> realBound(center.getDataValue("2.5", real.get()));
	EXPECT_THROW(center.applyFacet(intExpr.get(), center.getMinInclusiveFacet(realBound.get())), EKerrow);
	// A refused facet must leave the expression untouched, with no bound taken over before the
	// type check fails.
	EXPECT_TRUE(DataTypeCenter::unwrap(intExpr.get())->getFacet().empty());

	std::unique_ptr<DLTree> realExpr(center.getDataExpr(real.get()));
	center.applyFacet(realExpr.get(), center.getMinInclusiveFacet(realBound.get()));
	// The datatype check also holds when the bound comes from another expression instead of a
	// single value.
	EXPECT_THROW(center.applyFacet(intExpr.get(), realExpr.get()), EKerrow);
	// Target and source may be the same expression, so applying a facet has to cope with reading
	// the interval it updates.
	EXPECT_NO_THROW(center.applyFacet(realExpr.get(), realExpr.get()));
}

// facets other than bounds, by name, as the bridge's facet natives make them
TEST_F(DataFixture, NamedFacetsNarrowExpressions)
{
	std::unique_ptr<DLTree> str(center.getBuiltInDataType("http://www.w3.org/2001/XMLSchema#string"));
	std::unique_ptr<DLTree> one(center.getDataValue("1", number.get()));
	std::unique_ptr<DLTree> expr(center.getDataExpr(str.get()));
	// A named facet restricts the set from getValues(): with length 1, "a" belongs and "ab" does
	// not. It makes the entry a data expression although no minimum or maximum was given.
	center.applyFacet(expr.get(), center.getNamedFacet("length", one.get()));
	const TDataEntry* e = DataTypeCenter::unwrap(expr.get());
	EXPECT_TRUE(e->isDataExpr());
	EXPECT_TRUE(e->getValues()->contains(DataValue::ofText(ValueSpace::String, "a")));
	EXPECT_FALSE(e->getValues()->contains(DataValue::ofText(ValueSpace::String, "ab")));
	// a facet the datatype does not have
	std::unique_ptr<DLTree> expr2(center.getDataExpr(str.get()));
	EXPECT_THROW(center.applyFacet(expr2.get(), center.getNamedFacet("totalDigits", one.get())), EKerrow);
}

TEST(ComparableDTTest, ValuesOfDifferentKindsDoNotCompare)
{
	ComparableDT one(std::int64_t(1)), two(std::int64_t(2)), text(std::string("a"));
	EXPECT_TRUE(one < two);
	EXPECT_FALSE(two < one);
	EXPECT_TRUE(one == ComparableDT(std::int64_t(1)));
	EXPECT_TRUE(ComparableDT(std::string("a")) < ComparableDT(std::string("b")));
	// Comparing a number with a string throws instead of answering false, so callers must know
	// that the kinds match beforehand.
	EXPECT_THROW((void)(one < text), EKerrowAssert);
	// Default-constructed values hold nothing comparable; even equality between two of them
	// throws.
	EXPECT_THROW((void)(ComparableDT() == ComparableDT()), EKerrowAssert);
}
