/*
 * Turns a path into a set of parsed ontologies. loadOntology hands the path to a ClosureBuilder,
 * which reads the root, then walks the growing closure and asks resolve for every import IRI it
 * has not met yet; catalogs are tried first, then a file URI, then a search of the importer's
 * folder. Parsing goes through readOntologyFile, or through the caller's readDocument when one is
 * set. The sets of loaded IRIs and files are shared by these steps and decide when the walk ends,
 * so whatever joins the closure has to pass through markLoaded.
 */
#include "OntologyLoader.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

namespace fs = std::filesystem;

namespace owl {

namespace {

// searchFolder finds an IRI only if it is spelled out within this many leading bytes; a file that
// first names it later is passed over.
constexpr size_t headSize = 64 * 1024;
constexpr const char* protegeCatalog = "catalog-v001.xml";

std::string readHead(std::istream& in, size_t size) {
	std::string head(size, '\0');
	in.read(head.data(), static_cast<std::streamsize>(size));
	head.resize(static_cast<size_t>(in.gcount()));
	// A file shorter than size sets eofbit and failbit, and seekg does nothing on a failed stream.
	// The flags must go first so that the next reader starts at byte 0.
	in.clear();
	in.seekg(0);
	return head;
}

// a read-only stream buffer over another that reports how many bytes went through
class CountingBuffer : public std::streambuf {
public:
	CountingBuffer(std::streambuf& source, std::function<void(uint64_t)> report)
	    : source_(source), report_(std::move(report)) {}

protected:
	// Each refill reports the running total, not the chunk: with full reads, a 150000-byte file
	// reports 65536, 131072 and 150000. report_ is called without a check, so it must hold a
	// function.
	int_type underflow() override {
		std::streamsize n = source_.sgetn(buffer_, sizeof buffer_);
		if (n <= 0)
			return traits_type::eof();
		done_ += static_cast<uint64_t>(n);
		report_(done_);
		setg(buffer_, buffer_, buffer_ + n);
		// to_int_type keeps a 0xFF byte apart from eof; a plain signed char would turn it into -1.
		return traits_type::to_int_type(buffer_[0]);
	}

private:
	std::streambuf& source_;
	std::function<void(uint64_t)> report_;
	char buffer_[64 * 1024];
	uint64_t done_ = 0;
};

std::string fileUri(const fs::path& path) {
	return "file://" + fs::absolute(path).lexically_normal().string();
}

// ---- a small reader for the <uri name=".." uri=".."/> entries of XML catalogs

std::string xmlUnescape(std::string_view text) {
	std::string out;
	// A single pass, so output is not unescaped again: &amp;lt; gives &lt; and stops there.
	for (size_t i = 0; i < text.size(); ++i) {
		if (text[i] != '&') {
			out += text[i];
			continue;
		}
		size_t end = text.find(';', i);
		if (end == std::string_view::npos) {
			out += text.substr(i);
			break;
		}
		// Anything but the five predefined entities, numeric references included, is copied
		// through unchanged.
		std::string_view entity = text.substr(i + 1, end - i - 1);
		if (entity == "amp")
			out += '&';
		else if (entity == "lt")
			out += '<';
		else if (entity == "gt")
			out += '>';
		else if (entity == "quot")
			out += '"';
		else if (entity == "apos")
			out += '\'';
		else
			out += text.substr(i, end - i + 1);
		i = end;
	}
	return out;
}

// the value of attribute NAME inside one start tag, or empty
std::string attribute(std::string_view tag, std::string_view name) {
	size_t pos = 0;
	while ((pos = tag.find(name, pos)) != std::string_view::npos) {
		// White space must come before the name, so that a search for "name" does not settle on
		// the tail of a longer one such as "rename".
		const bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
		size_t after = pos + name.size();
		while (after < tag.size() && std::isspace(static_cast<unsigned char>(tag[after])))
			++after;
		if (startsWord && after < tag.size() && tag[after] == '=') {
			++after;
			while (after < tag.size() && std::isspace(static_cast<unsigned char>(tag[after])))
				++after;
			if (after < tag.size() && (tag[after] == '"' || tag[after] == '\'')) {
				size_t close = tag.find(tag[after], after + 1);
				if (close != std::string_view::npos)
					return xmlUnescape(tag.substr(after + 1, close - after - 1));
			}
		}
		pos = after;
	}
	// A missing attribute and an empty value look the same here; readCatalog drops the entry in
	// either case.
	return {};
}

bool isFileUri(const std::string& iri) { return iri.rfind("file:", 0) == 0; }

fs::path pathOfFileUri(const std::string& iri) {
	std::string rest = iri.substr(5);
	if (rest.rfind("//", 0) == 0)
		rest = rest.substr(rest.find('/', 2) == std::string::npos ? 2 : rest.find('/', 2));
	return fs::path(rest);
}

// The imports closure, built breadth first. Every ontology is read once,
// whether reached by its IRI or by its file, so import cycles end.
class ClosureBuilder {
public:
	explicit ClosureBuilder(const LoadOptions& options) : options_(options) {
		if (!options.catalog.empty())
			explicitCatalog_ = readCatalog(options.catalog);
	}

