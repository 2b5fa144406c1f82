// Flags, named entries, told-subsumer links, synonyms, name sets and
// registering collections.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flags.h"
#include "globaldef.h"
#include "taxNamEntry.h"
#include "tNECollection.h"
#include "tNameSet.h"

namespace {

// Passes the name straight to the base, so tests can build entries on the stack and the collection
// and set templates have a type to create from a name.
struct Entry : ClassifiableEntry
{
	explicit Entry(const std::string& n) : ClassifiableEntry(n) {}
};

// Keeps the stored order, so comparing against a literal list checks the order of told subsumers
// as well as their presence.
std::vector<std::string> toldNames(const ClassifiableEntry& e)
{
	std::vector<std::string> names;
	for (const ClassifiableEntry* p : e.getToldSubsumers())
		names.push_back(p->getName());
	return names;
}

/// counts what the registration hook sees
struct CountingCollection : TNECollection<Entry>
{
	std::vector<std::string> seen;
	// Records one name per call, so a repeated get() of a known name that fired the hook again
	// would show up as a duplicate in seen.
	void registerNew(Entry* e) override { seen.push_back(e->getName()); }
};

} // namespace

TEST(Flags, SetAndTest)
{
	Flags f;
	EXPECT_EQ(f.getAllFlags(), 0u);
	f.setFlag(0x5, true);
	EXPECT_EQ(f.getAllFlags(), 0x5u);
	EXPECT_TRUE(f.getFlag(0x4));
	// 0x6 shares only bit 0x4 with the stored 0x5, and that is enough.
	EXPECT_TRUE(f.getFlag(0x6));	// any bit of the mask
	EXPECT_FALSE(f.getFlag(0x2));
	f.setFlag(0x4, false);
	EXPECT_EQ(f.getAllFlags(), 0x1u);
}

TEST(NamedEntry, FreshStateAndSystemBit)
{
	Entry e("Alpha");
	EXPECT_STREQ(e.getName(), "Alpha");
	// Id 0 marks an entry no collection has numbered; registration starts from 1.
	EXPECT_EQ(e.getId(), 0);
	EXPECT_FALSE(e.isSystem());
	EXPECT_FALSE(e.isCompletelyDefined());
	EXPECT_FALSE(e.isClassified());
	EXPECT_FALSE(e.isSynonym());
	e.setSystem();
	e.setCompletelyDefined(true);
	EXPECT_EQ(e.getAllFlags(), 0x3u);	// system is bit 1, completely defined bit 2
	std::ostringstream o;
	e.Print(o);
	EXPECT_EQ(o.str(), "Alpha");
}

TEST(ToldSubsumers, IncludeParentSkipsSelfDuplicatesAndSynonyms)
{
	Entry a("a"), b("b"), c("c"), x("x");
	x.setSynonym(&a);	// x stands for a
	a.includeParent(&b);
	a.includeParent(&b);
	a.includeParent(&a);
	a.includeParent(&x);	// a synonym of a itself: nothing
	a.includeParent(&c);
	// Five calls leave two parents: b once despite being told twice, then c, in the order they
	// were first told.
	EXPECT_EQ(toldNames(a), (std::vector<std::string>{ "b", "c" }));

	Entry d("d");
	d.includeParent(&x);	// the representative goes in, not the synonym
	EXPECT_EQ(toldNames(d), (std::vector<std::string>{ "a" }));
	// d already holds a, so a's own parents b and c are appended after it.
	d.addAllParents(&a);
	EXPECT_EQ(toldNames(d), (std::vector<std::string>{ "a", "b", "c" }));
}

TEST(ToldSubsumers, NullParentIsABrokenInvariant)
{
	Entry a("a");
	// A try block instead of EXPECT_THROW, because the text of the failed assertion is checked
	// too.
	try
	{
		a.includeParent(nullptr);
		FAIL() << "no exception";
	}
	catch (const EKerrowAssert& e)
	{
		EXPECT_NE(std::string(e.what()).find("failed assertion `parent != NULL'"), std::string::npos);
	}
	EXPECT_THROW(a.addAllParents(nullptr), EKerrowAssert);
}

