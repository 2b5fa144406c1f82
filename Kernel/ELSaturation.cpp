#include "ELSaturation.h"

#include <algorithm>

#include "Interruption.h"
#include "globaldef.h"

// ---------------------------------------------------------------------------
// the key set

size_t ELKeySet::slotOf(std::uint64_t key) const
{
	// a full 64-bit mix: packed keys differ in the high half (the context)
	// as often as in the low one, and linear probing needs both spread out
	std::uint64_t h = key;
	h ^= h >> 33;
	h *= 0xff51afd7ed558ccdull;
	h ^= h >> 33;
	h *= 0xc4ceb9fe1a85ec53ull;
	h ^= h >> 33;
	return static_cast<size_t>(h) & (slots.size() - 1);
}

void ELKeySet::grow()
{
	std::vector<std::uint64_t> old(slots.size() * 2, freeSlot);
	old.swap(slots);
	for (std::uint64_t key : old)
		if (key != freeSlot)
		{
			size_t i = slotOf(key);
			while (slots[i] != freeSlot)
				i = (i + 1) & (slots.size() - 1);
			slots[i] = key;
		}
}

bool ELKeySet::insert(std::uint64_t key)
{
	// at most half full, so probe sequences stay short
	if (2 * (count + 1) > slots.size())
		grow();
	size_t i = slotOf(key);
	while (slots[i] != freeSlot)
	{
		if (slots[i] == key)
			return false;
		i = (i + 1) & (slots.size() - 1);
	}
	slots[i] = key;
	++count;
	return true;
}

bool ELKeySet::contains(std::uint64_t key) const
{
	size_t i = slotOf(key);
	while (slots[i] != freeSlot)
	{
		if (slots[i] == key)
			return true;
		i = (i + 1) & (slots.size() - 1);
	}
	return false;
}

// ---------------------------------------------------------------------------
// the saturation

ELSaturation::ELSaturation(const ELOntology& ontology)
	: kb(ontology)
	, active(ontology.conceptCount(), 0)
	, everywhere(ontology.conceptCount(), 0)
	, subsumers(ontology.conceptCount())
	, predecessors(ontology.conceptCount())
	, successors(ontology.conceptCount())
{
	kr_assert(ontology.isClosed());
	// the merging of functional successors looks at each context's own
	// links: there every context keeps its copy of TOP's
	shareTop = ontology.functionalRoles().empty();
	// TOP is the context of what holds everywhere
	activate(ELOntology::elTop);
}

void ELSaturation::activate(ConceptId context)
{
	if (active[context])
		return;
	active[context] = 1;
	contexts.push_back(context);
	derive(context, context);
	derive(context, ELOntology::elTop);
}

void ELSaturation::derive(ConceptId context, ConceptId c)
{
	if (shareTop && everywhere[c])
		return;
	if (context == ELOntology::elTop)
	{
		if (everywhere[c])
			return;
		everywhere[c] = 1;
	}
	else if (!subsumptions.insert(subsumptionKey(context, c)))
		return;
	pendingSubsumptions.emplace_back(context, c);
}

void ELSaturation::deriveLink(ConceptId from, RoleId role, ConceptId to)
{
	// every context has TOP's links (most knowledge bases give TOP none:
	// then no look-up)
	if (shareTop && from != ELOntology::elTop && topLinks != 0 && links.contains(linkKey(ELOntology::elTop, role, to)))
		return;
	if (!links.insert(linkKey(from, role, to)))
		return;
	if (from == ELOntology::elTop)
		++topLinks;
	pendingLinks.push_back({ from, role, to });
}

void ELSaturation::run(TInterruption* stop)
{
	// subsumptions first: they are cheap and often make links redundant
	// (an unsatisfiable context needs no more rules)
	for (;;)
	{
		if (stop != nullptr)
			stop->check();
		if (!pendingSubsumptions.empty())
		{
			auto [context, c] = pendingSubsumptions.back();
			pendingSubsumptions.pop_back();
			applySubsumption(context, c);
		}
		else if (!pendingLinks.empty())
		{
			Link link = pendingLinks.back();
			pendingLinks.pop_back();
			applyLink(link);
		}
		else
			break;
	}
}

