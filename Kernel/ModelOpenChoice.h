// What a question on a kept model of the ABox rested on when the model left
// it open, where that was one choice of the model (Kernel/ABoxModel.cpp).
#ifndef KERROW_MODELOPENCHOICE_H
#define KERROW_MODELOPENCHOICE_H

#include "DagIndex.h"

/// The disjunct CHOSEN, tried first, of DISJUNCTION: a disjunction of two
/// at the individual's node that holds there whatever the choices. The
/// question's clash then follows from the ABox and that disjunct alone; a
/// second model whose clash follows from the other disjunct alone shows
/// that it follows from the ABox.
struct ModelOpenChoice
{
	DagIndex disjunction = 0;
	DagIndex chosen = 0;
	bool known() const { return disjunction != 0; }
};

#endif
