// Consequence-based saturation of an EL knowledge base (Kernel/ELOntology):
// for every context (a named concept, TOP, or the filler of an existential
// met on a right-hand side) the set S(X) of concept ids that subsume it, and
// the links X -R-> Y between contexts, closed under
//   A in S(X), A [= B                    => B in S(X)
//   A, A' in S(X), A and A' [= B         => B in S(X)
//   A in S(X), A [= exists R.F           => X -R-> F (F becomes a context)
//   X -R-> Y, A in S(Y), exists R.A [= B => B in S(X)
//   X -R-> Y, BOTTOM in S(Y)             => BOTTOM in S(X)
//   X -R-> Y, R [= S                     => X -S-> Y
//   X -R-> Y, Y -T-> Z, R o T [= U       => X -U-> Z
//   X -R-> Y, X -S-> Z, R, S [= F functional
//                                        => X -R-> Y and Z, X -S-> Y and Z
// where Y and Z, a context of its own, stands for the one F-successor both
// edges lead to (contexts of merged successors: sets of concept ids).
// The rules are sound and, for named concepts, complete for the fragment:
// S(A) holds every named subsumer of A, and BOTTOM exactly when A is
// unsatisfiable.
//
// What holds everywhere is kept once: S(TOP) and TOP's links belong to every
// context without being copied into it (a general axiom TOP [= exists R.F
// would otherwise give each of n contexts its links, n^2 in all). A context
// stores only what it derives beyond them; the rules that join a context's
// own facts with the shared ones look at both, and a fact new in TOP that
// joins with some context's own facts (a conjunction, a trigger through a
// role, a chain) is matched against every context once, when it arrives.
//
// Usage profile: one run per knowledge base, millions of rule applications
// on the large anatomy ontologies. Subsumer and link membership are packed
// 64-bit keys in open-addressing hash sets; per context there is the list of
// subsumers in derivation order and the links in and out; work waits on two
// stacks, so nothing recurses.
#ifndef KERROW_ELSATURATION_H
#define KERROW_ELSATURATION_H

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "ELOntology.h"

class TInterruption;

/// a set of 64-bit keys (all but the all-ones word, which marks free slots)
class ELKeySet
{
	std::vector<std::uint64_t> slots;
	size_t count = 0;

	static constexpr std::uint64_t freeSlot = ~std::uint64_t(0);
	size_t slotOf(std::uint64_t key) const;
	void grow();

public:
	ELKeySet() : slots(1024, freeSlot) {}
	/// true when KEY was new
	bool insert(std::uint64_t key);
	bool contains(std::uint64_t key) const;
	size_t size() const { return count; }
};

class ELSaturation
{
public:
	using ConceptId = ELOntology::ConceptId;
	using RoleId = ELOntology::RoleId;

private:
	using RoleConcept = ELOntology::RoleConcept;
	struct Link
	{
		ConceptId from;
		RoleId role;
		ConceptId to;
	};

	const ELOntology& kb;
	/// contexts of merged successors: ids from kb.conceptCount() on, each the
	/// conjunction of the concept ids in its set
	std::vector<std::vector<ConceptId>> mergedParts;
	std::map<std::vector<ConceptId>, ConceptId> mergedIds;
	static constexpr ConceptId noContext = ~ConceptId(0);
	/// the one successor of a context over a functional role, so far, and
	/// the roles below that role its edges have
	struct MergedSuccessor
	{
		ConceptId context = noContext;
		std::vector<RoleId> roles;
	};
	/// by context << 32 | functional role
	std::unordered_map<std::uint64_t, MergedSuccessor> mergedSuccessors;
	/// merged contexts beyond the knowledge base's own number of concepts
	/// (and this many more): the saturation could grow without bound in
	/// the subsets of successors met, and the tableau takes over
	static constexpr size_t spareMergedContexts = 1024;
	/// too many merged contexts were asked for: the functional roles are not
	/// taken care of
	bool mergesGivenUp = false;
	ELKeySet subsumptions;
	ELKeySet links;
	std::vector<std::uint8_t> active;
	/// the contexts in the order they became ones
	std::vector<ConceptId> contexts;
	/// c in S(TOP): c holds in every context
	std::vector<std::uint8_t> everywhere;
	/// the number of links of TOP
	size_t topLinks = 0;
	/// contexts take what holds everywhere from TOP rather than a copy of it
	/// (not with functional roles)
	bool shareTop = true;
	/// S(X) in derivation order
	std::vector<std::vector<ConceptId>> subsumers;
	/// (R, W) for every link W -R-> X
	std::vector<std::vector<RoleConcept>> predecessors;
	/// (R, Y) for every link X -R-> Y
	std::vector<std::vector<RoleConcept>> successors;
	std::vector<std::pair<ConceptId, ConceptId>> pendingSubsumptions;
	std::vector<Link> pendingLinks;

