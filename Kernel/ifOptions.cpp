/*
 * Keeps named options, each with a type, a default and a current value, and fills them from text.
 * ifOptionSet owns the options and finds them by name, while ifOption parses the text for its
 * type. Registering, setting and loading return true for failure, the reverse of the parse
 * helpers. The typed getters throw when the name is unknown or the type differs, so an option must
 * be registered before it is read.
 */
#include "ifOptions.h"

#include <ostream>

#include "configure.h"
#include "globaldef.h"

namespace {

/// the eight accepted spellings, exactly
bool parseBool(const std::string& text, bool& value)
{
	static const char* const falseWords[] = { "0", "off", "no", "false" };
	static const char* const trueWords[] = { "1", "on", "yes", "true" };
	for (const char* w : falseWords)
		if (text == w)
		{
			value = false;
			return true;
		}
	for (const char* w : trueWords)
		if (text == w)
		{
			value = true;
			return true;
		}
	// The value is left as it was, so a refused text keeps the earlier setting.
	return false;
}

/// leading decimal digits; the first character must be one
bool parseInteger(const std::string& text, int& value)
{
	// This also refuses a sign, so negative numbers are not accepted, while 12ab gives 12.
	if (text.empty() || text[0] < '0' || text[0] > '9')
		return false;
	long long v = 0;
	for (char c : text)
	{
		if (c < '0' || c > '9')
			break;
		v = v * 10 + (c - '0');
		// Checked after each digit, so v stays far below the long long limit: 2147483647 passes
		// and 2147483648 is refused.
		if (v > 0x7fffffff)	// out of range: refuse rather than wrap
			return false;
	}
	value = static_cast<int>(v);
	return true;
}

const char* typeWord(ifOption::ioType t)
{
	switch (t)
	{
	case ifOption::iotBool: return "boolean";
	case ifOption::iotInteger: return "integer";
	case ifOption::iotText: return "text";
	}
	kr_unreachable("known option type");
}

} // namespace

ifOption::ifOption(const std::string& name, const std::string& description, ioType t, const std::string& defValue)
	: optionName(name), optionDescription(description), type(t), defaultValue(defValue)
{
	setAValue(defValue);	// a default that does not parse leaves the zero value
}

bool ifOption::setAValue(const std::string& text)
{
	switch (type)
	{
	case iotBool:
		return !parseBool(text, boolValue);
	case iotInteger:
		return !parseInteger(text, intValue);
	case iotText:
		textValue = text;
		return false;
	}
	kr_unreachable("known option type");
}

void ifOption::printConfString(std::ostream& o) const
{
	// The default is shown as its original text but the last line shows the parsed current value:
	// a boolean registered with "on" prints 'on' and then 1.
	o << "\n;---\n;--- Option '" << optionName << "': " << typeWord(type) << " ---\n;---\n;* "
	  << optionDescription << "\n;* Default value: '" << defaultValue << "'\n\n; " << optionName << " = ";
	switch (type)
	{
	case iotBool: o << (boolValue ? "1" : "0"); break;
	case iotInteger: o << intValue; break;
	case iotText: o << textValue; break;
	}
	o << "\n";
}

bool ifOptionSet::RegisterOption(const std::string& name, const std::string& description,
								 ifOption::ioType type, const std::string& defaultText)
{
	// A second registration is refused, and the first option keeps its type and value.
	if (optionMap.count(name))
		return true;
	optionMap.emplace(name, std::make_unique<ifOption>(name, description, type, defaultText));
	return false;
}

const ifOption* ifOptionSet::locateOption(const std::string& name) const
{
	auto p = optionMap.find(name);
	return p == optionMap.end() ? nullptr : p->second.get();
}

bool ifOptionSet::setOption(const std::string& name, const std::string& text)
{
	auto p = optionMap.find(name);
	// An unknown name and a text that does not parse look the same to the caller: both return
	// true.
	return p == optionMap.end() || p->second->setAValue(text);
}

bool ifOptionSet::getBool(const std::string& name) const
{
	const ifOption* p = locateOption(name);
	kr_assert(p != NULL);
	using enum ifOption::ioType;
	const ifOption::ioType type = p->getType();
	kr_assert(type == iotBool);
	return p->getBool();
}

int ifOptionSet::getInteger(const std::string& name) const
{
	const ifOption* p = locateOption(name);
	kr_assert(p != NULL);
	using enum ifOption::ioType;
	const ifOption::ioType type = p->getType();
	kr_assert(type == iotInteger);
	return p->getInteger();
}

const std::string& ifOptionSet::getText(const std::string& name) const
{
	const ifOption* p = locateOption(name);
	kr_assert(p != NULL);
	using enum ifOption::ioType;
	const ifOption::ioType type = p->getType();
	kr_assert(type == iotText);
	return p->getText();
}

bool ifOptionSet::initByConfigure(Configuration& conf, const std::string& sectionName)
{
	if (conf.useSection(sectionName))
		return true;
	// The loop runs over registered options, so names in the section that match none go unnoticed.
	// The first bad value ends it, and options set before that keep their new values.
	for (auto& item : optionMap)
	{
		if (conf.checkValue(item.first))
			continue;	// not in the section: keep the value
		if (item.second->setAValue(conf.getValue()))
			return true;
	}
	return false;
}

void ifOptionSet::printConfig(std::ostream& o) const
{
	// This section is fixed text and does not come from the option map.
	o << "[LeveLogger]\n\n;--- Logging file name\n file = reasoning.log\n"
		 ";--- Logging level (the less level you give, the less information will be logged)\n"
		 " allowedLevel = 0\n\n";
	o << "\n[Tuning]\n";
	for (const auto& item : optionMap)
		item.second->printConfString(o);
	o << "\n";
	o.flush();
}
