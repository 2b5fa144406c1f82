/*
 * Registers roles in pairs and turns the told axioms about them into the structures reasoning
 * reads. Registration appends a role and its inverse to one list, and the told-axiom methods write
 * each inclusion for both directions, so the later passes can treat inverses as ordinary entries.
 * initAncDesc then drives the steps in a fixed order: cycles become synonyms, synonyms are folded
 * away, the taxonomy is built, ancestors are read from it, and automata and disjointness follow.
 * Most passes skip synonyms, so they depend on the first two steps having run.
 */
#include "RoleMaster.h"

#include <algorithm>
#include <iostream>
#include <unordered_set>

#include "Taxonomy.h"
#include "globaldef.h"
#include "tNECollection.h"

RoleMaster::RoleMaster()
	: roles(2, nullptr)
	, emptyRole("emptyRole")
	, universalRole("universalRole")
	, roleTaxonomy(std::make_unique<Taxonomy>(&universalRole, &emptyRole))
{
	emptyRole.setInverse(&emptyRole);
	universalRole.setInverse(&universalRole);
}

// the taxonomy goes first (member order): its vertices point at the roles
RoleMaster::~RoleMaster() = default;

// ---- names ----

TRole* RoleMaster::findRole(const std::string& name, bool isDataRole, bool typed) const
{
	TRole* own = (isDataRole ? dataRoleNames : roleNames).get(name);
	if (isRegisteredRole(own) || typed)
		return isRegisteredRole(own) ? own : nullptr;
	TRole* other = (isDataRole ? roleNames : dataRoleNames).get(name);
	return isRegisteredRole(other) ? other : nullptr;
}

// The lookup comes first, so an untyped request is answered by a registered role of the other kind
// before anything is inserted. With new names refused, only names.get is used, and an entry it
// finds that is not registered still ends in CantRegName.
TRole* RoleMaster::ensureRoleName(const std::string& name, bool isDataRole, bool typed)
{
	if (TRole* known = findRole(name, isDataRole, typed))
		return known;
	const char* kind = isDataRole ? "data role" : "role";
	TNameSet<TRole>& names = isDataRole ? dataRoleNames : roleNames;
	TRole* p = acceptNewNames ? names.insert(name) : names.get(name);
	if (p == nullptr)
		throw CantRegName(name, kind);
	if (isRegisteredRole(p))
		return p;
	// A non-zero id on an entry that is not in the role list means the id was set elsewhere, and
	// registering it would overwrite that id.
	if (p->getId() != 0 || !acceptNewNames)
		throw CantRegName(name, kind);
	registerRole(p, isDataRole);
	return p;
}

void RoleMaster::registerRole(TRole* r, bool isDataRole)
{
	kr_assert(r != nullptr && r->realInverse() == nullptr && r->getId() == 0);
	if (isDataRole && !r->isTransitive())
		r->setDataRole();

	// The push order must match roleIndex: the first registration puts role 1 at position 2 and
	// its inverse -1 at position 3. Swapping the two pushes would make isRegisteredRole reject
	// both.
	roles.push_back(r);
	r->setId(nextRoleId);

	TRole* inv = new TRole("-" + r->getNameString());
	inv->setInverse(r);
	r->setInverse(inv);
	roles.push_back(inv);
	inv->setId(-nextRoleId);
	++nextRoleId;
}

bool RoleMaster::isRegisteredRole(const TNamedEntry* p) const
{
	if (p == nullptr)
		return false;
	const unsigned i = roleIndex(p->getId());
	// Comparing the pointer as well as the range rejects an entry whose id merely happens to fall
	// on a position held by another role.
	return i > 1 && i < roles.size() && roles[i] == p;
}

TRole* RoleMaster::getRoleById(int id) const
{
	const unsigned i = roleIndex(id);
	return i > 1 && i < roles.size() ? roles[i] : nullptr;
}

// ---- told axioms ----

bool RoleMaster::addRoleParent(TRole* R, TRole* S)
{
	if (R->isDataRole() != S->isDataRole())
		return true;
	R->includeParent(S);
	R->realInverse()->includeParent(S->realInverse());
	return false;
}

