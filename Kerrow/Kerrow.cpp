// The stand-alone reasoner: reads a configuration file, loads the knowledge
// base it names, and answers the satisfiability or subsumption queries it
// lists, or classifies the whole knowledge base.
//
// This program is the only place where the library's exceptions become
// messages and exit statuses: 1 for a wrong command line or a syntax error in
// the knowledge base, 2 for every other failure.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "Kernel.h"
#include "configure.h"
#include "ifOptions.h"
#include "parser.h"
#include "procTimer.h"
#include "scanner.h"
#include "tNECollection.h"

namespace {

// process-wide: see Kernel/Kernel.h
Configuration Config;
// process-wide: see Kernel/Kernel.h
std::string Query[2];
// process-wide: see Kernel/Kernel.h
TsProcTimer totalTimer;
// process-wide: see Kernel/Kernel.h
TsProcTimer wTimer;

const char* const usageText = "\nUsage:\tKerrow <Conf file>  or\n\tKerrow -get-default-options\n\n";

/// a failure the driver reports with its message and exit status 2
class EDriverError : public EKerrow
{
public:
	explicit EDriverError(const std::string& text) : EKerrow(text) {}
};

[[noreturn]] void fail(const char* text) { throw EDriverError(text); }

using TreePtr = std::unique_ptr<DLTree>;

/// the next concept of a target text, or null at its end
TreePtr getNextName(TsScanner& scanner, ReasoningKernel& kernel)
{
	for (;;)
	{
		const Token t = scanner.GetLex();
		if (t == END_OF_FILE)
			return nullptr;
		if (t != ID && t != NUM)
			continue;	// brackets carry no name
		const Token keyword = scanner.getNameKeyword();
		if (keyword == TOP || keyword == BOTTOM)
			return TreePtr(new DLTree(TLexeme(keyword)));
		try
		{
			if (keyword == ID)
				return TreePtr(kernel.ensureConceptName(scanner.getText()));
		}
		catch (const CantRegName&)
		{
		}
		// the universal role names no concept
		std::cout << "Query name " << scanner.getText() << " is undefined in TBox\n";
	}
}

void testSat(const std::string& target, ReasoningKernel& kernel)
{
	std::istringstream text(target);
	TsScanner scanner(&text);
	while (TreePtr C = getNextName(scanner, kernel))
	{
		bool satisfiable = false;
		if (kernel.isSatisfiable(C.get(), satisfiable))
			fail("Cannot answer a satisfiability query");
		std::cout << "The '" << C.get() << "' concept is " << (satisfiable ? "" : "un") << "satisfiable w.r.t. TBox\n";
	}
}

void testSub(const std::string& target, const std::string& target2, ReasoningKernel& kernel)
{
	std::istringstream text(target), text2(target2);
	TsScanner scanner(&text), scanner2(&text2);
	while (TreePtr C = getNextName(scanner, kernel))
	{
		scanner2.ReSet();
		while (TreePtr D = getNextName(scanner2, kernel))
		{
			bool subsumed = false;
			if (kernel.isSubsumedBy(C.get(), D.get(), subsumed))
				fail("Cannot answer a subsumption query");
			std::cout << "The '" << C.get() << " [= " << D.get() << "' subsumption does" << (subsumed ? "" : " NOT")
					  << " holds w.r.t. TBox\n";
		}
	}
}

/// the targets of section [Query], each only when present
void fillSatSubQuery()
{
	if (!Config.checkValue("Query", "Target"))
		Query[0] = Config.getValue();
	if (!Config.checkValue("Query", "Target2"))
		Query[1] = Config.getValue();
}

void answerQueries(ReasoningKernel& kernel)
{
	fillSatSubQuery();
	if (!Query[0].empty() && !Query[1].empty())
		testSub(Query[0], Query[1], kernel);
	else if (!Query[0].empty())
		testSat(Query[0], kernel);
	else if (!Query[1].empty())
		fail("Query: Incorrect options");
	else
		kernel.realiseKB();
}

void OutTime(std::ostream& o)
{
	o << "Working time = " << static_cast<float>(totalTimer) << " seconds\n";
}

int run(int argc, char** argv)
{
	totalTimer.start();
	ReasoningKernel kernel;

	if (argc != 2 && argc != 3)
	{
		std::cerr << usageText;
		return 1;
	}
	if (std::string(argv[1]) == "-get-default-options")
	{
		kernel.getOptions()->printConfig(std::cout);
		return 0;
	}

	if (Config.Load(argv[1]) != 0)
		fail("Cannot load Config file");
	// without a [Tuning] section the defaults stand; a bad value in it is an error
	if (!Config.useSection("Tuning") && kernel.getOptions()->initByConfigure(Config, "Tuning"))
		fail("Cannot fill options value by config file");
	if (Config.checkValue("Query", "TBox"))
		fail("Config: no TBox file defined");
	const std::string kbName = Config.getValue();
	std::error_code ec;
	if (std::filesystem::is_directory(kbName, ec))
		fail("Cannot open input TBox file");
	std::ifstream kbFile(kbName, std::ios::binary);
	if (!kbFile)
		fail("Cannot open input TBox file");
	std::ofstream results(argc == 3 ? argv[2] : "dl.res");
	if (!results)
		fail("Cannot open output file");

	kernel.newKB();
	DLLispParser parser(&kbFile, &kernel);
	kernel.useVerboseOutput();

	std::cerr << "Loading KB...";
	wTimer.start();
	parser.Parse();
	wTimer.stop();
	// no line end: preparing the knowledge base starts its report on a new line
	std::cerr << " done";
	results << "loading time " << static_cast<float>(wTimer) << " seconds\n";

	TsProcTimer reasoningTimer;
	reasoningTimer.start();
	if (kernel.getStatus() == ksLoading)
		kernel.processKB(ksCChecked);
	if (kernel.isKBConsistent())
		answerQueries(kernel);
	else
		std::cerr << "WARNING: KB is inconsistent. Query is NOT processed\n";
	reasoningTimer.stop();
	kernel.writeReasoningResult(results, reasoningTimer);

	totalTimer.stop();
	OutTime(std::cout);
	OutTime(results);
	return 0;
}

} // namespace

int main(int argc, char** argv)
{
	try
	{
		return run(argc, argv);
	}
	catch (const ESyntaxError& e)
	{
		std::cout.flush();
		std::cerr << e.what() << std::endl;
		return 1;
	}
	catch (const std::exception& e)
	{
		std::cout.flush();
		std::cerr << e.what() << std::endl;
		return 2;
	}
}
