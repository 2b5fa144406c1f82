#include "tRole.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unordered_set>

#include "globaldef.h"
#include "taxVertex.h"

bool TRoleCompare::operator()(const TRole* p, const TRole* q) const
{
	const int n = p->getId(), m = q->getId();
	if (n > 0 && m < 0)
		return true;
	if (n < 0 && m > 0)
		return false;
	return std::abs(n) < std::abs(m);
}

namespace {

/// collects the sample of every vertex of a taxonomy walk; the built-in top
/// and bottom roles (id 0) are no real super- or sub-roles and are skipped
class AddRoleActor
{
	TRole::roleSet& rset;

public:
	explicit AddRoleActor(TRole::roleSet& v) : rset(v) {}
	bool apply(const TaxonomyVertex& v)
	{
		TRole* R = static_cast<TRole*>(v.getSample());
		if (R->getId() != 0)
			rset.push_back(R);
		return true;
	}
};

/// the bit of role R in a map over roles
inline bool testBit(const std::vector<bool>& map, const TRole* R)
{
	const unsigned i = roleIndex(R->getId());
	return i < map.size() && map[i];
}

inline void setBit(std::vector<bool>& map, const TRole* R)
{
	const unsigned i = roleIndex(R->getId());
	if (i < map.size())
		map[i] = true;
}

} // namespace

TRole::TRole(const std::string& name) : ClassifiableEntry(name)
{
	setCompletelyDefined(true);
	addTrivialTransition(this);
}

TRole::~TRole()
{
	deleteTree(domainTree);
	if (Inverse != nullptr && Inverse != this)
	{
		Inverse->Inverse = nullptr;
		delete Inverse;
	}
}

TRole* TRole::inverse() const
{
	kr_assert(Inverse != nullptr);
	return resolveSynonym(Inverse);
}

void TRole::setBothTransitive()
{
	setTransitive();
	inverse()->setTransitive();
}

void TRole::setBothReflexive()
{
	setReflexive();
	inverse()->setReflexive();
}

void TRole::setSimple()
{
	auto complexRole = [](const TRole* R) { return R->isTransitive() || R->hasCompositions(); };
	simple = !complexRole(this) && std::none_of(Descendant.begin(), Descendant.end(), complexRole);
}

void TRole::setFunctional()
{
	if (topFunc.empty())
		topFunc.push_back(this);
}

bool TRole::isRealTopFunc() const
{
	if (topFunc.empty())
		return false;
	return std::none_of(Ancestor.begin(), Ancestor.end(), [](const TRole* A) { return A->isTopFunc(); });
}

void TRole::setDomain(DLTree* C)
{
	if (equalTrees(domainTree, C))
		deleteTree(C);
	else
		domainTree = createSNFAnd(domainTree, C);
}

void TRole::setRange(DLTree* C)
{
	inverse()->setDomain(C);
}

DLTree* TRole::replaceTDomain(DLTree* C)
{
	DLTree* old = domainTree;
	domainTree = C;
	return old;
}

void TRole::mergeSupersDomain()
{
	for (TRole* A : Ancestor)
		domainLabel.merge(A->domainLabel);
	if (isReflexive())
		domainLabel.merge(getRangeLabel());
	for (const roleChain& chain : compositions)
		if (!chain.empty())
		{
			domainLabel.merge(chain.front()->domainLabel);
			getRangeLabel().merge(chain.back()->getRangeLabel());
		}
}

void TRole::initADbyTaxonomy(unsigned n)
{
	kr_assert(isClassified());
	kr_assert(Ancestor.empty() && Descendant.empty());

	AddRoleActor anc(Ancestor);
	getTaxVertex()->getRelativesInfo<false, false, true>(anc);
	AddRoleActor desc(Descendant);
	getTaxVertex()->getRelativesInfo<false, false, false>(desc);

	setSimple();

	AncMap.assign(n, false);
	for (TRole* A : Ancestor)
		setBit(AncMap, A);
	DJMap.assign(n, false);
}

void TRole::addHiddenAncestor(TRole* U)
{
	Ancestor.push_back(U);
	setBit(AncMap, U);
	U->Descendant.push_back(this);
}

bool TRole::operator<(const TRole& S) const
{
	return testBit(resolve()->AncMap, S.resolve());
}

bool TRole::isDisjoint(const TRole* S) const
{
	return testBit(DJMap, resolveSynonym(S));
}

void TRole::addDisjointPair(TRole* other)
{
	disjointRoles.insert(other);
	other->disjointRoles.insert(this);
}

void TRole::addDisjointRole(TRole* S)
{
	// Disjointness is inherited by every pair of sub-roles: if R and S share
	// no pair, neither do R1 [= R and S1 [= S. Passing it down one side only
	// would miss R1 and S1.
	std::vector<TRole*> mine{ this }, theirs{ S };
	mine.insert(mine.end(), Descendant.begin(), Descendant.end());
	theirs.insert(theirs.end(), S->Descendant.begin(), S->Descendant.end());
	for (TRole* X : mine)
		for (TRole* Y : theirs)
			X->addDisjointPair(Y);
}