	static std::uint64_t subsumptionKey(ConceptId context, ConceptId c)
	{
		return (std::uint64_t(context) << 32) | c;
	}
	static std::uint64_t linkKey(ConceptId from, RoleId role, ConceptId to)
	{
		return (std::uint64_t(role) << 48) | (std::uint64_t(from) << 24) | to;
	}

	void activate(ConceptId context);
	void derive(ConceptId context, ConceptId c);
	void deriveLink(ConceptId from, RoleId role, ConceptId to);
	void applySubsumption(ConceptId context, ConceptId c);
	void applyLink(const Link& link);
	/// exists R.A [= B for the link FROM -R-> TO, A in S(TO)
	void applyFillerTriggers(ConceptId from, RoleId role, ConceptId to);
	// the rules of a fact of TOP that join it with the own facts of every context
	void conjoinEverywhere(ELOntology::ConjunctionRule rule);
	void triggerEverywhere(RoleConcept trigger);
	void chainEverywhere(ELOntology::ChainRule chain, ConceptId to);
	bool hasOwnSubsumer(ConceptId context, ConceptId c) const
	{
		return subsumptions.contains(subsumptionKey(context, c));
	}
	bool isMerged(ConceptId c) const { return c >= kb.conceptCount(); }
	/// the concept ids C is the conjunction of (C itself unless merged)
	void addParts(ConceptId c, std::vector<ConceptId>& parts) const;
	/// every concept of Y's conjunction is a subsumer of K
	bool subsumesAll(ConceptId k, ConceptId y) const;
	/// the context of the conjunction of Y and Z
	ConceptId mergedContext(ConceptId y, ConceptId z);
	/// the link X -R-> Y made the F-successors of X meet, for the functional
	/// roles F above R
	void mergeFunctionalSuccessors(ConceptId x, RoleId r, ConceptId y);
	/// R is F or below it
	bool isFunctionalRelated(RoleId r, RoleId f) const;
	/// whether the successors of CONTEXT over functional roles reduce to one
	/// per role (see functionalRolesHold)
	bool functionalSuccessorsReduce(ConceptId context) const;
	bool hasLink(ConceptId from, RoleId role, ConceptId to) const
	{
		return links.contains(linkKey(from, role, to));
	}

public:
	/// KB must be closed and outlive the saturation
	explicit ELSaturation(const ELOntology& ontology);
	ELSaturation(const ELSaturation&) = delete;
	ELSaturation& operator=(const ELSaturation&) = delete;

	/// makes CONTEXT a context (its subsumers will be computed by run)
	void addContext(ConceptId context) { activate(context); }
	/// applies the rules until nothing new follows
	/// STOP, when given, is asked once per rule application (cheaply)
	void run(TInterruption* stop = nullptr);

	/// C in S(CONTEXT)
	bool hasSubsumer(ConceptId context, ConceptId c) const
	{
		return everywhere[c] || hasOwnSubsumer(context, c);
	}
	/// C in S(TOP), so in every S(X)
	bool holdsEverywhere(ConceptId c) const { return everywhere[c] != 0; }
	bool isUnsatisfiable(ConceptId context) const { return hasSubsumer(context, ELOntology::elBottom); }
	/// S(CONTEXT) in derivation order, without what holds everywhere (S(TOP)
	/// itself for TOP) but for facts the context had before TOP had them;
	/// empty for a concept that is no context
	const std::vector<ConceptId>& subsumersOf(ConceptId context) const { return subsumers[context]; }
	/// whether the model the saturation describes (one element per
	/// satisfiable context, one edge per link) can be cut down to one where
	/// no element has two successors over a functional role; then that
	/// model is a model of the whole knowledge base, and the subsumers found
	/// are all there are
	bool functionalRolesHold() const;
	size_t subsumptionCount() const { return subsumptions.size(); }
	size_t mergedContextCount() const { return mergedParts.size(); }
	size_t linkCount() const { return links.size(); }
};

#endif
