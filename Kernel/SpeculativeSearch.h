// The subsumption tests the concept taxonomy would make for an entry, run
// ahead of it on another thread while the taxonomy grows.
//
// The taxonomy places entries one at a time (DLConceptTaxonomy): a top-down
// search for the most specific subsumers, then a bottom-up search for the
// most general subsumees, each test pruned by the answers before it. The
// answers are facts of the knowledge base, true whatever the state of the
// taxonomy, so the tests of later entries can run at once on other threads,
// over the taxonomy as it stands while they run (a TaxonomyMirror of it);
// the serial placement then finds most answers known. Entries placed
// meanwhile change a search a little: the tests that it did not foresee are
// run by the placement itself.
//
// Each entry's search goes in rounds: a round holds every test that the
// answers so far allow. A vertex is tested once all its neighbours towards
// the start of the search (parents top-down, children bottom-up) hold; one
// that fails rules out the vertex without a test, as in the serial search.
// A round is chosen under the mirror's read lock; its tests run without it.
// The searches of different entries share nothing but the mirror they
// read, so several threads run different entries at once.
//
// The search keeps its own marks (the vertices' marks belong to the
// placement) and reads the mirror and the entries only.
#ifndef KERROW_SPECULATIVESEARCH_H
#define KERROW_SPECULATIVESEARCH_H

#include <memory>
#include <utility>
#include <vector>

#include "TaxonomyMirror.h"

class TConcept;

class SpeculativeSearch
{
public:
	using Id = TaxonomyMirror::Id;

	/// the searches of ENTRY (satisfiable, not yet placed) over MIRROR, with
	/// a bottom-up one where BOTTOMUP says so
	SpeculativeSearch(const TaxonomyMirror& mirror, const TConcept* entry, bool bottomUp);
	~SpeculativeSearch();
	SpeculativeSearch(const SpeculativeSearch&) = delete;
	SpeculativeSearch& operator=(const SpeculativeSearch&) = delete;

	/// the searches to their end on the calling thread, each test (sub [=
	/// sup) answered by ASK(sub, sup)
	template <class Ask>
	void run(Ask&& ask)
	{
		std::vector<std::pair<Id, const TConcept*>> round;
		std::vector<bool> answers;
		for (;;)
		{
			round.clear();
			collect(round);
			if (round.empty())
				return;
			answers.clear();
			for (const auto& [v, sample] : round)
				answers.push_back(isUp() ? ask(sample, entry) : ask(entry, sample));
			answer(round, answers);
		}
	}

private:
	class State;
	const TaxonomyMirror& mirror;
	const TConcept* entry;
	std::unique_ptr<State> state;

	bool isUp() const;
	/// the vertices to test now, with their samples
	void collect(std::vector<std::pair<Id, const TConcept*>>& out);
	void answer(const std::vector<std::pair<Id, const TConcept*>>& round, const std::vector<bool>& holds);
};

#endif
