// A knowledge base inside the EL family (conjunction, existential
// restriction, TOP, BOTTOM, role hierarchy, transitive roles, role chains,
// domains and ranges) in the normal form the saturation works on.
//
// Usage profile: built once per knowledge base, before preprocessing
// rewrites the told descriptions (absorption turns an EL axiom such as
// A and B [= C into a disjunction), from the told concept descriptions, the
// general axioms and the told domains and ranges; the roles are read after
// preprocessing, when the role hierarchy, synonyms and chains are resolved.
// Anything outside the fragment (disjunction, value or number restrictions,
// inverse or reflexive roles, nominals, individuals, data) makes the build
// answer false, and the tableau classifies the knowledge base. Functional
// (simple) roles are kept: the saturation ignores them, which is sound, and
// is complete wherever its model gives no element two successors over one
// functional role (ELSaturation::functionalRolesHold).
//
// Every concept expression gets a dense integer id, hash-consed, so that each
// subexpression is one name for the rules: an id stands for exactly its
// expression, and the decomposition of every id into its parts (e [= part,
// and parts [= e) is a conservative definition of a fresh name. Indexes are
// keyed by the left-hand side of each normalised axiom.
#ifndef KERROW_ELONTOLOGY_H
#define KERROW_ELONTOLOGY_H

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "dltree.h"

class RoleMaster;
class TAxiom;
class TConcept;
class TRole;

class ELOntology
{
public:
	using ConceptId = std::uint32_t;
	using RoleId = std::uint32_t;

	static constexpr ConceptId elTop = 0;
	static constexpr ConceptId elBottom = 1;
	/// ids and roles must fit the saturation's packed keys
	static constexpr ConceptId maxConcepts = (1u << 24) - 2;
	static constexpr RoleId maxRoles = (1u << 16) - 1;

	/// a role with a concept: the filler of an existential, or the result of
	/// a rule triggered through a role
	struct RoleConcept
	{
		RoleId role;
		ConceptId target;
	};
	/// A and other [= result
	struct ConjunctionRule
	{
		ConceptId other;
		ConceptId result;
	};
	/// exists r.filler [= result, kept per role r
	struct FillerRule
	{
		ConceptId filler;
		ConceptId result;
	};
	/// r o second [= result (for r as the first role)
	struct ChainRule
	{
		RoleId other;
		RoleId result;
	};

private:
	/// Marker: exists r.A for a propagated transitive role r (left sides only)
	enum class Kind : std::uint8_t { Top, Bottom, Name, And, Exists, Marker };

	/// one hash-consed concept expression
	struct Expression
	{
		Kind kind;
		/// Exists: the told (raw) role index until the roles are closed
		std::uint32_t role = 0;
		/// And: sorted distinct conjuncts; Exists: the filler
		std::vector<ConceptId> operands;
	};

	std::vector<Expression> expressions;
	std::map<std::vector<ConceptId>, ConceptId> andIds;
	std::map<std::pair<std::uint32_t, ConceptId>, ConceptId> existsIds;
	std::unordered_map<const TConcept*, ConceptId> nameIds;
	/// the TBox's TOP and BOTTOM concepts, met as name leaves
	const TConcept* topEntry;
	const TConcept* bottomEntry;

	/// told inclusions sub [= sup between expression ids
	std::vector<std::pair<ConceptId, ConceptId>> inclusions;

	/// roles as told (before synonym resolution) and their told domains and
	/// ranges as expression ids
	std::vector<TRole*> rawRoles;
	std::unordered_map<const TRole*, std::uint32_t> rawRoleIndex;
	std::vector<std::pair<std::uint32_t, ConceptId>> toldDomains;
	std::vector<std::pair<std::uint32_t, ConceptId>> toldRanges;

	/// negations and existentials nested deeper than this are left to the
	/// tableau, so that no conversion recurses deeper than this
	static constexpr unsigned maxNesting = 512;

