#include "ELTaxonomyBuilder.h"

#include <algorithm>

#include "tConcept.h"
#include "tProgressMonitor.h"
#include "taxonomyCreator.h"

TaxonomyVertex* ELConceptTaxonomy::addVertex(ClassifiableEntry* sample)
{
	TaxonomyVertex* v = new TaxonomyVertex(sample);
	vertices.push_back(v);
	return v;
}

void ELTaxonomyBuilder::findClasses(const std::vector<TConcept*>& entries)
{
	constexpr unsigned noEntry = ~0u;
	entryOf.assign(kb.conceptCount(), noEntry);
	for (unsigned i = 0; i < entries.size(); ++i)
		entryOf[kb.knownNameId(entries[i])] = i;
	classOf.assign(kb.conceptCount(), 0);

	for (TConcept* entry : entries)
	{
		const ConceptId c = kb.knownNameId(entry);
		if (forest.hasParent(c))	// placed from its parent
			continue;
		if (saturation.isUnsatisfiable(c))
		{
			unsatisfiable.push_back(entry);
			continue;
		}
		if (saturation.holdsEverywhere(c))
		{
			topSynonyms.push_back(entry);
			continue;
		}
		if (classOf[c] != 0)	// an equivalent entry came first
			continue;
		ConceptClass cls;
		cls.context = c;
		std::vector<unsigned> members;
		for (ConceptId a : saturation.subsumersOf(c))
		{
			// what holds everywhere is the same for every class: TOP's synonyms
			if (entryOf[a] == noEntry || saturation.holdsEverywhere(a))
				continue;
			++cls.namedSubsumers;
			if (!forest.hasParent(a) && (a == c || saturation.hasSubsumer(a, c)))
				members.push_back(entryOf[a]);
		}
		std::sort(members.begin(), members.end());
		classes.push_back(std::move(cls));
		for (unsigned m : members)
		{
			classes.back().members.push_back(entries[m]);
			classOf[kb.knownNameId(entries[m])] = static_cast<unsigned>(classes.size());
		}
	}
}

void ELTaxonomyBuilder::placeToldForest(const std::vector<TConcept*>& entries)
{
	// S(A) is A and S(parent): A is unsatisfiable or equivalent to TOP with
	// its root, equivalent to the root when the root is below it, and else
	// the only child of its parent's class in a class of its own
	for (ConceptId a : forest.innerConcepts())
	{
		TConcept* entry = entries[entryOf[a]];
		const ConceptId r = forest.rootOf(a);
		if (saturation.isUnsatisfiable(r))
			unsatisfiable.push_back(entry);
		else if (saturation.holdsEverywhere(a))
			topSynonyms.push_back(entry);
		else if (saturation.hasSubsumer(r, a))
		{
			classes[classOf[r] - 1].members.push_back(entry);
			classOf[a] = classOf[r];
		}
		else
		{
			ConceptClass cls;
			cls.context = a;
			cls.placed = true;
			cls.members.push_back(entry);
			const unsigned p = classOf[forest.parentOf(a)];
			if (p != 0)	// else the parent is TOP's synonym
			{
				cls.parents.push_back(p - 1);
				cls.namedSubsumers = classes[p - 1].namedSubsumers;
			}
			++cls.namedSubsumers;
			classes.push_back(std::move(cls));
			classOf[a] = static_cast<unsigned>(classes.size());
		}
	}
}

void ELTaxonomyBuilder::sortByEntry(std::vector<TConcept*>& concepts) const
{
	std::sort(concepts.begin(), concepts.end(), [this](const TConcept* p, const TConcept* q) {
		return entryOf[kb.knownNameId(p)] < entryOf[kb.knownNameId(q)];
	});
}

void ELTaxonomyBuilder::findParents(ConceptClass& c, std::vector<unsigned>& mark, unsigned stamp)
{
	const unsigned self = classOf[c.context] - 1;
	std::vector<unsigned> candidates;
	for (ConceptId a : saturation.subsumersOf(c.context))
	{
		const unsigned k = classOf[a];
		if (k == 0 || k - 1 == self || mark[k - 1] == stamp)
			continue;
		mark[k - 1] = stamp;
		candidates.push_back(k - 1);
	}
	// most specific first: a candidate strictly below another has strictly
	// more named subsumers, so a later candidate can never lie below an
	// earlier one, and each candidate is checked against the parents so far
	std::sort(candidates.begin(), candidates.end(), [&](unsigned a, unsigned b) {
		return classes[a].namedSubsumers > classes[b].namedSubsumers;
	});
	for (unsigned k : candidates)
	{
		bool covered = false;
		for (unsigned d : c.parents)
			if (subsumes(classes[d].context, classes[k].context))
			{
				covered = true;
				break;
			}
		if (!covered)
			c.parents.push_back(k);
	}
}

void ELTaxonomyBuilder::report(TConcept* entry)
{
	// cancellation is asked between entries, as the tableau's classifier does
	if (monitor == nullptr)
		return;
	if (monitor->isCancelled())
		throw ClassificationCancelled();
	monitor->setCurrentClassName(entry->getNameString());
}

void ELTaxonomyBuilder::build(ELConceptTaxonomy& tax, const std::vector<TConcept*>& entries)
{
	findClasses(entries);
	placeToldForest(entries);
	// the members in the order of the entries, as without the forest
	for (ConceptClass& c : classes)
		sortByEntry(c.members);
	sortByEntry(unsatisfiable);
	sortByEntry(topSynonyms);

	std::vector<unsigned> mark(classes.size(), 0);
	for (unsigned i = 0; i < classes.size(); ++i)
		if (!classes[i].placed)
			findParents(classes[i], mark, i + 1);

	for (TConcept* p : unsatisfiable)
	{
		report(p);
		p->setSatisfiable(false);
		tax.getBottom()->addSynonym(p);
	}
	for (TConcept* p : topSynonyms)
	{
		report(p);
		p->setSatisfiable(true);
		tax.getTop()->addSynonym(p);
	}

	// parents before children: a parent has fewer named subsumers
	std::vector<unsigned> order(classes.size());
	for (unsigned i = 0; i < order.size(); ++i)
		order[i] = i;
	std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
		return classes[a].namedSubsumers < classes[b].namedSubsumers;
	});
	for (unsigned i : order)
	{
		ConceptClass& c = classes[i];
		// a synonym names no vertex while a real entry of its class exists
		auto sample = std::find_if(c.members.begin(), c.members.end(), [](const TConcept* p) { return !p->isSynonym(); });
		if (sample == c.members.end())
			sample = c.members.begin();
		report(*sample);
		c.vertex = tax.addVertex(*sample);
		for (TConcept* p : c.members)
		{
			p->setSatisfiable(true);
			if (p == *sample)
				continue;
			report(p);
			c.vertex->addSynonym(p);
		}
		if (c.parents.empty())
		{
			c.vertex->addNeighbour(true, tax.getTop());
			tax.getTop()->addNeighbour(false, c.vertex);
		}
		for (unsigned k : c.parents)
		{
			c.vertex->addNeighbour(true, classes[k].vertex);
			classes[k].vertex->addNeighbour(false, c.vertex);
		}
	}
	tax.setEntryCount(static_cast<unsigned>(entries.size()));
}