	LoadedOntology build(const std::string& path) {
		LoadedOntology result;
		result.closure.push_back(options_.readDocument ? options_.readDocument(path)
		                                               : readOntologyFile(path, &result.syntax, options_.progress));
		markLoaded(*result.closure.back(), path);
		// importers[i] belongs to closure[i], so the two must grow together; its folder is where
		// the imports of closure[i] are looked up.
		std::vector<std::string> importers{path};
		for (size_t i = 0; i < result.closure.size(); ++i) {
			for (const std::string& iri : std::vector<std::string>(result.closure[i]->imports)) {
				if (loadedIris_.count(iri))
					continue;
				std::unique_ptr<Ontology> imported;
				if (!resolve(iri, importers[i], imported)) {
					if (!options_.ignoreMissingImports)
						throw LoadError(importers[i] + ": cannot resolve the import of <" + iri +
						                "> locally (no catalog entry, no matching file in its folder)");
					result.missingImports.push_back(iri);
					// Recorded as if loaded, so a second import of the same IRI is neither
					// searched for nor listed again.
					loadedIris_.insert(iri);
					continue;
				}
				// The requested IRI can differ from the one the file declares, for example when a
				// catalog redirects it, so markLoaded alone would not cover it.
				loadedIris_.insert(iri);
				if (!imported)
					continue;  // a file read already, reached through another IRI
				// Nested imports are looked up beside this path, so a custom readDocument has to
				// fill source as readOntologyFile does.
				importers.push_back(imported->source);
				result.closure.push_back(std::move(imported));
			}
		}
		return result;
	}

private:
	// Held by reference, so the options must outlive the builder.
	const LoadOptions& options_;
	std::map<std::string, std::string> explicitCatalog_;
	std::unordered_map<std::string, std::map<std::string, std::string>> folderCatalogs_;
	std::set<std::string> loadedIris_;
	std::set<std::string> loadedFiles_;

	std::unique_ptr<Ontology> read(const std::string& path) {
		return options_.readDocument ? options_.readDocument(path)
		                             : readOntologyFile(path, nullptr, options_.progress);
	}

	void markLoaded(const Ontology& ontology, const std::string& path) {
		// weakly_canonical resolves links and dot segments, so two spellings of one file count as
		// one.
		loadedFiles_.insert(fs::weakly_canonical(path).string());
		if (!ontology.ontologyIri.empty())
			loadedIris_.insert(ontology.ontologyIri);
		if (!ontology.versionIri.empty())
			loadedIris_.insert(ontology.versionIri);
	}

	// the ontology read from PATH for the import of IRI; null when PATH was
	// read already (reached again through another IRI)
	std::unique_ptr<Ontology> readImport(const std::string& path) {
		if (loadedFiles_.count(fs::weakly_canonical(path).string()))
			return nullptr;
		std::unique_ptr<Ontology> ontology = read(path);
		markLoaded(*ontology, path);
		return ontology;
	}

	// An empty map is cached too, so a folder without a catalog is checked once. References into
	// an unordered_map survive later insertions, which keeps the returned one valid.
	const std::map<std::string, std::string>& folderCatalog(const fs::path& folder) {
		auto it = folderCatalogs_.find(folder.string());
		if (it != folderCatalogs_.end())
			return it->second;
		fs::path catalog = folder / protegeCatalog;
		std::error_code ec;
		std::map<std::string, std::string> entries;
		if (fs::is_regular_file(catalog, ec))
			entries = readCatalog(catalog.string());
		return folderCatalogs_.emplace(folder.string(), std::move(entries)).first->second;
	}

	// false when IRI cannot be found; OUT stays null for a file read already
	bool resolve(const std::string& iri, const std::string& importer, std::unique_ptr<Ontology>& out) {
		fs::path folder = fs::absolute(importer).parent_path();
		using Catalog = std::map<std::string, std::string>;
		// The explicit catalog wins over the folder's. The cast gives both list elements one
		// pointer type, since explicitCatalog_ is not const here.
		for (const Catalog* catalog : {static_cast<const Catalog*>(&explicitCatalog_), &folderCatalog(folder)}) {
			auto it = catalog->find(iri);
			if (it != catalog->end()) {
				std::error_code ec;
				// An entry whose file is absent ends the load even with ignoreMissingImports,
				// which covers only the IRIs resolve returns false for.
				if (!fs::is_regular_file(it->second, ec))
					throw LoadError("the catalog maps <" + iri + "> to " + it->second + ", which cannot be read");
				out = readImport(it->second);
				return true;
			}
		}
		std::error_code ec;
		if (isFileUri(iri) && fs::is_regular_file(pathOfFileUri(iri), ec)) {
			out = readImport(pathOfFileUri(iri).string());
			return true;
		}
		out = searchFolder(iri, folder);
		return out != nullptr;
	}