	// ---- the index (filled by closeRoles)
	/// raw role index -> dense role id
	std::vector<RoleId> roleOfRaw;
	std::vector<std::vector<RoleId>> superRoles;
	std::vector<std::vector<ConceptId>> rangesOfRole;
	std::vector<std::vector<ChainRule>> chainsAsFirst;
	std::vector<std::vector<ChainRule>> chainsAsSecond;
	/// told chains and transitivity, before they become rules
	std::vector<std::pair<std::vector<RoleId>, RoleId>> chains;
	std::vector<RoleId> transitiveRoles;
	/// the functional roles below no other functional role
	std::vector<RoleId> functional;
	/// transitive roles closed by propagation rather than by their chain
	std::vector<std::uint8_t> propagatedRoles;
	/// r -> (filler f, result e) for every exists r.f [= e
	std::vector<std::vector<FillerRule>> triggersOfRole;
	/// occurrences on right sides (derived) and left sides (matched)
	std::vector<std::uint8_t> positive;
	std::vector<std::uint8_t> negative;
	std::vector<std::vector<ConceptId>> toldSupers;
	std::vector<std::vector<ConjunctionRule>> conjunctionRules;
	std::vector<std::vector<RoleConcept>> existentials;
	std::vector<std::vector<RoleConcept>> fillerTriggers;
	bool closed = false;

	// ---- conversion of told trees
	ConceptId internAnd(std::vector<ConceptId> conjuncts);
	ConceptId internExists(std::uint32_t rawRole, ConceptId filler);
	bool rawRoleOf(const DLTree* t, std::uint32_t& out);
	/// the id of the concept T means
	bool meaning(const DLTree* t, ConceptId& out, unsigned depth = 0);
	/// the id of the complement of T
	bool negation(const DLTree* t, ConceptId& out, unsigned depth = 0);
	/// the conjuncts of T (through nested ANDs, without recursion)
	static void conjunctsOf(const DLTree* t, std::vector<const DLTree*>& out);

	// ---- the index
	bool resolveRoles(const RoleMaster& roles);
	bool addChain(const std::vector<RoleId>& chain, RoleId result);
	RoleId freshRole();
	std::vector<ConceptId> rangeClosure(RoleId r) const;
	void buildConceptIndex();
	void addTrigger(RoleId r, ConceptId filler, ConceptId result);
	void markPolarities();
	void addPropagations();

public:
	ELOntology(const TConcept* top, const TConcept* bottom);
	ELOntology(const ELOntology&) = delete;
	ELOntology& operator=(const ELOntology&) = delete;

	// ---- told knowledge (false: outside the fragment)

	/// the told description of C: C [= desc, or C = desc when not primitive
	bool tellConcept(const TConcept* C, const DLTree* desc, bool primitive);
	/// a general axiom: the conjunction of its trees is empty
	bool tellAxiom(const TAxiom& axiom);
	/// the told domain tree of a role (or of an inverse: a range)
	bool tellRoleDomain(TRole* R, const DLTree* domain);

	/// after preprocessing: resolves the roles, checks their features and
	/// builds the rule indexes; false when a role feature is outside the
	/// fragment
	bool closeRoles(const RoleMaster& roles);

	// ---- access
	/// the id of a named concept (registers it on first use)
	ConceptId nameId(const TConcept* C);
	/// the id of a named concept already registered; a concept never told
	/// is a programming error
	ConceptId knownNameId(const TConcept* C) const;
	size_t conceptCount() const { return expressions.size(); }
	size_t roleCount() const { return superRoles.size(); }
	bool isClosed() const { return closed; }

	// the rule indexes, keyed by the left-hand side (valid once closed)
	const std::vector<ConceptId>& toldSupersOf(ConceptId c) const { return toldSupers[c]; }
	const std::vector<ConjunctionRule>& conjunctionsOf(ConceptId c) const { return conjunctionRules[c]; }
	/// c [= exists r.f
	const std::vector<RoleConcept>& existentialsOf(ConceptId c) const { return existentials[c]; }
	/// exists r.c [= e
	const std::vector<RoleConcept>& triggersOfFiller(ConceptId c) const { return fillerTriggers[c]; }
	const std::vector<FillerRule>& triggersOf(RoleId r) const { return triggersOfRole[r]; }
	const std::vector<RoleId>& supersOf(RoleId r) const { return superRoles[r]; }
	/// the functional roles below no other one, each simple
	const std::vector<RoleId>& functionalRoles() const { return functional; }
	const std::vector<ChainRule>& chainsStartingWith(RoleId r) const { return chainsAsFirst[r]; }
	const std::vector<ChainRule>& chainsEndingWith(RoleId r) const { return chainsAsSecond[r]; }
};

#endif
