// The stand-alone reasoner: reads a configuration file, loads the knowledge
// base it names, and answers the satisfiability or subsumption queries it
// lists, or classifies the whole knowledge base.
//
// This program is the only place where the library's exceptions become
// messages and exit statuses: 1 for a wrong command line or a syntax error in
// the knowledge base, 2 for every other failure, 3 when the time given by
// [Query] Timeout (or the kernel option timeout) ran out, 4 when memory ran
// out, 130 and 143 when SIGINT or SIGTERM stopped it. The time-out is the
// kernel's deadline, and a signal cancels the running reasoning call, so the
// run ends through the normal error path; a signal that arrives outside a
// reasoning call, or a second one, ends the run at once. Results files are
// complete or absent: each is written beside its target and renamed into
// place at the end.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "AtomicFile.h"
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
// process-wide: see Kernel/Kernel.h. The driver's times are wall-clock
// times, what the user waited: several classification threads would add up
// to more processor time than that.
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

[[noreturn]] void fail(const std::string& text) { throw EDriverError(text); }

/// what the run is doing, for the out-of-memory message
// process-wide: see Kernel/Kernel.h
const char* phase = "starting";

/// the temporary results file, removed when a signal ends the run; a fixed
/// buffer, because only async-signal-safe calls may use it
// process-wide: see Kernel/Kernel.h
char pendingOutput[4096];

/// the kernel a signal cancels, and the signal that stops the run (0: none)
// process-wide: see Kernel/Kernel.h
ReasoningKernel* signalledKernel = nullptr;
// process-wide: see Kernel/Kernel.h
volatile std::sig_atomic_t stopSignal = 0;

/// whether [Query] Timeout was given (it names the time-out message)
// process-wide: see Kernel/Kernel.h
bool queryTimeoutSet = false;

/// progress text went to the error stream without a line end yet
// process-wide: see Kernel/Kernel.h
bool progressOpen = false;

void rememberPendingOutput(const std::string& path)
{
	const size_t n = std::min(path.size(), sizeof(pendingOutput) - 1);
	std::memcpy(pendingOutput, path.data(), n);
	pendingOutput[n] = '\0';
}

/// a signal that came while no reasoning call could see it stops the run here
void checkSignal()
{
	if (stopSignal != 0)
		throw EKerrowCancelled();
}

const char* signalMessage(int sig)
{
	return sig == SIGINT ? "Kerrow: interrupted (SIGINT)" : "Kerrow: terminated (SIGTERM)";
}

int signalStatus(int sig) { return sig == SIGINT ? 130 : 143; }

/// a signal cancels the running reasoning call, which then ends the run with
/// its message; outside a reasoning call (or at a second signal) the run ends
/// here: the half-written output goes, a message stays
extern "C" void stopOnSignal(int sig)
{
	const bool again = stopSignal != 0;
	stopSignal = sig;
	if (!again && signalledKernel != nullptr)
	{
		signalledKernel->cancel();
		if (signalledKernel->isReasoning())
			return;
	}
	if (pendingOutput[0] != '\0')
		::unlink(pendingOutput);
	const char* text = signalMessage(sig);
	ssize_t ignored = ::write(STDERR_FILENO, "\n", 1);
	ignored = ::write(STDERR_FILENO, text, std::strlen(text));
	ignored = ::write(STDERR_FILENO, "\n", 1);
	(void)ignored;
	::_exit(signalStatus(sig));
}

void installSignalHandlers()
{
	struct sigaction action {};
	action.sa_handler = stopOnSignal;
	sigemptyset(&action.sa_mask);
	sigaction(SIGINT, &action, nullptr);
	sigaction(SIGTERM, &action, nullptr);
}

const char* const tuningSection = "Tuning";
const char* const querySection = "Query";
const char* const queryKeys[] = { "TBox", "Target", "Target2", "Timeout" };

/// a key the driver would silently ignore is an error: a typo in an option
/// name must not pass for its default
/// " (told at input line N, ...)" for the inclusions of the roles to blame
std::string toldAt(const ENonRegularRoles& e, const DLLispParser& parser)
{
	std::set<unsigned> lines;
	for (const std::string& role : e.roles())
		if (const unsigned line = parser.inclusionLineOf(role))
			lines.insert(line);
	if (lines.empty())
		return "";
	std::string text = lines.size() == 1 ? " (told at input line " : " (told at input lines ";
	for (unsigned line : lines)
		text += (text.back() == ' ' ? "" : ", ") + std::to_string(line);
	return text + ")";
}

