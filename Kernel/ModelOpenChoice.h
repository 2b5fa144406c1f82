// What a question on a kept model of the ABox rested on when the model left
// it open, where that was one choice of the model (Kernel/ABoxModel.cpp).
#ifndef KERROW_MODELOPENCHOICE_H
#define KERROW_MODELOPENCHOICE_H

#include "DagIndex.h"

/// The disjunct CHOSEN, tried first, of DISJUNCTION: a disjunction at the
/// node of the named INDIVIDUAL (its nominalIndex; the question's own or
/// another's) that holds there whatever the choices, none of its disjuncts
/// ruled out. The question's clash then follows from the ABox and
/// that disjunct alone; models whose clashes follow from each of the other
/// disjuncts alone show that it follows from the ABox.
struct ModelOpenChoice
{
	DagIndex disjunction = 0;
	DagIndex chosen = 0;
	unsigned individual = 0;
	bool known() const { return disjunction != 0; }
};

#endif
