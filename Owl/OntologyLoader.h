// Opens an ontology file, detects its syntax from the content, reads it and
// resolves its imports closure locally: through an explicit catalog, a
// Protégé-style catalog-v001.xml beside the importing file, or a file in the
// importing file's folder whose ontology IRI matches. Never the network.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "OwlModel.h"
#include "OwlReader.h"

namespace owl {

// A file that cannot be opened, is in no OWL syntax, or imports an ontology
// that cannot be found. what() names the file (and the IRI of an import).
class LoadError : public std::runtime_error {
public:
	using std::runtime_error::runtime_error;
};

// how far reading a file has come: bytes read of the file's size
using ReadProgress = std::function<void(const std::string& path, uint64_t done, uint64_t total)>;

struct LoadOptions {
	bool ignoreMissingImports = false;
	std::string catalog;  // an explicit catalog file (OASIS XML catalog, as Protégé writes), or empty
	// reads one document; empty means readOntologyFile (a caller may read from elsewhere)
	std::function<std::unique_ptr<Ontology>(const std::string& path)> readDocument;
	ReadProgress progress;  // called while each file is read, when set
};

struct LoadedOntology {
	// the imports closure, the file's own ontology first, each ontology once
	std::vector<std::unique_ptr<Ontology>> closure;
	// imports that could not be resolved (only with ignoreMissingImports)
	std::vector<std::string> missingImports;
	Syntax syntax = Syntax::Unknown;  // of the file's own ontology

	const Ontology& root() const { return *closure.front(); }
};

// Reads one document: the syntax is detected from its head. Throws
// ReadError for a malformed document and LoadError for an unreadable file.
std::unique_ptr<Ontology> readOntologyFile(const std::string& path, Syntax* detected = nullptr,
                                           const ReadProgress& progress = {});

// The file and its imports closure.
LoadedOntology loadOntology(const std::string& path, const LoadOptions& options = {});

// The <uri name="IRI" uri="PATH"/> entries of an XML catalog, PATH resolved
// against the catalog's folder. Throws LoadError when the file cannot be read.
std::map<std::string, std::string> readCatalog(const std::string& path);

}  // namespace owl
