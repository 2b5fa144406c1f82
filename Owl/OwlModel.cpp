/*
 * Stores an ontology as flat tables whose entries refer to each other by number. intern gives an
 * IRI's text an id; entity, literal and node build expressions and append them through add;
 * addAxiom records a statement over the resulting expression ids. Building therefore runs bottom
 * up: operands first, then the expression that holds them, then the axiom. Ids are positions in
 * the tables, so entries may only be appended, not removed or reordered.
 */
#include "OwlModel.h"

namespace owl {

Ontology::Ontology() {
	intern("");  // id 0: the empty IRI, so that a default Expr names nothing real
}

// Equal texts share one id, so IRIs can be compared by number. The constructor has taken id 0, so
// the first new text gets 1, and interning it again returns 1 without growing the table.
IriId Ontology::intern(std::string_view text) {
	if (auto it = iriIndex_.find(text); it != iriIndex_.end())
		return it->second;
	IriId id = static_cast<IriId>(iris_.size());
	iris_.emplace_back(text);
	// The key views the stored string, not the caller's text, which may be gone after the call.
	// The strings in iris_ must therefore keep their addresses for as long as the index is used.
	iriIndex_.emplace(std::string_view(iris_.back()), id);
	return id;
}

// Looks up without adding, so it works on a const ontology and an unknown text leaves no trace;
// intern is the call that creates ids.
IriId Ontology::find(std::string_view text) const {
	auto it = iriIndex_.find(text);
	return it == iriIndex_.end() ? noIri : it->second;
}

ExprId Ontology::add(Expr expr) {
	exprs_.push_back(std::move(expr));
	// The id is the index of the element just pushed: the first expression gets 0.
	return static_cast<ExprId>(exprs_.size() - 1);
}

ExprId Ontology::entity(ExprKind kind, IriId id) {
	// Packs the kind into the high 32 bits and the IRI id into the low 32, so an id must fit in 32
	// bits. Kind value 2 with IRI 5 gives 0x200000005. One IRI used both as a class and as an
	// individual thus gets two separate expressions.
	uint64_t key = (uint64_t(kind) << 32) | id;
	if (auto it = entityIndex_.find(key); it != entityIndex_.end())
		return it->second;
	Expr e{};
	e.kind = kind;
	e.iri = id;
	ExprId made = add(std::move(e));
	// Later calls with the same kind and IRI return this id, so entities can be compared by
	// ExprId. That holds only for those made here, not for ones passed straight to add.
	entityIndex_.emplace(key, made);
	return made;
}

// Literals are not shared: two calls with the same arguments give two ids, so equality has to be
// tested on the contents. The lexical form is not checked against the datatype; "abc" typed as an
// integer is stored as given.
ExprId Ontology::literal(std::string_view lexical, std::string_view datatype, std::string_view lang) {
	Expr e{};
	e.kind = ExprKind::Literal;
	e.iri = intern(datatype);
	e.text = lexical;
	e.lang = lang;
	return add(std::move(e));
}

// Like literal, makes a new expression on every call, even for the same kind and operands. The
// order of args is kept, and iri stays at its default, because a compound expression has no name
// of its own.
ExprId Ontology::node(ExprKind kind, std::vector<ExprId> args, uint32_t cardinality) {
	Expr e{};
	e.kind = kind;
	e.args = std::move(args);
	e.cardinality = cardinality;
	return add(std::move(e));
}

// Axioms keep the order in which they are added, and repeated ones are not merged.
void Ontology::addAxiom(AxiomKind kind, std::vector<ExprId> args, SourcePos pos) {
	Axiom a{};
	a.kind = kind;
	a.args = std::move(args);
	a.pos = pos;
	axioms_.push_back(std::move(a));
}

bool isLogical(AxiomKind kind) {
	switch (kind) {
	case AxiomKind::Declaration:
	case AxiomKind::AnnotationAssertion:
	case AxiomKind::SubAnnotationPropertyOf:
	case AxiomKind::AnnotationPropertyDomain:
	case AxiomKind::AnnotationPropertyRange:
		return false;
	// Kinds count as logical unless listed above, so a new annotation-like kind has to be added to
	// the list. Rule falls through to here and is logical.
	default:
		return true;
	}
}

std::string_view axiomKindName(AxiomKind kind) {
	// With no default branch, compilers that check enum switches can warn when a new kind lacks a
	// name. The views point at string literals and stay valid for the whole run.
	switch (kind) {
	case AxiomKind::Declaration: return "Declaration";
	case AxiomKind::SubClassOf: return "SubClassOf";
	case AxiomKind::EquivalentClasses: return "EquivalentClasses";
	case AxiomKind::DisjointClasses: return "DisjointClasses";
	case AxiomKind::DisjointUnion: return "DisjointUnion";
	case AxiomKind::SubObjectPropertyOf: return "SubObjectPropertyOf";
	case AxiomKind::EquivalentObjectProperties: return "EquivalentObjectProperties";
	case AxiomKind::DisjointObjectProperties: return "DisjointObjectProperties";
	case AxiomKind::InverseObjectProperties: return "InverseObjectProperties";
	case AxiomKind::ObjectPropertyDomain: return "ObjectPropertyDomain";
	case AxiomKind::ObjectPropertyRange: return "ObjectPropertyRange";
	case AxiomKind::FunctionalObjectProperty: return "FunctionalObjectProperty";
	case AxiomKind::InverseFunctionalObjectProperty: return "InverseFunctionalObjectProperty";
	case AxiomKind::ReflexiveObjectProperty: return "ReflexiveObjectProperty";
	case AxiomKind::IrreflexiveObjectProperty: return "IrreflexiveObjectProperty";
	case AxiomKind::SymmetricObjectProperty: return "SymmetricObjectProperty";
	case AxiomKind::AsymmetricObjectProperty: return "AsymmetricObjectProperty";
	case AxiomKind::TransitiveObjectProperty: return "TransitiveObjectProperty";
	case AxiomKind::SubDataPropertyOf: return "SubDataPropertyOf";
	case AxiomKind::EquivalentDataProperties: return "EquivalentDataProperties";
	case AxiomKind::DisjointDataProperties: return "DisjointDataProperties";
	case AxiomKind::DataPropertyDomain: return "DataPropertyDomain";
	case AxiomKind::DataPropertyRange: return "DataPropertyRange";
	case AxiomKind::FunctionalDataProperty: return "FunctionalDataProperty";
	case AxiomKind::DatatypeDefinition: return "DatatypeDefinition";
	case AxiomKind::HasKey: return "HasKey";
	case AxiomKind::SameIndividual: return "SameIndividual";
	case AxiomKind::DifferentIndividuals: return "DifferentIndividuals";
	case AxiomKind::ClassAssertion: return "ClassAssertion";
	case AxiomKind::ObjectPropertyAssertion: return "ObjectPropertyAssertion";
	case AxiomKind::NegativeObjectPropertyAssertion: return "NegativeObjectPropertyAssertion";
	case AxiomKind::DataPropertyAssertion: return "DataPropertyAssertion";
	case AxiomKind::NegativeDataPropertyAssertion: return "NegativeDataPropertyAssertion";
	case AxiomKind::AnnotationAssertion: return "AnnotationAssertion";
	case AxiomKind::SubAnnotationPropertyOf: return "SubAnnotationPropertyOf";
	case AxiomKind::AnnotationPropertyDomain: return "AnnotationPropertyDomain";
	case AxiomKind::AnnotationPropertyRange: return "AnnotationPropertyRange";
	// The one name here that differs from its enumerator, so the text cannot be derived from the
	// enum.
	case AxiomKind::Rule: return "DLSafeRule";
	}
	// Reached only by a value that has no case above, such as one cast from a stray integer.
	return "?";
}

std::string_view exprKindName(ExprKind kind) {
	// Follows the same pattern as axiomKindName: a new ExprKind needs its case here, or it prints
	// as "?".
	switch (kind) {
	case ExprKind::Class: return "Class";
	case ExprKind::Datatype: return "Datatype";
	case ExprKind::ObjectProperty: return "ObjectProperty";
	case ExprKind::DataProperty: return "DataProperty";
	case ExprKind::AnnotationProperty: return "AnnotationProperty";
	case ExprKind::NamedIndividual: return "NamedIndividual";
	case ExprKind::AnonymousIndividual: return "AnonymousIndividual";
	case ExprKind::Iri: return "IRI";
	case ExprKind::Literal: return "Literal";
	case ExprKind::ObjectInverseOf: return "ObjectInverseOf";
	case ExprKind::ObjectPropertyChain: return "ObjectPropertyChain";
	case ExprKind::ObjectIntersectionOf: return "ObjectIntersectionOf";
	case ExprKind::ObjectUnionOf: return "ObjectUnionOf";
	case ExprKind::ObjectComplementOf: return "ObjectComplementOf";
	case ExprKind::ObjectOneOf: return "ObjectOneOf";
	case ExprKind::ObjectSomeValuesFrom: return "ObjectSomeValuesFrom";
	case ExprKind::ObjectAllValuesFrom: return "ObjectAllValuesFrom";
	case ExprKind::ObjectHasValue: return "ObjectHasValue";
	case ExprKind::ObjectHasSelf: return "ObjectHasSelf";
	case ExprKind::ObjectMinCardinality: return "ObjectMinCardinality";
	case ExprKind::ObjectMaxCardinality: return "ObjectMaxCardinality";
	case ExprKind::ObjectExactCardinality: return "ObjectExactCardinality";
	case ExprKind::DataSomeValuesFrom: return "DataSomeValuesFrom";
	case ExprKind::DataAllValuesFrom: return "DataAllValuesFrom";
	case ExprKind::DataHasValue: return "DataHasValue";
	case ExprKind::DataMinCardinality: return "DataMinCardinality";
	case ExprKind::DataMaxCardinality: return "DataMaxCardinality";
	case ExprKind::DataExactCardinality: return "DataExactCardinality";
	case ExprKind::DataIntersectionOf: return "DataIntersectionOf";
	case ExprKind::DataUnionOf: return "DataUnionOf";
	case ExprKind::DataComplementOf: return "DataComplementOf";
	case ExprKind::DataOneOf: return "DataOneOf";
	case ExprKind::DatatypeRestriction: return "DatatypeRestriction";
	}
	return "?";
}

}  // namespace owl