/// "FILE:LINE" of KEY in SECTION, for messages about its value
std::string placeOf(const std::string& confName, const char* section, const std::string& key)
{
	const unsigned line = Config.lineOf(section, key);
	return confName + (line != 0 ? ":" + std::to_string(line) : std::string());
}

std::string configAt(const std::string& confName, const char* section, const std::string& key)
{
	return "Config " + placeOf(confName, section, key);
}

void checkKnownKeys(ReasoningKernel& kernel, const std::string& confName)
{
	for (const std::string& key : Config.keysOf(tuningSection))
		if (kernel.getOptions()->locateOption(key) == nullptr)
			fail(configAt(confName, tuningSection, key) + ": unknown option '" + key + "' in [Tuning]");
	for (const std::string& key : Config.keysOf(querySection))
		if (std::find(std::begin(queryKeys), std::end(queryKeys), key) == std::end(queryKeys))
			fail(configAt(confName, querySection, key) + ": unknown key '" + key + "' in [Query]");
}

/// every [Tuning] key sets its option; a value the option cannot take is an
/// error naming the key's line
void setTuningOptions(ReasoningKernel& kernel, const std::string& confName)
{
	for (const std::string& key : Config.keysOf(tuningSection))
	{
		Config.checkValue(tuningSection, key);
		if (kernel.getOptions()->setOption(key, Config.getValue()))
			fail("Cannot fill options value by config file " + placeOf(confName, tuningSection, key)
				+ ": option '" + key + "' cannot take the value '" + Config.getValue() + "'");
	}
}

/// the target texts are names in the Lisp syntax: a text that does not scan
/// is an error of the configuration, found before the knowledge base is read
void checkTargetTexts(const std::string& confName)
{
	for (const char* key : { "Target", "Target2" })
	{
		if (Config.checkValue(querySection, key))
			continue;
		std::istringstream text(Config.getValue());
		TsScanner scanner(&text);
		try
		{
			while (scanner.GetLex() != END_OF_FILE)
				;
		}
		catch (const ESyntaxError& e)
		{
			fail(configAt(confName, querySection, key) + ": in " + key + " of [Query]: " + e.getText());
		}
	}
}

