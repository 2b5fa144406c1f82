// The concept taxonomy read off a finished EL saturation: the equivalence
// classes of the named concepts, and each class's direct parents as the
// transitive reduction of its named subsumers. No subsumption test runs;
// the work is linear in the number of named subsumers found, times the
// number of direct parents of each class. A concept of the told forest (no
// context of its own) is placed from its told parent: below the parent's
// class, or into its root's class when the root is below it.
#ifndef KERROW_ELTAXONOMYBUILDER_H
#define KERROW_ELTAXONOMYBUILDER_H

#include <vector>

#include "DLConceptTaxonomy.h"
#include "ELSaturation.h"
#include "ELToldForest.h"

class TConcept;
class TProgressMonitor;

/// the concept taxonomy with vertices inserted directly; afterwards (finalised)
/// it serves queries like any concept taxonomy
class ELConceptTaxonomy : public DLConceptTaxonomy
{
public:
	using DLConceptTaxonomy::DLConceptTaxonomy;

	/// a new vertex named by SAMPLE (whose taxVertex it becomes)
	TaxonomyVertex* addVertex(ClassifiableEntry* sample);
	void setEntryCount(unsigned n) { nEntries = n; }
};

class ELTaxonomyBuilder
{
	using ConceptId = ELOntology::ConceptId;

	const ELOntology& kb;
	const ELSaturation& saturation;
	const ELToldForest& forest;
	/// receives each entry as it is placed; may be null
	TProgressMonitor* monitor;

	/// one class of equivalent named concepts
	struct ConceptClass
	{
		/// members in the order of ENTRIES
		std::vector<TConcept*> members;
		/// the context standing for the class
		ConceptId context;
		/// named subsumers (the class's own members included)
		unsigned namedSubsumers = 0;
		std::vector<unsigned> parents;
		/// the parents are known (a class of the told forest)
		bool placed = false;
		TaxonomyVertex* vertex = nullptr;
	};

	std::vector<ConceptClass> classes;
	/// concept id -> class index + 1 for named concepts (0: none, or one
	/// equivalent to TOP or unsatisfiable)
	std::vector<unsigned> classOf;
	/// concept id -> index in the entries (for names)
	std::vector<unsigned> entryOf;
	std::vector<TConcept*> topSynonyms, unsatisfiable;

	/// B in S(A), for named A (a context or a concept of the forest)
	bool subsumes(ConceptId a, ConceptId b) const
	{
		return forest.isToldAncestor(a, b) || saturation.hasSubsumer(forest.rootOf(a), b);
	}
	void findClasses(const std::vector<TConcept*>& entries);
	void placeToldForest(const std::vector<TConcept*>& entries);
	void sortByEntry(std::vector<TConcept*>& concepts) const;
	void findParents(ConceptClass& c, std::vector<unsigned>& mark, unsigned stamp);
	/// tells the monitor about ENTRY; throws ClassificationCancelled when it
	/// asks to stop
	void report(TConcept* entry);

public:
	ELTaxonomyBuilder(const ELOntology& ontology, const ELSaturation& result, const ELToldForest& told,
					  TProgressMonitor* progress)
		: kb(ontology), saturation(result), forest(told), monitor(progress) {}

	/// places every entry (each a saturated context or a concept of the told
	/// forest whose root is one) into TAX, which
	/// holds just TOP and BOTTOM; sets the satisfiable flags. finalise() is
	/// left to the caller. Parents are placed before their children.
	void build(ELConceptTaxonomy& tax, const std::vector<TConcept*>& entries);
};

#endif