bool RoleMaster::addRoleParent(const DLTree* tree, TRole* S)
{
	if (tree == nullptr)
		return true;
	if (TRole* R = resolveRole(tree))
		return addRoleParent(R, S);
	if (tree->Element().getToken() != RCOMPOSITION)
		return true;

	// The tree form is parsed into S first and read back as its last composition, so both
	// directions come from the same resolved roles. For R1 o R2 implying S, the inverse of S
	// receives the inverse of R2 followed by the inverse of R1.
	S->addComposition(tree);
	// the inverse chain: reversed, every role inverted
	const TRole::roleChain& chain = S->getCompositions().back();
	TRole::roleChain inverseChain;
	inverseChain.reserve(chain.size());
	for (auto p = chain.rbegin(); p != chain.rend(); ++p)
		inverseChain.push_back((*p)->inverse());
	S->inverse()->addComposition(inverseChain);
	return false;
}

bool RoleMaster::addRoleSynonym(TRole* R, TRole* S)
{
	if (R == S)
		return false;
	// A data role paired with an object role is refused by the first call before anything is
	// recorded, so a failure leaves no half of the equivalence behind.
	return addRoleParent(R, S) || addRoleParent(S, R);
}

// ---- preprocessing ----

void RoleMaster::eliminateToldCycles()
{
	// The roles of one strongly connected component of the told-parent graph
	// are all equivalent. Tarjan's algorithm with an explicit stack: told
	// hierarchies can be far deeper than the call stack.
	const std::size_t n = roles.size();
	constexpr unsigned unvisited = 0;
	std::vector<unsigned> index(n, unvisited), low(n, 0);
	std::vector<bool> onStack(n, false);
	std::vector<TRole*> sccStack;
	struct Frame { TRole* role; std::size_t next; };
	std::vector<Frame> dfs;
	unsigned counter = 0;

	// Numbers a role from 1 upwards, since 0 marks unvisited, and opens its frame. For R below S
	// and S below R, R gets 1 and S gets 2; S then sees R on the stack and lowers its low to 1, so
	// only R roots a component, which holds both.
	auto visit = [&](TRole* R) {
		const unsigned i = roleIndex(R->getId());
		index[i] = low[i] = ++counter;
		sccStack.push_back(R);
		onStack[i] = true;
		dfs.push_back({ R, 0 });
	};

	for (TRole* start : *this)
	{
		if (start->isSynonym() || index[roleIndex(start->getId())] != unvisited)
			continue;
		visit(start);
		while (!dfs.empty())
		{
			Frame& f = dfs.back();
			TRole* R = f.role;
			const unsigned i = roleIndex(R->getId());
			if (f.next < R->getToldSubsumers().size())
			{
				// The position advances before visit can push a frame, because that push may
				// reallocate dfs. A parent already visited but off the stack belongs to a finished
				// component and leaves low unchanged.
				TRole* P = resolveSynonym(static_cast<TRole*>(R->getToldSubsumers()[f.next++]));
				const unsigned j = roleIndex(P->getId());
				if (index[j] == unvisited)
					visit(P);	// f may dangle from here on
				else if (onStack[j])
					low[i] = std::min(low[i], index[j]);
				continue;
			}
			dfs.pop_back();
			if (!dfs.empty())
			{
				const unsigned pi = roleIndex(dfs.back().role->getId());
				low[pi] = std::min(low[pi], low[i]);
			}
			if (low[i] != index[i])
				continue;
			// R roots a component: pop it
			std::vector<TRole*> component;
			TRole* member;
			do
			{
				member = sccStack.back();
				sccStack.pop_back();
				onStack[roleIndex(member->getId())] = false;
				component.push_back(member);
			} while (member != R);
			if (component.size() < 2)
				continue;
			// The order of TRoleCompare picks the representative, not the order in which the walk
			// popped the members. No member has a frame left on dfs here, so extending the
			// representative's parents disturbs no iteration.
			std::sort(component.begin(), component.end(), TRoleCompare());
			TRole* representative = component.front();
			for (auto p = component.begin() + 1; p != component.end(); ++p)
				(*p)->setSynonym(representative);
			for (auto p = component.begin() + 1; p != component.end(); ++p)
				representative->addAllParents(*p);
		}
	}
}

