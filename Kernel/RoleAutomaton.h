// The automaton a role carries for complex role inclusions: a
// non-deterministic automaton over roles whose language is every role chain
// that implies the role (the role itself, its sub-roles, repetitions of a
// transitive role, and the chains of R1 o ... o Rk [= S axioms).
//
// State 0 is the initial state and state 1 the only final state. A value
// restriction over a role keeps one DAG vertex per automaton state, and the
// tableau moves between those vertices as it crosses edges, so the automaton
// is built once during preprocessing and only read afterwards.
//
// Simple sub-roles are merged into the label of the 0 -> 1 transition instead
// of being copied, which keeps the automaton of a role with only simple
// sub-roles at two states and a single transition.
#ifndef KERROW_ROLEAUTOMATON_H
#define KERROW_ROLEAUTOMATON_H

#include <cstdint>
#include <iosfwd>
#include <vector>

class TRole;

/// a state of a role automaton
typedef std::uint32_t RAState;

/// a transition to a target state, labelled by the roles that allow it; an
/// empty label is an epsilon transition
class RATransition
{
public:
	typedef std::vector<const TRole*> labelVector;
	typedef labelVector::const_iterator const_iterator;

	/// roles allowing the transition, in order of addition (duplicates kept)
	labelVector label;
	/// the state reached
	RAState target;

private:
	/// the label sorted by address, kept only for long labels so that
	/// applicable() stays logarithmic for roles with many sub-roles
	labelVector sortedLabel;

	/// labels up to this length are scanned; longer ones are searched in
	/// sortedLabel. Most labels hold one role, a few every sub-role of a big role
	static constexpr std::size_t linearLabelLimit = 8;

	void indexRole(const TRole* R);
	bool applicableSorted(const TRole* R) const;

public:
	/// an epsilon transition to st
	explicit RATransition(RAState st) : target(st) {}
	/// a transition to st labelled {R}; a null R makes an epsilon transition
	RATransition(RAState st, const TRole* R);

	/// appends the roles of t's label (duplicates kept)
	void add(const RATransition& t);
	/// appends R to the label
	void addRole(const TRole* R);

	/// true when R itself is in the label (no hierarchy reasoning); inline:
	/// every universal restriction over a non-simple role asks it per arc
	/// and transition
	bool applicable(const TRole* R) const
	{
		if (label.size() <= linearLabelLimit)
		{
			for (const TRole* L : label)
				if (L == R)
					return true;
			return false;
		}
		return applicableSorted(R);
	}
	bool isEpsilon() const { return label.empty(); }
	bool empty() const { return label.empty(); }
	RAState final() const { return target; }
	RAState getTarget() const { return target; }

	const_iterator begin() const { return label.begin(); }
	const_iterator end() const { return label.end(); }

	/// "\n<from> -- <label or e> -> <target>"
	void Print(std::ostream& o, RAState from) const;
};

/// automaton over roles; owns its transitions
class RoleAutomaton
{
public:
	typedef std::vector<RATransition*> trList;
	typedef trList::const_iterator const_trans_iterator;
	typedef trList::iterator trans_iterator;

	/// transitions leaving each state, in insertion order (owned)
	std::vector<trList> transitions;
	/// first state of the chain most recently built in this automaton
	RAState chainStart = 0;
	/// last state of that chain
	RAState chainEnd = 0;
	/// the automaton has been completed (built from sub-roles and chains)
	bool complete = false;

private:
	/// the transition from state from to state to of the same kind (epsilon or
	/// labelled) as the one being added, or null
	RATransition* findTransition(RAState from, RAState to, bool epsilon) const;
	/// appends an epsilon transition unless one with the same ends exists
	void addEpsilon(RAState from, RAState to);

public:
	/// states 0 and 1, no transitions
	RoleAutomaton() : transitions(2) {}
	RoleAutomaton(const RoleAutomaton&) = delete;
	RoleAutomaton& operator=(const RoleAutomaton&) = delete;
	~RoleAutomaton();

	static constexpr RAState initial() { return 0; }
	static constexpr RAState final() { return 1; }

	/// number of states
	RAState size() const { return static_cast<RAState>(transitions.size()); }
	/// grows the automaton so that state s exists
	void ensureState(RAState s);

	/// appends R to the label of the transition from -> to, or adds a new
	/// transition labelled {R}. A null R stands for an epsilon transition;
	/// epsilon and labelled transitions are never merged into each other.
	void addTransition(RAState from, RAState to, const TRole* R);
	/// addTransition after ensuring both states
	void addTransitionSafe(RAState from, RAState to, const TRole* R);
	/// takes t over: its label joins an existing transition of the same kind
	/// from -> t's target (and t is deleted), or t is appended
	void addTransition(RAState from, RATransition* t);
	/// addTransition after ensuring from and t's target
	void addTransitionSafe(RAState from, RATransition* t);

	/// appends a copy of every state of other after the existing ones (state s
	/// becomes o + s) with its transitions; returns the offset o
	RAState addCopy(const RoleAutomaton& other);
	/// a copy of other between this automaton's initial and final states
	void addRA(const RoleAutomaton& other);
	/// merges the label of other's first transition from state 0 into this
	/// automaton's first transition from state 0
	void addSimpleRA(const RoleAutomaton& other);
	/// appends a copy of other to the chain under construction
	void addToChain(const RoleAutomaton& other);
	/// the chain between the initial and the final state
	void addChainRA();
	/// the chain may follow the final state and return to it
	void addRBegRA();
	/// the chain may precede the role from the initial state
	void addREndRA();

	bool isComplete() const { return complete; }
	void setCompleted() { complete = true; }

	/// true when the automaton is the role's own transition only
	bool isTrivial() const;

	const_trans_iterator begin(RAState s) const { return transitions[s].begin(); }
	const_trans_iterator end(RAState s) const { return transitions[s].end(); }
	const trList& getTransitions(RAState s) const { return transitions[s]; }

	/// the transitions of every state, in state order
	void Print(std::ostream& o) const;
	void printTransitions(std::ostream& o, RAState s) const;
};

#endif
