// Concepts and individuals: told subsumers, completely-defined flags,
// classification tags, depths, constant replacement and precompletion data.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "globaldef.h"
#include "tIndividual.h"
#include "tRole.h"

namespace {

std::string printed(const DLTree* t)
{
	std::ostringstream o;
	o << t;
	return o.str();
}

// The names keep the order in which the told subsumers were recorded, so the comparisons below
// check that order as well as the set.
std::vector<std::string> toldNames(const ClassifiableEntry& e)
{
	std::vector<std::string> names;
	for (const ClassifiableEntry* p : e.getToldSubsumers())
		names.push_back(p->getName());
	return names;
}

// Each call builds a fresh node that points at the concept and does not copy it, so the concept
// has to outlive the tree.
DLTree* cn(TConcept& c) { return createEntry(CNAME, &c); }
DLTree* in(TIndividual& i) { return createEntry(INAME, &i); }

/// a TBox-like setting: TOP as the TBox presets it, and roles owning their inverses
struct World
{
	TConcept top{ "*TOP*" };
	std::vector<TRole*> roles;

	World()
	{
		// TOP is where the walks up the told subsumers end: its preset tag stops the tag
		// computation and its depth 1 is the base of the depth count. Without them a concept
		// directly below TOP could not get cctCompletelyDefined or depth 2.
		top.setId(-1);
		top.bodyIndex = dagTop;
		top.classificationTag = cctCompletelyDefined;
		top.tsDepth = 1;
		top.setCompletelyDefined(true);
	}
	~World()
	{
		// The list holds only the roles made by name. Each of them owns its inverse, so deleting
		// the inverses here too would free them twice.
		for (TRole* r : roles)
			delete r;
	}
	TRole* role(const std::string& name)
	{
		TRole* r = new TRole(name);
		TRole* inv = new TRole("-" + name);
		// The link is set in both directions, since a search may start from either role and ask
		// for the other one.
		r->Inverse = inv;
		inv->Inverse = r;
		roles.push_back(r);
		return r;
	}
	/// the told subsumers and the tag, as preprocessing computes them
	void prepare(std::initializer_list<TConcept*> concepts)
	{
		// Two passes are needed: a tag depends on the told subsumers of the parents, so all of
		// those must exist before the first tag is computed. The second pass skips tags that are
		// already set, because determining one concept's tag may have stored its parents' tags. To
		// have a concept tagged again, set its tag back to cctUnset first.
		for (TConcept* c : concepts)
			c->initToldSubsumers(&top);
		for (TConcept* c : concepts)
			if (c->classificationTag == cctUnset)
				c->classificationTag = c->determineClassTag();
	}
};

} // namespace

TEST(Concept, NewConceptHasOnlyItsName)
{
	TConcept c("C");
	EXPECT_TRUE(c.isSatisfiable());
	EXPECT_TRUE(c.isPrimitive());
	EXPECT_FALSE(c.isNonPrimitive());
	EXPECT_EQ(c.getAllFlags(), 0x30u);
	EXPECT_EQ(c.description, nullptr);
	EXPECT_EQ(c.classificationTag, cctUnset);
	EXPECT_EQ(c.tsDepth, 0u);
	EXPECT_EQ(c.nameIndex, 0);
	EXPECT_EQ(c.bodyIndex, 0);
	EXPECT_EQ(c.relevanceLabel, 0u);
	EXPECT_TRUE(c.positiveFeatures.empty());
	EXPECT_FALSE(c.isSingleton());
	EXPECT_FALSE(c.isRelated());
	TIndividual i("i");
	EXPECT_TRUE(i.isSingleton());
	EXPECT_FALSE(i.isRelated());
}

TEST(Concept, TagLetters)
{
	const std::pair<ConceptClassTag, char> table[] = {
		{ cctUnset, 'u' }, { cctCompletelyDefined, 'T' }, { cctNoToldSubsumers, 'O' }, { cctWeaklyDefined, 'L' },
		{ cctNonPrimitiveAbove, 'N' }, { cctRegular, 'r' }, { cctNonPrimitive, 'n' },
	};
	for (auto [tag, letter] : table)
		EXPECT_EQ(getClassTagLetter(tag), letter);
}

