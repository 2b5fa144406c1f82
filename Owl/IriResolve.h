// IRI syntax: resolving a relative IRI reference against a base IRI
// (RFC 3986, section 5.2), and the characters no IRI may contain.
#pragma once

#include <string>
#include <string_view>

namespace owl {

// controls, space and <>"{}|^`\ never stand in an IRI
inline bool isForbiddenInIri(unsigned char c) {
	return c <= 0x20 || c == 0x7F || c == '<' || c == '>' || c == '"' || c == '{' || c == '}' ||
	       c == '|' || c == '^' || c == '`' || c == '\\';
}

// true if `iri` starts with a scheme ("http:", "urn:", ...)
bool hasScheme(std::string_view iri);

// `reference` resolved against `base`; a reference with a scheme is returned
// with its dot segments removed; with an empty base, the reference as it is.
std::string resolveIri(std::string_view base, std::string_view reference);

}  // namespace owl
