// Small OWL ontologies built in code (entities under urn:t#), and a kernel
// loaded from them through the mapping, for the OWL front end's tests.
#ifndef KERROW_TESTS_OWL_KERNEL_FIXTURE_H
#define KERROW_TESTS_OWL_KERNEL_FIXTURE_H

#include <memory>
#include <string>
#include <vector>

#include "Kernel.h"
#include "KernelMapping.h"
#include "OwlModel.h"

namespace owltest {

using owl::AxiomKind;
using owl::ExprId;
using owl::ExprKind;

// Builds small ontologies out of short names and loads them into a kernel that can be asked about
// them. Builder writes entities, expressions and axioms into an ontology the caller owns, and
// Loaded tells a list of such ontologies to a kernel of its own through one mapping. Ordinary
// class names pass through iri on both sides, so the class that Builder::C("A") makes is asked
// about as "A" in Loaded. Thing and Nothing stand for the built-in OWL classes.
inline std::string iri(const std::string& name) {
	if (name == "Thing" || name == "Nothing")
		return "http://www.w3.org/2002/07/owl#" + name;
	return "urn:t#" + name;
}

// builds expressions and axioms of one ontology with short names
class Builder {
public:
	explicit Builder(owl::Ontology& o) : o(o) {}
	// Held by reference, so the ontology must outlive the builder. The ids that the methods return
	// come from this ontology and belong with it.
	owl::Ontology& o;

	ExprId C(const std::string& n) { return o.entity(ExprKind::Class, iri(n)); }
	ExprId P(const std::string& n) { return o.entity(ExprKind::ObjectProperty, iri(n)); }
	ExprId R(const std::string& n) { return o.entity(ExprKind::DataProperty, iri(n)); }
	ExprId I(const std::string& n) { return o.entity(ExprKind::NamedIndividual, iri(n)); }
	// The label is stored as given, without the prefix that iri would add.
	ExprId anon(const std::string& label) { return o.entity(ExprKind::AnonymousIndividual, label); }
	ExprId xsd(const std::string& local) {
		return o.entity(ExprKind::Datatype, "http://www.w3.org/2001/XMLSchema#" + local);
	}
	ExprId lit(const std::string& text, const std::string& xsdType) {
		return o.literal(text, "http://www.w3.org/2001/XMLSchema#" + xsdType);
	}
	ExprId facet(const std::string& local) { return o.entity(ExprKind::Iri, "http://www.w3.org/2001/XMLSchema#" + local); }

	// The shorthands below leave card at 0, so a cardinality restriction has to be built by
	// calling n directly with its number.
	ExprId n(ExprKind k, std::vector<ExprId> args, uint32_t card = 0) { return o.node(k, std::move(args), card); }
	ExprId and_(std::vector<ExprId> a) { return n(ExprKind::ObjectIntersectionOf, std::move(a)); }
	ExprId or_(std::vector<ExprId> a) { return n(ExprKind::ObjectUnionOf, std::move(a)); }
	ExprId not_(ExprId c) { return n(ExprKind::ObjectComplementOf, {c}); }
	ExprId some(ExprId p, ExprId c) { return n(ExprKind::ObjectSomeValuesFrom, {p, c}); }
	ExprId all(ExprId p, ExprId c) { return n(ExprKind::ObjectAllValuesFrom, {p, c}); }
	ExprId inv(ExprId p) { return n(ExprKind::ObjectInverseOf, {p}); }
	ExprId chain(std::vector<ExprId> ps) { return n(ExprKind::ObjectPropertyChain, std::move(ps)); }
	ExprId oneOf(std::vector<ExprId> is) { return n(ExprKind::ObjectOneOf, std::move(is)); }

	void ax(AxiomKind k, std::vector<ExprId> args, owl::SourcePos pos = {}) { o.addAxiom(k, std::move(args), pos); }
	void sub(ExprId c, ExprId d) { ax(AxiomKind::SubClassOf, {c, d}); }
};

// a kernel with the ontologies told through one mapping
struct Loaded {
	// Declared before the mapping, which is built on this kernel: members are destroyed in reverse
	// order, so the kernel outlives the mapping.
	std::unique_ptr<ReasoningKernel> kernel = std::make_unique<ReasoningKernel>();
	std::unique_ptr<owl::KernelMapping> mapping;

	explicit Loaded(const std::vector<const owl::Ontology*>& ontologies, owl::MappingOptions options = {}) {
		kernel->newKB();
		mapping = std::make_unique<owl::KernelMapping>(*kernel, options);
		mapping->addAll(ontologies);
	}

	bool consistent() {
		kernel->processKB(ksCChecked);
		return kernel->isKBConsistent();
	}
	// The caller owns the returned tree. Thing and Nothing become the kernel's own top and bottom,
	// not concepts that merely carry those names.
	DLTree* named(const std::string& name) {
		if (name == "Thing")
			return ReasoningKernel::Top();
		if (name == "Nothing")
			return ReasoningKernel::Bottom();
		return kernel->ensureConceptName(iri(name));
	}
	bool subsumed(const std::string& c, const std::string& d) {
		std::unique_ptr<DLTree> x(named(c)), y(named(d));
		bool result = false;
		kernel->isSubsumedBy(x.get(), y.get(), result);
		return result;
	}
	bool satisfiable(const std::string& c) {
		std::unique_ptr<DLTree> x(named(c));
		bool result = false;
		kernel->isSatisfiable(x.get(), result);
		return result;
	}
};

}  // namespace owltest

#endif