void TRole::setEmptyDomain()
{
	setDomain(createBottom());
}

bool TRole::checkProbeDisjoint(TRole* probe, bool onlySelf)
{
	if (disjointRoles.count(probe) != 0)
	{
		setEmptyDomain();
		disjointRoles.clear();
		return true;
	}
	if (onlySelf)
		return false;
	// a sub-role disjoint with a role containing it has no pairs at all
	for (TRole* D : probe->Descendant)
		if (disjointRoles.count(D) != 0)
		{
			D->setEmptyDomain();
			disjointRoles.erase(D);
			D->disjointRoles.clear();
		}
	return false;
}

void TRole::checkHierarchicalDisjoint()
{
	if (checkProbeDisjoint(this, false))
		return;
	// A reflexive R shares every loop with its inverse, so R disjoint with
	// its own inverse leaves R empty. A sub-role D of the inverse may still
	// hold pairs (a, b) with (a, b) not in R, so D is left alone.
	if (isReflexive())
		checkProbeDisjoint(inverse(), true);
}

void TRole::addFeaturesToSynonym()
{
	kr_assert(isSynonym());
	TRole* S = resolve();
	if (isFunctional() && !S->isFunctional())
		S->setFunctional();
	if (isTransitive())
		S->setBothTransitive();
	if (isReflexive())
		S->setBothReflexive();
	if (isDataRole())
		S->setDataRole();
	if (domainTree != nullptr)
		S->setDomain(clone(domainTree));
	for (TRole* D : disjointRoles)
		S->disjointRoles.insert(D);
	for (const roleChain& chain : compositions)
		S->compositions.push_back(chain);
	clearToldSubsumers();
	includeParent(S);
}

void TRole::addComposition(const DLTree* tree)
{
	// in-order walk over the composition nodes; chains are left-nested, so
	// an explicit stack keeps long chains off the call stack
	roleChain chain;
	std::vector<const DLTree*> pending{ tree };
	while (!pending.empty())
	{
		const DLTree* t = pending.back();
		pending.pop_back();
		if (t == nullptr)
			continue;
		if (t->Element().getToken() == RCOMPOSITION)
		{
			pending.push_back(t->Right());
			pending.push_back(t->Left());
		}
		else if (TRole* R = resolveRole(t))
			chain.push_back(R);
	}
	compositions.push_back(std::move(chain));
}

bool TRole::hasCompositions() const
{
	return std::any_of(compositions.begin(), compositions.end(),
		[](const roleChain& chain) { return !chain.empty(); });
}

bool TRole::preprocessComposition(roleChain& chain)
{
	bool seen = false;
	for (TRole*& R : chain)
	{
		R = resolveSynonym(R);
		if (R != this)
			continue;
		if (!seen)
		{
			seen = true;
			continue;
		}
		// the role itself for the second time
		const bool pairOfSelf = chain.size() == 2;
		chain.clear();
		if (pairOfSelf)
		{
			setBothTransitive();
			return false;
		}
		return true;
	}
	return false;
}

bool TRole::preprocessCompositions()
{
	bool dropped = false;
	for (roleChain& chain : compositions)
		if (preprocessComposition(chain))
			dropped = true;
	return dropped;
}

void TRole::initTopFunc()
{
	if (isRealTopFunc())
		return;
	if (isTopFunc())
		topFunc.clear();
	for (TRole* A : Ancestor)
		if (A->isRealTopFunc())
			topFunc.push_back(A);
}

void TRole::initDJMap()
{
	for (TRole* D : disjointRoles)
		setBit(DJMap, D);
}

void TRole::postProcess()
{
	initTopFunc();
	if (!disjointRoles.empty())
		initDJMap();
}

namespace {

void printNames(std::ostream& o, const char* opening, auto first, auto last)
{
	if (first == last)
		return;
	o << opening;
	for (auto p = first; p != last; ++p)
	{
		if (p != first)
			o << "\", \"";
		o << (*p)->getName();
	}
	o << "\"}";
}

} // namespace

void TRole::Print(std::ostream& o) const
{
	o << "Role \"" << getName() << "\"(" << getId() << ")";
	if (isTransitive())
		o << "T";
	if (isReflexive())
		o << "R";
	if (isTopFunc())
		o << "t";
	if (isFunctional())
		o << "F";
	if (isDataRole())
		o << "D";
	if (isSynonym())
	{
		o << " = \"" << getSynonym()->getName() << "\"\n";
		return;
	}
	printNames(o, " parents={\"", told_begin(), told_end());
	printNames(o, " disjoint with {\"", disjointRoles.begin(), disjointRoles.end());
	if (domainTree != nullptr)
		o << " Domain=" << domainTree;
	if (Inverse != nullptr && getTRange() != nullptr)
		o << " Range=" << getTRange();
	o << "\nAutomaton:";
	automaton.Print(o);
	o << "\n";
}

