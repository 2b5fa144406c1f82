// One ontology file loaded into a fresh kernel: the imports closure read by
// the loader and told through the mapping. What the command line and other
// embedders start from.
#pragma once

#include <memory>
#include <string>

#include "Kernel.h"
#include "KernelMapping.h"
#include "OntologyLoader.h"

namespace owl {

struct SessionOptions {
	LoadOptions load;
	MappingOptions mapping;
};

class OwlSession {
public:
	// reads PATH and its imports and tells them to the kernel; throws
	// ReadError, LoadError or MappingError
	OwlSession(const std::string& path, const SessionOptions& options);
	OwlSession(const OwlSession&) = delete;
	OwlSession& operator=(const OwlSession&) = delete;

	ReasoningKernel& kernel() { return *kernel_; }
	KernelMapping& mapping() { return *mapping_; }
	const LoadedOntology& loaded() const { return loaded_; }

	double loadSeconds() const { return loadSeconds_; }
	double mappingSeconds() const { return mappingSeconds_; }

private:
	LoadedOntology loaded_;
	std::unique_ptr<ReasoningKernel> kernel_;
	std::unique_ptr<KernelMapping> mapping_;
	double loadSeconds_ = 0, mappingSeconds_ = 0;
};

}  // namespace owl
