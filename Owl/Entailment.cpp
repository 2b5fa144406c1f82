/*
 * Decides entailment by refutation: an axiom follows from the premise exactly when the premise
 * together with the axiom's negation has no model. negationsOf turns an axiom into small
 * ontologies, each describing one way it could fail, and consistentWith loads the premise plus one
 * of them into a new kernel. One consistent negation disproves the axiom. entailsAll does this for
 * a whole conclusion, but sets assertions about anonymous individuals aside for RollUp, since
 * these are existential and linked ones must be judged together. Forms that cannot be negated here
 * raise EntailmentNotSupported.
 */
#include "Entailment.h"

#include <functional>
#include <map>
#include <memory>

#include "Kernel.h"

namespace owl {

namespace {

// copy calls itself once per level of nesting, so this bounds the stack it uses. A node at depth
// 10000 is still copied, one at 10001 is refused.
constexpr unsigned maxCopyDepth = 10000;

// One negation: the axioms that, added to the premise, have a model exactly
// when the premise does not entail the tested axiom. Expressions are copied
// from the conclusion's arena into the negation's own.
class Negation {
public:
	// The conclusion is held by reference and must outlive this object, while the negation is
	// owned until take().
	explicit Negation(const Ontology& from) : from_(from), to_(std::make_unique<Ontology>()) {
		to_->source = from.source.empty() ? "<negation>" : from.source + " (negated)";
	}

	// Ids of the conclusion have to pass through here before they are used in the negation, which
	// has an arena of its own. Ids returned by copy, fresh or node already belong to the negation
	// and must not be copied again.
	ExprId copy(ExprId id, unsigned depth = 0) {
		if (depth > maxCopyDepth)
			throw EntailmentNotSupported("a conclusion nested too deeply");
		const Expr& e = from_.expr(id);
		switch (e.kind) {
		// An anonymous individual means "some individual", so copying it as if it were a name
		// would test a different statement.
		case ExprKind::AnonymousIndividual:
			throw EntailmentNotSupported("conclusions with anonymous individuals are not supported");
		case ExprKind::Literal:
			return to_->literal(e.text, from_.iri(e.iri), e.lang);
		case ExprKind::Class:
		case ExprKind::Datatype:
		case ExprKind::ObjectProperty:
		case ExprKind::DataProperty:
		case ExprKind::AnnotationProperty:
		case ExprKind::NamedIndividual:
		case ExprKind::Iri:
			// The IRI travels as text, because its id is known only to the conclusion's ontology.
			return to_->entity(e.kind, from_.iri(e.iri));
		default: {
			std::vector<ExprId> args;
			for (ExprId arg : e.args)
				args.push_back(copy(arg, depth + 1));
			return to_->node(e.kind, std::move(args), e.cardinality);
		}
		}
	}

	// Individuals and data properties share one counter, so no number repeats within a negation.
	// Two negations may both use x1; they never meet, as each is loaded into its own kernel.
	ExprId fresh() {
		return to_->entity(ExprKind::NamedIndividual, "urn:kerrow:entailment#x" + std::to_string(++freshCount_));
	}
	ExprId freshDataProperty() {
		return to_->entity(ExprKind::DataProperty, "urn:kerrow:entailment#p" + std::to_string(++freshCount_));
	}
	ExprId node(ExprKind kind, std::vector<ExprId> args, uint32_t n = 0) {
		return to_->node(kind, std::move(args), n);
	}
	ExprId thing() { return to_->entity(ExprKind::Class, vocab::thing); }
	ExprId literalTop() { return to_->entity(ExprKind::Datatype, vocab::rdfsLiteral); }
	ExprId notC(ExprId c) { return node(ExprKind::ObjectComplementOf, {c}); }
	ExprId andC(ExprId c, ExprId d) { return node(ExprKind::ObjectIntersectionOf, {c, d}); }

	void add(AxiomKind kind, std::vector<ExprId> args) { to_->addAxiom(kind, std::move(args)); }
	// some fresh x is an instance of C
	void instance(ExprId c) { add(AxiomKind::ClassAssertion, {c, fresh()}); }

