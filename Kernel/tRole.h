// A role (object or data property). Every registered role comes with a second
// TRole for its inverse, made at the same time; the named role owns it.
//
// The told information (parents, chains, domain, features) is recorded while
// the knowledge base is loaded. Role preprocessing (RoleMaster::initAncDesc)
// then resolves synonyms, classifies the roles and fills the derived parts:
// Ancestor/Descendant lists and bit maps, simplicity, topmost functional
// super-roles, disjointness and the automaton. The tableau reads only the
// derived parts.
//
// Ids: role k has id k (k >= 1), its inverse -k; the two built-in roles of the
// role taxonomy have id 0. roleIndex() maps ids to positions of the role list
// and of the bit maps.
#ifndef KERROW_TROLE_H
#define KERROW_TROLE_H

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "DagIndex.h"
#include "RoleAutomaton.h"
#include "dltree.h"
#include "globaldef.h"
#include "mergableLabel.h"
#include "taxNamEntry.h"

class TRole;

/// role inclusions that no finite automaton captures; names the roles whose
/// inclusions are to blame, so a front end can point at where they were told
class ENonRegularRoles : public EKerrow
{
	std::vector<std::string> roleNames;

public:
	ENonRegularRoles(const std::string& reason, std::vector<std::string> roles)
		: EKerrow("Non-regular role inclusions: " + reason), roleNames(std::move(roles)) {}
	const std::vector<std::string>& roles() const { return roleNames; }
};

/// position of the role with the given id in the role list: 2k for k > 0,
/// 1 - 2k otherwise (so the inverse of k sits at 2k + 1 and id 0 at 1)
inline unsigned roleIndex(int id) { return id > 0 ? 2u * unsigned(id) : unsigned(1 - 2 * id); }

/// told-cycle representative order: positive ids first, then smaller |id|
struct TRoleCompare
{
	bool operator()(const TRole* p, const TRole* q) const;
};

class TRole : public ClassifiableEntry
{
public:
	typedef std::vector<TRole*> roleSet;
	typedef roleSet::iterator iterator;
	typedef roleSet::const_iterator const_iterator;
	/// one role chain, in chain order
	typedef std::vector<TRole*> roleChain;
	typedef std::vector<roleChain> compositionSet;
	/// roles are ordered by id in the disjointness set so that printing and
	/// propagation do not depend on addresses
	struct IdLess
	{
		bool operator()(const TRole* p, const TRole* q) const { return p->getId() < q->getId(); }
	};
	typedef std::set<TRole*, IdLess> disjointSet;

	// ---- told and derived information (read by the tableau and the DAG) ----

	bool transitive = false;
	bool reflexive = false;
	/// for a top functional role: the DAG vertex of <= 1 R.TOP; 0 otherwise
	DagIndex functionalIndex = dagNoVertex;
	/// no transitive sub-role and no chain at or below the role
	bool simple = false;
	/// the inverse role (raw link); the built-in roles are their own inverse
	TRole* Inverse = nullptr;
	/// conjunction of the told domains (owned), or null
	DLTree* domainTree = nullptr;
	/// DAG vertex of the domain; TOP when there is none
	DagIndex domainIndex = dagNoVertex;
	bool dataRole = false;
	/// relevance label of the TBox when the role was last marked relevant
	unsigned relevanceLabel = 0;
	/// sort of the domain, for sorted reasoning
	mergableLabel domainLabel;
	/// all super-roles (without the role itself), from the role taxonomy
	roleSet Ancestor;
	/// all sub-roles, from the role taxonomy
	roleSet Descendant;
	/// topmost functional roles at or above this one; empty = not functional
	roleSet topFunc;
	/// roles disjoint with this one
	disjointSet disjointRoles;
	/// the chains told to imply this role
	compositionSet compositions;
	/// bit of roleIndex(S) set when S is an ancestor
	std::vector<bool> AncMap;
	/// bit of roleIndex(S) set when S is disjoint with the role
	std::vector<bool> DJMap;
	/// automaton for role chains
	RoleAutomaton automaton;

private:
	/// propagation helpers of addDisjointRole
	void addDisjointPair(TRole* other);
	/// the empty-role test of checkHierarchicalDisjoint for one probe;
	/// onlySelf restricts it to "the probe itself is disjoint"
	bool checkProbeDisjoint(TRole* probe, bool onlySelf);
	/// makes the role empty: its domain becomes BOTTOM
	void setEmptyDomain();

public:
	explicit TRole(const std::string& name);
	TRole(const TRole&) = delete;
	TRole& operator=(const TRole&) = delete;
	/// releases the domain and, unless the role is its own inverse, the inverse
	~TRole() override;