	// a file of FOLDER whose ontology (or version) IRI is IRI; only files
	// whose head mentions the IRI are read in full
	std::unique_ptr<Ontology> searchFolder(const std::string& iri, const fs::path& folder) {
		std::error_code ec;
		// A folder that cannot be listed yields no entries, hence null. Directory order is
		// unspecified, so if two files carry the IRI, whichever comes first is taken.
		for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
			if (!entry.is_regular_file(ec) || entry.path().filename() == protegeCatalog)
				continue;
			if (loadedFiles_.count(fs::weakly_canonical(entry.path()).string()))
				continue;
			std::ifstream in(entry.path(), std::ios::binary);
			if (!in || readHead(in, headSize).find(iri) == std::string::npos)
				continue;
			std::unique_ptr<Ontology> candidate;
			try {
				candidate = read(entry.path().string());
			} catch (const std::exception&) {
				continue;  // not an ontology, or not one we can read: not the import
			}
			if (candidate->ontologyIri == iri || candidate->versionIri == iri) {
				// Only a match is marked; a rejected candidate stays available for a later import.
				markLoaded(*candidate, entry.path().string());
				return candidate;
			}
		}
		return nullptr;
	}
};

}  // namespace

std::unique_ptr<Ontology> readOntologyFile(const std::string& path, Syntax* detected, const ReadProgress& progress) {
	std::ifstream file(path, std::ios::binary);
	if (!file)
		throw LoadError(path + ": cannot open the file");
	std::error_code ec;
	// Some platforms let a folder be opened as a stream, so a good stream does not prove that path
	// is a file.
	if (fs::is_directory(path, ec))
		throw LoadError(path + ": is a folder, not an ontology file");
	const Syntax syntax = detectSyntax(readHead(file, 4096));
	uint64_t size = fs::file_size(path, ec);
	// Wraps the file after readHead has rewound it, so the count starts at 0 and leaves out the
	// detection read. If the size query failed, the total is reported as 0.
	CountingBuffer counted(*file.rdbuf(), [&](uint64_t done) {
		if (progress)
			progress(path, done, ec ? 0 : size);
	});
	std::istream in(&counted);
	// Set before the switch, so the caller learns the syntax even when the read then throws.
	if (detected)
		*detected = syntax;
	auto ontology = std::make_unique<Ontology>();
	ontology->source = path;
	switch (syntax) {
	case Syntax::Functional:
		readFunctional(in, path, *ontology);
		break;
	case Syntax::OwlXml:
		readOwlXml(in, path, *ontology);
		break;
	case Syntax::RdfXml:
	case Syntax::Turtle:
	case Syntax::NTriples:
		readRdf(in, syntax, path, fileUri(path), *ontology);
		break;
	default:
		throw LoadError(path + ": not in any OWL 2 syntax this reader knows "
		                       "(functional syntax, OWL/XML, RDF/XML, Turtle, N-Triples)");
	}
	if (!in.eof() && in.bad())
		throw LoadError(path + ": read error");
	return ontology;
}

LoadedOntology loadOntology(const std::string& path, const LoadOptions& options) {
	ClosureBuilder builder(options);
	return builder.build(path);
}

std::map<std::string, std::string> readCatalog(const std::string& path) {
	std::ifstream in(path, std::ios::binary);
	if (!in)
		throw LoadError(path + ": cannot open the catalog");
	std::stringstream buffer;
	buffer << in.rdbuf();
	const std::string text = buffer.str();
	const fs::path folder = fs::absolute(path).parent_path();
	std::map<std::string, std::string> entries;
	size_t pos = 0;
	while ((pos = text.find("<uri", pos)) != std::string::npos) {
		size_t end = text.find('>', pos);
		if (end == std::string::npos)
			break;
		// Runs from "<uri" up to but not including the closing bracket, so index 4 is the
		// character after the element name. It is a view into text, which must stay alive and
		// unchanged.
		std::string_view tag(text.data() + pos, end - pos);
		pos = end;
		if (tag.size() > 4 && !std::isspace(static_cast<unsigned char>(tag[4])))
			continue;  // <uriSuffix ...> and other elements
		std::string name = attribute(tag, "name");
		std::string target = attribute(tag, "uri");
		if (name.empty() || target.empty())
			continue;
		fs::path file = isFileUri(target) ? pathOfFileUri(target) : fs::path(target);
		// lexically_normal folds dot segments: in /data, sub/../a.owl becomes /data/a.owl. When a
		// name is repeated, the last entry wins.
		entries[name] = (file.is_absolute() ? file : folder / file).lexically_normal().string();
	}
	return entries;
}

}  // namespace owl
