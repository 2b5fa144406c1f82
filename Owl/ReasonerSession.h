// A reasoner over ontologies handed over as OWL 2 functional-syntax
// documents (the imports closure, one document per ontology): read by the
// functional reader, told through the one KernelMapping, then asked by IRI.
// What embedders such as the Java OWL API adapter build on, so that they and
// the command line share every step from syntax to answer.
//
// Queries name their class or property expression by a small query document
// holding one axiom: SubClassOf(CE owl:Thing) for a class expression,
// SubObjectPropertyOf(PE owl:topObjectProperty) for an object property
// expression. Answers are groups of IRIs, one group per equivalence class;
// owl:Thing and owl:Nothing stand in the groups of the top and the bottom.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Entailment.h"
#include "Kernel.h"
#include "KernelMapping.h"
#include "OwlModel.h"
#include "PropertyHierarchy.h"

class TProgressMonitor;
class TaxonomyVertex;

namespace owl {

// a query document without the axiom a query needs
class QueryError : public std::runtime_error {
public:
	using std::runtime_error::runtime_error;
};


class ReasonerSession {
public:
	// throws ReadError for a malformed document and MappingError for an axiom
	// the kernel cannot express (unless OPTIONS are lenient)
	ReasonerSession(const std::vector<std::string>& documents, MappingOptions options);
	~ReasonerSession();
	ReasonerSession(const ReasonerSession&) = delete;
	ReasonerSession& operator=(const ReasonerSession&) = delete;

	// the kernel owns MONITOR from here on
	void setProgressMonitor(TProgressMonitor* monitor);
	const MappingReport& report() const { return mapping_->report(); }

	// milliseconds each reasoning call may take (0: no limit), for the
	// session's kernel and every kernel an entailment test makes; a call past
	// it throws EKerrowTimeout
	void setTimeout(unsigned long milliseconds);
	// threads for classification and realisation (0: every core), for the
	// session's kernel and every kernel an entailment test makes
	void setThreads(unsigned threads);
	// stops the running call with EKerrowCancelled; safe from any thread
	void cancel() noexcept;

	bool isConsistent();
	void classify();
	void realise();

	bool isSatisfiable(const std::string& classQuery);
	Groups classes(const std::string& classQuery, Relation relation);
	// named individuals that are instances of the expression (direct: of no subclass)
	std::vector<std::string> instances(const std::string& classQuery, bool direct);
	Groups types(const std::string& individual, bool direct);
	bool isInstance(const std::string& individual, const std::string& classQuery);
	// the individual and those it equals
	std::vector<std::string> sameIndividuals(const std::string& individual);

	// the property hierarchies the knowledge base entails (PropertyHierarchy);
	// inverses of object properties appear as "-IRI" (the kernel's name for them)
	Groups objectProperties(const std::string& propertyQuery, Relation relation);
	Groups dataProperties(const std::string& iri, Relation relation);

	// the literals L for which DataPropertyAssertion(PROPERTY INDIVIDUAL L) is
	// entailed, as {lexical form, datatype IRI, language tag}. The candidates
	// are the literals that the logical axioms of the ontologies write (in
	// assertions, value restrictions, enumerations, facets), one per lexical
	// form and datatype; a value that no axiom writes is not found.
	Groups dataValues(const std::string& individual, const std::string& property);

	// every logical axiom of the document entailed; throws
	// EntailmentNotSupported. Class axioms, class assertions about named
	// individuals, object property inclusions and equivalences and data
	// property inclusions, equivalences and disjointness are asked
	// of the session's kernel when ON_KERNEL (the caller knows that they name
	// only entities of the ontologies); everything else goes through the
	// reductions of EntailmentChecker, a kernel per test.
	bool entails(const std::string& conclusion, bool onKernel);

	// kernels the entailment tests have loaded so far (one per consistency test)
	size_t entailmentLoads() const { return checker_->testsRun(); }

private:
	std::vector<std::unique_ptr<Ontology>> ontologies_;
	std::unique_ptr<ReasoningKernel> kernel_;
	std::unique_ptr<KernelMapping> mapping_;
	std::unique_ptr<EntailmentChecker> checker_;
	unsigned long timeout_ = 0;
	unsigned threads_ = 1;
	// the kernel of the running entailment test, for cancel()
	std::mutex testKernelLock_;
	ReasoningKernel* testKernel_ = nullptr;
	// the named classes of each vertex of the classified taxonomy
	std::unordered_map<const TaxonomyVertex*, std::vector<std::string>> classGroups_;
	const TaxonomyVertex* top_ = nullptr;
	const TaxonomyVertex* bottom_ = nullptr;

	void indexClasses();
	bool knownClassVertex(const TaxonomyVertex& v) const { return classGroups_.count(&v) != 0; }
	std::unique_ptr<Ontology> readQuery(const std::string& document) const;
	std::unique_ptr<DLTree> classExpression(const std::string& classQuery);
	Groups classWalk(DLTree* expression, Relation relation);
	static void keepNearest(std::vector<const TaxonomyVertex*>& found, bool above);
	std::unique_ptr<PropertyHierarchy> objectHierarchy_, dataHierarchy_;
	PropertyHierarchy& hierarchy(bool dataProperties);
	// the named properties of the ontologies, without top and bottom
	std::vector<std::string> namedProperties(bool dataProperties) const;
	// the answer of the session's kernel for CONCLUSION, when every axiom is one it decides
	bool entailedOnKernel(const Ontology& conclusion, bool& entailed);
};

}  // namespace owl
