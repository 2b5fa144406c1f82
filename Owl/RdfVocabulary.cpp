/*
 * Ties the fixed vocabulary terms to the node ids of one graph and sorts IRIs by their namespace.
 * The ids are looked up at construction, so a Vocabulary does not notice a term that enters the
 * graph later. One facet table serves both the translation of old facet predicates and the
 * interning of their xsd: forms, which keeps the two in step.
 */
#include "RdfVocabulary.h"

#include <string>

#include "OwlModel.h"

namespace owl::rdf {

static std::string_view namespaceOf(std::string_view prefix) {
	if (prefix == "rdf") return vocab::rdf;
	if (prefix == "rdfs") return vocab::rdfs;
	if (prefix == "owl") return vocab::owl;
	// Every other prefix ends here, so a new namespace in the term list needs a branch of its own
	// above.
	return swrlNamespace;
}

Vocabulary::Vocabulary(const Graph& graph) {
// For rdf and type this becomes rdf_type = graph.findIri(...), filling the field that the same
// list declares in the header.
#define KERROW_RDF_LOOKUP(ns, name) ns##_##name = graph.findIri(std::string(namespaceOf(#ns)) + #name);
	KERROW_RDF_TERMS(KERROW_RDF_LOOKUP)
#undef KERROW_RDF_LOOKUP
}

static constexpr std::string_view facetNames[] = {"minInclusive", "maxInclusive", "minExclusive", "maxExclusive",
                                                   "length", "minLength", "maxLength", "pattern", "totalDigits",
                                                   "fractionDigits"};

std::string legacyFacet(std::string_view iri) {
	if (!iri.starts_with(vocab::owl))
		return {};
	std::string_view name = iri.substr(vocab::owl.size());
	for (std::string_view facet : facetNames)
		if (name == facet)
			return std::string(vocab::xsd) + std::string(name);
	return {};
}

void internLegacyFacets(Graph& graph) {
	for (std::string_view facet : facetNames)
		graph.iri(std::string(vocab::xsd) + std::string(facet));
}

bool isReserved(std::string_view iri) {
	return iri.starts_with(vocab::rdf) || iri.starts_with(vocab::rdfs) || iri.starts_with(vocab::owl) ||
	       iri.starts_with(vocab::xsd) || iri.starts_with(swrlNamespace) || iri.starts_with(swrlbNamespace);
}

bool isBuiltinDatatype(std::string_view iri) {
	if (iri.starts_with(vocab::xsd))
		return true;
	return iri == vocab::rdfsLiteral || iri == vocab::plainLiteral || iri == vocab::langString ||
	       iri == "http://www.w3.org/1999/02/22-rdf-syntax-ns#XMLLiteral" ||
	       iri == "http://www.w3.org/2002/07/owl#real" || iri == "http://www.w3.org/2002/07/owl#rational";
}

}  // namespace owl::rdf