void ELSaturation::applySubsumption(ConceptId context, ConceptId c)
{
	// (with every context's copy of TOP's facts, the rules in TOP are TOP's own)
	const bool global = shareTop && context == ELOntology::elTop;
	subsumers[context].push_back(c);
	if (c == ELOntology::elBottom)
	{
		// (BOTTOM in TOP makes every context unsatisfiable as it is)
		for (RoleConcept p : predecessors[context])
			derive(p.target, ELOntology::elBottom);
		return;
	}
	// everything follows from BOTTOM: nothing more to learn here
	if (isUnsatisfiable(context))
		return;
	if (isMerged(c))
	{
		// a merged successor is its parts, and occurs in no axiom
		for (ConceptId part : mergedParts[c - kb.conceptCount()])
			derive(context, part);
		return;
	}
	for (ConceptId sup : kb.toldSupersOf(c))
		derive(context, sup);
	for (ELOntology::ConjunctionRule rule : kb.conjunctionsOf(c))
		if (hasSubsumer(context, rule.other))
			derive(context, rule.result);
		else if (global)
			conjoinEverywhere(rule);
	for (RoleConcept e : kb.existentialsOf(c))
		deriveLink(context, e.role, e.target);
	for (RoleConcept t : kb.triggersOfFiller(c))
	{
		for (RoleConcept p : predecessors[context])
			if (p.role == t.role)
				derive(p.target, t.target);
		if (global)
			triggerEverywhere(t);
	}
}

void ELSaturation::conjoinEverywhere(ELOntology::ConjunctionRule rule)
{
	// c holds everywhere: every context that has the other conjunct of its
	// own gets the result (one that gets it later finds c in S(TOP))
	for (ConceptId x : contexts)
		if (hasOwnSubsumer(x, rule.other))
			derive(x, rule.result);
}

void ELSaturation::triggerEverywhere(RoleConcept trigger)
{
	// exists R.c [= B with c everywhere: every context with an R-link gets
	// B (a link made later finds c in S(TOP) at its end)
	for (ConceptId x : contexts)
		for (RoleConcept s : successors[x])
			if (s.role == trigger.role)
			{
				derive(x, trigger.target);
				break;
			}
}

void ELSaturation::chainEverywhere(ELOntology::ChainRule chain, ConceptId to)
{
	// T o R [= U with every context R-linked to TO: every W -T-> X gives
	// W -U-> TO (a T-link made later finds TOP's link at its end)
	for (ConceptId w : contexts)
		for (RoleConcept s : successors[w])
			if (s.role == chain.other)
			{
				deriveLink(w, chain.result, to);
				break;
			}
}

void ELSaturation::applyFillerTriggers(ConceptId x, RoleId r, ConceptId y)
{
	// exists R.A [= B for A in S(Y): walk the smaller side, the rules of R
	// or the facts of Y (its own and, for another context than TOP, TOP's)
	const std::vector<ELOntology::FillerRule>& triggers = kb.triggersOf(r);
	const bool withTop = shareTop && y != ELOntology::elTop;
	const size_t facts = subsumers[y].size() + (withTop ? subsumers[ELOntology::elTop].size() : 0);
	if (triggers.size() <= facts)
	{
		for (ELOntology::FillerRule t : triggers)
			if (hasSubsumer(y, t.filler))
				derive(x, t.result);
		return;
	}
	auto walk = [&](ConceptId context) {
		for (ConceptId a : subsumers[context])
			if (!isMerged(a))
				for (RoleConcept t : kb.triggersOfFiller(a))
					if (t.role == r)
						derive(x, t.target);
	};
	walk(y);
	if (withTop)
		walk(ELOntology::elTop);
}

void ELSaturation::applyLink(const Link& link)
{
	const ConceptId x = link.from;
	const ConceptId y = link.to;
	const RoleId r = link.role;
	// an unsatisfiable context needs no more rules, and what its links would
	// give others (through chains) they get as BOTTOM already
	if (isUnsatisfiable(x))
		return;
	activate(y);
	predecessors[y].push_back({ r, x });
	successors[x].push_back({ r, y });

	if (isUnsatisfiable(y))
		derive(x, ELOntology::elBottom);
	applyFillerTriggers(x, r, y);
	if (!kb.functionalRoles().empty())
		mergeFunctionalSuccessors(x, r, y);

	for (RoleId s : kb.supersOf(r))
		deriveLink(x, s, y);
	for (ELOntology::ChainRule chain : kb.chainsStartingWith(r))
	{
		for (RoleConcept next : successors[y])
			if (next.role == chain.other)
				deriveLink(x, chain.result, next.target);
		if (shareTop && y != ELOntology::elTop)
			for (RoleConcept next : successors[ELOntology::elTop])
				if (next.role == chain.other)
					deriveLink(x, chain.result, next.target);
	}
	for (ELOntology::ChainRule chain : kb.chainsEndingWith(r))
	{
		for (RoleConcept before : predecessors[x])
			if (before.role == chain.other)
				deriveLink(before.target, chain.result, y);
		if (shareTop && x == ELOntology::elTop)
			chainEverywhere(chain, y);
	}
}

// ---------------------------------------------------------------------------
// functional roles

bool ELSaturation::isFunctionalRelated(RoleId r, RoleId f) const
{
	if (r == f)
		return true;
	const std::vector<RoleId>& supers = kb.supersOf(r);
	return std::binary_search(supers.begin(), supers.end(), f);
}

