// The base of every named thing of a knowledge base: concepts, individuals,
// roles, datatypes and data values.
#ifndef KERROW_TNAMEDENTRY_H
#define KERROW_TNAMEDENTRY_H

#include <iosfwd>
#include <string>

#include "flags.h"

class TNamedEntry : public Flags
{
protected:
	/// made by the reasoner (absorption helpers, the query concept), not told
	static constexpr FlagType fSystem = 0x1;

	std::string name;
	/// 0 = not registered; otherwise given by the owner (collections number
	/// from 1, roles carry ±k, TOP and BOTTOM -1)
	int id = 0;

public:
	explicit TNamedEntry(const std::string& entryName) : name(entryName) {}
	TNamedEntry(const TNamedEntry&) = delete;
	TNamedEntry& operator=(const TNamedEntry&) = delete;
	virtual ~TNamedEntry() = default;

	/// writes the name; subclasses add their details
	virtual void Print(std::ostream& o) const;

	const char* getName() const { return name.c_str(); }
	const std::string& getNameString() const { return name; }
	int getId() const { return id; }
	void setId(int newId) { id = newId; }

	bool isSystem() const { return getFlag(fSystem); }
	void setSystem(bool value = true) { setFlag(fSystem, value); }
};

#endif
