// A scratch kernel: a new kernel told again everything this one was told,
// and then a few tells of an ask's own (fresh individuals with the pairs the
// ask needs a witness for). Asks that no satisfiability test of a concept
// decides (asymmetry needs x R y R x for one x, which no free name pins
// down) reduce to the consistency of the scratch's knowledge base.
//
// The journal's trees are shared, not copied: while the scratch reasons
// their names point at its entries, and afterwards at this kernel's again;
// the datatype entries, which both DAGs name, lend their vertex to the
// scratch's DAG the same way.
#include <memory>
#include <string>

#include "Kernel.h"
#include "dlTBox.h"

namespace {

// gives the journal's names and the datatype entries back to their kernel,
// however the scratch test ends
class Lending
{
	TellJournal& journal;
	TBox& owner;
	DataTypeCenter::DagIndices saved;

public:
	Lending(TellJournal& j, TBox& o)
		: journal(j)
		, owner(o)
		, saved(o.getDataTypeCenter()->lendEntries())
	{
	}
	~Lending()
	{
		journal.moveNamesInto(owner);
		owner.getDataTypeCenter()->takeEntriesBack(saved);
	}
	Lending(const Lending&) = delete;
	Lending& operator=(const Lending&) = delete;
};

} // namespace

DLTree* ReasoningKernel::freshIndividual(ReasoningKernel& scratch, const std::string& base)
{
	// a name the knowledge base told nothing of, however unlikely the first is
	TBox& tbox = *scratch.getTBox();
	std::string name = "urn:kerrow:scratch#" + base;
	for (unsigned n = 1; tbox.getIndividuals().find(name) != nullptr || tbox.getConcepts().find(name) != nullptr; ++n)
		name = "urn:kerrow:scratch#" + base + std::to_string(n);
	return scratch.ensureSingletonName(name);
}

DLTree* ReasoningKernel::inScratch(ReasoningKernel& scratch, const DLTree* T)
{
	DLTree* copy = clone(T);
	moveNamesInto(copy, *scratch.getTBox());
	return copy;
}

bool ReasoningKernel::consistentInScratch(const ScratchTells& extra, bool& consistent)
{
	if (!keepTells || !journal.isOpen() || pTBox == nullptr)
		return true;
	return reasoning("testing on a scratch kernel", [&] {
		std::unique_ptr<ReasoningKernel> scratch(new ReasoningKernel(Scratch{}));
		scratch->newKB();
		scratch->journal.drop();	// it is told nothing it must tell again
		// the scratch's tests are part of this call: its deadline, its
		// cancel and its memory budget stop them
		scratch->interruption.beginWorker(interruption);
		scratch->callDepth = 1;
		{
			Lending lending(journal, *pTBox);
			journal.replay(*scratch, *scratch->pTBox);
			extra(*scratch);
			scratch->processKB(ksCChecked);
			consistent = scratch->kbConsistent;
		}
		scratch->callDepth = 0;
		scratch->interruption.endCall();
		return false;
	});
}