	// Ends the use of this object: to_ is null afterwards, and the other methods that build
	// something would dereference it.
	std::unique_ptr<Ontology> take() { return std::move(to_); }

private:
	const Ontology& from_;
	std::unique_ptr<Ontology> to_;
	unsigned freshCount_ = 0;
};

using Negations = std::vector<std::unique_ptr<Ontology>>;

// Only the two kinds of named property can match, so an inverse or a chain gives false whatever it
// contains.
bool isEntity(const Ontology& o, ExprId id, std::string_view iri) {
	const Expr& e = o.expr(id);
	return (e.kind == ExprKind::ObjectProperty || e.kind == ExprKind::DataProperty) && o.iri(e.iri) == iri;
}

// C and not D together: C is not a subclass of D
std::unique_ptr<Ontology> notSubClass(const Ontology& from, ExprId c, ExprId d) {
	Negation n(from);
	// The fresh individual is the counterexample, inside C and outside D. When D is owl:Thing no
	// such individual can exist, and the test rightly finds no model.
	n.instance(n.andC(n.copy(c), n.notC(n.copy(d))));
	return n.take();
}

// R(x, y) and not S(x, y), R possibly a chain R1 o ... o Rn through fresh individuals
std::unique_ptr<Ontology> notSubProperty(const Ontology& from, ExprId r, ExprId s) {
	Negation n(from);
	const Expr& sub = from.expr(r);
	// A plain property counts as a chain of one link. For R1 o R2 the loop adds R1(x1, x2) and
	// R2(x2, x3), and the negative assertion then denies S(x1, x3).
	std::vector<ExprId> links = sub.kind == ExprKind::ObjectPropertyChain ? sub.args : std::vector<ExprId>{r};
	ExprId start = n.fresh(), at = start;
	for (ExprId link : links) {
		ExprId next = n.fresh();
		// the top property relates every pair already: its edge says nothing
		if (!isEntity(from, link, vocab::topObjectProperty))
			n.add(AxiomKind::ObjectPropertyAssertion, {n.copy(link), at, next});
		at = next;
	}
	// no pair is in the bottom property: its negative assertion says nothing
	if (!isEntity(from, s, vocab::bottomObjectProperty))
		n.add(AxiomKind::NegativeObjectPropertyAssertion, {n.copy(s), start, at});
	return n.take();
}

// Some x has a D-value that is not an E-value. No literal can name that
// value, so a fresh data property F picks it: F below D, disjoint with E,
// and x has an F-value. A model of that is one where D is not below E, and
// from such a model (x, v) F = {(x, v)} makes one of the negation.
std::unique_ptr<Ontology> notSubDataProperty(const Ontology& from, ExprId d, ExprId e) {
	Negation n(from);
	ExprId f = n.freshDataProperty();
	n.add(AxiomKind::SubDataPropertyOf, {f, n.copy(d)});
	n.add(AxiomKind::DisjointDataProperties, {f, n.copy(e)});
	n.instance(n.node(ExprKind::DataSomeValuesFrom, {f, n.literalTop()}));
	return n.take();
}

// some x has one value by D and by E: a fresh F below both, with a value at x
std::unique_ptr<Ontology> sharedDataValue(const Ontology& from, ExprId d, ExprId e) {
	Negation n(from);
	ExprId f = n.freshDataProperty();
	n.add(AxiomKind::SubDataPropertyOf, {f, n.copy(d)});
	n.add(AxiomKind::SubDataPropertyOf, {f, n.copy(e)});
	n.instance(n.node(ExprKind::DataSomeValuesFrom, {f, n.literalTop()}));
	return n.take();
}

// a pair of assertions about fresh x, y: P(x, y) plus FOLLOW(x, y)
template <class Follow>
std::unique_ptr<Ontology> withEdge(const Ontology& from, ExprId p, Follow follow) {
	Negation n(from);
	ExprId x = n.fresh(), y = n.fresh();
	ExprId prop = n.copy(p);
	n.add(AxiomKind::ObjectPropertyAssertion, {prop, x, y});
	follow(n, prop, x, y);
	return n.take();
}

// Serves the axioms that a single individual can refute. The callback gets the Negation so that
// the class it builds lives in the same ontology as the assertion made with it.
std::unique_ptr<Ontology> instanceOf(const Ontology& from, std::function<ExprId(Negation&)> make) {
	Negation n(from);
	n.instance(make(n));
	return n.take();
}

// Restates the arguments under another axiom kind. This works because a positive and a negative
// assertion list their arguments in the same order, and because "same" and "different" both take a
// pair of individuals.
std::unique_ptr<Ontology> assertion(const Ontology& from, AxiomKind kind, const std::vector<ExprId>& args) {
	Negation n(from);
	std::vector<ExprId> copied;
	for (ExprId arg : args)
		copied.push_back(n.copy(arg));
	n.add(kind, std::move(copied));
	return n.take();
}

// The returned ontologies are alternatives: the axiom fails if at least one of them is consistent
// with the premise. They are therefore kept apart, as adding them all to one kernel would ask for
// every failure at once. An empty list means that nothing can fail, as for a DisjointClasses axiom
// with a single class.
Negations negationsOf(const Ontology& from, const Axiom& axiom) {
	const std::vector<ExprId>& a = axiom.args;
	Negations out;
	// Visits each unordered pair once: three arguments give (0, 1), (0, 2) and (1, 2). Comparing
	// neighbours only would not do for disjointness, which is not transitive.
	auto eachPair = [&](auto make) {
		for (size_t i = 0; i < a.size(); ++i)
			for (size_t j = i + 1; j < a.size(); ++j)
				out.push_back(make(a[i], a[j]));
	};
	switch (axiom.kind) {
	case AxiomKind::SubClassOf:
		out.push_back(notSubClass(from, a[0], a[1]));
		break;
	case AxiomKind::EquivalentClasses:
		// Neighbours suffice because inclusion is transitive. A, B and C give four tests, A below
		// B, B below A, B below C and C below B, and the equivalence of A and C follows.
		for (size_t i = 1; i < a.size(); ++i) {
			out.push_back(notSubClass(from, a[i - 1], a[i]));
			out.push_back(notSubClass(from, a[i], a[i - 1]));
		}
		break;
	case AxiomKind::DisjointClasses:
		eachPair([&](ExprId c, ExprId d) {
			return instanceOf(from, [&](Negation& n) { return n.andC(n.copy(c), n.copy(d)); });
		});
		break;
	case AxiomKind::DisjointUnion: {
		// A is the union of the Ci, and the Ci are pairwise disjoint
		out.push_back(instanceOf(from, [&](Negation& n) {
			std::vector<ExprId> parts;
			for (size_t i = 1; i < a.size(); ++i)
				parts.push_back(n.copy(a[i]));
			ExprId unionOf = n.node(ExprKind::ObjectUnionOf, parts);
			ExprId named = n.copy(a[0]);
			// A and not union, or union and not A
			return n.node(ExprKind::ObjectUnionOf, {n.andC(named, n.notC(unionOf)), n.andC(unionOf, n.notC(named))});
		}));
		// Pairs start at 1 because a[0] is the class being defined, which overlaps its own parts.
		for (size_t i = 1; i < a.size(); ++i)
			for (size_t j = i + 1; j < a.size(); ++j)
				out.push_back(instanceOf(from, [&](Negation& n) { return n.andC(n.copy(a[i]), n.copy(a[j])); }));
		break;
	}
	case AxiomKind::SubObjectPropertyOf:
		out.push_back(notSubProperty(from, a[0], a[1]));
		break;
	case AxiomKind::EquivalentObjectProperties:
		for (size_t i = 1; i < a.size(); ++i) {
			out.push_back(notSubProperty(from, a[i - 1], a[i]));
			out.push_back(notSubProperty(from, a[i], a[i - 1]));
		}
		break;
	case AxiomKind::SubDataPropertyOf:
		out.push_back(notSubDataProperty(from, a[0], a[1]));
		break;
	case AxiomKind::EquivalentDataProperties:
		for (size_t i = 1; i < a.size(); ++i) {
			out.push_back(notSubDataProperty(from, a[i - 1], a[i]));
			out.push_back(notSubDataProperty(from, a[i], a[i - 1]));
		}
		break;
	case AxiomKind::DisjointDataProperties:
		eachPair([&](ExprId d, ExprId e) { return sharedDataValue(from, d, e); });
		break;
	case AxiomKind::DisjointObjectProperties:
		// The counterexample is one pair of individuals related by both properties.
		eachPair([&](ExprId p, ExprId q) {
			return withEdge(from, p, [&](Negation& n, ExprId, ExprId x, ExprId y) {
				n.add(AxiomKind::ObjectPropertyAssertion, {n.copy(q), x, y});
			});
		});
		break;
	case AxiomKind::InverseObjectProperties:
		// P(x, y) without Q(y, x), and Q(x, y) without P(y, x)
		out.push_back(withEdge(from, a[0], [&](Negation& n, ExprId, ExprId x, ExprId y) {
			n.add(AxiomKind::NegativeObjectPropertyAssertion, {n.copy(a[1]), y, x});
		}));
		out.push_back(withEdge(from, a[1], [&](Negation& n, ExprId, ExprId x, ExprId y) {
			n.add(AxiomKind::NegativeObjectPropertyAssertion, {n.copy(a[0]), y, x});
		}));
		break;
	case AxiomKind::ObjectPropertyDomain:
		// Refuted by an individual that has a successor by the property but lies outside the
		// domain class.
		out.push_back(instanceOf(from, [&](Negation& n) {
			return n.andC(n.node(ExprKind::ObjectSomeValuesFrom, {n.copy(a[0]), n.thing()}), n.notC(n.copy(a[1])));
		}));
		break;
	case AxiomKind::ObjectPropertyRange:
		// Here it is the successor that breaks the axiom, so the complement goes into the filler
		// and not next to the restriction.
		out.push_back(instanceOf(from, [&](Negation& n) {
			return n.node(ExprKind::ObjectSomeValuesFrom, {n.copy(a[0]), n.notC(n.copy(a[1]))});
		}));
		break;
	case AxiomKind::FunctionalObjectProperty:
		// Two distinct successors refute functionality. No filler is given, so any successor
		// counts.
		out.push_back(instanceOf(from, [&](Negation& n) {
			return n.node(ExprKind::ObjectMinCardinality, {n.copy(a[0])}, 2);
		}));
		break;
	case AxiomKind::InverseFunctionalObjectProperty:
		// The same test on the inverse: two distinct individuals that both point to x.
		out.push_back(instanceOf(from, [&](Negation& n) {
			return n.node(ExprKind::ObjectMinCardinality, {n.node(ExprKind::ObjectInverseOf, {n.copy(a[0])})}, 2);
		}));
		break;
	case AxiomKind::ReflexiveObjectProperty:
		// One individual not related to itself is enough, whereas the irreflexive case below needs
		// one that is.
		out.push_back(instanceOf(from, [&](Negation& n) {
			return n.notC(n.node(ExprKind::ObjectHasSelf, {n.copy(a[0])}));
		}));
		break;
	case AxiomKind::IrreflexiveObjectProperty:
		out.push_back(instanceOf(from, [&](Negation& n) { return n.node(ExprKind::ObjectHasSelf, {n.copy(a[0])}); }));
		break;
	case AxiomKind::SymmetricObjectProperty:
		// The callback's p is the copy withEdge already made, so it goes into the axiom directly;
		// x and y are fresh ids of the same negation.
		out.push_back(withEdge(from, a[0], [](Negation& n, ExprId p, ExprId x, ExprId y) {
			n.add(AxiomKind::NegativeObjectPropertyAssertion, {p, y, x});
		}));
		break;
	case AxiomKind::AsymmetricObjectProperty:
		// No axiom tells x and y apart, so a model may take them as one. An individual related to
		// itself thus refutes asymmetry too, as it should.
		out.push_back(withEdge(from, a[0], [](Negation& n, ExprId p, ExprId x, ExprId y) {
			n.add(AxiomKind::ObjectPropertyAssertion, {p, y, x});
		}));
		break;
	case AxiomKind::TransitiveObjectProperty:
		// Together with the edge P(x, y) this gives two steps, x to y and y to z, while the
		// shortcut from x to z is denied.
		out.push_back(withEdge(from, a[0], [](Negation& n, ExprId p, ExprId x, ExprId y) {
			ExprId z = n.fresh();
			n.add(AxiomKind::ObjectPropertyAssertion, {p, y, z});
			n.add(AxiomKind::NegativeObjectPropertyAssertion, {p, x, z});
		}));
		break;
	case AxiomKind::DataPropertyDomain:
		out.push_back(instanceOf(from, [&](Negation& n) {
			return n.andC(n.node(ExprKind::DataSomeValuesFrom, {n.copy(a[0]), n.literalTop()}), n.notC(n.copy(a[1])));
		}));
		break;
	case AxiomKind::DataPropertyRange:
		// Some value of the property lies in the complement of the range. Unlike in the property
		// inclusions above, no fresh data property is needed, since a data range can be
		// complemented directly.
		out.push_back(instanceOf(from, [&](Negation& n) {
			return n.node(ExprKind::DataSomeValuesFrom, {n.copy(a[0]), n.node(ExprKind::DataComplementOf, {n.copy(a[1])})});
		}));
		break;
	case AxiomKind::FunctionalDataProperty:
		// Two distinct values at one individual refute functionality.
		out.push_back(instanceOf(from, [&](Negation& n) {
			return n.node(ExprKind::DataMinCardinality, {n.copy(a[0])}, 2);
		}));
		break;
	case AxiomKind::ClassAssertion: {
		// The individual is the conclusion's own and not a fresh one: the axiom speaks about it
		// alone, so only its membership may be denied.
		Negation n(from);
		n.add(AxiomKind::ClassAssertion, {n.notC(n.copy(a[0])), n.copy(a[1])});
		out.push_back(n.take());
		break;
	}
	case AxiomKind::ObjectPropertyAssertion:
		out.push_back(assertion(from, AxiomKind::NegativeObjectPropertyAssertion, a));
		break;
	case AxiomKind::NegativeObjectPropertyAssertion:
		out.push_back(assertion(from, AxiomKind::ObjectPropertyAssertion, a));
		break;
	case AxiomKind::DataPropertyAssertion:
		out.push_back(assertion(from, AxiomKind::NegativeDataPropertyAssertion, a));
		break;
	case AxiomKind::NegativeDataPropertyAssertion:
		out.push_back(assertion(from, AxiomKind::DataPropertyAssertion, a));
		break;
	case AxiomKind::SameIndividual:
		// The pair still holds ids of the conclusion; assertion copies them. Equality of all
		// members fails as soon as two of them may differ.
		eachPair([&](ExprId x, ExprId y) { return assertion(from, AxiomKind::DifferentIndividuals, {x, y}); });
		break;
	case AxiomKind::DifferentIndividuals:
		eachPair([&](ExprId x, ExprId y) { return assertion(from, AxiomKind::SameIndividual, {x, y}); });
		break;
	case AxiomKind::HasKey: {
		// two named instances of C, told different, sharing a named filler
		// of every key property; a common value of a data property has no
		// name to write it with
		if (a.size() - 1 != axiom.keyObjectCount)
			throw EntailmentNotSupported("entailment of keys over data properties is not supported");
		Negation n(from);
		ExprId x = n.fresh(), y = n.fresh();
		for (ExprId i : {x, y})
			n.add(AxiomKind::ClassAssertion, {n.copy(a[0]), i});
		for (size_t i = 1; i < a.size(); ++i) {
			// Each key property gets a filler of its own that x and y share. With two properties,
			// z1 is the value of both by the first and z2 by the second.
			ExprId z = n.fresh();
			n.add(AxiomKind::ObjectPropertyAssertion, {n.copy(a[i]), x, z});
			n.add(AxiomKind::ObjectPropertyAssertion, {n.copy(a[i]), y, z});
		}
		// Without this a model could treat x and y as one individual, and the key would never
		// appear to be entailed.
		n.add(AxiomKind::DifferentIndividuals, {x, y});
		out.push_back(n.take());
		break;
	}
	default:
		throw EntailmentNotSupported("entailment of " + std::string(axiomKindName(axiom.kind)) +
		                             " axioms is not supported");
	}
	return out;
}

// ---- assertions about anonymous individuals, rolled up

bool isAnonymous(const Ontology& o, ExprId id) { return o.expr(id).kind == ExprKind::AnonymousIndividual; }

// the assertion axioms whose individuals include an anonymous one
bool aboutAnonymous(const Ontology& o, const Axiom& a) {
	// Other kinds give false even when they mention an anonymous individual, for instance a
	// negative assertion or a SameIndividual. They go on to the ordinary test, where copy refuses
	// them.
	switch (a.kind) {
	case AxiomKind::ClassAssertion:
		return isAnonymous(o, a.args[1]);
	case AxiomKind::ObjectPropertyAssertion:
		return isAnonymous(o, a.args[1]) || isAnonymous(o, a.args[2]);
	case AxiomKind::DataPropertyAssertion:
		return isAnonymous(o, a.args[1]);
	default:
		return false;
	}
}

// Treats anonymous individuals as nodes and the object assertions between them as edges. Each
// connected group that forms a tree is folded into one class expression, which has an instance
// exactly when the whole group can be satisfied. parent_ is a union-find forest that records which
// nodes are connected.
class RollUp {
public:
	RollUp(const Ontology& from, const std::vector<const Axiom*>& axioms) : from_(from) {
		for (const Axiom* a : axioms) {
			if (a->kind == AxiomKind::ObjectPropertyAssertion) {
				ExprId s = a->args[1], o = a->args[2];
				if (isAnonymous(from, s))
					around_[s].push_back(a);
				// An edge between two anonymous nodes is listed under both, so it can be followed
				// from either end. The second condition keeps an edge from a node to itself from
				// being listed twice.
				if (isAnonymous(from, o) && o != s)
					around_[o].push_back(a);
				// Only edges between two anonymous nodes join groups. A named individual is a
				// fixed point that both sides can refer to, so sharing one does not force two
				// groups to be tested together.
				if (isAnonymous(from, s) && isAnonymous(from, o))
					link(s, o);
			} else {
				// The other kinds let through by aboutAnonymous, class and data property
				// assertions, have their anonymous individual in args[1].
				around_[a->args[1]].push_back(a);
			}
			find(a->args[1]);
		}
		for (auto& [node, list] : around_)
			find(node);
	}

