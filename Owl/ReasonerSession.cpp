#include "ReasonerSession.h"

#include <algorithm>
#include <sstream>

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

struct VertexGrab {
	const TaxonomyVertex* vertex = nullptr;
	bool apply(const TaxonomyVertex& v) {
		vertex = &v;
		return true;
	}
};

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
		if (iri.rfind("_:", 0) != 0)
			into.push_back(iri);
	};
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

void sortUnique(std::vector<std::string>& names) {
	std::sort(names.begin(), names.end());
	names.erase(std::unique(names.begin(), names.end()), names.end());
}

// collects the class groups of the vertices a walk reports; vertices of no
// named class are looked through
struct ClassCollector {
	const std::unordered_map<const TaxonomyVertex*, std::vector<std::string>>& groups;
	std::vector<const TaxonomyVertex*> found;
	bool apply(const TaxonomyVertex& v) {
		if (groups.count(&v) == 0)
			return false;
		found.push_back(&v);
		return true;
	}
};

// the entries of role vertices: object or data roles, inverses by their "-"
// name. The universal and the empty role count only where SPECIAL is set (an
// equivalence question); elsewhere the walk's caller adds them by the rules
// of the hierarchy.
struct RoleCollector {
	bool dataRoles;
	bool special = false;
	Groups found;
	bool apply(const TaxonomyVertex& v) {
		std::vector<std::string> group;
		auto take = [&](const ClassifiableEntry* e) {
			const auto* role = dynamic_cast<const TRole*>(e);
			if (role == nullptr)
				return;
			if (role->getNameString() == "universalRole" || role->getNameString() == "emptyRole") {
				if (special)
					group.emplace_back(role->getNameString() == "universalRole"
					                       ? (dataRoles ? vocab::topDataProperty : vocab::topObjectProperty)
					                       : (dataRoles ? vocab::bottomDataProperty : vocab::bottomObjectProperty));
				return;
			}
			// an inverse is of the kind of the role it inverts; data roles have none to show
			const TRole* named = role->getId() < 0 ? role->realInverse() : role;
			if (!role->isSystem() && named != nullptr && named->isDataRole() == dataRoles &&
			    (!dataRoles || role->getId() > 0))
				group.push_back(role->getNameString());
		};
		take(v.getPrimer());
		for (auto p = v.begin_syn(); p != v.end_syn(); ++p)
			take(*p);
		if (group.empty())
			return false;
		sortUnique(group);
		found.push_back(std::move(group));
		return true;
	}
	// the top above and the bottom below every property, as the hierarchy has them
	Groups finish(Relation relation, bool fromTop) {
		std::string top(dataRoles ? vocab::topDataProperty : vocab::topObjectProperty);
		std::string bottom(dataRoles ? vocab::bottomDataProperty : vocab::bottomObjectProperty);
		if (relation == Relation::Sub || (relation == Relation::DirectSub && found.empty()))
			found.push_back({bottom});
		if (!fromTop && (relation == Relation::Super || (relation == Relation::DirectSuper && found.empty())))
			found.push_back({top});
		return std::move(found);
	}
};

}  // namespace

ReasonerSession::ReasonerSession(const std::vector<std::string>& documents, MappingOptions options) {
	for (size_t i = 0; i < documents.size(); ++i) {
		auto ontology = std::make_unique<Ontology>();
		std::istringstream in(documents[i]);
		readFunctional(in, "<ontology " + std::to_string(i + 1) + ">", *ontology);
		ontologies_.push_back(std::move(ontology));
	}
	kernel_ = std::make_unique<ReasoningKernel>();
	kernel_->newKB();
	mapping_ = std::make_unique<KernelMapping>(*kernel_, options);
	std::vector<const Ontology*> premise;
	for (const std::unique_ptr<Ontology>& ontology : ontologies_)
		premise.push_back(ontology.get());
	mapping_->addAll(premise);
	checker_ = std::make_unique<EntailmentChecker>(std::move(premise), options);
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
	timeout_ = milliseconds;
	kernel_->setTimeout(milliseconds);
}

void ReasonerSession::setThreads(unsigned threads) {
	threads_ = threads;
	kernel_->setThreads(threads);
}

