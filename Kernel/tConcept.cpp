/*
 * Builds a concept's description tree and derives from it the told subsumers, a class tag and a
 * depth. addDesc joins conjuncts into the tree and replaceWithConst takes the concept's own name
 * out of it; initToldSubsumers then reads the tree and records parents, including those that
 * follow from role domains. Tags and depths are computed from these parents, so the links above a
 * concept must be in place and free of cycles by then.
 */
#include "tConcept.h"

#include <algorithm>
#include <unordered_set>

#include "globaldef.h"
#include "tRole.h"

char getClassTagLetter(ConceptClassTag tag)
{
	switch (tag)
	{
	case cctUnset: return 'u';
	case cctCompletelyDefined: return 'T';
	case cctNoToldSubsumers: return 'O';
	case cctWeaklyDefined: return 'L';
	case cctNonPrimitiveAbove: return 'N';
	case cctRegular: return 'r';
	case cctNonPrimitive: return 'n';
	}
	kr_unreachable("known class tag");
}

TConcept::TConcept(const std::string& entryName) : ClassifiableEntry(entryName)
{
	setSatisfiable(true);
	setPrimitive(true);
}

TConcept::~TConcept()
{
	deleteTree(description);
}

void TConcept::addDesc(DLTree* tree)
{
	if (!isPrimitive())
		deleteTree(tree);	// consumed even when refused
	kr_assert(isPrimitive());
	description = createSNFAnd(tree, description);
}

// A primitive concept that has a description is refused even if the trees are equal; a
// non-primitive one accepts a repeat of its own definition.
bool TConcept::canMakeNonPrim(const DLTree* tree) const
{
	return description == nullptr || (isNonPrimitive() && equalTrees(description, tree));
}

DagIndex TConcept::resolveId() const
{
	const TConcept* p = resolveSynonym(this);
	return p->getId() == -1 ? p->bodyIndex : p->nameIndex;
}

// Returns whether the resolved concept is primitive, which walkToldSubsumers takes as "this name
// is fully covered by a parent link". A synonym of this concept adds no link, so it cannot become
// its own parent.
bool TConcept::addToldSubsumer(TConcept* C)
{
	kr_assert(C != NULL);
	TConcept* p = resolveSynonym(C);
	if (p != this)
		includeParent(p);
	return p->isPrimitive();
}

// ---- replacing the concept by TOP ----

DLTree* TConcept::replaceWithConst(DLTree* tree) const
{
	// Post-order rewriting with explicit stacks: work holds the steps to do, done the finished
	// subtrees. For A and the tree (A and (not B)), A becomes TOP, (not B) is rebuilt, and joinAnd
	// passes both to createSNFAnd. The input tree is consumed, so the caller must go on with the
	// result.
	enum Stage { enter, joinAnd, joinNot };
	struct Frame { DLTree* node; Stage stage; };
	std::vector<Frame> work{ { tree, enter } };
	std::vector<DLTree*> done;

	auto namesThis = [this](const DLTree* t) {
		const Token tok = t->element.getToken();
		if (tok != CNAME && tok != RNAME && tok != INAME)
			return false;
		const auto* entry = static_cast<const ClassifiableEntry*>(t->element.getNE());
		return entry == this || (entry && entry->getSynonym() == this);
	};
	auto isAndOrName = [](const DLTree* t) {
		const Token tok = t->element.getToken();
		return tok == AND || tok == CNAME || tok == RNAME || tok == INAME;
	};

	while (!work.empty())
	{
		Frame f = work.back();
		work.pop_back();
		DLTree* t = f.node;
		switch (f.stage)
		{
		case enter:
			if (t == nullptr)
				done.push_back(nullptr);
			else if (t->element.getToken() == AND)
			{
				// The join lies below its operands and runs after them. The left operand is
				// finished first, so joinAnd pops the right one first.
				work.push_back({ t, joinAnd });
				work.push_back({ t->right, enter });
				work.push_back({ t->left, enter });
			}
			else if (t->element.getToken() == NOT && t->left && isAndOrName(t->left))
			{
				// Other negations, such as NOT over FORALL, are kept whole, so a mention of the
				// concept inside a restriction stays.
				work.push_back({ t, joinNot });
				work.push_back({ t->left, enter });
			}
			else if (namesThis(t))
			{
				deleteTree(t);
				done.push_back(createTop());
			}
			else
				done.push_back(t);
			break;
		case joinAnd:
		{
			DLTree* r = done.back();
			done.pop_back();
			DLTree* l = done.back();
			done.pop_back();
			t->left = t->right = nullptr;
			delete t;
			done.push_back(createSNFAnd(l, r));
			break;
		}
		case joinNot:
		{
			DLTree* arg = done.back();
			done.pop_back();
			t->left = nullptr;
			delete t;
			done.push_back(createSNFNot(arg));
			break;
		}
		}
	}
	return done.back();
}

