/*
 * Builds finite automata over roles: a state is an index into a table of transition lists, and a
 * transition holds a target and the roles that let it be taken. Composition copies another
 * automaton's states behind the existing ones, keeps the ends of the copied stretch in chainStart
 * and chainEnd, and finally ties them to the initial or final state by epsilon moves. The chain
 * must therefore be complete before it is wired in. The automaton owns its transitions and deletes
 * them in its destructor.
 */
#include "RoleAutomaton.h"

#include <algorithm>
#include <functional>
#include <ostream>

#include "globaldef.h"
#include "tRole.h"

RATransition::RATransition(RAState st, const TRole* R) : target(st)
{
	if (R != nullptr)
		addRole(R);
}

void RATransition::indexRole(const TRole* R)
{
	// std::less orders even unrelated pointers totally, which plain < does not promise; sorting,
	// inserting and searching must all use this same order.
	auto pos = std::lower_bound(sortedLabel.begin(), sortedLabel.end(), R, std::less<const TRole*>());
	sortedLabel.insert(pos, R);
}

// Up to linearLabelLimit roles sortedLabel stays empty; the role that passes the limit copies and
// sorts the whole label, and later ones are inserted in place.
void RATransition::addRole(const TRole* R)
{
	label.push_back(R);
	if (label.size() == linearLabelLimit + 1)
	{
		sortedLabel = label;
		std::sort(sortedLabel.begin(), sortedLabel.end(), std::less<const TRole*>());
	}
	else if (label.size() > linearLabelLimit + 1)
		indexRole(R);
}

void RATransition::add(const RATransition& t)
{
	for (const TRole* R : t.label)
		addRole(R);
}

bool RATransition::applicableSorted(const TRole* R) const
{
	return std::binary_search(sortedLabel.begin(), sortedLabel.end(), R, std::less<const TRole*>());
}

void RATransition::Print(std::ostream& o, RAState from) const
{
	o << "\n" << from << " -- ";
	if (isEpsilon())
		o << "e";
	else
		for (auto p = label.begin(); p != label.end(); ++p)
		{
			if (p != label.begin())
				o << ",";
			o << '"' << (*p)->getName() << '"';
		}
	o << " -> " << target;
}

RoleAutomaton::~RoleAutomaton()
{
	for (trList& list : transitions)
		for (RATransition* t : list)
			delete t;
}

void RoleAutomaton::ensureState(RAState s)
{
	if (s >= transitions.size())
		transitions.resize(std::size_t(s) + 1);
}

RATransition* RoleAutomaton::findTransition(RAState from, RAState to, bool epsilon) const
{
	// merging an epsilon transition into a labelled one (or back) would
	// change the language, so only transitions of the same kind are joined
	for (RATransition* t : transitions[from])
		if (t->target == to && t->isEpsilon() == epsilon)
			return t;
	return nullptr;
}

void RoleAutomaton::addEpsilon(RAState from, RAState to)
{
	ensureState(std::max(from, to));
	if (findTransition(from, to, true) == nullptr)
		transitions[from].push_back(new RATransition(to));
}

void RoleAutomaton::addTransition(RAState from, RAState to, const TRole* R)
{
	if (R == nullptr)
	{
		addEpsilon(from, to);
		return;
	}
	if (RATransition* t = findTransition(from, to, false))
		t->addRole(R);
	else
		transitions[from].push_back(new RATransition(to, R));
}

void RoleAutomaton::addTransitionSafe(RAState from, RAState to, const TRole* R)
{
	ensureState(std::max(from, to));
	addTransition(from, to, R);
}

// Takes ownership of t, which is deleted here if its roles go into an existing transition, so the
// caller must not use it afterwards. The state from must already exist.
void RoleAutomaton::addTransition(RAState from, RATransition* t)
{
	if (RATransition* old = findTransition(from, t->target, t->isEpsilon()))
	{
		old->add(*t);
		delete t;
	}
	else
		transitions[from].push_back(t);
}

void RoleAutomaton::addTransitionSafe(RAState from, RATransition* t)
{
	ensureState(std::max(from, t->target));
	addTransition(from, t);
}

// The old size becomes the offset: with 5 states here, a transition from 0 to 1 is copied as one
// from 5 to 6.
RAState RoleAutomaton::addCopy(const RoleAutomaton& other)
{
	const RAState offset = size();
	const RAState n = other.size();
	ensureState(offset + n - 1);
	for (RAState s = 0; s < n; ++s)
		for (const RATransition* t : other.transitions[s])
		{
			RATransition* copy = new RATransition(t->target + offset);
			copy->add(*t);
			transitions[offset + s].push_back(copy);
		}
	return offset;
}

void RoleAutomaton::addRA(const RoleAutomaton& other)
{
	const RAState offset = addCopy(other);
	chainStart = offset;
	// This automaton's final() is used to find the copy's final state, so both must number it
	// alike.
	chainEnd = offset + final();
	addChainRA();
}

void RoleAutomaton::addSimpleRA(const RoleAutomaton& other)
{
	kr_assert(!transitions[initial()].empty() && !other.transitions[initial()].empty());
	transitions[initial()].front()->add(*other.transitions[initial()].front());
}

void RoleAutomaton::addToChain(const RoleAutomaton& other)
{
	const RAState offset = addCopy(other);
	addEpsilon(chainEnd, offset);
	chainEnd = offset + final();
}

void RoleAutomaton::addChainRA()
{
	addEpsilon(initial(), chainStart);
	addEpsilon(chainEnd, final());
}

// Makes a loop at the final state: once there, the chain can be read any number of times.
void RoleAutomaton::addRBegRA()
{
	addEpsilon(final(), chainStart);
	addEpsilon(chainEnd, final());
}

// The same loop at the initial state, so repetitions of the chain come first.
void RoleAutomaton::addREndRA()
{
	addEpsilon(initial(), chainStart);
	addEpsilon(chainEnd, initial());
}

bool RoleAutomaton::isTrivial() const
{
	if (size() != 2 || transitions[initial()].size() != 1 || !transitions[final()].empty())
		return false;
	const RATransition* t = transitions[initial()].front();
	// Exactly one role also rules out an epsilon move, whose label is empty.
	return t->target == final() && t->label.size() == 1;
}

void RoleAutomaton::printTransitions(std::ostream& o, RAState s) const
{
	for (const RATransition* t : transitions[s])
		t->Print(o, s);
}

void RoleAutomaton::Print(std::ostream& o) const
{
	for (RAState s = 0; s < size(); ++s)
		printTransitions(o, s);
}
