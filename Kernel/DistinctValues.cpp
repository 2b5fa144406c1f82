#include "DistinctValues.h"

#include <algorithm>
#include <set>

namespace
{
struct Search
{
	std::vector<std::vector<unsigned>> neighbours;
	std::vector<std::vector<DataValue>> choices;
	std::vector<unsigned> order;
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
		search.choices[k] = sets[k].someValues(search.neighbours[k].size() + 1);
		search.order.push_back(k);
	}
	// the most constrained first
	std::sort(search.order.begin(), search.order.end(),
		[&](unsigned a, unsigned b) { return search.choices[a].size() < search.choices[b].size(); });
	return search.assign(0);
}
