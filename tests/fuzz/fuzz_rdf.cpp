// Fuzz target for the RDF reader: the first byte picks the syntax (Turtle,
// N-Triples, RDF/XML), the rest is the document. Any input must be read or
// refused with a ReadError: never a crash, a hang, a leak, undefined
// behaviour or any other exception. What reads is written in the functional
// syntax and must read back to the same axioms (the model holds nothing the
// other readers and the writer cannot carry).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "OwlReader.h"
#include "read_back.h"

using fuzz::check;
using fuzz::readBack;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
	if (size == 0)
		return 0;
	static const owl::Syntax syntaxes[] = {owl::Syntax::Turtle, owl::Syntax::NTriples, owl::Syntax::RdfXml};
	owl::Syntax syntax = syntaxes[data[0] % 3];
	std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
	owl::Ontology ontology;
	try {
		owl::readRdf(in, syntax, "fuzz", "http://fuzz.example/doc", ontology);
	} catch (const owl::ReadError&) {
		return 0;  // refused input
	}
	readBack(ontology);
	return 0;
}
