#include "DLConceptTaxonomy.h"

#include <cstddef>
#include <cstdint>

#include "SubsumptionMemo.h"
#include "dlTBox.h"
#include "tConcept.h"
#include "tKBFlags.h"
#include "tProgressMonitor.h"

DLConceptTaxonomy::DLConceptTaxonomy(TConcept* pTop, TConcept* pBottom, TBox& kb, const TKBFlags& flags)
	: Taxonomy(pTop, pBottom)
	, tBox(kb)
	, alwaysBottomUp(flags.hasGCI() || (flags.hasReflexive() && flags.hasRangeDomain()))
{
}

DLConceptTaxonomy::~DLConceptTaxonomy()
{
	clearCommon();
}

const TConcept* DLConceptTaxonomy::curConcept() const
{
	return static_cast<const TConcept*>(curEntry);
}

bool DLConceptTaxonomy::isCurCompletelyDefined() const
{
	return completelyDefinedMode && curEntry->isCompletelyDefined();
}

// ---------------------------------------------------------------- hooks

bool DLConceptTaxonomy::immediatelyClassified()
{
	if (classifySynonym())
		return true;
	TConcept* cur = static_cast<TConcept*>(curEntry);
	// only the completely-defined mode vouches for satisfiability without a
	// test: it is used when nothing outside the told hierarchy constrains the
	// concepts (no general axioms, reflexive roles or nominals)
	if (completelyDefinedMode && cur->getClassTag() == cctCompletelyDefined)
		return false;
	tBox.initCache(cur);
	if (cur->isSatisfiable())
		return false;
	if (willInsertIntoTaxonomy)
	{
		getBottom()->addSynonym(cur);
		clearCurrent();
	}
	else
		cur->setTaxVertex(getBottom());
	return true;
}

void DLConceptTaxonomy::setupTopDown()
{
	// without a search the marks serve only to drop redundant told
	// subsumers, which a single one cannot be
	bool search = needTopDown();
	if (curConcept()->getClassTag() != cctNoToldSubsumers
		&& (search || curEntry->getToldSubsumers().size() > 1))
		markToldSubsumers();
	if (search)
		return;
	++nCDEntries;
	setToldParents();
}

bool DLConceptTaxonomy::needTopDown() const
{
	return !isCurCompletelyDefined();
}

bool DLConceptTaxonomy::needBottomUp() const
{
	return alwaysBottomUp || !completelyDefinedMode || !curConcept()->isPrimitive();
}

bool DLConceptTaxonomy::needToldClassification(ClassifiableEntry* entry) const
{
	return !completelyDefinedMode || static_cast<const TConcept*>(entry)->isPrimitive();
}

void DLConceptTaxonomy::preClassificationActions(ClassifiableEntry* entry)
{
	++nProcessedConcepts;
	if (pTaxProgress != nullptr)
		pTaxProgress->setCurrentClassName(entry->getNameString());
	if (placementListener != nullptr)
		placementListener->beforePlacing(entry);
}

void DLConceptTaxonomy::postClassificationActions(ClassifiableEntry* entry)
{
	if (placementListener != nullptr)
		placementListener->placed(entry);
}

// ---------------------------------------------------------------- tests

bool DLConceptTaxonomy::testSub(const TConcept* p, const TConcept* q)
{
	kr_assert(p != NULL);
	kr_assert(q != NULL);
	// a singleton subsumer is tested like any other: individuals entailed to
	// be equal must meet in one vertex
	if (tBox.testSortedNonSubsumption(p, q))
		return false;
	// an answer found ahead by a parallel worker, by a cache merge or a test
	if (knownSubsumptions != nullptr)
	{
		const SubsumptionMemo::Answer known = knownSubsumptions->find(p, q);
		if (known != SubsumptionMemo::unknown)
		{
			++nKnown;
			return known == SubsumptionMemo::yes;
		}
	}
	switch (tBox.testCachedNonSubsumption(const_cast<TConcept*>(p), q))
	{
	case mcsUnsat:
		++nCachedPositive;
		return true;
	case mcsSat:
		++nCachedNegative;
		return false;
	default:
		break;
	}
	++nTries;
	bool result = tBox.isSubHolds(p, q);
	if (result)
		++nPositives;
	else
		++nNegatives;
	return result;
}

bool DLConceptTaxonomy::testSubsumption(bool upDirection, TaxonomyVertex* v)
{
	const TConcept* sample = static_cast<const TConcept*>(v->getPrimer());
	bool result = upDirection ? testSub(sample, curConcept()) : testSub(curConcept(), sample);
	return v->setValued(result);
}

// ---------------------------------------------------------------- searches