void ReasonerSession::cancel() noexcept {
	kernel_->cancel();
	std::lock_guard<std::mutex> guard(testKernelLock_);
	if (testKernel_)
		testKernel_->cancel();
}

ReasonerSession::~ReasonerSession() = default;

void ReasonerSession::setProgressMonitor(TProgressMonitor* monitor) { kernel_->setProgressMonitor(monitor); }

bool ReasonerSession::isConsistent() {
	kernel_->processKB(ksCChecked);
	return kernel_->isKBConsistent();
}

void ReasonerSession::classify() {
	if (!isConsistent())
		throw InconsistentKB();
	kernel_->classifyKB();
	if (classGroups_.empty())
		indexClasses();
}

void ReasonerSession::realise() {
	classify();
	kernel_->realiseKB();
}

// the vertex of every named class: a class told equal to another is not
// always an entry of its vertex, so each class is looked up
void ReasonerSession::indexClasses() {
	auto vertexOf = [&](DLTree* expression) {
		Tree c(expression);
		VertexGrab grab;
		kernel_->getEquivalents(c.get(), grab);
		return grab.vertex;
	};
	top_ = vertexOf(ReasoningKernel::Top());
	bottom_ = vertexOf(ReasoningKernel::Bottom());
	classGroups_[top_].emplace_back(vocab::thing);
	classGroups_[bottom_].emplace_back(vocab::nothing);
	for (const std::string& iri : report().classes)
		if (const TaxonomyVertex* v = vertexOf(kernel_->ensureConceptName(iri)))
			classGroups_[v].push_back(iri);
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
const Axiom& queryAxiom(const Ontology& query, AxiomKind kind) {
	for (const Axiom& axiom : query.axioms())
		if (axiom.kind == kind && !axiom.args.empty())
			return axiom;
	throw QueryError("the query document holds no " + std::string(axiomKindName(kind)) + " axiom");
}
}  // namespace

std::unique_ptr<DLTree> ReasonerSession::classExpression(const std::string& classQuery) {
	std::unique_ptr<Ontology> query = readQuery(classQuery);
	const Axiom& axiom = queryAxiom(*query, AxiomKind::SubClassOf);
	return Tree(mapping_->classExpression(*query, axiom.args[0]));
}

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

Groups ReasonerSession::classWalk(DLTree* c, Relation relation) {
	VertexGrab self;
	kernel_->getEquivalents(c, self);
	const bool unsatisfiable = self.vertex == bottom_;
	const bool isTop = self.vertex == top_;
	Groups out;
	auto add = [&](const TaxonomyVertex* v) {
		if (v != self.vertex)
			out.push_back(classGroups_.at(v));
	};
	ClassCollector collector{classGroups_, {}};
	switch (relation) {
	case Relation::Equivalent:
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
		if (unsatisfiable)
			return out;
		kernel_->getDescendants(c, collector);
		collector.found.push_back(bottom_);
		break;
	case Relation::DirectSub:
		if (unsatisfiable)
			return out;
		kernel_->getChildren(c, collector);
		if (collector.found.empty())
			collector.found.push_back(bottom_);
		break;
	}
	if ((relation == Relation::Super || relation == Relation::DirectSuper) && !isTop && collector.found.empty())
		collector.found.push_back(top_);
	std::sort(collector.found.begin(), collector.found.end());
	collector.found.erase(std::unique(collector.found.begin(), collector.found.end()), collector.found.end());
	for (const TaxonomyVertex* v : collector.found)
		add(v);
	return out;
}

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
	out.push_back(individual);
	sortUnique(out);
	return out;
}

Groups ReasonerSession::roleWalk(DLTree* role, Relation relation, bool dataRoles) {
	RoleCollector collector{dataRoles, false, {}};
	collector.special = relation == Relation::Equivalent;
	switch (relation) {
	case Relation::Equivalent:
		kernel_->getREquivalents(role, collector);
		break;
	case Relation::Super:
		kernel_->getRAncestors(role, collector);
		break;
	case Relation::DirectSuper:
		kernel_->getRParents(role, collector);
		break;
	case Relation::Sub:
		kernel_->getRDescendants(role, collector);
		break;
	case Relation::DirectSub:
		kernel_->getRChildren(role, collector);
		break;
	}
	return relation == Relation::Equivalent ? std::move(collector.found) : collector.finish(relation, false);
}

