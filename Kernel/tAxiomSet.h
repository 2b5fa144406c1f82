// The general axioms of a TBox and their absorption. Axioms that cannot be
// absorbed become the TBox's general concept, added to every node of every
// completion graph, so each one absorbed is a large saving in the tableau.
#ifndef KERROW_TAXIOMSET_H
#define KERROW_TAXIOMSET_H

#include <string>
#include <vector>

#include "dltree.h"
#include "tAxiom.h"

class TBox;

class TAxiomSet
{
public:
	using AxiomVector = std::vector<TAxiom*>;

private:
	/// the owning TBox
	TBox& tbox;
	/// axioms not absorbed, in order; owned
	AxiomVector axiomList;
	/// absorption at all (letter 1 'c')
	bool useAbsorption = false;
	/// simplification before the absorptions (letter 3 'S')
	bool simplifyFirst = false;
	/// role absorption (letter 2 'e' or 'f')
	bool useRoleAbsorption = false;
	/// role absorption moves an existential over a primitive name into that
	/// name rather than into the role's domain (letter 2 'f'). Off by
	/// default: it makes the rule deterministic, but the value restrictions
	/// over inverse roles it adds change labels along whole paths, and on
	/// ontologies with inverse roles the graphs grow (btl2: 4 times the
	/// nodes and time)
	bool useFillerAbsorption = false;
	/// which absorption runs in which phase (letters 3 to 5)
	bool conceptFirst = false;
	bool roleFirst = false;
	bool conceptLast = false;
	bool roleLast = false;
	/// the current pass absorbed or split an axiom
	bool changed = false;
	/// where split puts the parts of the axiom being absorbed (the list when null)
	AxiomVector* splitParts = nullptr;

	/// append an axiom to the list; takes it over
	void insertGCI(TAxiom* p) { axiomList.push_back(p); }
	/// the absorption of one axiom; true when absorbed (and deleted)
	bool absorbGCI(TAxiom* p);
	bool absorbIntoConcept(TAxiom* p);
	bool absorbIntoDomain(TAxiom* p);
	/// split P at its negated conjunctions; the parts go to splitParts
	bool split(TAxiom* p);
	/// absorbs P and, depth first, the parts split off it; the list gets
	/// each part before the axiom it came from
	void absorbWithParts(TAxiom* p);

public:
	explicit TAxiomSet(TBox& host) : tbox(host) {}
	TAxiomSet(const TAxiomSet&) = delete;
	TAxiomSet& operator=(const TAxiomSet&) = delete;
	~TAxiomSet();

	/// reads the 5-letter absorptionFlags text; true when it is refused
	bool initAbsorptionFlags(const std::string& flags);
	/// whether the decoded flags fit together with the range/domain option
	bool isAbsorptionFlagsCorrect(bool useRangeDomain) const;

	/// records C [= D; takes over both trees
	void addAxiom(DLTree* C, DLTree* D);

	/// runs the absorption; returns the number of axioms left
	unsigned int absorb();
	/// the conjunction of the remaining axioms as one concept (TOP if none)
	DLTree* getGCI();

	size_t size() const { return axiomList.size(); }
	bool empty() const { return axiomList.empty(); }
	const AxiomVector& getAxioms() const { return axiomList; }

	bool isAbsorptionOn() const { return useAbsorption; }
	bool isRoleAbsorptionOn() const { return useRoleAbsorption; }
	bool isFillerAbsorptionOn() const { return useFillerAbsorption; }
};

#endif
