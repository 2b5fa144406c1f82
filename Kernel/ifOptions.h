// Named, typed tuning values with a default and a description each. The
// kernel registers its table of options once (kernelOptions.h); components
// read the values they need when they are built; the command-line driver can
// overwrite values from a configuration section and print the whole set as a
// ready-to-edit configuration file.
#ifndef KERROW_IFOPTIONS_H
#define KERROW_IFOPTIONS_H

#include <iosfwd>
#include <map>
#include <memory>
#include <string>

class Configuration;

class ifOption
{
public:
	enum ioType { iotBool, iotInteger, iotText };

private:
	std::string optionName;
	std::string optionDescription;
	ioType type;
	bool boolValue = false;
	int intValue = 0;
	std::string textValue;
	/// exactly as registered, for printing
	std::string defaultValue;

public:
	/// the value starts as the parsed default; a default that does not parse
	/// leaves the zero value (false, 0, empty)
	ifOption(const std::string& name, const std::string& description, ioType t, const std::string& defValue);

	/// parses text by the option's type; true (value unchanged) when it does not parse
	bool setAValue(const std::string& text);

	const std::string& getName() const { return optionName; }
	const std::string& getDescription() const { return optionDescription; }
	ioType getType() const { return type; }
	const std::string& getDefaultValue() const { return defaultValue; }
	bool getBool() const { return boolValue; }
	int getInteger() const { return intValue; }
	const std::string& getText() const { return textValue; }

	/// the option's block of the printed configuration
	void printConfString(std::ostream& o) const;
};

class ifOptionSet
{
	/// byte-wise name order: reading and printing go by it
	std::map<std::string, std::unique_ptr<ifOption>> optionMap;

public:
	ifOptionSet() = default;
	ifOptionSet(const ifOptionSet&) = delete;
	ifOptionSet& operator=(const ifOptionSet&) = delete;

	/// true (nothing created) when the name is registered already
	bool RegisterOption(const std::string& name, const std::string& description,
						ifOption::ioType type, const std::string& defaultText);
	/// the option of that name, or null
	const ifOption* locateOption(const std::string& name) const;
	/// sets a registered option from TEXT; true when there is no such option
	/// or the text does not parse (the value then stays)
	bool setOption(const std::string& name, const std::string& text);

	/// current value of a registered boolean option (a wrong name or type is a
	/// broken invariant)
	bool getBool(const std::string& name) const;
	/// current value of a registered integer option
	int getInteger(const std::string& name) const;
	/// current value of a registered text option; stays valid while the set lives
	const std::string& getText(const std::string& name) const;

	/// overwrites values from a section of a loaded configuration; true when
	/// the section is missing or a value does not parse (values applied before
	/// the bad one stay applied)
	bool initByConfigure(Configuration& conf, const std::string& sectionName);

	/// the complete configuration text: logging preamble and every option
	void printConfig(std::ostream& o) const;

	size_t size() const { return optionMap.size(); }
};

#endif
