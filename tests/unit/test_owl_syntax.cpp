// Guessing the syntax of a document from its first bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "OwlReader.h"

namespace {

using owl::Syntax;

TEST(SyntaxDetect, FromTheFirstBytes) {
	// Each head is a fragment, often cut off before the document is complete, and must still be
	// decided. The XML case with '>' inside a comment and an entity value shows that the root
	// cannot be found by skipping to the next '>'. Keywords are told apart by what follows:
	// "Prefix(" is functional, "PREFIX :" is Turtle and "Prefixes" is neither.
	const std::pair<std::string, Syntax> cases[] = {
	    {"Prefix(:=<http://ex.org/>)\nOntology()", Syntax::Functional},
	    {"\xEF\xBB\xBF  # a comment\n\nOntology (<http://ex.org/o>)", Syntax::Functional},
	    {"Prefix (xsd:=<http://www.w3.org/2001/XMLSchema#>)", Syntax::Functional},
	    {"<?xml version=\"1.0\"?>\n<!-- a > comment -->\n<!DOCTYPE Ontology [ <!ENTITY x \"a>b\" > ]>\n"
	     "<Ontology xml:base=\"http://ex.org/\" xmlns=\"http://www.w3.org/2002/07/owl#\">",
	     Syntax::OwlXml},
	    {"<owlx:Ontology xmlns:owlx = 'http://www.w3.org/2002/07/owl#'>", Syntax::OwlXml},
	    {"<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">", Syntax::RdfXml},
	    {"<RDF xmlns=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">", Syntax::RdfXml},
	    // an RDF/XML document whose root is a node element
	    {"<owl:Ontology xmlns:owl=\"http://www.w3.org/2002/07/owl#\" "
	     "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" rdf:about=\"\"/>",
	     Syntax::RdfXml},
	    // OWL/XML's element in another namespace is not OWL/XML
	    {"<Ontology xmlns=\"http://ex.org/owl#\">", Syntax::Unknown},
	    {"@prefix : <http://ex.org/> .\n:a :b :c .", Syntax::Turtle},
	    {"# comment\n@base <http://ex.org/> .", Syntax::Turtle},
	    {"PREFIX : <http://ex.org/>\n", Syntax::Turtle},
	    {"base <http://ex.org/>\n", Syntax::Turtle},
	    {"<http://ex.org/a> <http://ex.org/b> <http://ex.org/c> .\n", Syntax::NTriples},
	    {"<http://ex.org/a>\t<http://ex.org/b> \"x\" .\n", Syntax::NTriples},
	    {"_:b0 <http://ex.org/b> <http://ex.org/c> .\n", Syntax::NTriples},
	    {"", Syntax::Unknown},
	    {"   \n# only a comment\n", Syntax::Unknown},
	    {"Hello, world.", Syntax::Unknown},
	    {"{\"json\": true}", Syntax::Unknown},
	    {"<html><body>", Syntax::Unknown},
	    {"Prefixes are nice", Syntax::Unknown},
	    {"<?xml version=\"1.0\"", Syntax::Unknown},
	};
	for (const auto& [head, expected] : cases) {
		SCOPED_TRACE(head);
		// Comparing names instead of enum values makes a failure print the two syntaxes in words.
		EXPECT_EQ(owl::syntaxName(owl::detectSyntax(head)), owl::syntaxName(expected));
	}
}

// every file of the corpus, from its first 4 KiB
TEST(SyntaxDetect, CorpusFiles) {
	const std::filesystem::path corpus(KERROW_CORPUS_DIR);
	if (!std::filesystem::exists(corpus / "owl"))
		GTEST_SKIP() << "no corpus at " << corpus;
	// The extension supplies the expected answer, while detectSyntax sees nothing but the bytes.
	// Files with an extension not listed here are passed over.
	const std::map<std::string, Syntax> byExtension = {
	    {".ofn", Syntax::Functional}, {".owx", Syntax::OwlXml}, {".rdf", Syntax::RdfXml}, {".owl", Syntax::RdfXml}};
	size_t checked = 0;
	for (const char* folder : {"owl", "w3c"}) {
		for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus / folder)) {
			auto it = byExtension.find(entry.path().extension().string());
			if (!entry.is_regular_file() || it == byExtension.end())
				continue;
			SCOPED_TRACE(entry.path().string());
			std::ifstream in(entry.path(), std::ios::binary);
			std::string head(4096, '\0');
			in.read(head.data(), static_cast<std::streamsize>(head.size()));
			// A file shorter than the buffer ends the read early, and gcount() tells how much
			// arrived. For 1500 bytes the head shrinks from 4096 to 1500, so no padding zeros
			// reach the detector.
			head.resize(static_cast<size_t>(in.gcount()));
			EXPECT_EQ(owl::syntaxName(owl::detectSyntax(head)), owl::syntaxName(it->second));
			++checked;
		}
	}
	// Without this floor the test would pass on empty folders, having compared nothing.
	EXPECT_GT(checked, 100u);
}

}  // namespace