TEST(Concept, DescriptionsAndDefinitions)
{
	TConcept c("C"), a("A"), b("B");
	c.addDesc(cn(a));
	c.addDesc(cn(b));	// the new tree comes first
	EXPECT_EQ(printed(c.description), " (and B A)");

	// The clone is equal in structure but lies at another address, so accepting it below shows
	// that the trees are compared by content.
	DLTree* same = c.description->clone();
	DLTree* other = cn(a);
	EXPECT_FALSE(c.canMakeNonPrim(same));	// primitive with a description
	c.setPrimitive(false);
	EXPECT_TRUE(c.canMakeNonPrim(same));
	EXPECT_FALSE(c.canMakeNonPrim(other));
	// A defined concept takes no further conjuncts: its description is its whole meaning, and
	// adding one would change the definition.
	EXPECT_THROW(c.addDesc(cn(a)), EKerrowAssert);
	// While the description is still empty, any tree can become the definition, even though the
	// concept is primitive.
	TConcept fresh("F");
	EXPECT_TRUE(fresh.canMakeNonPrim(other));
	deleteTree(same);
	deleteTree(other);
}

TEST(Concept, ResolveIdGoesThroughSynonyms)
{
	World w;
	TConcept c("C"), s("S"), bottom("*BOTTOM*");
	c.nameIndex = 5;
	c.bodyIndex = 9;
	s.nameIndex = 7;
	s.setSynonym(&c);
	bottom.setId(-1);
	bottom.bodyIndex = dagBottom;
	// A name index that is set wins over the body index, so C gives 5 and not 9. S has its own
	// index 7, but a synonym answers with the index of its concept, again 5. TOP and BOTTOM have
	// the id -1 and fall back to the body index.
	EXPECT_EQ(c.resolveId(), 5);
	EXPECT_EQ(s.resolveId(), 5);
	EXPECT_EQ(w.top.resolveId(), dagTop);
	EXPECT_EQ(bottom.resolveId(), dagBottom);
}

TEST(ToldSubsumers, PrimitiveWithoutSuperclassIsBelowTop)
{
	World w;
	TConcept c("C");
	c.addDesc(createTop());	// a told TOP is dropped
	w.prepare({ &c });
	EXPECT_EQ(c.description, nullptr);
	// With the description empty, TOP comes from the argument of initToldSubsumers and not from
	// the tree that was added.
	EXPECT_EQ(toldNames(c), (std::vector<std::string>{ "*TOP*" }));
	EXPECT_TRUE(c.isCompletelyDefined());
	EXPECT_EQ(c.classificationTag, cctCompletelyDefined);
}

TEST(ToldSubsumers, ExistentialOnlyGivesNoToldSubsumers)
{
	World w;
	TRole* R = w.role("R");
	TConcept b("B"), a("A"), c("C");
	b.addDesc(createSNFExists(createRole(R), cn(a)));
	c.addDesc(cn(b));
	w.prepare({ &a, &b, &c });
	// The list is empty and does not even hold TOP: B has a description, but a restriction on a
	// role without a domain names no parent. C, in contrast, is fully described by the name B, and
	// is only weakly defined because B itself has no told subsumers.
	EXPECT_TRUE(toldNames(b).empty());
	EXPECT_FALSE(b.isCompletelyDefined());
	EXPECT_EQ(b.classificationTag, cctNoToldSubsumers);
	EXPECT_EQ(toldNames(c), (std::vector<std::string>{ "B" }));
	EXPECT_TRUE(c.isCompletelyDefined());
	EXPECT_EQ(c.classificationTag, cctWeaklyDefined);
}

TEST(ToldSubsumers, ConjunctionOfNamesThenADisjunction)
{
	World w;
	TConcept c("C"), d("D"), e("E");
	c.addDesc(createSNFAnd(cn(d), cn(e)));
	w.prepare({ &d, &e, &c });
	EXPECT_EQ(toldNames(c), (std::vector<std::string>{ "D", "E" }));
	EXPECT_TRUE(c.isCompletelyDefined());
	EXPECT_EQ(c.classificationTag, cctCompletelyDefined);

	c.addDesc(createSNFOr(cn(d), cn(e)));
	// The first prepare left a tag here, and prepare computes only unset ones, so without this
	// reset the old cctCompletelyDefined would stay.
	c.classificationTag = cctUnset;
	w.prepare({ &c });
	// The told subsumers are computed a second time for the same concept, and D and E still appear
	// once each.
	EXPECT_EQ(toldNames(c), (std::vector<std::string>{ "D", "E" }));	// the disjunction adds nothing
	EXPECT_FALSE(c.isCompletelyDefined());
	EXPECT_EQ(c.classificationTag, cctRegular);
}

