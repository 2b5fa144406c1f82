// The OWL 2 functional-syntax reader: prefix declarations and IRI expansion
// here; every constructor goes to the StructureBuilder.
#include <string>
#include <unordered_map>

#include "FunctionalTokenizer.h"
#include "OwlReader.h"
#include "StructureBuilder.h"

namespace owl {

namespace {

using Kind = FunctionalTokenizer::Kind;
using Token = FunctionalTokenizer::Token;

// Pulls tokens and pushes them into the builder. The header has its own loop because prefixes must
// be known before names are expanded; after it, the builder keeps track of the nesting.
class FunctionalReader {
public:
	FunctionalReader(std::istream& in, const std::string& source, Ontology& into)
	    : tokens_(in, source), builder_(into, source, StructureBuilder::Dialect::Functional) {
		// predefined; a document may declare them again, even to other IRIs
		prefixes_["owl"] = vocab::owl;
		prefixes_["rdf"] = vocab::rdf;
		prefixes_["rdfs"] = vocab::rdfs;
		prefixes_["xsd"] = vocab::xsd;
	}

	void read() {
		readHeader();
		// readHeader has already opened the Ontology constructor in the builder, so the loop runs
		// until the builder reports that it is finished.
		while (!builder_.finished())
			readBodyToken(tokens_.next());
		const Token& after = tokens_.next();
		if (after.kind != Kind::End)
			tokens_.fail(after.pos, "text after the end of the ontology");
	}

private:
	// Prefix(...) declarations up to and including "Ontology("
	void readHeader() {
		for (;;) {
			const Token& t = tokens_.next();
			if (t.kind == Kind::End)
				tokens_.fail(t.pos, "not an ontology: the document has no Ontology(...)");
			if (t.kind != Kind::Name || (t.text != "Prefix" && t.text != "Ontology"))
				tokens_.fail(t.pos, "not an OWL functional-syntax document: expected Prefix(...) or "
				                    "Ontology(...)");
			// Position and keyword are saved first, since t refers to the tokenizer's one token
			// and expect() overwrites it.
			SourcePos pos = t.pos;
			bool isOntology = t.text == "Ontology";
			expect(Kind::Open, "'(' after " + std::string(isOntology ? "Ontology" : "Prefix"));
			if (isOntology) {
				builder_.open("Ontology", pos);
				return;
			}
			readPrefix();
		}
	}

	// after "Prefix(": name: = <iri> )
	void readPrefix() {
		const Token& name = tokens_.next();
		// The one ':' must be the last character: "owl:" and a bare ":" pass, "a:b" and "a:b:" do
		// not.
		if (name.kind != Kind::Name || name.text.empty() || name.text.back() != ':' ||
		    name.text.find(':') != name.text.size() - 1)
			tokens_.fail(name.pos, "malformed prefix declaration: expected a prefix name ending in ':'");
		std::string prefix = name.text.substr(0, name.text.size() - 1);
		expect(Kind::Equals, "'=' after the prefix name");
		const Token& iri = tokens_.next();
		if (iri.kind != Kind::FullIri)
			tokens_.fail(iri.pos, "malformed prefix declaration: expected <IRI>");
		// Assignment rather than insertion, so a later declaration replaces an earlier or
		// predefined one.
		prefixes_[prefix] = iri.text;
		expect(Kind::Close, "')' closing the prefix declaration");
	}

	void expect(Kind kind, const std::string& what) {
		const Token& t = tokens_.next();
		if (t.kind == Kind::End)
			tokens_.fail(t.pos, "truncated document: expected " + what);
		if (t.kind != kind)
			tokens_.fail(t.pos, "expected " + what);
	}

	void readBodyToken(const Token& t) {
		switch (t.kind) {
		case Kind::End:
			tokens_.fail(t.pos, "truncated document: " + std::to_string(builder_.depth()) +
			                        " constructor(s) still open at the end");
		// A '(' that arrives here has no keyword before it, because readName consumes the one
		// after a constructor's name.
		case Kind::Open: builder_.openGroup(t.pos); return;
		case Kind::Close: builder_.close(t.pos); return;
		case Kind::Equals: tokens_.fail(t.pos, "unexpected '='");
		case Kind::FullIri: builder_.iri(t.text, t.pos); return;
		case Kind::Literal: readLiteral(t); return;
		case Kind::Name: readName(t); return;
		}
	}

	void readName(const Token& t) {
		const std::string& text = t.text;
		// Tested before the general ':' case, as blank-node labels contain a colon too. A bare
		// "_:" is too short and is expanded like a prefixed name.
		if (text.size() > 2 && text[0] == '_' && text[1] == ':') {
			builder_.anonymous(text, t.pos);
		} else if (text.find(':') != std::string::npos) {
			builder_.iri(expand(text, t.pos), t.pos);
		} else if (text[0] >= '0' && text[0] <= '9') {
			builder_.number(text, t.pos);
		} else {
			// Copied before next() reuses the token that `text` refers to.
			SourcePos pos = t.pos;
			std::string keyword = text;
			const Token& open = tokens_.next();
			if (open.kind != Kind::Open)
				tokens_.fail(pos, "'" + keyword + "' is neither an IRI (no ':') nor a constructor "
				                  "(no '(' after it)");
			builder_.open(keyword, pos);
		}
	}

	void readLiteral(const Token& t) {
		std::string datatype;
		if (t.datatypeIsFull)
			datatype = t.datatype;
		else if (!t.datatype.empty())
			datatype = expand(t.datatype, t.pos);
		builder_.literal(t.text, datatype, t.lang, t.pos);
	}

	// Splits at the first ':' and joins the rest to the declared IRI with no separator: with "a"
	// bound to "urn:x#", "a:b:c" gives "urn:x#b:c". The result refers to expanded_, so the next
	// call overwrites it. Callers make sure that the name has a ':'.
	const std::string& expand(const std::string& name, SourcePos pos) {
		size_t colon = name.find(':');
		auto it = prefixes_.find(std::string_view(name).substr(0, colon));
		if (it == prefixes_.end())
			tokens_.fail(pos, "undefined prefix '" + name.substr(0, colon + 1) + "' in " + name);
		expanded_.assign(it->second);
		expanded_.append(name, colon + 1);
		return expanded_;
	}

	// Together with equal_to<>, this lets find() take a string_view, so no temporary key string is
	// built for each lookup.
	struct StringHash {
		using is_transparent = void;
		size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
	};

	FunctionalTokenizer tokens_;
	StructureBuilder builder_;
	std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> prefixes_;
	std::string expanded_;
};

}  // namespace

void readFunctional(std::istream& in, const std::string& source, Ontology& into) {
	// A source name set earlier stays, while errors from this read still carry the source passed
	// in.
	if (into.source.empty())
		into.source = source;
	FunctionalReader(in, source, into).read();
}

}  // namespace owl
