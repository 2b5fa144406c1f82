// Configuration files: line classes, key lines, sections, result codes, the
// last line without a line end, saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "configure.h"

namespace {

// The path ends in a slash so that file names can be appended directly; used alone it names the
// directory itself, which the test of loading a directory relies on.
const std::string fixtures = std::string(KERROW_SOURCE_DIR) + "/tests/config/";

// The result is 0 for success, 2 for a bad line before any section and 3 for a bad line inside
// one. Code 1, for a source that cannot be read, is seen below only when loading by file name.
int loadText(Configuration& conf, const std::string& text)
{
	std::istringstream in(text);
	return conf.Load(in);
}

/// the value of section/key, or "<absent>"
std::string valueOf(Configuration& conf, const std::string& section, const std::string& key)
{
	// As elsewhere in this class, true means failure. A successful checkValue also selects the
	// element that getValue then reads, so the check must come first.
	return conf.checkValue(section, key) ? "<absent>" : conf.getValue();
}

struct Expect { const char* section; const char* key; const char* value; };

} // namespace

TEST(ConfigLines, Classes)
{
	struct Case { const char* line; bool comment, header; };
	// Leading blanks matter: a blank before ';' or '[' takes the line out of its class, while a
	// line of blanks alone is a comment. Blanks after the closing bracket are allowed. A line in
	// neither class is left to be read as a key line.
	const Case table[] = {
		{ "", true, false }, { ";x", true, false }, { "#x", true, false }, { "//x", true, false },
		{ " \t ", true, false }, { "/x = 1", false, false }, { " ;x", false, false },
		{ "[A]", false, true }, { "[]", false, true }, { "[A] ", false, true }, { " [A]", false, false },
		{ "[", false, false }, { "]", false, false }, { "[A", false, false },
	};
	for (const Case& c : table)
	{
		EXPECT_EQ(isCommentLine(c.line), c.comment) << '"' << c.line << '"';
		EXPECT_EQ(isSectionHeader(c.line), c.header) << '"' << c.line << '"';
	}
}

TEST(ConfigLines, KeyLines)
{
	struct Case { const char* line; bool valid; const char* name; const char* value; };
	// The line is split at its first '=' and both sides are trimmed, so "k == v" gives the value
	// "= v". Blanks inside a name or value stay. A side that is empty after trimming makes the
	// line invalid.
	const Case table[] = {
		{ "k = v", true, "k", "v" },
		{ "  key\t=\tvalue with blanks \t", true, "key", "value with blanks" },
		{ "a=b", true, "a", "b" },
		{ "k = v = w ", true, "k", "v = w" },
		{ "k == v", true, "k", "= v" },
		{ "two words = x", true, "two words", "x" },
		{ "noequals", false, "", "" },
		{ "k =   ", false, "", "" },
		{ "k =", false, "", "" },
		{ "   = v", false, "", "" },
		{ "= v", false, "", "" },
	};
	for (const Case& c : table)
	{
		std::string name, value;
		EXPECT_EQ(splitKeyLine(c.line, name, value), c.valid) << c.line;
		// For an invalid line nothing is expected of the two output strings, so callers should not
		// rely on them.
		if (c.valid)
		{
			EXPECT_EQ(name, c.name) << c.line;
			EXPECT_EQ(value, c.value) << c.line;
		}
	}
}

