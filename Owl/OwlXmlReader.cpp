// The OWL/XML reader: expat parses the XML as the stream is read; element
// names are the constructor names of the StructureBuilder, which does the
// rest. Here: the OWL namespace, IRI, AbbreviatedIRI and Prefix, xml:base,
// literals, anonymous individuals, cardinality and facet attributes.
#include <expat.h>

#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include "IriResolve.h"
#include "OwlReader.h"
#include "StructureBuilder.h"

namespace owl {

namespace {

// XML 1.0 allows this character nowhere in a document, so the first one in a name from expat
// always marks the end of the namespace.
constexpr char kSeparator = '\x01';  // between namespace and local name in expat's names
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr size_t kXmlBlockBytes = size_t(1) << 16;
// 16 MiB for the text of one element, checked before each piece is appended, so the buffer never
// grows past it.
constexpr size_t kMaxTextBytes = size_t(16) << 20;

// what the end tag of an element does
enum class EndAction : uint8_t {
	Close,           // close the constructor
	Nothing,         // Prefix, AnonymousIndividual, FacetRestriction
	IriText,         // <IRI>text</IRI>
	AbbreviatedText, // <AbbreviatedIRI>text</AbbreviatedIRI>
	ImportText,      // <Import>text</Import>
	LiteralText,     // <Literal ...>text</Literal>
};

// Relies on the order of the enum: the kinds that collect text stand last, from IriText on. A new
// kind that holds no text must go before them.
bool isTextElement(EndAction a) { return a >= EndAction::IriText; }

// The suffix has 11 letters and something must stand before it: "ObjectMinCardinality" has 20, so
// the last 11 are compared, while the bare word "Cardinality" is no match.
bool isCardinality(std::string_view name) {
	return name.size() > 11 && name.substr(name.size() - 11) == "Cardinality";
}

bool isEntity(std::string_view name) {
	return name == "Class" || name == "Datatype" || name == "ObjectProperty" ||
	       name == "DataProperty" || name == "AnnotationProperty" || name == "NamedIndividual" ||
	       name == "Variable";
}

// The result is a view into the argument and lives no longer than it does.
std::string_view trimmed(std::string_view text) {
	auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
	while (!text.empty() && blank(text.front()))
		text.remove_prefix(1);
	while (!text.empty() && blank(text.back()))
		text.remove_suffix(1);
	return text;
}

// Driven by expat's callbacks in document order: start() tells the builder what the start tag
// gives and pushes one EndAction, characters() fills text_ while a text element is open, and end()
// pops the action and carries it out. Text can only be handed over at the end tag, because its
// last piece has not arrived before then.
class OwlXmlReader {
public:
	OwlXmlReader(const std::string& source, Ontology& into)
	    : source_(source), builder_(into, source, StructureBuilder::Dialect::OwlXml),
	      parser_(XML_ParserCreateNS(nullptr, kSeparator)) {
		if (!parser_)
			throw std::bad_alloc();
		// These prefixes work without being declared; a Prefix element of the same name replaces
		// the entry.
		prefixes_["owl"] = vocab::owl;
		prefixes_["rdf"] = vocab::rdf;
		prefixes_["rdfs"] = vocab::rdfs;
		prefixes_["xsd"] = vocab::xsd;
		prefixes_["xml"] = std::string(kXmlNamespace);
		XML_SetUserData(parser_, this);
		XML_SetElementHandler(parser_, &OwlXmlReader::onStart, &OwlXmlReader::onEnd);
		XML_SetCharacterDataHandler(parser_, &OwlXmlReader::onText);
	}
	~OwlXmlReader() { XML_ParserFree(parser_); }
	// expat holds a pointer to this object and the destructor frees the parser, so a copy would
	// leave two owners of one parser.
	OwlXmlReader(const OwlXmlReader&) = delete;
	OwlXmlReader& operator=(const OwlXmlReader&) = delete;

