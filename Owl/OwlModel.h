// The OWL 2 structural model: one compact in-memory form of an ontology that
// every reader fills and that the one mapping into the kernel reads.
//
// Layout. An `Ontology` owns three arenas:
//  - the IRI table: every IRI (and every blank-node label) is interned once and
//    named by an `IriId`, so entities compare by integer and a 10^5-class
//    ontology keeps each name once;
//  - the expression arena: class expressions, property expressions, data
//    ranges, individuals and literals are `Expr` nodes named by an `ExprId`;
//    a node's operands are ExprIds into the same arena (a DAG is allowed, a
//    cycle is not: readers only ever point at nodes made earlier);
//  - the axiom list, in reading order, each with where it was read.
// Nothing here knows any concrete syntax or the kernel.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace owl {

using IriId = uint32_t;
using ExprId = uint32_t;

// the IRIs the mapping treats specially
namespace vocab {
inline constexpr std::string_view owl = "http://www.w3.org/2002/07/owl#";
inline constexpr std::string_view rdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view rdfs = "http://www.w3.org/2000/01/rdf-schema#";
inline constexpr std::string_view xsd = "http://www.w3.org/2001/XMLSchema#";
inline constexpr std::string_view thing = "http://www.w3.org/2002/07/owl#Thing";
inline constexpr std::string_view nothing = "http://www.w3.org/2002/07/owl#Nothing";
inline constexpr std::string_view topObjectProperty = "http://www.w3.org/2002/07/owl#topObjectProperty";
inline constexpr std::string_view bottomObjectProperty = "http://www.w3.org/2002/07/owl#bottomObjectProperty";
inline constexpr std::string_view topDataProperty = "http://www.w3.org/2002/07/owl#topDataProperty";
inline constexpr std::string_view bottomDataProperty = "http://www.w3.org/2002/07/owl#bottomDataProperty";
inline constexpr std::string_view rdfsLiteral = "http://www.w3.org/2000/01/rdf-schema#Literal";
inline constexpr std::string_view plainLiteral = "http://www.w3.org/1999/02/22-rdf-syntax-ns#PlainLiteral";
inline constexpr std::string_view langString = "http://www.w3.org/1999/02/22-rdf-syntax-ns#langString";
inline constexpr std::string_view xsdString = "http://www.w3.org/2001/XMLSchema#string";
}  // namespace vocab

enum class EntityKind : uint8_t {
	Class,
	Datatype,
	ObjectProperty,
	DataProperty,
	AnnotationProperty,
	NamedIndividual,
};

// Every node kind of the expression arena. Operands live in Expr::args; the
// comment after each kind says what they are.
enum class ExprKind : uint8_t {
	// entities and leaves: `iri` names them, no args
	Class,
	Datatype,
	ObjectProperty,
	DataProperty,
	AnnotationProperty,
	NamedIndividual,
	AnonymousIndividual,  // iri holds the blank-node label, unique per ontology
	Iri,                  // a plain IRI as an annotation subject or value
	Literal,              // lexical form in `text`, datatype IRI in `iri`, `lang` tag (lower case) or empty
	// object property expressions
	ObjectInverseOf,       // args: [property]
	ObjectPropertyChain,   // args: [p1, ..., pn], n >= 2; only as the sub of SubObjectPropertyOf
	// class expressions
	ObjectIntersectionOf,  // args: [C1, ..., Cn]
	ObjectUnionOf,         // args: [C1, ..., Cn]
	ObjectComplementOf,    // args: [C]
	ObjectOneOf,           // args: [a1, ..., an] individuals
	ObjectSomeValuesFrom,  // args: [P, C]
	ObjectAllValuesFrom,   // args: [P, C]
	ObjectHasValue,        // args: [P, a]
	ObjectHasSelf,         // args: [P]
	ObjectMinCardinality,  // args: [P] or [P, C]; `cardinality`
	ObjectMaxCardinality,  // args: [P] or [P, C]; `cardinality`
	ObjectExactCardinality,// args: [P] or [P, C]; `cardinality`
	DataSomeValuesFrom,    // args: [R1, ..., Rn, D] (n-ary data properties), n >= 1
	DataAllValuesFrom,     // args: [R1, ..., Rn, D]
	DataHasValue,          // args: [R, literal]
	DataMinCardinality,    // args: [R] or [R, D]; `cardinality`
	DataMaxCardinality,    // args: [R] or [R, D]; `cardinality`
	DataExactCardinality,  // args: [R] or [R, D]; `cardinality`
	// data ranges
	DataIntersectionOf,    // args: [D1, ..., Dn]
	DataUnionOf,           // args: [D1, ..., Dn]
	DataComplementOf,      // args: [D]
	DataOneOf,             // args: [literal1, ..., literaln]
	DatatypeRestriction,   // args: [datatype, facet1, value1, facet2, value2, ...]; facets are Iri nodes
};

// the object and data cardinality restrictions (min, max, exact)
inline bool isCardinality(ExprKind k) {
	return (k >= ExprKind::ObjectMinCardinality && k <= ExprKind::ObjectExactCardinality) ||
	       (k >= ExprKind::DataMinCardinality && k <= ExprKind::DataExactCardinality);
}

struct SourcePos {
	uint32_t line = 0;    // 1-based; 0 where the syntax has no lines
	uint32_t column = 0;  // 1-based; 0 where unknown
};