// ---- automaton ----

namespace {

/// "Non-regular role inclusions: " and the reason; ROLES are to blame
[[noreturn]] void nonRegular(const std::string& reason, std::vector<std::string> roles)
{
	throw ENonRegularRoles(reason, std::move(roles));
}

/// walks the roles whose automata the automaton of R is built from: every
/// sub-role, then the members of its chains other than R at either end
class AutomatonSources
{
	TRole* R;
	std::size_t desc = 0, chain = 0, member = 0;

	/// the members of a chain that contribute their automata
	std::pair<std::size_t, std::size_t> innerRange(const TRole::roleChain& c) const
	{
		if (c.front() == R)
			return { 1, c.size() };
		if (c.back() == R)
			return { 0, c.size() - 1 };
		return { 0, c.size() };
	}

public:
	explicit AutomatonSources(TRole* role) : R(role) {}
	TRole* role() const { return R; }

	/// the next source, or null when there is none
	TRole* next()
	{
		if (desc < R->Descendant.size())
			return R->Descendant[desc++];
		const TRole::compositionSet& chains = R->getCompositions();
		for (; chain < chains.size(); ++chain, member = 0)
		{
			const TRole::roleChain& c = chains[chain];
			if (c.empty())
				continue;
			auto [first, last] = innerRange(c);
			if (member < first)
				member = first;
			if (member < last)
			{
				TRole* S = c[member++];
				if (S == R)
					nonRegular(std::string("a chain implying role '") + R->getName() + "' uses it in an inner position",
						{ R->getName() });
				return S;
			}
		}
		return nullptr;
	}
};

} // namespace

void TRole::completeAutomaton()
{
	if (automaton.isComplete())
		return;
	// Depth-first over the automata this one is built from, with an explicit
	// stack (hierarchies may be deep). A role met again while its own
	// automaton is still being built closes a dependency cycle: the role
	// inclusions are not regular and no finite automaton exists.
	std::vector<AutomatonSources> stack;
	std::unordered_set<const TRole*> inProgress;
	auto enter = [&](TRole* R) {
		kr_assert(!R->isSynonym());
		stack.emplace_back(R);
		inProgress.insert(R);
	};

	enter(this);
	while (!stack.empty())
	{
		if (TRole* S = stack.back().next())
		{
			if (S->automaton.isComplete())
				continue;
			if (inProgress.count(S) != 0)
			{
				std::string names;
				std::vector<std::string> roles;
				auto p = std::find_if(stack.begin(), stack.end(), [S](const AutomatonSources& g) { return g.role() == S; });
				for (; p != stack.end(); ++p)
				{
					names += std::string(names.empty() ? "'" : ", '") + p->role()->getName() + "'";
					roles.emplace_back(p->role()->getName());
				}
				nonRegular("roles " + names + " depend on each other through sub-roles and chains", std::move(roles));
			}
			enter(S);
			continue;
		}
		TRole* R = stack.back().role();
		stack.pop_back();
		inProgress.erase(R);
		R->completeOwnAutomaton();
	}
}

void TRole::completeOwnAutomaton()
{
	if (automaton.isComplete())
		return;
	if (isTransitive())
		automaton.addTransitionSafe(RoleAutomaton::final(), RoleAutomaton::initial(), nullptr);
	for (const roleChain& chain : compositions)
		if (!chain.empty())
			addSubCompositionAutomaton(chain);
	automaton.setCompleted();
	for (ClassifiableEntry* P : getToldSubsumers())
		static_cast<TRole*>(resolveSynonym(P))->addSubRoleAutomaton(this);
}

const RoleAutomaton& TRole::completeAutomatonByRole(TRole* R)
{
	kr_assert(!R->isSynonym());
	kr_assert(R != this);
	R->completeAutomaton();
	return R->automaton;
}

void TRole::addSubRoleAutomaton(const TRole* R)
{
	if (R == this)
		return;
	if (R->isSimple())
		automaton.addSimpleRA(R->automaton);
	else
		automaton.addRA(R->automaton);
}

void TRole::addSubCompositionAutomaton(const roleChain& chain)
{
	if (chain.front() == this)
	{
		createChain(chain.begin() + 1, chain.end());
		automaton.addRBegRA();
	}
	else if (chain.back() == this)
	{
		createChain(chain.begin(), chain.end() - 1);
		automaton.addREndRA();
	}
	else
	{
		createChain(chain.begin(), chain.end());
		automaton.addChainRA();
	}
}

void TRole::createChain(roleChain::const_iterator first, roleChain::const_iterator last)
{
	kr_assert(first != last);
	const RAState offset = automaton.addCopy(completeAutomatonByRole(*first));
	automaton.chainStart = offset;
	automaton.chainEnd = offset + RoleAutomaton::final();
	for (++first; first != last; ++first)
		automaton.addToChain(completeAutomatonByRole(*first));
}
