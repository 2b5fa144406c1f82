// What every OWL fuzz target checks of a document that reads: written in the
// functional syntax, it reads back to the same logical axioms. A failure
// prints what differs and aborts, so that libFuzzer keeps the input.
#ifndef KERROW_FUZZ_READ_BACK_H
#define KERROW_FUZZ_READ_BACK_H

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FunctionalWriter.h"
#include "OwlReader.h"

namespace fuzz {

inline void check(bool condition, const char* what, const std::string& detail) {
	if (condition)
		return;
	std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
	std::abort();
}

inline void readBack(const owl::Ontology& ontology) {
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

}  // namespace fuzz

#endif
