/*
 * Picks at most one parent per name from the told supers, breaks cycles while giving each concept
 * its root, then numbers the trees depth first. The constructor runs the three steps in that
 * order: the numbering starts at parentless concepts, so an uncut cycle would never be entered.
 */
#include "ELToldForest.h"

ELToldForest::ELToldForest(const ELOntology& kb, const std::vector<ConceptId>& names)
	: parent(kb.conceptCount(), none)
	, root(kb.conceptCount(), none)
	, enter(kb.conceptCount(), none)
	, leave(kb.conceptCount(), none)
{
	findParents(kb, names);
	cutCyclesAndFindRoots();
	number();
}

void ELToldForest::findParents(const ELOntology& kb, const std::vector<ConceptId>& names)
{
	std::vector<std::uint8_t> isName(kb.conceptCount(), 0);
	for (ConceptId a : names)
		isName[a] = 1;
	for (ConceptId a : names)
	{
		root[a] = a;	// until a parent is found
		const std::vector<ConceptId>& supers = kb.toldSupersOf(a);
		// Two distinct supers, or one outside NAMES, leave A its own root.
		if (supers.size() != 1 || !isName[supers[0]] || supers[0] == a)
			continue;
		if (!kb.conjunctionsOf(a).empty() || !kb.existentialsOf(a).empty() || !kb.triggersOfFiller(a).empty())
			continue;
		parent[a] = supers[0];
	}
}

void ELToldForest::cutCyclesAndFindRoots()
{
	enum : std::uint8_t { unseen, onPath, resolved };
	std::vector<std::uint8_t> state(parent.size(), unseen);
	std::vector<ConceptId> path;
	for (ConceptId start = 0; start < parent.size(); ++start)
	{
		if (parent[start] == none || state[start] == resolved)
			continue;
		path.clear();
		ConceptId a = start;
		while (parent[a] != none && state[a] == unseen)
		{
			state[a] = onPath;
			path.push_back(a);
			a = parent[a];
		}
		if (state[a] == onPath)	// a told cycle: cut it at A, which becomes a root
			parent[a] = none;
		// With parents 1->2, 2->3, 3->2, the walk from 1 stops at 2 again: 2 loses its parent, and
		// 1, 2 and 3 all get root 2. A walk that stops at a resolved concept takes over its root.
		const ConceptId r = parent[a] == none ? a : root[a];
		for (ConceptId b : path)
		{
			root[b] = r;
			state[b] = resolved;
		}
	}
}

void ELToldForest::number()
{
	// children as one array sliced per parent
	const size_t n = parent.size();
	// Children of A end up in children[first[A]] up to first[A + 1]; with 1 and 2 below 0, first
	// is 0, 2, 2, 2.
	std::vector<unsigned> first(n + 1, 0);
	for (ConceptId a = 0; a < n; ++a)
		if (parent[a] != none)
			++first[parent[a] + 1];
	for (size_t i = 0; i < n; ++i)
		first[i + 1] += first[i];
	std::vector<ConceptId> children(first[n]);
	std::vector<unsigned> fill(first.begin(), first.end() - 1);
	for (ConceptId a = 0; a < n; ++a)
		if (parent[a] != none)
			children[fill[parent[a]]++] = a;

	// depth first from every root with children, without recursion: a told
	// chain may be as long as the ontology
	unsigned clock = 0;
	std::vector<std::pair<ConceptId, unsigned>> stack;	// (concept, next child)
	for (ConceptId r = 0; r < n; ++r)
	{
		if (parent[r] != none || first[r] == first[r + 1])
			continue;
		enter[r] = clock++;
		stack.emplace_back(r, first[r]);
		while (!stack.empty())
		{
			auto& [a, next] = stack.back();
			if (next == first[a + 1])
			{
				leave[a] = clock++;
				stack.pop_back();
				continue;
			}
			// Advance NEXT before the push: emplace_back may reallocate the stack and leave A and
			// NEXT dangling.
			const ConceptId child = children[next++];
			enter[child] = clock++;
			inner.push_back(child);
			stack.emplace_back(child, first[child]);
		}
	}
}
