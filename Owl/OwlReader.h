// The readers of OWL 2 syntaxes: each fills an Ontology from one document.
// They stream (no document tree is held), keep annotations out of reasoning
// and report every fault as a ReadError with where it was found.
// Imports are not followed here: a reader records the IRIs in
// Ontology::imports and the loader resolves them.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "OwlModel.h"

namespace owl {

// A document that cannot be read: malformed syntax, an undefined prefix, a
// malformed IRI, a broken or cyclic rdf:List, nesting beyond the limit,
// invalid UTF-8. what() is "SOURCE:LINE:COLUMN: MESSAGE" (line and column
// left out where the syntax gives none).
class ReadError : public std::runtime_error {
public:
	ReadError(std::string source, SourcePos pos, std::string message);
	const std::string& source() const { return source_; }
	SourcePos pos() const { return pos_; }
	const std::string& message() const { return message_; }

private:
	std::string source_;
	SourcePos pos_;
	std::string message_;
};

enum class Syntax { Unknown, Functional, OwlXml, RdfXml, Turtle, NTriples };

std::string_view syntaxName(Syntax syntax);

// Guesses the syntax from the first bytes of a document (after a BOM, blanks
// and comments), never from a file name.
Syntax detectSyntax(std::string_view head);

// Deepest nesting of expressions a reader accepts; deeper is a ReadError.
inline constexpr unsigned maxNesting = 100000;

// `source` names the document in messages (a path, or "<stdin>").
void readFunctional(std::istream& in, const std::string& source, Ontology& into);
void readOwlXml(std::istream& in, const std::string& source, Ontology& into);
// RDF/XML, Turtle or N-Triples through Raptor, then the mapping from RDF
// graphs to the structural model; `baseIri` resolves relative IRIs.
void readRdf(std::istream& in, Syntax syntax, const std::string& source,
             const std::string& baseIri, Ontology& into);

}  // namespace owl
