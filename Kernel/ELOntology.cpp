#include "ELOntology.h"

#include <algorithm>
#include <unordered_set>

#include "RoleMaster.h"
#include "globaldef.h"
#include "tAxiom.h"
#include "tConcept.h"
#include "tRole.h"

ELOntology::ELOntology(const TConcept* top, const TConcept* bottom)
	: topEntry(top)
	, bottomEntry(bottom)
{
	expressions.push_back({ Kind::Top, 0, {} });
	expressions.push_back({ Kind::Bottom, 0, {} });
}

// ---------------------------------------------------------------------------
// interning

ELOntology::ConceptId ELOntology::nameId(const TConcept* C)
{
	if (C == topEntry)
		return elTop;
	if (C == bottomEntry)
		return elBottom;
	auto [p, added] = nameIds.emplace(C, static_cast<ConceptId>(expressions.size()));
	if (added)
		expressions.push_back({ Kind::Name, 0, {} });
	return p->second;
}

ELOntology::ConceptId ELOntology::knownNameId(const TConcept* C) const
{
	if (C == topEntry)
		return elTop;
	if (C == bottomEntry)
		return elBottom;
	auto p = nameIds.find(C);
	kr_assert(p != nameIds.end());
	return p->second;
}

ELOntology::ConceptId ELOntology::internAnd(std::vector<ConceptId> conjuncts)
{
	std::sort(conjuncts.begin(), conjuncts.end());
	conjuncts.erase(std::unique(conjuncts.begin(), conjuncts.end()), conjuncts.end());
	// TOP adds nothing to a conjunction, BOTTOM swallows it
	if (!conjuncts.empty() && conjuncts.front() == elTop)
		conjuncts.erase(conjuncts.begin());
	if (!conjuncts.empty() && conjuncts.front() == elBottom)
		return elBottom;
	if (conjuncts.empty())
		return elTop;
	if (conjuncts.size() == 1)
		return conjuncts.front();
	auto [p, added] = andIds.emplace(conjuncts, static_cast<ConceptId>(expressions.size()));
	if (added)
		expressions.push_back({ Kind::And, 0, std::move(conjuncts) });
	return p->second;
}

ELOntology::ConceptId ELOntology::internExists(std::uint32_t rawRole, ConceptId filler)
{
	// exists R.BOTTOM is empty
	if (filler == elBottom)
		return elBottom;
	auto [p, added] = existsIds.emplace(std::make_pair(rawRole, filler), static_cast<ConceptId>(expressions.size()));
	if (added)
		expressions.push_back({ Kind::Exists, rawRole, { filler } });
	return p->second;
}

// ---------------------------------------------------------------------------
// conversion of told trees

void ELOntology::conjunctsOf(const DLTree* t, std::vector<const DLTree*>& out)
{
	std::vector<const DLTree*> pending{ t };
	while (!pending.empty())
	{
		const DLTree* p = pending.back();
		pending.pop_back();
		if (tokenOf(p) == AND)
		{
			pending.push_back(p->Right());
			pending.push_back(p->Left());
		}
		else
			out.push_back(p);
	}
}

bool ELOntology::rawRoleOf(const DLTree* t, std::uint32_t& out)
{
	// inverses, the universal role and data roles are outside the fragment
	if (t == nullptr || tokenOf(t) != RNAME)
		return false;
	TRole* R = dynamic_cast<TRole*>(t->Element().getNE());
	if (R == nullptr || R->isDataRole())
		return false;
	auto [p, added] = rawRoleIndex.emplace(R, static_cast<std::uint32_t>(rawRoles.size()));
	if (added)
		rawRoles.push_back(R);
	out = p->second;
	return true;
}