struct Expr {
	ExprKind kind;
	IriId iri = 0;              // entity, leaf, literal datatype
	uint32_t cardinality = 0;   // cardinality restrictions only (the readers refuse > 2^31-1)
	std::string text;           // literal lexical form
	std::string lang;           // literal language tag
	std::vector<ExprId> args;
};

enum class AxiomKind : uint8_t {
	Declaration,                      // args: [entity]
	// class axioms
	SubClassOf,                       // args: [sub, super]
	EquivalentClasses,                // args: [C1, ..., Cn], n >= 2 (n = 1 allowed, means nothing)
	DisjointClasses,                  // args: [C1, ..., Cn]
	DisjointUnion,                    // args: [named class, C1, ..., Cn]
	// object property axioms
	SubObjectPropertyOf,              // args: [sub (property or ObjectPropertyChain), super]
	EquivalentObjectProperties,       // args: [P1, ..., Pn]
	DisjointObjectProperties,         // args: [P1, ..., Pn]
	InverseObjectProperties,          // args: [P, Q]
	ObjectPropertyDomain,             // args: [P, C]
	ObjectPropertyRange,              // args: [P, C]
	FunctionalObjectProperty,         // args: [P]
	InverseFunctionalObjectProperty,  // args: [P]
	ReflexiveObjectProperty,          // args: [P]
	IrreflexiveObjectProperty,        // args: [P]
	SymmetricObjectProperty,          // args: [P]
	AsymmetricObjectProperty,         // args: [P]
	TransitiveObjectProperty,         // args: [P]
	// data property axioms
	SubDataPropertyOf,                // args: [R, S]
	EquivalentDataProperties,         // args: [R1, ..., Rn]
	DisjointDataProperties,           // args: [R1, ..., Rn]
	DataPropertyDomain,               // args: [R, C]
	DataPropertyRange,                // args: [R, D]
	FunctionalDataProperty,           // args: [R]
	DatatypeDefinition,               // args: [datatype, D]
	HasKey,                           // args: [C, P1..Pk, R1..Rm]; `keyObjectCount` = k
	// assertions
	SameIndividual,                   // args: [a1, ..., an]
	DifferentIndividuals,             // args: [a1, ..., an]
	ClassAssertion,                   // args: [C, a]
	ObjectPropertyAssertion,          // args: [P, a, b]
	NegativeObjectPropertyAssertion,  // args: [P, a, b]
	DataPropertyAssertion,            // args: [R, a, literal]
	NegativeDataPropertyAssertion,    // args: [R, a, literal]
	// annotation axioms: kept, never reasoned with
	AnnotationAssertion,              // args: [property, subject (Iri or AnonymousIndividual), value]
	SubAnnotationPropertyOf,          // args: [p, q]
	AnnotationPropertyDomain,         // args: [p, Iri]
	AnnotationPropertyRange,          // args: [p, Iri]
	// outside OWL 2 DL, kept so that the mapping can refuse or count them
	Rule,                             // SWRL / DL-safe rule; no args
};

struct Axiom {
	AxiomKind kind;
	uint32_t keyObjectCount = 0;  // HasKey only
	bool annotated = false;       // the axiom carried annotations (which take no part in reasoning)
	SourcePos pos;
	std::vector<ExprId> args;
};

// true for the axioms that take part in reasoning (not declarations, not annotations)
bool isLogical(AxiomKind kind);
// the axiom type's name as the functional syntax writes it ("SubClassOf")
std::string_view axiomKindName(AxiomKind kind);
// the node kind's name as the functional syntax writes it ("ObjectSomeValuesFrom")
std::string_view exprKindName(ExprKind kind);

class Ontology {
public:
	Ontology();

	// --- IRIs ---
	IriId intern(std::string_view iri);
	const std::string& iri(IriId id) const { return iris_[id]; }
	size_t iriCount() const { return iris_.size(); }
	// the id of an IRI already interned, or nullopt-like `noIri`
	static constexpr IriId noIri = UINT32_MAX;
	IriId find(std::string_view iri) const;

	// --- expressions ---
	ExprId add(Expr expr);
	ExprId entity(ExprKind kind, std::string_view iri) { return entity(kind, intern(iri)); }
	// entity nodes are shared: the same kind and IRI give the same ExprId
	ExprId entity(ExprKind kind, IriId iri);
	ExprId literal(std::string_view lexical, std::string_view datatype, std::string_view lang = {});
	ExprId node(ExprKind kind, std::vector<ExprId> args, uint32_t cardinality = 0);
	const Expr& expr(ExprId id) const { return exprs_[id]; }
	size_t exprCount() const { return exprs_.size(); }

	// --- axioms ---
	void addAxiom(Axiom axiom) { axioms_.push_back(std::move(axiom)); }
	void addAxiom(AxiomKind kind, std::vector<ExprId> args, SourcePos pos = {});
	const std::vector<Axiom>& axioms() const { return axioms_; }

	// --- the ontology's header ---
	std::string ontologyIri;     // empty if anonymous
	std::string versionIri;
	std::vector<std::string> imports;  // IRIs as written, in order
	std::string source;          // the file (or stream name) it was read from, for messages

private:
	std::deque<std::string> iris_;  // a deque: its strings never move, so the index may view them
	std::unordered_map<std::string_view, IriId> iriIndex_;
	std::vector<Expr> exprs_;
	std::unordered_map<uint64_t, ExprId> entityIndex_;      // (kind << 32 | iri) -> node
	std::vector<Axiom> axioms_;
};

}  // namespace owl
