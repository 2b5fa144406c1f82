// Guessing a document's syntax from its first bytes.
#include <cctype>

#include "OwlReader.h"

namespace owl {

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view syntaxName(Syntax syntax) {
	switch (syntax) {
	case Syntax::Unknown: return "unknown";
	case Syntax::Functional: return "OWL functional syntax";
	case Syntax::OwlXml: return "OWL/XML";
	case Syntax::RdfXml: return "RDF/XML";
	case Syntax::Turtle: return "Turtle";
	case Syntax::NTriples: return "N-Triples";
	}
	// Reached only by a value outside the cases above, such as a bad cast.
	return "unknown";
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of reading past its end.
bool startsWith(std::string_view text, std::string_view prefix) {
	return text.substr(0, prefix.size()) == prefix;
}

// Only the text is folded, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
	if (text.size() < prefix.size())
		return false;
	// The cast matters because std::tolower is undefined for negative values other than EOF, which
	// bytes above 0x7F become where char is signed.
	for (size_t i = 0; i < prefix.size(); ++i)
		if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
			return false;
	return true;
}

// drops everything up to and including `end`; all of it if `end` is missing
std::string_view skipPast(std::string_view text, std::string_view end) {
	size_t at = text.find(end);
	return at == std::string_view::npos ? std::string_view{} : text.substr(at + end.size());
}

// a DOCTYPE's internal subset may hold '>' inside [...]
std::string_view skipDoctype(std::string_view text) {
	// In `<!DOCTYPE r [<!ENTITY a "b">]>` the first '>' is met at depth 1 and passed over; the
	// last, at depth 0, ends the declaration.
	int brackets = 0;
	for (size_t i = 0; i < text.size(); ++i) {
		if (text[i] == '[')
			++brackets;
		else if (text[i] == ']')
			--brackets;
		else if (text[i] == '>' && brackets <= 0)
			return text.substr(i + 1);
	}
	// No closing '>' was found, so nothing is left to classify and detectSyntax answers Unknown.
	return {};
}

// blanks, '#' comments and the XML prolog (declaration, comments, DOCTYPE)
std::string_view skipPrologue(std::string_view text) {
	// Every branch but the last consumes input, so the loop ends. The result is empty or starts
	// with a character that is neither blank nor '#'.
	for (;;) {
		size_t blank = 0;
		while (blank < text.size() && isBlank(text[blank]))
			++blank;
		text.remove_prefix(blank);
		if (startsWith(text, "#"))
			text = skipPast(text, "\n");
		else if (startsWith(text, "<?"))
			text = skipPast(text, "?>");
		else if (startsWith(text, "<!--"))
			text = skipPast(text, "-->");
		else if (startsWith(text, "<!DOCTYPE"))
			text = skipDoctype(text);
		else
			return text;
	}
}

// `<iri>` then blanks on the same line then `<` or `_:`: an N-Triples statement
bool looksLikeTriple(std::string_view text) {
	size_t i = 1;
	while (i < text.size() && text[i] != '>' && !isBlank(text[i]) && text[i] != '<' && text[i] != '"')
		++i;
	// The colon requirement keeps out a plain tag such as `<Ontology>`, and a tag with attributes
	// already stopped the scan at its first blank.
	if (i >= text.size() || text[i] != '>' || text.substr(1, i - 1).find(':') == std::string_view::npos)
		return false;
	// Newlines are not skipped here, so `<rdf:RDF>` with a child element on the next line is not
	// taken for a triple.
	size_t j = i + 1;
	while (j < text.size() && (text[j] == ' ' || text[j] == '\t'))
		++j;
	if (j == i + 1 || j >= text.size())
		return false;
	return text[j] == '<';
}

// the namespace a start tag binds to `prefix` (xmlns="..." for the empty
// prefix), blanks allowed around '='; empty if the tag does not bind it
std::string_view namespaceOf(std::string_view tag, std::string_view prefix) {
	std::string attribute = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
	// The tag starts with '<', so a match is never at index 0 and tag[at - 1] below is in range.
	for (size_t at = tag.find(attribute); at != std::string_view::npos; at = tag.find(attribute, at + 1)) {
		std::string_view rest = tag.substr(at + attribute.size());
		while (!rest.empty() && isBlank(rest[0]))
			rest.remove_prefix(1);
		// A match must be a whole attribute name: "xmlns" found inside "xmlns:a" is followed by
		// ':' rather than '=', and one inside a longer name has no blank before it.
		if (rest.empty() || rest[0] != '=' || !isBlank(tag[at - 1]))
			continue;
		rest.remove_prefix(1);
		while (!rest.empty() && isBlank(rest[0]))
			rest.remove_prefix(1);
		if (rest.empty() || (rest[0] != '"' && rest[0] != '\''))
			continue;
		// The value ends at the same kind of quote that opened it; if the text stops first, what
		// there is of it is returned.
		size_t close = rest.find(rest[0], 1);
		return rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
	}
	return {};
}

// the root element's start tag: "<name attributes...>"
Syntax classifyRootElement(std::string_view text) {
	// Without a '>' the tag may be cut off by the end of the head, so all the remaining text is
	// searched.
	size_t end = text.find('>');
	std::string_view tag = text.substr(0, end == std::string_view::npos ? text.size() : end);
	size_t nameEnd = 1;
	while (nameEnd < tag.size() && !isBlank(tag[nameEnd]) && tag[nameEnd] != '/')
		++nameEnd;
	std::string_view name = tag.substr(1, nameEnd - 1);
	// `owl:Ontology` splits into prefix "owl" and local name "Ontology"; a name without a colon
	// keeps an empty prefix, which namespaceOf looks up as plain xmlns.
	size_t colon = name.find(':');
	std::string_view prefix = colon == std::string_view::npos ? std::string_view{} : name.substr(0, colon);
	std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
	bool mentionsRdf = tag.find(vocab::rdf) != std::string_view::npos;
	// The customary prefix is enough by itself; under any other prefix the tag must contain the
	// RDF namespace.
	if (local == "RDF" && (prefix == "rdf" || mentionsRdf))
		return Syntax::RdfXml;
	if (local == "Ontology" && !mentionsRdf && startsWith(namespaceOf(tag, prefix), vocab::owl))
		return Syntax::OwlXml;
	return mentionsRdf ? Syntax::RdfXml : Syntax::Unknown;
}

}  // namespace

