// The reasoner's tuning options: one table of name, type, default and
// description, registered into each kernel's option set.
#ifndef KERROW_KERNELOPTIONS_H
#define KERROW_KERNELOPTIONS_H

#include <cstddef>

#include "ifOptions.h"

struct KernelOptionInfo
{
	const char* name;
	ifOption::ioType type;
	const char* defaultValue;
	const char* description;
};

/// the options in registration order
const KernelOptionInfo* kernelOptionsBegin();
const KernelOptionInfo* kernelOptionsEnd();
size_t kernelOptionsCount();

/// registers every kernel option in table order, stopping at the first that
/// fails; true on failure
bool tryRegisterKernelOptions(ifOptionSet& options);
/// as tryRegisterKernelOptions, throwing EKerrow("Cannot init options") on failure
void registerKernelOptions(ifOptionSet& options);

#endif
