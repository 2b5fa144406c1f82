// The translator behind KernelMapping: turns the axioms and expressions of
// one ontology into kernel trees and tells. Internal to the mapping.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KernelMapping.h"
#include "OwlModel.h"
#include "dltree.h"

class ReasoningKernel;

namespace owl {

using Tree = std::unique_ptr<DLTree>;

// a construct the kernel cannot express; the mapping turns it into a
// MappingError or a skip
struct Unexpressible {
	std::string reason;
};

// a literal whose lexical form is outside its datatype's lexical space: the
// ontology is inconsistent
struct IllTypedLiteral {};

class KernelMapping::Translator {
public:
	Translator(KernelMapping& mapping, const Ontology& ontology);

	void tell(const Axiom& axiom);
	void declare(const Axiom& axiom);
	// makes sure a class or named individual has its kernel entry
	void registerEntity(ExprId id);

	Tree classExpr(ExprId id);
	Tree objectProperty(ExprId id);
	Tree dataProperty(ExprId id);
	Tree individual(ExprId id);
	Tree dataRange(ExprId id);
	Tree literal(ExprId id);

private:
	KernelMapping& mapping_;
	ReasoningKernel& kernel_;
	const Ontology& ontology_;

	const Expr& expr(ExprId id) const { return ontology_.expr(id); }
	const std::string& iriOf(const Expr& e) const { return ontology_.iri(e.iri); }

	void tellAxiom(const Axiom& axiom);
	void tellClassAxiom(const Axiom& axiom);
	void tellPropertyAxiom(const Axiom& axiom);
	void tellAssertion(const Axiom& axiom);
	void tellKey(const Axiom& axiom);
	// Ci, in order, as kernel trees
	std::vector<Tree> classList(const std::vector<ExprId>& args, size_t from = 0);
	// tells a concept or individual list through the kernel's list protocol;
	// TELL is the closing call (processDisjoint, equalConcepts...)
	template <class Tell>
	void tellList(std::vector<Tree> members, Tell tell, const char* what);
	Tree property(ExprId id);  // object or data property, by its node kind
	bool isDataProperty(ExprId id) const;
	Tree propertyChain(const Expr& chain);
	Tree nominal(const std::vector<ExprId>& individuals);
	Tree restriction(const Expr& e);
	// the universal and the empty properties (SpecialProperties.cpp)
	enum class Special { None, Top, Bottom };
	Special specialProperty(ExprId id) const;
	/// a restriction over owl:bottom... or owl:top...; null when E has an ordinary property
	Tree specialRestriction(const Expr& e);
	/// true when AXIOM names a special property and was told (or needs nothing)
	bool tellSpecialPropertyAxiom(const Axiom& axiom);
	Tree dataRestriction(const Expr& e);
	Tree namedDatatype(const std::string& iri);
	Tree datatypeRestriction(const Expr& e);
	void failed(bool kernelFailed, const char* what);
	/// datatypes whose definitions are being translated: a cycle is refused
	std::set<std::string> definingNow_;
};

}  // namespace owl