TEST(ConfigLoad, ResultCodesAndContents)
{
	// This string must outlive the table, which keeps a plain pointer to its characters as an
	// expected value.
	const std::string longLine(1030, 'x');
	struct Case { const char* what; std::string text; int code; size_t sections; std::vector<Expect> expect; };
	// An unclosed header is no header at all, so its code depends on where it stands: "[A" as the
	// first line gives 2 because no section is open yet, and "[B" after "[A]" gives 3. A section
	// that is opened again is continued, so k goes from v to w and the count stays at 2.
	const Case table[] = {
		{ "empty", "", 0, 0, {} },
		{ "comments only", "; c\n# c\n// c\n  \n\n", 0, 0, {} },
		{ "one key", "[A]\nk = v\n", 0, 1, { { "A", "k", "v" } } },
		{ "two equals signs", "[A]\nk = v = w \n", 0, 1, { { "A", "k", "v = w" } } },
		{ "comments between keys", "[A]\nk = 1\n; note\n\nj = 2\n", 0, 1, { { "A", "k", "1" }, { "A", "j", "2" } } },
		{ "merged sections", "[A]\nk = v\n[B]\nx = 1\n[A]\nk = w\nm = 2\n", 0, 2,
		  { { "A", "k", "w" }, { "A", "m", "2" }, { "B", "x", "1" }, { "B", "k", "<absent>" } } },
		{ "names are case-sensitive", "[A]\nKey = 1\n", 0, 1, { { "A", "key", "<absent>" }, { "a", "Key", "<absent>" } } },
		{ "empty section", "[A]\n", 0, 1, { { "A", "k", "<absent>" } } },
		{ "last line without line end", "[Query]\nTBox = kb.lisp", 0, 1, { { "Query", "TBox", "kb.lisp" } } },
		{ "last header without line end", "[A]\nk = v\n[B]", 0, 2, { { "A", "k", "v" } } },
		{ "key before any section", "k = v\n[A]\n", 2, 0, {} },
		{ "header with a trailing blank first", "[Tuning] \nk = v\n", 0, 1, { { "Tuning", "k", "v" } } },
		{ "header with a trailing blank inside", "[A]\n[Tuning] \n", 0, 2, {} },
		{ "line ends CR LF", "[Query]\r\nTBox = kb.lisp\r\nTarget = A\r\n", 0, 1,
		  { { "Query", "TBox", "kb.lisp" }, { "Query", "Target", "A" } } },
		{ "no equals sign", "[A]\nnoequals\n", 3, 1, {} },
		{ "nothing after equals", "[A]\nk =   \n", 3, 1, {} },
		{ "only blanks before equals", "[A]\n   = v\n", 3, 1, {} },
		{ "unclosed header inside", "[A]\n[B\n", 3, 1, {} },
		{ "unclosed header first", "[A\n", 2, 0, {} },
		{ "bad last line without line end", "[A]\nk = v\nbroken", 3, 1, { { "A", "k", "v" } } },
		// lines have no length limit
		{ "long line inside", "[A]\nk = v\nj = " + longLine + "\n", 0, 1, { { "A", "k", "v" }, { "A", "j", longLine.c_str() } } },
		{ "long header first", "[" + longLine + "]\n", 0, 1, {} },
		{ "failed load keeps what was read", "[A]\nk = v\n[B]\nbad\n", 3, 2, { { "A", "k", "v" } } },
	};
	for (const Case& c : table)
	{
		Configuration conf;
		EXPECT_EQ(loadText(conf, c.text), c.code) << c.what;
		EXPECT_EQ(conf.Loaded(), c.code == 0) << c.what;
		// The count is checked after failures too: loading stops at the bad line but does not roll
		// back, so the last case still has both A and B.
		EXPECT_EQ(conf.sectionCount(), c.sections) << c.what;
		for (const Expect& e : c.expect)
			EXPECT_EQ(valueOf(conf, e.section, e.key), e.value) << c.what << ": " << e.section << "/" << e.key;
	}
}

TEST(ConfigLoad, Files)
{
	Configuration conf;
	EXPECT_EQ(conf.Load(fixtures + "does-not-exist.conf"), 1);
	EXPECT_FALSE(conf.Loaded());

	// The same object is loaded again after a failure, and the new result replaces the old one.
	EXPECT_EQ(conf.Load(fixtures + "comments_only.conf"), 0);
	EXPECT_EQ(conf.sectionCount(), 0u);
	EXPECT_EQ(conf.getFileName(), fixtures + "comments_only.conf");

	Configuration driver;
	ASSERT_EQ(driver.Load(fixtures + "no_final_newline.conf"), 0);
	EXPECT_EQ(valueOf(driver, "Query", "TBox"), "kb.lisp");	// the knowledge base is not lost
	EXPECT_EQ(valueOf(driver, "Query", "Target"), "A B");

	Configuration merged;
	ASSERT_EQ(merged.Load(fixtures + "merged_sections.conf"), 0);
	EXPECT_EQ(merged.sectionCount(), 2u);
	EXPECT_EQ(valueOf(merged, "Tuning", "useAllNames"), "on");
	EXPECT_EQ(valueOf(merged, "Tuning", "IAOEFLG"), "1234567");
	EXPECT_EQ(valueOf(merged, "Query", "TBox"), "kb.lisp");

	Configuration blank;
	EXPECT_EQ(blank.Load(fixtures + "header_with_trailing_blank.conf"), 0);
	EXPECT_EQ(valueOf(blank, "Tuning", "useAllNames"), "off");

	Configuration directory;
	EXPECT_EQ(directory.Load(fixtures), 1);
	// A directory gives the same code as a missing file, so only the text of the error tells the
	// two apart.
	EXPECT_EQ(directory.describeError("conf"), "conf: it is a directory");
}

// a failed load says where and why
TEST(ConfigLoad, ErrorsNameTheirLineAndReason)
{
	struct Case { const char* text; const char* description; };
	const Case table[] = {
		{ "k = v\n", "f:1: a section header such as [Query] must come before any key" },
		{ "; note\n[A]\nk = 1\nnoequals\n", "f:4: a key line has the form 'name = value', with a name and a value" },
		{ "[A]\r\nk =\r\n", "f:2: a key line has the form 'name = value', with a name and a value" },
		{ "[A]\n[B\n", "f:2: a section header needs its closing ']'" },
	};
	for (const Case& c : table)
	{
		Configuration conf;
		EXPECT_NE(loadText(conf, c.text), 0) << c.text;
		EXPECT_EQ(conf.describeError("f"), c.description) << c.text;
	}
}

