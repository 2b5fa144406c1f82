// Data ranges, literals and data restrictions into the kernel's datatype
// registry, which holds the whole datatype map: every datatype is a set of
// values, a literal names one value (or none when its text is outside the
// lexical space), and unions, complements and enumerations are boolean
// combinations the data reasoner computes exactly. A datatype defined by a
// DatatypeDefinition axiom stands for its definition.
#include "DataTypeCenter.h"
#include "DatatypeMap.h"
#include "Kernel.h"
#include "MappingTranslator.h"

namespace owl {

// ---------------------------------------------------------------- data ranges

Tree KernelMapping::Translator::namedDatatype(const std::string& iri) {
	// Every data value belongs to rdfs:Literal, so it maps to Top and needs no registry entry.
	if (iri == vocab::rdfsLiteral)
		return Tree(ReasoningKernel::Top());
	if (!datatypeMap::isBuiltIn(iri)) {
		// a datatype of the ontology's own: its definition, which may not
		// mention the datatype itself (definitions are acyclic)
		for (const Axiom& axiom : ontology_.axioms()) {
			if (axiom.kind != AxiomKind::DatatypeDefinition || iriOf(expr(axiom.args[0])) != iri)
				continue;
			// definingNow_ holds the datatypes being expanded in the current chain of calls. With
			// A defined by B and B by A, the second visit to A finds its name here and throws
			// instead of recursing without end. The throw stands outside the try, so the entry
			// stays for the outer call that inserted it.
			if (!definingNow_.insert(iri).second)
				throw Unexpressible{"datatype <" + iri + "> is defined through itself"};
			try {
				Tree body = dataRange(axiom.args[1]);
				definingNow_.erase(iri);
				return body;
			} catch (...) {
				// The entry has to go on failure too, or a later use of the same datatype would be
				// reported as circular.
				definingNow_.erase(iri);
				throw;
			}
		}
		throw Unexpressible{"datatype <" + iri + "> is neither in the datatype map nor defined"};
	}
	DataTypeCenter* center = kernel_.getDataTypeCenter();
	TDataType* type = center->getBuiltInDataTypeEntry(iri);
	if (!type->getType()->getValues())
		throw Unexpressible{"datatype <" + iri + "> as a data range is not supported yet (only its literals are)"};
	return Tree(center->getBuiltInDataType(iri));
}

// The arguments are the datatype followed by pairs of facet and value: with five arguments the
// facets stand at 1 and 3. Each pair is applied to the same result expression, which restrictBy
// changes in place.
Tree KernelMapping::Translator::datatypeRestriction(const Expr& e) {
	const std::string& iri = iriOf(expr(e.args[0]));
	if (!datatypeMap::isBuiltIn(iri) || iri == vocab::rdfsLiteral)
		throw Unexpressible{"facets restrict datatypes of the datatype map only, not <" + iri + ">"};
	DataTypeCenter* center = kernel_.getDataTypeCenter();
	Tree type = namedDatatype(iri);
	Tree result(center->getDataExpr(type.get()));
	for (size_t i = 1; i + 1 < e.args.size(); i += 2) {
		const std::string& facet = iriOf(expr(e.args[i]));
		Tree value = literal(e.args[i + 1]);
		try {
			center->restrictBy(result.get(), facet, value.get());
		} catch (const EKerrow& error) {
			// A refusal by the kernel becomes Unexpressible, the same error the other unsupported
			// constructs here raise.
			throw Unexpressible{error.what()};
		}
	}
	return result;
}

Tree KernelMapping::Translator::dataRange(ExprId id) {
	const Expr& e = expr(id);
	switch (e.kind) {
	case ExprKind::Datatype:
		return namedDatatype(iriOf(e));
	case ExprKind::DataUnionOf:
	case ExprKind::DataOneOf:
	case ExprKind::DataIntersectionOf: {
		const bool conj = e.kind == ExprKind::DataIntersectionOf;
		Tree result;
		for (ExprId arg : e.args) {
			Tree next = e.kind == ExprKind::DataOneOf ? literal(arg) : dataRange(arg);
			// Operands are folded from the left, each new node taking over both trees: a union of
			// a, b and c becomes OR(OR(a, b), c). The first operand is taken as it is, so a single
			// one adds no node.
			result.reset(result ? ReasoningKernel::SimpleExpression(conj ? AND : OR, result.release(), next.release())
			                    : next.release());
		}
		if (!result)  // no value at all, or all of them
			return Tree(conj ? ReasoningKernel::Top() : ReasoningKernel::Bottom());
		return result;
	}
	case ExprKind::DataComplementOf:
		return Tree(createSNFNot(dataRange(e.args[0]).release()));
	case ExprKind::DatatypeRestriction:
		return datatypeRestriction(e);
	default:
		throw Unexpressible{std::string(exprKindName(e.kind)) + " is not a data range"};
	}
}

// ---------------------------------------------------------------- literals

Tree KernelMapping::Translator::literal(ExprId id) {
	const Expr& e = expr(id);
	if (e.kind != ExprKind::Literal)
		throw Unexpressible{std::string(exprKindName(e.kind)) + " is not a literal"};
	std::string datatype = iriOf(e);
	std::string text = e.text;
	// The text "chat" with tag "fr" becomes "chat@fr"; an empty tag still leaves the final "@".
	// The datatype has to be replaced before the check below, which then looks up
	// rdf:PlainLiteral.
	if (!e.lang.empty() || datatype == vocab::langString) {
		// a language-tagged string is rdf:PlainLiteral's "text@tag"
		text += "@" + e.lang;
		datatype = vocab::plainLiteral;
	}
	if (!datatypeMap::isBuiltIn(datatype) || datatype == vocab::rdfsLiteral)
		throw Unexpressible{"literals of datatype <" + datatype + "> are not supported (not in the datatype map)"};
	DataTypeCenter* center = kernel_.getDataTypeCenter();
	Tree type(center->getBuiltInDataType(datatype));
	Tree value(center->getDataValue(text, type.get()));
	// A missing value means the text is outside the datatype's lexical space, such as "abc" for
	// xsd:integer. This raises a type of its own, so a caller can tell a literal that names
	// nothing from a construct that cannot be mapped.
	if (!DataTypeCenter::unwrap(value.get())->getValue())
		throw IllTypedLiteral{};
	return value;
}

// ---------------------------------------------------------------- data restrictions

Tree KernelMapping::Translator::dataRestriction(const Expr& e) {
	// The special cases get the first look; a null tree means that the ordinary translation below
	// applies.
	if (Tree special = specialRestriction(e))
		return special;
	if (e.kind == ExprKind::DataHasValue) {
		Tree r = dataProperty(e.args[0]);
		Tree v = literal(e.args[1]);
		// Having the value v is the same as having some value in the range that holds only v.
		return Tree(ReasoningKernel::ComplexExpression(EXISTS, 0, r.release(), v.release()));
	}
	const bool quantifier = e.kind == ExprKind::DataSomeValuesFrom || e.kind == ExprKind::DataAllValuesFrom;
	// With more than one property, args[1] would be a property and not the data range that the
	// code below takes it for.
	if (quantifier && e.args.size() != 2)
		throw Unexpressible{"restrictions over several data properties are not supported yet"};
	// Both trees are complete and owned before either is released, so r is still freed when
	// dataRange throws.
	Tree r = dataProperty(e.args[0]);
	// A cardinality without a range counts all values, hence Top. The negation of a functional
	// data property relies on this: it asks for at least 2 values and gives the property alone.
	Tree d = e.args.size() > 1 ? dataRange(e.args[1]) : Tree(ReasoningKernel::Top());
	switch (e.kind) {
	case ExprKind::DataSomeValuesFrom:
		return Tree(ReasoningKernel::ComplexExpression(EXISTS, 0, r.release(), d.release()));
	case ExprKind::DataAllValuesFrom:
		return Tree(ReasoningKernel::ComplexExpression(FORALL, 0, r.release(), d.release()));
	case ExprKind::DataMinCardinality:
		return Tree(ReasoningKernel::ComplexExpression(GE, e.cardinality, r.release(), d.release()));
	case ExprKind::DataMaxCardinality:
		return Tree(ReasoningKernel::ComplexExpression(LE, e.cardinality, r.release(), d.release()));
	default:
		return Tree(ReasoningKernel::Cardinality(e.cardinality, r.release(), d.release()));
	}
}

}  // namespace owl
