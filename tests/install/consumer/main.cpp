// Tells A ⊑ B and B ⊑ C through the installed headers and library, and
// prints whether A ⊑ C: "subsumed" expected.
#include <iostream>
#include <memory>

#include "Kernel.h"

int main() {
	ReasoningKernel::announce = false;
	ReasoningKernel kernel;
	kernel.newKB();
	kernel.impliesConcepts(kernel.ensureConceptName("urn:x#A"), kernel.ensureConceptName("urn:x#B"));
	kernel.impliesConcepts(kernel.ensureConceptName("urn:x#B"), kernel.ensureConceptName("urn:x#C"));
	std::unique_ptr<DLTree> a(kernel.ensureConceptName("urn:x#A")), c(kernel.ensureConceptName("urn:x#C"));
	bool result = false;
	kernel.isSubsumedBy(a.get(), c.get(), result);
	std::cout << (result ? "subsumed" : "not subsumed") << "\n";
	return result ? 0 : 1;
}
