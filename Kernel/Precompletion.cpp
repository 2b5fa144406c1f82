/*
 * Spreads asserted concepts through one work list until it runs dry, bottom turns up or an
 * unsupported construct throws. processTree splits conjunctions and hands the parts to
 * addToDoEntry, which queues what the individual accepts; runPrecompletion takes entries off and
 * may queue more, for the same individual or its role neighbours. Descriptions are rewritten only
 * once the list has run dry.
 */
#include "Precompletion.h"

#include <iostream>

#include "dlTBox.h"
#include "tIndividual.h"
#include "tRole.h"

void TBox::performPrecompletion()
{
	Precompletor precompletor(*this);
	// True means abandoned, so a knowledge base found inconsistent also reports success.
	if (precompletor.performPrecompletion())
		std::cerr << "\nPrecompletion failed";
	else
		std::cerr << "\nPrecompletion succeed";
}

namespace
{
[[noreturn]] void unsupported(const DLTree* expr)
{
	std::cerr << "Unsupported concept expression: " << expr << "\n";
	throw PCException();
}
}

bool Precompletor::performPrecompletion()
{
	initToDoList();
	bool reachedBottom;
	try
	{
		reachedBottom = runPrecompletion();
	}
	catch (const PCException&)
	{
		return true;	// the collected data goes with the destructor
	}

	if (reachedBottom)
	{
		// the descriptions stay as told: the answer is known without them
		KB.setConsistency(false);
		return false;
	}
	updateIndividualsFromPrecompletion();
	KB.setPrecompleted();
	return false;
}

void Precompletor::initToDoList()
{
	for (TIndividual* ind : KB.getIndividuals())
		processTree(ind, ind->description);
}

bool Precompletor::runPrecompletion()
{
	while (!toDoList.empty())
	{
		// A copy, since the entry is popped before use and the cases below may grow the vector.
		const PCToDoEntry entry = toDoList.back();
		toDoList.pop_back();
		const DLTree* expr = entry.expr;

		switch (expr->Element().getToken())
		{
		// Conjunctions get here only as the description of a named concept, which is queued whole.
		case AND:
			processTree(entry.ind, expr);
			break;
		case CNAME:
			addToDoEntry(entry.ind, static_cast<const TConcept*>(expr->Element().getNE())->description);
			break;
		case FORALL:
		{
			const TRole* R = resolveRole(expr->Left());
			if (R == nullptr)	// the universal role: no assertion names it
				unsupported(expr);
			processForall(entry.ind, R, expr->Right());
			break;
		}
		case NOT:
			// an existential restriction needs a new element, not a choice,
			// and says nothing about the other individuals
			if (expr->Left() == nullptr || expr->Left()->Element().getToken() != FORALL)
				unsupported(expr);
			break;
		case TOP:
			break;
		case BOTTOM:
			return true;
		default:
			unsupported(expr);
		}
	}
	return false;
}

void Precompletor::processTree(TIndividual* ind, const DLTree* expr)
{
	treeStack.clear();
	treeStack.push_back(expr);
	while (!treeStack.empty())
	{
		const DLTree* t = treeStack.back();
		treeStack.pop_back();
		if (t == nullptr)
			continue;
		if (t->Element().getToken() == AND)
		{
			// the left operand first
			treeStack.push_back(t->Right());
			treeStack.push_back(t->Left());
		}
		else
			addToDoEntry(ind, t);
	}
}

void Precompletor::processForall(TIndividual* ind, const TRole* R, const DLTree* expr)
{
	for (const TRelated* rel : ind->relatedList)
		if (*rel->role <= *R)
			processTree(rel->target, expr);
}

void Precompletor::addToDoEntry(TIndividual* ind, const DLTree* expr)
{
	// Queuing only what is accepted bounds the loop: if repeats got in, C described as FORALL R.C
	// would circle forever at an individual related to itself by R.
	if (ind->addPCExpr(expr))
		toDoList.emplace_back(ind, expr);
}

void Precompletor::updateIndividualsFromPrecompletion()
{
	for (TIndividual* ind : KB.getIndividuals())
	{
		// The description changes first, because the told subsumers are then drawn from it.
		ind->usePCInfo();
		ind->initToldSubsumers(KB.getTop());
	}
}

void Precompletor::clearPrecompletion()
{
	for (TIndividual* ind : KB.getIndividuals())
		ind->clearPCInfo();
}
