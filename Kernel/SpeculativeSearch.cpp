#include "SpeculativeSearch.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

#include "tConcept.h"

/// the two searches of one entry
class SpeculativeSearch::State
{
public:
	State(const TaxonomyMirror& m, const TConcept* e, bool withBottomUp)
		: mirror(m)
		, entry(e)
		, bottomUp(withBottomUp)
	{
		startTopDown();
	}

	/// the vertices to test now, each once; moves to the bottom-up search
	/// when the top-down one is over
	void collect(std::vector<Id>& out)
	{
		for (;;)
		{
			resolve(out);
			// nothing to test means nothing waits: every chain of waiting
			// vertices ends at one whose neighbours are all settled
			if (!out.empty() || upDirection || !startBottomUp())
				return;
		}
	}

	void answer(Id v, bool holds)
	{
		value[v] = holds;
		if (holds)
			for (Id u : mirror.neighbour(v, upDirection))
				need(u);
	}

		bool isUp() const { return upDirection; }

	std::vector<Id> mostSpecific(bool up) const
	{
		// the top-down answers move aside when the bottom-up search starts
		const auto& values = up || !upDirection ? value : topDownValue;
		std::vector<Id> result;
		for (const auto& [v, holds] : values)
		{
			if (!holds || v == mirror.bottom())
				continue;
			bool below = false;
			for (Id u : mirror.neighbour(v, up))
			{
				auto it = values.find(u);
				if (it != values.end() && it->second)
					below = true;
			}
			if (!below)
				result.push_back(v);
		}
		return result;
	}

private:
	const TaxonomyMirror& mirror;
	const TConcept* entry;
	bool bottomUp;
	/// false: top-down (parents first), true: bottom-up (children first)
	bool upDirection = false;
	std::unordered_map<Id, bool> value;
	/// the answers of the top-down search, kept for the bottom-up one
	std::unordered_map<Id, bool> topDownValue;
	/// bottom-up candidates: the vertices below every parent
	std::unordered_set<Id> common;
	/// vertices whose value is wanted
	std::vector<Id> pending;
	std::unordered_set<Id> pendingSet;
	/// vertices given out for a test this round
	std::unordered_set<Id> inTest;

	void need(Id v)
	{
		if (value.count(v) == 0 && pendingSet.insert(v).second)
			pending.push_back(v);
	}

	/// settles what the answers so far settle, and gives out the vertices
	/// whose neighbours towards the start all hold
	void resolve(std::vector<Id>& out)
	{
		bool changed = true;
		while (changed)
		{
			changed = false;
			std::vector<Id> waiting;
			for (Id v : pending)
			{
				if (value.count(v) != 0)
				{
					pendingSet.erase(v);
					continue;
				}
				if (upDirection && common.count(v) == 0)
				{
					value[v] = false;
					pendingSet.erase(v);
					changed = true;
					continue;
				}
				bool failed = false, open = false;
				for (Id u : mirror.neighbour(v, !upDirection))
				{
					auto it = value.find(u);
					if (it == value.end())
					{
						open = true;
						if (pendingSet.insert(u).second)
						{
							waiting.push_back(u);
							changed = true;
						}
					}
					else if (!it->second)
					{
						failed = true;
						break;
					}
				}
				if (failed)
				{
					value[v] = false;
					pendingSet.erase(v);
					changed = true;
				}
				else if (open)
					waiting.push_back(v);
				else if (inTest.insert(v).second)
					out.push_back(v);
			}
			pending.swap(waiting);
		}
		// given out: they wait for their answers in inTest only
		for (Id v : out)
			pendingSet.erase(v);
		std::vector<Id> rest;
		for (Id v : pending)
			if (inTest.count(v) == 0)
				rest.push_back(v);
		pending.swap(rest);
		inTest.clear();
	}

	void startTopDown()
	{
		value[mirror.top()] = true;
		value[mirror.bottom()] = false;
		// told subsumers and their ancestors hold without a test
		std::vector<Id> work;
		for (auto i = entry->told_begin(); i != entry->told_end(); ++i)
			if (const Id v = mirror.vertexOf(*i); v != TaxonomyMirror::none)
				work.push_back(v);
		while (!work.empty())
		{
			Id v = work.back();
			work.pop_back();
			if (!value.emplace(v, true).second)
				continue;
			for (Id u : mirror.neighbour(v, true))
				work.push_back(u);
		}
		for (const auto& [v, holds] : std::unordered_map<Id, bool>(value))
			if (holds)
				for (Id u : mirror.neighbour(v, false))
					need(u);
	}

	/// false when there is no bottom-up search to make
	bool startBottomUp()
	{
		if (!bottomUp)
			return false;
		bottomUp = false;
		topDownValue = value;
		const std::vector<Id> parents = mostSpecific(false);
		if (parents.empty())
			return false;
		// the vertices below every parent, as the placement collects them
		for (std::size_t n = 0; n < parents.size(); ++n)
		{
			Id p = parents[n];
			if (n > 0 && (mirror.neighbour(p, false).empty() || common.empty()))
				return false;
			std::unordered_set<Id> below;
			std::vector<Id> work{p};
			while (!work.empty())
			{
				Id v = work.back();
				work.pop_back();
				if (!below.insert(v).second)
					continue;
				for (Id u : mirror.neighbour(v, false))
					work.push_back(u);
			}
			if (n == 0)
				common.swap(below);
			else
				for (auto it = common.begin(); it != common.end();)
					it = below.count(*it) != 0 ? std::next(it) : common.erase(it);
		}
		if (common.empty())
			return false;
		upDirection = true;
		value.clear();
		value[mirror.bottom()] = true;
		pending.clear();
		pendingSet.clear();
		for (Id v : common)
			if (mirror.neighbour(v, false).empty())
				need(v);
		return true;
	}
};

SpeculativeSearch::SpeculativeSearch(const TaxonomyMirror& m, const TConcept* e, bool bottomUp)
	: mirror(m)
	, entry(e)
{
	const TaxonomyMirror::ReadLock reading = mirror.read();
	state = std::make_unique<State>(mirror, entry, bottomUp);
}

SpeculativeSearch::~SpeculativeSearch() = default;

bool SpeculativeSearch::isUp() const
{
	return state->isUp();
}

void SpeculativeSearch::collect(std::vector<std::pair<Id, const TConcept*>>& out)
{
	std::vector<Id> vertices;
	const TaxonomyMirror::ReadLock reading = mirror.read();
	state->collect(vertices);
	for (Id v : vertices)
		out.emplace_back(v, mirror.sample(v));
}

void SpeculativeSearch::answer(const std::vector<std::pair<Id, const TConcept*>>& round, const std::vector<bool>& holds)
{
	const TaxonomyMirror::ReadLock reading = mirror.read();
	for (std::size_t i = 0; i < round.size(); ++i)
		state->answer(round[i].first, holds[i]);
}