bool DLConceptTaxonomy::enhancedSubs(bool upDirection, TaxonomyVertex* start)
{
	if (start->isValued())
		return start->getValue();
	// post-order over the neighbours towards the start of the search, stopping
	// at the first that fails; iterative, as hierarchies can be very deep
	struct Frame
	{
		TaxonomyVertex* v;
		size_t next;
	};
	std::vector<Frame> stack{{start, 0}};
	while (!stack.empty())
	{
		TaxonomyVertex* v = stack.back().v;
		if (v->isValued())
		{
			stack.pop_back();
			continue;
		}
		if (upDirection && v->getCommon() == 0)
		{
			// not below every parent: no candidate child
			v->setValued(false);
			stack.pop_back();
			continue;
		}
		const TaxonomyVertex::TaxonomyLink& links = v->neighbour(!upDirection);
		size_t i = stack.back().next;
		bool failed = false;
		TaxonomyVertex* pending = nullptr;
		for (; i < links.size(); ++i)
		{
			TaxonomyVertex* u = links[i];
			if (!u->isValued())
			{
				pending = u;
				break;
			}
			if (!u->getValue())
			{
				failed = true;
				break;
			}
		}
		stack.back().next = i;
		if (pending != nullptr)
		{
			stack.push_back({pending, 0});
			continue;
		}
		if (failed)
			v->setValued(false);
		else
			testSubsumption(upDirection, v);
		stack.pop_back();
	}
	return start->getValue();
}

void DLConceptTaxonomy::searchBaader(bool upDirection, TaxonomyVertex* start)
{
	struct Frame
	{
		TaxonomyVertex* v;
		size_t next;
		bool noSuccessor;
	};
	start->setChecked();
	std::vector<Frame> stack{{start, 0, true}};
	while (!stack.empty())
	{
		TaxonomyVertex* v = stack.back().v;
		const TaxonomyVertex::TaxonomyLink& links = v->neighbour(upDirection);
		size_t i = stack.back().next;
		if (i < links.size())
		{
			stack.back().next = i + 1;
			TaxonomyVertex* u = links[i];
			if (enhancedSubs(upDirection, u))
			{
				stack.back().noSuccessor = false;
				if (!u->isChecked())
				{
					u->setChecked();
					stack.push_back({u, 0, true});
				}
			}
			continue;
		}
		bool noSuccessor = stack.back().noSuccessor;
		stack.pop_back();
		if (!v->isValued())
			testSubsumption(upDirection, v);
		// the most specific subsumers (top-down) or most general subsumees
		// (bottom-up) become the parents or children of the new vertex
		if (noSuccessor && v->getValue())
			Current->addNeighbour(!upDirection, v);
	}
}

void DLConceptTaxonomy::clearCommon()
{
	for (TaxonomyVertex* v : Common)
		v->clearCommon();
	Common.clear();
}

bool DLConceptTaxonomy::propagateUp()
{
	// counters left by an interrupted entry would make false candidates
	clearCommon();
	const TaxonomyVertex::TaxonomyLink parents = Current->neighbour(true);
	kr_assert(!parents.empty());

	parents[0]->propagateOne(Common);
	TaxonomyVertex::checkLab.newLab();

	std::vector<TaxonomyVertex*> aux;
	for (size_t n = 1; n < parents.size(); ++n)
	{
		TaxonomyVertex* p = parents[n];
		if (p->noNeighbours(false) || Common.empty())
			return true;
		aux.clear();
		p->propagateOne(aux);
		TaxonomyVertex::checkLab.newLab();
		unsigned count = static_cast<unsigned>(n + 1);
		for (TaxonomyVertex* v : Common)
			if (!v->correctCommon(count))
				v->clearCommon();
		Common.clear();
		for (TaxonomyVertex* v : aux)
			if (v->correctCommon(count))
				Common.push_back(v);
			else
				v->clearCommon();
	}
	return false;
}

void DLConceptTaxonomy::runBottomUp()
{
	if (!propagateUp())
	{
		if (willInsertIntoTaxonomy)
		{
			// BOTTOM is linked only by finalise(): start from the current leaves
			std::vector<TaxonomyVertex*> leaves;
			for (TaxonomyVertex* v : Common)
				if (v->noNeighbours(false))
					leaves.push_back(v);
			for (TaxonomyVertex* v : leaves)
				searchBaader(true, v);
		}
		else
			searchBaader(true, getBottom());
	}
	clearCommon();
}

// ---------------------------------------------------------------- printing

void DLConceptTaxonomy::print(std::ostream& o) const
{
	std::uint32_t tries = nTries, positives = nPositives, entries = nEntries;
	std::uint32_t divisor = tries ? tries : 1;
	o << "Totally " << tries << " subsumption tests was made\nAmong them " << positives << " ("
	  << positives * 100u / divisor << "%) successfull\n";
	if (nKnown != 0)
		o << "Besides that " << nKnown << " subsumptions were answered ahead by parallel workers\n";
	o << "Besides that " << nCachedPositive << " successfull and " << nCachedNegative
	  << " unsuccessfull subsumption tests were cached\n";
	o << "Current efficiency (wrt Brute-force) is " << entries * (entries - 1u) / divisor << "\n";
	Taxonomy::print(o);
}
