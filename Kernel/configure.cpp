/*
 * Reads and writes INI-like text, with bracketed sections that hold name = value lines. Load pulls
 * lines through readLine, which drops comments but still counts them, then stores each key in the
 * section curSection points to. Lookups share two cursors: useSection moves curSection, checkValue
 * moves curElement, and getValue and getLong read the element found, so a lookup has to come
 * before a read. Save, useSection, checkValue and setValue return true on failure, while the line
 * helpers return true for a match.
 */
#include "configure.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// The cast matters for bytes above 127: where char is signed they are negative, and std::isspace
// is undefined for negative values other than EOF.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

size_t firstNonBlank(const std::string& s, size_t from)
{
	while (from < s.size() && isBlank(s[from]))
		++from;
	return from;
}

/// end of s[from, to) with trailing white space removed
size_t trimmedEnd(const std::string& s, size_t from, size_t to)
{
	while (to > from && isBlank(s[to - 1]))
		--to;
	return to;
}

} // namespace

long ConfElem::GetLong() const
{
	// Text after the digits is ignored, so "12 rows" gives 12; a number too large for long is
	// clamped to its limit.
	return std::strtol(value.c_str(), nullptr, 10);
}

ConfElem* ConfSection::find(const std::string& key) const
{
	auto p = index.find(key);
	return p == index.end() ? nullptr : p->second;
}

void ConfSection::setValue(const std::string& key, const std::string& value)
{
	if (ConfElem* e = find(key))
	{
		e->value = value;
		return;
	}
	// Each element has its own allocation, so the raw pointers held in index stay valid when the
	// vector grows.
	elements.push_back(std::make_unique<ConfElem>(key, value));
	index.emplace(key, elements.back().get());
}

bool isCommentLine(const std::string& s)
{
	// A mark counts only in the first column; an indented ';' does not make a comment.
	if (s.empty() || s[0] == ';' || s[0] == '#' || s.compare(0, 2, "//") == 0)
		return true;
	return firstNonBlank(s, 0) == s.size();
}

bool isSectionHeader(const std::string& s)
{
	// Blanks may follow the ']' but not precede the '['. The length test runs first, so s.front()
	// is not reached for an empty string.
	const size_t end = trimmedEnd(s, 0, s.size());
	return end >= 2 && s.front() == '[' && s[end - 1] == ']';
}

// The first '=' splits the line, so a value may contain more of them: "  a = b=c " has nameStart
// 2, eq 4 and valueStart 6, giving "a" and "b=c". The outputs are written only on success.
bool splitKeyLine(const std::string& s, std::string& name, std::string& value)
{
	const size_t nameStart = firstNonBlank(s, 0);
	const size_t eq = s.find('=', nameStart);
	if (eq == std::string::npos)
		return false;
	const size_t nameEnd = trimmedEnd(s, nameStart, eq);
	if (nameEnd == nameStart)
		return false;
	const size_t valueStart = firstNonBlank(s, eq + 1);
	const size_t valueEnd = trimmedEnd(s, valueStart, s.size());
	if (valueEnd == valueStart)
		return false;
	name = s.substr(nameStart, nameEnd - nameStart);
	value = s.substr(valueStart, valueEnd - valueStart);
	return true;
}

Configuration::ReadState Configuration::readLine(std::istream& in)
{
	// a last line without a line end is a line like any other: dropping it
	// would lose, say, the knowledge-base name at the end of the file
	while (std::getline(in, line))
	{
		++lineNumber;
		// files written on Windows end their lines with CR LF
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		if (!isCommentLine(line))
			return rsLine;
	}
	return rsEnd;
}

void Configuration::enterSection()
{
	// For "[Query]  " the trimmed end is 7, so five characters are taken from position 1: "Query".
	const std::string name = line.substr(1, trimmedEnd(line, 0, line.size()) - 2);
	for (auto& s : sections)
		if (s->name == name)
		{
			curSection = s.get();
			return;
		}
	sections.push_back(std::make_unique<ConfSection>(name));
	curSection = sections.back().get();
	isSaved = false;
}