	void read(std::istream& in) {
		std::vector<char> block(kXmlBlockBytes);
		bool last = false;
		while (!last) {
			in.read(block.data(), static_cast<std::streamsize>(block.size()));
			size_t got = static_cast<size_t>(in.gcount());
			// Only an empty read counts as the end. A document of 65,636 bytes is parsed as
			// 65,536, then 100, then 0 bytes, and that last call tells expat to report anything
			// left unclosed.
			last = got == 0;
			if (XML_Parse(parser_, block.data(), static_cast<int>(got), last) != XML_STATUS_OK)
				failFromExpat();
		}
		if (!builder_.finished())
			builder_.fail(here(), "truncated document: the Ontology element is never closed");
	}

private:
	[[noreturn]] void failFromExpat() {
		// Stopping the parser makes XML_Parse fail too, with a code that says only that it was
		// aborted; the kept exception holds the real reason and so goes first.
		if (error_)
			std::rethrow_exception(error_);
		XML_Error code = XML_GetErrorCode(parser_);
		std::string message = "malformed XML: " + std::string(XML_ErrorString(code));
		// expat gives these codes when the input ends too early, so the message says so.
		if (code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
		    code == XML_ERROR_UNCLOSED_CDATA_SECTION)
			message = "truncated document: " + message;
		throw ReadError(source_, here(), message);
	}

	// expat counts lines from 1 but columns from 0, hence the added 1 for a SourcePos.
	SourcePos here() const {
		return SourcePos{static_cast<uint32_t>(XML_GetCurrentLineNumber(parser_)),
		                 static_cast<uint32_t>(XML_GetCurrentColumnNumber(parser_) + 1)};
	}

	// expat calls back through C: no exception may cross it, so the first one
	// is kept, the parser stopped, and the exception thrown again after it returns
	template <typename F>
	void guarded(F&& f) {
		// expat may still deliver a few callbacks after it was stopped; they must not touch the
		// half-updated state or replace the first error.
		if (error_)
			return;
		try {
			f();
		} catch (...) {
			error_ = std::current_exception();
			XML_StopParser(parser_, XML_FALSE);
		}
	}

	static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char** atts) {
		auto* r = static_cast<OwlXmlReader*>(self);
		r->guarded([&] { r->start(name, atts); });
	}
	static void XMLCALL onEnd(void* self, const XML_Char*) {
		auto* r = static_cast<OwlXmlReader*>(self);
		r->guarded([&] { r->end(); });
	}
	static void XMLCALL onText(void* self, const XML_Char* text, int length) {
		auto* r = static_cast<OwlXmlReader*>(self);
		r->guarded([&] { r->characters(std::string_view(text, static_cast<size_t>(length))); });
	}

	// expat passes names and values alternately and ends the array with a null pointer, so the
	// scan goes in steps of two.
	const char* attribute(const XML_Char** atts, std::string_view name) const {
		for (size_t i = 0; atts[i]; i += 2)
			if (name == atts[i])
				return atts[i + 1];
		return nullptr;
	}

	// Returns a reference, so there has to be a lasting string to refer to while no base is in
	// force.
	const std::string& base() const {
		static const std::string none;
		return bases_.empty() ? none : bases_.back().second;
	}

	std::string resolved(std::string_view reference) const { return resolveIri(base(), trimmed(reference)); }

	// Splits at the first colon only: "ex:a:b" is prefix "ex" with "a:b" appended to its IRI, and
	// ":Dog" looks up the prefix declared with an empty name.
	std::string expanded(std::string_view abbreviated, SourcePos pos) const {
		abbreviated = trimmed(abbreviated);
		size_t colon = abbreviated.find(':');
		if (colon == std::string_view::npos)
			builder_.fail(pos, "malformed abbreviated IRI '" + std::string(abbreviated) + "': no ':'");
		auto it = prefixes_.find(std::string(abbreviated.substr(0, colon)));
		if (it == prefixes_.end())
			builder_.fail(pos, "undefined prefix '" + std::string(abbreviated.substr(0, colon + 1)) +
			                       "' in " + std::string(abbreviated));
		return it->second + std::string(abbreviated.substr(colon + 1));
	}

