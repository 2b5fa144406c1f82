#include "RdfParser.h"

#include <raptor2.h>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>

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

struct Session {
	explicit Session(Graph& g, std::string name) : graph(g), source(std::move(name)) {}
	Graph& graph;
	raptor_parser* parser = nullptr;
	std::optional<ReadError> error;
	std::exception_ptr failure;  // an exception of ours (say bad_alloc) raised inside a callback
	std::string source;

	uint32_t line() const {
		raptor_locator* at = raptor_parser_get_locator(parser);
		return at && at->line > 0 ? uint32_t(at->line) : 0;
	}

	NodeId term(const raptor_term* t) {
		switch (t->type) {
		case RAPTOR_TERM_TYPE_URI: {
			size_t len = 0;
			const unsigned char* text = raptor_uri_as_counted_string(t->value.uri, &len);
			return graph.iri({reinterpret_cast<const char*>(text), len});
		}
		case RAPTOR_TERM_TYPE_BLANK:
			return graph.blank({reinterpret_cast<const char*>(t->value.blank.string), t->value.blank.string_len});
		case RAPTOR_TERM_TYPE_LITERAL: {
			const raptor_term_literal_value& lit = t->value.literal;
			std::string_view datatype;
			if (lit.datatype) {
				size_t len = 0;
				const unsigned char* text = raptor_uri_as_counted_string(lit.datatype, &len);
				datatype = {reinterpret_cast<const char*>(text), len};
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

void onStatement(void* data, raptor_statement* statement) {
	auto* session = static_cast<Session*>(data);
	if (session->error || session->failure)
		return;
	try {
		NodeId s = session->term(statement->subject);
		NodeId p = session->term(statement->predicate);
		NodeId o = session->term(statement->object);
		if (s == noNode || p == noNode || o == noNode)
			return session->stop("a triple with an unknown kind of term", int(session->line()), 0);
		session->graph.add(s, p, o, session->line());
	} catch (...) {
		session->failure = std::current_exception();
		raptor_parser_parse_abort(session->parser);
	}
}

void onLog(void* data, raptor_log_message* message) {
	auto* session = static_cast<Session*>(data);
	if (message->level < RAPTOR_LOG_LEVEL_ERROR || !session->parser)
		return;
	int line = message->locator ? message->locator->line : -1;
	int column = message->locator ? message->locator->column : -1;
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
	struct ResetLog {
		raptor_world* w;
		~ResetLog() { raptor_world_set_log_handler(w, nullptr, nullptr); }
	} resetLog{shared.world};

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

	std::vector<char> buffer(1 << 16);
	bool more = true;
	while (more && !session.error && !session.failure) {
		in.read(buffer.data(), std::streamsize(buffer.size()));
		size_t got = size_t(in.gcount());
		more = got == buffer.size();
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
}

}  // namespace owl::rdf
