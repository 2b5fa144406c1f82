// The concept taxonomy read off a finished EL saturation: the equivalence
// classes of the named concepts, and each class's direct parents as the
// transitive reduction of its named subsumers. No subsumption test runs;
// the work is linear in the number of named subsumers found, times the
// number of direct parents of each class.
#ifndef KERROW_ELTAXONOMYBUILDER_H
#define KERROW_ELTAXONOMYBUILDER_H

#include <vector>

#include "DLConceptTaxonomy.h"
#include "ELSaturation.h"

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
		TaxonomyVertex* vertex = nullptr;
	};

	std::vector<ConceptClass> classes;
	/// concept id -> class index + 1 for named concepts (0: none, or one
	/// equivalent to TOP or unsatisfiable)
	std::vector<unsigned> classOf;

	void findClasses(const std::vector<TConcept*>& entries, std::vector<TConcept*>& topSynonyms,
					 std::vector<TConcept*>& unsatisfiable);
	void findParents(ConceptClass& c, std::vector<unsigned>& mark, unsigned stamp);
	/// tells the monitor about ENTRY; throws ClassificationCancelled when it
	/// asks to stop
	void report(TConcept* entry);

public:
	ELTaxonomyBuilder(const ELOntology& ontology, const ELSaturation& result, TProgressMonitor* progress)
		: kb(ontology), saturation(result), monitor(progress) {}

	/// places every entry (each must be a saturated context) into TAX, which
	/// holds just TOP and BOTTOM; sets the satisfiable flags. finalise() is
	/// left to the caller. Parents are placed before their children.
	void build(ELConceptTaxonomy& tax, const std::vector<TConcept*>& entries);
};

#endif
