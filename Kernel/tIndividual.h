// Individuals (nominals: a concept with one instance) and role assertions.
#ifndef KERROW_TINDIVIDUAL_H
#define KERROW_TINDIVIDUAL_H

#include <vector>

#include "tConcept.h"

class DlCompletionTree;
class TIndividual;

/// one told role assertion: source is related to target by role
class TRelated
{
public:
	TIndividual* source;
	TIndividual* target;
	TRole* role;

	TRelated(TIndividual* s, TIndividual* t, TRole* r) : source(s), target(t), role(r) {}

	/// replaces the three by what they stand for (synonyms) and links the
	/// record into the resolved source's relatedList
	void simplify();
};

class TIndividual : public TConcept
{
public:
	typedef std::vector<TRelated*> RelatedSet;
	typedef std::vector<const DLTree*> PCSet;

	/// no position among the individuals (a synonym, or named after the
	/// testers were made)
	static constexpr unsigned noNominalIndex = ~0u;
	/// the individual's position among the individuals that are no
	/// synonyms: each tester keeps its own node for it there
	/// (DlSatTester::nodeOf), so testers of one knowledge base may run on
	/// several threads at once
	unsigned nominalIndex = noNominalIndex;
	/// role assertions whose source is this individual; not owned
	RelatedSet relatedList;
	/// expressions precompletion put into the label, in arrival order; not owned
	PCSet pcExprs;
	/// owned conjunction of copies of pcExprs
	DLTree* pcDescription = nullptr;
	/// an anonymous individual (a blank node): an individual of the graph
	/// like any, but not named, so no key applies to it or through it
	bool anonymous = false;

public:
	explicit TIndividual(const std::string& entryName) : TConcept(entryName) {}
	~TIndividual() override;

	bool isSingleton() const override { return true; }
	bool isRelated() const override { return !relatedList.empty(); }

	bool initToldSubsumers(const DLTree* tree) override { return TConcept::initToldSubsumers(tree); }
	void initToldSubsumers(TConcept* top) override;

	/// an individual that is the source of an assertion gets the told
	/// subsumers of that role's domain
	void updateToldFromRelated();

	// precompletion support
	/// null, or a tree equal to one recorded
	bool containsPCExpr(const DLTree* tree) const;
	/// records tree (pointer kept) and conjoins a copy to pcDescription
	void addPCExprAlways(const DLTree* tree);
	/// addPCExprAlways unless already contained; true when added
	bool addPCExpr(const DLTree* tree);
	/// the precompleted description replaces the told one
	void usePCInfo();
	/// forgets everything precompletion recorded
	void clearPCInfo();
};

#endif
