/*
 * Reads an ontology with its imports and tells the whole closure to a newly made kernel, all
 * within the constructor, timing the two stages separately.
 */
#include "OwlSession.h"

#include <chrono>

namespace owl {

namespace {
double secondsSince(std::chrono::steady_clock::time_point start) {
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

OwlSession::OwlSession(const std::string& path, const SessionOptions& options) {
	auto start = std::chrono::steady_clock::now();
	loaded_ = loadOntology(path, options.load);
	loadSeconds_ = secondsSince(start);

	start = std::chrono::steady_clock::now();
	kernel_ = std::make_unique<ReasoningKernel>();
	kernel_->newKB();
	mapping_ = std::make_unique<KernelMapping>(*kernel_, options.mapping);
	// The mapping is given plain pointers in the loader's order; loaded_ keeps owning the
	// ontologies.
	std::vector<const Ontology*> closure;
	for (const std::unique_ptr<Ontology>& ontology : loaded_.closure)
		closure.push_back(ontology.get());
	mapping_->addAll(closure);
	mappingSeconds_ = secondsSince(start);
}

}  // namespace owl
