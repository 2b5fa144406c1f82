// The state of one mapping of an RDF graph into an Ontology (see RdfMapping.h).
// Split by concept: RdfEntityTypes.cpp types the IRIs, RdfExpressions.cpp reads
// lists and expressions, RdfMapping.cpp turns triples into axioms.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "OwlModel.h"
#include "OwlReader.h"
#include "RdfGraph.h"
#include "RdfVocabulary.h"

namespace owl::rdf {

// what an IRI is used as; an IRI may be several (punning)
enum TypeBit : uint8_t {
	TClass = 1,
	TDatatype = 2,
	TObject = 4,
	TData = 8,
	TAnnotation = 16,
	TIndividual = 32,
};

// what a place in an axiom or expression needs a node to be
enum class Ctx : uint8_t { Class, DataRange, ObjectProperty, DataProperty, Individual, Literal, IriNode };

struct Operand {
	NodeId node;
	Ctx ctx;
};

// a blank node read as one expression: its kind and operands
struct Shape {
	ExprKind kind = ExprKind::Class;
	std::vector<Operand> ops;
	uint32_t cardinality = 0;
};

class Mapper {
public:
	Mapper(const Graph& graph, const std::string& source, Ontology& into);
	void run();

private:
	// --- entity types (RdfEntityTypes.cpp) ---
	void presetBuiltins();
	void readDeclarations();
	void inferTypes();
	bool inferFrom(const Triple& t);
	bool is(NodeId n, uint8_t bits) const { return n < types_.size() && (types_[n] & bits) != 0; }
	bool mark(NodeId n, uint8_t bits);
	// the node denotes a data range rather than a class
	bool dataLike(NodeId n) const;
	// a property read as a data property (declared or inferred so, and not also an object property)
	bool dataProperty(NodeId p) const { return is(p, TData) && !is(p, TObject); }
	bool restrictionIsData(NodeId r) const;

	// --- lists and expressions (RdfExpressions.cpp) ---
	std::vector<NodeId> list(NodeId head);
	ExprId expr(NodeId n, Ctx ctx);
	ExprId leaf(NodeId n, Ctx ctx);
	bool needsShape(NodeId n, Ctx ctx) const;
	Shape decode(NodeId n, Ctx ctx);
	Shape decodeClass(NodeId n);
	Shape decodeRestriction(NodeId n);
	Shape decodeDataRange(NodeId n);
	Shape legacyRestriction(NodeId n);
	uint32_t cardinality(NodeId literal, NodeId at);
	std::vector<ExprId> exprs(const std::vector<NodeId>& nodes, Ctx ctx);
	// a node of the arena; a list of one or none is read as what it means
	ExprId combine(ExprKind kind, std::vector<ExprId> args, uint32_t cardinality = 0);

	// --- axioms (RdfMapping.cpp) ---
	void readHeader();
	void markConsumed();
	void markReified();
	void axiomFrom(const Triple& t, bool annotated);
	void typeAxiom(const Triple& t);
	void booleanDefinition(const Triple& t);
	void propertyAxiom(const Triple& t);
	void assertionOrAnnotation(const Triple& t);
	void negativeAssertion(NodeId n);
	void add(AxiomKind kind, std::vector<ExprId> args, uint32_t keyObjects = 0);

	// --- messages ---
	std::string describe(NodeId n) const;
	uint32_t lineOf(NodeId n) const;
	[[noreturn]] void fail(NodeId at, const std::string& message) const;

	const Graph& graph_;
	Vocabulary v_;
	std::string source_;
	Ontology& ont_;

	std::vector<uint8_t> types_;      // TypeBits per node
	std::vector<uint8_t> consumed_;   // per node: its triples belong to something else (reification, n-ary axiom, rule)
	std::vector<uint32_t> listMark_;  // per node: the list walk that last passed it
	uint32_t listWalk_ = 0;
	std::unordered_map<uint64_t, ExprId> memo_;     // (node, ctx) -> expression
	std::unordered_set<uint64_t> visiting_;         // expressions being read: meeting one again is a cycle
	std::unordered_set<uint32_t> annotatedTriples_; // main triples of reified axioms
	std::vector<Triple> reifiedOnly_;              // reified axioms whose main triple the graph lacks

	// blank-node labels are the document's: where the ontology holds another
	// document already, they are prefixed to stay apart from that one's
	std::string blankPrefix_;

	// the axiom being made: where it was read and whether it carried annotations
	SourcePos pos_;
	bool annotated_ = false;
};

}  // namespace owl::rdf
