// Facts about a knowledge base that preprocessing finds and that change how
// the tableau and the classifier work: each tester copies the word when it is
// built, the classifier reads it when the taxonomy is created.
#ifndef KERROW_TKBFLAGS_H
#define KERROW_TKBFLAGS_H

#include "flags.h"

class TKBFlags : public Flags
{
public:
	/// general axioms were left after absorption
	static constexpr unsigned kbfHasGCI = 1;
	/// some role got a domain (or, through its inverse, a range) in the DAG
	static constexpr unsigned kbfHasRangeDomain = 2;
	/// the role registry lists reflexive roles
	static constexpr unsigned kbfHasReflexive = 4;

public:
	TKBFlags() = default;

	bool hasGCI() const { return getFlag(kbfHasGCI); }
	void setGCI(bool value) { setFlag(kbfHasGCI, value); }

	bool hasRangeDomain() const { return getFlag(kbfHasRangeDomain); }
	void setRangeDomain(bool value) { setFlag(kbfHasRangeDomain, value); }

	bool hasReflexive() const { return getFlag(kbfHasReflexive); }
	void setReflexive(bool value) { setFlag(kbfHasReflexive, value); }
};

#endif
