// The RDF, RDFS, OWL and SWRL terms the mapping from RDF graphs reads, looked
// up once per graph as NodeIds (noNode where the graph does not use a term).
#pragma once

#include <string_view>

#include "RdfGraph.h"

namespace owl::rdf {

#define KERROW_RDF_TERMS(X)                                                                   \
	X(rdf, type) X(rdf, first) X(rdf, rest) X(rdf, nil) X(rdf, List) X(rdf, Property)           \
	X(rdfs, subClassOf) X(rdfs, subPropertyOf) X(rdfs, domain) X(rdfs, range) X(rdfs, Class)    \
	X(rdfs, Datatype) X(rdfs, Literal) X(rdfs, label) X(rdfs, comment) X(rdfs, seeAlso)         \
	X(rdfs, isDefinedBy) X(rdfs, Resource)                                                      \
	X(owl, Ontology) X(owl, imports) X(owl, versionIRI) X(owl, Class) X(owl, Thing)              \
	X(owl, Nothing) X(owl, ObjectProperty) X(owl, DatatypeProperty) X(owl, AnnotationProperty)  \
	X(owl, OntologyProperty) X(owl, NamedIndividual) X(owl, Restriction) X(owl, onProperty)     \
	X(owl, onProperties) X(owl, someValuesFrom) X(owl, allValuesFrom) X(owl, hasValue)          \
	X(owl, hasSelf) X(owl, minCardinality) X(owl, maxCardinality) X(owl, cardinality)           \
	X(owl, minQualifiedCardinality) X(owl, maxQualifiedCardinality)                             \
	X(owl, qualifiedCardinality) X(owl, onClass) X(owl, onDataRange) X(owl, intersectionOf)     \
	X(owl, unionOf) X(owl, complementOf) X(owl, oneOf) X(owl, datatypeComplementOf)             \
	X(owl, onDatatype) X(owl, withRestrictions) X(owl, inverseOf) X(owl, equivalentClass)       \
	X(owl, disjointWith) X(owl, disjointUnionOf) X(owl, equivalentProperty)                     \
	X(owl, propertyDisjointWith) X(owl, propertyChainAxiom) X(owl, hasKey) X(owl, sameAs)       \
	X(owl, differentFrom) X(owl, AllDisjointClasses) X(owl, AllDisjointProperties)              \
	X(owl, AllDifferent) X(owl, members) X(owl, distinctMembers)                               \
	X(owl, NegativePropertyAssertion) X(owl, sourceIndividual) X(owl, assertionProperty)        \
	X(owl, targetIndividual) X(owl, targetValue) X(owl, Axiom) X(owl, Annotation)               \
	X(owl, annotatedSource) X(owl, annotatedProperty) X(owl, annotatedTarget)                   \
	X(owl, FunctionalProperty) X(owl, InverseFunctionalProperty) X(owl, TransitiveProperty)     \
	X(owl, SymmetricProperty) X(owl, AsymmetricProperty) X(owl, ReflexiveProperty)              \
	X(owl, IrreflexiveProperty) X(owl, DataRange) X(owl, DeprecatedClass)                       \
	X(owl, DeprecatedProperty) X(owl, deprecated) X(owl, versionInfo) X(owl, priorVersion)      \
	X(owl, backwardCompatibleWith) X(owl, incompatibleWith) X(owl, topObjectProperty)           \
	X(owl, bottomObjectProperty) X(owl, topDataProperty) X(owl, bottomDataProperty)             \
	X(owl, SelfRestriction) X(owl, AntisymmetricProperty) X(owl, disjointObjectProperties)       \
	X(owl, disjointDataProperties) X(owl, dataComplementOf) X(swrl, Imp)

struct Vocabulary {
#define KERROW_RDF_FIELD(ns, name) NodeId ns##_##name = noNode;
	KERROW_RDF_TERMS(KERROW_RDF_FIELD)
#undef KERROW_RDF_FIELD
	explicit Vocabulary(const Graph& graph);
};

inline constexpr std::string_view swrlNamespace = "http://www.w3.org/2003/11/swrl#";
inline constexpr std::string_view swrlbNamespace = "http://www.w3.org/2003/11/swrlb#";

// the facet an older document writes as a predicate in the owl: namespace
// (owl:maxExclusive), as its xsd: IRI; empty if `iri` is no such facet
std::string legacyFacet(std::string_view iri);

// makes nodes of the xsd: facet IRIs that legacyFacet gives
void internLegacyFacets(Graph& graph);

// an IRI of the RDF, RDFS, OWL, XSD or SWRL vocabularies, which no user entity may be
bool isReserved(std::string_view iri);
// the IRI names a datatype without being declared one (xsd:*, rdfs:Literal, owl:real...)
bool isBuiltinDatatype(std::string_view iri);

}  // namespace owl::rdf
