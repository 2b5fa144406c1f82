#include "RdfParser.h"

#include "IriResolve.h"

#include <raptor2.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

namespace owl::rdf {

namespace {

// One Raptor world for the process: opening and closing worlds initialises
// and tears down libxml2's global state, which is not safe while another
// thread parses. The mutex serialises the parses that share it.
struct World {
	raptor_world* world = nullptr;
	std::mutex mutex;
	World() {
		world = raptor_new_world();
		if (world) {
			// nothing of ours goes through Raptor's web client: leave curl alone
			raptor_world_set_flag(world, RAPTOR_WORLD_FLAG_WWW_SKIP_INIT_FINISH, 1);
			if (raptor_world_open(world) != 0) {
				raptor_free_world(world);
				world = nullptr;
			}
		}
	}
	~World() {
		if (world)
			raptor_free_world(world);
	}
};

World& sharedWorld() {
	static World world;
	return world;
}

const char* parserName(Syntax syntax) {
	switch (syntax) {
	case Syntax::RdfXml: return "rdfxml";
	case Syntax::Turtle: return "turtle";
	case Syntax::NTriples: return "ntriples";
	default: return nullptr;
	}
}

// Raptor passes some malformed UTF-8 through (in Turtle literals and IRIs);
// every reader refuses it. Strict: no overlong forms, surrogates or code
// points past U+10FFFF.
bool validUtf8(std::string_view text) {
	for (size_t i = 0; i < text.size();) {
		const unsigned char c = static_cast<unsigned char>(text[i]);
		size_t length;
		uint32_t point;
		if (c < 0x80) {
			++i;
			continue;
		} else if (c >= 0xC2 && c <= 0xDF) {
			length = 2, point = c & 0x1F;
		} else if (c >= 0xE0 && c <= 0xEF) {
			length = 3, point = c & 0x0F;
		} else if (c >= 0xF0 && c <= 0xF4) {
			length = 4, point = c & 0x07;
		} else {
			return false;
		}
		if (i + length > text.size())
			return false;
		for (size_t k = 1; k < length; ++k) {
			const unsigned char next = static_cast<unsigned char>(text[i + k]);
			if ((next & 0xC0) != 0x80)
				return false;
			point = (point << 6) | (next & 0x3F);
		}
		if ((length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
		    (length == 4 && (point < 0x10000 || point > 0x10FFFF)))
			return false;
		i += length;
	}
	return true;
}

struct Session {
	explicit Session(Graph& g, std::string name) : graph(g), source(std::move(name)) {}
	Graph& graph;
	raptor_parser* parser = nullptr;
	std::optional<ReadError> error;
	uint64_t generatedBlanks = 0;
	std::exception_ptr failure;  // an exception of ours (say bad_alloc) raised inside a callback
	std::string source;

	uint32_t line() const {
		raptor_locator* at = raptor_parser_get_locator(parser);
		return at && at->line > 0 ? uint32_t(at->line) : 0;
	}

	// an IRI every reader and the writer accept, or noNode after stopping the parse
	NodeId iri(raptor_uri* uri) {
		size_t len = 0;
		const char* text = reinterpret_cast<const char*>(raptor_uri_as_counted_string(uri, &len));
		std::string_view iri(text, len);
		if (!wellFormed(iri)) {
			stop("malformed IRI <" + std::string(iri) + ">", int(line()), 0);
			return noNode;
		}
		return graph.iri(iri);
	}

	// absolute (Raptor resolved what was relative) and free of characters no IRI may hold
	static bool wellFormed(std::string_view iri) {
		if (!hasScheme(iri))
			return false;
		for (char c : iri)
			if (isForbiddenInIri(static_cast<unsigned char>(c)))
				return false;
		return true;
	}

	NodeId term(const raptor_term* t) {
		NodeId made = termOf(t);
		if (made != noNode && !(validUtf8(graph.node(made).text) && validUtf8(graph.node(made).datatype) &&
		                        validUtf8(graph.node(made).lang))) {
			stop("invalid UTF-8 in the document", int(line()), 0);
			return noNode;
		}
		return made;
	}

	NodeId termOf(const raptor_term* t) {
		switch (t->type) {
		case RAPTOR_TERM_TYPE_URI:
			return iri(t->value.uri);
		case RAPTOR_TERM_TYPE_BLANK:
			return graph.blank({reinterpret_cast<const char*>(t->value.blank.string), t->value.blank.string_len});
		case RAPTOR_TERM_TYPE_LITERAL: {
			const raptor_term_literal_value& lit = t->value.literal;
			std::string_view datatype;
			if (lit.datatype) {
				size_t len = 0;
				const unsigned char* text = raptor_uri_as_counted_string(lit.datatype, &len);
				datatype = {reinterpret_cast<const char*>(text), len};
				if (!wellFormed(datatype)) {
					stop("malformed datatype IRI <" + std::string(datatype) + ">", int(line()), 0);
					return noNode;
				}
			}
			std::string_view lang;
			if (lit.language)
				lang = {reinterpret_cast<const char*>(lit.language), lit.language_len};
			return graph.literal({reinterpret_cast<const char*>(lit.string), lit.string_len}, datatype, lang);
		}
		default:
			return noNode;
		}
	}

	void stop(std::string message, int line, int column) {
		if (!error)
			error.emplace(source, SourcePos{line > 0 ? uint32_t(line) : 0, column > 0 ? uint32_t(column) : 0},
			              std::move(message));
		raptor_parser_parse_abort(parser);
	}
};

// Raptor's RDF/XML parser resolves a same-document reference ("#X", "")
// against a base without a path ("http://conference") to
// "http://conference/#X"; RFC 3986 gives "http://conference#X". The scan
// notes such bases (the given one and every xml:base) and the
// "scheme://authority/" forms the document spells out itself, so that only
// the IRIs Raptor made are mended after parsing.
class BaseScan {
public:
	void base(std::string_view iri) {
		if (authorityOnly(iri))
			bases_.emplace(iri);
	}

	// scans one chunk; the tail of the previous chunk is scanned again so
	// that nothing straddling two chunks is missed
	void scan(std::string_view chunk) {
		std::string text = carry_;
		text += chunk;
		for (size_t at = text.find("xml:base"); at != std::string::npos; at = text.find("xml:base", at + 1)) {
			size_t i = at + 8;
			while (i < text.size() && isBlank(text[i]))
				++i;
			if (i >= text.size() || text[i] != '=')
				continue;
			++i;
			while (i < text.size() && isBlank(text[i]))
				++i;
			if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
				continue;
			size_t end = text.find(text[i], i + 1);
			if (end != std::string::npos)
				base(std::string_view(text).substr(i + 1, end - i - 1));
		}
		for (size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 1)) {
			size_t start = at;
			while (start > 0 && isSchemeChar(text[start - 1]))
				--start;
			size_t end = at + 3;
			while (end < text.size() && !isDelimiter(text[end]))
				++end;
			if (end + 1 < text.size() && text[end] == '/' &&
			    (text[end + 1] == '#' || text[end + 1] == '?' || text[end + 1] == '"' || text[end + 1] == '\'' ||
			     text[end + 1] == '<'))
				spelledWithSlash_.emplace(text.substr(start, end - start));
		}
		carry_ = text.substr(text.size() > 4096 ? text.size() - 4096 : 0);
	}

	// the IRI as RFC 3986 resolves it, or empty where Raptor's agrees
	std::string mend(std::string_view iri) const {
		for (const std::string& b : bases_) {
			if (iri.size() <= b.size() || !iri.starts_with(b) || iri[b.size()] != '/' || spelledWithSlash_.count(b))
				continue;
			std::string_view rest = iri.substr(b.size() + 1);
			if (rest.empty() || rest.front() == '#' || rest.front() == '?')
				return b + std::string(rest);
		}
		return {};
	}

	bool needed() const { return !bases_.empty(); }

private:
	static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
	static bool isSchemeChar(char c) {
		return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
		       c == '.';
	}
	static bool isDelimiter(char c) {
		return c == '/' || c == '?' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' || isBlank(c);
	}
	static bool authorityOnly(std::string_view iri) {
		size_t at = iri.find("://");
		if (at == std::string_view::npos || at == 0)
			return false;
		for (size_t i = at + 3; i < iri.size(); ++i)
			if (isDelimiter(iri[i]))
				return false;
		return iri.size() > at + 3;
	}

	std::set<std::string> bases_;
	std::set<std::string> spelledWithSlash_;
	std::string carry_;
};

void onStatement(void* data, raptor_statement* statement) {
	auto* session = static_cast<Session*>(data);
	if (session->error || session->failure)
		return;
	try {
		NodeId s = session->term(statement->subject);
		NodeId p = session->term(statement->predicate);
		NodeId o = session->term(statement->object);
		if (session->error)
			return;
		if (s == noNode || p == noNode || o == noNode)
			return session->stop("a triple with an unknown kind of term", int(session->line()), 0);
		session->graph.add(s, p, o, session->line());
	} catch (...) {
		session->failure = std::current_exception();
		raptor_parser_parse_abort(session->parser);
	}
}

// Labels for the blank nodes a document leaves unnamed. Raptor's own are
// "genidN", which a document may also write as a nodeID ("genid7" is what
// the OWL API's writer uses): the two would become one node. A ':' can stand
// in no label a document writes (an XML NCName, a Turtle or N-Triples label),
// so these never meet one.
unsigned char* generateBlankLabel(void* data, unsigned char* userLabel) {
	if (userLabel)
		return userLabel;  // the document named it: keep its name
	auto* session = static_cast<Session*>(data);
	std::string label = "kerrow:g" + std::to_string(++session->generatedBlanks);
	auto* copy = static_cast<unsigned char*>(std::malloc(label.size() + 1));  // Raptor frees it with free()
	if (copy)
		std::memcpy(copy, label.c_str(), label.size() + 1);
	return copy;
}

void onLog(void* data, raptor_log_message* message) {
	auto* session = static_cast<Session*>(data);
	if (message->level < RAPTOR_LOG_LEVEL_ERROR || !session->parser)
		return;
	int line = message->locator ? message->locator->line : -1;
	int column = message->locator ? message->locator->column : -1;
	if (line <= 0) {  // some messages come without a place: take where the parser is
		raptor_locator* at = raptor_parser_get_locator(session->parser);
		line = at ? at->line : -1;
		column = at ? at->column : -1;
	}
	session->stop(message->text ? message->text : "malformed document", line, column);
}

struct ParserDeleter {
	void operator()(raptor_parser* p) const { raptor_free_parser(p); }
};
struct UriDeleter {
	void operator()(raptor_uri* u) const { raptor_free_uri(u); }
};

}  // namespace

void parseTriples(std::istream& in, Syntax syntax, const std::string& source,
                  const std::string& baseIri, Graph& into) {
	const char* name = parserName(syntax);
	if (!name)
		throw ReadError(source, {}, "not an RDF syntax");
	World& shared = sharedWorld();
	if (!shared.world)
		throw ReadError(source, {}, "the RDF parser library could not be initialised");
	std::lock_guard lock(shared.mutex);

	Session session(into, source);
	raptor_world_set_log_handler(shared.world, &session, onLog);
	raptor_world_set_generate_bnodeid_handler(shared.world, &session, generateBlankLabel);
	struct ResetHandlers {
		raptor_world* w;
		~ResetHandlers() {
			raptor_world_set_log_handler(w, nullptr, nullptr);
			raptor_world_set_generate_bnodeid_handler(w, nullptr, nullptr);
		}
	} resetHandlers{shared.world};

	std::unique_ptr<raptor_parser, ParserDeleter> parser(raptor_new_parser(shared.world, name));
	if (!parser)
		throw ReadError(source, {}, std::string("no RDF parser for ") + name);
	session.parser = parser.get();
	// nothing is ever fetched: not from the network, not from files, not as entities
	raptor_parser_set_option(parser.get(), RAPTOR_OPTION_NO_NET, nullptr, 1);
	raptor_parser_set_option(parser.get(), RAPTOR_OPTION_NO_FILE, nullptr, 1);
	raptor_parser_set_option(parser.get(), RAPTOR_OPTION_LOAD_EXTERNAL_ENTITIES, nullptr, 0);
	raptor_parser_set_statement_handler(parser.get(), &session, onStatement);

	std::string base = baseIri.empty() ? std::string("urn:kerrow:document") : baseIri;
	std::unique_ptr<raptor_uri, UriDeleter> baseUri(
	    raptor_new_uri(shared.world, reinterpret_cast<const unsigned char*>(base.c_str())));
	if (!baseUri)
		throw ReadError(source, {}, "malformed base IRI: " + base);
	if (raptor_parser_parse_start(parser.get(), baseUri.get()) != 0)
		throw ReadError(source, {}, "the RDF parser could not start");

	BaseScan bases;
	if (syntax == Syntax::RdfXml)
		bases.base(base);
	std::vector<char> buffer(1 << 16);
	bool more = true;
	while (more && !session.error && !session.failure) {
		in.read(buffer.data(), std::streamsize(buffer.size()));
		size_t got = size_t(in.gcount());
		more = got == buffer.size();
		if (syntax == Syntax::RdfXml)
			bases.scan(std::string_view(buffer.data(), got));
		int status = raptor_parser_parse_chunk(parser.get(), reinterpret_cast<const unsigned char*>(buffer.data()),
		                                       got, more ? 0 : 1);
		if (status != 0 && !session.error && !session.failure)
			session.error.emplace(source, SourcePos{session.line(), 0}, "malformed document");
	}
	if (in.bad() && !session.error)
		session.error.emplace(source, SourcePos{}, "read error");
	if (session.failure)
		std::rethrow_exception(session.failure);
	if (session.error)
		throw *session.error;
	if (bases.needed())
		into.renameIris([&](std::string_view iri) { return bases.mend(iri); });
}

}  // namespace owl::rdf
