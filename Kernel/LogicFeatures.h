// The language features a concept, a role, the general axioms, the ABox or a
// query uses. Relevance marking fills them; reasoning consults only two:
// singletons pick the nominal tester, inverse roles switch the completion
// graph into its inverse-aware blocking.
#ifndef KERROW_LOGICFEATURES_H
#define KERROW_LOGICFEATURES_H

#include <cstdint>

class TConcept;
class TRole;
class DLVertex;

class LogicFeatures
{
public:
	static constexpr std::uint32_t lfTransitiveRoles = 0x1;
	static constexpr std::uint32_t lfRolesSubsumption = 0x2;
	static constexpr std::uint32_t lfDirectRoles = 0x4;
	static constexpr std::uint32_t lfInverseRoles = 0x8;
	static constexpr std::uint32_t lfRangeAndDomain = 0x10;
	static constexpr std::uint32_t lfFunctionalRoles = 0x20;
	static constexpr std::uint32_t lfValueRestriction = 0x40;
	static constexpr std::uint32_t lfNumberRestriction = 0x100;
	static constexpr std::uint32_t lfQualifiedNumberRestriction = 0x200;
	static constexpr std::uint32_t lfSingleton = 0x400;
	static constexpr std::uint32_t lfBothRoles = 0x1000;
	static constexpr std::uint32_t lfSelfRef = 0x2000;

private:
	std::uint32_t flags = 0;

	void setX(std::uint32_t mask) { flags |= mask; }

public:
	LogicFeatures() = default;
	explicit LogicFeatures(std::uint32_t word) : flags(word) {}

	LogicFeatures& operator|=(const LogicFeatures& other) { flags |= other.flags; return *this; }
	bool operator==(const LogicFeatures& other) const = default;

	bool empty() const { return flags == 0; }
	std::uint32_t getFlags() const { return flags; }
	bool hasX(std::uint32_t mask) const { return (flags & mask) != 0; }

	/// the nominal tester is needed
	bool hasSingletons() const { return hasX(lfSingleton); }
	/// inverse roles matter for blocking
	bool hasInverseRoles() const { return hasX(lfBothRoles); }
	bool hasSelfRef() const { return hasX(lfSelfRef); }

	/// a concept that is itself an individual counts as a singleton
	void fillConceptData(const TConcept* p);
	/// the construct a DAG vertex stands for
	void fillDAGData(const DLVertex& v);
	/// a relevant role; BOTH: its inverse is relevant under the same label
	void fillRoleData(const TRole* p, bool both);
	/// named and inverse roles together mean inverse roles matter
	void mergeRoles();
	/// the inverse-roles mask, for value restrictions meeting role assertions
	void setInverseRoles() { setX(lfBothRoles); }
};

#endif
