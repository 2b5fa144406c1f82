#include "TellJournal.h"

#include <exception>

#include "RoleMaster.h"
#include "dlTBox.h"
#include "tConcept.h"
#include "tIndividual.h"
#include "tRole.h"

// ---------------------------------------------------------------- recording

TellJournal::Scope::Scope(TellJournal& j, Replay replay, const std::vector<const DLTree*>& trees,
	std::string name, std::size_t firstGroup, bool wanted)
	: journal(j)
	, keeping(wanted && j.recording && !j.replaying && j.depth == 0)
	, uncaught(std::uncaught_exceptions())
{
	++journal.depth;
	if (!keeping)
		return;
	record.replay = replay;
	record.name = std::move(name);
	record.firstGroup = firstGroup;
	record.trees.reserve(trees.size());
	try
	{
		for (const DLTree* t : trees)
			record.trees.push_back(clone(t));
	}
	catch (...)
	{
		--journal.depth;
		deleteTrees(record);
		throw;
	}
}

TellJournal::Scope::~Scope()
{
	--journal.depth;
	if (!keeping)
		return;
	if (std::uncaught_exceptions() == uncaught && journal.recording)
	{
		try
		{
			journal.records.push_back(std::move(record));
			return;
		}
		catch (...)
		{
			// no room to keep it: a stopped preprocessing can no longer be
			// redone, which the kernel learns from the closed journal
			journal.drop();
		}
	}
	deleteTrees(record);
}

void TellJournal::deleteTrees(Record& record)
{
	for (DLTree* t : record.trees)
		deleteTree(t);
	record.trees.clear();
}

void TellJournal::open()
{
	drop();
	recording = true;
}

void TellJournal::drop()
{
	for (Record& r : records)
		deleteTrees(r);
	records.clear();
	records.shrink_to_fit();
	recording = false;
}

// ---------------------------------------------------------------- telling again

void TellJournal::replay(ReasoningKernel& kernel, TBox& fresh)
{
	struct Replaying
	{
		bool& flag;
		explicit Replaying(bool& f) : flag(f) { flag = true; }
		~Replaying() { flag = false; }
	} replayingNow(replaying);

	// a name is made (by a name record) before any tree uses it, so moving a
	// record's names just before its tell finds them in order
	for (Record& r : records)
	{
		for (DLTree* t : r.trees)
			::moveNamesInto(t, fresh);
		r.replay(kernel, r);
	}
}

void TellJournal::moveNamesInto(TBox& owner)
{
	for (Record& r : records)
		for (DLTree* t : r.trees)
			::moveNamesInto(t, owner);
}

namespace {

TRole* roleIn(TBox& fresh, const TRole* old)
{
	// an inverse has no name of its own: it is the inverse of a named role
	if (old->getId() < 0)
		return roleIn(fresh, old->inverse())->inverse();
	return fresh.getRM()->ensureRoleName(old->getNameString(), old->isDataRole());
}

TConcept* conceptIn(TBox& fresh, const TConcept* old)
{
	if (old->getId() == -1)	// the TBox's own TOP and BOTTOM
		return old->getNameString() == "TOP" ? fresh.getTop() : fresh.getBottom();
	return fresh.getConcepts().get(old->getNameString());
}

} // namespace

void moveNamesInto(DLTree* t, TBox& fresh)
{
	std::vector<DLTree*> pending;
	if (t != nullptr)
		pending.push_back(t);
	while (!pending.empty())
	{
		DLTree* node = pending.back();
		pending.pop_back();
		TLexeme& element = node->Element();
		switch (element.getToken())
		{
		case CNAME:
			element = TLexeme(CNAME, conceptIn(fresh, static_cast<const TConcept*>(element.getNE())));
			break;
		case INAME:
			element = TLexeme(INAME, fresh.getIndividuals().get(element.getNE()->getNameString()));
			break;
		case RNAME:
			element = TLexeme(RNAME, roleIn(fresh, static_cast<const TRole*>(element.getNE())));
			break;
		default:
			break;
		}
		if (node->Left() != nullptr)
			pending.push_back(node->Left());
		if (node->Right() != nullptr)
			pending.push_back(node->Right());
	}
}
