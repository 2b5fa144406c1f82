// Option values, the option set, the kernel's option table and the printed
// default configuration.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "configure.h"
#include "globaldef.h"
#include "ifOptions.h"
#include "kernelOptions.h"

namespace {

// Returns the option names in the order they were printed. From ";--- Option 'mid': integer ---"
// it takes the text between the mark's closing quote and the next one, here mid, so a name that
// itself held a quote would come out cut short.
std::vector<std::string> printedOptionNames(const std::string& text)
{
	std::vector<std::string> names;
	// The leading ";--- " belongs to the mark because a description may quote its option too:
	// dumpQuery's line reads ";* Option 'dumpQuery' dumps", and a search for "Option '" alone
	// would list that name twice.
	const std::string mark = ";--- Option '";
	for (size_t p = text.find(mark); p != std::string::npos; p = text.find(mark, p + 1))
	{
		const size_t start = p + mark.size();
		names.push_back(text.substr(start, text.find('\'', start) - start));
	}
	return names;
}

int loadText(Configuration& conf, const std::string& text)
{
	std::istringstream in(text);
	return conf.Load(in);
}

// The fixed text that printConfig writes before the [Tuning] section. Two tests compare against it
// character by character, so a changed blank line or space there shows up in both.
const char* const loggingPreamble =
	"[LeveLogger]\n\n;--- Logging file name\n file = reasoning.log\n"
	";--- Logging level (the less level you give, the less information will be logged)\n"
	" allowedLevel = 0\n\n";

} // namespace

TEST(Option, BooleanSpellings)
{
	struct Case { const char* text; bool fails; bool value; };
	const Case table[] = {
		{ "1", false, true }, { "on", false, true }, { "yes", false, true }, { "true", false, true },
		{ "0", false, false }, { "off", false, false }, { "no", false, false }, { "false", false, false },
		{ "Yes", true, false }, { "TRUE", true, false }, { " on", true, false }, { "on ", true, false },
		{ "", true, false }, { "2", true, false },
	};
	// Running each spelling from both starting values tells a rejected text from one read as
	// false: "Yes" must leave true as true and false as false, while "off" must give false from
	// either start. The value column of a failing row is not read.
	for (const Case& c : table)
		for (bool start : { false, true })
		{
			ifOption o("b", "", ifOption::iotBool, start ? "true" : "false");
			// setAValue answers true when it refuses the text, which is why the column is called
			// fails.
			EXPECT_EQ(o.setAValue(c.text), c.fails) << '"' << c.text << '"';
			EXPECT_EQ(o.getBool(), c.fails ? start : c.value) << '"' << c.text << '"';
		}
}

TEST(Option, IntegerAndText)
{
	struct Case { const char* text; bool fails; int value; };
	// A leading digit is required and what follows the digits is ignored: "12abc" gives 12, but "
	// 4", "+4" and "-3" are refused. 2147483647 is the largest 32-bit int; a number beyond it is
	// refused rather than wrapped. Refused rows expect 5, the default the option started with.
	const Case table[] = {
		{ "7x", false, 7 }, { "12abc", false, 12 }, { "0", false, 0 }, { "2147483647", false, 2147483647 },
		{ "-3", true, 5 }, { "", true, 5 }, { " 4", true, 5 }, { "+4", true, 5 }, { "99999999999", true, 5 },
	};
	for (const Case& c : table)
	{
		ifOption o("i", "", ifOption::iotInteger, "5");
		EXPECT_EQ(o.setAValue(c.text), c.fails) << c.text;
		EXPECT_EQ(o.getInteger(), c.value) << c.text;
	}
	ifOption t("t", "", ifOption::iotText, "abc");
	EXPECT_EQ(t.getText(), "abc");
	// Empty text is a proper value for a text option, unlike for the boolean and integer ones
	// above.
	EXPECT_FALSE(t.setAValue(""));
	EXPECT_EQ(t.getText(), "");
}

TEST(Option, UnparsableDefaultLeavesTheZeroValue)
{
	// A default that does not parse raises no error in the constructor. The option reads as false
	// or 0, and the default text is still kept as it was given.
	ifOption b("b", "", ifOption::iotBool, "maybe");
	ifOption i("i", "", ifOption::iotInteger, "x");
	EXPECT_FALSE(b.getBool());
	EXPECT_EQ(i.getInteger(), 0);
	EXPECT_EQ(b.getDefaultValue(), "maybe");
}