bool ELOntology::meaning(const DLTree* t, ConceptId& out, unsigned depth)
{
	if (t == nullptr || depth > maxNesting)
		return false;
	switch (tokenOf(t))
	{
	case TOP:
		out = elTop;
		return true;
	case BOTTOM:
		out = elBottom;
		return true;
	case CNAME:
	{
		const TConcept* C = dynamic_cast<const TConcept*>(t->Element().getNE());
		if (C == nullptr || C->isSingleton())
			return false;
		out = nameId(C);
		return true;
	}
	case AND:
	{
		std::vector<const DLTree*> parts;
		conjunctsOf(t, parts);
		std::vector<ConceptId> ids(parts.size());
		for (size_t i = 0; i < parts.size(); ++i)
			if (!meaning(parts[i], ids[i], depth))
				return false;
		out = internAnd(std::move(ids));
		return true;
	}
	case NOT:
		return negation(t->Left(), out, depth + 1);
	default:
		return false;
	}
}

bool ELOntology::negation(const DLTree* t, ConceptId& out, unsigned depth)
{
	if (t == nullptr || depth > maxNesting)
		return false;
	switch (tokenOf(t))
	{
	case TOP:
		out = elBottom;
		return true;
	case BOTTOM:
		out = elTop;
		return true;
	case NOT:
		return meaning(t->Left(), out, depth + 1);
	case FORALL:	// not (all R C) is exists R (not C)
	{
		std::uint32_t role;
		ConceptId filler;
		if (!rawRoleOf(t->Left(), role) || !negation(t->Right(), filler, depth))
			return false;
		out = internExists(role, filler);
		return true;
	}
	default:
		return false;
	}
}

// ---------------------------------------------------------------------------
// told knowledge

bool ELOntology::tellConcept(const TConcept* C, const DLTree* desc, bool primitive)
{
	const ConceptId name = nameId(C);
	if (desc == nullptr)
		return true;
	if (!primitive)
	{
		ConceptId definition;
		if (!meaning(desc, definition))
			return false;
		inclusions.emplace_back(name, definition);
		inclusions.emplace_back(definition, name);
		return true;
	}
	std::vector<const DLTree*> parts;
	conjunctsOf(desc, parts);
	for (const DLTree* part : parts)
	{
		ConceptId sup;
		if (meaning(part, sup))
		{
			inclusions.emplace_back(name, sup);
			continue;
		}
		// C [= not D: C and D are disjoint
		ConceptId excluded;
		if (tokenOf(part) != NOT || !meaning(part->Left(), excluded))
			return false;
		inclusions.emplace_back(internAnd({ name, excluded }), elBottom);
	}
	return true;
}

bool ELOntology::tellAxiom(const TAxiom& axiom)
{
	// t1 and ... and tn [= BOTTOM: the trees that are EL concepts form the
	// left side; at most one may be the complement of one, the right side
	std::vector<ConceptId> left;
	bool hasRight = false;
	ConceptId right = elBottom;
	for (const DLTree* t : axiom.getDisjuncts())
	{
		ConceptId id;
		if (meaning(t, id))
			left.push_back(id);
		else if (!hasRight && negation(t, id))
		{
			hasRight = true;
			right = id;
		}
		else
			return false;
	}
	inclusions.emplace_back(internAnd(std::move(left)), right);
	return true;
}

bool ELOntology::tellRoleDomain(TRole* R, const DLTree* domain)
{
	if (domain == nullptr)
		return true;
	// a domain of a data role (or of its inverse) never meets an EL concept
	if (R->isDataRole())
		return true;
	const bool isRange = R->getId() < 0;
	TRole* named = isRange ? R->realInverse() : R;
	ConceptId target;
	if (named == nullptr || !meaning(domain, target))
		return false;
	auto [p, added] = rawRoleIndex.emplace(named, static_cast<std::uint32_t>(rawRoles.size()));
	if (added)
		rawRoles.push_back(named);
	(isRange ? toldRanges : toldDomains).emplace_back(p->second, target);
	return true;
}

// ---------------------------------------------------------------------------
// roles

ELOntology::RoleId ELOntology::freshRole()
{
	superRoles.emplace_back();
	rangesOfRole.emplace_back();
	chainsAsFirst.emplace_back();
	chainsAsSecond.emplace_back();
	triggersOfRole.emplace_back();
	return static_cast<RoleId>(superRoles.size() - 1);
}

