/*
 * Finds the properties below, above, equivalent to or disjoint from a given object or data
 * property, and returns their names grouped by equivalence. related() tests candidates with
 * isSub() and isDisjoint(), which look in a cache and otherwise call decideSub() or
 * decideDisjoint(). Those go from cheap answers to costly ones: top, bottom and empty properties,
 * told ancestors, class tests on both ends of a property, one sample value for each region of data
 * values, and last the entailment checker. Nothing here clears the caches, so the answers hold
 * only while the knowledge base stays as it was.
 */
#include "PropertyHierarchy.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "DataTypeCenter.h"
#include "Kernel.h"
#include "tRole.h"
#include "taxVertex.h"

namespace owl {

namespace {

using Tree = std::unique_ptr<DLTree>;

// the names of the role entries of every vertex a walk meets
struct RoleNames {
	std::vector<std::string> names;
	bool apply(const TaxonomyVertex& v) {
		auto take = [&](const ClassifiableEntry* e) {
			if (e != nullptr)
				names.push_back(e->getNameString());
		};
		// A vertex can stand for several equivalent roles, so the synonyms are taken along with
		// the primer.
		take(v.getPrimer());
		for (auto p = v.begin_syn(); p != v.end_syn(); ++p)
			take(*p);
		return true;
	}
};

// The kernel calls used here return true on failure and give their answer through a reference
// argument, which means something only once this has passed.
void check(bool failed, const char* what) {
	if (failed)
		throw std::runtime_error(std::string("the kernel could not answer ") + what);
}

}  // namespace

PropertyHierarchy::PropertyHierarchy(ReasoningKernel& kernel, KernelMapping& mapping, EntailmentChecker& checker,
                                     const std::vector<std::string>& named, bool dataProperties)
    : kernel_(kernel), mapping_(mapping), checker_(checker), data_(dataProperties) {
	// Object properties enter in both directions, so 3 names give 6 entries; data properties have
	// no inverse and give 3.
	for (const std::string& iri : named) {
		universe_.push_back({iri, false});
		if (!data_)
			universe_.push_back({iri, true});
	}
}

PropertyName PropertyHierarchy::top() const {
	return {std::string(data_ ? vocab::topDataProperty : vocab::topObjectProperty), false};
}

PropertyName PropertyHierarchy::bottom() const {
	return {std::string(data_ ? vocab::bottomDataProperty : vocab::bottomObjectProperty), false};
}

ExprId PropertyHierarchy::expression(const PropertyName& p) {
	ExprId named = scratch_.entity(data_ ? ExprKind::DataProperty : ExprKind::ObjectProperty, p.iri);
	return p.inverse ? scratch_.node(ExprKind::ObjectInverseOf, {named}) : named;
}

// The class of elements that have some value for p or, with fromFiller, of those that are a value
// of p, reached by turning the direction round: for the inverse of R that is again "some R". The
// top property is its own inverse and is left alone, and data properties ignore the flag.
ExprId PropertyHierarchy::somePair(const PropertyName& p, bool fromFiller) {
	if (data_)
		return scratch_.node(ExprKind::DataSomeValuesFrom,
		                     {expression(p), scratch_.entity(ExprKind::Datatype, vocab::rdfsLiteral)});
	PropertyName seen = p;
	if (fromFiller && !isTop(p))
		seen.inverse = !seen.inverse;
	return scratch_.node(ExprKind::ObjectSomeValuesFrom,
	                     {expression(seen), scratch_.entity(ExprKind::Class, vocab::thing)});
}

bool PropertyHierarchy::satisfiable(ExprId c) {
	Tree tree(mapping_.classExpression(scratch_, c));
	bool result = false;
	check(kernel_.isSatisfiable(tree.get(), result), "a satisfiability question");
	return result;
}

bool PropertyHierarchy::subsumed(ExprId c, ExprId d) {
	Tree sub(mapping_.classExpression(scratch_, c)), sup(mapping_.classExpression(scratch_, d));
	bool result = false;
	check(kernel_.isSubsumedBy(sub.get(), sup.get(), result), "a subsumption question");
	return result;
}

bool PropertyHierarchy::isEmpty(const PropertyName& p) {
	if (isBottom(p))
		return true;
	if (isTop(p))
		return false;  // a consistent knowledge base has an element and a value
	// Keyed by the IRI without the direction, since a property is empty exactly when its inverse
	// is.
	auto [at, fresh] = empty_.try_emplace(p.iri, false);
	if (fresh)
		at->second = !satisfiable(somePair(p, false));
	return at->second;
}

// Gathers the equivalents and ancestors of p once and sorts their names, so later questions about
// the same p are a binary search. False means only that the kernel lists no such ancestor;
// decideSub() then goes on to other tests.
bool PropertyHierarchy::toldSub(const PropertyName& p, const PropertyName& q) {
	auto [at, fresh] = toldAbove_.try_emplace(p.name());
	if (fresh) {
		Tree role(data_ ? kernel_.ensureDataPropertyName(p.iri) : mapping_.objectProperty(scratch_, expression(p)));
		RoleNames above;
		check(kernel_.getREquivalents(role.get(), above), "a role question");
		check(kernel_.getRAncestors(role.get(), above), "a role question");
		at->second = std::move(above.names);
		std::sort(at->second.begin(), at->second.end());
	}
	return std::binary_search(at->second.begin(), at->second.end(), q.name());
}

// A necessary condition: if p is below q, whatever has or is a value of p must also have or be one
// of q. False therefore settles the inclusion, while true does not, as two properties can share
// both ends and still relate different pairs.
bool PropertyHierarchy::pairsCanBeIncluded(const PropertyName& p, const PropertyName& q) {
	ExprId thing = scratch_.entity(ExprKind::Class, vocab::thing);
	for (bool fromFiller : data_ ? std::vector<bool>{false} : std::vector<bool>{false, true}) {
		ExprId from = isTop(p) ? thing : somePair(p, fromFiller);
		if (!subsumed(from, somePair(q, fromFiller)))
			return false;
	}
	return true;
}

// Wraps the question as the single axiom of a temporary ontology, which is the form the checker
// takes.
bool PropertyHierarchy::checkerEntails(AxiomKind kind, const PropertyName& p, const PropertyName& q) {
	Ontology conclusion;
	auto property = [&](const PropertyName& n) {
		ExprId named = conclusion.entity(data_ ? ExprKind::DataProperty : ExprKind::ObjectProperty, n.iri);
		return n.inverse ? conclusion.node(ExprKind::ObjectInverseOf, {named}) : named;
	};
	conclusion.addAxiom(kind, {property(p), property(q)});
	const size_t before = checker_.testsRun();
	const bool entailed = checker_.isEntailed(conclusion, conclusion.axioms().back());
	// Adds only what this question cost, as the checker's own counter runs on from earlier uses.
	checkerTests_ += checker_.testsRun() - before;
	return entailed;
}

void PropertyHierarchy::TreeDeleter::operator()(DLTree* t) const { deleteTree(t); }

// the partition of all data values by membership in every data range the
// kernel knows: each value a literal writes is a part of its own, and the
// other ranges refine the rest one at a time; one value of each part. Many
// written values (a large ABox) give up at once, before any set is refined.
void PropertyHierarchy::findRegions() {
	// Set before the work starts, so that giving up at any return below is remembered and not
	// tried again; regionsUsable_ becomes true only at the very end.
	regionsKnown_ = true;
	DataTypeCenter* center = kernel_.getDataTypeCenter();
	std::set<DataValue> written;
	std::vector<std::shared_ptr<const DataValueSet>> ranges;
	for (std::shared_ptr<const DataValueSet>& range : center->entryValueSets()) {
		// Counting to 2 is enough to tell an empty range, which splits nothing, from a single
		// value and from a larger range.
		const size_t count = range->countUpTo(2);
		std::optional<DataValue> one = count == 1 ? range->anyValue() : std::nullopt;
		if (one)
			written.insert(*one);
		else if (count > 0)
			ranges.push_back(std::move(range));
		if (written.size() > maxValueRegions)
			return;
	}
	// Starts from all values but the written ones, so the regions below never contain a value that
	// already has a part of its own.
	DataValueSet others = DataValueSet::allValues();
	for (const DataValue& v : written)
		others = others.intersect(DataValueSet::single(v).complement());
	std::vector<DataValueSet> regions{others};
	for (const std::shared_ptr<const DataValueSet>& range : ranges) {
		// Each range cuts every region into the part inside and the part outside it: two
		// overlapping ranges can turn one region into 4. The number can double with each range,
		// hence the limit after every round.
		std::vector<DataValueSet> refined;
		for (const DataValueSet& region : regions)
			for (DataValueSet part : {region.intersect(*range), region.intersect(range->complement())})
				if (!part.empty())
					refined.push_back(std::move(part));
		if (refined.size() + written.size() > maxValueRegions)
			return;
		regions = std::move(refined);
	}
	std::vector<DataValue> values(written.begin(), written.end());
	for (const DataValueSet& region : regions) {
		std::optional<DataValue> some = region.anyValue();
		if (!some)
			return;  // a part with no value a literal can name
		values.push_back(*some);
	}
	for (const DataValue& v : values) {
		std::unique_ptr<DLTree, TreeDeleter> value(center->getValueSetExpr(DataValueSet::single(v)));
		if (!value)
			return;
		regionValues_.push_back(std::move(value));
	}
	regionsUsable_ = true;
}

// The return value says whether the regions could be used at all; only then is found set. It tells
// whether some element can have a sample value through p and, depending on wantQ, the same value
// through q or not through q. One sample for each region is enough, since the values in a region
// belong to the same known ranges.
bool PropertyHierarchy::someRegionValue(const PropertyName& p, const PropertyName& q, bool wantQ, bool& found) {
	if (!regionsKnown_)
		findRegions();
	if (!regionsUsable_)
		return false;
	found = false;
	for (const auto& value : regionValues_) {
		auto has = [&](const PropertyName& r, bool positive) {
			// The kept sample is cloned because each query owns and frees its own tree.
			Tree some(ReasoningKernel::ComplexExpression(EXISTS, 0, kernel_.ensureDataPropertyName(r.iri), clone(value.get())));
			return positive ? some.release() : createSNFNot(some.release());
		};
		// the top data property holds every value at every element
		Tree query(isTop(p) ? has(q, wantQ) : ReasoningKernel::SimpleExpression(AND, has(p, true), has(q, wantQ)));
		bool satisfiable = false;
		check(kernel_.isSatisfiable(query.get(), satisfiable), "a satisfiability question");
		// The comma expression sets found and returns true; one witness settles the matter.
		if (satisfiable)
			return found = true, true;
	}
	return true;
}

bool PropertyHierarchy::decideSub(const PropertyName& p, const PropertyName& q) {
	// Must come before the test for bottom: an empty p lies below everything, bottom included, and
	// once it is ruled out nothing but an empty q can be refused outright.
	if (p == q || isTop(q) || isEmpty(p))
		return true;
	if (isBottom(q))
		return false;
	if (!isTop(p) && toldSub(p, q))
		return true;
	// For object properties other than top the kernel decides role inclusion directly, so the
	// steps below are not needed.
	if (!data_ && !isTop(p))
		return kernelSubRole(p, q);
	// data properties, and the top object property below Q (only where Q
	// relates every pair)
	if (!pairsCanBeIncluded(p, q))
		return false;
	// A counterexample is a value that some element has through p but not through q. Without
	// usable regions the checker decides instead.
	bool counterexample = false;
	if (data_ && someRegionValue(p, q, false, counterexample))
		return !counterexample;
	return checkerEntails(data_ ? AxiomKind::SubDataPropertyOf : AxiomKind::SubObjectPropertyOf, p, q);
}

bool PropertyHierarchy::kernelSubRole(const PropertyName& p, const PropertyName& q) {
	Tree sub(mapping_.objectProperty(scratch_, expression(p))), sup(mapping_.objectProperty(scratch_, expression(q)));
	bool result = false;
	check(kernel_.isSubRole({sub.get()}, sup.get(), result), "a role inclusion question");
	return result;
}

bool PropertyHierarchy::isSub(const PropertyName& p, const PropertyName& q) {
	// P below Q exactly when the inverse of P is below the inverse of Q
	const bool flip = p.inverse && !data_ && !isTop(q) && !isBottom(q);
	// Both forms of a question share one cache entry: "inverse of R below S" is stored as "R below
	// inverse of S". Top and bottom on the right are not turned round, as each is its own inverse.
	PropertyName sub = p, sup = q;
	if (flip) {
		sub.inverse = false;
		sup.inverse = !sup.inverse;
	}
	auto [at, fresh] = subs_.try_emplace({sub.name(), sup.name()}, false);
	if (fresh)
		at->second = decideSub(sub, sup);
	return at->second;
}

bool PropertyHierarchy::decideDisjoint(const PropertyName& p, const PropertyName& q) {
	if (isEmpty(p) || isEmpty(q))
		return true;
	if (isTop(p) || isTop(q))
		return false;  // the top shares every pair the other has
	// If no element can have values for both properties, or be a value of both, they share no
	// pair. The opposite result proves nothing, because the two values may differ.
	for (bool fromFiller : data_ ? std::vector<bool>{false} : std::vector<bool>{false, true}) {
		ExprId both = scratch_.node(ExprKind::ObjectIntersectionOf, {somePair(p, fromFiller), somePair(q, fromFiller)});
		if (!satisfiable(both))
			return true;
	}
	// With wantQ set, the question is whether one element can have the same value through both
	// properties.
	bool shared = false;
	if (data_ && someRegionValue(p, q, true, shared))
		return !shared;
	return checkerEntails(data_ ? AxiomKind::DisjointDataProperties : AxiomKind::DisjointObjectProperties, p, q);
}

bool PropertyHierarchy::isDisjoint(const PropertyName& p, const PropertyName& q) {
	std::pair<std::string, std::string> key{p.name(), q.name()};
	// Disjointness is symmetric, so the names are put in order and (B, A) finds the entry of (A,
	// B).
	if (key.second < key.first)
		std::swap(key.first, key.second);
	auto [at, fresh] = disjoint_.try_emplace(key, false);
	if (fresh)
		at->second = decideDisjoint(p, q);
	return at->second;
}

std::vector<std::vector<PropertyName>> PropertyHierarchy::groupsOf(const std::vector<PropertyName>& members) {
	std::vector<std::vector<PropertyName>> groups;
	for (const PropertyName& m : members) {
		// Comparing with the first member is enough, since equivalence is transitive; that member
		// speaks for its group in directOnly() too.
		auto same = std::find_if(groups.begin(), groups.end(), [&](const std::vector<PropertyName>& g) {
			return isSub(m, g.front()) && isSub(g.front(), m);
		});
		if (same == groups.end())
			groups.push_back({m});
		else
			same->push_back(m);
	}
	return groups;
}

// the groups with no other group between them and the asked property: BELOW
// keeps the greatest of groups below it, otherwise the least of groups above
std::vector<std::vector<PropertyName>> PropertyHierarchy::directOnly(std::vector<std::vector<PropertyName>> groups,
                                                                     bool below) {
	// Relies on the groups being pairwise not equivalent, as groupsOf() makes them: two equivalent
	// ones would cover each other and both vanish. With A below B and both below the asked
	// property, B covers A and only B is kept as a direct sub.
	std::vector<std::vector<PropertyName>> direct;
	for (size_t i = 0; i < groups.size(); ++i) {
		bool covered = false;
		for (size_t j = 0; !covered && j < groups.size(); ++j)
			covered = j != i && (below ? isSub(groups[i].front(), groups[j].front())
			                           : isSub(groups[j].front(), groups[i].front()));
		if (!covered)
			direct.push_back(groups[i]);
	}
	return direct;
}

Groups PropertyHierarchy::names(const std::vector<std::vector<PropertyName>>& groups) {
	Groups out;
	for (const std::vector<PropertyName>& g : groups) {
		std::vector<std::string> group;
		for (const PropertyName& p : g)
			group.push_back(p.name());
		// Sorting makes the result independent of the order of discovery and brings repeated names
		// together for unique().
		std::sort(group.begin(), group.end());
		group.erase(std::unique(group.begin(), group.end()), group.end());
		out.push_back(std::move(group));
	}
	std::sort(out.begin(), out.end());
	return out;
}

Groups PropertyHierarchy::related(const PropertyName& p, Relation relation) {
	std::vector<PropertyName> candidates = universe_;
	candidates.push_back(top());
	candidates.push_back(bottom());
	std::vector<PropertyName> members;
	switch (relation) {
	case Relation::Equivalent:
		// The asked property is put in first and skipped in the loop, so the answer always holds
		// at least its own name.
		members.push_back(p);
		for (const PropertyName& c : candidates)
			if (!(c == p) && isSub(c, p) && isSub(p, c))
				members.push_back(c);
		return names({members});
	case Relation::Sub:
	case Relation::DirectSub:
		// Only strict subs are taken; anything that is also above p is equivalent to it and left
		// out.
		for (const PropertyName& c : candidates)
			if (isSub(c, p) && !isSub(p, c))
				members.push_back(c);
		return names(relation == Relation::Sub ? groupsOf(members) : directOnly(groupsOf(members), true));
	case Relation::Super:
	case Relation::DirectSuper:
		for (const PropertyName& c : candidates)
			if (isSub(p, c) && !isSub(c, p))
				members.push_back(c);
		return names(relation == Relation::Super ? groupsOf(members) : directOnly(groupsOf(members), false));
	case Relation::Disjoint: {
		std::vector<std::vector<PropertyName>> groups;
		// Inverses do not start a group of their own but can still join one below as equivalents,
		// and empty properties are kept for the last group.
		for (const PropertyName& c : universe_)
			if (!c.inverse && !isEmpty(c) && isDisjoint(c, p)) {
				std::vector<PropertyName> group{c};
				for (const PropertyName& e : candidates)
					if (!(e == c) && isSub(e, c) && isSub(c, e))
						group.push_back(e);
				groups.push_back(std::move(group));
			}
		// An empty property shares no pair with anything, so bottom and all empty properties form
		// one group whatever p is.
		groups.push_back({bottom()});
		for (const PropertyName& e : universe_)
			if (isEmpty(e))
				groups.back().push_back(e);
		Groups out = names(groups);
		// Equivalent properties each build the same group: if R and S are equivalent, {R, S}
		// arises twice. names() has sorted the groups, so the copies are neighbours and one is
		// dropped.
		out.erase(std::unique(out.begin(), out.end()), out.end());
		return out;
	}
	}
	return {};
}

}  // namespace owl