void ELSaturation::addParts(ConceptId c, std::vector<ConceptId>& parts) const
{
	if (isMerged(c))
		parts.insert(parts.end(), mergedParts[c - kb.conceptCount()].begin(), mergedParts[c - kb.conceptCount()].end());
	else
		parts.push_back(c);
}

bool ELSaturation::subsumesAll(ConceptId k, ConceptId y) const
{
	if (!isMerged(y))
		return hasSubsumer(k, y);
	const std::vector<ConceptId>& parts = mergedParts[y - kb.conceptCount()];
	return std::all_of(parts.begin(), parts.end(), [&](ConceptId c) { return hasSubsumer(k, c); });
}

ELSaturation::ConceptId ELSaturation::mergedContext(ConceptId y, ConceptId z)
{
	// one of the two may be below the other already
	if (subsumesAll(y, z))
		return y;
	if (subsumesAll(z, y))
		return z;
	std::vector<ConceptId> parts;
	addParts(y, parts);
	addParts(z, parts);
	std::sort(parts.begin(), parts.end());
	parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
	auto found = mergedIds.find(parts);
	if (found != mergedIds.end())
		return found->second;
	const ConceptId id = static_cast<ConceptId>(kb.conceptCount() + mergedParts.size());
	mergedParts.push_back(parts);
	mergedIds.emplace(std::move(parts), id);
	active.push_back(0);
	everywhere.push_back(0);
	subsumers.emplace_back();
	predecessors.emplace_back();
	successors.emplace_back();
	return id;
}

void ELSaturation::mergeFunctionalSuccessors(ConceptId x, RoleId r, ConceptId y)
{
	for (RoleId f : kb.functionalRoles())
	{
		if (!isFunctionalRelated(r, f))
			continue;
		MergedSuccessor& one = mergedSuccessors[(std::uint64_t(x) << 32) | f];
		const bool newRole = std::find(one.roles.begin(), one.roles.end(), r) == one.roles.end();
		if (newRole)
			one.roles.push_back(r);
		if (one.context == noContext)
		{
			one.context = y;
			continue;
		}
		if (mergedParts.size() >= kb.conceptCount() + spareMergedContexts
			|| kb.conceptCount() + mergedParts.size() >= ELOntology::maxConcepts)
		{
			mergesGivenUp = true;
			return;
		}
		const ConceptId merged = y == one.context ? y : mergedContext(one.context, y);
		if (merged != one.context)
		{
			// every edge of F's roles from X leads to the one successor
			one.context = merged;
			for (RoleId s : one.roles)
				deriveLink(x, s, merged);
		}
		else if (newRole)
			deriveLink(x, r, merged);
	}
}

// The element of context X has one edge per link X -R-> Y (links are closed
// under super-roles, so the F-successors of X are the targets of its
// F-links). The merged successor K may stand for the others: when K is
// below every other Y and every link X -R-> Y of a role R of F's (R is F or
// below it) has its twin X -R-> K, those roles can go from the edges to the
// others. Every existential is then still satisfied (through K), no
// left-hand side becomes true that was not (edges only lose roles), and the
// edges that chains and transitive roles add back are over roles below no
// functional role (functional roles are simple). So the model without those
// roles is a model of the whole knowledge base.
bool ELSaturation::functionalSuccessorsReduce(ConceptId x) const
{
	// (successor, functional role) pairs: the keepers, and those whose edges
	// lose the role's roles
	std::vector<std::pair<ConceptId, RoleId>> dropped, keepers;
	for (RoleId f : kb.functionalRoles())
	{
		const auto one = mergedSuccessors.find((std::uint64_t(x) << 32) | f);
		if (one == mergedSuccessors.end())
			continue;	// no link of F's roles
		const ConceptId k = one->second.context;
		keepers.emplace_back(k, f);
		for (RoleConcept s : successors[x])
		{
			if (s.target == k || !isFunctionalRelated(s.role, f))
				continue;
			if (!hasLink(x, s.role, k) || !subsumesAll(k, s.target))
				return false;
			dropped.emplace_back(s.target, f);
		}
	}
	// a keeper of F that loses G's roles must keep the twins it holds for F:
	// no role of its edge may be below both
	for (auto [k, f] : keepers)
		for (auto [y, g] : dropped)
			if (y == k)
				for (RoleConcept s : successors[x])
					if (s.target == k && isFunctionalRelated(s.role, f) && isFunctionalRelated(s.role, g))
						return false;
	return true;
}

bool ELSaturation::functionalRolesHold() const
{
	if (kb.functionalRoles().empty())
		return true;
	if (mergesGivenUp)
		return false;
	for (ConceptId x = 0; x < active.size(); ++x)
		if (active[x] && !isUnsatisfiable(x) && !functionalSuccessorsReduce(x))
			return false;
	return true;
}
