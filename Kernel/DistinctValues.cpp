/*
 * Decides whether each node can take a value from its set so that the listed pairs differ. Pairs
 * become symmetric neighbour sets, nodes with values to spare are peeled off until nothing
 * changes, and the rest goes into one Search. If all remaining nodes must differ pairwise, a
 * bipartite matching answers in polynomial time; otherwise assign backtracks over the value lists.
 */
#include "DistinctValues.h"

#include <algorithm>
#include <functional>
#include <set>

namespace
{
struct Search
{
	std::vector<std::vector<unsigned>> neighbours;
	std::vector<std::vector<DataValue>> choices;
	std::vector<unsigned> order;
	// Points into choices, null while a node has no value; choices must not change during the
	// search.
	std::vector<const DataValue*> chosen;

	bool assign(std::size_t k)
	{
		if (k == order.size())
			return true;
		const unsigned node = order[k];
		for (const DataValue& v : choices[node])
		{
			bool free = true;
			for (unsigned n : neighbours[node])
				if (chosen[n] != nullptr && *chosen[n] == v)
					free = false;
			if (!free)
				continue;
			chosen[node] = &v;
			if (assign(k + 1))
				return true;
			chosen[node] = nullptr;
		}
		return false;
	}
};

/// every remaining node must differ from every other one
bool allDifferent(const Search& search)
{
	for (unsigned node : search.order)
		if (search.neighbours[node].size() + 1 != search.order.size())
			return false;
	return true;
}

/// pairwise distinct values for all remaining nodes: a matching of nodes to
/// values that covers every node (augmenting paths)
bool matchingExists(const Search& search)
{
	std::vector<DataValue> values;
	std::vector<std::vector<unsigned>> options(search.choices.size());
	for (unsigned node : search.order)
		for (const DataValue& v : search.choices[node])
		{
			auto at = std::find(values.begin(), values.end(), v);
			// The index is read before push_back: a new value's offset is that of end(), the slot
			// it is about to get, and growth may invalidate the iterator.
			options[node].push_back(static_cast<unsigned>(at - values.begin()));
			if (at == values.end())
				values.push_back(v);
		}
	std::vector<int> owner(values.size(), -1);
	for (unsigned node : search.order)
	{
		std::vector<bool> seen(values.size(), false);
		std::function<bool(unsigned)> augment = [&](unsigned n) {
			for (unsigned v : options[n])
			{
				if (seen[v])
					continue;
				seen[v] = true;
				// Takes a free value or moves its owner to another one. An owner changes only once
				// the rest of the chain has succeeded, so a failed try leaves the matching intact.
				// With three nodes sharing {5, 7}, the third fails.
				if (owner[v] < 0 || augment(static_cast<unsigned>(owner[v])))
				{
					owner[v] = static_cast<int>(n);
					return true;
				}
			}
			return false;
		};
		if (!augment(node))
			return false;
	}
	return true;
}
}

bool distinctValuesExist(const std::vector<DataValueSet>& sets,
	const std::vector<std::pair<unsigned, unsigned>>& different)
{
	const unsigned n = static_cast<unsigned>(sets.size());
	std::vector<std::set<unsigned>> adjacent(n);
	for (const auto& [a, b] : different)
		if (a != b)
		{
			adjacent[a].insert(b);
			adjacent[b].insert(a);
		}
		else if (!sets[a].empty())
			return false;	// a node different from itself

	// set aside, again and again, every node with more values than
	// remaining nodes it must differ from: it can take a value last
	std::vector<bool> removed(n, false);
	for (bool changed = true; changed;)
	{
		changed = false;
		for (unsigned k = 0; k < n; ++k)
		{
			if (removed[k])
				continue;
			std::size_t degree = 0;
			for (unsigned j : adjacent[k])
				degree += removed[j] ? 0 : 1;
			// Counting to degree + 1 is enough to decide, also for an infinite set. {5, 7} with
			// one remaining neighbour is set aside, with two it stays; an empty set stays and
			// makes the search fail.
			if (sets[k].countUpTo(degree + 1) > degree)
			{
				removed[k] = true;
				changed = true;
			}
		}
	}

	Search search;
	search.neighbours.resize(n);
	search.choices.resize(n);
	search.chosen.assign(n, nullptr);
	for (unsigned k = 0; k < n; ++k)
	{
		if (removed[k])
			continue;
		for (unsigned j : adjacent[k])
			if (!removed[j])
				search.neighbours[k].push_back(j);
		// No node left has more values than neighbours, so this limit yields its complete list.
		search.choices[k] = sets[k].someValues(search.neighbours[k].size() + 1);
		search.order.push_back(k);
	}
	if (allDifferent(search))
		return matchingExists(search);
	// the most constrained first
	std::sort(search.order.begin(), search.order.end(),
		[&](unsigned a, unsigned b) { return search.choices[a].size() < search.choices[b].size(); });
	return search.assign(0);
}
