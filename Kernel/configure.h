// INI-like configuration files: named sections holding "name = value" lines,
// with comment lines. The driver reads its options, query and log settings
// from one such file.
#ifndef KERROW_CONFIGURE_H
#define KERROW_CONFIGURE_H

#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/// one key of a section
class ConfElem
{
public:
	std::string name;
	std::string value;
	/// the line of the file the key was read from; 0 for a key a program set
	unsigned line = 0;

	ConfElem(const std::string& n, const std::string& v) : name(n), value(v) {}
	/// the leading signed decimal number of the value; 0 when there is none
	long GetLong() const;
};

/// one section: its keys in order of first appearance
class ConfSection
{
public:
	std::string name;
	std::vector<std::unique_ptr<ConfElem>> elements;

	explicit ConfSection(const std::string& n) : name(n) {}
	/// the key of that name, or null
	ConfElem* find(const std::string& key) const;
	/// replaces the value of an existing key or appends a new one
	void setValue(const std::string& key, const std::string& value);

private:
	std::unordered_map<std::string, ConfElem*> index;
};

class Configuration
{
public:
	/// results of Load
	enum LoadResult
	{
		lrOk = 0,
		lrCannotOpen = 1,
		lrBadHeader = 2,	// a line that must be a section header is not one
		lrBadKeyLine = 3,	// a line inside a section is not a valid key line
		lrNoSection = 4,	// a value cannot be stored: no section selected
	};

private:
	std::string fileName;
	/// the line being parsed
	std::string line;
	bool isLoaded = false;
	bool isSaved = false;
	std::vector<std::unique_ptr<ConfSection>> sections;
	ConfSection* curSection = nullptr;
	ConfElem* curElement = nullptr;
	/// the number of the line read last, and why loading stopped there
	unsigned lineNumber = 0;
	unsigned errorLine = 0;
	std::string errorReason;

public:
	Configuration() = default;
	Configuration(const Configuration&) = delete;
	Configuration& operator=(const Configuration&) = delete;

	/// reads a file; one of the LoadResult codes. Sections read before an
	/// error stay in memory.
	int Load(const std::string& name);
	/// reads from a stream (what Load does after opening the file)
	int Load(std::istream& in);
	/// writes every section; true on failure
	bool Save(const std::string& name);

	/// selects a section; true (none selected) when it does not exist
	bool useSection(const std::string& name);
	/// looks a key up in the selected section; true when none is selected or
	/// the key is absent
	bool checkValue(const std::string& key);
	/// useSection then checkValue
	bool checkValue(const std::string& section, const std::string& key);
	/// in the selected section, replaces or appends a key; true when no
	/// section is selected
	bool setValue(const std::string& key, const std::string& value);

	/// the key found by the last lookup, or null
	const ConfElem* getCurElement() const { return curElement; }
	/// the value of the key found last (empty when none)
	const std::string& getValue() const;
	/// the value of the key found last as a number
	long getLong() const;

	/// after a failed Load: the line (0 when the file could not be read at
	/// all) and the reason
	unsigned getErrorLine() const { return errorLine; }
	const std::string& getErrorReason() const { return errorReason; }
	/// "FILE:LINE: reason" for messages
	std::string describeError(const std::string& file) const;

	bool Loaded() const { return isLoaded; }
	bool Saved() const { return isSaved; }
	const std::string& getFileName() const { return fileName; }
	size_t sectionCount() const { return sections.size(); }
	/// the keys of a section in order; none when it does not exist
	std::vector<std::string> keysOf(const std::string& section) const;
	/// the line KEY of SECTION was read from; 0 when it was not read from the file
	unsigned lineOf(const std::string& section, const std::string& key) const;

private:
	enum ReadState { rsLine, rsEnd };
	/// the next non-comment line into line
	ReadState readLine(std::istream& in);
	/// selects (creating if needed) the section named by the header in line
	void enterSection();
	/// records where and why loading stops; returns CODE
	int failAt(int code, std::string reason);
};

// line classes of the file format, exposed for the reader and its tests
bool isCommentLine(const std::string& s);
bool isSectionHeader(const std::string& s);
/// splits "name = value"; false when the line is not a valid key line
bool splitKeyLine(const std::string& s, std::string& name, std::string& value);

#endif
