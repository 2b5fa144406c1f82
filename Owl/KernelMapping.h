// The one translation from the OWL 2 structural model into ReasoningKernel
// tells. Every path from OWL into the kernel goes through it (the command line,
// entailment checks, the Java OWL API adapter).
//
// Names: kernel entities are named by their full IRIs, so the kernel's answers
// read back as IRIs directly; anonymous individuals get a fresh name per
// ontology ("_:N:label"), kept in a map back to their ontology and label.
//
// Whatever the kernel cannot express is never dropped silently: strictly it
// raises a MappingError naming the axiom type and where it was read; leniently
// the axiom is skipped and counted in the report.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "OwlModel.h"

class ReasoningKernel;
class TLexeme;
template <class T> class TsTTree;
using DLTree = TsTTree<TLexeme>;

namespace owl {

// An axiom the kernel cannot express, in strict mode. what() is
// "SOURCE:LINE:COLUMN: AXIOMTYPE: REASON" (position parts left out where unknown).
class MappingError : public std::runtime_error {
public:
	MappingError(std::string source, SourcePos pos, AxiomKind kind, std::string reason);
	const std::string& source() const { return source_; }
	SourcePos pos() const { return pos_; }
	AxiomKind kind() const { return kind_; }
	const std::string& reason() const { return reason_; }

private:
	std::string source_;
	SourcePos pos_;
	AxiomKind kind_;
	std::string reason_;
};

struct MappingOptions {
	bool lenient = false;  // skip and count what cannot be expressed, instead of failing
};

struct MappingReport {
	size_t told = 0;     // logical axioms told to the kernel
	size_t skipped = 0;  // logical axioms skipped (lenient mode only)
	// skipped axioms by "AXIOMTYPE: REASON", for the warning
	std::map<std::string, size_t> skippedByReason;
	// the classes and individuals met in the ontologies (full IRIs), without
	// owl:Thing and owl:Nothing, in order of first appearance
	std::vector<std::string> classes;
	std::vector<std::string> individuals;
};

class KernelMapping {
public:
	// KERNEL must have a knowledge base (newKB) still loading
	KernelMapping(ReasoningKernel& kernel, MappingOptions options = {});
	~KernelMapping();
	KernelMapping(const KernelMapping&) = delete;
	KernelMapping& operator=(const KernelMapping&) = delete;

	// tells every axiom of ONTOLOGY; call once per ontology of the imports closure
	void add(const Ontology& ontology);
	// add for each ontology of an imports closure, after finding the properties
	// that its axioms make universal in all of them
	void addAll(const std::vector<const Ontology*>& ontologies);

	const MappingReport& report() const { return report_; }

	// the kernel name of an individual node of an added ontology
	std::string individualName(const Ontology& ontology, ExprId individual);
	// where a kernel name came from: the IRI, or "_:label" for an anonymous individual
	std::string iriOf(const std::string& kernelName) const;

	// expression builders, for entailment checks over an added ontology: the
	// caller owns the returned tree. A construct the kernel cannot express
	// throws MappingError with the given axiom kind.
	DLTree* classExpression(const Ontology& ontology, ExprId id);
	DLTree* objectProperty(const Ontology& ontology, ExprId id);

private:
	class Translator;
	ReasoningKernel& kernel_;
	MappingOptions options_;
	MappingReport report_;
	std::unordered_map<const Ontology*, unsigned> ontologyNumbers_;
	std::unordered_map<std::string, std::string> anonymousNames_;  // kernel name -> "_:label"
	std::unordered_map<std::string, bool> seenClasses_, seenIndividuals_;

	// properties that axioms put above the universal one (or make equivalent
	// or inverse to it): universal themselves
	std::unordered_set<std::string> universalProperties_;
	std::unordered_set<const Ontology*> scannedForUniversal_;
	void findUniversalProperties(const std::vector<const Ontology*>& ontologies);
	bool isUniversalProperty(const std::string& iri) const { return universalProperties_.count(iri) != 0; }

	unsigned numberOf(const Ontology& ontology);
	void noteClass(const std::string& iri);
	void noteIndividual(const std::string& name);
	friend class Translator;
};

}  // namespace owl
