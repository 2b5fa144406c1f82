/*
 * Resolves IRI references by cutting both strings into components, choosing each component from
 * the reference or the base, and joining the result again. The components are views into the
 * caller's strings, so nothing is copied until a path is rebuilt or join writes the answer. Dot
 * segments are removed from the path alone, after any merge with the base path.
 */
#include "IriResolve.h"

namespace owl {

namespace {

// The flags tell an absent part from an empty one: "a?" has an empty query, "a" has none, and join
// must write them differently.
struct Components {
	std::string_view scheme, authority, path, query, fragment;
	bool hasScheme = false, hasAuthority = false, hasQuery = false, hasFragment = false;
};

// Returns the position of the colon, or 0 for no scheme; a real scheme has at least one letter, so
// 0 is free. "urn:x" gives 3, while "a/b:c" gives 0 because the slash comes first.
size_t schemeLength(std::string_view iri) {
	auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
	if (iri.empty() || !isAlpha(iri[0]))
		return 0;
	for (size_t i = 1; i < iri.size(); ++i) {
		char c = iri[i];
		if (c == ':')
			return i;
		if (!(isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
			return 0;
	}
	return 0;
}

Components split(std::string_view iri) {
	Components c;
	if (size_t n = schemeLength(iri); n != 0) {
		c.scheme = iri.substr(0, n);
		c.hasScheme = true;
		iri.remove_prefix(n + 1);
	}
	// The fragment is cut before the query because it may itself hold a question mark: "a#b?c" has
	// the fragment "b?c" and no query.
	if (size_t hash = iri.find('#'); hash != std::string_view::npos) {
		c.fragment = iri.substr(hash + 1);
		c.hasFragment = true;
		iri = iri.substr(0, hash);
	}
	if (size_t q = iri.find('?'); q != std::string_view::npos) {
		c.query = iri.substr(q + 1);
		c.hasQuery = true;
		iri = iri.substr(0, q);
	}
	if (iri.substr(0, 2) == "//") {
		iri.remove_prefix(2);
		size_t slash = iri.find('/');
		c.authority = iri.substr(0, slash);
		c.hasAuthority = true;
		iri = slash == std::string_view::npos ? std::string_view{} : iri.substr(slash);
	}
	c.path = iri;
	return c;
}

// Moves the path segment by segment from input to out. For "/a/b/../c", out grows to "/a/b", the
// "/../" step cuts it back to "/a", and "/c" follows, giving "/a/c".
std::string removeDotSegments(std::string_view input) {
	std::string out;
	while (!input.empty()) {
		if (input.substr(0, 3) == "../") {
			input.remove_prefix(3);
		} else if (input.substr(0, 2) == "./") {
			input.remove_prefix(2);
		} else if (input.substr(0, 3) == "/./") {
			input.remove_prefix(2);
		} else if (input == "/.") {
			input = "/";
		} else if (input.substr(0, 4) == "/../" || input == "/..") {
			input = input.size() == 3 ? std::string_view("/") : input.substr(3);
			size_t last = out.rfind('/');
			// With nothing left to drop, a ".." at the root just clears an already empty out.
			out.erase(last == std::string::npos ? 0 : last);
		} else if (input == "." || input == "..") {
			input = {};
		} else {
			// Skips a leading slash in the search, so every round consumes at least one character.
			size_t next = input.find('/', input[0] == '/' ? 1 : 0);
			out.append(input.substr(0, next));
			input = next == std::string_view::npos ? std::string_view{} : input.substr(next);
		}
	}
	return out;
}

// Replaces what follows the base's last slash: "/a/b" with "c" gives "/a/c".
std::string merge(const Components& base, std::string_view path) {
	if (base.hasAuthority && base.path.empty())
		return "/" + std::string(path);
	size_t slash = base.path.rfind('/');
	if (slash == std::string_view::npos)
		return std::string(path);
	return std::string(base.path.substr(0, slash + 1)) + std::string(path);
}

std::string join(const Components& c, const std::string& path) {
	std::string out;
	if (c.hasScheme)
		out.append(c.scheme).append(":");
	if (c.hasAuthority)
		out.append("//").append(c.authority);
	out += path;
	if (c.hasQuery)
		out.append("?").append(c.query);
	if (c.hasFragment)
		out.append("#").append(c.fragment);
	return out;
}

}  // namespace

bool hasScheme(std::string_view iri) { return schemeLength(iri) != 0; }

std::string resolveIri(std::string_view base, std::string_view reference) {
	Components r = split(reference);
	if (r.hasScheme)
		return join(r, removeDotSegments(r.path));
	if (base.empty())
		return std::string(reference);
	Components b = split(base);
	Components t;
	t.scheme = b.scheme;
	t.hasScheme = b.hasScheme;
	// The fragment comes from the reference alone; the base's is dropped.
	t.fragment = r.fragment;
	t.hasFragment = r.hasFragment;
	std::string path;
	if (r.hasAuthority) {
		t.authority = r.authority, t.hasAuthority = true;
		path = removeDotSegments(r.path);
		t.query = r.query, t.hasQuery = r.hasQuery;
	} else {
		t.authority = b.authority, t.hasAuthority = b.hasAuthority;
		// An empty path keeps the base path, and the base query too unless the reference has its
		// own.
		if (r.path.empty()) {
			path = std::string(b.path);
			if (r.hasQuery)
				t.query = r.query, t.hasQuery = true;
			else
				t.query = b.query, t.hasQuery = b.hasQuery;
		} else {
			path = r.path[0] == '/' ? removeDotSegments(r.path) : removeDotSegments(merge(b, r.path));
			t.query = r.query, t.hasQuery = r.hasQuery;
		}
	}
	return join(t, path);
}

}  // namespace owl