	// the IRI an entity element names: IRI="..." or abbreviatedIRI="..."
	std::string entityIri(const XML_Char** atts, std::string_view element, SourcePos pos) const {
		// IRI wins if an element carries both attributes.
		if (const char* iri = attribute(atts, "IRI"))
			return resolved(iri);
		if (const char* abbreviated = attribute(atts, "abbreviatedIRI"))
			return expanded(abbreviated, pos);
		builder_.fail(pos, std::string(element) + " needs an IRI or abbreviatedIRI attribute");
	}

	void start(std::string_view qualified, const XML_Char** atts) {
		SourcePos pos = here();
		if (isTextElement(currentAction()))
			builder_.fail(pos, "an element inside " + std::string(textElementName()) +
			                       ", which holds text only");
		size_t sep = qualified.find(kSeparator);
		std::string_view ns = sep == std::string_view::npos ? std::string_view{} : qualified.substr(0, sep);
		std::string_view name = sep == std::string_view::npos ? qualified : qualified.substr(sep + 1);
		if (ns != vocab::owl) {
			if (actions_.empty())
				builder_.fail(pos, "not an OWL/XML document: the root element is not owl:Ontology");
			builder_.fail(pos, "element '" + std::string(name) + "' outside the OWL namespace");
		}
		// With namespace processing on, expat reports xml:base under its full namespace name,
		// joined by the same separator as element names.
		std::string xmlBase = std::string(kXmlNamespace) + kSeparator + "base";
		// The new base is itself resolved against the enclosing one. It is stored with the number
		// of open ancestors, since this element is not in actions_ yet: 0 for the root, 1 for its
		// children.
		if (const char* b = attribute(atts, xmlBase))
			bases_.emplace_back(actions_.size(), resolveIri(base(), b));
		// Pushed only after startElement() has run, which therefore sees just the ancestors:
		// actions_ is empty for the root and has size 1 for a direct child of Ontology.
		actions_.push_back(startElement(name, atts, pos));
	}

	EndAction startElement(std::string_view name, const XML_Char** atts, SourcePos pos) {
		if (actions_.empty() && name != "Ontology")
			builder_.fail(pos, "not an OWL/XML document: the root element is not Ontology");
		if (name == "Ontology") {
			builder_.open(name, pos);
			const char* iri = attribute(atts, "ontologyIRI");
			const char* version = attribute(atts, "versionIRI");
			if (!iri && version)
				builder_.fail(pos, "a versionIRI needs an ontologyIRI");
			if (iri) {
				std::string full = resolved(iri);
				// A base given by xml:base on the root was recorded before this call, so it takes
				// precedence over the ontology IRI.
				if (bases_.empty())
					bases_.emplace_back(0, full);  // no xml:base: relative IRIs resolve against it
				builder_.iri(full, pos);
			}
			if (version)
				builder_.iri(resolved(version), pos);
			// The IRIs passed to the builder up to here belong to the header, the ontology IRI
			// first and the version IRI second.
			builder_.closeHeader();
			return EndAction::Close;
		}
		if (name == "Prefix") {
			if (actions_.size() != 1)
				builder_.fail(pos, "Prefix stands only directly inside Ontology");
			const char* prefix = attribute(atts, "name");
			const char* iri = attribute(atts, "IRI");
			if (!prefix || !iri)
				builder_.fail(pos, "Prefix needs name and IRI attributes");
			// Takes effect for abbreviated IRIs read from here on; one that stands earlier in the
			// document fails as undefined.
			prefixes_[prefix] = iri;
			return EndAction::Nothing;
		}
		if (name == "IRI" || name == "AbbreviatedIRI" || name == "Import" || name == "Literal") {
			// One buffer and one position are enough, because start() refuses any element inside a
			// text element, so two are never open at once.
			text_.clear();
			textPos_ = pos;
			if (name == "Literal") {
				const char* dt = attribute(atts, "datatypeIRI");
				const char* lang = attribute(atts, std::string(kXmlNamespace) + kSeparator + "lang");
				literalDatatype_ = dt ? resolved(dt) : std::string();
				literalLang_ = lang ? lang : "";
				return EndAction::LiteralText;
			}
			return name == "IRI" ? EndAction::IriText
			       : name == "Import" ? EndAction::ImportText
			                          : EndAction::AbbreviatedText;
		}
		if (name == "AnonymousIndividual") {
			const char* id = attribute(atts, "nodeID");
			if (!id || !*id)
				builder_.fail(pos, "AnonymousIndividual needs a nodeID attribute");
			builder_.anonymous("_:" + std::string(id), pos);
			return EndAction::Nothing;
		}
		if (name == "FacetRestriction") {
			const char* facet = attribute(atts, "facet");
			if (!facet)
				builder_.fail(pos, "FacetRestriction needs a facet attribute");
			// Opens no constructor of its own: the facet goes to the enclosing one as an IRI and
			// the Literal child follows it, which gives the facet, value order that
			// DatatypeRestriction keeps in its args.
			builder_.iri(resolved(facet), pos);
			return EndAction::Nothing;
		}
		builder_.open(name, pos);
		if (isEntity(name))
			builder_.iri(entityIri(atts, name, pos), pos);
		else if (isCardinality(name)) {
			const char* n = attribute(atts, "cardinality");
			if (!n)
				builder_.fail(pos, std::string(name) + " needs a cardinality attribute");
			builder_.number(trimmed(n), pos);
		}
		return EndAction::Close;
	}