TEST(OptionSet, RegistrationAndTypedReading)
{
	ifOptionSet set;
	EXPECT_FALSE(set.RegisterOption("flag", "first", ifOption::iotBool, "on"));
	// True means refused: the name is taken, even though the type differs. The first registration
	// stays in force, as its description shows below, and "Flag" counts as another name because
	// case matters.
	EXPECT_TRUE(set.RegisterOption("flag", "second", ifOption::iotText, "x"));
	EXPECT_FALSE(set.RegisterOption("Flag", "other case", ifOption::iotText, "x"));
	EXPECT_EQ(set.size(), 2u);
	EXPECT_EQ(set.locateOption("flag")->getDescription(), "first");
	EXPECT_EQ(set.locateOption("nothing"), nullptr);
	EXPECT_TRUE(set.getBool("flag"));
	EXPECT_EQ(set.getText("Flag"), "x");

	// Each call must throw, either because the name is unknown or because the getter does not fit
	// the option's type. The message has to contain the text of the broken condition, so rewording
	// a condition in the option code breaks this table.
	struct Case { std::function<void()> call; const char* condition; };
	const Case table[] = {
		{ [&] { set.getBool("missing"); }, "p != NULL" },
		{ [&] { set.getText("missing"); }, "p != NULL" },
		{ [&] { set.getBool("Flag"); }, "type == iotBool" },
		{ [&] { set.getText("flag"); }, "type == iotText" },
	};
	for (const Case& c : table)
	{
		try
		{
			c.call();
			ADD_FAILURE() << "no exception for " << c.condition;
		}
		catch (const EKerrowAssert& e)
		{
			EXPECT_NE(std::string(e.what()).find(c.condition), std::string::npos) << e.what();
		}
	}
}

TEST(OptionSet, PrintedConfiguration)
{
	ifOptionSet set;
	set.RegisterOption("zeta", "Z desc", ifOption::iotBool, "yes");
	set.RegisterOption("Alpha", "A desc", ifOption::iotText, "x");
	// The default is printed as written, '12abc', while the line beneath shows the value parsed
	// from it, 12. In the same way zeta's 'yes' is printed as 1.
	set.RegisterOption("mid", "M", ifOption::iotInteger, "12abc");
	std::ostringstream o;
	set.printConfig(o);
	const std::string expected = std::string(loggingPreamble) + "\n[Tuning]\n"
		"\n;---\n;--- Option 'Alpha': text ---\n;---\n;* A desc\n;* Default value: 'x'\n\n; Alpha = x\n"
		"\n;---\n;--- Option 'mid': integer ---\n;---\n;* M\n;* Default value: '12abc'\n\n; mid = 12\n"
		"\n;---\n;--- Option 'zeta': boolean ---\n;---\n;* Z desc\n;* Default value: 'yes'\n\n; zeta = 1\n"
		"\n";
	EXPECT_EQ(o.str(), expected);
}

TEST(OptionSet, ReadingASection)
{
	ifOptionSet set;
	set.RegisterOption("a", "", ifOption::iotText, "a0");
	set.RegisterOption("b", "", ifOption::iotBool, "false");
	set.RegisterOption("c", "", ifOption::iotText, "c0");
	Configuration conf;
	// Only Bad holds a value that does not parse. Tuning has just an unknown key, which is no
	// error, and Good leaves out a, which then keeps its value. The steps below share one set, so
	// each starts from what the one before left behind.
	ASSERT_EQ(loadText(conf, "[Tuning]\nunknown = 1\n[Good]\nc = c1\nb = on\n[Bad]\na = a2\nb = perhaps\nc = c2\n"), 0);

	EXPECT_TRUE(set.initByConfigure(conf, "Missing"));
	EXPECT_EQ(set.getText("a"), "a0");

	EXPECT_FALSE(set.initByConfigure(conf, "Tuning"));	// names none of the options
	EXPECT_EQ(set.getText("a"), "a0");
	EXPECT_FALSE(set.getBool("b"));

	EXPECT_FALSE(set.initByConfigure(conf, "Good"));
	EXPECT_TRUE(set.getBool("b"));
	EXPECT_EQ(set.getText("c"), "c1");

	// stops at b: a (before it) is taken, c (after it) is not
	EXPECT_TRUE(set.initByConfigure(conf, "Bad"));
	EXPECT_EQ(set.getText("a"), "a2");
	EXPECT_TRUE(set.getBool("b"));
	EXPECT_EQ(set.getText("c"), "c1");
}

TEST(KernelOptions, TableAndDefaults)
{
	ifOptionSet set;
	registerKernelOptions(set);
	// The four groups checked below add up to the same 21: 12 booleans, 5 texts, 2 limits of 0 and
	// 2 other integers. A new option needs a line in one of them and in order, which the last loop
	// indexes without a bound of its own.
	ASSERT_EQ(set.size(), 21u);
	ASSERT_EQ(kernelOptionsCount(), 21u);
	const std::pair<const char*, bool> booleans[] = {
		{ "useAllNames", true }, { "useRelevantOnly", false }, { "useRangeDomain", true },
		{ "alwaysPreferEquals", true }, { "usePrecompletion", false }, { "useSemanticBranching", true },
		{ "useBackjumping", true }, { "useLazyBlocking", true }, { "dumpQuery", false },
		{ "useDagCache", false }, { "useCompletelyDefined", true }, { "useELSaturation", true },
	};
	for (auto [name, value] : booleans)
		EXPECT_EQ(set.getBool(name), value) << name;
	const std::pair<const char*, const char*> texts[] = {
		{ "absorptionFlags", "ceSRC" }, { "orSortSub", "0" }, { "orSortSat", "0" },
		{ "IAOEFLG", "1263005" }, { "IAOEFLGsat", "0" },
	};
	for (auto [name, value] : texts)
		EXPECT_EQ(set.getText(name), value) << name;
	// no time-out and no memory budget unless asked for
	for (const char* name : { "timeout", "memoryLimit" })
		EXPECT_EQ(set.getInteger(name), 0) << name;
	EXPECT_EQ(set.getInteger("threads"), 1);
	EXPECT_EQ(set.getInteger("parallelEntryMicros"), 300);

	// registration order is the table's
	const char* order[] = { "useAllNames", "useRelevantOnly", "useRangeDomain", "absorptionFlags",
		"alwaysPreferEquals", "usePrecompletion", "orSortSub", "orSortSat", "IAOEFLG", "IAOEFLGsat",
		"useSemanticBranching", "useBackjumping", "useLazyBlocking", "dumpQuery", "useDagCache",
		"useCompletelyDefined", "timeout", "memoryLimit", "threads", "useELSaturation", "parallelEntryMicros" };
	size_t i = 0;
	for (const KernelOptionInfo* p = kernelOptionsBegin(); p != kernelOptionsEnd(); ++p, ++i)
		EXPECT_STREQ(p->name, order[i]);
}

