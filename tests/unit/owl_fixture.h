// Helpers of the OWL reader tests: reading text, the canonical axioms as one
// string, and the "shape" of an axiom (the node kinds the reader built).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FunctionalWriter.h"
#include "OwlModel.h"
#include "OwlReader.h"

namespace owltest {

inline owl::Ontology readFunctionalText(const std::string& text) {
	std::istringstream in(text);
	owl::Ontology ontology;
	owl::readFunctional(in, "doc.ofn", ontology);
	return ontology;
}

inline owl::Ontology readOwlXmlText(const std::string& text) {
	std::istringstream in(text);
	owl::Ontology ontology;
	owl::readOwlXml(in, "doc.owx", ontology);
	return ontology;
}

inline owl::Ontology readFile(const std::filesystem::path& path) {
	std::ifstream in(path, std::ios::binary);
	owl::Ontology ontology;
	if (path.extension() == ".owx")
		owl::readOwlXml(in, path.string(), ontology);
	else
		owl::readFunctional(in, path.string(), ontology);
	return ontology;
}

// the canonical logical axioms, one per line
inline std::string canonical(const owl::Ontology& ontology) {
	std::string text;
	for (const std::string& line : owl::canonicalLogicalAxioms(ontology))
		text += line + "\n";
	return text;
}

// every axiom (logical or not) as the writer writes it, in reading order
inline std::vector<std::string> allAxioms(const owl::Ontology& ontology) {
	std::vector<std::string> lines;
	for (const owl::Axiom& axiom : ontology.axioms())
		lines.push_back(owl::axiomToFunctional(ontology, axiom));
	return lines;
}

// "ObjectSomeValuesFrom(ObjectProperty Class)": the kinds, not the IRIs
inline std::string shape(const owl::Ontology& ontology, owl::ExprId id) {
	const owl::Expr& e = ontology.expr(id);
	std::string text(owl::exprKindName(e.kind));
	if (e.args.empty())
		return text;
	text += '(';
	for (size_t i = 0; i < e.args.size(); ++i)
		text += (i ? " " : "") + shape(ontology, e.args[i]);
	return text + ')';
}

inline std::string shape(const owl::Ontology& ontology, const owl::Axiom& axiom) {
	std::string text(owl::axiomKindName(axiom.kind));
	text += '(';
	for (size_t i = 0; i < axiom.args.size(); ++i)
		text += (i ? " " : "") + shape(ontology, axiom.args[i]);
	return text + ')';
}

// the text written, read back: the same ontology
inline void expectRoundTrip(const owl::Ontology& original) {
	std::ostringstream written;
	owl::writeFunctional(original, written);
	owl::Ontology again;
	std::istringstream in(written.str());
	ASSERT_NO_THROW(owl::readFunctional(in, "written.ofn", again)) << written.str().substr(0, 2000);
	EXPECT_EQ(canonical(again), canonical(original));
	EXPECT_EQ(allAxioms(again), allAxioms(original));
	EXPECT_EQ(again.ontologyIri, original.ontologyIri);
	EXPECT_EQ(again.versionIri, original.versionIri);
	EXPECT_EQ(again.imports, original.imports);
}

inline std::vector<std::filesystem::path> corpusFiles(const std::string& folder, const std::string& pattern) {
	std::vector<std::filesystem::path> files;
	std::error_code ec;
	std::filesystem::path dir = std::filesystem::path(KERROW_CORPUS_DIR) / folder;
	for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
		std::string name = it->path().filename().string();
		if (it->is_regular_file() && name.size() >= pattern.size() &&
		    name.compare(name.size() - pattern.size(), pattern.size(), pattern) == 0)
			files.push_back(it->path());
	}
	std::sort(files.begin(), files.end());
	return files;
}

}  // namespace owltest