TEST(ToldSubsumers, RemovingSynonymsFromParents)
{
	Entry a("a"), b("b"), c("c"), d("d");
	a.includeParent(&b);
	a.includeParent(&c);
	a.includeParent(&d);
	// The synonyms are set after the parents were stored, so the list b, c, d is stale until the
	// next call: b resolves to c, which must appear once, and d resolves to a itself and drops
	// out.
	b.setSynonym(&c);	// b and c become one
	d.setSynonym(&a);	// d is a itself
	a.removeSynonymsFromParents();
	EXPECT_EQ(toldNames(a), (std::vector<std::string>{ "c" }));
}

TEST(ToldSubsumers, LongListsStayDuplicateFree)
{
	// The told list holds raw pointers, so each parent lives on the heap, where growth of this
	// vector can't move it.
	std::vector<std::unique_ptr<Entry>> parents;
	for (int i = 0; i < 1000; ++i)
		parents.push_back(std::make_unique<Entry>("p" + std::to_string(i)));
	Entry child("child");
	for (int round = 0; round < 3; ++round)
		for (auto& p : parents)
			child.includeParent(p.get());
	ASSERT_EQ(child.getToldSubsumers().size(), 1000u);
	for (int i = 0; i < 1000; ++i)
		EXPECT_EQ(child.getToldSubsumers()[i], parents[i].get());
	child.clearToldSubsumers();
	// Whatever detects duplicates must be emptied along with the list, or p5 would be taken for
	// already present and left out.
	child.includeParent(parents[5].get());
	EXPECT_EQ(toldNames(child), (std::vector<std::string>{ "p5" }));
}

TEST(Synonyms, ChainsPointAtTheRepresentative)
{
	Entry a("a"), b("b"), c("c");
	b.setSynonym(&c);
	// b already points at c, so a is linked to c directly, not to b.
	a.setSynonym(&b);
	EXPECT_EQ(a.getSynonym(), &c);
	EXPECT_EQ(resolveSynonym(&a), &c);
	EXPECT_EQ(resolveSynonym(&c), &c);
	// The cast gives the null pointer a type; a null entry resolves to null.
	EXPECT_EQ(resolveSynonym(static_cast<Entry*>(nullptr)), nullptr);
	const Entry* constA = &a;
	EXPECT_EQ(resolveSynonym(constA), &c);

	a.setSynonym(&c);	// the same representative again: no change
	EXPECT_EQ(a.getSynonym(), &c);
	Entry other("other");
	// A synonym can't be switched to another representative; the refusal leaves the old link in
	// place, and only setting null releases it.
	EXPECT_THROW(a.setSynonym(&other), EKerrowAssert);
	EXPECT_EQ(a.getSynonym(), &c);

	a.setSynonym(nullptr);
	EXPECT_FALSE(a.isSynonym());
}

TEST(Synonyms, CyclesAreRefused)
{
	Entry a("a"), b("b");
	a.setSynonym(&b);
	// a already resolves to b, so this link would make b its own representative.
	EXPECT_THROW(b.setSynonym(&a), EKerrowAssert);
	EXPECT_THROW(b.setSynonym(&b), EKerrowAssert);
}

TEST(NameSet, GetAddInsertRemove)
{
	TNameSet<Entry> set;
	EXPECT_EQ(set.get("A"), nullptr);
	Entry* a = set.insert("A");
	// Inserting a known name returns the existing entry instead of replacing it.
	EXPECT_EQ(set.insert("A"), a);
	EXPECT_EQ(set.get("A"), a);
	EXPECT_EQ(set.get("a"), nullptr);	// exact byte-wise names
	Entry* b = set.add("B");
	EXPECT_STREQ(b->getName(), "B");
	EXPECT_EQ(set.size(), 2u);
	set.remove("A");
	// Removing an unknown name does nothing, so B still counts below.
	set.remove("never there");
	EXPECT_EQ(set.get("A"), nullptr);
	EXPECT_EQ(set.size(), 1u);
	set.clear();
	EXPECT_EQ(set.size(), 0u);
}

