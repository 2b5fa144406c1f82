/*
 * Interns the terms of an RDF graph, collects its triples without repeats and answers lookups by
 * subject or predicate. Texts are copied into strings_, which the nodes and the IRI and
 * blank-label maps view. While triples are added, seen_ rejects repeats; index() then empties
 * seen_ and sorts triple numbers by subject and by predicate. Lookups by subject or predicate find
 * nothing before index() has run, and miss triples added after it.
 */
#include "RdfGraph.h"

#include "OwlModel.h"

namespace owl::rdf {

std::string_view Graph::keep(std::string_view text) {
	strings_.emplace_back(text);
	return strings_.back();
}

NodeId Graph::named(std::unordered_map<std::string_view, NodeId>& index, NodeKind kind, std::string_view text) {
	if (auto it = index.find(text); it != index.end())
		return it->second;
	NodeId id = NodeId(nodes_.size());
	// The map key has to view the kept copy, as the caller's text may not outlive the call.
	std::string_view kept = keep(text);
	nodes_.push_back(Node{kind, kept, {}, {}});
	index.emplace(kept, id);
	return id;
}

NodeId Graph::make(Node node, std::string key) {
	auto [it, fresh] = literalIndex_.try_emplace(std::move(key), NodeId(nodes_.size()));
	if (!fresh)
		return it->second;
	// The views may point at temporaries, as the lower-cased tag of literal() does, so they are
	// replaced before the node is stored.
	node.text = keep(node.text);
	node.datatype = keep(node.datatype);
	node.lang = keep(node.lang);
	nodes_.push_back(node);
	return it->second;
}

NodeId Graph::iri(std::string_view text) { return named(iriIndex_, NodeKind::Iri, text); }

NodeId Graph::blank(std::string_view label) { return named(blankIndex_, NodeKind::Blank, label); }

NodeId Graph::literal(std::string_view lexical, std::string_view datatype, std::string_view lang) {
	std::string tag(lang);
	for (char& c : tag)
		if (c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
	if (datatype.empty())
		datatype = tag.empty() ? vocab::xsdString : vocab::langString;
	// the separators cannot occur in an IRI or a language tag
	std::string key(datatype);
	key += '\x01';
	key += tag;
	key += '\x01';
	// The form goes last, so a separator inside it cannot shift the other fields.
	key += lexical;
	return make(Node{NodeKind::Literal, lexical, datatype, tag}, std::move(key));
}

NodeId Graph::findIri(std::string_view text) const {
	auto it = iriIndex_.find(text);
	return it == iriIndex_.end() ? noNode : it->second;
}

bool Graph::add(NodeId s, NodeId p, NodeId o, uint32_t line) {
	Triple t{s, p, o, line};
	if (!seen_.insert(t).second)
		return false;
	triples_.push_back(t);
	return true;
}

void Graph::renameIris(const std::function<std::string(std::string_view)>& rename) {
	std::vector<NodeId> to(nodes_.size());
	bool any = false;
	// iri() may append nodes during the loop; those are targets and are not renamed in turn.
	const size_t before = nodes_.size();
	for (NodeId n = 0; n < before; ++n) {
		to[n] = n;
		if (nodes_[n].kind != NodeKind::Iri)
			continue;
		std::string renamed = rename(nodes_[n].text);
		if (!renamed.empty() && renamed != nodes_[n].text) {
			to[n] = iri(renamed);
			any = true;
		}
	}
	if (!any)
		return;
	// Adding the triples again merges those that became equal; the first one's line stays.
	std::vector<Triple> old;
	old.swap(triples_);
	seen_.clear();
	for (const Triple& t : old)
		add(to[t.s], to[t.p], to[t.o], t.line);
}

// a counting sort of the triple indexes by one position: linear in the graph
static void countingSort(const std::vector<Triple>& triples, size_t nodes, NodeId Triple::*field,
                         std::vector<uint32_t>& order, std::vector<uint32_t>& start) {
	// Counts go one slot up so that summing yields start offsets. Subjects 2, 0, 2 over three
	// nodes give counts 0 1 0 2, starts 0 1 1 3 and order 1 0 2.
	start.assign(nodes + 1, 0);
	for (const Triple& t : triples)
		++start[t.*field + 1];
	for (size_t i = 1; i <= nodes; ++i)
		start[i] += start[i - 1];
	order.assign(triples.size(), 0);
	std::vector<uint32_t> next(start.begin(), start.end() - 1);
	for (uint32_t i = 0; i < triples.size(); ++i)
		order[next[triples[i].*field]++] = i;
}

void Graph::index() {
	seen_.clear();
	seen_.rehash(0);
	countingSort(triples_, nodes_.size(), &Triple::s, bySubject_, subjectStart_);
	countingSort(triples_, nodes_.size(), &Triple::p, byPredicate_, predicateStart_);
}

std::span<const uint32_t> Graph::aboutSubject(NodeId id) const {
	// Covers noNode and a graph not yet indexed, whose offsets are empty.
	if (size_t(id) + 1 >= subjectStart_.size())
		return {};
	return {bySubject_.data() + subjectStart_[id], subjectStart_[id + 1] - subjectStart_[id]};
}

std::span<const uint32_t> Graph::withPredicate(NodeId id) const {
	if (size_t(id) + 1 >= predicateStart_.size())
		return {};
	return {byPredicate_.data() + predicateStart_[id], predicateStart_[id + 1] - predicateStart_[id]};
}

NodeId Graph::object(NodeId s, NodeId p) const {
	for (uint32_t i : aboutSubject(s))
		if (triples_[i].p == p)
			return triples_[i].o;
	return noNode;
}

size_t Graph::count(NodeId s, NodeId p) const {
	size_t n = 0;
	for (uint32_t i : aboutSubject(s))
		n += triples_[i].p == p;
	return n;
}

bool Graph::has(NodeId s, NodeId p, NodeId o) const {
	for (uint32_t i : aboutSubject(s))
		if (triples_[i].p == p && triples_[i].o == o)
			return true;
	return false;
}

}  // namespace owl::rdf
