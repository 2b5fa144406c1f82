// Fuzz target for the OWL readers: any byte string must either read or end in
// a ReadError, never in a crash, a hang, a leak or undefined behaviour. What
// reads is written back and must read again to the same axioms. Inputs that
// start with '<' go to the OWL/XML reader, all others to the functional one.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "OwlReader.h"
#include "read_back.h"

using fuzz::check;
using fuzz::readBack;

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
