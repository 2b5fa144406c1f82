// Fuzz target for the Lisp scanner and parser: any byte string must either
// load or end in a syntax (or other library) error, never in a crash, a hang,
// a leak or undefined behaviour. A broken internal assertion counts as a
// finding too: bad input must be refused before it can break an invariant.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

#include "Kernel.h"
#include "parser.h"
#include "scanner.h"

namespace {

ReasoningKernel& fuzzKernel()
{
	// built once: the kernel greets on the standard error stream
	static ReasoningKernel* kernel = new ReasoningKernel;
	return *kernel;
}

void scanOnly(const std::string& text)
{
	std::istringstream in(text);
	TsScanner scanner(&in);
	try
	{
		while (scanner.GetLex() != END_OF_FILE)
		{
			scanner.getNameKeyword();
			scanner.getExpressionKeyword();
			scanner.getCommandKeyword();
		}
	}
	catch (const ESyntaxError&)
	{
	}
}

void parse(const std::string& text)
{
	ReasoningKernel& kernel = fuzzKernel();
	kernel.releaseKB();
	kernel.newKB();
	std::istringstream in(text);
	try
	{
		DLLispParser parser(&in, &kernel);
		parser.Parse();
	}
	catch (const EKerrowAssert& e)
	{
		std::fprintf(stderr, "broken invariant: %s\n", e.what());
		std::abort();
	}
	catch (const std::exception&)
	{
		// refused input: what the driver reports with exit status 1 or 2
	}
	kernel.releaseKB();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string text(reinterpret_cast<const char*>(data), size);
	scanOnly(text);
	parse(text);
	return 0;
}
