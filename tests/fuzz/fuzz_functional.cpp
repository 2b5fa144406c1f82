// Fuzz target for the OWL readers: any byte string must either read or end in
// a ReadError, never in a crash, a hang, a leak or undefined behaviour. What
// reads is written back and must read again to the same axioms. Inputs that
// start with '<' go to the OWL/XML reader, all others to the functional one.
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
	const std::string text(reinterpret_cast<const char*>(data), size);
	owl::detectSyntax(text);
	std::istringstream in(text);
	owl::Ontology ontology;
	try {
		if (!text.empty() && text[0] == '<')
			owl::readOwlXml(in, "fuzz", ontology);
		else
			owl::readFunctional(in, "fuzz", ontology);
	} catch (const owl::ReadError&) {
		return 0;  // refused input
	}
	readBack(ontology);
	return 0;
}
