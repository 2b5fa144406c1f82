// Telling axioms: every concept axiom, n-ary statement and assertion decides
// here where its knowledge goes: into the told description of a named concept
// (keeping the concept cheap), into a role's range, or into the general
// axioms that absorption handles later. Decisions are made as axioms arrive,
// so the order of telling matters (B [= C then C [= B makes B defined).
#include "dlTBox.h"

#include "globaldef.h"

namespace {

bool isToken(const DLTree* t, Token tok) { return t != nullptr && tokenOf(t) == tok; }

// Clears the whole vector but frees only the trees from index FROM on; the earlier ones must
// already belong to someone else, such as an axiom that took them.
void deleteTrees(std::vector<DLTree*>& trees, size_t from = 0)
{
	for (size_t i = from; i < trees.size(); ++i)
		deleteTree(trees[i]);
	trees.clear();
}

} // namespace

// ---------------------------------------------------------------------------
// argument lists

TBox::NAryQueue::~NAryQueue()
{
	for (ArgList& list : argLists)
		deleteTrees(list);
}

void TBox::NAryQueue::push()
{
	++currentLevel;
	// Growth is by doubling, so argLists must hold at least one level to begin with.
	if (static_cast<size_t>(currentLevel) >= argLists.size())
		argLists.resize(argLists.size() * 2);
	deleteTrees(argLists[currentLevel]);
}

// Takes over C in either case: with no list open, C is freed and true reports the failure, as it
// does for a null C.
bool TBox::NAryQueue::add(DLTree* C)
{
	if (C == nullptr || currentLevel < 0)
	{
		deleteTree(C);
		return true;
	}
	argLists[currentLevel].push_back(C);
	return false;
}

// Swaps the trees out, so the caller owns them and the level is left empty; the enclosing list
// becomes the current one again, which lets expressions nest.
TBox::NAryQueue::ArgList TBox::NAryQueue::getLastArgList()
{
	if (currentLevel < 0)	// closing a list that was never opened
		return ArgList();
	ArgList result;
	result.swap(argLists[currentLevel]);
	--currentLevel;
	return result;
}

// ---------------------------------------------------------------------------
// names

TConcept* TBox::getConcept(const DLTree* C) const
{
	if (C == nullptr)
		return nullptr;
	// A complex expression gives null, not an error: callers use that to tell it from a name, TOP
	// or BOTTOM.
	switch (tokenOf(C))
	{
	case TOP: return topConcept;
	case BOTTOM: return bottomConcept;
	case CNAME:
	case INAME: return static_cast<TConcept*>(C->Element().getNE());
	default: return nullptr;
	}
}

// The result is an error flag: true means that C is null, is not an INAME, or names something that
// is not a registered individual.
bool TBox::ensureNominal(const DLTree* C) const
{
	if (!isToken(C, INAME))
		return true;
	const TIndividual* ind = dynamic_cast<const TIndividual*>(C->Element().getNE());
	return ind == nullptr || !individuals.isRegistered(ind);
}

// ---------------------------------------------------------------------------
// inclusions and equalities

bool TBox::addSubsumeAxiom(DLTree* C, DLTree* D)
{
	// Both trees are consumed whatever happens: freed, put into a description or range, or handed
	// to the general axioms. True means failure.
	auto drop = [&](bool failed) {
		deleteTree(C);
		deleteTree(D);
		return failed;
	};

	for (;;)	// restarted when a synonym of TOP or BOTTOM changes a side
	{
		if (isToken(D, TOP) || isToken(C, BOTTOM))
			return drop(false);

		if (isToken(C, CNAME))
		{
			TConcept* A = getConcept(C);
			if (A == nullptr)
				return drop(true);
			A = resolveSynonym(A);
			if (A == bottomConcept)
				return drop(false);
			if (A == topConcept)
			{
				deleteTree(C);
				C = createTop();
				// A replaced side is no longer a CNAME, so each side changes at most once and the
				// loop ends after two restarts at the latest.
				continue;
			}
			// A defined A fails this test: after A = X, telling A [= Y must leave the definition
			// alone, so the inclusion goes on towards the general axioms.
			if (A->isPrimitive())
			{
				A->addDesc(D);
				deleteTree(C);
				return false;
			}
		}

		if (isToken(D, CNAME))
		{
			TConcept* B = getConcept(D);
			if (B == nullptr)
				return drop(true);
			B = resolveSynonym(B);
			if (B == bottomConcept)
			{
				deleteTree(D);
				D = createBottom();
				continue;
			}
			if (B == topConcept)
				return drop(false);
			// B [= C told before, C [= B now: B is defined by C
			if (B->description != nullptr && equalTrees(B->description, C))
			{
				// B takes over C as its description, so what gets freed is the equal tree it held
				// before, and the leaf D.
				deleteTree(makeNonPrimitive(B, C));
				deleteTree(D);
				return false;
			}
		}
		break;
	}

	if (axiomToRangeDomain(C, D))
		return false;
	axioms.addAxiom(C, D);
	return false;
}