TEST(ToldSubsumers, BelowADefinedConcept)
{
	World w;
	TConcept n("N"), a("A"), b("B"), c("C"), below("Below");
	n.addDesc(createSNFAnd(cn(a), cn(b)));
	n.setPrimitive(false);
	c.addDesc(cn(n));
	below.addDesc(cn(c));
	w.prepare({ &a, &b, &n, &c, &below });
	EXPECT_EQ(n.classificationTag, cctNonPrimitive);
	EXPECT_FALSE(n.isCompletelyDefined());	// defined concepts never are
	EXPECT_FALSE(c.isCompletelyDefined());	// its parent is not primitive
	EXPECT_EQ(c.classificationTag, cctNonPrimitiveAbove);
	// completely defined itself, yet under a defined concept
	EXPECT_TRUE(below.isCompletelyDefined());
	// The tag passes down the chain: N is cctNonPrimitive, so C below it gets
	// cctNonPrimitiveAbove, and Below gets the same from C although its own parent C is primitive.
	EXPECT_EQ(below.classificationTag, cctNonPrimitiveAbove);
}

TEST(ToldSubsumers, TagsOfParentsAreComputedAndStoredOnTheWay)
{
	World w;
	TConcept a("A"), b("B"), c("C"), s("S");
	b.addDesc(cn(a));
	c.addDesc(cn(b));
	// This calls initToldSubsumers directly and not through prepare, so that the tags stay unset
	// and the single determineClassTag call below has to fill them.
	for (TConcept* x : { &a, &b, &c })
		x->initToldSubsumers(&w.top);
	s.setSynonym(&c);
	// The walk goes from S to C, then B, then A, and ends at the preset tag of TOP. S needs no
	// told subsumers of its own for this.
	EXPECT_EQ(s.determineClassTag(), cctCompletelyDefined);	// a synonym takes its concept's tag
	EXPECT_EQ(c.classificationTag, cctCompletelyDefined);
	EXPECT_EQ(b.classificationTag, cctCompletelyDefined);
	EXPECT_EQ(a.classificationTag, cctCompletelyDefined);
	EXPECT_EQ(s.classificationTag, cctUnset);	// the caller stores the result
}

TEST(ToldSubsumers, RoleDomainsAndTheirSupers)
{
	World w;
	TRole* R = w.role("R");
	TRole* S = w.role("S");
	TConcept a("A"), b("B"), e("E"), f("F"), c("C"), selfC("SelfC");
	// R's domain mentions R itself: some R A, and B
	R->domainTree = createSNFAnd(createSNFExists(createRole(R), cn(a)), cn(b));
	// As an ancestor, S contributes its domain to whatever has an R-successor, since each
	// R-successor is also an S-successor.
	R->Ancestor.push_back(S);
	S->domainTree = cn(e);
	R->Inverse->domainTree = cn(f);	// the range of R
	c.addDesc(createSNFExists(createRole(R), createTop()));
	w.prepare({ &c });
	// inside R's domain the nested R is under search already, but its super S
	// is not: E comes in before B
	EXPECT_EQ(toldNames(c), (std::vector<std::string>{ "E", "B" }));
	EXPECT_FALSE(c.isCompletelyDefined());

	// self reference: the role's domain side first, then the inverse's
	selfC.addDesc(new DLTree(TLexeme(REFLEXIVE), createRole(R)));
	w.prepare({ &selfC });
	// A concept related to itself by R is both source and target of the role, so it gets the
	// domain of R and also that of the inverse, which adds F.
	EXPECT_EQ(toldNames(selfC), (std::vector<std::string>{ "E", "B", "F" }));
	EXPECT_FALSE(selfC.isCompletelyDefined());
	EXPECT_EQ(selfC.classificationTag, cctRegular);
}

