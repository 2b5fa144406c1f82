// The mapping from an RDF graph to the structural model: declarations from
// rdf:type triples, blank-node class expressions, property expressions and
// data ranges, rdf:Lists, the n-ary and reified axiom forms, and entity types
// inferred from use where declarations are missing.
#pragma once

#include <string>

#include "OwlModel.h"
#include "RdfGraph.h"

namespace owl::rdf {

// Adds the axioms of `graph` (already indexed) to `into`; ReadError on a
// cyclic or broken rdf:List or a blank node that is no expression of the
// kind its place needs.
void mapGraph(const Graph& graph, const std::string& source, Ontology& into);

}  // namespace owl::rdf