// every key knows the line it was read from, so a bad value can name it;
// comments, blank lines and CR LF ends count as lines, a key set again keeps
// its last line, a key a program sets has none
TEST(ConfigLoad, KeysKnowTheirLines)
{
	Configuration conf;
	ASSERT_EQ(loadText(conf, "; first\r\n[A]\r\nk = 1\r\n\r\n# note\r\nj = 2\r\n[B]\nk = 3\nk = 4\n"), 0);
	struct Case { const char* section; const char* key; unsigned line; };
	const Case table[] = {
		{ "A", "k", 3 }, { "A", "j", 6 }, { "B", "k", 9 }, { "A", "absent", 0 }, { "C", "k", 0 },
	};
	for (const Case& c : table)
		EXPECT_EQ(conf.lineOf(c.section, c.key), c.line) << c.section << "/" << c.key;
	ASSERT_FALSE(conf.useSection("A"));
	// The key goes into the section selected just before. It was never read from a text, so its
	// line is 0 although the key exists.
	ASSERT_FALSE(conf.setValue("set", "x"));
	EXPECT_EQ(conf.lineOf("A", "set"), 0u);
}

TEST(ConfigAccess, SelectionLookupAndValues)
{
	Configuration conf;
	EXPECT_TRUE(conf.checkValue("k"));	// no section selected
	EXPECT_TRUE(conf.setValue("k", "v"));
	ASSERT_EQ(loadText(conf, "[A]\nn = -42abc\nw = abc\np =   7\n"), 0);
	EXPECT_TRUE(conf.Saved());

	// A failed selection also drops the current section, so lookups fail until another one is
	// selected.
	EXPECT_TRUE(conf.useSection("B"));
	EXPECT_TRUE(conf.checkValue("n"));	// the failed selection left none
	EXPECT_FALSE(conf.useSection("A"));
	EXPECT_FALSE(conf.checkValue("n"));
	// The number is read from the start of the value and stops at the first character that does
	// not fit: "-42abc" gives -42. A value without leading digits gives 0, so 0 alone does not
	// show that a number was written.
	EXPECT_EQ(conf.getLong(), -42);
	EXPECT_EQ(conf.getCurElement()->GetLong(), -42);
	EXPECT_FALSE(conf.checkValue("w"));
	EXPECT_EQ(conf.getLong(), 0);
	EXPECT_FALSE(conf.checkValue("p"));
	EXPECT_EQ(conf.getValue(), "7");
	EXPECT_EQ(conf.getLong(), 7);
	EXPECT_TRUE(conf.checkValue("missing"));
	// A failed lookup leaves no current element, and does not keep the one found before.
	EXPECT_EQ(conf.getCurElement(), nullptr);

	// Setting works both for a key that exists and for a new one, and either way the configuration
	// then differs from what was loaded, so it no longer counts as saved.
	EXPECT_FALSE(conf.setValue("n", "1"));
	EXPECT_FALSE(conf.setValue("new", "2"));
	EXPECT_FALSE(conf.Saved());
	EXPECT_EQ(valueOf(conf, "A", "n"), "1");
	EXPECT_EQ(valueOf(conf, "A", "new"), "2");
}

TEST(ConfigSave, WritesWhatLoadReads)
{
	Configuration conf;
	ASSERT_EQ(loadText(conf, "[A]\nk = v = w\nj=2\n[B]\nx = 1\n"), 0);
	const std::string path = testing::TempDir() + "kerrow_config_save.conf";
	ASSERT_FALSE(conf.Save(path));
	EXPECT_TRUE(conf.Saved());
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	// Saving writes one normal form: "j=2" comes out with blanks around the sign, each key is
	// indented by one blank and an empty line follows each section. Loading trims the indent, so
	// the values survive the round trip.
	EXPECT_EQ(text.str(), "[A]\n k = v = w\n j = 2\n\n[B]\n x = 1\n\n");

	Configuration back;
	ASSERT_EQ(back.Load(path), 0);
	EXPECT_EQ(valueOf(back, "A", "k"), "v = w");
	EXPECT_EQ(valueOf(back, "B", "x"), "1");
	std::remove(path.c_str());

	EXPECT_TRUE(conf.Save(testing::TempDir() + "no/such/dir/x.conf"));
	// The earlier save had set this flag; a failed save takes it back, even though no value has
	// changed since.
	EXPECT_FALSE(conf.Saved());
}
