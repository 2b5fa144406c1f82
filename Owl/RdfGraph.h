// An RDF graph held compactly for the mapping into the structural model:
// every IRI, blank node and literal is interned once as a NodeId, a triple is
// three NodeIds and the line it was read on, and after `index()` the triples
// of one subject (or one predicate) are found without scanning the graph.
// Identical triples are kept once: a graph is a set.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace owl::rdf {

using NodeId = uint32_t;
inline constexpr NodeId noNode = UINT32_MAX;

enum class NodeKind : uint8_t { Iri, Blank, Literal };

struct Node {
	NodeKind kind;
	std::string_view text;      // the IRI, the blank-node label, or the literal's lexical form
	std::string_view datatype;  // literals: the datatype IRI (never empty)
	std::string_view lang;      // literals: the language tag, lower case, or empty
};

struct Triple {
	NodeId s, p, o;
	uint32_t line;  // where the parser was when it gave the triple; 0 if unknown
};

class Graph {
public:
	NodeId iri(std::string_view text);
	NodeId blank(std::string_view label);
	// a literal without datatype or tag is an xsd:string; one with a tag an rdf:langString
	NodeId literal(std::string_view lexical, std::string_view datatype, std::string_view lang);
	// the node of an IRI already in the graph, or noNode
	NodeId findIri(std::string_view text) const;

	const Node& node(NodeId id) const { return nodes_[id]; }
	size_t nodeCount() const { return nodes_.size(); }
	bool isIri(NodeId id) const { return id < nodes_.size() && nodes_[id].kind == NodeKind::Iri; }
	bool isBlank(NodeId id) const { return id < nodes_.size() && nodes_[id].kind == NodeKind::Blank; }
	bool isLiteral(NodeId id) const { return id < nodes_.size() && nodes_[id].kind == NodeKind::Literal; }

	// adds a triple unless the graph has it already; false if it had it
	bool add(NodeId s, NodeId p, NodeId o, uint32_t line);
	// the triples in the order they were read
	const std::vector<Triple>& triples() const { return triples_; }

	// gives IRI nodes new texts before indexing: `rename` returns the new
	// text or empty to keep it; nodes renamed to the same IRI become one
	void renameIris(const std::function<std::string(std::string_view)>& rename);

	// builds the subject and predicate indexes; call once all triples are in
	void index();
	// indexes of the triples whose subject (predicate) is `id`, in reading order
	std::span<const uint32_t> aboutSubject(NodeId id) const;
	std::span<const uint32_t> withPredicate(NodeId id) const;
	// the first object of (s, p, *) or noNode; `count` how many there are
	NodeId object(NodeId s, NodeId p) const;
	size_t count(NodeId s, NodeId p) const;
	bool has(NodeId s, NodeId p, NodeId o) const;

private:
	NodeId make(Node node, std::string key);
	NodeId named(std::unordered_map<std::string_view, NodeId>& index, NodeKind kind, std::string_view text);
	std::string_view keep(std::string_view text);

	std::deque<std::string> strings_;  // a deque: its strings never move, so nodes may view them
	std::vector<Node> nodes_;
	// IRIs and blank labels are looked up without building a key (the views
	// point into strings_); literals by a key of datatype, tag and form
	std::unordered_map<std::string_view, NodeId> iriIndex_, blankIndex_;
	std::unordered_map<std::string, NodeId> literalIndex_;
	std::vector<Triple> triples_;
	struct TripleHash {
		size_t operator()(const Triple& t) const {
			return (size_t(t.s) * 0x9E3779B97F4A7C15ull) ^ (size_t(t.p) * 0xC2B2AE3D27D4EB4Full) ^ t.o;
		}
	};
	struct TripleEq {
		bool operator()(const Triple& a, const Triple& b) const { return a.s == b.s && a.p == b.p && a.o == b.o; }
	};
	std::unordered_set<Triple, TripleHash, TripleEq> seen_;
	// counting-sorted triple indexes with per-node offsets (size nodeCount + 1)
	std::vector<uint32_t> bySubject_, subjectStart_;
	std::vector<uint32_t> byPredicate_, predicateStart_;
};

}  // namespace owl::rdf
