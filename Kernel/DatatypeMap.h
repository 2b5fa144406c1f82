// The datatypes the reasoner knows, by IRI: the set of values each denotes,
// the value a literal of it names, and the values a facet selects. Unknown
// datatypes and facets raise EKerrow naming them.
#ifndef KERROW_DATATYPEMAP_H
#define KERROW_DATATYPEMAP_H

#include <optional>
#include <string>
#include <vector>

#include "DataValue.h"
#include "DataValueSet.h"
#include "globaldef.h"

namespace datatypeMap
{
extern const char* const xsd;
extern const char* const rdf;
extern const char* const rdfs;
extern const char* const owl;

/// every datatype IRI of the map
const std::vector<std::string>& builtInIris();
bool isBuiltIn(const std::string& iri);
/// the values of datatype IRI; EKerrow for an unknown one or one whose value
/// set the reasoner cannot represent (said "not supported")
DataValueSet valuesOf(const std::string& iri);
/// the value of a literal of datatype IRI (with a language tag LANG for
/// rdf:PlainLiteral and rdf:langString); nullopt when TEXT is outside the
/// lexical space; EKerrow for an unknown datatype
std::optional<DataValue> parseLiteral(const std::string& iri, const std::string& text, const std::string& lang = "");
/// the values of datatype IRI that satisfy FACET (an IRI, or its local name)
/// with VALUE; EKerrow for a facet the datatype does not have or a value
/// outside the facet's value space
DataValueSet facetValues(const std::string& iri, const std::string& facet, const DataValue& value);
}

#endif