	// ---- inverse ----

	/// the inverse, resolved through synonyms; a missing inverse is a bug
	TRole* inverse() const;
	/// the raw inverse link (no synonym resolution)
	TRole* realInverse() const { return Inverse; }
	void setInverse(TRole* R) { Inverse = R; }

	/// the role this one stands for (itself unless a synonym)
	TRole* resolve() { return resolveSynonym(this); }
	const TRole* resolve() const { return resolveSynonym(this); }

	// ---- features ----

	bool isTransitive() const { return transitive; }
	void setTransitive(bool value = true) { transitive = value; }
	/// the role and its inverse become transitive
	void setBothTransitive();
	bool isReflexive() const { return reflexive; }
	void setReflexive(bool value = true) { reflexive = value; }
	/// the role and its inverse become reflexive
	void setBothReflexive();
	bool isDataRole() const { return dataRole; }
	void setDataRole(bool value = true) { dataRole = value; }
	bool isSimple() const { return simple; }
	/// simple unless transitive, with a chain, or some descendant is either
	void setSimple();

	// ---- functionality ----

	/// makes the role told functional (once)
	void setFunctional();
	bool isFunctional() const { return !topFunc.empty(); }
	/// told functional and (after preprocessing) not below another such role
	bool isTopFunc() const { return !topFunc.empty() && topFunc.front() == this; }
	/// functional and no ancestor is a top functional role
	bool isRealTopFunc() const;
	DagIndex getFunctional() const { return functionalIndex; }
	void setFunctional(DagIndex fi) { functionalIndex = fi; }
	DagIndex getFunctionalIndex() const { return functionalIndex; }
	void setFunctionalIndex(DagIndex fi) { functionalIndex = fi; }
	const roleSet& getTopFunc() const { return topFunc; }
	const_iterator begin_topfunc() const { return topFunc.begin(); }
	const_iterator end_topfunc() const { return topFunc.end(); }

	// ---- domain and range ----

	/// adds C (consumed) to the domain; an equal domain is kept as it is
	void setDomain(DLTree* C);
	/// adds C (consumed) to the range: the domain of the inverse
	void setRange(DLTree* C);
	const DLTree* getTDomain() const { return domainTree; }
	DLTree* getTDomain() { return domainTree; }
	const DLTree* getTRange() const { return inverse()->domainTree; }
	/// replaces the domain tree (owned) without conjoining, returning the old
	DLTree* replaceTDomain(DLTree* C);
	DagIndex getBPDomain() const { return domainIndex; }
	void setBPDomain(DagIndex p) { domainIndex = p; }
	DagIndex getBPRange() const { return inverse()->domainIndex; }
	DagIndex getDomainIndex() const { return domainIndex; }
	void setDomainIndex(DagIndex p) { domainIndex = p; }
	mergableLabel& getDomainLabel() { return domainLabel; }
	mergableLabel& getRangeLabel() { return inverse()->domainLabel; }
	/// joins the domain sort with those of every ancestor, the range (when
	/// reflexive) and the ends of every chain
	void mergeSupersDomain();

	// ---- relevance ----