bool ELOntology::resolveRoles(const RoleMaster& roles)
{
	// dense ids for every named object role that is not a synonym
	std::unordered_map<const TRole*, RoleId> dense;
	for (const TRole* R : roles)
	{
		if (R->isSynonym() || R->isDataRole())
			continue;
		// reflexive and disjoint roles are outside the fragment, for a role
		// and for its inverse alike; so is an inverse functional role.
		// A functional role is inside: the saturation ignores it, and the
		// contexts are checked afterwards (ELSaturation::functionalRolesHold)
		if (R->isReflexive() || R->isDisjoint() || (R->isFunctional() && R->getId() < 0))
			return false;
		if (R->getId() <= 0)
			continue;
		// two named roles told inverse of each other both stay named; the
		// inverse of either is then a named role
		if (R->inverse()->resolve()->getId() > 0)
			return false;
		const RoleId id = freshRole();
		dense.emplace(R, id);
		// a role below a functional one is functional too, and its edges
		// are counted with the one above
		if (R->isTopFunc())
			functional.push_back(id);
	}
	auto denseOf = [&](const TRole* R, RoleId& out) {
		R = R->resolve();
		if (R->getId() <= 0)	// an inverse (or a built-in role)
			return false;
		auto p = dense.find(R);
		if (p == dense.end())
			return false;
		out = p->second;
		return true;
	};

	roleOfRaw.resize(rawRoles.size());
	for (size_t i = 0; i < rawRoles.size(); ++i)
		if (!denseOf(rawRoles[i], roleOfRaw[i]))
			return false;

	for (const TRole* R : roles)
	{
		if (R->isSynonym() || R->isDataRole())
			continue;
		if (R->getId() < 0)
		{
			// chains of an inverse role mirror those of the named one; one
			// told on the inverse alone would relate individuals backwards
			for (const TRole::roleChain& chain : R->getCompositions())
				for (const TRole* S : chain)
					if (S->resolve()->getId() > 0)
						return false;
			continue;
		}
		const RoleId r = dense.at(R);
		for (const TRole* A : R->getAncestor())
		{
			if (A->getId() == 0)	// the universal role adds nothing here
				continue;
			RoleId s;
			if (!denseOf(A, s))
				return false;
			if (s != r)
				superRoles[r].push_back(s);
		}
		std::sort(superRoles[r].begin(), superRoles[r].end());
		superRoles[r].erase(std::unique(superRoles[r].begin(), superRoles[r].end()), superRoles[r].end());
	}

	for (auto [raw, range] : toldRanges)
		rangesOfRole[roleOfRaw[raw]].push_back(range);

	for (const TRole* R : roles)
	{
		if (R->isSynonym() || R->isDataRole() || R->getId() < 0)
			continue;
		const RoleId r = dense.at(R);
		if (R->isTransitive())
			transitiveRoles.push_back(r);
		for (const TRole::roleChain& chain : R->getCompositions())
		{
			if (chain.empty())	// dropped by the role preprocessing
				continue;
			std::vector<RoleId> ids(chain.size());
			for (size_t i = 0; i < chain.size(); ++i)
				if (!denseOf(chain[i], ids[i]))
					return false;
			chains.emplace_back(std::move(ids), r);
		}
	}
	propagatedRoles.assign(superRoles.size(), 0);
	for (RoleId r : transitiveRoles)
		propagatedRoles[r] = 1;
	for (RoleId r : transitiveRoles)
		chains.push_back({ { r, r }, r });
	// a transitive role whose closure no other chain reads (through the role
	// or a super-role) is closed by propagating its existentials instead of
	// materialising the links of the closure, which grow quadratically
	for (const auto& [chain, result] : chains)
		for (RoleId c : chain)
			for (RoleId r : transitiveRoles)
			{
				const bool own = chain.size() == 2 && chain[0] == r && chain[1] == r && result == r;
				if (!own && (c == r || std::binary_search(superRoles[r].begin(), superRoles[r].end(), c)))
					propagatedRoles[r] = 0;
			}
	// a functional role must be simple: no chain or transitive role below it,
	// whose edges the check of the contexts could not count
	for (const auto& chain : chains)
		for (RoleId f : functional)
			if (chain.second == f || std::binary_search(superRoles[chain.second].begin(), superRoles[chain.second].end(), f))
				return false;
	for (const auto& [chain, result] : chains)
	{
		if (chain.size() == 2 && chain[0] == result && chain[1] == result && propagatedRoles[result])
			continue;
		if (!addChain(chain, result))
			return false;
	}
	return superRoles.size() <= maxRoles;
}

