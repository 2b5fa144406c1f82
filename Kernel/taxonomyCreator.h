// What a caller of the classification driver sees when a taxonomy could not
// be built to the end.
//
// A classification that the progress monitor cancels (or that fails half
// way) leaves no partial taxonomy: the TBox drops it, every entry loses its
// vertex, and this exception reaches the caller, so the knowledge base stays
// below the classified status and a later ask classifies again instead of
// walking from a missing vertex.
#ifndef KERROW_TAXONOMYCREATOR_H
#define KERROW_TAXONOMYCREATOR_H

#include "Interruption.h"

/// a cancel through the progress monitor: one of the stopped calls
class ClassificationCancelled : public EKerrowCancelled
{
public:
	ClassificationCancelled() : EKerrowCancelled("Kerrow Kernel: Classification cancelled") {}
};

#endif
