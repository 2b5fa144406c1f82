// Triples to axioms, in reading order. A triple's predicate says which axiom
// it makes; rdf:type triples give declarations, property characteristics, the
// n-ary and negative assertion forms and class assertions. Triples about
// nodes that stand for something else (reified axioms, n-ary axioms, rules,
// the ontology header) make no axioms of their own.
#include "RdfMapping.h"

#include <sstream>

#include "RdfMapper.h"
#include "RdfParser.h"

namespace owl::rdf {

// The per-node vectors are sized here and later indexed by NodeId without a check, so the graph
// must have all its nodes by now. An ontology that already holds expressions and counts 12 IRIs
// gives the prefix "_:d12.".
Mapper::Mapper(const Graph& graph, const std::string& source, Ontology& into)
    : graph_(graph), v_(graph), source_(source), ont_(into),
      types_(graph.nodeCount(), 0), consumed_(graph.nodeCount(), 0), listMark_(graph.nodeCount(), 0),
      blankPrefix_(into.exprCount() == 0 ? "_:" : "_:d" + std::to_string(into.iriCount()) + ".") {}

std::string Mapper::describe(NodeId n) const {
	if (n >= graph_.nodeCount())
		return "a missing node";
	const Node& node = graph_.node(n);
	switch (node.kind) {
	case NodeKind::Iri: return "<" + std::string(node.text) + ">";
	case NodeKind::Blank: return "_:" + std::string(node.text);
	case NodeKind::Literal: return "\"" + std::string(node.text) + "\"";
	}
	return "?";
}

// The line of the first triple about the node. A node that is no triple's subject, such as a
// literal, gets the line of the axiom being made, which is why axiomFrom sets pos_ before it reads
// anything.
uint32_t Mapper::lineOf(NodeId n) const {
	auto about = graph_.aboutSubject(n);
	return about.empty() ? pos_.line : graph_.triples()[about[0]].line;
}

void Mapper::fail(NodeId at, const std::string& message) const {
	throw ReadError(source_, SourcePos{lineOf(at), 0}, message);
}

// The axioms of this file pass through here and are stamped with pos_ and annotated_, so both must
// already describe the current triple. Degenerate forms are dropped or rewritten first, which lets
// callers pass lists of whatever length they read.
void Mapper::add(AxiomKind kind, std::vector<ExprId> args, uint32_t keyObjects) {
	switch (kind) {
	case AxiomKind::EquivalentClasses:
	case AxiomKind::DisjointClasses:
	case AxiomKind::EquivalentObjectProperties:
	case AxiomKind::DisjointObjectProperties:
	case AxiomKind::EquivalentDataProperties:
	case AxiomKind::DisjointDataProperties:
	case AxiomKind::SameIndividual:
	case AxiomKind::DifferentIndividuals:
		// This counts arguments, not distinct ones: two equal arguments pass.
		if (args.size() < 2)
			return;  // of one member (or none) they say nothing
		break;
	// args[0] is the class being defined, so the size is one more than the number of members: {A,
	// B} becomes EquivalentClasses(A, B), and {A} alone equates A with vocab::nothing.
	case AxiomKind::DisjointUnion:
		// a union of one is that class, of none the empty class
		if (args.size() == 2)
			return add(AxiomKind::EquivalentClasses, std::move(args));
		if (args.size() == 1)
			return add(AxiomKind::EquivalentClasses, {args[0], ont_.entity(ExprKind::Class, vocab::nothing)});
		break;
	default:
		break;
	}
	Axiom axiom{};
	axiom.kind = kind;
	axiom.args = std::move(args);
	axiom.pos = pos_;
	axiom.annotated = annotated_;
	axiom.keyObjectCount = keyObjects;
	ont_.addAxiom(std::move(axiom));
}

// The first ontology IRI that no owl:imports triple points at names the ontology. A name set by an
// earlier document is kept, and the version IRI is taken only together with the name.
void Mapper::readHeader() {
	for (uint32_t i : graph_.withPredicate(v_.rdf_type)) {
		const Triple& t = graph_.triples()[i];
		if (t.o != v_.owl_Ontology)
			continue;
		// Marked even when the node does not give the name: its other triples then make no axioms,
		// and the imports loop below uses the mark to recognise a header.
		consumed_[t.s] = 1;
		// the document's own ontology, not one it names as imported
		if (ont_.ontologyIri.empty() && graph_.isIri(t.s)) {
			bool imported = false;
			for (uint32_t j : graph_.withPredicate(v_.owl_imports))
				imported |= graph_.triples()[j].o == t.s;
			if (!imported) {
				ont_.ontologyIri = graph_.node(t.s).text;
				if (NodeId version = graph_.object(t.s, v_.owl_versionIRI); graph_.isIri(version))
					ont_.versionIri = graph_.node(version).text;
			}
		}
	}
	for (uint32_t i : graph_.withPredicate(v_.owl_imports)) {
		const Triple& t = graph_.triples()[i];
		if (consumed_[t.s] && graph_.isIri(t.o))
			ont_.imports.emplace_back(graph_.node(t.o).text);
	}
}

// The mark has two strengths. With 1 a node's rdf:type triples still reach typeAxiom, which makes
// the n-ary axiom from them; with 2 its triples are all skipped by axiomFrom.
void Mapper::markConsumed() {
	for (uint32_t i : graph_.withPredicate(v_.rdf_type)) {
		const Triple& t = graph_.triples()[i];
		if (t.o == v_.owl_Axiom || t.o == v_.owl_Annotation || t.o == v_.owl_NegativePropertyAssertion ||
		    t.o == v_.owl_AllDisjointClasses || t.o == v_.owl_AllDisjointProperties || t.o == v_.owl_AllDifferent)
			consumed_[t.s] = 1;
	}
	// a rule's body, head, atoms and variables are the rule's alone
	std::vector<NodeId> rules;
	for (uint32_t i : graph_.withPredicate(v_.rdf_type))
		if (graph_.triples()[i].o == v_.swrl_Imp)
			rules.push_back(graph_.triples()[i].s);
	// Walks from the rules through blank nodes only, so an IRI used in an atom keeps its own
	// axioms. The value 2 doubles as the visited mark, which ends the walk on cyclic data.
	std::vector<NodeId> work = rules;
	while (!work.empty()) {
		NodeId n = work.back();
		work.pop_back();
		if (consumed_[n] == 2)
			continue;
		consumed_[n] = 2;
		for (uint32_t i : graph_.aboutSubject(n)) {
			NodeId o = graph_.triples()[i].o;
			if (graph_.isBlank(o) && consumed_[o] != 2)
				work.push_back(o);
		}
	}
	// Lowered only after the whole walk, since a rule reached from another rule would otherwise be
	// set back to 2.
	for (NodeId rule : rules)
		consumed_[rule] = 1;  // its rdf:type triple makes the one Rule axiom
}

// Pairs each reified axiom with its main triple. If triple 7 says A rdfs:subClassOf B and a node x
// reifies the same three terms, 7 goes into annotatedTriples_ and run() makes that axiom as
// annotated; the triples of x make none.
void Mapper::markReified() {
	for (uint32_t i : graph_.withPredicate(v_.owl_annotatedSource)) {
		NodeId x = graph_.triples()[i].s;
		NodeId s = graph_.triples()[i].o;
		NodeId p = graph_.object(x, v_.owl_annotatedProperty);
		NodeId o = graph_.object(x, v_.owl_annotatedTarget);
		// This also catches a reification that has no owl:Axiom type. A 2 is kept, so that a node
		// inside a rule stays silent.
		consumed_[x] = consumed_[x] ? consumed_[x] : 1;
		if (p == noNode || o == noNode)
			fail(x, "the reified axiom " + describe(x) + " lacks owl:annotatedProperty or owl:annotatedTarget");
		bool found = false;
		for (uint32_t j : graph_.aboutSubject(s)) {
			const Triple& t = graph_.triples()[j];
			if (t.p == p && t.o == o) {
				annotatedTriples_.insert(j);
				found = true;
			}
		}
		// the axiom is stated by its reification alone: it still counts, once
		if (!found)
			reifiedOnly_.push_back(Triple{s, p, o, graph_.triples()[i].line});
	}
}

// The marks must be complete before the first axiomFrom call, because a node's triples may be read
// before the rdf:type triple that tells what the node stands for. Axioms come out in reading
// order, followed by those stated by reification alone.
void Mapper::run() {
	presetBuiltins();
	readDeclarations();
	readHeader();
	markConsumed();
	markReified();
	inferTypes();
	const auto& triples = graph_.triples();
	for (uint32_t i = 0; i < triples.size(); ++i)
		axiomFrom(triples[i], annotatedTriples_.count(i) != 0);
	std::unordered_set<uint64_t> done;
	for (const Triple& t : reifiedOnly_)
		if (done.insert((uint64_t(t.s) << 32) ^ (uint64_t(t.p) << 16) ^ t.o).second)
			axiomFrom(t, true);
}

// Makes the axioms of one triple. The tests run from special to general: consumed subjects, then
// predicates with a fixed meaning, then the rest of the reserved vocabulary, and what is left is
// an assertion or annotation. Moving the last step up would turn structural triples into
// annotations.
void Mapper::axiomFrom(const Triple& t, bool annotated) {
	pos_ = SourcePos{t.line, 0};
	annotated_ = annotated;
	const NodeId s = t.s, p = t.p, o = t.o;
	if (consumed_[s]) {
		// an n-ary axiom or negative assertion is made once, from its type
		if (consumed_[s] == 1 && p == v_.rdf_type)
			typeAxiom(t);
		return;
	}
	if (p == v_.rdf_type)
		return typeAxiom(t);
	if (p == v_.rdfs_subClassOf)
		return add(AxiomKind::SubClassOf, {expr(s, Ctx::Class), expr(o, Ctx::Class)});
	if (p == v_.owl_equivalentClass) {
		// One side known as a data range is enough. The defined datatype must be an IRI and goes
		// first, so a blank node x equivalent to the datatype D still gives DatatypeDefinition(D,
		// x).
		if (dataLike(s) || dataLike(o)) {
			if (graph_.isIri(s))
				return add(AxiomKind::DatatypeDefinition, {expr(s, Ctx::DataRange), expr(o, Ctx::DataRange)});
			if (graph_.isIri(o))
				return add(AxiomKind::DatatypeDefinition, {expr(o, Ctx::DataRange), expr(s, Ctx::DataRange)});
			fail(s, "owl:equivalentClass between two anonymous data ranges");
		}
		return add(AxiomKind::EquivalentClasses, {expr(s, Ctx::Class), expr(o, Ctx::Class)});
	}
	if (p == v_.owl_disjointWith)
		return add(AxiomKind::DisjointClasses, {expr(s, Ctx::Class), expr(o, Ctx::Class)});
	if (p == v_.owl_disjointUnionOf) {
		std::vector<ExprId> args{expr(s, Ctx::Class)};
		for (ExprId e : exprs(list(o), Ctx::Class))
			args.push_back(e);
		return add(AxiomKind::DisjointUnion, std::move(args));
	}
	// An owl:onDataRange whose subject also has owl:onProperty is part of a restriction and is no
	// definition.
	if (p == v_.owl_intersectionOf || p == v_.owl_unionOf || p == v_.owl_complementOf || p == v_.owl_oneOf ||
	    p == v_.owl_datatypeComplementOf || p == v_.owl_dataComplementOf ||
	    (p == v_.owl_onDataRange && graph_.object(s, v_.owl_onProperty) == noNode))
		return booleanDefinition(t);
	// The arguments are flat: the class, the object properties, then the data properties, with the
	// object count marking the border. Keys d, p, q with d a data property give {class, p, q, d}
	// and a count of 2. A key not known as a data property counts as an object property.
	if (p == v_.owl_hasKey) {
		std::vector<ExprId> objects, data;
		for (NodeId key : list(o))
			if (dataProperty(key))
				data.push_back(expr(key, Ctx::DataProperty));
			else
				objects.push_back(expr(key, Ctx::ObjectProperty));
		std::vector<ExprId> args{expr(s, Ctx::Class)};
		args.insert(args.end(), objects.begin(), objects.end());
		args.insert(args.end(), data.begin(), data.end());
		return add(AxiomKind::HasKey, std::move(args), uint32_t(objects.size()));
	}
	if (p == v_.owl_sameAs)
		return add(AxiomKind::SameIndividual, {expr(s, Ctx::Individual), expr(o, Ctx::Individual)});
	if (p == v_.owl_differentFrom)
		return add(AxiomKind::DifferentIndividuals, {expr(s, Ctx::Individual), expr(o, Ctx::Individual)});
	if (p == v_.rdfs_subPropertyOf || p == v_.owl_equivalentProperty || p == v_.owl_propertyDisjointWith ||
	    p == v_.owl_disjointObjectProperties || p == v_.owl_disjointDataProperties ||
	    p == v_.owl_inverseOf || p == v_.owl_propertyChainAxiom || p == v_.rdfs_domain || p == v_.rdfs_range)
		return propertyAxiom(t);
	// A reserved predicate marked TAnnotation goes on, so that its triples become annotation
	// assertions.
	if (graph_.isIri(p) && isReserved(graph_.node(p).text) && !is(p, TAnnotation))
		return;  // the vocabulary of expressions, lists and the header: read where it is used
	assertionOrAnnotation(t);
}

void Mapper::booleanDefinition(const Triple& t) {
	// the older style: a boolean or enumeration stated directly on a named class defines it
	if (!graph_.isIri(t.s))
		return;  // a blank node: an expression, read where it is used
	// A name used as a datatype and not as a class gets its operands from decodeDataRange, which
	// reads the whole node and not just this triple's object.
	if (is(t.s, TDatatype) && !is(t.s, TClass)) {
		Shape shape = decodeDataRange(t.s);
		std::vector<ExprId> args;
		for (const Operand& op : shape.ops)
			args.push_back(expr(op.node, op.ctx));
		return add(AxiomKind::DatatypeDefinition, {expr(t.s, Ctx::DataRange), combine(shape.kind, std::move(args))});
	}
	// Each such triple makes its own axiom: A owl:unionOf (B C) gives EquivalentClasses(A,
	// ObjectUnionOf(B, C)). owl:complementOf takes a single class, so no list is read for it. The
	// data-range predicates end in the last branch and make nothing for a name that is not a
	// datatype.
	ExprId defined;
	if (t.p == v_.owl_intersectionOf)
		defined = combine(ExprKind::ObjectIntersectionOf, exprs(list(t.o), Ctx::Class));
	else if (t.p == v_.owl_unionOf)
		defined = combine(ExprKind::ObjectUnionOf, exprs(list(t.o), Ctx::Class));
	else if (t.p == v_.owl_complementOf)
		defined = ont_.node(ExprKind::ObjectComplementOf, {expr(t.o, Ctx::Class)});
	else if (t.p == v_.owl_oneOf)
		defined = combine(ExprKind::ObjectOneOf, exprs(list(t.o), Ctx::Individual));
	else
		return;
	add(AxiomKind::EquivalentClasses, {expr(t.s, Ctx::Class), defined});
}

void Mapper::propertyAxiom(const Triple& t) {
	const NodeId s = t.s, p = t.p, o = t.o;
	// An rdf:first on the subject shows that it is a list. Both forms give the same axiom: r
	// owl:propertyChainAxiom (p q), and the list (p q) as rdfs:subPropertyOf r.
	if (p == v_.owl_propertyChainAxiom || (p == v_.rdfs_subPropertyOf && graph_.object(s, v_.rdf_first) != noNode)) {
		// the older chain form has the list itself as the sub-property
		const bool older = p == v_.rdfs_subPropertyOf;
		std::vector<ExprId> steps = exprs(list(older ? s : o), Ctx::ObjectProperty);
		ExprId super = expr(older ? o : s, Ctx::ObjectProperty);
		if (steps.empty())
			fail(older ? s : o, "an empty property chain");
		// A chain of one step is that property itself, so it becomes a plain sub-property axiom.
		ExprId sub = steps.size() == 1 ? steps[0] : ont_.node(ExprKind::ObjectPropertyChain, std::move(steps));
		return add(AxiomKind::SubObjectPropertyOf, {sub, super});
	}
	if (p == v_.owl_inverseOf) {
		if (!graph_.isIri(s))
			return;  // an inverse property expression, read where it is used
		return add(AxiomKind::InverseObjectProperties, {expr(s, Ctx::ObjectProperty), expr(o, Ctx::ObjectProperty)});
	}
	// A property that is also used as an object or data property is treated as one of those here,
	// not as an annotation property.
	const bool annotation = is(s, TAnnotation) && !is(s, TObject | TData);
	// The object may settle the kind too: an untyped p below a data property q gives
	// SubDataPropertyOf(p, q). For domain and range the object is no property, so only the subject
	// counts.
	const bool data = dataProperty(s) || (p != v_.rdfs_domain && p != v_.rdfs_range && dataProperty(o));
	if (annotation) {
		ExprId property = ont_.entity(ExprKind::AnnotationProperty, graph_.node(s).text);
		if (p == v_.rdfs_subPropertyOf)
			return add(AxiomKind::SubAnnotationPropertyOf,
			           {property, ont_.entity(ExprKind::AnnotationProperty, graph_.node(o).text)});
		if (p == v_.rdfs_domain)
			return add(AxiomKind::AnnotationPropertyDomain, {property, expr(o, Ctx::IriNode)});
		if (p == v_.rdfs_range)
			return add(AxiomKind::AnnotationPropertyRange, {property, expr(o, Ctx::IriNode)});
		return;  // equivalent or disjoint annotation properties do not exist
	}
	// A property that nothing shows to be a data property is read as an object property. The range
	// below follows the same choice: a data range for data, a class otherwise.
	const Ctx pc = data ? Ctx::DataProperty : Ctx::ObjectProperty;
	if (p == v_.rdfs_subPropertyOf)
		return add(data ? AxiomKind::SubDataPropertyOf : AxiomKind::SubObjectPropertyOf, {expr(s, pc), expr(o, pc)});
	if (p == v_.owl_equivalentProperty)
		return add(data ? AxiomKind::EquivalentDataProperties : AxiomKind::EquivalentObjectProperties,
		           {expr(s, pc), expr(o, pc)});
	if (p == v_.owl_propertyDisjointWith || p == v_.owl_disjointObjectProperties || p == v_.owl_disjointDataProperties)
		return add(data ? AxiomKind::DisjointDataProperties : AxiomKind::DisjointObjectProperties,
		           {expr(s, pc), expr(o, pc)});
	if (p == v_.rdfs_domain)
		return add(data ? AxiomKind::DataPropertyDomain : AxiomKind::ObjectPropertyDomain,
		           {expr(s, pc), expr(o, Ctx::Class)});
	if (p == v_.rdfs_range)
		return add(data ? AxiomKind::DataPropertyRange : AxiomKind::ObjectPropertyRange,
		           {expr(s, pc), expr(o, data ? Ctx::DataRange : Ctx::Class)});
}

// Made from the rdf:type triple of the assertion node; the parts are looked up by predicate, so
// their order in the document does not matter.
void Mapper::negativeAssertion(NodeId n) {
	NodeId source = graph_.object(n, v_.owl_sourceIndividual);
	NodeId property = graph_.object(n, v_.owl_assertionProperty);
	NodeId target = graph_.object(n, v_.owl_targetIndividual);
	NodeId value = graph_.object(n, v_.owl_targetValue);
	// The last test is true when both targets are missing or both are present, so exactly one of
	// them gets past it.
	if (source == noNode || property == noNode || (target == noNode) == (value == noNode))
		fail(n, "the negative property assertion " + describe(n) +
		            " needs owl:sourceIndividual, owl:assertionProperty and one target");
	if (value != noNode)
		return add(AxiomKind::NegativeDataPropertyAssertion,
		           {expr(property, Ctx::DataProperty), expr(source, Ctx::Individual), expr(value, Ctx::Literal)});
	add(AxiomKind::NegativeObjectPropertyAssertion,
	    {expr(property, Ctx::ObjectProperty), expr(source, Ctx::Individual), expr(target, Ctx::Individual)});
}

// Called for the rdf:type triples of ordinary nodes and of nodes marked 1. The object is compared
// with the known types from the top, and the first match decides; what matches none is a class
// assertion or is skipped.
void Mapper::typeAxiom(const Triple& t) {
	const NodeId s = t.s, o = t.o;
	struct Declared {
		NodeId type;
		ExprKind kind;
	};
	const Declared declared[] = {
	    {v_.owl_Class, ExprKind::Class},
	    {v_.rdfs_Class, ExprKind::Class},
	    {v_.rdfs_Datatype, ExprKind::Datatype},
	    {v_.owl_ObjectProperty, ExprKind::ObjectProperty},
	    {v_.owl_DatatypeProperty, ExprKind::DataProperty},
	    {v_.owl_AnnotationProperty, ExprKind::AnnotationProperty},
	    {v_.owl_NamedIndividual, ExprKind::NamedIndividual},
	};
	for (const Declared& d : declared)
		if (o == d.type) {
			// A blank node typed as a class, datatype or property is an expression and declares
			// nothing, yet the search still ends here so that it does not become a class
			// assertion.
			if (graph_.isIri(s))
				add(AxiomKind::Declaration, {ont_.entity(d.kind, graph_.node(s).text)});
			return;
		}
	struct Characteristic {
		NodeId type;
		AxiomKind object, data;
	};
	// Declaration in the last column means that the characteristic has no data form; the object
	// kind is then used without asking what the property is.
	const Characteristic characteristics[] = {
	    {v_.owl_FunctionalProperty, AxiomKind::FunctionalObjectProperty, AxiomKind::FunctionalDataProperty},
	    {v_.owl_InverseFunctionalProperty, AxiomKind::InverseFunctionalObjectProperty, AxiomKind::Declaration},
	    {v_.owl_TransitiveProperty, AxiomKind::TransitiveObjectProperty, AxiomKind::Declaration},
	    {v_.owl_SymmetricProperty, AxiomKind::SymmetricObjectProperty, AxiomKind::Declaration},
	    {v_.owl_AsymmetricProperty, AxiomKind::AsymmetricObjectProperty, AxiomKind::Declaration},
	    {v_.owl_AntisymmetricProperty, AxiomKind::AsymmetricObjectProperty, AxiomKind::Declaration},
	    {v_.owl_ReflexiveProperty, AxiomKind::ReflexiveObjectProperty, AxiomKind::Declaration},
	    {v_.owl_IrreflexiveProperty, AxiomKind::IrreflexiveObjectProperty, AxiomKind::Declaration},
	};
	for (const Characteristic& c : characteristics)
		if (o == c.type) {
			if (c.data != AxiomKind::Declaration && dataProperty(s))
				return add(c.data, {expr(s, Ctx::DataProperty)});
			return add(c.object, {expr(s, Ctx::ObjectProperty)});
		}
	if (o == v_.owl_AllDisjointClasses)
		return add(AxiomKind::DisjointClasses, exprs(list(graph_.object(s, v_.owl_members)), Ctx::Class));
	if (o == v_.owl_AllDisjointProperties) {
		std::vector<NodeId> members = list(graph_.object(s, v_.owl_members));
		// The first member decides for the whole list. An empty list takes the object kind, and
		// add() then drops the axiom.
		bool data = !members.empty() && dataProperty(members[0]);
		return add(data ? AxiomKind::DisjointDataProperties : AxiomKind::DisjointObjectProperties,
		           exprs(members, data ? Ctx::DataProperty : Ctx::ObjectProperty));
	}
	if (o == v_.owl_AllDifferent) {
		NodeId members = graph_.object(s, v_.owl_members);
		if (members == noNode)
			members = graph_.object(s, v_.owl_distinctMembers);
		return add(AxiomKind::DifferentIndividuals, exprs(list(members), Ctx::Individual));
	}
	if (o == v_.owl_NegativePropertyAssertion)
		return negativeAssertion(s);
	// The rule is recorded without arguments. Its triple gets here because markConsumed set the
	// rule node back to 1.
	if (o == v_.swrl_Imp)
		return add(AxiomKind::Rule, {});
	// Reification and header nodes are stopped by their mark. owl:Thing is let through although
	// reserved, so that stating it of an individual still gives a ClassAssertion, as does a blank
	// class expression.
	if (consumed_[s] || graph_.isLiteral(o) || (graph_.isIri(o) && isReserved(graph_.node(o).text) && o != v_.owl_Thing))
		return;  // the vocabulary of expressions, lists, reification and rules
	add(AxiomKind::ClassAssertion, {expr(o, Ctx::Class), expr(s, Ctx::Individual)});
}

void Mapper::assertionOrAnnotation(const Triple& t) {
	const NodeId s = t.s, p = t.p, o = t.o;
	if (graph_.isLiteral(o)) {
		// A literal becomes a data assertion unless the property is not a data property, or is
		// typed as object and annotation property as well. A pure object property with a literal
		// value therefore ends as an annotation.
		if (dataProperty(p) || (is(p, TData) && !is(p, TAnnotation)))
			return add(AxiomKind::DataPropertyAssertion,
			           {expr(p, Ctx::DataProperty), expr(s, Ctx::Individual), expr(o, Ctx::Literal)});
	} else if (is(p, TObject)) {
		return add(AxiomKind::ObjectPropertyAssertion,
		           {expr(p, Ctx::ObjectProperty), expr(s, Ctx::Individual), expr(o, Ctx::Individual)});
	}
	// The fallback for properties without a fitting type: nothing is rejected for lack of a
	// declaration.
	add(AxiomKind::AnnotationAssertion, {ont_.entity(ExprKind::AnnotationProperty, graph_.node(p).text),
	                                     expr(s, Ctx::IriNode),
	                                     graph_.isLiteral(o) ? expr(o, Ctx::Literal) : expr(o, Ctx::IriNode)});
}

// The graph must be indexed already. A Mapper serves one run, as its marks and memo belong to this
// graph.
void mapGraph(const Graph& graph, const std::string& source, Ontology& into) {
	Mapper(graph, source, into).run();
}

}  // namespace owl::rdf

namespace owl {

// Interning the facets has to come before index(), whose offsets cover just the nodes present at
// that time. A failing parse leaves `into` untouched, while a ReadError during mapping leaves the
// axioms made so far in it.
void readRdf(std::istream& in, Syntax syntax, const std::string& source, const std::string& baseIri,
             Ontology& into) {
	rdf::Graph graph;
	rdf::parseTriples(in, syntax, source, baseIri, graph);
	rdf::internLegacyFacets(graph);
	graph.index();
	// Where several documents go into one ontology the first name stays; error messages use the
	// name of the document being read.
	if (into.source.empty())
		into.source = source;
	rdf::mapGraph(graph, source, into);
}

}  // namespace owl
