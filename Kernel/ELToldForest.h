// Named concepts whose subsumers follow from one told parent. A named A whose
// only rule is A [= B for a named B (no conjunction, existential or trigger
// has A on its left side) has S(A) = {A} and S(B): it needs no context of its
// own in the saturation, and a told chain or tree of n such concepts costs n
// rather than the n^2/2 pairs of their subsumer sets. These parents form a
// forest whose roots are the other named concepts (the contexts); a told
// cycle of such concepts is cut at one of them, which becomes a root.
//
// S(A) for a concept of the forest is the path from A up to its root and
// S(root): isToldAncestor answers the first part in O(1) from the forest's
// depth-first numbering.
#ifndef KERROW_ELTOLDFOREST_H
#define KERROW_ELTOLDFOREST_H

#include <vector>

#include "ELOntology.h"

class ELToldForest
{
public:
	using ConceptId = ELOntology::ConceptId;

private:
	static constexpr ConceptId none = ~ConceptId(0);
	/// the told parent of a concept of the forest that is no root; none otherwise
	std::vector<ConceptId> parent;
	std::vector<ConceptId> root;
	/// depth-first entry and exit numbers; none for a concept outside the forest
	std::vector<unsigned> enter;
	std::vector<unsigned> leave;
	/// the concepts with a parent, every parent before its children
	std::vector<ConceptId> inner;

	void findParents(const ELOntology& kb, const std::vector<ConceptId>& names);
	void cutCyclesAndFindRoots();
	void number();

public:
	/// NAMES are the ids of the named concepts to classify
	ELToldForest(const ELOntology& kb, const std::vector<ConceptId>& names);

	/// A has a told parent that stands for all its other subsumers
	bool hasParent(ConceptId a) const { return parent[a] != none; }
	ConceptId parentOf(ConceptId a) const { return parent[a]; }
	/// the first ancestor of A that is a context (A itself for a context)
	ConceptId rootOf(ConceptId a) const { return root[a]; }
	/// B is A or one of A's told ancestors in the forest
	bool isToldAncestor(ConceptId a, ConceptId b) const
	{
		return a == b || (enter[a] != none && enter[b] != none && enter[b] <= enter[a] && leave[a] <= leave[b]);
	}
	/// the concepts with a parent, parents first
	const std::vector<ConceptId>& innerConcepts() const { return inner; }
};

#endif
