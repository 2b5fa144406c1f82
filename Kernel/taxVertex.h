// A vertex of a taxonomy: one equivalence class of classifiable entries,
// named by a sample entry and its synonyms, linked to its direct parents and
// direct children.
#ifndef KERROW_TAXVERTEX_H
#define KERROW_TAXVERTEX_H

#include <ostream>
#include <utility>
#include <vector>

#include "globaldef.h"
#include "tWalkLabeller.h"

class ClassifiableEntry;

class TaxonomyVertex
{
public:
	typedef std::vector<TaxonomyVertex*> TaxonomyLink;
	typedef TaxonomyLink::iterator iterator;
	typedef TaxonomyLink::const_iterator const_iterator;
	typedef std::vector<ClassifiableEntry*> EqualNames;
	typedef EqualNames::const_iterator syn_iterator;

	/// visit marks of the walks of the running thread
	struct CheckTag;
	static TWalkLabeller<CheckTag> checkLab;
	/// value marks of the subsumption searches of the running thread
	struct ValuedTag;
	static TWalkLabeller<ValuedTag> valuedLab;

protected:
	/// direct parents
	TaxonomyLink upLinks;
	/// direct children
	TaxonomyLink downLinks;
	/// the entry that names the vertex; never null
	ClassifiableEntry* sample;
	/// the other entries equivalent to sample, in order of addition
	EqualNames synonyms;
	/// visit mark (a value of checkLab)
	TLabeller::LabelType checkLabel = 0;
	/// value mark (a value of valuedLab)
	TLabeller::LabelType valuedLabel = 0;
	/// cached answer of the current subsumption search
	bool value = false;
	/// counter of the bottom-up candidate search; 0 outside it
	unsigned common = 0;

	TaxonomyLink& links(bool upDirection) { return upDirection ? upLinks : downLinks; }

public:
	/// a vertex for entry; the entry's taxVertex is set to it
	explicit TaxonomyVertex(ClassifiableEntry* entry);
	TaxonomyVertex(const TaxonomyVertex&) = delete;
	TaxonomyVertex& operator=(const TaxonomyVertex&) = delete;
	~TaxonomyVertex() = default;

	// entries

	const ClassifiableEntry* getPrimer() const { return sample; }
	ClassifiableEntry* getSample() const { return sample; }
	const EqualNames& getSynonyms() const { return synonyms; }
	syn_iterator begin_syn() const { return synonyms.begin(); }
	syn_iterator end_syn() const { return synonyms.end(); }
	/// adds an equivalent entry; its taxVertex becomes this vertex
	void addSynonym(ClassifiableEntry* entry);

	// links

	const TaxonomyLink& neighbour(bool upDirection) const { return upDirection ? upLinks : downLinks; }
	iterator begin(bool upDirection) { return links(upDirection).begin(); }
	iterator end(bool upDirection) { return links(upDirection).end(); }
	const_iterator begin(bool upDirection) const { return neighbour(upDirection).begin(); }
	const_iterator end(bool upDirection) const { return neighbour(upDirection).end(); }
	bool noNeighbours(bool upDirection) const { return neighbour(upDirection).empty(); }
	/// appends v to the links of that direction (no duplicate check)
	void addNeighbour(bool upDirection, TaxonomyVertex* v) { links(upDirection).push_back(v); }
	/// removes the first occurrence of v (the last link takes its place)
	bool removeLink(bool upDirection, TaxonomyVertex* v);
	void removeLastLink(bool upDirection) { links(upDirection).pop_back(); }
	void clearLinks(bool upDirection) { links(upDirection).clear(); }

	// insertion

	/// links this vertex between the parents and children in its own lists,
	/// dropping the direct links it now mediates
	void incorporate();
	/// the vertex that is both a parent and a child (so equivalent), or null;
	/// with insert, this vertex's entries join it, otherwise it lends this
	/// vertex its entries as synonyms
	TaxonomyVertex* incorporateSynonym(bool insert);
	/// a vertex outside the hierarchy (a query) that is equivalent to v: it
	/// shows v's entries as its synonyms and v's neighbours as its own
	void mirror(const TaxonomyVertex& v);

	// marks

	bool isChecked() const { return checkLab.isLabelled(checkLabel); }
	void setChecked() { checkLab.set(checkLabel); }
	bool isValued() const { return valuedLab.isLabelled(valuedLabel); }
	bool getValue() const { return value; }
	/// stores the answer under the current value label and returns it
	bool setValued(bool val)
	{
		valuedLab.set(valuedLabel);
		value = val;
		return val;
	}
	unsigned getCommon() const { return common; }
	void incCommon() { ++common; }
	void clearCommon() { common = 0; }
	bool correctCommon(unsigned n) const { return common == n; }

	/// values this vertex and every ancestor that is not yet valued
	void propagateValueUp(bool value);
	/// collects this vertex and every descendant not yet visited, each once,
	/// raising their common counters
	void propagateOne(std::vector<TaxonomyVertex*>& list);
	/// makes every visit and value mark stale
	static void clearAllLabels()
	{
		checkLab.newLab();
		valuedLab.newLab();
	}

	// walks

	/// reports the relatives of this vertex in one direction to actor.apply(v)
	/// (a bool: whether v counts as reported). With onlyDirect the walk stops
	/// at reported vertices and looks through rejected ones. With needCurrent
	/// this vertex is offered to the actor first (instances and types need the
	/// entries equivalent to the query itself); otherwise it is not reported.
	/// Iterative, so deep hierarchies cannot exhaust the call stack.
	template<bool needCurrent, bool onlyDirect, bool upDirection, class Actor>
	void getRelativesInfo(Actor& actor) const
	{
		// a walk interrupted by an exception must not leave marks behind
		checkLab.newLab();
		if constexpr (needCurrent)
			actor.apply(*this);
		std::vector<std::pair<const TaxonomyVertex*, size_t>> stack;
		stack.emplace_back(this, 0);
		while (!stack.empty())
		{
			const TaxonomyVertex* v = stack.back().first;
			size_t i = stack.back().second;
			const TaxonomyLink& list = v->neighbour(upDirection);
			if (i >= list.size())
			{
				stack.pop_back();
				continue;
			}
			stack.back().second = i + 1;
			TaxonomyVertex* u = list[i];
			if (u->isChecked())
				continue;
			u->setChecked();
			bool reported = actor.apply(*u);
			if (onlyDirect && reported)
				continue;
			stack.emplace_back(u, 0);
		}
		checkLab.newLab();
	}

	// printing

	/// the entries: "name" or ("sample"="syn1"="syn2")
	void printSynonyms(std::ostream& o) const;
	/// " {n: "p1" "p2"}"
	void printNeighbours(std::ostream& o, bool upDirection) const;
	void print(std::ostream& o) const;
};

#endif
