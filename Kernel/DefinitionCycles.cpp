// Definitions that depend on themselves through a negation.
//
// A defined concept A = C is unfolded lazily: A in a label adds C, not A adds
// not C, and a node with neither says nothing about A. That is complete only
// when some interpretation of the defined names agrees with every label, i.e.
// the equations A = C have a solution between "the nodes labelled A" and
// "the nodes not labelled not A". Where A occurs in its own (unfolded)
// definition only positively, the equations are monotone and such a solution
// exists; through a negation (B = not B, A = not B with B = A, a filler of an
// at-most restriction) none may exist, and lazy unfolding then misses that
// the knowledge base has no model at all. Such a concept becomes primitive,
// A [= C, and the other half, C [= A, a general axiom.
//
// The check runs on the graph of (concept, polarity) pairs: (A,+) -> (B,p)
// when B occurs with polarity p in A's definition, and (A,-) -> (B,-p). A
// depends on itself negatively exactly when (A,+) and (A,-) share a strongly
// connected component, found by one iterative Tarjan pass (definitions of
// 10^5 concepts nest deeply; nothing here recurses).
#include <unordered_map>
#include <vector>

#include "dlTBox.h"
#include "tIndividual.h"

namespace {

struct Occurrence
{
	TConcept* name;
	bool negative;
};

/// the defined concepts occurring in T, each with the polarity of its place
void definedOccurrences(const DLTree* t, std::vector<Occurrence>& out)
{
	std::vector<std::pair<const DLTree*, bool>> stack;
	if (t != nullptr)
		stack.emplace_back(t, false);
	while (!stack.empty())
	{
		auto [node, negative] = stack.back();
		stack.pop_back();
		switch (node->Element().getToken())
		{
		case CNAME:
		{
			auto* C = static_cast<TConcept*>(node->Element().getNE());
			if (C != nullptr && !C->isPrimitive() && C->getDescription() != nullptr)
				out.push_back({ C, negative });
			break;
		}
		case NOT:
			stack.emplace_back(node->Left(), !negative);
			break;
		case LE:	// at most n R.C is antitone in C
			stack.emplace_back(node->Right(), !negative);
			break;
		case AND:
		case OR:
			stack.emplace_back(node->Left(), negative);
			stack.emplace_back(node->Right(), negative);
			break;
		case FORALL:
		case EXISTS:
		case GE:
			stack.emplace_back(node->Right(), negative);
			break;
		default:	// names of roles, individuals, data: no concept definition below
			break;
		}
	}
}

/// iterative Tarjan over nodes 0..n-1 with successor lists; returns the
/// component of every node
std::vector<unsigned> components(const std::vector<std::vector<unsigned>>& succ)
{
	const unsigned n = static_cast<unsigned>(succ.size());
	constexpr unsigned unseen = ~0u;
	std::vector<unsigned> index(n, unseen), low(n), comp(n, unseen), stack;
	std::vector<std::pair<unsigned, size_t>> frames;	// node, next successor
	unsigned counter = 0, compCount = 0;
	for (unsigned root = 0; root < n; ++root)
	{
		if (index[root] != unseen)
			continue;
		frames.emplace_back(root, 0);
		index[root] = low[root] = counter++;
		stack.push_back(root);
		while (!frames.empty())
		{
			auto& [v, next] = frames.back();
			if (next < succ[v].size())
			{
				const unsigned w = succ[v][next++];
				if (index[w] == unseen)
				{
					index[w] = low[w] = counter++;
					stack.push_back(w);
					frames.emplace_back(w, 0);
				}
				else if (comp[w] == unseen)
					low[v] = std::min(low[v], index[w]);
				continue;
			}
			const unsigned done = v;
			frames.pop_back();
			if (!frames.empty())
				low[frames.back().first] = std::min(low[frames.back().first], low[done]);
			if (low[done] == index[done])
			{
				unsigned w;
				do
				{
					w = stack.back();
					stack.pop_back();
					comp[w] = compCount;
				} while (w != done);
				++compCount;
			}
		}
	}
	return comp;
}

} // namespace

void TBox::breakNegativeDefinitionCycles()
{
	std::vector<TConcept*> defined;
	std::unordered_map<const TConcept*, unsigned> id;
	auto consider = [&](TConcept* C) {
		if (!C->isPrimitive() && C->getDescription() != nullptr)
		{
			id.emplace(C, static_cast<unsigned>(defined.size()));
			defined.push_back(C);
		}
	};
	for (TConcept* C : concepts)
		consider(C);
	for (TIndividual* I : individuals)
		consider(I);
	if (defined.empty())
		return;

	// node 2i is (concept i, +), node 2i+1 is (concept i, -)
	std::vector<std::vector<unsigned>> succ(2 * defined.size());
	std::vector<Occurrence> found;
	for (unsigned i = 0; i < defined.size(); ++i)
	{
		found.clear();
		definedOccurrences(defined[i]->getDescription(), found);
		for (const Occurrence& o : found)
		{
			auto known = id.find(o.name);
			if (known == id.end())	// an entry outside the TBox's collections (TOP, BOTTOM)
				continue;
			const unsigned j = known->second;
			succ[2 * i].push_back(2 * j + (o.negative ? 1 : 0));
			succ[2 * i + 1].push_back(2 * j + (o.negative ? 0 : 1));
		}
	}

	const std::vector<unsigned> comp = components(succ);
	for (unsigned i = 0; i < defined.size(); ++i)
	{
		if (comp[2 * i] != comp[2 * i + 1])
			continue;
		TConcept* A = defined[i];
		// A = C becomes A [= C (the description stays) and C [= A
		A->setPrimitive(true);
		axioms.addAxiom(clone(A->getDescription()), createEntry(CNAME, A));
	}
}
