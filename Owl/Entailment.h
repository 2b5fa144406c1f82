// Entailment of OWL 2 axioms by the standard reductions to consistency: an
// axiom is entailed by the premise when the premise together with the
// axiom's negation (stated with fresh individuals where it needs witnesses)
// has no model. Equivalences and disjointness are conjunctions of such tests.
//
// Each test loads the premise with the negation into a fresh kernel: a
// kernel that has reasoned only marks later tells as changes. The premise is
// read once and translated again per test, so this suits small premises
// (conformance cases, unit tests) better than large ontologies.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "KernelMapping.h"
#include "OwlModel.h"

namespace owl {

// an axiom no reduction covers (keys over data properties, datatype
// definitions, conclusions whose anonymous individuals form a cycle)
class EntailmentNotSupported : public std::runtime_error {
public:
	using std::runtime_error::runtime_error;
};

class EntailmentChecker {
public:
	// PREMISE: the imports closure of the premise; the ontologies must
	// outlive the checker
	explicit EntailmentChecker(std::vector<const Ontology*> premise, MappingOptions options = {});

	// whether the premise entails AXIOM (an axiom of CONCLUSION's arena);
	// declarations and annotation axioms are entailed trivially
	bool isEntailed(const Ontology& conclusion, const Axiom& axiom);

	// whether the premise entails every logical axiom of CONCLUSION. The
	// assertions about anonymous individuals are taken together: each group
	// of them joined by property assertions is rolled up into one class
	// expression that some individual must satisfy (a tree; a cycle through
	// anonymous individuals is not supported). NOT_ENTAILED, when given,
	// receives a description of what is not entailed.
	bool entailsAll(const Ontology& conclusion, std::string* notEntailed = nullptr);

	// whether the premise has a model at all
	bool isConsistent();

	// kernel loads made so far (one per consistency test)
	size_t testsRun() const { return testsRun_; }

	// called with each kernel before its test (to give it a deadline, or to
	// make it the one a signal cancels) and with null once the test is over
	void onKernel(std::function<void(ReasoningKernel*)> hook) { onKernel_ = std::move(hook); }

private:
	std::vector<const Ontology*> premise_;
	MappingOptions options_;
	size_t testsRun_ = 0;
	std::function<void(ReasoningKernel*)> onKernel_;

	// true when the premise together with EXTRA is consistent
	bool consistentWith(const Ontology* extra);
};

}  // namespace owl
