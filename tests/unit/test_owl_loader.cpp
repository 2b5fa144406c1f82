// The loader: syntax detection on open, and the imports closure resolved
// locally through the folder, a catalog beside the file, an explicit catalog;
// missing imports and import cycles.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "OntologyLoader.h"
#include "OwlSession.h"

namespace fs = std::filesystem;

namespace {

// a fresh folder of small functional-syntax documents
class LoaderTest : public ::testing::Test {
protected:
	fs::path dir;

	// The process id and the test's name keep parallel runs and neighbouring tests apart. The
	// folder is emptied before use because imports are looked up among the files beside the main
	// one, so a leftover file could satisfy an import that a test expects to be missing.
	void SetUp() override {
		dir = fs::temp_directory_path() /
		      ("kerrow-loader-" + std::to_string(::getpid()) + "-" +
		       ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::remove_all(dir);
		fs::create_directories(dir);
	}
	void TearDown() override { fs::remove_all(dir); }

	// The name may carry a subfolder, as "lib/c-copy.ofn" does, so the parent is created first; an
	// ofstream does not create folders. The stream is a temporary, closed at the end of its
	// statement, so the text is on disk before the path is returned.
	std::string write(const std::string& name, const std::string& text) {
		fs::path path = dir / name;
		fs::create_directories(path.parent_path());
		std::ofstream(path) << text;
		return path.string();
	}
	// an ontology IRI, its imports and one subclass axiom
	std::string ontology(const std::string& name, const std::string& iri, std::vector<std::string> imports,
	                     const std::string& sub, const std::string& super) {
		// The empty prefix expands :A to urn:t#A, which is the full name ImportsReachTheKernel
		// asks the kernel for.
		std::string text = "Prefix(:=<urn:t#>)\nOntology(<" + iri + ">\n";
		for (const std::string& i : imports)
			text += "Import(<" + i + ">)\n";
		text += "SubClassOf(:" + sub + " :" + super + ")\n)\n";
		return write(name, text);
	}
	// Both strings go into the XML as they are, without escaping, so callers must pass text free
	// of quotes and ampersands. A relative path is meant relative to the folder the catalog is
	// written to.
	static std::string catalog(const std::string& iri, const std::string& path) {
		return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
		       "<catalog prefer=\"public\" xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
		       "    <group id=\"Folder Repository, directory=, recursive=false\" prefer=\"public\" xml:base=\"\">\n"
		       "        <uri id=\"Automatically generated entry\" name=\"" + iri + "\" uri=\"" + path + "\"/>\n"
		       "    </group>\n</catalog>\n";
	}
	// Keeps the order of the closure. The tests compare the whole vector, so they fix the order,
	// the root first, as well as the members.
	static std::vector<std::string> iris(const owl::LoadedOntology& loaded) {
		std::vector<std::string> out;
		for (const auto& o : loaded.closure)
			out.push_back(o->ontologyIri);
		return out;
	}
};

TEST_F(LoaderTest, ImportFoundInTheSameFolderByItsIri) {
	std::string main = ontology("main.ofn", "urn:t:main", {"urn:t:b"}, "A", "B");
	// Lies in the same folder but is imported by nobody, so it must stay out of the closure. The
	// name zz-b.ofn gives no hint of urn:t:b either, which leaves the IRI inside the file as the
	// only way to match.
	ontology("unrelated.ofn", "urn:t:other", {}, "X", "Y");
	ontology("zz-b.ofn", "urn:t:b", {}, "B", "C");
	owl::LoadedOntology loaded = owl::loadOntology(main);
	EXPECT_EQ(iris(loaded), (std::vector<std::string>{"urn:t:main", "urn:t:b"}));
	EXPECT_EQ(loaded.syntax, owl::Syntax::Functional);
}

TEST_F(LoaderTest, ImportsReachTheKernel) {
	std::string main = ontology("main.ofn", "urn:t:main", {"urn:t:b"}, "A", "B");
	ontology("b.ofn", "urn:t:b", {}, "B", "C");
	owl::OwlSession session(main, {});
	// A < B comes from main.ofn and B < C from b.ofn, so A < C holds only if both files were told
	// to the kernel. The trees belong to this test; declared after the session, they are freed
	// before it.
	std::unique_ptr<DLTree> a(session.kernel().ensureConceptName("urn:t#A"));
	std::unique_ptr<DLTree> c(session.kernel().ensureConceptName("urn:t#C"));
	bool result = false;
	session.kernel().isSubsumedBy(a.get(), c.get(), result);
	EXPECT_TRUE(result);
}

TEST_F(LoaderTest, FolderMatchNeedsTheOntologyIriNotAMention) {
	// the file mentions the IRI, but as an import of its own: not the ontology
	std::string main = ontology("main.ofn", "urn:t:main", {"urn:t:b"}, "A", "B");
	ontology("mentions.ofn", "urn:t:other", {"urn:t:b"}, "X", "Y");
	EXPECT_THROW(owl::loadOntology(main), owl::LoadError);
}

TEST_F(LoaderTest, CatalogBesideTheFile) {
	std::string main = ontology("main.ofn", "urn:t:main", {"http://example.org/c"}, "A", "B");
	// The copy sits in lib/, not beside main.ofn, so the import is found through the catalog
	// entry. No option names the catalog: its file name and its place beside the main file are
	// enough.
	ontology("lib/c-copy.ofn", "http://example.org/c", {}, "B", "C");
	write("catalog-v001.xml", catalog("http://example.org/c", "lib/c-copy.ofn"));
	owl::LoadedOntology loaded = owl::loadOntology(main);
	EXPECT_EQ(iris(loaded), (std::vector<std::string>{"urn:t:main", "http://example.org/c"}));
}

TEST_F(LoaderTest, ExplicitCatalog) {
	std::string main = ontology("main.ofn", "urn:t:main", {"http://example.org/d"}, "A", "B");
	ontology("elsewhere/d.ofn", "http://example.org/d", {}, "B", "C");
	// The entry "d.ofn" has to resolve against elsewhere/, the catalog's own folder; beside
	// main.ofn there is no such file.
	std::string cat = write("elsewhere/my-catalog.xml", catalog("http://example.org/d", "d.ofn"));
	owl::LoadOptions options;
	options.catalog = cat;
	owl::LoadedOntology loaded = owl::loadOntology(main, options);
	EXPECT_EQ(iris(loaded), (std::vector<std::string>{"urn:t:main", "http://example.org/d"}));
}

TEST_F(LoaderTest, CatalogEntryToAMissingFileIsAnError) {
	std::string main = ontology("main.ofn", "urn:t:main", {"http://example.org/c"}, "A", "B");
	write("catalog-v001.xml", catalog("http://example.org/c", "nowhere.ofn"));
	// A plain EXPECT_THROW could not look at the message, which has to name the file the catalog
	// pointed to. FAIL returns from the test, so reaching it cannot run the handler.
	try {
		owl::loadOntology(main);
		FAIL() << "no LoadError";
	} catch (const owl::LoadError& e) {
		EXPECT_NE(std::string(e.what()).find("nowhere.ofn"), std::string::npos) << e.what();
	}
}

TEST_F(LoaderTest, MissingImportNamesTheIri) {
	std::string main = ontology("main.ofn", "urn:t:main", {"http://example.org/missing"}, "A", "B");
	try {
		owl::loadOntology(main);
		FAIL() << "no LoadError";
	} catch (const owl::LoadError& e) {
		EXPECT_NE(std::string(e.what()).find("<http://example.org/missing>"), std::string::npos) << e.what();
	}
	// The same file again, now tolerating the gap: the closure holds the root alone, and the
	// import that was not found is reported by its IRI instead of thrown.
	owl::LoadOptions options;
	options.ignoreMissingImports = true;
	owl::LoadedOntology loaded = owl::loadOntology(main, options);
	EXPECT_EQ(loaded.closure.size(), 1u);
	EXPECT_EQ(loaded.missingImports, std::vector<std::string>{"http://example.org/missing"});
}

TEST_F(LoaderTest, ImportCyclesLoadEachOntologyOnce) {
	// Every file imports one that leads back to it: a to b, b to c and a, c to a and b. A loader
	// that did not remember what it had loaded would never finish or would list an ontology twice.
	std::string a = ontology("a.ofn", "urn:t:a", {"urn:t:b"}, "A", "B");
	ontology("b.ofn", "urn:t:b", {"urn:t:c", "urn:t:a"}, "B", "C");
	ontology("c.ofn", "urn:t:c", {"urn:t:a", "urn:t:b"}, "C", "D");
	owl::LoadedOntology loaded = owl::loadOntology(a);
	EXPECT_EQ(iris(loaded), (std::vector<std::string>{"urn:t:a", "urn:t:b", "urn:t:c"}));
}

TEST_F(LoaderTest, UnreadableFiles) {
	struct Row {
		const char* name;
		std::string path;
		const char* messagePart;
	};
	// The table is built inside the test because its paths need the folder from SetUp; the write
	// call creates notes.txt while the row is being made.
	const std::vector<Row> rows = {
	    {"missing", (dir / "absent.ofn").string(), "cannot open"},
	    {"folder", dir.string(), "folder"},
	    {"no syntax", write("notes.txt", "just some words, no ontology at all\n"), "not in any OWL 2 syntax"},
	};
	for (const Row& row : rows) {
		try {
			owl::loadOntology(row.path);
			// ADD_FAILURE records the failure without returning, so the remaining rows still run.
			ADD_FAILURE() << row.name << ": no LoadError";
		} catch (const owl::LoadError& e) {
			EXPECT_NE(std::string(e.what()).find(row.messagePart), std::string::npos) << row.name << ": " << e.what();
		}
	}
}

TEST_F(LoaderTest, CatalogReaderResolvesAgainstItsFolderAndUnescapes) {
	// The entries vary what a reader might take for granted: single and double quotes, name before
	// uri and after it, an escaped ampersand. The uriSuffix element also has a uri attribute but
	// must not become an entry, hence the size of 2.
	std::string cat = write("sub/catalog.xml",
	                        "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
	                        "<uri name='http://e.org/a?x=1&amp;y=2' uri='a.owl'/>\n"
	                        "<uri uri=\"/abs/b.owl\" name=\"http://e.org/b\" />\n"
	                        "<uriSuffix uriSuffix=\"x\" uri=\"ignored.owl\"/>\n"
	                        "</catalog>\n");
	std::map<std::string, std::string> entries = owl::readCatalog(cat);
	EXPECT_EQ(entries.size(), 2u);
	// The relative a.owl is joined to sub/, while the absolute /abs/b.owl stays as it is. Indexing
	// a map inserts an empty string for an absent key, so the size is checked before these
	// lookups.
	EXPECT_EQ(entries["http://e.org/a?x=1&y=2"], (dir / "sub" / "a.owl").string());
	EXPECT_EQ(entries["http://e.org/b"], "/abs/b.owl");
}

}  // namespace
