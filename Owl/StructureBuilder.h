// Builds the structural model from a stream of syntax-neutral events, so that
// every OWL construct is mapped in this one place whatever syntax it came in.
//
// A reader reports "open constructor NAME", leaves (an IRI, an anonymous
// individual, a literal, a number) and "close". The functional syntax names
// its constructors exactly as OWL/XML names its elements, so both readers
// drive the same builder. Open constructors live on an explicit stack (never
// the C++ call stack), bounded by maxNesting; their operands wait on one shared
// operand stack until the constructor closes. An axiom is added to the
// ontology as soon as it closes, so memory follows the axioms, not the text.
//
// Untyped IRIs (the functional syntax writes `:A`, not `Class(:A)`) are typed
// by the position they fill: the first operand of SubClassOf is a class, of
// ObjectSomeValuesFrom an object property, and so on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "OwlModel.h"
#include "OwlReader.h"

namespace owl {

struct Constructor;  // one row of the builder's constructor table

class StructureBuilder {
public:
	enum class Dialect {
		Functional,  // entity constructors (Class(...), ...) only inside Declaration
		OwlXml,      // every entity is written as its element
	};

	StructureBuilder(Ontology& into, const std::string& source, Dialect dialect);

	// NAME( in the functional syntax, <NAME> in OWL/XML
	void open(std::string_view name, SourcePos pos);
	// a bare "(" of the functional syntax: the property groups of HasKey
	void openGroup(SourcePos pos);
	void close(SourcePos pos);

	void iri(std::string_view fullIri, SourcePos pos);
	// `label` as written, with its "_:" (OWL/XML's nodeID gets one prepended)
	void anonymous(std::string_view label, SourcePos pos);
	// `datatype` empty: a plain literal (xsd:string, or with `lang` a
	// language-tagged one, whose datatype is rdf:PlainLiteral)
	void literal(std::string_view lexical, std::string_view datatype, std::string_view lang,
	             SourcePos pos);
	// a cardinality: decimal digits
	void number(std::string_view digits, SourcePos pos);

	// no ontology or version IRI may follow (OWL/XML gives them as attributes)
	void closeHeader();

	// the Ontology constructor has been closed
	bool finished() const { return finished_; }
	size_t depth() const { return frames_.size(); }

	[[noreturn]] void fail(SourcePos pos, const std::string& message) const;

private:
	enum class ItemTag : uint8_t { Expr, Iri, Number, Annotation, GroupBegin, GroupEnd };
	struct Item {
		ItemTag tag;
		uint32_t value;  // ExprId, IriId or the number
		SourcePos pos;
	};
	struct Frame {
		const Constructor* ctor;
		uint32_t firstItem;  // this frame's operands are items_[firstItem..]
		SourcePos pos;
		uint32_t headerItems = 0;  // Ontology only: IRIs read so far
		bool sawContent = false;   // Ontology only: an import, annotation or axiom came
	};

	void checkIri(std::string_view iri, SourcePos pos) const;
	bool inOntologyBody() const;
	bool skipping() const;
	void push(Item item);
	void closeOntologyChild(const Frame& frame);
	ExprId coerce(const Item& item, char sort, const Constructor& ctor) const;
	std::vector<ExprId> matchOperands(const Frame& frame, size_t first, size_t end) const;
	void closeHasKey(const Frame& frame, size_t first, Axiom& axiom) const;
	size_t skipAnnotations(const Frame& frame, bool& annotated) const;

	Ontology& ont_;
	std::string source_;
	Dialect dialect_;
	std::vector<Frame> frames_;
	std::vector<Item> items_;
	bool finished_ = false;
	IriId xsdString_, plainLiteral_;
};

}  // namespace owl
