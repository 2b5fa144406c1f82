#include "SpeculativeSearch.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

#include "Taxonomy.h"
#include "tConcept.h"

/// the two searches of one entry
class SpeculativeSearch::EntrySearch
{
public:
	EntrySearch(const Taxonomy& tax, const TConcept* e, bool withBottomUp)
		: taxonomy(tax)
		, entry(e)
		, bottomUp(withBottomUp)
	{
		startTopDown();
	}

	/// the vertices to test now, each once; moves to the bottom-up search
	/// when the top-down one is over
	void collect(std::vector<const TaxonomyVertex*>& out)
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

	void answer(const TaxonomyVertex* v, bool holds)
	{
		value[v] = holds;
		if (holds)
			for (const TaxonomyVertex* u : v->neighbour(upDirection))
				need(u);
	}

	const TConcept* getEntry() const { return entry; }
	bool isUp() const { return upDirection; }

	std::vector<const TaxonomyVertex*> mostSpecific(bool up) const
	{
		// the top-down answers move aside when the bottom-up search starts
		const auto& values = up || !upDirection ? value : topDownValue;
		std::vector<const TaxonomyVertex*> result;
		for (const auto& [v, holds] : values)
		{
			if (!holds || v == taxonomy.getBottom())
				continue;
			bool below = false;
			for (const TaxonomyVertex* u : v->neighbour(up))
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
	const Taxonomy& taxonomy;
	const TConcept* entry;
	bool bottomUp;
	/// false: top-down (parents first), true: bottom-up (children first)
	bool upDirection = false;
	std::unordered_map<const TaxonomyVertex*, bool> value;
	/// the answers of the top-down search, kept for the bottom-up one
	std::unordered_map<const TaxonomyVertex*, bool> topDownValue;
	/// bottom-up candidates: the vertices below every parent
	std::unordered_set<const TaxonomyVertex*> common;
	/// vertices whose value is wanted
	std::vector<const TaxonomyVertex*> pending;
	std::unordered_set<const TaxonomyVertex*> pendingSet;
	/// vertices given out for a test this round
	std::unordered_set<const TaxonomyVertex*> inTest;

	void need(const TaxonomyVertex* v)
	{
		if (value.count(v) == 0 && pendingSet.insert(v).second)
			pending.push_back(v);
	}

	/// settles what the answers so far settle, and gives out the vertices
	/// whose neighbours towards the start all hold
	void resolve(std::vector<const TaxonomyVertex*>& out)
	{
		bool changed = true;
		while (changed)
		{
			changed = false;
			std::vector<const TaxonomyVertex*> waiting;
			for (const TaxonomyVertex* v : pending)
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
				for (const TaxonomyVertex* u : v->neighbour(!upDirection))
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
		for (const TaxonomyVertex* v : out)
			pendingSet.erase(v);
		std::vector<const TaxonomyVertex*> rest;
		for (const TaxonomyVertex* v : pending)
			if (inTest.count(v) == 0)
				rest.push_back(v);
		pending.swap(rest);
		inTest.clear();
	}

	void startTopDown()
	{
		value[taxonomy.getTop()] = true;
		value[taxonomy.getBottom()] = false;
		// told subsumers and their ancestors hold without a test
		std::vector<const TaxonomyVertex*> work;
		for (auto i = entry->told_begin(); i != entry->told_end(); ++i)
			if (const TaxonomyVertex* v = (*i)->getTaxVertex())
				work.push_back(v);
		while (!work.empty())
		{
			const TaxonomyVertex* v = work.back();
			work.pop_back();
			if (!value.emplace(v, true).second)
				continue;
			for (const TaxonomyVertex* u : v->neighbour(true))
				work.push_back(u);
		}
		for (const auto& [v, holds] : std::unordered_map<const TaxonomyVertex*, bool>(value))
			if (holds)
				for (const TaxonomyVertex* u : v->neighbour(false))
					need(u);
	}

	/// false when there is no bottom-up search to make
	bool startBottomUp()
	{
		if (!bottomUp)
			return false;
		bottomUp = false;
		topDownValue = value;
		const std::vector<const TaxonomyVertex*> parents = mostSpecific(false);
		if (parents.empty())
			return false;
		// the vertices below every parent, as the placement collects them
		for (std::size_t n = 0; n < parents.size(); ++n)
		{
			const TaxonomyVertex* p = parents[n];
			if (n > 0 && (p->noNeighbours(false) || common.empty()))
				return false;
			std::unordered_set<const TaxonomyVertex*> below;
			std::vector<const TaxonomyVertex*> work{p};
			while (!work.empty())
			{
				const TaxonomyVertex* v = work.back();
				work.pop_back();
				if (!below.insert(v).second)
					continue;
				for (const TaxonomyVertex* u : v->neighbour(false))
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
		value[taxonomy.getBottom()] = true;
		pending.clear();
		pendingSet.clear();
		for (const TaxonomyVertex* v : common)
			if (v->noNeighbours(false))
				need(v);
		return true;
	}
};

SpeculativeSearch::SpeculativeSearch(const Taxonomy& tax, const std::vector<const TConcept*>& entries,
	const std::vector<bool>& bottomUp)
{
	for (std::size_t i = 0; i < entries.size(); ++i)
		searches.push_back(std::make_unique<EntrySearch>(tax, entries[i], bottomUp[i]));
}

SpeculativeSearch::~SpeculativeSearch() = default;

void SpeculativeSearch::collectOf(std::size_t i, std::vector<const TaxonomyVertex*>& out)
{
	searches[i]->collect(out);
}

SpeculativeSearch::Test SpeculativeSearch::testOf(std::size_t i, const TaxonomyVertex* v) const
{
	const TConcept* sample = static_cast<const TConcept*>(v->getPrimer());
	const EntrySearch& s = *searches[i];
	return s.isUp() ? Test{sample, s.getEntry()} : Test{s.getEntry(), sample};
}

void SpeculativeSearch::answerOf(std::size_t i, const TaxonomyVertex* v, bool holds)
{
	searches[i]->answer(v, holds);
}
