// ABox precompletion: before the DAG is built, the concepts asserted for
// individuals are propagated along the role assertions between them as far as
// that needs no choice, and each individual's description becomes the
// conjunction of everything it collected. A construct that would need a
// choice abandons the whole step and leaves the knowledge base as it was;
// bottom at an individual makes the knowledge base inconsistent.
//
// Everything precompletion adds is entailed by what was told, so the tableau
// still sets up the role assertions between the individuals' nodes: the
// assertions carry more than the value restrictions pushed along them
// (domains, ranges, functional and disjoint roles, general axioms).
#ifndef KERROW_PRECOMPLETION_H
#define KERROW_PRECOMPLETION_H

#include <exception>
#include <vector>

#include "dltree.h"

class TBox;
class TIndividual;
class TRole;

/// precompletion met a construct it cannot propagate deterministically
class PCException : public std::exception
{
public:
	const char* what() const noexcept override { return "Kerrow Kernel: Precompletion exception"; }
};

/// one expression waiting to be propagated at an individual
struct PCToDoEntry
{
	TIndividual* ind;
	/// not owned: a part of some told description
	const DLTree* expr;

	PCToDoEntry(TIndividual* i, const DLTree* e) : ind(i), expr(e) {}
};

/// last in, first out
typedef std::vector<PCToDoEntry> PCToDoList;

class Precompletor
{
protected:
	TBox& KB;
	PCToDoList toDoList;
	/// scratch stack of processTree, so that long conjunctions do not recurse
	std::vector<const DLTree*> treeStack;

protected:
	void initToDoList();
	/// true when bottom was reached; throws PCException on a construct that
	/// needs a choice
	bool runPrecompletion();
	/// records every conjunct of EXPR at IND
	void processTree(TIndividual* ind, const DLTree* expr);
	/// pushes EXPR to every individual IND is related to by a sub-role of R
	void processForall(TIndividual* ind, const TRole* R, const DLTree* expr);
	void addToDoEntry(TIndividual* ind, const DLTree* expr);
	void updateIndividualsFromPrecompletion();
	void clearPrecompletion();

public:
	explicit Precompletor(TBox& box) : KB(box) {}
	Precompletor(const Precompletor&) = delete;
	Precompletor& operator=(const Precompletor&) = delete;
	~Precompletor() { clearPrecompletion(); }

	/// true when precompletion was abandoned (the knowledge base is unchanged)
	bool performPrecompletion();
};

#endif