void RoleMaster::resolveSynonyms()
{
	for (TRole* R : *this)
		if (R->isSynonym())
		{
			R->canonicaliseSynonym();
			R->addFeaturesToSynonym();
		}
	// A separate pass, because parent lists may name any synonym and all of them must be canonical
	// before the lists are rewritten.
	for (TRole* R : *this)
		if (!R->isSynonym())
			R->removeSynonymsFromParents();
}

void RoleMaster::classifyRoles()
{
	roleTaxonomy->setCompletelyDefined(true);
	for (TRole* R : *this)
		if (!R->isClassified())
			roleTaxonomy->classifyEntry(R);
}

TRole* RoleMaster::ensureUniversalForReasoning()
{
	if (reasoningUniversal != nullptr)
		return reasoningUniversal;
	// the name cannot be written as a role in the Lisp syntax (there it is
	// the keyword of the universal role) nor be an IRI
	TRole* U = ensureRoleName("*UROLE*");
	U->setSystem();
	U->inverse()->setSystem();
	// symmetric (its own inverse), transitive and reflexive: on any
	// connected part of a model, a super-role of every role with these
	// properties is the total relation
	addRoleParent(U, U->inverse());
	U->setBothTransitive();
	U->setBothReflexive();
	reasoningUniversal = U;
	return U;
}

void RoleMaster::placeUniversalForReasoning()
{
	if (reasoningUniversal == nullptr)
		return;
	// The told inclusion of this role in its inverse is mirrored for the inverse, so the two form
	// a cycle and were merged; resolve() gives whichever became the representative.
	TRole* U = reasoningUniversal->resolve();
	for (TRole* R : *this)
		if (!R->isSynonym() && !R->isDataRole() && R->resolve() != U)
		{
			R->addHiddenAncestor(U);
			// one step of U' may be an arc of any role; U' is transitive, so
			// paths of sub-roles and chains need nothing more
			U->addTrivialTransition(R);
		}
}

void RoleMaster::completeAutomata()
{
	for (TRole* R : *this)
		if (!R->isSynonym())
			R->completeAutomaton();
}

void RoleMaster::initDisjointness()
{
	if (disjointFirst.empty())
		return;
	// One told pair yields four entries, both ways for the roles and both ways for their inverses.
	// All pairs are entered before the hierarchical check below runs.
	for (std::size_t k = 0; k < disjointFirst.size(); ++k)
	{
		TRole* R = resolveSynonym(disjointFirst[k]);
		TRole* S = resolveSynonym(disjointSecond[k]);
		R->addDisjointRole(S);
		S->addDisjointRole(R);
		R->inverse()->addDisjointRole(S->inverse());
		S->inverse()->addDisjointRole(R->inverse());
	}
	for (TRole* R : *this)
		if (!R->isSynonym() && R->isDisjoint())
			R->checkHierarchicalDisjoint();
}

void RoleMaster::initAncDesc()
{
	eliminateToldCycles();
	resolveSynonyms();

	for (TRole* R : *this)
		if (!R->isSynonym() && R->preprocessCompositions())
		{
			++droppedChains;
			std::cerr << "\nWARNING: a role chain implying role '" << R->getName()
					  << "' uses it more than once and is not supported; the chain is ignored";
		}

	classifyRoles();
	for (TRole* R : *this)
		if (!R->isSynonym())
			R->initADbyTaxonomy(size());
	// Placed after the ancestors are read from the taxonomy and before the automata are completed,
	// so that the added transitions are present when completion starts.
	placeUniversalForReasoning();

	completeAutomata();
	roleTaxonomy->finalise();
	initDisjointness();

	for (TRole* R : *this)
		if (!R->isSynonym())
			R->postProcess();
}

void RoleMaster::Print(std::ostream& o) const
{
	// The count covers pairs and leaves out the two empty positions: three registered roles give a
	// list of 8, and 8 / 2 - 1 = 3. The loop still prints the inverses.
	o << "Roles (" << roles.size() / 2 - 1 << "): \n";
	for (const TRole* R : *this)
		R->Print(o);
}