// the universal role stands for the top of the role taxonomy, which the
// kernel's role asks do not reach through its name
Groups ReasonerSession::topRoleWalk(Relation relation, bool dataRoles) {
	const TaxonomyVertex* top = kernel_->getRM()->getTaxonomy()->getTop();
	RoleCollector collector{dataRoles, false, {}};
	collector.special = relation == Relation::Equivalent;
	switch (relation) {
	case Relation::Equivalent:
		collector.apply(*top);
		break;
	case Relation::Sub:
		top->getRelativesInfo<false, false, false>(collector);
		break;
	case Relation::DirectSub:
		top->getRelativesInfo<false, true, false>(collector);
		break;
	case Relation::Super:
	case Relation::DirectSuper:
		break;
	}
	return relation == Relation::Equivalent ? std::move(collector.found) : collector.finish(relation, true);
}

Groups ReasonerSession::objectProperties(const std::string& propertyQuery, Relation relation) {
	if (!isConsistent())
		throw InconsistentKB();
	std::unique_ptr<Ontology> query = readQuery(propertyQuery);
	const Axiom& axiom = queryAxiom(*query, AxiomKind::SubObjectPropertyOf);
	const Expr& property = query->expr(axiom.args[0]);
	if (property.kind == ExprKind::ObjectProperty && query->iri(property.iri) == vocab::topObjectProperty)
		return topRoleWalk(relation, false);
	Tree role(mapping_->objectProperty(*query, axiom.args[0]));
	return roleWalk(role.get(), relation, false);
}

Groups ReasonerSession::dataProperties(const std::string& iri, Relation relation) {
	if (!isConsistent())
		throw InconsistentKB();
	if (iri == vocab::topDataProperty)
		return topRoleWalk(relation, true);
	Tree role(kernel_->ensureDataRoleName(iri));
	return roleWalk(role.get(), relation, true);
}

bool ReasonerSession::entails(const std::string& conclusion, bool onKernel) {
	std::unique_ptr<Ontology> query = readQuery(conclusion);
	bool entailed = false;
	if (onKernel && entailedOnKernel(*query, entailed))
		return entailed;
	return checker_->entailsAll(*query);
}

bool ReasonerSession::entailedOnKernel(const Ontology& q, bool& entailed) {
	for (ExprId id = 0; id < q.exprCount(); ++id)
		if (q.expr(id).kind == ExprKind::AnonymousIndividual)
			return false;
	for (const Axiom& axiom : q.axioms())
		if (isLogical(axiom.kind) && axiom.kind != AxiomKind::SubClassOf && axiom.kind != AxiomKind::EquivalentClasses &&
		    axiom.kind != AxiomKind::DisjointClasses && axiom.kind != AxiomKind::ClassAssertion)
			return false;
	if (!isConsistent())
		throw InconsistentKB();
	auto expression = [&](ExprId id) { return Tree(mapping_->classExpression(q, id)); };
	auto holds = [&](auto ask) {
		bool result = false;
		ask(result);
		return result;
	};
	entailed = true;
	for (const Axiom& axiom : q.axioms()) {
		const std::vector<ExprId>& a = axiom.args;
		switch (axiom.kind) {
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
			for (size_t i = 0; entailed && i < a.size(); ++i)
				for (size_t j = i + 1; entailed && j < a.size(); ++j) {
					Tree c = expression(a[i]), d = expression(a[j]);
					entailed = holds([&](bool& r) { kernel_->isDisjoint(c.get(), d.get(), r); });
				}
			break;
		case AxiomKind::ClassAssertion: {
			Tree c = expression(a[0]);
			Tree individual(kernel_->ensureSingletonName(q.iri(q.expr(a[1]).iri)));
			entailed = holds([&](bool& r) { kernel_->isInstance(individual.get(), c.get(), r); });
			break;
		}
		default:
			break;
		}
		if (!entailed)
			return true;
	}
	return true;
}

}  // namespace owl
