#include "SpeculativeSearch.h"

#include <algorithm>
#include <cstddef>

#include "tConcept.h"

namespace
{
/// a value (-1: none yet) per vertex id, dense: ids are small and the
/// searches touch a good part of the taxonomy; grows with the mirror
class IdValues
{
public:
	signed char get(TaxonomyMirror::Id v) const { return v < values.size() ? values[v] : -1; }
	bool has(TaxonomyMirror::Id v) const { return get(v) >= 0; }
	/// false when V had a value already (which stays)
	bool add(TaxonomyMirror::Id v, signed char x)
	{
		if (has(v))
			return false;
		set(v, x);
		return true;
	}
	void set(TaxonomyMirror::Id v, signed char x)
	{
		if (v >= values.size())
			values.resize(v + 1 + values.size() / 2, -1);
		if (values[v] < 0)
			touched.push_back(v);
		values[v] = x;
	}
	void erase(TaxonomyMirror::Id v)
	{
		// stays in touched: readers of touched check the value
		if (v < values.size())
			values[v] = -1;
	}
	void clear()
	{
		for (TaxonomyMirror::Id v : touched)
			values[v] = -1;
		touched.clear();
	}
	bool empty() const
	{
		for (TaxonomyMirror::Id v : touched)
			if (values[v] >= 0)
				return false;
		return true;
	}
	/// every id that may have a value (check with get)
	const std::vector<TaxonomyMirror::Id>& ids() const { return touched; }

private:
	std::vector<signed char> values;
	std::vector<TaxonomyMirror::Id> touched;
};
}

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
		value.set(v, holds);
		if (holds)
			for (Id u : mirror.neighbour(v, upDirection))
				need(u);
	}

	bool isUp() const { return upDirection; }

	/// the vertices of VALUES that hold and have no neighbour towards UP
	/// that holds
	std::vector<Id> mostSpecific(const IdValues& values, bool up) const
	{
		std::vector<Id> result;
		for (Id v : values.ids())
		{
			if (values.get(v) != 1 || v == mirror.bottom())
				continue;
			bool below = false;
			for (Id u : mirror.neighbour(v, up))
				if (values.get(u) == 1)
					below = true;
			if (!below)
				result.push_back(v);
		}
		// each once: an id may be touched twice (erased, set again)
		std::sort(result.begin(), result.end());
		result.erase(std::unique(result.begin(), result.end()), result.end());
		return result;
	}

private:
	const TaxonomyMirror& mirror;
	const TConcept* entry;
	bool bottomUp;
	/// false: top-down (parents first), true: bottom-up (children first)
	bool upDirection = false;
	/// answers: 1 holds, 0 does not
	IdValues value;
	/// bottom-up candidates: the vertices below every parent (value 1)
	IdValues common;
	/// vertices whose value is wanted
	std::vector<Id> pending;
	IdValues pendingSet;
	/// vertices given out for a test this round
	IdValues inTest;

	void need(Id v)
	{
		if (!value.has(v) && pendingSet.add(v, 1))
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
				if (value.has(v))
				{
					pendingSet.erase(v);
					continue;
				}
				if (upDirection && common.get(v) != 1)
				{
					value.set(v, 0);
					pendingSet.erase(v);
					changed = true;
					continue;
				}
				bool failed = false, open = false;
				for (Id u : mirror.neighbour(v, !upDirection))
				{
					const signed char x = value.get(u);
					if (x < 0)
					{
						open = true;
						if (pendingSet.add(u, 1))
						{
							waiting.push_back(u);
							changed = true;
						}
					}
					else if (x == 0)
					{
						failed = true;
						break;
					}
				}
				if (failed)
				{
					value.set(v, 0);
					pendingSet.erase(v);
					changed = true;
				}
				else if (open)
					waiting.push_back(v);
				else if (inTest.add(v, 1))
					out.push_back(v);
			}
			pending.swap(waiting);
		}
		// given out: they wait for their answers in inTest only
		for (Id v : out)
			pendingSet.erase(v);
		std::vector<Id> rest;
		for (Id v : pending)
			if (!inTest.has(v))
				rest.push_back(v);
		pending.swap(rest);
		inTest.clear();
	}

	void startTopDown()
	{
		value.set(mirror.top(), 1);
		value.set(mirror.bottom(), 0);
		// told subsumers and their ancestors hold without a test
		std::vector<Id> work;
		for (auto i = entry->told_begin(); i != entry->told_end(); ++i)
			if (const Id v = mirror.vertexOf(*i); v != TaxonomyMirror::none)
				work.push_back(v);
		while (!work.empty())
		{
			Id v = work.back();
			work.pop_back();
			if (!value.add(v, 1))
				continue;
			for (Id u : mirror.neighbour(v, true))
				work.push_back(u);
		}
		const std::vector<Id> holding = value.ids();
		for (Id v : holding)
			if (value.get(v) == 1)
				for (Id u : mirror.neighbour(v, false))
					need(u);
	}

	/// the vertices below P (P included), as 1 in BELOW
	void collectBelow(Id p, IdValues& below) const
	{
		std::vector<Id> work{p};
		while (!work.empty())
		{
			Id v = work.back();
			work.pop_back();
			if (!below.add(v, 1))
				continue;
			for (Id u : mirror.neighbour(v, false))
				work.push_back(u);
		}
	}

	/// false when there is no bottom-up search to make
	bool startBottomUp()
	{
		if (!bottomUp)
			return false;
		bottomUp = false;
		const std::vector<Id> parents = mostSpecific(value, false);
		if (parents.empty())
			return false;
		// the vertices below every parent, as the placement collects them
		collectBelow(parents[0], common);
		IdValues below;
		for (std::size_t n = 1; n < parents.size(); ++n)
		{
			Id p = parents[n];
			if (mirror.neighbour(p, false).empty() || common.empty())
				return false;
			below.clear();
			collectBelow(p, below);
			for (Id v : common.ids())
				if (common.get(v) == 1 && !below.has(v))
					common.erase(v);
		}
		if (common.empty())
			return false;
		upDirection = true;
		value.clear();
		value.set(mirror.bottom(), 1);
		pending.clear();
		pendingSet.clear();
		for (Id v : common.ids())
			if (common.get(v) == 1 && mirror.neighbour(v, false).empty())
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
