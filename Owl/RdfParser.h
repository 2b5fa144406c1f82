// Triples from RDF/XML, Turtle or N-Triples through Raptor 2, into a Graph.
// The document is fed to Raptor in chunks from the stream; Raptor is told
// never to fetch anything (no network, no files, no external entities).
#pragma once

#include <istream>
#include <string>

#include "OwlReader.h"
#include "RdfGraph.h"

namespace owl::rdf {

// Throws ReadError (with Raptor's line and column) on a malformed document.
void parseTriples(std::istream& in, Syntax syntax, const std::string& source,
                  const std::string& baseIri, Graph& into);

}  // namespace owl::rdf