/// [Query] Timeout: the seconds (a fraction allowed) the run may take from
/// here, 0 or absent for no limit; the kernel stops the reasoning call that
/// runs past it
void startTimeout(const std::string& confName, ReasoningKernel& kernel)
{
	if (Config.checkValue(querySection, "Timeout"))
		return;
	const std::string& text = Config.getValue();
	char* end = nullptr;
	const double seconds = std::strtod(text.c_str(), &end);
	if (end == text.c_str() || *end != '\0' || !(seconds >= 0) || seconds > 1000000)
		fail(configAt(confName, querySection, "Timeout") + ": Timeout in [Query] must be a number of seconds, not '"
			+ text + "'");
	if (seconds > 0)
	{
		queryTimeoutSet = true;
		kernel.setDeadline(std::chrono::steady_clock::now()
			+ std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
	}
}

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

/// a syntax error in a target text is one in the configuration
template<class Body>
void inTargets(const char* key, Body body)
{
	try
	{
		body();
	}
	catch (const ESyntaxError& e)
	{
		fail(std::string("Config: in ") + key + " of [Query]: " + e.what());
	}
}

void testSat(const std::string& target, ReasoningKernel& kernel)
{
	std::istringstream text(target);
	TsScanner scanner(&text);
	while (TreePtr C = getNextName(scanner, kernel))
	{
		checkSignal();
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
			checkSignal();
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
	phase = "answering the query";
	if (!Query[0].empty() && !Query[1].empty())
		inTargets("Target or Target2", [&] { testSub(Query[0], Query[1], kernel); });
	else if (!Query[0].empty())
		inTargets("Target", [&] { testSat(Query[0], kernel); });
	else if (!Query[1].empty())
		fail("Query: Incorrect options");
	else
	{
		phase = "classifying";
		kernel.realiseKB();
	}
}

void OutTime(std::ostream& o)
{
	o << "Working time = " << static_cast<float>(totalTimer) << " seconds\n";
}

int run(int argc, char** argv)
{
	totalTimer.start();
	ReasoningKernel kernel;
	signalledKernel = &kernel;
	struct Unregister
	{
		~Unregister() { signalledKernel = nullptr; }
	} unregister;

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

	const std::string confName = argv[1];
	if (Config.Load(confName) != 0)
		fail("Cannot load Config file " + Config.describeError(confName));
	checkKnownKeys(kernel, confName);
	// without a [Tuning] section the defaults stand; a bad value in it is an error
	setTuningOptions(kernel, confName);
	checkTargetTexts(confName);
	if (Config.checkValue("Query", "TBox"))
		fail("Config: no TBox file defined");
	const std::string kbName = Config.getValue();
	if (kbName.find('\0') != std::string::npos)
		fail(configAt(confName, querySection, "TBox") + ": the TBox file name in [Query] contains a NUL byte");
	std::error_code ec;
	if (std::filesystem::is_directory(kbName, ec))
		fail("Cannot open input TBox file");
	std::ifstream kbFile(kbName, std::ios::binary);
	if (!kbFile)
		fail("Cannot open input TBox file");
	const std::string resultsName = argc == 3 ? argv[2] : "dl.res";
	std::unique_ptr<AtomicFile> resultsFile;
	try
	{
		resultsFile = std::make_unique<AtomicFile>(resultsName);
	}
	catch (const EKerrow& e)
	{
		fail(std::string("Cannot open output file: ") + e.what());
	}
	rememberPendingOutput(resultsFile->temporaryPath());
	std::ostream& results = resultsFile->stream();
	// a taxonomy of an earlier run must not pass for this one's
	if (std::filesystem::is_regular_file("Taxonomy.log", ec))
		std::filesystem::remove("Taxonomy.log", ec);
	startTimeout(confName, kernel);

	kernel.newKB();
	DLLispParser parser(&kbFile, &kernel);
	kernel.useVerboseOutput();

	std::cerr << "Loading KB...";
	progressOpen = true;
	phase = "loading the knowledge base";
	wTimer.start();
	parser.Parse();
	wTimer.stop();
	// no line end: preparing the knowledge base starts its report on a new line
	std::cerr << " done";
	checkSignal();
	results << "loading time " << static_cast<float>(wTimer) << " seconds\n";

	TsProcTimer reasoningTimer;
	reasoningTimer.start();
	phase = "preprocessing and checking consistency";
	try
	{
		if (kernel.getStatus() == ksLoading)
			kernel.processKB(ksCChecked);
	}
	catch (const ENonRegularRoles& e)
	{
		fail(e.what() + toldAt(e, parser));
	}
	checkSignal();
	if (kernel.isKBConsistent())
		answerQueries(kernel);
	else
		std::cerr << "WARNING: KB is inconsistent. Query is NOT processed\n";
	checkSignal();
	reasoningTimer.stop();
	kernel.writeReasoningResult(results, reasoningTimer);

	totalTimer.stop();
	OutTime(std::cout);
	OutTime(results);
	resultsFile->commit();
	pendingOutput[0] = '\0';
	return 0;
}

/// an error starts on a line of its own, not after a progress text
void reportError(const char* text)
{
	std::cout.flush();
	if (progressOpen)
		std::cerr << "\n";
	std::cerr << text << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
	installSignalHandlers();
	try
	{
		return run(argc, argv);
	}
	catch (const ESyntaxError& e)
	{
		reportError(e.what());
		return 1;
	}
	catch (const EKerrowStopped& e)
	{
		if (stopSignal != 0)
		{
			reportError(signalMessage(stopSignal));
			return signalStatus(stopSignal);
		}
		if (dynamic_cast<const EKerrowTimeout*>(&e) == nullptr)
		{
			reportError(e.what());
			return 2;
		}
		reportError(queryTimeoutSet ? "Kerrow: time-out: the time given by Timeout in [Query] ran out"
									: "Kerrow: time-out: a reasoning call ran past the timeout option in [Tuning]");
		return 3;
	}
	catch (const EKerrowOutOfMemory& e)
	{
		// the kernel's text names its own phase
		const std::string text = e.what();
		const std::string prefix = "Kerrow Kernel: ";
		reportError(("Kerrow: " + (text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : text)).c_str());
		return 4;
	}
	catch (const std::bad_alloc&)
	{
		reportError((std::string("Kerrow: out of memory while ") + phase).c_str());
		return 4;
	}
	catch (const std::exception& e)
	{
		reportError(e.what());
		return 2;
	}
}