// ---- told subsumers ----

bool TConcept::walkToldSubsumers(const DLTree* tree, const std::vector<const TRole*>& roles)
{
	// emulates the natural recursion (tree -> restriction -> role domain ->
	// ...) with one stack; a role stays "under search" from the start of its
	// domain walk until the walk is over, which stops domains that mention
	// their own role from looping
	enum Kind { kTree, kSearchRole, kRelease };
	// counts is true for the concept's own tree and false for role domains: these add parents but
	// do not affect the result.
	struct Step { Kind kind; const DLTree* tree; const TRole* role; bool counts; };
	std::vector<Step> work;
	std::unordered_set<const TRole*> underSearch;
	bool result = true;

	auto pushRoleAndSupers = [&work](const TRole* R) {
		if (R == nullptr)	// no single role (say, the universal one): no domain to use
			return;
		for (auto p = R->Ancestor.rbegin(); p != R->Ancestor.rend(); ++p)
			work.push_back({ kSearchRole, nullptr, *p, false });
		work.push_back({ kSearchRole, nullptr, R, false });
	};

	for (auto p = roles.rbegin(); p != roles.rend(); ++p)
		work.push_back({ kSearchRole, nullptr, *p, false });
	work.push_back({ kTree, tree, nullptr, true });

	while (!work.empty())
	{
		Step s = work.back();
		work.pop_back();
		if (s.kind == kRelease)
		{
			underSearch.erase(s.role);
			continue;
		}
		if (s.kind == kSearchRole)
		{
			const DLTree* domain = s.role->getTDomain();
			// If the domain of R is itself (some R C), the inner R is met while R is under search
			// and is skipped here.
			if (domain == nullptr || isConst(domain) || underSearch.count(s.role))
				continue;
			underSearch.insert(s.role);
			// The release lies under the domain, so it is popped once everything the domain pushed
			// is done. A later mention of the role walks the domain again.
			work.push_back({ kRelease, nullptr, s.role, false });
			work.push_back({ kTree, domain, nullptr, false });
			continue;
		}
		const DLTree* t = s.tree;
		if (t == nullptr)
			continue;
		bool value = false;
		switch (t->element.getToken())
		{
		case AND:
			work.push_back({ kTree, t->right, nullptr, s.counts });
			work.push_back({ kTree, t->left, nullptr, s.counts });
			value = true;
			break;
		case TOP:
			value = true;
			break;
		case CNAME:
		case INAME:
			value = addToldSubsumer(static_cast<TConcept*>(t->element.getNE()));
			break;
		case NOT:
			// Both forms demand a successor, so the domains of the role and its ancestors hold
			// here. The filler is not recorded, so value stays false.
			if (t->left && (t->left->element.getToken() == FORALL || t->left->element.getToken() == LE))
				pushRoleAndSupers(resolveRole(t->left->left));
			break;
		case REFLEXIVE:
		{
			// A node related to itself by R is also its own successor over the inverse, so both
			// domains apply.
			const TRole* R = resolveRole(t->left);
			if (R)	// the role first, then its inverse
				pushRoleAndSupers(R->inverse());
			pushRoleAndSupers(R);
			break;
		}
		default:	// role names never stand for concepts here
			break;
		}
		if (s.counts && !value)
			result = false;
	}
	return result;
}

bool TConcept::initToldSubsumers(const DLTree* tree)
{
	return walkToldSubsumers(tree, {});
}

void TConcept::SearchTSbyRole(const TRole* R)
{
	kr_assert(R != NULL);
	walkToldSubsumers(nullptr, { R });
}

void TConcept::SearchTSbyRoleAndSupers(const TRole* R)
{
	kr_assert(R != NULL);
	std::vector<const TRole*> roles{ R };
	roles.insert(roles.end(), R->Ancestor.begin(), R->Ancestor.end());
	walkToldSubsumers(nullptr, roles);
}

void TConcept::initToldFromDescription(TConcept* top)
{
	if (isPrimitive() && description && description->element.getToken() == TOP
		&& !description->left && !description->right)
	{
		deleteTree(description);
		description = nullptr;
	}
	if (description == nullptr && toldSubsumers.empty())
	{
		includeParent(top);
		// a related individual keeps its flag: its assertions may say more
		if (!isRelated())
			setCompletelyDefined(true);
		return;
	}
	// A null description gives true: the subsumers already told are then all there is to know.
	const bool conjunctionOfNames = initToldSubsumers(description);
	setCompletelyDefined(conjunctionOfNames && isPrimitive());
}