int Configuration::Load(const std::string& name)
{
	isLoaded = false;
	std::error_code ec;
	if (std::filesystem::is_directory(name, ec))
		return failAt(lrCannotOpen, "it is a directory");
	std::ifstream in(name, std::ios::binary);
	if (!in)
		return failAt(lrCannotOpen, std::strerror(errno));
	const int result = Load(in);
	if (result == lrOk)
		fileName = name;
	return result;
}

int Configuration::failAt(int code, std::string reason)
{
	errorLine = lineNumber;
	errorReason = std::move(reason);
	return code;
}

std::string Configuration::describeError(const std::string& file) const
{
	return file + (errorLine != 0 ? ":" + std::to_string(errorLine) : std::string()) + ": " + errorReason;
}

// Sections already in memory are kept, and a key read again takes the new value and line number.
int Configuration::Load(std::istream& in)
{
	isLoaded = false;
	lineNumber = 0;
	errorLine = 0;
	errorReason.clear();
	ReadState state = readLine(in);
	// The inner loop stops with the next header already in line, so the outer loop must not read
	// again or that header would be lost.
	while (state != rsEnd)
	{
		if (!isSectionHeader(line))
			return failAt(lrBadHeader, "a section header such as [Query] must come before any key");
		enterSection();
		// the keys of this section, up to the next header or the end
		while ((state = readLine(in)) == rsLine && !isSectionHeader(line))
		{
			std::string key, value;
			if (!splitKeyLine(line, key, value))
				return failAt(lrBadKeyLine, line.find('[') == firstNonBlank(line, 0)
					? "a section header needs its closing ']'"
					: "a key line has the form 'name = value', with a name and a value");
			if (setValue(key, value))
				return failAt(lrNoSection, "no section to hold the key");
			curSection->find(key)->line = lineNumber;
		}
	}
	// Storing sections and keys cleared isSaved on the way; only here does memory count as
	// matching its source.
	isSaved = true;
	isLoaded = true;
	return lrOk;
}

bool Configuration::Save(const std::string& name)
{
	std::ofstream out(name, std::ios::trunc);
	bool failed = !out;
	for (size_t i = 0; !failed && i < sections.size(); ++i)
	{
		const ConfSection& s = *sections[i];
		out << "[" << s.name << "]\n";
		for (const auto& e : s.elements)
			out << " " << e->name << " = " << e->value << "\n";
		out << "\n";
		failed = !out;
	}
	if (!failed)
	{
		// Buffered output may reach the disk only on close, so a write error can first show up
		// here.
		out.close();
		failed = !out;
	}
	isSaved = !failed;
	if (!failed)
		isLoaded = true;
	return failed;
}

unsigned Configuration::lineOf(const std::string& section, const std::string& key) const
{
	for (const auto& s : sections)
		if (s->name == section)
		{
			const ConfElem* e = s->find(key);
			return e != nullptr ? e->line : 0;
		}
	return 0;
}

std::vector<std::string> Configuration::keysOf(const std::string& section) const
{
	std::vector<std::string> keys;
	for (const auto& s : sections)
		if (s->name == section)
			for (const auto& e : s->elements)
				keys.push_back(e->name);
	return keys;
}

bool Configuration::useSection(const std::string& name)
{
	// Cleared first, so a failed search leaves no section selected.
	curSection = nullptr;
	for (auto& s : sections)
		if (s->name == name)
		{
			curSection = s.get();
			return false;
		}
	return true;
}

bool Configuration::checkValue(const std::string& key)
{
	if (curSection == nullptr)
		return true;
	curElement = curSection->find(key);
	return curElement == nullptr;
}

bool Configuration::checkValue(const std::string& section, const std::string& key)
{
	// The key is looked up only if the section was found.
	return useSection(section) || checkValue(key);
}

bool Configuration::setValue(const std::string& key, const std::string& value)
{
	if (curSection == nullptr)
		return true;
	curSection->setValue(key, value);
	isSaved = false;
	return false;
}

const std::string& Configuration::getValue() const
{
	// Static, because the caller receives a reference that must outlive the call.
	static const std::string none;
	return curElement ? curElement->value : none;
}

long Configuration::getLong() const
{
	return curElement ? curElement->GetLong() : 0;
}