Syntax detectSyntax(std::string_view head) {
	// The UTF-8 byte order mark has to go first, since isBlank does not match it and no later test
	// would succeed.
	if (startsWith(head, "\xEF\xBB\xBF"))
		head.remove_prefix(3);
	std::string_view text = skipPrologue(head);
	if (text.empty())
		return Syntax::Unknown;
	if (text[0] == '<') {
		// Tested before the root element because both begin with '<', and classifyRootElement
		// would read the subject IRI as a tag name.
		if (looksLikeTriple(text))
			return Syntax::NTriples;
		return classifyRootElement(text);
	}
	// This runs before the Turtle test, as `Prefix (` would also pass keywordThenBlank("prefix").
	// The parenthesis decides: `Prefix(` is functional, `PREFIX ex:` goes on to Turtle.
	for (std::string_view keyword : {"Prefix", "Ontology"}) {
		if (startsWith(text, keyword)) {
			std::string_view rest = text.substr(keyword.size());
			while (!rest.empty() && isBlank(rest[0]))
				rest.remove_prefix(1);
			if (startsWith(rest, "("))
				return Syntax::Functional;
		}
	}
	// The blank must be present, so a head that ends right after the keyword does not match.
	auto keywordThenBlank = [&](std::string_view keyword) {
		return startsWithNoCase(text, keyword) && text.size() > keyword.size() &&
		       isBlank(text[keyword.size()]);
	};
	if (startsWith(text, "@prefix") || startsWith(text, "@base") || keywordThenBlank("prefix") ||
	    keywordThenBlank("base"))
		return Syntax::Turtle;
	if (startsWith(text, "_:"))
		return Syntax::NTriples;
	return Syntax::Unknown;
}

}  // namespace owl