	// one negation per group: no individual satisfies the group's rolled-up class
	Negations negations() {
		std::map<ExprId, std::vector<ExprId>> groups;
		for (auto& [node, list] : around_)
			groups[find(node)].push_back(node);
		Negations out;
		for (auto& [root, members] : groups) {
			// Each edge is counted once, at its subject. A connected group of n nodes is a tree
			// exactly when it has n - 1 edges: a to b and b to c make 2 edges for 3 nodes and
			// pass, and adding c to a makes 3 and is refused. An edge from a node to itself and
			// two edges between the same nodes are refused in the same way.
			size_t edges = 0;
			for (ExprId m : members)
				for (const Axiom* a : around_[m])
					if (a->kind == AxiomKind::ObjectPropertyAssertion && isAnonymous(from_, a->args[1]) &&
					    isAnonymous(from_, a->args[2]) && a->args[1] == m)
						++edges;
			if (edges + 1 != members.size())
				throw EntailmentNotSupported("anonymous individuals of a conclusion that form a cycle are not supported");
			Negation n(from_);
			// Any node of a tree can serve as its root, since roll follows edges in both
			// directions; the union-find root is simply at hand.
			ExprId rolled = roll(n, root, nullptr);
			// The group claims that some individual fits the class. Its negation must therefore
			// rule out every individual, which needs an inclusion for owl:Thing; an assertion
			// about one fresh individual would leave the others free.
			n.add(AxiomKind::SubClassOf, {n.thing(), n.notC(rolled)});
			out.push_back(n.take());
		}
		return out;
	}

private:
	const Ontology& from_;
	std::map<ExprId, std::vector<const Axiom*>> around_;
	std::map<ExprId, ExprId> parent_;

