// The inferred class hierarchy and individual types read back from a
// classified kernel, by IRI, and their two written forms: the sorted
// SUB/EQUIV/UNSAT (and TYPE) lines that compare with diff, and an OWL 2
// functional-syntax ontology.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class ReasoningKernel;

namespace owl {

class KernelMapping;

struct ClassHierarchy {
	bool inconsistent = false;
	// equivalence groups of satisfiable classes, each sorted; a group that
	// holds owl:Thing is the top of the hierarchy
	std::vector<std::vector<std::string>> groups;
	// direct parent links: (child group, parent group) indices into groups
	std::vector<std::pair<size_t, size_t>> parents;
	std::vector<std::string> unsatisfiable;  // sorted
};

// the hierarchy of CLASSES (IRIs told through the mapping); classifies the
// kernel first. An inconsistent knowledge base gives `inconsistent` only.
ClassHierarchy readHierarchy(ReasoningKernel& kernel, const std::vector<std::string>& classes);

struct IndividualType {
	std::string individual, type;
};
// the direct types of every named individual, sorted; realises the kernel.
// Throws InconsistentKB for an inconsistent knowledge base.
std::vector<IndividualType> readDirectTypes(ReasoningKernel& kernel, const KernelMapping& mapping,
                                            const std::vector<std::string>& individuals);

// SUB, EQUIV and UNSAT lines (or the single line INCONSISTENT), sorted by code point
std::vector<std::string> hierarchyLines(const ClassHierarchy& hierarchy);
// the hierarchy as an OWL 2 functional-syntax ontology: direct SubClassOf
// between named classes, EquivalentClasses per group, unsatisfiable classes
// equivalent to owl:Nothing
void writeHierarchyOntology(const ClassHierarchy& hierarchy, const std::string& ontologyIri, std::ostream& out);

std::vector<std::string> typeLines(const std::vector<IndividualType>& types);
void writeTypesOntology(const std::vector<IndividualType>& types, const std::string& ontologyIri, std::ostream& out);

}  // namespace owl
