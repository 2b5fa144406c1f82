// The object or the data property hierarchy that the knowledge base entails,
// not only the told one: a property with no pair at all is below every
// property, and inclusions that follow from chains, number restrictions or
// individuals count as much as told ones.
//
// First the answers that need no test: the told role hierarchy implies the
// inclusion, or P has no pair at all (some P-pair is unsatisfiable). Then:
// - object properties: the session's kernel decides P below Q itself
//   (isSubRole, one satisfiability test with a name the knowledge base
//   leaves free), the test isEntailed(SubObjectPropertyOf) uses too;
// - data properties: an inclusion P below Q needs every element with a
//   P-value to have a Q-value; where the kernel finds that not entailed, P is
//   not below Q. The rest is decided on the session's kernel by values: the
//   knowledge base sees a data value only through the data ranges it names,
//   so values that lie in the same ones (a region of the partition those
//   ranges make) can be swapped in any model. P is below Q exactly when no
//   element has a P-value v but not the Q-value v, for v one value of each
//   region: a satisfiability test per region (the same for disjointness,
//   with both values at one element).
// - the top object property as P: where every element has a Q-filler, the
//   entailment checker's reduction of SubObjectPropertyOf, a kernel per test.
// Object disjointness: empty, or never both at one element, is disjoint;
// anything else goes to the checker (DisjointObjectProperties). Data
// properties go to the checker only where the regions are too many (or one
// has no value to write). Every answer is kept for the life of the
// hierarchy, which a session holds for one state of its kernel.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Entailment.h"
#include "KernelMapping.h"
#include "OwlModel.h"

class ReasoningKernel;

namespace owl {

using Groups = std::vector<std::vector<std::string>>;

enum class Relation { Equivalent, Super, DirectSuper, Sub, DirectSub, Disjoint };

// a named property, owl:top/bottom(Object|Data)Property, or the inverse of a
// named object property
struct PropertyName {
	std::string iri;
	bool inverse = false;
	// the name answers use: the IRI, "-IRI" for an inverse
	std::string name() const { return inverse ? "-" + iri : iri; }
	bool operator==(const PropertyName& o) const { return iri == o.iri && inverse == o.inverse; }
};

class PropertyHierarchy {
public:
	// NAMED: the properties of the ontologies of this kind, without top and
	// bottom; the kernel must be consistent and outlive the hierarchy
	PropertyHierarchy(ReasoningKernel& kernel, KernelMapping& mapping, EntailmentChecker& checker,
	                  const std::vector<std::string>& named, bool dataProperties);

	// the properties in RELATION to P, one group per equivalence class;
	// owl:top... and owl:bottom... stand in the groups of the top and the
	// bottom. Disjoint: the named properties disjoint with P (each with its
	// equivalents) and the bottom.
	Groups related(const PropertyName& p, Relation relation);

	// P is below Q in every model
	bool isSub(const PropertyName& p, const PropertyName& q);
	// no element has the same filler (value) by P and by Q
	bool isDisjoint(const PropertyName& p, const PropertyName& q);

	// consistency tests the checker ran for this hierarchy (tests only)
	size_t checkerTests() const { return checkerTests_; }

	// at most this many value regions are tested per question; more go to the checker
	static constexpr size_t maxValueRegions = 64;

private:
	ReasoningKernel& kernel_;
	KernelMapping& mapping_;
	EntailmentChecker& checker_;
	const bool data_;
	std::vector<PropertyName> universe_;  // named, and the inverses of named object properties
	Ontology scratch_;                    // expressions for the kernel's asks
	std::map<std::pair<std::string, std::string>, bool> subs_, disjoint_;
	std::map<std::string, bool> empty_;
	std::map<std::string, std::vector<std::string>> toldAbove_;
	size_t checkerTests_ = 0;
	// one value of each region of the data values; empty when unusable
	struct TreeDeleter {
		void operator()(DLTree* t) const;
	};
	std::vector<std::unique_ptr<DLTree, TreeDeleter>> regionValues_;
	bool regionsKnown_ = false, regionsUsable_ = false;

	PropertyName top() const;
	PropertyName bottom() const;
	bool isTop(const PropertyName& p) const { return p == top(); }
	bool isBottom(const PropertyName& p) const { return p == bottom(); }

	ExprId expression(const PropertyName& p);
	// some P-pair: its subject (or, FROM_FILLER, its filler for object properties)
	ExprId somePair(const PropertyName& p, bool fromFiller);
	bool satisfiable(ExprId classExpression);
	bool subsumed(ExprId c, ExprId d);
	bool isEmpty(const PropertyName& p);
	bool toldSub(const PropertyName& p, const PropertyName& q);
	// the necessary conditions of P below Q hold
	bool pairsCanBeIncluded(const PropertyName& p, const PropertyName& q);
	bool decideSub(const PropertyName& p, const PropertyName& q);
	bool decideDisjoint(const PropertyName& p, const PropertyName& q);
	bool checkerEntails(AxiomKind kind, const PropertyName& p, const PropertyName& q);
	// whether some element has a P-value v that is (WANT_Q) or is not a
	// Q-value, for v one value of each region; the top data property as P
	// stands for every element with every value. False in RESULT when no
	// test could be made (too many regions)
	bool someRegionValue(const PropertyName& p, const PropertyName& q, bool wantQ, bool& found);
	void findRegions();
	// the kernel's own complete test of an object role inclusion
	bool kernelSubRole(const PropertyName& p, const PropertyName& q);

	// the candidates with P in RELATION, grouped by equivalence
	std::vector<std::vector<PropertyName>> groupsOf(const std::vector<PropertyName>& members);
	std::vector<std::vector<PropertyName>> directOnly(std::vector<std::vector<PropertyName>> groups, bool below);
	static Groups names(const std::vector<std::vector<PropertyName>>& groups);
};

}  // namespace owl