bool TBox::addSubsumeAxiom(TConcept* C, DLTree* D)
{
	if (C == nullptr)
	{
		deleteTree(D);
		return true;
	}
	// TOP and BOTTOM are kept off the short path so that D does not land in their descriptions;
	// like defined concepts, they go through the tree version as a leaf.
	if (C->isPrimitive() && C != topConcept && C != bottomConcept)
	{
		C->addDesc(D);
		return false;
	}
	DLTree* leaf = C == topConcept ? createTop()
		: C == bottomConcept ? createBottom()
		: createEntry(C->isSingleton() ? INAME : CNAME, C);
	return addSubsumeAxiom(leaf, D);
}

// Reads TOP [= ALL R.E as "the range of R is E". When it returns false both trees are untouched
// and still the caller's.
bool TBox::axiomToRangeDomain(DLTree* C, DLTree* D)
{
	if (!useRangeDomain || !isToken(C, TOP) || !isToken(D, FORALL))
		return false;
	// the universal role has no range to take the filler: leave a GCI
	TRole* R = resolveRole(D->Left());
	if (R == nullptr)
		return false;
	DLTree* filler = D->Right();
	// The filler is cut off first, or deleting D below would free the tree that the range now
	// uses.
	D->SetRight(nullptr);
	R->setRange(filler);
	deleteTree(C);
	deleteTree(D);
	return true;
}

bool TBox::addEqualityAxiom(DLTree* C, DLTree* D)
{
	kr_assert(C != nullptr && D != nullptr);

	// For these four helpers true means "done, both trees consumed", the opposite of
	// addSubsumeAxiom's failure flag. Each false leaves the trees intact for the next attempt.
	if (addNonprimitiveDefinition(C, D) || addNonprimitiveDefinition(D, C)
		|| switchToNonprimitive(C, D) || switchToNonprimitive(D, C))
		return false;

	// The first inclusion consumes its arguments, so it gets clones and the originals serve the
	// reverse inclusion.
	if (addSubsumeAxiom(clone(C), clone(D)))
	{
		deleteTree(C);
		deleteTree(D);
		return true;
	}
	return addSubsumeAxiom(D, C);
}

// Makes the name on the left defined by RIGHT. On success A owns RIGHT and the leaf is freed.
bool TBox::addNonprimitiveDefinition(DLTree* left, DLTree* right)
{
	if (!isName(left))
		return false;
	TConcept* A = getConcept(left);
	if (A == nullptr)
		return false;
	TConcept* B = getConcept(right);

	// A = A (maybe through synonyms) says nothing
	if (B != nullptr && resolveSynonym(B) == resolveSynonym(A))
	{
		deleteTree(left);
		deleteTree(right);
		return true;
	}
	// an individual that became a synonym of a concept would stop being a
	// nominal
	if (A->isSingleton() && B != nullptr && !B->isSingleton())
		return false;
	if (B != nullptr && A->description != nullptr && B->isNonPrimitive())
		return false;
	if (initNonPrimitive(A, right))
		return false;
	deleteTree(left);
	return true;
}

// True means refused, with DESC still the caller's. The old description is freed here rather than
// kept as an axiom, so canMakeNonPrim has to refuse whenever that would lose knowledge.
bool TBox::initNonPrimitive(TConcept* p, DLTree* desc)
{
	if (!p->canMakeNonPrim(desc))
		return true;
	deleteTree(makeNonPrimitive(p, desc));
	return false;
}

// Hands the old description back to the caller, who must free it or tell it again as an axiom.
DLTree* TBox::makeNonPrimitive(TConcept* p, DLTree* desc)
{
	DLTree* old = p->description;
	p->description = desc;
	p->setPrimitive(false);
	checkEarlySynonym(p);
	return old;
}

// A definition that is a bare name, as in A = B, turns A into a synonym of B at once, so that
// later axioms about A resolve to B.
void TBox::checkEarlySynonym(TConcept* p)
{
	if (p->isSynonym() || p->isPrimitive() || !isCN(p->description))
		return;
	TConcept* target = getConcept(p->description);
	// a synonym chain back to P would never end
	if (target == nullptr || resolveSynonym(target) == p)
		return;
	p->setSynonym(target);
	p->initToldSubsumers(topConcept);
	++synonymCount;
}