TEST(Collection, RegistrationNumbersFromOne)
{
	CountingCollection coll;
	Entry* a = coll.get("A");
	EXPECT_EQ(coll.get("A"), a);
	EXPECT_EQ(a->getId(), 1);
	Entry* b = coll.get("B");
	EXPECT_EQ(b->getId(), 2);
	EXPECT_EQ(coll.size(), 2u);
	std::vector<Entry*> order(coll.begin(), coll.end());
	EXPECT_EQ(order, (std::vector<Entry*>{ a, b }));
	EXPECT_EQ(coll.seen, (std::vector<std::string>{ "A", "B" }));
	EXPECT_EQ(coll.find("C"), nullptr);	// find never creates
	EXPECT_EQ(coll.size(), 2u);
}

TEST(Collection, LockedRefusesOnlyUnknownNames)
{
	TNECollection<Entry> coll;
	Entry* a = coll.get("A");
	// Returns the previous state: false here, true when unlocking below.
	EXPECT_FALSE(coll.setLocked(true));
	EXPECT_EQ(coll.get("A"), a);
	try
	{
		coll.get("Z");
		FAIL() << "no exception";
	}
	catch (const CantRegName& e)
	{
		EXPECT_EQ(e.getName(), "Z");
		EXPECT_EQ(e.getKind(), "");
		// Setting the kind on the copy changes its message but must not reach the caught
		// exception.
		CantRegName copy = e;
		copy.setKind("concept");
		EXPECT_STREQ(copy.what(), "Can not register name 'Z' as a concept");
		EXPECT_EQ(e.getKind(), "");
	}
	EXPECT_EQ(coll.size(), 1u);
	EXPECT_TRUE(coll.setLocked(false));
	// The refused get("Z") used up no number, so Z follows A directly with id 2.
	EXPECT_EQ(coll.get("Z")->getId(), 2);
}

TEST(Collection, OnlyTheLastEntryCanBeRemoved)
{
	TNECollection<Entry> coll;
	Entry* a = coll.get("A");
	Entry* b = coll.get("B");
	// True means refused: a is not the last entry, and removing it would leave a gap in the
	// numbering.
	EXPECT_TRUE(coll.Remove(a));
	EXPECT_EQ(coll.size(), 2u);
	EXPECT_EQ(coll.find("A"), a);
	EXPECT_TRUE(coll.isRegistered(a));

	EXPECT_FALSE(coll.Remove(b));
	EXPECT_EQ(coll.size(), 1u);
	EXPECT_EQ(coll.find("B"), nullptr);
	Entry* again = coll.get("B");	// a new entry takes the freed number
	EXPECT_EQ(again->getId(), 2);
}

TEST(Collection, RegisteredMeansThisVeryEntry)
{
	TNECollection<Entry> first, second;
	Entry* a = first.get("A");
	first.get("B");
	Entry* other = second.get("A");	// id 1, in range of first
	EXPECT_TRUE(first.isRegistered(a));
	EXPECT_FALSE(first.isRegistered(other));
	Entry loose("loose");	// id 0
	EXPECT_FALSE(first.isRegistered(&loose));
	loose.setId(7);	// out of range
	EXPECT_FALSE(first.isRegistered(&loose));
	// a has id 1, which is in range here too, but that place holds the other A.
	EXPECT_TRUE(second.Remove(a));	// not registered there: refused
}

TEST(Collection, ManyNames)
{
	TNECollection<Entry> coll;
	constexpr int n = 200000;
	for (int i = 0; i < n; ++i)
		coll.get("name" + std::to_string(i));
	// Samples every 997th name, for example name997 with id 998; the size afterwards shows these
	// lookups created nothing.
	for (int i = 0; i < n; i += 997)
		EXPECT_EQ(coll.get("name" + std::to_string(i))->getId(), i + 1);
	EXPECT_EQ(coll.size(), size_t(n));
}