void TConcept::initToldSubsumers(TConcept* top)
{
	// Old links must go first, or an empty description would not get top as its parent.
	clearToldSubsumers();
	initToldFromDescription(top);
}

// ---- classification tag and depth ----

namespace {

/// tag of c once the tags of its representative / told subsumers are known
ConceptClassTag tagFromParents(const TConcept* c)
{
	if (c->isSynonym())
		return static_cast<const TConcept*>(c->getSynonym())->classificationTag;
	if (c->isNonPrimitive())
		return cctNonPrimitive;
	if (!c->hasToldSubsumers())
		return cctNoToldSubsumers;
	bool nonPrimAbove = false, regularAbove = false, weakAbove = false;
	for (const ClassifiableEntry* p : c->getToldSubsumers())
		switch (static_cast<const TConcept*>(p)->classificationTag)
		{
		case cctNonPrimitiveAbove:
		case cctNonPrimitive: nonPrimAbove = true; break;
		case cctRegular: regularAbove = true; break;
		case cctNoToldSubsumers:
		case cctWeaklyDefined: weakAbove = true; break;
		default: break;
		}
	// The order sets the precedence. For a completely defined concept, parents tagged T and O give
	// L, T and r give r, and one tagged n gives N whatever the others are.
	if (nonPrimAbove)
		return cctNonPrimitiveAbove;
	if (!regularAbove && c->isCompletelyDefined())
	{
		if (weakAbove)
			return cctWeaklyDefined;
		return c->isSingleton() && c->isRelated() ? cctRegular : cctCompletelyDefined;
	}
	return cctRegular;
}

/// the concepts whose values c's value is made of: its representative (when
/// followSynonym and c is a synonym), or its told subsumers
const ClassifiableEntry::linkSet& parentsOf(const TConcept* c, bool followSynonym,
											ClassifiableEntry::linkSet& scratch)
{
	if (!followSynonym || !c->isSynonym())
		return c->getToldSubsumers();
	scratch.assign(1, c->getSynonym());
	return scratch;
}

/// post-order walk over told parents: needs(p) says whether p still has to be
/// computed, finish(c) computes c once its parents are done. Told cycles are
/// gone before this runs; meeting one anyway is a broken invariant.
template<class Needs, class Finish>
void walkParentsPostOrder(TConcept* root, bool followSynonym, Needs needs, Finish finish)
{
	struct Frame { TConcept* c; size_t next; ClassifiableEntry::linkSet scratch; };
	std::vector<Frame> stack;
	std::unordered_set<const TConcept*> onStack{ root };
	stack.push_back({ root, 0, {} });
	while (!stack.empty())
	{
		Frame& f = stack.back();
		// Fetched anew on each visit, because a push may move the frames and their scratch sets.
		const auto& parents = parentsOf(f.c, followSynonym, f.scratch);
		TConcept* child = nullptr;
		while (f.next < parents.size() && child == nullptr)
		{
			auto* p = static_cast<TConcept*>(parents[f.next++]);
			if (needs(p))
				child = p;
		}
		if (child)
		{
			// A concept on the stack is not finished, so needs would accept it again and a cycle
			// would never end.
			kr_assert(onStack.count(child) == 0);
			onStack.insert(child);
			stack.push_back({ child, 0, {} });	// f is not used past this point
			continue;
		}
		TConcept* c = f.c;
		stack.pop_back();
		onStack.erase(c);
		finish(c);
	}
}

} // namespace

// Stores the tags of parents that had none, but only returns this concept's own tag; storing it is
// left to the caller.
ConceptClassTag TConcept::determineClassTag()
{
	ConceptClassTag result = cctUnset;
	walkParentsPostOrder(this, true,
		[](const TConcept* p) { return p->classificationTag == cctUnset; },
		[this, &result](TConcept* c) {
			const ConceptClassTag tag = tagFromParents(c);
			if (c == this)
				result = tag;
			else if (c->classificationTag == cctUnset)
				c->classificationTag = tag;
		});
	return result;
}

unsigned int TConcept::calculateTSDepth()
{
	if (tsDepth != 0)
		return tsDepth;
	walkParentsPostOrder(this, false,
		[](const TConcept* p) { return p->tsDepth == 0; },
		[](TConcept* c) {
			// Without told subsumers the depth is 1; parents of depth 1 and 3 give 4. A finished
			// depth is thus never 0, which marks one not yet computed.
			unsigned int deepest = 0;
			for (const ClassifiableEntry* p : c->getToldSubsumers())
				deepest = std::max(deepest, static_cast<const TConcept*>(p)->tsDepth);
			c->tsDepth = deepest + 1;
		});
	return tsDepth;
}
