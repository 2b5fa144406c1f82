// Axioms, class expressions, properties and individuals into kernel tells.
// Data ranges and literals are in DataMapping.cpp.
#include "MappingTranslator.h"

#include "Kernel.h"
#include "globaldef.h"

namespace owl {

// Keeps references to the mapping, so it must not outlive it; add makes one for each ontology, and
// names and the report are shared through the mapping.
KernelMapping::Translator::Translator(KernelMapping& mapping, const Ontology& ontology)
    : mapping_(mapping), kernel_(mapping.kernel_), ontology_(ontology) {}

// The kernel's tell calls return true on refusal. Throwing Unexpressible lets add treat a refusal
// like a construct that has no translation.
void KernelMapping::Translator::failed(bool kernelFailed, const char* what) {
	if (kernelFailed)
		throw Unexpressible{std::string("the reasoner refused ") + what};
}

// ---------------------------------------------------------------- axioms

void KernelMapping::Translator::tell(const Axiom& axiom) {
	// Brings three outcomes together: a normal tell, an ill-typed literal, which makes the whole
	// knowledge base inconsistent and still counts as told, and a kernel exception, which becomes
	// Unexpressible so that lenient mode can skip the axiom.
	try {
		tellAxiom(axiom);
	} catch (const IllTypedLiteral&) {
		// a literal outside its datatype's lexical space has no value: the
		// ontology has no model
		kernel_.impliesConcepts(ReasoningKernel::Top(), ReasoningKernel::Bottom());
	} catch (const EKerrow& e) {
		throw Unexpressible{e.what()};
	}
}

void KernelMapping::Translator::tellAxiom(const Axiom& axiom) {
	// Axioms over the universal or the empty property get the first chance here, because the
	// general translation below would throw for many of them. True means the axiom is dealt with.
	if (tellSpecialPropertyAxiom(axiom))
		return;
	switch (axiom.kind) {
	case AxiomKind::SubClassOf:
	case AxiomKind::EquivalentClasses:
	case AxiomKind::DisjointClasses:
	case AxiomKind::DisjointUnion:
		tellClassAxiom(axiom);
		return;
	case AxiomKind::SameIndividual:
	case AxiomKind::DifferentIndividuals:
	case AxiomKind::ClassAssertion:
	case AxiomKind::ObjectPropertyAssertion:
	case AxiomKind::NegativeObjectPropertyAssertion:
	case AxiomKind::DataPropertyAssertion:
	case AxiomKind::NegativeDataPropertyAssertion:
		tellAssertion(axiom);
		return;
	case AxiomKind::HasKey:
		tellKey(axiom);
		return;
	case AxiomKind::DatatypeDefinition:
		// a defined datatype stands for its definition wherever it is used
		return;
	case AxiomKind::Rule:
		throw Unexpressible{"rules are outside OWL 2 DL"};
	default:
		tellPropertyAxiom(axiom);
		return;
	}
}

void KernelMapping::Translator::tellClassAxiom(const Axiom& axiom) {
	const std::vector<ExprId>& args = axiom.args;
	switch (axiom.kind) {
	case AxiomKind::SubClassOf: {
		// Both sides are built before either is released, so if the second cannot be translated
		// the first is still freed.
		Tree sub = classExpr(args[0]);
		Tree super = classExpr(args[1]);
		failed(kernel_.impliesConcepts(sub.release(), super.release()), "the subclass axiom");
		return;
	}
	case AxiomKind::EquivalentClasses:
		// Fewer than two classes state nothing, so no list is opened.
		if (args.size() >= 2)
			tellList(classList(args), [this] { return kernel_.equalConcepts(); }, "the equivalence");
		return;
	case AxiomKind::DisjointClasses:
		if (args.size() >= 2)
			tellList(classList(args), [this] { return kernel_.processDisjoint(); }, "the disjointness");
		return;
	default: {  // DisjointUnion(A C1 ... Cn): A is the union of the Ci, which are pairwise disjoint
		Tree named = classExpr(args[0]);
		std::vector<Tree> parts = classList(args, 1);
		// Folds the parts onto Bottom: DisjointUnion(A B C) makes A equal to ((Bottom or B) or C).
		// Without parts, A is equal to Bottom. The parts are cloned because the disjointness below
		// still needs them.
		Tree unionOf(ReasoningKernel::Bottom());
		for (const Tree& part : parts)
			unionOf.reset(ReasoningKernel::SimpleExpression(OR, unionOf.release(), clone(part.get())));
		failed(kernel_.equalConcepts(named.release(), unionOf.release()), "the disjoint union");
		// Hands over the original trees, so it must stay after the union has been built.
		if (parts.size() >= 2)
			tellList(std::move(parts), [this] { return kernel_.processDisjoint(); }, "the disjoint union");
		return;
	}
	}
}

// The first switch takes the axioms with a second argument, those that may be over data
// properties, and the inverse functional one. What is left concerns a single object property,
// which is translated once before the second switch.
void KernelMapping::Translator::tellPropertyAxiom(const Axiom& axiom) {
	const std::vector<ExprId>& args = axiom.args;
	switch (axiom.kind) {
	case AxiomKind::SubObjectPropertyOf:
	case AxiomKind::SubDataPropertyOf: {
		const Expr& sub = expr(args[0]);
		// A chain can stand on the left side only, so the right side goes straight to property.
		Tree r = sub.kind == ExprKind::ObjectPropertyChain ? propertyChain(sub) : property(args[0]);
		Tree s = property(args[1]);
		failed(kernel_.impliesRoles(r.get(), s.get()), "the property inclusion");
		return;
	}
	case AxiomKind::EquivalentObjectProperties:
	case AxiomKind::EquivalentDataProperties:
		// Neighbours are enough because equality is transitive: P, Q and R are told as P = Q and Q
		// = R.
		for (size_t i = 1; i < args.size(); ++i) {
			Tree r = property(args[i - 1]), s = property(args[i]);
			failed(kernel_.equalRoles(r.get(), s.get()), "the property equivalence");
		}
		return;
	case AxiomKind::DisjointObjectProperties:
	case AxiomKind::DisjointDataProperties:
		// Disjointness is not transitive, so every pair is told: three properties take three
		// calls, four take six.
		for (size_t i = 0; i < args.size(); ++i)
			for (size_t j = i + 1; j < args.size(); ++j) {
				Tree r = property(args[i]), s = property(args[j]);
				failed(kernel_.disjointRoles(r.get(), s.get()), "the property disjointness");
			}
		return;
	case AxiomKind::InverseObjectProperties: {
		Tree r = objectProperty(args[0]);
		// Told as an equality with the inverse: InverseObjectProperties(P Q) becomes P = Q^-.
		Tree s(createInverse(objectProperty(args[1]).release()));
		failed(kernel_.equalRoles(r.get(), s.get()), "the inverse properties");
		return;
	}
	case AxiomKind::ObjectPropertyDomain:
	case AxiomKind::DataPropertyDomain: {
		Tree r = property(args[0]);
		// The property tree stays owned here and is freed on return, while the class tree is
		// handed over to the kernel.
		failed(kernel_.setDomain(r.get(), classExpr(args[1]).release()), "the domain");
		return;
	}
	case AxiomKind::ObjectPropertyRange: {
		Tree r = objectProperty(args[0]);
		failed(kernel_.setRange(r.get(), classExpr(args[1]).release()), "the range");
		return;
	}
	case AxiomKind::DataPropertyRange: {
		Tree r = dataProperty(args[0]);
		failed(kernel_.setRange(r.get(), dataRange(args[1]).release()), "the range");
		return;
	}
	case AxiomKind::FunctionalObjectProperty:
	case AxiomKind::FunctionalDataProperty: {
		Tree r = property(args[0]);
		failed(kernel_.setFunctional(r.get()), "the functional property");
		return;
	}
	case AxiomKind::InverseFunctionalObjectProperty: {
		// P is inverse functional exactly when P^- is functional, so no separate kernel call is
		// needed.
		Tree r(createInverse(objectProperty(args[0]).release()));
		failed(kernel_.setFunctional(r.get()), "the inverse functional property");
		return;
	}
	default:
		break;
	}
	Tree r = objectProperty(args[0]);
	switch (axiom.kind) {
	case AxiomKind::ReflexiveObjectProperty:
		failed(kernel_.setReflexive(r.get()), "the reflexive property");
		return;
	case AxiomKind::IrreflexiveObjectProperty:
		failed(kernel_.setIrreflexive(r.get()), "the irreflexive property");
		return;
	case AxiomKind::SymmetricObjectProperty:
		failed(kernel_.setSymmetric(r.get()), "the symmetric property");
		return;
	case AxiomKind::AsymmetricObjectProperty:
		failed(kernel_.setAntiSymmetric(r.get()), "the asymmetric property");
		return;
	case AxiomKind::TransitiveObjectProperty:
		failed(kernel_.setTransitive(r.get()), "the transitive property");
		return;
	default:
		// Reached by an axiom kind that neither switch knows, so a kind added to the model is
		// reported until a case for it is written.
		throw Unexpressible{"axiom type not supported"};
	}
}

void KernelMapping::Translator::tellAssertion(const Axiom& axiom) {
	const std::vector<ExprId>& args = axiom.args;
	switch (axiom.kind) {
	case AxiomKind::SameIndividual:
	case AxiomKind::DifferentIndividuals: {
		// A single individual is trivially the same as itself and has nothing to differ from.
		if (args.size() < 2)
			return;
		std::vector<Tree> members;
		for (ExprId a : args)
			members.push_back(individual(a));
		if (axiom.kind == AxiomKind::SameIndividual)
			tellList(std::move(members), [this] { return kernel_.processSame(); }, "the same individuals");
		else
			tellList(std::move(members), [this] { return kernel_.processDifferent(); }, "the different individuals");
		return;
	}
	case AxiomKind::ClassAssertion: {
		Tree c = classExpr(args[0]);
		Tree a = individual(args[1]);
		failed(kernel_.instanceOf(a.get(), c.release()), "the class assertion");
		return;
	}
	case AxiomKind::ObjectPropertyAssertion:
	case AxiomKind::NegativeObjectPropertyAssertion: {
		// P^-(a, b) is P(b, a): the kernel relates individuals by role names
		ExprId p = args[0], a = args[1], b = args[2];
		// Each inverse swaps the two ends, so a doubly nested one restores the original order.
		while (expr(p).kind == ExprKind::ObjectInverseOf) {
			p = expr(p).args[0];
			std::swap(a, b);
		}
		Tree r = objectProperty(p);
		Tree from = individual(a), to = individual(b);
		if (axiom.kind == AxiomKind::ObjectPropertyAssertion)
			failed(kernel_.relatedTo(from.get(), r.get(), to.get()), "the property assertion");
		else
			failed(kernel_.relatedToNot(from.get(), r.release(), to.release()), "the negative property assertion");
		return;
	}
	default: {  // data property assertions, positive and negative
		// The value is a literal, translated last; if it is ill-typed, the trees built before it
		// are freed as the exception leaves.
		Tree r = dataProperty(args[0]);
		Tree a = individual(args[1]);
		Tree v = literal(args[2]);
		if (axiom.kind == AxiomKind::DataPropertyAssertion)
			failed(kernel_.valueOf(a.get(), r.release(), v.release()), "the data property assertion");
		else
			failed(kernel_.valueOfNot(a.get(), r.release(), v.release()), "the negative data property assertion");
		return;
	}
	}
}

// HasKey(C (P1 .. Pk) (R1 .. Rm)). The empty property relates nothing, so
// a key over it never applies; the universal one never tells two
// individuals apart, and the kernel leaves it out.
void KernelMapping::Translator::tellKey(const Axiom& axiom) {
	const std::vector<ExprId>& args = axiom.args;
	// Looks through all the properties before anything is translated, so a key that cannot apply
	// has no effect on the kernel.
	for (size_t i = 1; i < args.size(); ++i)
		if (specialProperty(args[i]) == Special::Bottom)
			return;
	Tree c = classExpr(args[0]);
	std::vector<Tree> objects, data;
	for (size_t i = 1; i < args.size(); ++i) {
		// Arguments 1 to keyObjectCount are object properties and the rest data properties. With
		// keyObjectCount 2 and five arguments, 1 and 2 are object properties, 3 and 4 data
		// properties.
		const bool isObject = i <= axiom.keyObjectCount;
		if (specialProperty(args[i]) == Special::Top)
			continue;
		(isObject ? objects : data).push_back(isObject ? objectProperty(args[i]) : dataProperty(args[i]));
	}
	// Borrowed pointers into objects and data, which keep owning the trees until the call to
	// setKey is over.
	std::vector<const DLTree*> objectRoles, dataRoles;
	for (const Tree& r : objects)
		objectRoles.push_back(r.get());
	for (const Tree& r : data)
		dataRoles.push_back(r.get());
	failed(kernel_.setKey(c.release(), objectRoles, dataRoles), "the key");
}

// Starts at from, so DisjointUnion can pass 1 to leave out its first argument, the class being
// defined.
std::vector<Tree> KernelMapping::Translator::classList(const std::vector<ExprId>& args, size_t from) {
	std::vector<Tree> members;
	for (size_t i = from; i < args.size(); ++i)
		members.push_back(classExpr(args[i]));
	return members;
}

// Every member is translated before the list opens: a member's own oneOf
// uses the same list protocol and must not interleave with it.
template <class Tell>
void KernelMapping::Translator::tellList(std::vector<Tree> members, Tell tell, const char* what) {
	// The kernel collects members between this call and tell(), which closes the list and gives it
	// its meaning. Members are released one at a time, so after a refusal the vector still frees
	// those not yet handed over.
	kernel_.openConceptList();
	for (Tree& member : members)
		failed(kernel_.contConceptList(member.release()), what);
	failed(tell(), what);
}

// Translates the entity for its effect on the kernel, which learns the name and its kind; the
// returned tree is dropped. Classes and individuals go through registerEntity, which ignores other
// kinds.
void KernelMapping::Translator::declare(const Axiom& axiom) {
	ExprId id = axiom.args[0];
	try {
		switch (expr(id).kind) {
		case ExprKind::ObjectProperty:
			objectProperty(id);
			return;
		case ExprKind::DataProperty:
			dataProperty(id);
			return;
		default:
			registerEntity(id);
			return;
		}
	} catch (const Unexpressible&) {
		// a declaration says nothing; what cannot be named shows where it is used
	} catch (const EKerrow&) {
	}
}

// Puts a name into the kernel and the report even if no axiom about it could be told. Repeated
// calls do no harm, as the report keeps one entry for each name.
void KernelMapping::Translator::registerEntity(ExprId id) {
	const Expr& e = expr(id);
	try {
		if (e.kind == ExprKind::Class) {
			Tree c = classExpr(id);
			return;
		}
		if (e.kind == ExprKind::NamedIndividual)
			Tree a = individual(id);
	} catch (const Unexpressible&) {
	} catch (const EKerrow&) {
		// a name the kernel refused (punning): the axioms using it report it
	}
}

// ---------------------------------------------------------------- class expressions

Tree KernelMapping::Translator::classExpr(ExprId id) {
	const Expr& e = expr(id);
	switch (e.kind) {
	case ExprKind::Class: {
		const std::string& iri = iriOf(e);
		// The built-in classes return early, which keeps them out of the report's class list.
		if (iri == vocab::thing)
			return Tree(ReasoningKernel::Top());
		if (iri == vocab::nothing)
			return Tree(ReasoningKernel::Bottom());
		// The kernel must accept the name before it is noted; if this throws, the report does not
		// list a class the kernel does not know.
		Tree c(kernel_.ensureConceptName(iri));
		mapping_.noteClass(iri);
		return c;
	}
	case ExprKind::ObjectIntersectionOf:
	case ExprKind::ObjectUnionOf: {
		const bool conj = e.kind == ExprKind::ObjectIntersectionOf;
		// Starts from the neutral element, so an empty intersection is Top and an empty union is
		// Bottom, as OWL defines them.
		Tree result(conj ? ReasoningKernel::Top() : ReasoningKernel::Bottom());
		for (ExprId arg : e.args)
			result.reset(ReasoningKernel::SimpleExpression(conj ? AND : OR, result.release(),
			                                               classExpr(arg).release()));
		return result;
	}
	case ExprKind::ObjectComplementOf:
		return Tree(createSNFNot(classExpr(e.args[0]).release()));
	case ExprKind::ObjectOneOf:
		return nominal(e.args);
	case ExprKind::ObjectHasValue: {
		// A non-null tree is the whole answer for a restriction over a universal or empty
		// property; null means the general translation applies.
		if (Tree special = specialRestriction(e))
			return special;
		Tree r = objectProperty(e.args[0]);
		// Having the value a is having some P-successor in the one-element class {a}.
		return Tree(ReasoningKernel::ComplexExpression(EXISTS, 0, r.release(), nominal({e.args[1]}).release()));
	}
	case ExprKind::ObjectHasSelf:
		if (Tree special = specialRestriction(e))
			return special;
		return Tree(ReasoningKernel::SelfReference(objectProperty(e.args[0]).release()));
	case ExprKind::ObjectSomeValuesFrom:
	case ExprKind::ObjectAllValuesFrom:
	case ExprKind::ObjectMinCardinality:
	case ExprKind::ObjectMaxCardinality:
	case ExprKind::ObjectExactCardinality:
		return restriction(e);
	case ExprKind::DataSomeValuesFrom:
	case ExprKind::DataAllValuesFrom:
	case ExprKind::DataHasValue:
	case ExprKind::DataMinCardinality:
	case ExprKind::DataMaxCardinality:
	case ExprKind::DataExactCardinality:
		return dataRestriction(e);
	default:
		throw Unexpressible{std::string(exprKindName(e.kind)) + " is not a class expression"};
	}
}

Tree KernelMapping::Translator::restriction(const Expr& e) {
	if (Tree special = specialRestriction(e))
		return special;
	Tree r = objectProperty(e.args[0]);
	// A cardinality without a class counts every successor, so ObjectMinCardinality(2 P) is told
	// as at least 2 P to Top.
	Tree c = e.args.size() > 1 ? classExpr(e.args[1]) : Tree(ReasoningKernel::Top());
	switch (e.kind) {
	case ExprKind::ObjectSomeValuesFrom:
		return Tree(ReasoningKernel::ComplexExpression(EXISTS, 0, r.release(), c.release()));
	case ExprKind::ObjectAllValuesFrom:
		return Tree(ReasoningKernel::ComplexExpression(FORALL, 0, r.release(), c.release()));
	case ExprKind::ObjectMinCardinality:
		return Tree(ReasoningKernel::ComplexExpression(GE, e.cardinality, r.release(), c.release()));
	case ExprKind::ObjectMaxCardinality:
		return Tree(ReasoningKernel::ComplexExpression(LE, e.cardinality, r.release(), c.release()));
	default:
		// Exact cardinality is the case left over; classExpr sends no other kind here.
		return Tree(ReasoningKernel::Cardinality(e.cardinality, r.release(), c.release()));
	}
}

Tree KernelMapping::Translator::nominal(const std::vector<ExprId>& individuals) {
	// An enumeration of nothing has no members, so it is Bottom and no list is opened.
	if (individuals.empty())
		return Tree(ReasoningKernel::Bottom());
	std::vector<Tree> members;
	// Individuals are translated before the list opens, so one that fails does not leave a list
	// half filled.
	for (ExprId a : individuals)
		members.push_back(individual(a));
	kernel_.openConceptList();
	for (Tree& member : members)
		failed(kernel_.contConceptList(member.release()), "the enumeration");
	// Closes the list like the calls passed to tellList, but returns a tree instead of a failure
	// flag, so null is the sign of refusal and tellList cannot be used.
	Tree result(kernel_.processOneOf());
	if (!result)
		throw Unexpressible{"the reasoner refused the enumeration"};
	return result;
}

// ---------------------------------------------------------------- properties and individuals

bool KernelMapping::Translator::isDataProperty(ExprId id) const {
	return expr(id).kind == ExprKind::DataProperty;
}

// Anything that is not a data property goes to objectProperty, which rejects kinds that are no
// property at all.
Tree KernelMapping::Translator::property(ExprId id) {
	return isDataProperty(id) ? dataProperty(id) : objectProperty(id);
}

Tree KernelMapping::Translator::objectProperty(ExprId id) {
	// Asked before the kind is looked at, so that a property standing for the universal one
	// becomes the universal role and its own name is not registered here.
	if (specialProperty(id) == Special::Top)
		return Tree(new DLTree(TLexeme(UROLE)));
	const Expr& e = expr(id);
	if (e.kind == ExprKind::ObjectInverseOf) {
		// Nested inverses are handled by the recursion, each level applying createInverse to the
		// result of the one below.
		Tree inner = objectProperty(e.args[0]);
		Tree inverse(createInverse(inner.get()));
		if (!inverse)
			throw Unexpressible{"the inverse of a non-property"};
		// On success the new tree has taken over the inner one, so inner must let go of it or it
		// would be freed twice. On a null result, inner still frees it.
		inner.release();
		return inverse;
	}
	if (e.kind != ExprKind::ObjectProperty)
		throw Unexpressible{std::string(exprKindName(e.kind)) + " is not an object property expression"};
	const std::string& iri = iriOf(e);
	if (iri == vocab::topObjectProperty)
		return Tree(new DLTree(TLexeme(UROLE)));
	// Has no role tree to stand for it. Axioms and restrictions that can be restated without it
	// are caught earlier by tellSpecialPropertyAxiom and specialRestriction.
	if (iri == vocab::bottomObjectProperty)
		throw Unexpressible{"owl:bottomObjectProperty is not supported in this position"};
	return Tree(kernel_.ensureObjectPropertyName(iri));
}

Tree KernelMapping::Translator::dataProperty(ExprId id) {
	const Expr& e = expr(id);
	if (e.kind != ExprKind::DataProperty)
		throw Unexpressible{std::string(exprKindName(e.kind)) + " is not a data property"};
	const std::string& iri = iriOf(e);
	// Unlike objectProperty, this has no tree for the universal property either, so both special
	// cases are refused.
	if (specialProperty(id) != Special::None)
		throw Unexpressible{"the universal or the empty data property (" + iri + ") is not supported in this position"};
	return Tree(kernel_.ensureDataPropertyName(iri));
}

// R1 o ... o Rn as the kernel's left-nested composition
Tree KernelMapping::Translator::propertyChain(const Expr& chain) {
	// Null until the first member, which is taken as it is; R1, R2 and R3 then become (R1 o R2) o
	// R3. Order matters, since composition does not commute.
	Tree result;
	for (ExprId member : chain.args) {
		Tree next = objectProperty(member);
		result.reset(result ? ReasoningKernel::Compose(result.release(), next.release()) : next.release());
	}
	return result;
}

Tree KernelMapping::Translator::individual(ExprId id) {
	const Expr& e = expr(id);
	if (e.kind != ExprKind::NamedIndividual && e.kind != ExprKind::AnonymousIndividual)
		throw Unexpressible{std::string(exprKindName(e.kind)) + " is not an individual"};
	// The mapping supplies the name, so an anonymous individual gets the same kernel name wherever
	// its ontology uses it.
	std::string name = mapping_.individualName(ontology_, id);
	Tree a(kernel_.ensureSingletonName(name));
	// Only named individuals enter the report. Anonymous ones are marked in the kernel instead, at
	// each use.
	if (e.kind == ExprKind::NamedIndividual)
		mapping_.noteIndividual(name);
	else
		failed(kernel_.setAnonymousIndividual(a.get()), "the anonymous individual");
	return a;
}

}  // namespace owl