std::vector<ELOntology::ConceptId> ELOntology::rangeClosure(RoleId r) const
{
	std::vector<ConceptId> result = rangesOfRole[r];
	for (RoleId s : superRoles[r])
		result.insert(result.end(), rangesOfRole[s].begin(), rangesOfRole[s].end());
	std::sort(result.begin(), result.end());
	result.erase(std::unique(result.begin(), result.end()), result.end());
	return result;
}

bool ELOntology::addChain(const std::vector<RoleId>& chain, RoleId result)
{
	if (chain.size() < 2)
		return false;
	// the end of a chain link gets the ranges of the chain's last role only;
	// the result's ranges must be among them, or the saturation would miss
	// what they imply there
	const std::vector<ConceptId> needed = rangeClosure(result);
	const std::vector<ConceptId> given = rangeClosure(chain.back());
	if (!std::includes(given.begin(), given.end(), needed.begin(), needed.end()))
		return false;
	RoleId first = chain[0];
	for (size_t i = 1; i < chain.size(); ++i)
	{
		const RoleId to = i + 1 == chain.size() ? result : freshRole();
		chainsAsFirst[first].push_back({ chain[i], to });
		chainsAsSecond[chain[i]].push_back({ first, to });
		first = to;
	}
	return true;
}

// ---------------------------------------------------------------------------
// the index

void ELOntology::buildConceptIndex()
{
	// ranges join the filler of every existential: exists R.C is
	// exists R.(C and range R) under the range axioms. New conjunctions are
	// interned on the way; the loop below reaches them too.
	for (size_t i = 0; i < expressions.size(); ++i)
		if (expressions[i].kind == Kind::Exists)
		{
			Expression& e = expressions[i];
			e.role = roleOfRaw[e.role];
			std::vector<ConceptId> filler = rangeClosure(e.role);
			if (!filler.empty())
			{
				filler.push_back(e.operands[0]);
				const ConceptId ranged = internAnd(std::move(filler));
				expressions[i].operands.push_back(ranged);	// [filler, ranged filler]
			}
		}
	markPolarities();
	const size_t n = expressions.size();
	toldSupers.assign(n, {});
	conjunctionRules.assign(n, {});
	existentials.assign(n, {});
	fillerTriggers.assign(n, {});
	for (auto [sub, sup] : inclusions)
		toldSupers[sub].push_back(sup);
	for (auto [raw, domain] : toldDomains)
	{
		const RoleId r = roleOfRaw[raw];
		fillerTriggers[elTop].push_back({ r, domain });
		triggersOfRole[r].push_back({ elTop, domain });
	}
	for (ConceptId e = 0; e < n; ++e)
	{
		const Expression& x = expressions[e];
		if (x.kind == Kind::And)
		{
			// e [= each conjunct where e is derived as a right side, and the
			// conjuncts together [= e where it is needed as a left side
			if (positive[e])
				for (ConceptId c : x.operands)
					toldSupers[e].push_back(c);
			if (!negative[e])
				continue;
			ConceptId rest = x.operands[0];
			if (x.operands.size() > 2)
				rest = andIds.at(std::vector<ConceptId>(x.operands.begin(), x.operands.end() - 1));
			const ConceptId last = x.operands.back();
			conjunctionRules[rest].push_back({ last, e });
			conjunctionRules[last].push_back({ rest, e });
		}
		else if (x.kind == Kind::Exists)
		{
			const ConceptId filler = x.operands[0];
			const ConceptId successor = x.operands.back();
			if (positive[e])
				existentials[e].push_back({ x.role, successor });
			if (negative[e])
				addTrigger(x.role, filler, e);
		}
	}
	addPropagations();
	expressions.shrink_to_fit();
}

