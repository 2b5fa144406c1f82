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
	derive(context, context);
	derive(context, ELOntology::elTop);
}

void ELSaturation::derive(ConceptId context, ConceptId c)
{
	if (subsumptions.insert(subsumptionKey(context, c)))
		pendingSubsumptions.emplace_back(context, c);
}

void ELSaturation::deriveLink(ConceptId from, RoleId role, ConceptId to)
{
	if (links.insert(linkKey(from, role, to)))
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
	subsumers[context].push_back(c);
	if (c == ELOntology::elBottom)
	{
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
	for (RoleConcept e : kb.existentialsOf(c))
		deriveLink(context, e.role, e.target);
	for (RoleConcept t : kb.triggersOfFiller(c))
		for (RoleConcept p : predecessors[context])
			if (p.role == t.role)
				derive(p.target, t.target);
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
	// exists R.A [= B for A in S(Y): walk the smaller of the two lists
	const std::vector<ELOntology::FillerRule>& triggers = kb.triggersOf(r);
	if (triggers.size() <= subsumers[y].size())
	{
		for (ELOntology::FillerRule t : triggers)
			if (hasSubsumer(y, t.filler))
				derive(x, t.result);
	}
	else
	{
		for (ConceptId a : subsumers[y])
			for (RoleConcept t : kb.triggersOfFiller(a))
				if (t.role == r)
					derive(x, t.target);
	}

	for (RoleId s : kb.supersOf(r))
		deriveLink(x, s, y);
	for (ELOntology::ChainRule chain : kb.chainsStartingWith(r))
		for (RoleConcept next : successors[y])
			if (next.role == chain.other)
				deriveLink(x, chain.result, next.target);
	for (ELOntology::ChainRule chain : kb.chainsEndingWith(r))
		for (RoleConcept before : predecessors[x])
			if (before.role == chain.other)
				deriveLink(before.target, chain.result, y);
}