	// A node seen for the first time becomes its own root. On the way back the path is shortened,
	// so that later lookups reach the root in one step.
	ExprId find(ExprId x) {
		auto it = parent_.find(x);
		if (it == parent_.end()) {
			parent_[x] = x;
			return x;
		}
		if (it->second == x)
			return x;
		ExprId root = find(it->second);
		parent_[x] = root;
		return root;
	}
	// Joins the roots and not the nodes themselves, which would cut a node off from the group it
	// is already in.
	void link(ExprId a, ExprId b) { parent_[find(a)] = find(b); }

	// the class of NODE with everything said about it, except the edge it was reached by
	ExprId roll(Negation& n, ExprId node, const Axiom* via) {
		// Starting with owl:Thing keeps the intersection from being empty when the edge a node was
		// reached by is all that is said about it.
		std::vector<ExprId> parts{n.thing()};
		for (const Axiom* a : around_[node]) {
			// Following the same edge back would recurse without end. Skipping this one is enough
			// because negations() has admitted only trees, so no other path leads back.
			if (a == via)
				continue;
			switch (a->kind) {
			case AxiomKind::ClassAssertion:
				parts.push_back(n.copy(a->args[0]));
				break;
			case AxiomKind::DataPropertyAssertion:
				parts.push_back(n.node(ExprKind::DataHasValue, {n.copy(a->args[0]), n.copy(a->args[2])}));
				break;
			default: {
				// The edge is read from the node's side. With only R(a, b) and b as the root, the
				// edge comes in, so b becomes Thing and "some inverse of R to (Thing)". With a as
				// the root it would be "some R to (Thing)".
				const bool outgoing = a->args[1] == node;
				ExprId other = outgoing ? a->args[2] : a->args[1];
				ExprId property = n.copy(a->args[0]);
				if (!outgoing)
					property = n.node(ExprKind::ObjectInverseOf, {property});
				// An anonymous neighbour is replaced by its own rolled-up class, a named one by
				// the enumeration that holds just it.
				ExprId filler = isAnonymous(from_, other) ? roll(n, other, a)
				                                          : n.node(ExprKind::ObjectOneOf, {n.copy(other)});
				parts.push_back(n.node(ExprKind::ObjectSomeValuesFrom, {property, filler}));
				break;
			}
			}
		}
		return n.node(ExprKind::ObjectIntersectionOf, parts);
	}
};

}  // namespace

// The premise ontologies are not owned and have to outlive the checker, as they are loaded again
// for each test.
EntailmentChecker::EntailmentChecker(std::vector<const Ontology*> premise, MappingOptions options)
    : premise_(std::move(premise)), options_(options) {}

// Each test gets a new kernel and maps the whole premise again, so nothing told for one negation
// can affect the next. A null extra tests the premise alone. testsRun_ goes up before the work
// starts, so a test that ends in an exception is counted as well.
bool EntailmentChecker::consistentWith(const Ontology* extra) {
	++testsRun_;
	ReasoningKernel kernel;
	kernel.newKB();
	KernelMapping mapping(kernel, options_);
	std::vector<const Ontology*> all = premise_;
	if (extra)
		all.push_back(extra);
	mapping.addAll(all);
	if (!onKernel_) {
		kernel.processKB(ksCChecked);
		return kernel.isKBConsistent();
	}
	// Calls the hook with null when the scope is left, by return or by exception. It is declared
	// after the kernel and so destroyed before it, which means the hook is told before the pointer
	// it received becomes invalid.
	struct Unhook {
		std::function<void(ReasoningKernel*)>& hook;
		~Unhook() { hook(nullptr); }
	} unhook{onKernel_};
	// The hook gets the kernel once it is loaded and before the reasoning starts, so its owner can
	// reach the kernel while processKB runs.
	onKernel_(&kernel);
	kernel.processKB(ksCChecked);
	return kernel.isKBConsistent();
}

// Stops at the first axiom that is not entailed. Because of that, an unsupported axiom raises its
// exception only if no earlier one has already settled the answer. notEntailed may be null and is
// written only when the result is false.
bool EntailmentChecker::entailsAll(const Ontology& conclusion, std::string* notEntailed) {
	std::vector<const Axiom*> anonymous;
	for (const Axiom& axiom : conclusion.axioms()) {
		if (!isLogical(axiom.kind))
			continue;
		if (aboutAnonymous(conclusion, axiom)) {
			// Collected and not tested here, because an assertion about an anonymous individual
			// says little without the others that mention it.
			anonymous.push_back(&axiom);
			continue;
		}
		if (!isEntailed(conclusion, axiom)) {
			if (notEntailed) {
				*notEntailed = std::string(axiomKindName(axiom.kind));
				if (axiom.pos.line != 0)
					*notEntailed += " at " + conclusion.source + ":" + std::to_string(axiom.pos.line) +
					                (axiom.pos.column ? ":" + std::to_string(axiom.pos.column) : "");
			}
			return false;
		}
	}
	if (anonymous.empty())
		return true;
	// The loop keeps the returned vector alive but not the temporary RollUp. This works because
	// negations() returns by value and the ontologies own their contents.
	for (const std::unique_ptr<Ontology>& negation : RollUp(conclusion, anonymous).negations())
		if (consistentWith(negation.get())) {
			if (notEntailed)
				*notEntailed = "the assertions about anonymous individuals";
			return false;
		}
	return true;
}

// If this is false, the premise has no model with any addition either, so each negation is
// inconsistent and every axiom that can be tested counts as entailed.
bool EntailmentChecker::isConsistent() { return consistentWith(nullptr); }

bool EntailmentChecker::isEntailed(const Ontology& conclusion, const Axiom& axiom) {
	if (!isLogical(axiom.kind))
		return axiom.kind != AxiomKind::Rule
		           ? true
		           : throw EntailmentNotSupported("entailment of rules is not supported");
	Negations negations = negationsOf(conclusion, axiom);
	// One consistent negation is a counterexample and ends the search. With an empty list the loop
	// does not run and the axiom is entailed.
	for (const std::unique_ptr<Ontology>& negation : negations)
		if (consistentWith(negation.get()))
			return false;
	return true;
}

}  // namespace owl