	void end() {
		SourcePos pos = here();
		EndAction action = actions_.back();
		actions_.pop_back();
		// After the pop, actions_ has the size it had when this element's base was recorded, so
		// equality means the base ends here. The root's base, at depth 0, is left in place.
		if (!bases_.empty() && bases_.back().first == actions_.size() && actions_.size() != 0)
			bases_.pop_back();
		switch (action) {
		case EndAction::Close: builder_.close(pos); break;
		case EndAction::Nothing: break;
		case EndAction::IriText: builder_.iri(resolved(text_), textPos_); break;
		case EndAction::AbbreviatedText: builder_.iri(expanded(text_, textPos_), textPos_); break;
		// Nothing was opened at the start tag, so the whole constructor is opened, filled and
		// closed here, at the position of the start tag.
		case EndAction::ImportText:
			builder_.open("Import", textPos_);
			builder_.iri(resolved(text_), textPos_);
			builder_.close(textPos_);
			break;
		case EndAction::LiteralText:
			builder_.literal(text_, literalDatatype_, literalLang_, textPos_);
			break;
		}
	}

	void characters(std::string_view text) {
		// Blanks between elements are let through; any other text outside a text element is an
		// error, quoted up to 40 bytes.
		if (isTextElement(currentAction())) {
			if (text_.size() + text.size() > kMaxTextBytes)
				builder_.fail(textPos_, "text longer than " + std::to_string(kMaxTextBytes) + " bytes");
			// expat may split one run of text over several calls, at entities or block ends for
			// instance, so pieces are appended.
			text_.append(text);
		} else if (!trimmed(text).empty()) {
			builder_.fail(here(), "unexpected text '" + std::string(trimmed(text).substr(0, 40)) + "'");
		}
	}

	// Outside the root this gives Nothing, so start() can ask before any element is open.
	EndAction currentAction() const { return actions_.empty() ? EndAction::Nothing : actions_.back(); }
	std::string_view textElementName() const {
		switch (currentAction()) {
		case EndAction::IriText: return "IRI";
		case EndAction::AbbreviatedText: return "AbbreviatedIRI";
		case EndAction::ImportText: return "Import";
		default: return "Literal";
		}
	}

	std::string source_;
	StructureBuilder builder_;
	XML_Parser parser_;
	std::exception_ptr error_;
	std::vector<EndAction> actions_;                        // one per open element
	std::vector<std::pair<size_t, std::string>> bases_;     // (depth, xml:base) where it changes
	std::unordered_map<std::string, std::string> prefixes_;
	std::string text_;
	SourcePos textPos_;
	std::string literalDatatype_, literalLang_;
};

}  // namespace

void readOwlXml(std::istream& in, const std::string& source, Ontology& into) {
	// A name that was set earlier is kept.
	if (into.source.empty())
		into.source = source;
	OwlXmlReader(source, into).read(in);
}

}  // namespace owl
