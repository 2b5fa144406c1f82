// The universal and the empty properties: owl:topObjectProperty relates
// every pair of individuals, owl:topDataProperty every individual to every
// data value, and the two bottom properties relate nothing. The kernel has
// the universal object role; everything else about them follows from their
// meaning here, before the kernel sees it:
//   on the empty property, some/has-value/self/at-least n >= 1 are nothing
//   and all/at-most are everything; an assertion of it has no model; a
//   property below it is empty; axioms that only constrain it say nothing;
//   on the universal property, has-value and self hold everywhere, and a
//   negated assertion has no model.
// What OWL 2 DL allows but the kernel cannot express (number restrictions
// over the universal property, a universal data property over a range that
// is not rdfs:Literal, a property above the universal one) is refused.
#include "Kernel.h"
#include "MappingTranslator.h"

namespace owl {

namespace {

const ReasoningKernel* const unused = nullptr;

Tree top() { return Tree(ReasoningKernel::Top()); }
Tree bottom() { return Tree(ReasoningKernel::Bottom()); }

}  // namespace

KernelMapping::Translator::Special KernelMapping::Translator::specialProperty(ExprId id) const {
	// the inverse of the universal or the empty property is itself
	while (expr(id).kind == ExprKind::ObjectInverseOf)
		id = expr(id).args[0];
	const Expr& e = expr(id);
	if (e.kind != ExprKind::ObjectProperty && e.kind != ExprKind::DataProperty)
		return Special::None;
	const std::string& iri = iriOf(e);
	if (iri == vocab::topObjectProperty || iri == vocab::topDataProperty || mapping_.isUniversalProperty(iri))
		return Special::Top;
	if (iri == vocab::bottomObjectProperty || iri == vocab::bottomDataProperty)
		return Special::Bottom;
	return Special::None;
}

Tree KernelMapping::Translator::specialRestriction(const Expr& e) {
	const Special which = specialProperty(e.args[0]);
	if (which == Special::None)
		return nullptr;
	const bool data = expr(e.args[0]).kind == ExprKind::DataProperty;
	if (which == Special::Bottom) {
		switch (e.kind) {
		case ExprKind::ObjectAllValuesFrom:
		case ExprKind::DataAllValuesFrom:
		case ExprKind::ObjectMaxCardinality:
		case ExprKind::DataMaxCardinality:
			return top();
		case ExprKind::ObjectMinCardinality:
		case ExprKind::DataMinCardinality:
		case ExprKind::ObjectExactCardinality:
		case ExprKind::DataExactCardinality:
			return e.cardinality == 0 ? top() : bottom();
		default:  // some, has-value, self
			return bottom();
		}
	}
	// the universal property
	switch (e.kind) {
	case ExprKind::ObjectHasValue:  // every element is related to the individual
	case ExprKind::ObjectHasSelf:   // and to itself
	case ExprKind::DataHasValue:    // and to every data value
		return top();
	case ExprKind::ObjectSomeValuesFrom:
	case ExprKind::ObjectAllValuesFrom: {
		Tree c = classExpr(e.args[1]);
		return Tree(ReasoningKernel::ComplexExpression(e.kind == ExprKind::ObjectSomeValuesFrom ? EXISTS : FORALL, 0,
		                                               new DLTree(TLexeme(UROLE)), c.release()));
	}
	default:
		break;
	}
	if (isCardinality(e.kind))
		throw Unexpressible{std::string("number restrictions over ")
		                    + (data ? "owl:topDataProperty" : "owl:topObjectProperty") + " are not supported"};
	// some or all data values of every element: only the whole data domain is sure
	const Expr& range = expr(e.args.back());
	if (range.kind == ExprKind::Datatype && iriOf(range) == vocab::rdfsLiteral)
		return top();
	throw Unexpressible{"owl:topDataProperty over a data range other than rdfs:Literal is not supported"};
}

bool KernelMapping::Translator::tellSpecialPropertyAxiom(const Axiom& axiom) {
	auto special = [&](size_t i) {
		const Expr& e = expr(axiom.args[i]);
		return e.kind == ExprKind::ObjectPropertyChain ? Special::None : specialProperty(axiom.args[i]);
	};
	auto noModel = [&] { failed(kernel_.impliesConcepts(top().release(), bottom().release()), "the axiom"); };
	auto makeEmpty = [&](ExprId p) {  // P relates nothing: nothing has a P-successor
		// a chain P1 o .. o Pn relates nothing: no element starts such a path,
		// all P1 ... all Pn nothing
		const Expr& e = expr(p);
		const bool chain = e.kind == ExprKind::ObjectPropertyChain;
		const std::vector<ExprId> steps = chain ? e.args : std::vector<ExprId>{p};
		Tree none(ReasoningKernel::Bottom());
		for (size_t i = steps.size(); i-- > 0;) {
			Tree r = chain ? objectProperty(steps[i]) : property(steps[i]);
			none.reset(ReasoningKernel::ComplexExpression(FORALL, 0, r.release(), none.release()));
		}
		failed(kernel_.impliesConcepts(top().release(), none.release()), "the empty property");
	};
	// a chain through the empty property relates nothing
	auto emptyChain = [&](ExprId p) {
		const Expr& e = expr(p);
		if (e.kind != ExprKind::ObjectPropertyChain)
			return false;
		for (ExprId member : e.args)
			if (specialProperty(member) == Special::Bottom)
				return true;
		return false;
	};
	switch (axiom.kind) {
	case AxiomKind::ObjectPropertyAssertion:
	case AxiomKind::DataPropertyAssertion:
		if (special(0) == Special::Bottom)
			noModel();
		return special(0) != Special::None;
	case AxiomKind::NegativeObjectPropertyAssertion:
	case AxiomKind::NegativeDataPropertyAssertion:
		if (special(0) == Special::Top)
			noModel();
		return special(0) != Special::None;
	case AxiomKind::SubObjectPropertyOf:
	case AxiomKind::SubDataPropertyOf:
		if (special(1) == Special::Top || special(0) == Special::Bottom || emptyChain(axiom.args[0]))
			return true;  // true of every property
		if (special(1) == Special::Bottom) {
			makeEmpty(axiom.args[0]);
			return true;
		}
		if (special(0) == Special::Top)
			throw Unexpressible{"a property above the universal property is not supported"};
		if (expr(axiom.args[0]).kind == ExprKind::ObjectPropertyChain)
			for (ExprId member : expr(axiom.args[0]).args)
				if (specialProperty(member) == Special::Top)
					throw Unexpressible{"a property chain through the universal property is not supported"};
		return false;
	case AxiomKind::EquivalentObjectProperties:
	case AxiomKind::EquivalentDataProperties:
	case AxiomKind::DisjointObjectProperties:
	case AxiomKind::DisjointDataProperties:
	case AxiomKind::InverseObjectProperties: {
		bool any = false, bottomMember = false, topMember = false;
		for (size_t i = 0; i < axiom.args.size(); ++i) {
			any = any || special(i) != Special::None;
			bottomMember = bottomMember || special(i) == Special::Bottom;
			topMember = topMember || special(i) == Special::Top;
		}
		if (!any)
			return false;
		const bool disjoint = axiom.kind == AxiomKind::DisjointObjectProperties
		                      || axiom.kind == AxiomKind::DisjointDataProperties;
		if (disjoint && !topMember)
			return true;  // the empty property is disjoint with every property
		if (disjoint) {
			// the universal property relates every pair (of an element and a
			// value): a property disjoint with it relates nothing, and the
			// universal property is not disjoint with itself
			size_t tops = 0;
			for (size_t i = 0; i < axiom.args.size(); ++i)
				if (special(i) == Special::Top)
					++tops;
			if (tops > 1) {
				noModel();
				return true;
			}
			for (size_t i = 0; i < axiom.args.size(); ++i)
				if (special(i) == Special::None)
					makeEmpty(axiom.args[i]);
			return true;
		}
		if (!disjoint && bottomMember && !topMember) {
			for (size_t i = 0; i < axiom.args.size(); ++i)
				if (special(i) == Special::None)
					makeEmpty(axiom.args[i]);
			return true;
		}
		if (!disjoint && topMember) {
			bool allTop = true;
			for (size_t i = 0; i < axiom.args.size(); ++i)
				allTop = allTop && special(i) == Special::Top;
			if (allTop)
				return true;  // the universal property is its own inverse
			if (!bottomMember)
				throw Unexpressible{"the universal property in a property equivalence or inverse is not supported"};
			noModel();  // the universal property relates every element to itself
			return true;
		}
		throw Unexpressible{"the universal property in a property equivalence or inverse is not supported"};
	}
	case AxiomKind::ObjectPropertyDomain:
	case AxiomKind::DataPropertyDomain:
	case AxiomKind::ObjectPropertyRange:
		if (special(0) == Special::Bottom)
			return true;
		if (special(0) == Special::Top) {  // every element is in it
			failed(kernel_.impliesConcepts(top().release(), classExpr(axiom.args[1]).release()), "the domain");
			return true;
		}
		return false;
	case AxiomKind::DataPropertyRange:
		if (special(0) == Special::Bottom)
			return true;
		if (special(0) == Special::Top)
			throw Unexpressible{"a range of owl:topDataProperty is not supported"};
		return false;
	case AxiomKind::FunctionalObjectProperty:
	case AxiomKind::InverseFunctionalObjectProperty:
	case AxiomKind::FunctionalDataProperty:
		if (special(0) == Special::Top)
			throw Unexpressible{"a functional universal property is not supported"};
		return special(0) == Special::Bottom;
	case AxiomKind::ReflexiveObjectProperty:
		if (special(0) == Special::Bottom)
			noModel();  // every element would be related to itself
		return special(0) != Special::None;
	case AxiomKind::IrreflexiveObjectProperty:
	case AxiomKind::AsymmetricObjectProperty:
		if (special(0) == Special::Top)
			noModel();  // the universal property relates each element to itself
		return special(0) != Special::None;
	case AxiomKind::SymmetricObjectProperty:
	case AxiomKind::TransitiveObjectProperty:
		return special(0) != Special::None;  // both properties have them already
	default:
		return false;
	}
}

}  // namespace owl
