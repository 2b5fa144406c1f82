// Fuzz target for the RDF reader: the first byte picks the syntax (Turtle,
// N-Triples, RDF/XML), the rest is the document. Any input must be read or
// refused with a ReadError: never a crash, a hang, a leak, undefined
// behaviour or any other exception. What reads is written in the functional
// syntax and must read back to the same axioms (the model holds nothing the
// other readers and the writer cannot carry).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FunctionalWriter.h"
#include "OwlReader.h"

namespace {

void check(bool condition, const char* what, const std::string& detail) {
	if (condition)
		return;
	std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
	std::abort();
}

void readBack(const owl::Ontology& ontology) {
	std::ostringstream written;
	owl::writeFunctional(ontology, written);
	std::istringstream in(written.str());
	owl::Ontology again;
	try {
		owl::readFunctional(in, "written", again);
	} catch (const owl::ReadError& e) {
		check(false, "the writer's text does not read back", std::string(e.what()) + "\n" + written.str());
	}
	check(owl::canonicalLogicalAxioms(again) == owl::canonicalLogicalAxioms(ontology),
	      "the writer's text reads back to other axioms", written.str());
}

}  // namespace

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