	bool isRelevant(unsigned label) const { return relevanceLabel == label; }
	void setRelevant(unsigned label) { relevanceLabel = label; }

	// ---- hierarchy ----

	const roleSet& getAncestor() const { return Ancestor; }
	const roleSet& getDescendant() const { return Descendant; }
	const_iterator begin_anc() const { return Ancestor.begin(); }
	const_iterator end_anc() const { return Ancestor.end(); }
	const_iterator begin_desc() const { return Descendant.begin(); }
	const_iterator end_desc() const { return Descendant.end(); }
	/// fills Ancestor/Descendant from the taxonomy, the simplicity flag and
	/// the bit maps (sized n); the role must be classified, once
	void initADbyTaxonomy(unsigned n);
	/// U becomes a super-role that the role taxonomy does not show (the
	/// universal role of reasoning); after initADbyTaxonomy of both
	void addHiddenAncestor(TRole* U);

	/// R < S: S is a proper super-role of R
	bool operator<(const TRole& S) const;
	/// the same role, through synonyms
	bool operator==(const TRole& S) const { return resolve() == S.resolve(); }
	bool operator!=(const TRole& S) const { return !(*this == S); }
	bool operator<=(const TRole& S) const { return *this == S || *this < S; }
	bool operator>=(const TRole& S) const { return *this == S || S < *this; }
	bool operator>(const TRole& S) const { return S < *this; }

	// ---- disjointness ----

	/// the role has disjoint roles
	bool isDisjoint() const { return !disjointRoles.empty(); }
	/// S is disjoint with the role (valid after preprocessing)
	bool isDisjoint(const TRole* S) const;
	const disjointSet& getDisjointRoles() const { return disjointRoles; }
	/// this role and each of its descendants become disjoint with S and with
	/// each of S's descendants (both directions)
	void addDisjointRole(TRole* S);
	/// finds roles that must be empty because they are disjoint with a role
	/// they are included in
	void checkHierarchicalDisjoint();

	// ---- told cycles, synonyms, chains (preprocessing) ----

	/// moves what was told about this synonym to its representative
	void addFeaturesToSynonym();
	/// adds the chain tree (read only) to the compositions
	void addComposition(const DLTree* tree);
	/// adds an already flattened chain
	void addComposition(const roleChain& chain) { compositions.push_back(chain); }
	const compositionSet& getCompositions() const { return compositions; }
	bool hasCompositions() const;
	/// synonym-resolves a chain; drops it when the role occurs in it twice
	/// (S o S [= S turns into transitivity); true when a longer chain was
	/// dropped as unsupported
	bool preprocessComposition(roleChain& chain);
	/// preprocessComposition on every chain; true when any answered true
	bool preprocessCompositions();

	/// final derived facts: top functional roles and the disjointness map
	void postProcess();
	void initTopFunc();
	void initDJMap();

	// ---- automaton ----

	const RoleAutomaton& getAutomaton() const { return automaton; }
	RoleAutomaton& getAutomaton() { return automaton; }
	/// the transition 0 -> 1 labelled {R}
	void addTrivialTransition(const TRole* R) { automaton.addTransitionSafe(0, 1, R); }
	/// completes this role's automaton and, first, those it is built from;
	/// throws EKerrow when the role inclusions are not regular
	void completeAutomaton();
	/// completes R's automaton and returns it
	const RoleAutomaton& completeAutomatonByRole(TRole* R);
	/// the automaton of sub-role R joins this role's automaton
	void addSubRoleAutomaton(const TRole* R);
	/// the automaton part for one chain of this role
	void addSubCompositionAutomaton(const roleChain& chain);
	/// copies of the automata of [first, last) linked in order
	void createChain(roleChain::const_iterator first, roleChain::const_iterator last);

	/// the automaton steps of one role once its sub-roles and chain members
	/// are complete (used by the completion walk)
	void completeOwnAutomaton();

	// ---- output ----

	void Print(std::ostream& o) const override;
};

#endif
