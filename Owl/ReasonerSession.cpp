/*
 * Answers queries over a set of functional-syntax documents with one reasoning kernel. The
 * constructor parses the documents and loads their axioms through the mapping; class expressions
 * to ask about arrive wrapped in an axiom of a small query document. Class and instance queries
 * first bring the kernel to the classified or realised stage, then walk its taxonomy and turn
 * vertices into names. Property queries go to hierarchies built on first use. Entailments are
 * decided on the kernel where it can take the axioms, otherwise by the checker, whose test kernels
 * share the session's limits and cancellation.
 */
#include "ReasonerSession.h"

#include <algorithm>
#include <sstream>
#include <unordered_set>

#include "OwlReader.h"
#include "RoleMaster.h"
#include "Taxonomy.h"
#include "tConcept.h"
#include "tProgressMonitor.h"
#include "tRole.h"
#include "taxVertex.h"

namespace owl {

namespace {

using Tree = std::unique_ptr<DLTree>;

// Remembers the vertex reported to it, which turns getEquivalents into a lookup of an expression's
// place in the taxonomy. A null pointer afterwards means that no vertex was reported.
struct VertexGrab {
	const TaxonomyVertex* vertex = nullptr;
	bool apply(const TaxonomyVertex& v) {
		vertex = &v;
		return true;
	}
};

// The cast gives null for a null entry as well as for one that is no TConcept, and the && then
// stops before e is used.
bool isIndividualEntry(const ClassifiableEntry* e) {
	const auto* c = dynamic_cast<const TConcept*>(e);
	return c != nullptr && c->isSingleton() && !e->isSystem();
}

// the named individuals among the entries of a vertex
void individualsOf(const TaxonomyVertex& v, const KernelMapping& mapping, std::vector<std::string>& into) {
	auto take = [&](const ClassifiableEntry* e) {
		if (!isIndividualEntry(e))
			return;
		std::string iri = mapping.iriOf(e->getNameString());
		// rfind from position 0 tests only the start of the name: a blank-node label such as _:x
		// is left out of the answers.
		if (iri.rfind("_:", 0) != 0)
			into.push_back(iri);
	};
	// The callers sort the names and drop duplicates afterwards, so an individual met twice here
	// does no harm.
	take(v.getPrimer());
	for (auto p = v.begin_syn(); p != v.end_syn(); ++p)
		take(*p);
}

/// a taxonomy actor that gathers the individuals of every vertex it meets
struct IndividualCollector {
	const KernelMapping& mapping;
	std::vector<std::string>& out;
	bool apply(const TaxonomyVertex& v) {
		individualsOf(v, mapping, out);
		return true;
	}
};

// unique removes only neighbouring duplicates, so the sort has to come first.
template <class T>
void sortUnique(std::vector<T>& names) {
	std::sort(names.begin(), names.end());
	names.erase(std::unique(names.begin(), names.end()), names.end());
}

// collects the class groups of the vertices a walk reports; vertices of no
// named class are looked through
struct ClassCollector {
	// Must be filled before a walk starts, because a vertex missing from it counts as one without
	// a named class.
	const std::unordered_map<const TaxonomyVertex*, std::vector<std::string>>& groups;
	std::vector<const TaxonomyVertex*> found;
	bool apply(const TaxonomyVertex& v) {
		if (groups.count(&v) == 0)
			return false;
		found.push_back(&v);
		return true;
	}
};

}  // namespace

// Reads the documents, loads them into a fresh kernel and gives the checker the same ontologies as
// premises. A malformed document ends the construction with the reader's exception.
ReasonerSession::ReasonerSession(const std::vector<std::string>& documents, MappingOptions options) {
	for (size_t i = 0; i < documents.size(); ++i) {
		auto ontology = std::make_unique<Ontology>();
		std::istringstream in(documents[i]);
		// The source name counts from one, so documents[0] appears in messages as <ontology 1>.
		readFunctional(in, "<ontology " + std::to_string(i + 1) + ">", *ontology);
		ontologies_.push_back(std::move(ontology));
	}
	kernel_ = std::make_unique<ReasoningKernel>();
	kernel_->newKB();
	mapping_ = std::make_unique<KernelMapping>(*kernel_, options);
	// Raw pointers to ontologies that ontologies_ goes on owning. The list is moved into the
	// checker below, so addAll has to use it first.
	std::vector<const Ontology*> premise;
	for (const std::unique_ptr<Ontology>& ontology : ontologies_)
		premise.push_back(ontology.get());
	mapping_->addAll(premise);
	checker_ = std::make_unique<EntailmentChecker>(std::move(premise), options);
	// A test kernel gets the session's limits before it is published for cancel(); a null argument
	// withdraws it again. The lambda captures this, so the session must stay at its address while
	// the checker can call it.
	checker_->onKernel([this](ReasoningKernel* test) {
		if (test) {
			test->setTimeout(timeout_);
			test->setThreads(threads_);
		}
		std::lock_guard<std::mutex> guard(testKernelLock_);
		testKernel_ = test;
	});
}

void ReasonerSession::setTimeout(unsigned long milliseconds) {
	// Kept as well as passed on, because the hook set in the constructor gives the value to test
	// kernels that start later. One that is already running keeps its old limit.
	timeout_ = milliseconds;
	kernel_->setTimeout(milliseconds);
}

void ReasonerSession::setThreads(unsigned threads) {
	threads_ = threads;
	kernel_->setThreads(threads);
}

void ReasonerSession::cancel() noexcept {
	kernel_->cancel();
	// Held during the call as well as the test, so that the hook cannot withdraw the test kernel
	// between the two.
	std::lock_guard<std::mutex> guard(testKernelLock_);
	if (testKernel_)
		testKernel_->cancel();
}

ReasonerSession::~ReasonerSession() = default;

void ReasonerSession::setProgressMonitor(TProgressMonitor* monitor) { kernel_->setProgressMonitor(monitor); }

// Brings the kernel to the checked stage before reading the verdict. The queries use this as their
// gate and throw InconsistentKB, since an inconsistent ontology entails everything and its answers
// would mean nothing.
bool ReasonerSession::isConsistent() {
	kernel_->processKB(ksCChecked);
	return kernel_->isKBConsistent();
}

void ReasonerSession::classify() {
	if (!isConsistent())
		throw InconsistentKB();
	kernel_->classifyKB();
	// The index is built once and kept. Its keys are pointers to taxonomy vertices, so it is good
	// only as long as those vertices exist.
	if (classGroups_.empty())
		indexClasses();
}

void ReasonerSession::realise() {
	// Classification comes first because it also fills the class index, which tells the walks made
	// after realisation which vertices hold a named class.
	classify();
	kernel_->realiseKB();
}

// the vertex of every named class: a class told equal to another is not
// always an entry of its vertex, so each class is looked up
void ReasonerSession::indexClasses() {
	// Takes ownership of the expression and frees it on return; the vertex it gives back still
	// belongs to the kernel's taxonomy.
	auto vertexOf = [&](DLTree* expression) {
		Tree c(expression);
		VertexGrab grab;
		kernel_->getEquivalents(c.get(), grab);
		return grab.vertex;
	};
	top_ = vertexOf(ReasoningKernel::Top());
	bottom_ = vertexOf(ReasoningKernel::Bottom());
	// Both ends get a group even if no document names them, so later lookups of top_ and bottom_
	// succeed. An unsatisfiable class A shares the bottom vertex, which makes its group A and
	// owl:Nothing.
	classGroups_[top_].emplace_back(vocab::thing);
	classGroups_[bottom_].emplace_back(vocab::nothing);
	for (const std::string& iri : report().classes)
		if (const TaxonomyVertex* v = vertexOf(kernel_->ensureConceptName(iri)))
			classGroups_[v].push_back(iri);
	// Sorting gives the names within a group a fixed order and removes a name that was entered
	// twice.
	for (auto& [vertex, group] : classGroups_)
		sortUnique(group);
}

std::unique_ptr<Ontology> ReasonerSession::readQuery(const std::string& document) const {
	auto query = std::make_unique<Ontology>();
	std::istringstream in(document);
	readFunctional(in, "<query>", *query);
	return query;
}

namespace {
// Picks the first axiom of the kind that has an argument and ignores the rest. The reference
// points into the query, which must outlive it.
const Axiom& queryAxiom(const Ontology& query, AxiomKind kind) {
	for (const Axiom& axiom : query.axioms())
		if (axiom.kind == kind && !axiom.args.empty())
			return axiom;
	throw QueryError("the query document holds no " + std::string(axiomKindName(kind)) + " axiom");
}
}  // namespace

// The class is asked as the first argument of a SubClassOf axiom; whatever stands as its
// superclass is not looked at. The caller owns the returned tree.
std::unique_ptr<DLTree> ReasonerSession::classExpression(const std::string& classQuery) {
	std::unique_ptr<Ontology> query = readQuery(classQuery);
	const Axiom& axiom = queryAxiom(*query, AxiomKind::SubClassOf);
	return Tree(mapping_->classExpression(*query, axiom.args[0]));
}

// Needs only the consistency check, not a classified taxonomy, so a single question stays cheap on
// a session that has not been classified.
bool ReasonerSession::isSatisfiable(const std::string& classQuery) {
	if (!isConsistent())
		throw InconsistentKB();
	Tree c = classExpression(classQuery);
	bool result = false;
	kernel_->isSatisfiable(c.get(), result);
	return result;
}

Groups ReasonerSession::classes(const std::string& classQuery, Relation relation) {
	classify();
	Tree c = classExpression(classQuery);
	return classWalk(c.get(), relation);
}

// Collects the vertices on the asked side, adds owl:Thing or owl:Nothing where the walk found no
// named class, and returns one group of equivalent names for each vertex. The tree stays with the
// caller. classify() must have run, since top_, bottom_ and classGroups_ are read here.
Groups ReasonerSession::classWalk(DLTree* c, Relation relation) {
	VertexGrab self;
	kernel_->getEquivalents(c, self);
	const bool unsatisfiable = self.vertex == bottom_;
	const bool isTop = self.vertex == top_;
	Groups out;
	auto add = [&](const TaxonomyVertex* v) {
		// Classes equivalent to the asked one are neither above nor below it, so its own vertex is
		// dropped. The supers of owl:Thing therefore come out empty.
		if (v != self.vertex)
			out.push_back(classGroups_.at(v));
	};
	ClassCollector collector{classGroups_, {}};
	switch (relation) {
	case Relation::Equivalent:
		// An expression equal to no named class gives an empty answer, and the test keeps at()
		// from throwing for its vertex.
		if (self.vertex && knownClassVertex(*self.vertex))
			out.push_back(classGroups_.at(self.vertex));
		return out;
	case Relation::Super:
		kernel_->getAncestors(c, collector);
		break;
	case Relation::DirectSuper:
		kernel_->getParents(c, collector);
		break;
	case Relation::Sub:
		// Nothing lies strictly below an unsatisfiable class, so the answer is empty and
		// owl:Nothing must not be added.
		if (unsatisfiable)
			return out;
		kernel_->getDescendants(c, collector);
		// owl:Nothing is below every satisfiable class. If the walk reported it too, the second
		// copy goes in the unique step.
		collector.found.push_back(bottom_);
		break;
	case Relation::DirectSub:
		if (unsatisfiable)
			return out;
		kernel_->getChildren(c, collector);
		// A class with no named class under it has owl:Nothing as its direct subclass, even if
		// individuals hang below it.
		if (collector.found.empty())
			collector.found.push_back(bottom_);
		break;
	case Relation::Disjoint:
		throw QueryError("disjoint classes are asked as DisjointClasses entailments");
	}
	// Any class but owl:Thing has at least owl:Thing above it, so an upward walk without a find
	// still answers with that group.
	if ((relation == Relation::Super || relation == Relation::DirectSuper) && !isTop && collector.found.empty())
		collector.found.push_back(top_);
	// The order is by address and only serves to bring duplicates together; callers must not read
	// a meaning into the order of the groups.
	std::sort(collector.found.begin(), collector.found.end());
	collector.found.erase(std::unique(collector.found.begin(), collector.found.end()), collector.found.end());
	if (relation == Relation::DirectSuper || relation == Relation::DirectSub)
		keepNearest(collector.found, relation == Relation::DirectSuper);
	for (const TaxonomyVertex* v : collector.found)
		add(v);
	return out;
}

namespace {
// whether TO lies above FROM (UP) or below it in the taxonomy
bool reaches(const TaxonomyVertex* from, const TaxonomyVertex* to, bool up) {
	std::vector<const TaxonomyVertex*> pending{from};
	// A vertex can be reached along several paths; the set keeps it from being expanded twice. The
	// start is compared with the target only if an edge leads back to it.
	std::unordered_set<const TaxonomyVertex*> seen{from};
	while (!pending.empty()) {
		const TaxonomyVertex* v = pending.back();
		pending.pop_back();
		for (auto p = v->begin(up); p != v->end(up); ++p) {
			if (*p == to)
				return true;
			if (seen.insert(*p).second)
				pending.push_back(*p);
		}
	}
	return false;
}
}  // namespace

// A direct walk passes over the vertices of individuals to the classes
// beyond them, which may lie beyond a class the walk found too (owl:Thing
// above the vertex of an individual of no named class, beside the leaves
// under it): only the found classes with no other found class between them
// and the asked one are direct. ABOVE: the walk went up.
void ReasonerSession::keepNearest(std::vector<const TaxonomyVertex*>& found, bool above) {
	std::vector<const TaxonomyVertex*> nearest;
	for (const TaxonomyVertex* v : found) {
		// Say a walk up from C found B and owl:Thing, with B below owl:Thing. reaches(B,
		// owl:Thing) holds, so owl:Thing is dropped, while B stays because nothing found lies
		// between it and C. Each pair may cost a walk, so this suits the short lists of direct
		// answers.
		bool beyondAnother = false;
		for (const TaxonomyVertex* w : found)
			beyondAnother = beyondAnother || (w != v && reaches(w, v, above));
		if (!beyondAnother)
			nearest.push_back(v);
	}
	found = std::move(nearest);
}

// Realises first, since individuals have to be placed in the taxonomy before a walk can meet them.
std::vector<std::string> ReasonerSession::instances(const std::string& classQuery, bool direct) {
	realise();
	Tree c = classExpression(classQuery);
	std::vector<std::string> out;
	IndividualCollector collect{*mapping_, out};
	if (!direct) {
		kernel_->getInstances(c.get(), collect);
	} else {
		// the individuals whose vertex hangs right below the expression's
		// vertex (or in it), without a named class between
		VertexGrab self;
		kernel_->getEquivalents(c.get(), self);
		if (self.vertex) {
			individualsOf(*self.vertex, *mapping_, out);
			struct Direct {
				const ReasonerSession& session;
				const KernelMapping& mapping;
				std::vector<std::string>& out;
				bool apply(const TaxonomyVertex& v) {
					if (session.knownClassVertex(v))
						return true;  // a named class lies between: not direct
					// False lets the walk go on below this vertex. If b sits under the vertex of a
					// with no named class between, both are direct instances.
					individualsOf(v, mapping, out);
					return false;
				}
			} walk{*this, *mapping_, out};
			self.vertex->getRelativesInfo<false, true, false>(walk);
		}
	}
	sortUnique(out);
	return out;
}

Groups ReasonerSession::types(const std::string& individual, bool direct) {
	realise();
	Tree a(kernel_->ensureSingletonName(individual));
	ClassCollector collector{classGroups_, {}};
	if (direct)
		kernel_->getDirectTypes(a.get(), collector);
	else
		kernel_->getTypes(a.get(), collector);
	// Every individual is an instance of owl:Thing, so the answer falls back to that group if no
	// named class was found.
	if (collector.found.empty())
		collector.found.push_back(top_);
	std::sort(collector.found.begin(), collector.found.end());
	collector.found.erase(std::unique(collector.found.begin(), collector.found.end()), collector.found.end());
	Groups out;
	for (const TaxonomyVertex* v : collector.found)
		out.push_back(classGroups_.at(v));
	return out;
}

bool ReasonerSession::isInstance(const std::string& individual, const std::string& classQuery) {
	// One membership test needs a consistent knowledge base but neither classification nor
	// realisation, unlike instances() and types().
	if (!isConsistent())
		throw InconsistentKB();
	Tree c = classExpression(classQuery);
	Tree a(kernel_->ensureSingletonName(individual));
	bool result = false;
	kernel_->isInstance(a.get(), c.get(), result);
	return result;
}

std::vector<std::string> ReasonerSession::sameIndividuals(const std::string& individual) {
	realise();
	Tree a(kernel_->ensureSingletonName(individual));
	std::vector<std::string> out;
	IndividualCollector collect{*mapping_, out};
	kernel_->getSameAs(a.get(), collect);
	// The individual is the same as itself, so it is always in the answer; sortUnique removes the
	// copy if the kernel reported it too.
	out.push_back(individual);
	sortUnique(out);
	return out;
}

std::vector<std::string> ReasonerSession::namedProperties(bool dataProperties) const {
	const ExprKind kind = dataProperties ? ExprKind::DataProperty : ExprKind::ObjectProperty;
	std::vector<std::string> out;
	// Scanning the expression tables finds a property wherever it is written, even deep inside a
	// class expression, without a walk over the axioms.
	for (const std::unique_ptr<Ontology>& o : ontologies_)
		for (ExprId id = 0; id < o->exprCount(); ++id) {
			const Expr& e = o->expr(id);
			if (e.kind != kind)
				continue;
			const std::string& iri = o->iri(e.iri);
			if (iri != vocab::topObjectProperty && iri != vocab::bottomObjectProperty &&
			    iri != vocab::topDataProperty && iri != vocab::bottomDataProperty)
				out.push_back(iri);
		}
	sortUnique(out);
	return out;
}

PropertyHierarchy& ReasonerSession::hierarchy(bool dataProperties) {
	std::unique_ptr<PropertyHierarchy>& h = dataProperties ? dataHierarchy_ : objectHierarchy_;
	// Built at the first request and then kept, so the list of property names is fixed at that
	// moment.
	if (!h)
		h = std::make_unique<PropertyHierarchy>(*kernel_, *mapping_, *checker_, namedProperties(dataProperties),
		                                        dataProperties);
	return *h;
}

namespace {
// the object property a query names: a named one or an inverse of one (of an inverse ...)
PropertyName objectPropertyName(const Ontology& query, ExprId id) {
	bool inverse = false;
	while (query.expr(id).kind == ExprKind::ObjectInverseOf) {
		// Each level flips the direction: the inverse of p gives p with the flag set, the inverse
		// of that inverse gives plain p again.
		inverse = !inverse;
		id = query.expr(id).args.at(0);
	}
	const Expr& e = query.expr(id);
	if (e.kind != ExprKind::ObjectProperty)
		throw QueryError("the query names no object property");
	std::string iri = query.iri(e.iri);
	if (iri == vocab::topObjectProperty || iri == vocab::bottomObjectProperty)
		inverse = false;  // each is its own inverse
	return {iri, inverse};
}
}  // namespace

Groups ReasonerSession::objectProperties(const std::string& propertyQuery, Relation relation) {
	if (!isConsistent())
		throw InconsistentKB();
	std::unique_ptr<Ontology> query = readQuery(propertyQuery);
	// The property travels as the first argument of an axiom, not as a bare IRI, so that an
	// inverse can be asked about too.
	const Axiom& axiom = queryAxiom(*query, AxiomKind::SubObjectPropertyOf);
	return hierarchy(false).related(objectPropertyName(*query, axiom.args[0]), relation);
}

Groups ReasonerSession::dataProperties(const std::string& iri, Relation relation) {
	if (!isConsistent())
		throw InconsistentKB();
	// Data properties have no inverses, so a plain IRI is enough and the flag is false.
	return hierarchy(true).related({iri, false}, relation);
}

namespace {
// the literals that the logical axioms of ONTOLOGY write
void writtenLiterals(const Ontology& ontology, std::vector<const Expr*>& into) {
	// Indexed by expression id, so a subexpression shared by several axioms is expanded once and a
	// literal is listed once per ontology.
	std::vector<bool> seen(ontology.exprCount(), false);
	std::vector<ExprId> todo;
	for (const Axiom& axiom : ontology.axioms())
		if (isLogical(axiom.kind))
			todo.insert(todo.end(), axiom.args.begin(), axiom.args.end());
	// Works down from the arguments of the axioms with a list instead of recursion, so deep
	// nesting does not use up the call stack.
	while (!todo.empty()) {
		ExprId id = todo.back();
		todo.pop_back();
		if (seen[id])
			continue;
		seen[id] = true;
		const Expr& e = ontology.expr(id);
		if (e.kind == ExprKind::Literal)
			into.push_back(&e);
		todo.insert(todo.end(), e.args.begin(), e.args.end());
	}
}
}  // namespace

// Tests candidates: each distinct literal written in a logical axiom of the documents is asked as
// a possible value. A value that is entailed but written nowhere is not reported.
Groups ReasonerSession::dataValues(const std::string& individual, const std::string& property) {
	if (!isConsistent())
		throw InconsistentKB();
	// Holds the expressions asked about. Expression ids belong to one ontology, so literals from
	// the documents are carried over by text, datatype and language, not by id.
	Ontology scratch;
	ExprId p = scratch.entity(ExprKind::DataProperty, property);
	Tree a(kernel_->ensureSingletonName(individual));
	// Asks whether the individual is an instance of the restriction on p. DataSomeValuesFrom with
	// rdfs:Literal asks for any value at all, DataHasValue with a literal for that one value.
	auto entailed = [&](ExprId filler, ExprKind restriction) {
		Tree c(mapping_->classExpression(scratch, scratch.node(restriction, {p, filler})));
		bool result = false;
		kernel_->isInstance(a.get(), c.get(), result);
		return result;
	};
	Groups out;
	// an individual with no value at all has none of the candidates
	if (!entailed(scratch.entity(ExprKind::Datatype, vocab::rdfsLiteral), ExprKind::DataSomeValuesFrom))
		return out;
	std::vector<const Expr*> literals;
	for (const std::unique_ptr<Ontology>& o : ontologies_) {
		std::vector<const Expr*> written;
		writtenLiterals(*o, written);
		for (const Expr* e : written)
			out.push_back({e->text, o->iri(e->iri), e->lang});
	}
	// The same literal in two documents is then tested only once, which saves a kernel call.
	sortUnique(out);
	Groups values;
	for (const std::vector<std::string>& literal : out) {
		try {
			// The three strings stand in the order they were stored in: text, datatype IRI,
			// language tag.
			if (entailed(scratch.literal(literal[0], literal[1], literal[2]), ExprKind::DataHasValue))
				values.push_back(literal);
		} catch (const MappingError&) {
			// a literal the kernel cannot express names no value it can find
		}
	}
	return values;
}

bool ReasonerSession::entails(const std::string& conclusion, bool onKernel) {
	std::unique_ptr<Ontology> query = readQuery(conclusion);
	bool entailed = false;
	// Two results come back: the return value says whether the kernel could decide the query at
	// all, and only if it is true does entailed hold the answer.
	if (onKernel && entailedOnKernel(*query, entailed))
		return entailed;
	return checker_->entailsAll(*query);
}

bool ReasonerSession::entailedOnKernel(const Ontology& q, bool& entailed) {
	// In a conclusion an anonymous individual stands for some unnamed thing that must exist, which
	// cannot be asked about as a named individual.
	for (ExprId id = 0; id < q.exprCount(); ++id)
		if (q.expr(id).kind == ExprKind::AnonymousIndividual)
			return false;
	// Each logical kind let through here needs a case in the switch below, where the default
	// branch leaves entailed true. Axioms that are not logical pass as well and reach that branch,
	// as they demand nothing of a model.
	for (const Axiom& axiom : q.axioms())
		if (isLogical(axiom.kind) && axiom.kind != AxiomKind::SubClassOf && axiom.kind != AxiomKind::EquivalentClasses &&
		    axiom.kind != AxiomKind::DisjointClasses && axiom.kind != AxiomKind::ClassAssertion &&
		    axiom.kind != AxiomKind::SubObjectPropertyOf && axiom.kind != AxiomKind::EquivalentObjectProperties &&
		    axiom.kind != AxiomKind::SubDataPropertyOf && axiom.kind != AxiomKind::EquivalentDataProperties &&
		    axiom.kind != AxiomKind::DisjointDataProperties)
			return false;
	// the top and the bottom property are not roles the kernel's inclusion ask takes
	for (ExprId id = 0; id < q.exprCount(); ++id) {
		const Expr& e = q.expr(id);
		// One mention anywhere in the query turns the whole query away, provided it also holds an
		// object property inclusion or equivalence.
		if (e.kind == ExprKind::ObjectProperty &&
		    (q.iri(e.iri) == vocab::topObjectProperty || q.iri(e.iri) == vocab::bottomObjectProperty))
			for (const Axiom& axiom : q.axioms())
				if (axiom.kind == AxiomKind::SubObjectPropertyOf || axiom.kind == AxiomKind::EquivalentObjectProperties)
					return false;
	}
	if (!isConsistent())
		throw InconsistentKB();
	auto expression = [&](ExprId id) { return Tree(mapping_->classExpression(q, id)); };
	// Turns the kernel's result parameter into a return value, so the cases below can assign the
	// answer directly.
	auto holds = [&](auto ask) {
		bool result = false;
		ask(result);
		return result;
	};
	// the chain (or the one property) SUB below SUPER, as the property hierarchy decides it
	auto subRole = [&](ExprId sub, ExprId super) {
		const Expr& e = q.expr(sub);
		std::vector<Tree> links;
		for (ExprId link : e.kind == ExprKind::ObjectPropertyChain ? e.args : std::vector<ExprId>{sub})
			links.emplace_back(mapping_->objectProperty(q, link));
		// Only borrows the trees that links owns, so links has to live until isSubRole has
		// returned.
		std::vector<const DLTree*> chain;
		for (const Tree& link : links)
			chain.push_back(link.get());
		Tree s(mapping_->objectProperty(q, super));
		return holds([&](bool& r) { kernel_->isSubRole(chain, s.get(), r); });
	};
	// data properties as the data property hierarchy decides them
	auto dataProperty = [&](ExprId id) { return PropertyName{q.iri(q.expr(id).iri), false}; };
	auto subData = [&](ExprId sub, ExprId super) { return hierarchy(true).isSub(dataProperty(sub), dataProperty(super)); };
	// The query is a conjunction, so it starts as true: a query without logical axioms is
	// entailed, and one failing axiom settles the rest.
	entailed = true;
	for (const Axiom& axiom : q.axioms()) {
		const std::vector<ExprId>& a = axiom.args;
		switch (axiom.kind) {
		case AxiomKind::SubDataPropertyOf:
			entailed = subData(a[0], a[1]);
			break;
		case AxiomKind::EquivalentDataProperties:
			// Neighbours are enough because equivalence is transitive: for p, q, r the pairs p-q
			// and q-r also cover p-r. Each pair needs the inclusion both ways.
			for (size_t i = 1; entailed && i < a.size(); ++i)
				entailed = subData(a[i - 1], a[i]) && subData(a[i], a[i - 1]);
			break;
		case AxiomKind::DisjointDataProperties:
			// Disjointness is not transitive, so every pair is tested: three properties give 0-1,
			// 0-2 and 1-2.
			for (size_t i = 0; entailed && i < a.size(); ++i)
				for (size_t j = i + 1; entailed && j < a.size(); ++j)
					entailed = hierarchy(true).isDisjoint(dataProperty(a[i]), dataProperty(a[j]));
			break;
		case AxiomKind::SubObjectPropertyOf:
			entailed = subRole(a[0], a[1]);
			break;
		case AxiomKind::EquivalentObjectProperties:
			for (size_t i = 1; entailed && i < a.size(); ++i)
				entailed = subRole(a[i - 1], a[i]) && subRole(a[i], a[i - 1]);
			break;
		case AxiomKind::SubClassOf: {
			Tree c = expression(a[0]), d = expression(a[1]);
			entailed = holds([&](bool& r) { kernel_->isSubsumedBy(c.get(), d.get(), r); });
			break;
		}
		case AxiomKind::EquivalentClasses:
			for (size_t i = 1; entailed && i < a.size(); ++i) {
				Tree c = expression(a[i - 1]), d = expression(a[i]);
				entailed = holds([&](bool& r) { kernel_->isEquivalent(c.get(), d.get(), r); });
			}
			break;
		case AxiomKind::DisjointClasses:
			// All pairs again, as for data properties; the entailed test in both loops stops at
			// the first pair that fails.
			for (size_t i = 0; entailed && i < a.size(); ++i)
				for (size_t j = i + 1; entailed && j < a.size(); ++j) {
					Tree c = expression(a[i]), d = expression(a[j]);
					entailed = holds([&](bool& r) { kernel_->isDisjoint(c.get(), d.get(), r); });
				}
			break;
		case AxiomKind::ClassAssertion: {
			Tree c = expression(a[0]);
			// The second argument must be a named individual for this lookup; queries with
			// anonymous ones were turned away at the start.
			Tree individual(kernel_->ensureSingletonName(q.iri(q.expr(a[1]).iri)));
			entailed = holds([&](bool& r) { kernel_->isInstance(individual.get(), c.get(), r); });
			break;
		}
		default:
			break;
		}
		// The true returned here means that the kernel has decided the query; the negative answer
		// itself travels in entailed.
		if (!entailed)
			return true;
	}
	return true;
}

}  // namespace owl