TEST(KernelOptions, RegisteringTwiceFails)
{
	ifOptionSet set;
	// The first call fills the set and the second meets names already there. registerKernelOptions
	// turns that same failure into an exception.
	EXPECT_FALSE(tryRegisterKernelOptions(set));
	EXPECT_TRUE(tryRegisterKernelOptions(set));
	try
	{
		registerKernelOptions(set);
		FAIL() << "no exception";
	}
	catch (const EKerrow& e)
	{
		EXPECT_STREQ(e.what(), "Cannot init options");
	}
}

TEST(KernelOptions, DefaultConfigurationText)
{
	ifOptionSet set;
	registerKernelOptions(set);
	std::ostringstream o;
	set.printConfig(o);
	const std::string text = o.str();
	// rfind with position 0 can match only at the very start, so this is a prefix test.
	EXPECT_EQ(text.rfind(std::string(loggingPreamble) + "\n[Tuning]\n", 0), 0u);
	// Names are sorted by character code, so the capitals of IAOEFLG come before absorptionFlags.
	EXPECT_EQ(printedOptionNames(text), (std::vector<std::string>{ "IAOEFLG", "IAOEFLGsat", "absorptionFlags",
		"alwaysPreferEquals", "dumpQuery", "memoryLimit", "orSortSat", "orSortSub", "parallelEntryMicros", "threads", "timeout",
		"useAllNames", "useBackjumping",
		"useCompletelyDefined", "useDagCache", "useELSaturation", "useLazyBlocking", "usePrecompletion",
		"useRangeDomain", "useRelevantOnly", "useSemanticBranching" }));
	EXPECT_NE(text.find("\n;---\n;--- Option 'dumpQuery': boolean ---\n;---\n;* Option 'dumpQuery' dumps "
		"sub-TBox relevant to given satisfiability/subsumption query.\n;* Default value: 'false'\n\n"
		"; dumpQuery = 0\n"), std::string::npos);
	EXPECT_NE(text.find("\n;* Default value: '1263005'\n\n; IAOEFLG = 1263005\n"), std::string::npos);
	EXPECT_EQ(text.substr(text.size() - 2), "\n\n");	// the last block's line end, then one more
}

TEST(KernelOptions, ConfiguredValueShowsBesideTheDefault)
{
	ifOptionSet set;
	registerKernelOptions(set);
	Configuration conf;
	ASSERT_EQ(loadText(conf, "[Tuning]\nuseAllNames = off\nabsorptionFlags = nrSCR\n"), 0);
	ASSERT_FALSE(set.initByConfigure(conf, "Tuning"));
	std::ostringstream o;
	set.printConfig(o);
	EXPECT_NE(o.str().find(";* Default value: 'true'\n\n; useAllNames = 0\n"), std::string::npos);
	EXPECT_NE(o.str().find(";* Default value: 'ceSRC'\n\n; absorptionFlags = nrSCR\n"), std::string::npos);
}

TEST(KernelOptions, ABadValueStopsReadingInNameOrder)
{
	ifOptionSet set;
	registerKernelOptions(set);
	Configuration conf;
	// Options are read in name order, not in the order of the text: IAOEFLG, alwaysPreferEquals,
	// dumpQuery, useAllNames. The first two are therefore taken although they stand after the bad
	// line, and useAllNames is not although it stands before it.
	ASSERT_EQ(loadText(conf, "[Tuning]\nuseAllNames = false\ndumpQuery = sometimes\nIAOEFLG = 1234567\n"
							 "alwaysPreferEquals = no\n"), 0);
	EXPECT_TRUE(set.initByConfigure(conf, "Tuning"));
	EXPECT_EQ(set.getText("IAOEFLG"), "1234567");
	EXPECT_FALSE(set.getBool("alwaysPreferEquals"));
	EXPECT_FALSE(set.getBool("dumpQuery"));
	EXPECT_TRUE(set.getBool("useAllNames"));	// sorts after dumpQuery: untouched
}