// Defines a primitive name even if it was told something before. It has no test for A = A, so
// addNonprimitiveDefinition must have run first.
bool TBox::switchToNonprimitive(DLTree* left, DLTree* right)
{
	if (!alwaysPreferEquals || !isName(left))
		return false;
	TConcept* A = getConcept(left);
	if (A == nullptr || !A->isPrimitive())
		return false;
	// as in addNonprimitiveDefinition: an individual stays a nominal
	const TConcept* B = getConcept(right);
	if (A->isSingleton() && B != nullptr && !B->isSingleton())
		return false;

	// With A [= X told and A = Y arriving, A becomes defined by Y and the old part lives on as the
	// general axiom A [= X.
	DLTree* old = makeNonPrimitive(A, right);
	if (old != nullptr)
		axioms.addAxiom(left, old);
	else
		deleteTree(left);
	return true;
}

// ---------------------------------------------------------------------------
// assertions

bool TBox::RegisterInstance(TNamedEntry* entry, DLTree* C)
{
	TIndividual* ind = dynamic_cast<TIndividual*>(entry);
	if (ind == nullptr || !individuals.isRegistered(ind))
	{
		deleteTree(C);
		return true;
	}
	// An assertion a : C is told as the inclusion {a} [= C, so a primitive individual collects C
	// in its own description.
	return addSubsumeAxiom(ind, C);
}

bool TBox::RegisterIndividualRelation(TNamedEntry* a, TRole* R, TNamedEntry* b)
{
	TIndividual* source = dynamic_cast<TIndividual*>(a);
	TIndividual* target = dynamic_cast<TIndividual*>(b);
	if (source == nullptr || target == nullptr || R == nullptr
		|| !individuals.isRegistered(source) || !individuals.isRegistered(target))
		return true;
	// The relation is recorded from both ends, the second time over the inverse role.
	relatedIndividuals.push_back(new TRelated(source, target, R));
	relatedIndividuals.push_back(new TRelated(target, source, R->inverse()));
	return false;
}

// ---------------------------------------------------------------------------
// n-ary expressions

DLTree* TBox::processAnd()
{
	NAryQueue::ArgList list = argQueue.getLastArgList();
	// TOP is neutral for conjunction, so an empty list yields TOP; processOr starts from BOTTOM
	// for the same reason.
	DLTree* result = createTop();
	for (DLTree* member : list)
		result = createSNFAnd(result, member);
	return result;
}

DLTree* TBox::processOr()
{
	NAryQueue::ArgList list = argQueue.getLastArgList();
	DLTree* result = createBottom();
	for (DLTree* member : list)
		result = createSNFOr(result, member);
	return result;
}

DLTree* TBox::processOneOf()
{
	NAryQueue::ArgList list = argQueue.getLastArgList();
	DLTree* result = createBottom();
	for (size_t i = 0; i < list.size(); ++i)
	{
		if (ensureNominal(list[i]))
		{
			deleteTree(result);
			deleteTrees(list, i);
			return nullptr;
		}
		result = createSNFOr(result, list[i]);
	}
	return result;
}

DLTree* TBox::processRComposition()
{
	NAryQueue::ArgList list = argQueue.getLastArgList();
	std::vector<TRole*> chain;
	chain.reserve(list.size());
	for (const DLTree* member : list)
	{
		TRole* R = isUniversalRole(member) ? nullptr : resolveRole(member);
		if (R == nullptr)
		{
			deleteTrees(list);
			return nullptr;
		}
		chain.push_back(R);
	}
	deleteTrees(list);
	if (chain.empty())
		return nullptr;

	// The chain nests to the left: R, S, T gives (R o S) o T, and a single role comes back as a
	// plain role.
	DLTree* result = createRole(chain.front());
	for (size_t i = 1; i < chain.size(); ++i)
		result = new DLTree(TLexeme(RCOMPOSITION), result, createRole(chain[i]));
	return result;
}

// ---------------------------------------------------------------------------
// n-ary statements

bool TBox::processEquivalent()
{
	NAryQueue::ArgList list = argQueue.getLastArgList();
	if (list.size() < 2)
	{
		deleteTrees(list);
		return false;
	}
	// Neighbours are equated pairwise: A, B, C gives A = B and B = C. Cloning the right side keeps
	// that member for its turn on the left; the last never gets one and is freed after the loop.
	for (size_t i = 0; i + 1 < list.size(); ++i)
		if (addEqualityAxiom(list[i], clone(list[i + 1])))
		{
			deleteTrees(list, i + 1);
			return true;
		}
	deleteTree(list.back());
	return false;
}

