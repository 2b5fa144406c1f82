/*
 * Drives the translation of ontologies into kernel tells and keeps what must outlast one ontology:
 * names, the report and the set of universal properties. The properties are scanned first, then a
 * Translator tells the axioms one by one, and its Unexpressible errors become either a
 * MappingError or a count in the report. Use addAll for several ontologies, because add by itself
 * scans just the one it is given and would miss links that run through a later one.
 */
#include "KernelMapping.h"

#include <memory>

#include "DataTypeCenter.h"
#include "Kernel.h"
#include "MappingTranslator.h"
#include "tNECollection.h"

namespace owl {

static std::string locatedMessage(const std::string& source, SourcePos pos, AxiomKind kind,
                                  const std::string& reason) {
	std::string text = source.empty() ? std::string("<ontology>") : source;
	if (pos.line != 0) {
		text += ':' + std::to_string(pos.line);
		if (pos.column != 0)
			text += ':' + std::to_string(pos.column);
	}
	return text + ": " + std::string(axiomKindName(kind)) + ": " + reason;
}

// The base class is initialised first, so the message is built before source and reason are moved
// away.
MappingError::MappingError(std::string source, SourcePos pos, AxiomKind kind, std::string reason)
    : std::runtime_error(locatedMessage(source, pos, kind, reason)),
      source_(std::move(source)), pos_(pos), kind_(kind), reason_(std::move(reason)) {}

KernelMapping::KernelMapping(ReasoningKernel& kernel, MappingOptions options)
    : kernel_(kernel), options_(options) {}

KernelMapping::~KernelMapping() = default;

// Numbers start at 0 in order of first use and stay fixed, keyed by the ontology's address; the
// object must therefore stay where it is while the mapping is used.
unsigned KernelMapping::numberOf(const Ontology& ontology) {
	auto [it, inserted] = ontologyNumbers_.emplace(&ontology, unsigned(ontologyNumbers_.size()));
	return it->second;
}

void KernelMapping::noteClass(const std::string& iri) {
	if (seenClasses_.emplace(iri, true).second)
		report_.classes.push_back(iri);
}

void KernelMapping::noteIndividual(const std::string& name) {
	if (seenIndividuals_.emplace(name, true).second)
		report_.individuals.push_back(name);
}

// The number keeps equal labels of two ontologies apart: label b1 becomes _:0:b1 in the first and
// _:1:b1 in the second. iriOf turns the first back into _:b1.
std::string KernelMapping::individualName(const Ontology& ontology, ExprId id) {
	const Expr& e = ontology.expr(id);
	if (e.kind == ExprKind::NamedIndividual)
		return ontology.iri(e.iri);
	std::string name = "_:" + std::to_string(numberOf(ontology)) + ":" + ontology.iri(e.iri);
	anonymousNames_.emplace(name, "_:" + ontology.iri(e.iri));
	return name;
}

std::string KernelMapping::iriOf(const std::string& kernelName) const {
	auto it = anonymousNames_.find(kernelName);
	return it == anonymousNames_.end() ? kernelName : it->second;
}

void KernelMapping::addAll(const std::vector<const Ontology*>& ontologies) {
	findUniversalProperties(ontologies);
	for (const Ontology* ontology : ontologies)
		add(*ontology);
}

// P above the universal property, equivalent or inverse to it, relates every
// pair too; so does a property above such a P. Found to a fixpoint over all
// the ontologies before any axiom is told, so every use of P is told as a use
// of the universal property.
void KernelMapping::findUniversalProperties(const std::vector<const Ontology*>& ontologies) {
	// Strips nested inverses, since the inverse of a universal property is universal too. Gives
	// null for anything else, such as a property chain.
	auto baseIri = [](const Ontology& o, ExprId id) -> const std::string* {
		while (o.expr(id).kind == ExprKind::ObjectInverseOf)
			id = o.expr(id).args[0];
		const Expr& e = o.expr(id);
		if (e.kind != ExprKind::ObjectProperty && e.kind != ExprKind::DataProperty)
			return nullptr;
		return &o.iri(e.iri);
	};
	auto universal = [&](const Ontology& o, ExprId id) {
		const std::string* iri = baseIri(o, id);
		return iri != nullptr && (*iri == vocab::topObjectProperty || *iri == vocab::topDataProperty
		                          || isUniversalProperty(*iri));
	};
	auto makeUniversal = [&](const Ontology& o, ExprId id) {
		const std::string* iri = baseIri(o, id);
		return iri != nullptr && *iri != vocab::bottomObjectProperty && *iri != vocab::bottomDataProperty
		       && !universal(o, id) && universalProperties_.insert(*iri).second;
	};
	// Marked before add runs, so that add does not scan these ontologies again one at a time.
	for (const Ontology* o : ontologies)
		scannedForUniversal_.insert(o);
	// Repeats because axioms can stand in any order. With Q under R listed before the universal
	// property under Q, the first pass adds Q, the second R, and the third changes nothing. It
	// ends because the set only grows.
	for (bool changed = true; changed;) {
		changed = false;
		for (const Ontology* o : ontologies)
			for (const Axiom& axiom : o->axioms()) {
				const std::vector<ExprId>& a = axiom.args;
				switch (axiom.kind) {
				case AxiomKind::SubObjectPropertyOf:
				case AxiomKind::SubDataPropertyOf:
					if (universal(*o, a[0]))
						changed = makeUniversal(*o, a[1]) || changed;
					break;
				case AxiomKind::EquivalentObjectProperties:
				case AxiomKind::EquivalentDataProperties:
				case AxiomKind::InverseObjectProperties:
					for (ExprId p : a)
						if (universal(*o, p)) {
							// The call stands left of || so that it runs even when changed is
							// already true.
							for (ExprId q : a)
								changed = makeUniversal(*o, q) || changed;
							break;
						}
					break;
				default:
					break;
				}
			}
	}
}

void KernelMapping::add(const Ontology& ontology) {
	if (scannedForUniversal_.count(&ontology) == 0)
		findUniversalProperties({&ontology});
	// Fixes the ontology's number by the order of adding, not by where its first anonymous
	// individual is met.
	numberOf(ontology);
	Translator translator(*this, ontology);
	for (const Axiom& axiom : ontology.axioms()) {
		// Rules pass this filter although they are not logical axioms, so that tell rejects them
		// and they are reported instead of vanishing.
		if (!isLogical(axiom.kind) && axiom.kind != AxiomKind::Rule) {
			if (axiom.kind == AxiomKind::Declaration)
				translator.declare(axiom);
			continue;
		}
		try {
			translator.tell(axiom);
			++report_.told;
		} catch (const Unexpressible& e) {
			if (!options_.lenient)
				throw MappingError(ontology.source, axiom.pos, axiom.kind, e.reason);
			++report_.skipped;
			++report_.skippedByReason[std::string(axiomKindName(axiom.kind)) + ": " + e.reason];
		}
	}
	// the signature: every class and named individual the ontology names,
	// whether or not an axiom about it could be told
	for (ExprId id = 0; id < ontology.exprCount(); ++id) {
		const Expr& e = ontology.expr(id);
		if (e.kind == ExprKind::Class || e.kind == ExprKind::NamedIndividual)
			translator.registerEntity(id);
	}
}

// The classes named in the expression are noted in the report as a side effect. Errors carry no
// position, as an expression id has none here.
DLTree* KernelMapping::classExpression(const Ontology& ontology, ExprId id) {
	Translator translator(*this, ontology);
	try {
		return translator.classExpr(id).release();
	} catch (const Unexpressible& e) {
		throw MappingError(ontology.source, {}, AxiomKind::SubClassOf, e.reason);
	}
}

DLTree* KernelMapping::objectProperty(const Ontology& ontology, ExprId id) {
	Translator translator(*this, ontology);
	try {
		return translator.objectProperty(id).release();
	} catch (const Unexpressible& e) {
		throw MappingError(ontology.source, {}, AxiomKind::SubObjectPropertyOf, e.reason);
	}
}

}  // namespace owl
