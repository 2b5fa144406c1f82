#include "ELSaturation.h"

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
	if (everywhere[c])
		return;
	if (context == ELOntology::elTop)
		everywhere[c] = 1;
	else if (!subsumptions.insert(subsumptionKey(context, c)))
		return;
	pendingSubsumptions.emplace_back(context, c);
}

void ELSaturation::deriveLink(ConceptId from, RoleId role, ConceptId to)
{
	// every context has TOP's links (most knowledge bases give TOP none:
	// then no look-up)
	if (from != ELOntology::elTop && topLinks != 0 && links.contains(linkKey(ELOntology::elTop, role, to)))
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
	const bool global = context == ELOntology::elTop;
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
	const bool withTop = y != ELOntology::elTop;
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

	for (RoleId s : kb.supersOf(r))
		deriveLink(x, s, y);
	for (ELOntology::ChainRule chain : kb.chainsStartingWith(r))
	{
		for (RoleConcept next : successors[y])
			if (next.role == chain.other)
				deriveLink(x, chain.result, next.target);
		if (y != ELOntology::elTop)
			for (RoleConcept next : successors[ELOntology::elTop])
				if (next.role == chain.other)
					deriveLink(x, chain.result, next.target);
	}
	for (ELOntology::ChainRule chain : kb.chainsEndingWith(r))
	{
		for (RoleConcept before : predecessors[x])
			if (before.role == chain.other)
				deriveLink(before.target, chain.result, y);
		if (x == ELOntology::elTop)
			chainEverywhere(chain, y);
	}
}
