// A small word of flags shared by every entry class; each class assigns its
// own bits (see the users' headers for the masks).
#ifndef KERROW_FLAGS_H
#define KERROW_FLAGS_H

#include <cstdint>

class Flags
{
public:
	typedef uint32_t FlagType;

protected:
	FlagType flags = 0;

public:
	Flags() = default;
	explicit Flags(FlagType init) : flags(init) {}

	/// sets the bits of mask when value holds, clears them otherwise
	void setFlag(FlagType mask, bool value) { flags = value ? (flags | mask) : (flags & ~mask); }
	/// true when any bit of mask is set
	bool getFlag(FlagType mask) const { return (flags & mask) != 0; }

	FlagType getAllFlags() const { return flags; }
	void setAllFlags(FlagType value) { flags = value; }
};

#endif