TEST(ToldSubsumers, ConstantDomainsAreIgnored)
{
	World w;
	TRole* R = w.role("R");
	TConcept c("C");
	R->domainTree = createTop();
	// The at-least restriction does lead to R's domain, but TOP there names no parent, so the
	// result is the same as for a role without a domain.
	c.addDesc(createSNFGE(2, createRole(R), createTop()));
	w.prepare({ &c });
	EXPECT_TRUE(toldNames(c).empty());
	EXPECT_EQ(c.classificationTag, cctNoToldSubsumers);
	EXPECT_THROW(c.SearchTSbyRole(nullptr), EKerrowAssert);
}

TEST(Individual, RelatedIndividualGetsTheDomainOfItsRole)
{
	World w;
	TRole* R = w.role("R");
	TConcept a("A");
	TIndividual i("i"), j("j"), k("k");
	R->domainTree = cn(a);
	TRelated rel(&i, &j, R);
	// Simplifying is what registers the relation, and only with its source: i becomes related
	// while j, the target, does not. It has to run before prepare, which reads the relations to
	// find the role domains.
	rel.simplify();
	TRelated rel2(&k, &j, R->Inverse);	// the inverse has no domain
	rel2.simplify();
	ASSERT_TRUE(i.isRelated());
	w.prepare({ &a, &i, &j, &k });
	EXPECT_EQ(toldNames(i), (std::vector<std::string>{ "A" }));
	EXPECT_TRUE(i.isCompletelyDefined());
	EXPECT_EQ(i.classificationTag, cctRegular);	// related: not cctCompletelyDefined
	// unrelated individual: below TOP, completely defined
	EXPECT_EQ(toldNames(j), (std::vector<std::string>{ "*TOP*" }));
	EXPECT_EQ(j.classificationTag, cctCompletelyDefined);
	// related, but nothing learnt: TOP, and its flag is left as it was
	EXPECT_EQ(toldNames(k), (std::vector<std::string>{ "*TOP*" }));
	EXPECT_FALSE(k.isCompletelyDefined());
	EXPECT_EQ(k.classificationTag, cctRegular);
}

TEST(Individual, SimplifyResolvesSynonyms)
{
	World w;
	TRole* R = w.role("R");
	TRole* Q = w.role("Q");
	TIndividual i("i"), j("j"), iRep("iRep"), jRep("jRep");
	i.setSynonym(&iRep);
	j.setSynonym(&jRep);
	Q->setSynonym(R);
	TRelated rel(&i, &j, Q);
	rel.simplify();
	EXPECT_EQ(rel.source, &iRep);
	EXPECT_EQ(rel.target, &jRep);
	EXPECT_EQ(rel.role, R);
	// The synonyms are resolved before the relation is registered, so it lands on iRep, and i
	// itself stays unrelated.
	EXPECT_TRUE(iRep.isRelated());
	EXPECT_FALSE(i.isRelated());
}

TEST(Concept, ReplaceWithConst)
{
	World w;
	TRole* R = w.role("R");
	TConcept c("C"), d("D"), syn("Syn");
	syn.setSynonym(&c);
	struct Case { DLTree* tree; const char* expect; };
	// The concept C is replaced by TOP and the constants are folded on the way up. In (and C D)
	// the TOP drops out and D remains; (not C) becomes (not TOP), which is BOTTOM. Syn counts as C
	// because it resolves to it.
	const Case table[] = {
		{ nullptr, "" },
		// C and not C and D: TOP, BOTTOM and D fold to BOTTOM
		{ createSNFAnd(cn(c), createSNFAnd(createSNFNot(cn(c)), cn(d))), " *BOTTOM*" },
		{ createSNFAnd(cn(c), cn(d)), " D" },
		{ createSNFNot(createSNFAnd(cn(syn), cn(d))), " (not D)" },
		{ createSNFNot(cn(c)), " *BOTTOM*" },
		// only conjunctions and negations are looked through
		{ createSNFForall(createRole(R), cn(c)), " (all R C)" },
		{ createSNFExists(createRole(R), cn(c)), " (not (all R (not C)))" },
		{ cn(d), " D" },
	};
	for (const Case& k : table)
	{
		// The call takes over the tree it is given, and the caller owns the result, so only the
		// result is deleted.
		DLTree* result = c.replaceWithConst(k.tree);
		EXPECT_EQ(printed(result), k.expect);
		deleteTree(result);
	}
}