bool TBox::processSame()
{
	NAryQueue::ArgList list = argQueue.getLastArgList();
	if (list.size() < 2)
	{
		deleteTrees(list);
		return false;
	}
	if (ensureNominal(list.front()))
	{
		deleteTrees(list);
		return true;
	}
	for (size_t i = 0; i + 1 < list.size(); ++i)
	{
		if (ensureNominal(list[i + 1]))
		{
			deleteTrees(list, i);
			return true;
		}
		if (addEqualityAxiom(list[i], clone(list[i + 1])))
		{
			deleteTrees(list, i + 1);
			return true;
		}
	}
	deleteTree(list.back());
	return false;
}

bool TBox::processDifferent()
{
	NAryQueue::ArgList list = argQueue.getLastArgList();
	SingletonVector group;
	group.reserve(list.size());
	for (const DLTree* member : list)
	{
		if (ensureNominal(member))
		{
			deleteTrees(list);
			return true;
		}
		// The cast relies on ensureNominal having just checked the type.
		group.push_back(static_cast<TIndividual*>(member->Element().getNE()));
	}
	deleteTrees(list);
	if (group.size() > 1)
		differentGroups.push_back(std::move(group));
	return false;
}

// Builds the conjunction of the negated members from FROM on, using clones; with none left the
// result is TOP.
DLTree* TBox::buildDisjAux(const std::vector<DLTree*>& members, size_t from)
{
	DLTree* result = createTop();
	for (size_t i = from; i < members.size(); ++i)
		result = createSNFAnd(result, createSNFNot(clone(members[i])));
	return result;
}

// Each pair is told once, from its earlier member: A, B, C gives A [= not B and not C, B [= not C,
// and C [= TOP, which is dropped. The members are consumed as they go.
bool TBox::processDisjointGroup(std::vector<DLTree*>& group)
{
	for (size_t i = 0; i < group.size(); ++i)
		if (addSubsumeAxiom(group[i], buildDisjAux(group, i + 1)))
		{
			deleteTrees(group, i + 1);
			return true;
		}
	group.clear();
	return false;
}

bool TBox::processDisjoint()
{
	NAryQueue::ArgList list = argQueue.getLastArgList();
	if (list.empty())
		return true;

	// primitive names take the negations into their descriptions; only the
	// complex members make general axioms
	std::vector<DLTree*> prim, rest;
	for (DLTree* member : list)
	{
		const TConcept* C = isName(member) ? getConcept(member) : nullptr;
		(C != nullptr && C->isPrimitive() ? prim : rest).push_back(member);
	}

	// Pairs across the two groups come first, on clones, since processDisjointGroup consumes its
	// members. With names A, B and a complex E this tells A [= not E and B [= not E.
	if (!prim.empty() && !rest.empty())
	{
		DLTree* negRest = buildDisjAux(rest);
		for (const DLTree* p : prim)
			if (addSubsumeAxiom(clone(p), clone(negRest)))
			{
				deleteTree(negRest);
				deleteTrees(prim);
				deleteTrees(rest);
				return true;
			}
		deleteTree(negRest);
	}

	// Both calls must run, even if the first fails, because each also frees its group; joining
	// them with || would leak the second.
	const bool restFailed = processDisjointGroup(rest);
	const bool primFailed = processDisjointGroup(prim);
	return restFailed || primFailed;
}

bool TBox::processEquivalentR()
{
	NAryQueue::ArgList list = argQueue.getLastArgList();
	bool failed = false;
	for (size_t i = 0; i + 1 < list.size() && !failed; ++i)
	{
		TRole* R = resolveRole(list[i]);
		TRole* S = resolveRole(list[i + 1]);
		failed = R == nullptr || S == nullptr || roleMaster.addRoleSynonym(R, S);
	}
	deleteTrees(list);
	return failed;
}

// Roles are resolved before the first pair is told, so a bad member leaves nothing half done. An
// empty list is a failure, while a single role passes and adds no pair.
bool TBox::processDisjointR()
{
	NAryQueue::ArgList list = argQueue.getLastArgList();
	std::vector<TRole*> roles;
	roles.reserve(list.size());
	for (const DLTree* member : list)
	{
		TRole* R = isUniversalRole(member) ? nullptr : resolveRole(member);
		if (R == nullptr)
		{
			deleteTrees(list);
			return true;
		}
		roles.push_back(R);
	}
	deleteTrees(list);
	if (roles.empty())
		return true;
	for (size_t i = 0; i < roles.size(); ++i)
		for (size_t j = i + 1; j < roles.size(); ++j)
			roleMaster.addDisjointRoles(roles[i], roles[j]);
	return false;
}
