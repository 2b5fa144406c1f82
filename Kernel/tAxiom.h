// One general axiom, kept as a list of concepts whose conjunction must be
// empty: C [= D is stored as C and (not D). Read as a disjunction of the
// negated trees, the axiom is what absorption rewrites: it looks for one
// disjunct that lets the whole axiom move into a told description or a role
// domain.
#ifndef KERROW_TAXIOM_H
#define KERROW_TAXIOM_H

#include <unordered_set>
#include <vector>

#include "dltree.h"

class TConcept;
class TRole;

class TAxiom
{
public:
	using TreeVector = std::vector<DLTree*>;

private:
	/// the trees whose conjunction is empty, in insertion order; owned
	/// unless handedOver
	TreeVector Disjuncts;
	/// the trees were moved into a concept made by createAnAxiom
	bool handedOver = false;
	/// defined names already unfolded in this axiom (or the one it was split
	/// from). A definition that mentions itself, directly or through others,
	/// would otherwise be unfolded forever; a name met again is left alone.
	std::unordered_set<const TConcept*> unfolded;

	/// the tree at I replaced by T (the old one is deleted)
	void replace(size_t i, DLTree* t);
	/// unfold a defined name at I (positive or under NOT); false if not one
	bool unfoldName(size_t i);

public:
	TAxiom() = default;
	/// copies every tree
	TAxiom(const TAxiom& other);
	TAxiom& operator=(const TAxiom&) = delete;
	~TAxiom();

	/// takes over P
	void add(DLTree* p) { Disjuncts.push_back(p); }
	const TreeVector& getDisjuncts() const { return Disjuncts; }
	size_t size() const { return Disjuncts.size(); }

	/// the axiom as one concept: not (and t1 ... tn); the trees move into it
	DLTree* createAnAxiom();

	/// one rewriting step (unfolding or flattening); true if anything changed
	bool simplify();
	/// move the axiom into the description of a primitive concept it names;
	/// true when absorbed
	bool absorbIntoConcept();
	/// move the axiom into the domain of a role it restricts; true when
	/// absorbed
	bool absorbIntoDomain();
	/// whether some disjunct is (some R TOP), which the domain of R takes
	/// as it is
	bool hasTopFilledExistential() const;
	/// move the axiom into a primitive name inside the filler of one of its
	/// existential restrictions: (some R C) and T empty is the same as C and
	/// (some R- T) empty, so a name A among the conjuncts of C gets
	/// A [= not (the rest of C and (some R- T)). The rule fires only at nodes
	/// that are A, where the domain of R would put a disjunction on every node
	/// with an R-successor. Only when the other trees restrict no role: the
	/// value restriction then adds no successors and no restrictions to the
	/// predecessors it reaches. True when absorbed.
	bool absorbIntoFiller();
	/// index of the first disjunct that is a negated conjunction, or size()
	size_t findSplit() const;
	/// split at the negated conjunction at I: returns a copy holding the
	/// left conjunct there, this axiom keeps the right one
	TAxiom* splitAt(size_t i);
};

#endif