TEST(Concept, ReplaceWithConstOnALongConjunction)
{
	TConcept c("C"), d("D");
	// The nesting is as deep as the conjunction is long, so a replacement that recursed once per
	// level could run out of stack.
	constexpr int n = 300000;
	DLTree* t = cn(c);
	for (int i = 0; i < n; ++i)
		t = new DLTree(TLexeme(AND), cn(d), t);
	DLTree* result = c.replaceWithConst(t);
	// the innermost C became TOP and vanished from its conjunction
	int depth = 0;
	const DLTree* p = result;
	while (p->element.getToken() == AND)
	{
		EXPECT_EQ(p->left->element.getNE(), &d);
		p = p->right;
		++depth;
	}
	// There were n conjunctions, and the innermost one, (and D C), shrinks to plain D. That leaves
	// 299999 of them, with D as the last right-hand leaf.
	EXPECT_EQ(depth, n - 1);
	EXPECT_EQ(p->element.getNE(), &d);
	deleteTree(result);
}

TEST(Concept, ToldSubsumerDepthAndLongChains)
{
	World w;
	constexpr int n = 100000;
	// The descriptions point at earlier concepts of the chain. Held by pointer, these keep their
	// addresses when the vector grows.
	std::vector<std::unique_ptr<TConcept>> chain;
	for (int i = 0; i < n; ++i)
	{
		chain.push_back(std::make_unique<TConcept>("C" + std::to_string(i)));
		if (i > 0)
			chain[i]->addDesc(cn(*chain[i - 1]));
		chain[i]->initToldSubsumers(&w.top);
	}
	EXPECT_EQ(chain.back()->calculateTSDepth(), unsigned(n + 1));	// TOP is 1
	// C0 lies directly below TOP at depth 1 and gets 2, so Ci gets i + 2 and the last one, C99999,
	// gets 100001.
	EXPECT_EQ(chain[0]->tsDepth, 2u);
	EXPECT_EQ(chain.back()->determineClassTag(), cctCompletelyDefined);
	EXPECT_EQ(chain[n / 2]->classificationTag, cctCompletelyDefined);
}

TEST(Concept, AddToldSubsumerReportsPrimitiveness)
{
	TConcept c("C"), p("P"), d("D"), syn("Syn");
	d.setPrimitive(false);
	syn.setSynonym(&p);
	// The result tells whether the given concept, after resolving synonyms, is primitive, and not
	// whether it was added. Adding C to itself therefore returns true and leaves the list as it
	// is.
	EXPECT_TRUE(c.addToldSubsumer(&syn));
	EXPECT_FALSE(c.addToldSubsumer(&d));
	EXPECT_TRUE(c.addToldSubsumer(&c));	// itself: not added
	EXPECT_EQ(toldNames(c), (std::vector<std::string>{ "P", "D" }));
}

TEST(Individual, PrecompletionExpressions)
{
	TConcept a("A"), b("B");
	TIndividual i("i");
	// These trees stay the property of the test: adding them to the individual does not hand them
	// over, and the loop at the end frees them.
	DLTree* ea = cn(a);
	DLTree* ea2 = cn(a);
	DLTree* eb = cn(b);
	// A null expression says nothing new, so it counts as already contained.
	EXPECT_TRUE(i.containsPCExpr(nullptr));
	EXPECT_TRUE(i.addPCExpr(ea));
	EXPECT_TRUE(i.addPCExpr(eb));
	const DLTree* before = i.pcDescription;
	EXPECT_FALSE(i.addPCExpr(ea2));	// equal to one recorded
	EXPECT_EQ(i.pcDescription, before);
	EXPECT_EQ(printed(i.pcDescription), " (and A B)");
	EXPECT_EQ(i.pcExprs.size(), 2u);

	i.addDesc(in(i));
	// The collected expressions replace the description and are not joined to it: the entry for i
	// added just before is gone from the result.
	i.usePCInfo();
	EXPECT_EQ(printed(i.description), " (and A B)");
	EXPECT_EQ(i.pcDescription, nullptr);

	i.addPCExprAlways(ea2);
	// Clearing discards what was collected, where usePCInfo moves it into the description. It also
	// empties the list of expressions before the trees are freed below.
	i.clearPCInfo();
	EXPECT_EQ(i.pcDescription, nullptr);
	EXPECT_TRUE(i.pcExprs.empty());
	for (DLTree* t : { ea, ea2, eb })
		deleteTree(t);
}
