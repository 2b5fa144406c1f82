// The registry of the roles of one TBox: names and numbers them (role k and
// its inverse -k), records the told role axioms, and in preprocessing turns
// the told hierarchy into the role taxonomy from which each role learns its
// ancestors, descendants, synonyms, functionality, disjointness and automaton.
//
// Life: roles are registered and told about while the knowledge base loads;
// initAncDesc() runs once when it is preprocessed; afterwards the registry is
// only read (new names may then be refused, see setForbidUndefinedNames).
#ifndef KERROW_ROLEMASTER_H
#define KERROW_ROLEMASTER_H

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "tNameSet.h"
#include "tRole.h"

class Taxonomy;
class TaxonomyVertex;

class RoleMaster
{
public:
	typedef std::vector<TRole*> roleVector;
	typedef roleVector::iterator iterator;
	typedef roleVector::const_iterator const_iterator;

protected:
	/// id of the next registered role
	int nextRoleId = 1;
	/// every role at roleIndex of its id; positions 0 and 1 stay empty
	roleVector roles;
	/// bottom of the role taxonomy
	TRole emptyRole;
	/// top of the role taxonomy
	/// see universalForReasoning: a transitive, symmetric role above every
	/// object role, kept out of the role taxonomy
	TRole* reasoningUniversal = nullptr;
	TRole universalRole;
	/// the named object and data roles (owners of the roles, which own their
	/// inverses): apart, so that one name may be both an object and a data
	/// role (as OWL 2 punning allows) without one role carrying both meanings
	TNameSet<TRole> roleNames;
	TNameSet<TRole> dataRoleNames;
	/// the role taxonomy
	std::unique_ptr<Taxonomy> roleTaxonomy;
	/// told disjoint pairs: the i-th entries of both form one pair
	roleVector disjointFirst, disjointSecond;
	/// names not registered yet may be registered
	bool acceptNewNames = true;
	/// chains dropped by preprocessing as unsupported
	unsigned droppedChains = 0;

	/// gives r (new) its id, creates and links its inverse
	void registerRole(TRole* r, bool isDataRole);

	// steps of initAncDesc
	void eliminateToldCycles();
	void resolveSynonyms();
	void classifyRoles();
	void completeAutomata();
	/// puts the universal role of reasoning above every object role
	void placeUniversalForReasoning();
	void initDisjointness();

public:
	RoleMaster();
	RoleMaster(const RoleMaster&) = delete;
	RoleMaster& operator=(const RoleMaster&) = delete;
	~RoleMaster();

	/// the role named name, registered on first use; throws CantRegName with
	/// the kind "role" or "data role" when the name cannot be registered.
	/// Untyped, a name registered as the other kind answers that role (the
	/// Lisp syntax names data roles in every role position); typed, object
	/// and data roles of one name are two roles
	TRole* ensureRoleName(const std::string& name, bool isDataRole = false, bool typed = false);
	/// the entry is one of this registry's roles (or inverses)
	bool isRegisteredRole(const TNamedEntry* p) const;
	/// the role entry of that name, registered or not; null when there is none
	/// the registered role ensureRoleName would answer; null when it would
	/// register one
	TRole* findRole(const std::string& name, bool isDataRole = false, bool typed = false) const;

	// ---- told axioms (true means failure) ----

	/// S becomes a told parent of R, and S's inverse of R's inverse; refused
	/// when exactly one of the two is a data role
	bool addRoleParent(TRole* R, TRole* S);
	/// a role, an inverse or a role chain (read only) implies S
	bool addRoleParent(const DLTree* tree, TRole* S);
	/// R and S are equivalent: a told cycle resolved in preprocessing
	bool addRoleSynonym(TRole* R, TRole* S);

	/// the role that stands for the universal role in restrictions: created
	/// on first use, before the hierarchy is built; null until then
	TRole* universalForReasoning() const { return reasoningUniversal; }
	TRole* ensureUniversalForReasoning();
	void addDisjointRoles(TRole* R, TRole* S) { disjointFirst.push_back(R); disjointSecond.push_back(S); }
	bool hasDisjointRoles() const { return !disjointFirst.empty(); }

	/// out = the registered reflexive roles that are not synonyms (inverses
	/// included, list order); true when there is any
	template<class Container>
	bool fillReflexiveRoles(Container& out) const
	{
		out.clear();
		for (const_iterator p = begin(); p != end(); ++p)
			if (!(*p)->isSynonym() && (*p)->isReflexive())
				out.push_back(*p);
		return !out.empty();
	}

	// ---- access ----

	/// the registered roles in list order (inverses included)
	iterator begin() { return roles.begin() + 2; }
	iterator end() { return roles.end(); }
	const_iterator begin() const { return roles.begin() + 2; }
	const_iterator end() const { return roles.end(); }
	/// length of the role list (the size of every AncMap and DJMap)
	unsigned size() const { return static_cast<unsigned>(roles.size()); }
	/// the role with this id, or null
	TRole* getRoleById(int id) const;
	TRole* getEmptyRole() { return &emptyRole; }
	TRole* getUniversalRole() { return &universalRole; }
	const TRole* getEmptyRole() const { return &emptyRole; }
	const TRole* getUniversalRole() const { return &universalRole; }
	Taxonomy* getTaxonomy() const { return roleTaxonomy.get(); }
	Taxonomy* getRoleTaxonomy() const { return roleTaxonomy.get(); }

	/// closes (true) or opens the registry for new names
	void setForbidUndefinedNames(bool forbid) { acceptNewNames = !forbid; }
	void setAcceptNewNames(bool accept) { acceptNewNames = accept; }
	bool isAcceptingNewNames() const { return acceptNewNames; }

	/// chains preprocessing dropped because they use their role twice
	unsigned getDroppedChains() const { return droppedChains; }

	// ---- preprocessing ----

	/// the role preprocessing: synonyms, hierarchy, automata, disjointness.
	/// Role inclusions that are not regular cannot be turned into automata;
	/// they make it throw EKerrow with one of these texts:
	///   "Non-regular role inclusions: a chain implying role 'R' uses it in an inner position"
	///   "Non-regular role inclusions: roles 'R', 'S' depend on each other through sub-roles and chains"
	/// (the second lists the roles of the dependency cycle in the order found)
	void initAncDesc();

	/// "Roles (<n>): \n" and every role
	void Print(std::ostream& o) const;
};

#endif
