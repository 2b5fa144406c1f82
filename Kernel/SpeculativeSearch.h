// The subsumption tests the concept taxonomy would make for a batch of
// entries, run ahead of it over a taxonomy that does not change meanwhile.
//
// The taxonomy places entries one at a time (DLConceptTaxonomy): a top-down
// search for the most specific subsumers, then a bottom-up search for the
// most general subsumees, each test pruned by the answers before it. The
// answers are facts of the knowledge base, true whatever the state of the
// taxonomy, so the tests of several entries can run at once on other
// threads, on the taxonomy as it stands before any of them is placed; the
// serial placement then finds most answers known. Entries placed meanwhile
// change a later entry's search a little: the tests that this search did
// not foresee are run by the placement itself.
//
// Each entry's search goes in rounds: a round holds every test that the
// answers so far allow. A vertex is tested once all its neighbours towards
// the start of the search (parents top-down, children bottom-up) hold; one
// that fails rules out the vertex without a test, as in the serial search.
// The searches of different entries share nothing but the taxonomy they
// read, so several threads run different entries at once.
//
// The search keeps its own marks (the vertices' marks belong to the
// placement) and reads the taxonomy and the entries only.
#ifndef KERROW_SPECULATIVESEARCH_H
#define KERROW_SPECULATIVESEARCH_H

#include <cstddef>
#include <memory>
#include <vector>

class Taxonomy;
class TaxonomyVertex;
class TConcept;

class SpeculativeSearch
{
public:
	/// one test: whether sub [= sup
	struct Test
	{
		const TConcept* sub;
		const TConcept* sup;
	};

	/// the searches of ENTRIES (satisfiable, not yet placed) over TAX; an
	/// entry gets a bottom-up search where BOTTOMUP says so for it
	SpeculativeSearch(const Taxonomy& tax, const std::vector<const TConcept*>& entries,
		const std::vector<bool>& bottomUp);
	~SpeculativeSearch();
	SpeculativeSearch(const SpeculativeSearch&) = delete;
	SpeculativeSearch& operator=(const SpeculativeSearch&) = delete;

	/// the searches of entry I to their end on the calling thread, each
	/// test answered by ASK(sub, sup); entries are independent, so several
	/// threads may run different entries at once
	template <class Ask>
	void runEntry(std::size_t i, Ask&& ask)
	{
		std::vector<const TaxonomyVertex*> vertices;
		for (;;)
		{
			vertices.clear();
			collectOf(i, vertices);
			if (vertices.empty())
				return;
			for (const TaxonomyVertex* v : vertices)
			{
				const Test t = testOf(i, v);
				answerOf(i, v, ask(t.sub, t.sup));
			}
		}
	}
	std::size_t size() const { return searches.size(); }

private:
	class EntrySearch;
	void collectOf(std::size_t i, std::vector<const TaxonomyVertex*>& out);
	Test testOf(std::size_t i, const TaxonomyVertex* v) const;
	void answerOf(std::size_t i, const TaxonomyVertex* v, bool holds);
	std::vector<std::unique_ptr<EntrySearch>> searches;
};

#endif