void ELOntology::markPolarities()
{
	// an expression is positive where it is derived (a right side, or inside
	// one) and negative where it is matched (a left side, or inside one);
	// rules are needed only for the occurrences that exist
	const size_t n = expressions.size();
	positive.assign(n, 0);
	negative.assign(n, 0);
	std::vector<std::pair<ConceptId, bool>> pending;
	for (auto [sub, sup] : inclusions)
	{
		pending.emplace_back(sub, false);
		pending.emplace_back(sup, true);
	}
	for (auto [raw, domain] : toldDomains)
		pending.emplace_back(domain, true);
	for (auto [raw, range] : toldRanges)
		pending.emplace_back(range, true);
	while (!pending.empty())
	{
		auto [e, isPositive] = pending.back();
		pending.pop_back();
		std::vector<std::uint8_t>& mark = isPositive ? positive : negative;
		if (mark[e])
			continue;
		mark[e] = 1;
		const Expression& x = expressions[e];
		if (x.kind == Kind::And || x.kind == Kind::Exists)
			for (ConceptId c : x.operands)	// an existential's fillers
				pending.emplace_back(c, isPositive);
	}
	// a conjunction on a left side is matched in binary steps: and(a1..an)
	// is and(and(a1..an-1), an), so its prefixes are interned and matched
	// as well (on left sides only: a right side of n conjuncts needs none)
	std::vector<ConceptId> leftConjunctions;
	for (ConceptId e = 0; e < n; ++e)
		if (negative[e] && expressions[e].kind == Kind::And)
			leftConjunctions.push_back(e);
	while (!leftConjunctions.empty())
	{
		const ConceptId e = leftConjunctions.back();
		leftConjunctions.pop_back();
		const std::vector<ConceptId>& operands = expressions[e].operands;
		if (operands.size() <= 2)
			continue;
		const ConceptId prefix = internAnd(std::vector<ConceptId>(operands.begin(), operands.end() - 1));
		positive.resize(expressions.size(), 0);
		negative.resize(expressions.size(), 0);
		if (!negative[prefix])
		{
			negative[prefix] = 1;
			leftConjunctions.push_back(prefix);
		}
	}
}

void ELOntology::addTrigger(RoleId r, ConceptId filler, ConceptId result)
{
	fillerTriggers[filler].push_back({ r, result });
	triggersOfRole[r].push_back({ filler, result });
}

void ELOntology::addPropagations()
{
	// for a propagated transitive role r and exists s.A on a left side, with
	// r at or below s: the marker m = exists r.A holds where an r-path leads
	// to A, so m follows from an r-link to A or to m, and m [= exists s.A.
	// (exists r.TOP needs no path: the first link gives it.)
	std::map<std::pair<RoleId, ConceptId>, ConceptId> markers;
	const size_t n = expressions.size();
	for (ConceptId e = 0; e < n; ++e)
	{
		const Expression& x = expressions[e];
		if (x.kind != Kind::Exists || x.operands[0] == elTop || !negative[e])
			continue;
		const RoleId s = x.role;
		const ConceptId filler = x.operands[0];
		for (RoleId r = 0; r < propagatedRoles.size(); ++r)
		{
			if (!propagatedRoles[r] || (r != s && !std::binary_search(superRoles[r].begin(), superRoles[r].end(), s)))
				continue;
			auto [p, added] = markers.emplace(std::make_pair(r, filler), r == s ? e : static_cast<ConceptId>(expressions.size()));
			const ConceptId m = p->second;
			if (added)
			{
				if (m != e)
				{
					expressions.push_back({ Kind::Marker, r, { filler } });
					toldSupers.emplace_back();
					conjunctionRules.emplace_back();
					existentials.emplace_back();
					fillerTriggers.emplace_back();
					addTrigger(r, filler, m);
				}
				addTrigger(r, m, m);
			}
			if (m != e)
				toldSupers[m].push_back(e);
		}
	}
}

bool ELOntology::closeRoles(const RoleMaster& roles)
{
	if (!resolveRoles(roles))
		return false;
	buildConceptIndex();
	if (expressions.size() > maxConcepts)
		return false;
	// the told trees and maps are not needed by the saturation
	andIds.clear();
	existsIds.clear();
	inclusions = {};
	closed = true;
	return true;
}
