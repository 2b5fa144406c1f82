// kerrow-owl: the command line over OWL 2 ontologies. Reads a file in any
// OWL 2 syntax with its local imports, and classifies, checks consistency
// or satisfiability, realises, or decides entailment.
//
// This program is where the library's exceptions become messages and exit
// statuses (see usage()). A time-out is the kernel's deadline: the reasoning
// call that runs past it stops, and between phases the program looks at the
// clock itself. SIGINT and SIGTERM cancel the running reasoning call (or, with
// none running, or at a second signal, end the run at once): the output file
// is removed and the status is 130 or 143.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "Entailment.h"
#include "Hierarchy.h"
#include "Kernel.h"
#include "KernelMapping.h"
#include "OntologyLoader.h"
#include "OwlReader.h"
#include "OwlSession.h"
#include "tProgressMonitor.h"

namespace {

// The signal statuses follow the shell convention of 128 plus the signal number: 128 + 2 for
// SIGINT and 128 + 15 for SIGTERM. exitAnswered covers negative answers too, such as "not
// entailed" or "unsatisfiable".
enum ExitStatus {
	exitAnswered = 0,
	exitUsage = 1,
	exitInput = 2,
	exitTimeout = 3,
	exitMemory = 4,
	exitInconsistent = 5,
	exitSigint = 130,
	exitSigterm = 143
};

const char* const usageText =
    "Usage: kerrow-owl COMMAND [OPTIONS] FILE...\n"
    "\n"
    "Commands:\n"
    "  classify FILE              the inferred class hierarchy (direct SubClassOf, EquivalentClasses,\n"
    "                             unsatisfiable classes as EquivalentClasses(C owl:Nothing))\n"
    "  consistency FILE           prints consistent or inconsistent\n"
    "  satisfiable FILE IRI...    prints IRI<TAB>satisfiable|unsatisfiable per class\n"
    "  realise FILE               the direct types of every named individual\n"
    "  entails PREMISE CONCLUSION prints entailed or not entailed (every logical axiom of CONCLUSION)\n"
    "\n"
    "Options:\n"
    "  -o OUT                     write the answer to OUT (complete or not at all)\n"
    "  --format ofn|tsv           classify, realise: functional syntax (default) or sorted\n"
    "                             SUB/EQUIV/UNSAT (TYPE) lines with full IRIs\n"
    "  --lenient                  skip (and count) axioms the reasoner cannot express\n"
    "  --ignore-missing-imports   go on without imports that cannot be found locally\n"
    "  --catalog FILE             resolve imports through this XML catalog first\n"
    "  --timeout TIME             give up after TIME: seconds (2, 1.5, 2s) or milliseconds\n"
    "                             (500ms); reasoning stops within milliseconds (exit status 3)\n"
    "  -w N, --threads N          classify and realise on N threads (0: every core; default 1,\n"
    "                             the calling thread alone); the answer is the same for every N\n"
    "  --progress, --no-progress  a progress bar on stderr (default: when stderr is a terminal)\n"
    "  --fail-on-inconsistent     exit with status 5 when the ontology is inconsistent\n"
    "  -v                         load, preprocessing and reasoning times on stderr;\n"
    "                             entails: the first axiom not entailed\n"
    "  --help                     this text\n"
    "\n"
    "Imports are resolved locally only: a catalog given with --catalog, a catalog-v001.xml\n"
    "beside the importing file, or a file in its folder whose ontology IRI matches.\n"
    "\n"
    "Exit statuses:\n"
    "  0  answered (an inconsistent ontology is an answer)\n"
    "  1  wrong command line\n"
    "  2  unreadable or invalid input (the message names file, line and column)\n"
    "  3  time-out\n"
    "  4  out of memory\n"
    "  5  inconsistent, with --fail-on-inconsistent\n"
    "  130, 143  stopped by SIGINT, SIGTERM (the output file is removed)\n";

// Thrown while the command line is read. An empty message is no error but a request for help: main
// then prints the usage text on stdout and returns 0 instead of 1.
struct UsageError {
	std::string message;
};

struct Options {
	std::string command;
	std::vector<std::string> operands;
	std::string output;
	bool tsv = false;
	bool verbose = false;
	bool failOnInconsistent = false;
	int progress = -1;  // -1: when stderr is a terminal
	// 0 means no limit; parseTimeout refuses 0, so the value can only come from leaving the option
	// out.
	double timeout = 0;
	int threads = -1;  // -1: the kernel's default
	owl::SessionOptions session;
};

// seconds: "2", "1.5", "2s"; milliseconds: "500ms"
double parseTimeout(const std::string& text) {
	char* end = nullptr;
	double amount = std::strtod(text.c_str(), &end);
	const std::string unit = end != nullptr ? std::string(end) : std::string();
	// strtod stops at the unit: "500ms" gives amount 500 and unit "ms", hence 0.5 seconds, while
	// "2s" gives 2. The negated comparison also refuses NaN, and the upper bound refuses infinity
	// and keeps the later conversion to clock ticks in range: 1e9 seconds are 1e18 nanoseconds,
	// which still fit 64 bits.
	if (end == text.c_str() || (unit != "" && unit != "s" && unit != "ms") || !(amount > 0) || amount > 1e9)
		throw UsageError{"--timeout needs a positive time: seconds (2, 1.5, 2s) or milliseconds (500ms), not '" +
		                 text + "'"};
	return unit == "ms" ? amount / 1000 : amount;
}

// a thread count: 0 (every core) or a positive number, digits only
int parseThreads(const std::string& flag, const std::string& text) {
	const int most = 4096;
	// Four digits at most keep stoi from overflowing. "4096" passes, "9999" is stopped by the
	// range test below, and "-1", "2x" and the empty text become -1 and fail there too.
	bool digits = !text.empty() && text.size() <= 4 &&
	              std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
	int n = digits ? std::stoi(text) : -1;
	if (n < 0 || n > most)
		throw UsageError{flag + " needs a number of threads from 0 (every core) to " + std::to_string(most) +
		                 ", not '" + text + "'"};
	return n;
}

// Options may stand before, between or after the operands: the first argument that is not an
// option becomes the command and the later ones its operands. A lone "-" counts as an operand, not
// as an option.
Options parseCommandLine(int argc, char** argv) {
	Options o;
	// Takes i by reference and moves it onto the value, so the loop does not read the value again
	// as an argument of its own. A value that starts with a dash is taken as it is.
	auto value = [&](int& i, const std::string& flag) -> std::string {
		if (i + 1 >= argc)
			throw UsageError{flag + " needs a value"};
		return argv[++i];
	};
	for (int i = 1; i < argc; ++i) {
		std::string arg = argv[i];
		if (arg == "--help" || arg == "-h")
			throw UsageError{};
		else if (arg == "-o")
			o.output = value(i, arg);
		else if (arg == "--format") {
			std::string format = value(i, arg);
			if (format != "tsv" && format != "ofn")
				throw UsageError{"unknown format '" + format + "' (ofn or tsv)"};
			o.tsv = format == "tsv";
		} else if (arg == "--lenient")
			o.session.mapping.lenient = true;
		else if (arg == "--ignore-missing-imports")
			o.session.load.ignoreMissingImports = true;
		else if (arg == "--catalog")
			o.session.load.catalog = value(i, arg);
		else if (arg == "--timeout")
			o.timeout = parseTimeout(value(i, arg));
		else if (arg == "-w" || arg == "--threads")
			o.threads = parseThreads(arg, value(i, arg));
		else if (arg == "--progress")
			o.progress = 1;
		else if (arg == "--no-progress")
			o.progress = 0;
		else if (arg == "--fail-on-inconsistent")
			o.failOnInconsistent = true;
		else if (arg == "-v" || arg == "--verbose")
			o.verbose = true;
		else if (arg.size() > 1 && arg[0] == '-')
			throw UsageError{"unknown option " + arg};
		else if (o.command.empty())
			o.command = arg;
		else
			o.operands.push_back(arg);
	}
	if (o.command.empty())
		throw UsageError{"no command"};
	const bool known = o.command == "classify" || o.command == "consistency" || o.command == "satisfiable" ||
	                   o.command == "realise" || o.command == "realize" || o.command == "entails";
	if (!known)
		throw UsageError{"unknown command '" + o.command + "'"};
	// satisfiable needs its file and at least one IRI, so two operands or more; the other commands
	// take an exact number.
	size_t wanted = o.command == "entails" ? 2 : 1;
	if (o.command == "satisfiable" ? o.operands.size() < 2 : o.operands.size() != wanted)
		throw UsageError{o.command + ": wrong number of files or IRIs"};
	// Settles the -1 default here, so the rest of the program can treat progress as a plain yes or
	// no.
	if (o.progress < 0)
		o.progress = isatty(STDERR_FILENO) ? 1 : 0;
	return o;
}

// ---------------------------------------------------------------- time-out and signals

// process-wide: the temporary output file a signal must remove; a fixed
// buffer, since a signal handler may call only async-signal-safe functions
char pendingOutput[4096];
// process-wide: the kernel reasoning now (a signal cancels it), and the signal
// that stops the run (0: none)
ReasoningKernel* volatile signalledKernel = nullptr;
// Set by the handler and read by ordinary code, which is what volatile sig_atomic_t is for. Once
// it is set, a further signal ends the run at once.
volatile std::sig_atomic_t stopSignal = 0;

// Called only once the temporary file is open. An empty first character means there is nothing to
// remove, which is how Output withdraws the name again.
void setPendingOutput(const std::string& path) {
	const size_t n = std::min(path.size(), sizeof pendingOutput - 1);
	std::memcpy(pendingOutput, path.data(), n);
	pendingOutput[n] = '\0';
}

const char* signalMessage(int sig) {
	return sig == SIGINT ? "kerrow-owl: interrupted (SIGINT)\n" : "kerrow-owl: terminated (SIGTERM)\n";
}

int signalStatus(int sig) { return sig == SIGINT ? exitSigint : exitSigterm; }

// There are two ways out. A first signal during a reasoning call only cancels the call and
// returns, so the stack unwinds and main picks the status. Otherwise the process ends here through
// _exit, which runs no destructors, and so the handler has to unlink the temporary file itself.
extern "C" void stopOnSignal(int sig) {
	// Must be read before stopSignal is overwritten, or the first signal would look like a second
	// one.
	const bool again = stopSignal != 0;
	stopSignal = sig;
	ReasoningKernel* kernel = signalledKernel;
	if (!again && kernel != nullptr) {
		kernel->cancel();
		if (kernel->isReasoning())
			return;  // the call stops and the run ends through main
	}
	if (pendingOutput[0] != '\0')
		::unlink(pendingOutput);
	const char* text = signalMessage(sig);
	// The leading line end keeps the message off a progress bar that stands unfinished on the
	// terminal.
	ssize_t ignored = ::write(STDERR_FILENO, "\n", 1);
	ignored = ::write(STDERR_FILENO, text, std::strlen(text));
	(void)ignored;
	::_exit(signalStatus(sig));
}

void installSignalHandlers() {
	// Value-initialised, so no flags are set: the handler stays installed after the first signal,
	// which the second-signal rule depends on, and the same signal is held back while the handler
	// runs.
	struct sigaction action {};
	action.sa_handler = stopOnSignal;
	sigemptyset(&action.sa_mask);
	sigaction(SIGINT, &action, nullptr);
	sigaction(SIGTERM, &action, nullptr);
}

// while it lives, a signal cancels KERNEL
class SignalTarget {
public:
	// Remembers the kernel registered before, so nested targets unwind in reverse order. A target
	// must die before its kernel does, or the handler would call into a destroyed object.
	explicit SignalTarget(ReasoningKernel* kernel) : previous_(signalledKernel) { signalledKernel = kernel; }
	~SignalTarget() { signalledKernel = previous_; }
	SignalTarget(const SignalTarget&) = delete;
	SignalTarget& operator=(const SignalTarget&) = delete;

private:
	ReasoningKernel* previous_;
};

// the run's deadline, given to every kernel it makes
class Deadline {
public:
	// Fixes the end time once, at construction. Loading and each kernel given this deadline
	// therefore share one budget: with 10 seconds and 4 spent on loading, 6 are left for
	// reasoning.
	explicit Deadline(double seconds) : set_(seconds > 0) {
		if (set_)
			when_ = std::chrono::steady_clock::now() +
			        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
	}
	bool expired() const { return set_ && std::chrono::steady_clock::now() >= when_; }
	void applyTo(ReasoningKernel& kernel) const {
		if (set_)
			kernel.setDeadline(when_);
	}

private:
	bool set_;
	std::chrono::steady_clock::time_point when_;
};

// Thrown by checkTime when the deadline passed between reasoning calls. main reports it with the
// same text and status as the kernel's own EKerrowTimeout.
struct TimedOut {};

// ---------------------------------------------------------------- progress

class ProgressBar : public TProgressMonitor {
public:
	explicit ProgressBar(bool visible) : visible_(visible) {}
	void setClassificationStarted(unsigned n) override { start("classifying", n); }
	void setRealisationStarted(unsigned n) override { start("realising", n); }
	// The name is ignored: a call counts as one finished item, whatever it is called.
	void setCurrentClass(const char*) override { step(); }
	void setCurrentIndividual(const char*) override { step(); }
	void setFinished() override {
		// The bar is 45 characters wide (12 for the phase, 27 for the brackets and their content,
		// 4 for the percentage, 2 spaces), so 60 blanks wipe it whole. The total of 0 set
		// afterwards silences further steps until the next start.
		if (visible_ && total_ > 0)
			std::fprintf(stderr, "\r%-60s\r", "");
		total_ = 0;
	}

private:
	bool visible_;
	// Points at the string literals passed by the two started callbacks, so it needs no copy; a
	// temporary string must not be passed to start.
	const char* phase_ = "";
	unsigned total_ = 0, done_ = 0, shown_ = 101;

	void start(const char* phase, unsigned n) {
		phase_ = phase;
		total_ = n;
		done_ = 0;
		// 101 is a percentage that cannot occur, so the step(0) below draws the empty bar at once.
		shown_ = 101;
		step(0);
	}
	void step(unsigned by = 1) {
		done_ += by;
		if (!visible_ || total_ == 0)
			return;
		// More steps than announced stay at 100 percent. With a total of 200, 50 steps give 25
		// percent, drawn as 6 marks and 19 dots; the 51st step still gives 25 and draws nothing,
		// which keeps terminal output low.
		unsigned percent = done_ >= total_ ? 100 : unsigned(100.0 * done_ / total_);
		if (percent == shown_)
			return;
		shown_ = percent;
		std::string bar(percent / 4, '#');
		bar.resize(25, '.');
		std::fprintf(stderr, "\r%-12s [%s] %3u%%", phase_, bar.c_str(), percent);
		std::fflush(stderr);
	}
};

// ---------------------------------------------------------------- output

// the answer goes to stdout, or to a temporary file beside OUT renamed when complete
class Output {
public:
	// An empty path means stdout and leaves temp_ empty, which the destructor relies on. Commands
	// create their Output before they reason, so an unwritable target fails early and not after a
	// long run.
	explicit Output(const std::string& path) : path_(path) {
		if (path.empty())
			return;
		// The file lies in the target's own folder so that rename stays within one file system and
		// replaces the target in one step. The process number keeps two simultaneous runs apart.
		temp_ = path + ".tmp." + std::to_string(getpid());
		file_.open(temp_, std::ios::binary | std::ios::trunc);
		if (!file_)
			throw std::runtime_error(path + ": cannot write the output");
		setPendingOutput(temp_);
	}
	~Output() {
		// Reached uncommitted when an exception unwinds the command or commit itself failed; the
		// target then keeps its former content. The pending name is cleared only after the
		// removal, so a signal in between still finds it.
		if (!temp_.empty() && !committed_) {
			file_.close();
			std::remove(temp_.c_str());
			pendingOutput[0] = '\0';
		}
	}
	std::ostream& stream() { return path_.empty() ? std::cout : static_cast<std::ostream&>(file_); }
	void commit() {
		if (path_.empty()) {
			std::cout.flush();
			return;
		}
		// Closing flushes the last buffered bytes, and a full disk may show only then. The stream
		// is therefore tested after close and before the rename, so a cut-off file does not
		// replace the target.
		file_.close();
		if (!file_ || std::rename(temp_.c_str(), path_.c_str()) != 0)
			throw std::runtime_error(path_ + ": cannot write the output");
		committed_ = true;
		pendingOutput[0] = '\0';
	}

private:
	std::string path_, temp_;
	std::ofstream file_;
	bool committed_ = false;
};

void writeLines(const std::vector<std::string>& lines, std::ostream& out) {
	for (const std::string& line : lines)
		out << line << '\n';
}

// ---------------------------------------------------------------- commands

class Run {
public:
	// Keeps a reference to the options, which must outlive the Run; main declares them outside its
	// try block. The time limit starts counting here, before a file is read.
	explicit Run(const Options& options) : o_(options), deadline_(options.timeout) {}

	int execute() { return dispatch(); }

private:
	int dispatch() {
		if (o_.command == "entails")
			return entails();
		// No kernel is registered while the files are read, so a signal during loading ends the
		// process in the handler.
		std::unique_ptr<owl::OwlSession> session = open(o_.operands[0]);
		// Declared after the session and so destroyed before it: the handler never sees the kernel
		// of a destroyed session.
		SignalTarget target(&session->kernel());
		if (o_.command == "classify")
			return classify(*session);
		if (o_.command == "consistency")
			return consistency(*session);
		if (o_.command == "satisfiable")
			return satisfiable(*session);
		// Serves both spellings, realise and realize; parseCommandLine has already refused unknown
		// commands.
		return realise(*session);
	}

	const Options& o_;
	Deadline deadline_;
	std::chrono::steady_clock::time_point phaseStart_;

	// Starts the clock that phaseDone reads, so the two must come in pairs without nesting. The
	// text has no line end, and phaseDone wipes it.
	void phase(const char* what) {
		if (o_.progress)
			std::fprintf(stderr, "\r%-60s\r%s", "", what), std::fflush(stderr);
		phaseStart_ = std::chrono::steady_clock::now();
	}
	void phaseDone(const char* label) {
		if (o_.progress)
			std::fprintf(stderr, "\r%-60s\r", "");
		if (o_.verbose)
			std::fprintf(stderr, "%s: %.3f s\n", label,
			             std::chrono::duration<double>(std::chrono::steady_clock::now() - phaseStart_).count());
	}
	void checkTime() {
		// The handler returns only if it found a reasoning call to cancel. If that call finished
		// before noticing, the signal is still pending here and stops the run. It is tested before
		// the deadline, so a signal wins over a time-out.
		if (stopSignal != 0)
			throw EKerrowCancelled();
		if (deadline_.expired())
			throw TimedOut{};
	}

	// a bar of the bytes read, redrawn when it moves by a percent
	owl::ReadProgress loadingBar() {
		if (!o_.progress)
			return {};
		// The last percentage lives inside the callback, and -1 makes the first report draw even
		// at 0 percent.
		return [shown = -1](const std::string&, uint64_t done, uint64_t total) mutable {
			// A total of 0 counts as 0 percent instead of dividing by zero, and reading more bytes
			// than announced is capped at 100 below.
			int percent = total ? int(100.0 * double(done) / double(total)) : 0;
			if (percent > 100)
				percent = 100;
			if (percent == shown)
				return;
			shown = percent;
			std::string bar(size_t(percent / 4), '#');
			bar.resize(25, '.');
			std::fprintf(stderr, "\r%-12s [%s] %3d%%", "loading", bar.c_str(), percent);
			std::fflush(stderr);
		};
	}

	std::unique_ptr<owl::OwlSession> open(const std::string& path) {
		// A copy, because the shared options are const and the progress callback belongs to this
		// one load.
		owl::SessionOptions options = o_.session;
		options.load.progress = loadingBar();
		auto session = std::make_unique<owl::OwlSession>(path, options);
		if (o_.progress)
			std::fprintf(stderr, "\r%-60s\r", "");
		if (o_.verbose) {
			std::fprintf(stderr, "load: %.3f s (%zu ontologies)\n", session->loadSeconds(),
			             session->loaded().closure.size());
			std::fprintf(stderr, "mapping: %.3f s (%zu axioms)\n", session->mappingSeconds(),
			             session->mapping().report().told);
		}
		warnSkipped(session->mapping().report());
		for (const std::string& iri : session->loaded().missingImports)
			std::fprintf(stderr, "kerrow-owl: warning: import <%s> not found, ignored\n", iri.c_str());
		session->kernel().setProgressMonitor(new ProgressBar(o_.progress != 0));
		applyThreads(session->kernel());
		// The kernel learns the deadline only now, after loading and mapping; the checkTime that
		// follows catches a limit that ran out during those steps.
		deadline_.applyTo(session->kernel());
		checkTime();
		return session;
	}

	void applyThreads(ReasoningKernel& kernel) const {
		// A negative count leaves the kernel's default untouched, whereas 0 is a real setting and
		// is passed on.
		if (o_.threads >= 0)
			kernel.setThreads(unsigned(o_.threads));
	}

	static void warnSkipped(const owl::MappingReport& report) {
		if (report.skipped == 0)
			return;
		std::fprintf(stderr, "kerrow-owl: warning: %zu axioms skipped, the reasoner cannot express them:\n",
		             report.skipped);
		for (const auto& [reason, count] : report.skippedByReason)
			std::fprintf(stderr, "  %zu x %s\n", count, reason.c_str());
	}

	// consistency as an answer; status 5 when asked to fail on it
	bool consistent(owl::OwlSession& session) {
		phase("preprocessing");
		// The consistency check happens here, and isKBConsistent below reads its outcome.
		// checkTime stands between them so that a stopped or late run does not pass for an answer.
		session.kernel().processKB(ksCChecked);
		phaseDone("preprocessing");
		checkTime();
		return session.kernel().isKBConsistent();
	}
	int inconsistentStatus() const { return o_.failOnInconsistent ? exitInconsistent : exitAnswered; }

	int classify(owl::OwlSession& session) {
		Output out(o_.output);
		if (!consistent(session)) {
			// An inconsistent ontology gets this single line in either format, and it is committed
			// like any other answer.
			out.stream() << "INCONSISTENT\n";
			out.commit();
			return inconsistentStatus();
		}
		phase("classifying");
		owl::ClassHierarchy hierarchy = owl::readHierarchy(session.kernel(), session.mapping().report().classes);
		phaseDone("reasoning");
		checkTime();
		if (o_.tsv)
			writeLines(owl::hierarchyLines(hierarchy), out.stream());
		else
			owl::writeHierarchyOntology(hierarchy, inferredIri(session), out.stream());
		out.commit();
		return exitAnswered;
	}

	// Shares consistent() with the other commands, so the same preprocessing time appears under
	// -v, and --fail-on-inconsistent turns a negative answer into status 5.
	int consistency(owl::OwlSession& session) {
		Output out(o_.output);
		bool answer = consistent(session);
		out.stream() << (answer ? "consistent\n" : "inconsistent\n");
		out.commit();
		return answer ? exitAnswered : inconsistentStatus();
	}

	int satisfiable(owl::OwlSession& session) {
		Output out(o_.output);
		// The unique_ptrs own the trees, so these are freed on the early return and on exceptions
		// as well. The trees are built before consistent() processes the knowledge base.
		std::vector<std::unique_ptr<DLTree>> classes;
		for (size_t i = 1; i < o_.operands.size(); ++i)
			classes.emplace_back(classTree(session, o_.operands[i]));
		if (!consistent(session)) {
			out.stream() << "inconsistent\n";
			out.commit();
			return inconsistentStatus();
		}
		phase("reasoning");
		// Operand 0 is the file, so IRI i belongs to classes[i - 1]: the first IRI, operand 1,
		// uses tree 0. Answers come in command-line order.
		for (size_t i = 1; i < o_.operands.size(); ++i) {
			bool result = false;
			session.kernel().isSatisfiable(classes[i - 1].get(), result);
			// Comes before the line is written, so a result obtained after the limit is not
			// printed.
			checkTime();
			out.stream() << o_.operands[i] << '\t' << (result ? "satisfiable" : "unsatisfiable") << '\n';
		}
		phaseDone("reasoning");
		out.commit();
		return exitAnswered;
	}

	// The two built-in classes become the kernel's top and bottom concepts instead of ordinary
	// names. The caller takes ownership of the tree.
	static DLTree* classTree(owl::OwlSession& session, const std::string& iri) {
		if (iri == owl::vocab::thing)
			return ReasoningKernel::Top();
		if (iri == owl::vocab::nothing)
			return ReasoningKernel::Bottom();
		return session.kernel().ensureConceptName(iri);
	}

	int realise(owl::OwlSession& session) {
		Output out(o_.output);
		if (!consistent(session)) {
			out.stream() << "INCONSISTENT\n";
			out.commit();
			return inconsistentStatus();
		}
		phase("realising");
		auto types = owl::readDirectTypes(session.kernel(), session.mapping(),
		                                  session.mapping().report().individuals);
		phaseDone("reasoning");
		checkTime();
		if (o_.tsv)
			writeLines(owl::typeLines(types), out.stream());
		else
			owl::writeTypesOntology(types, inferredIri(session), out.stream());
		out.commit();
		return exitAnswered;
	}

	int entails() {
		Output out(o_.output);
		phase("loading");
		owl::LoadOptions load = o_.session.load;
		load.progress = loadingBar();
		owl::LoadedOntology premise = owl::loadOntology(o_.operands[0], load);
		owl::LoadedOntology conclusion = owl::loadOntology(o_.operands[1], load);
		phaseDone("load");
		// Plain pointers into premise, which must stay alive as long as the checker does; hence
		// premise is declared first.
		std::vector<const owl::Ontology*> closure;
		for (const auto& ontology : premise.closure)
			closure.push_back(ontology.get());
		owl::EntailmentChecker checker(closure, o_.session.mapping);
		std::unique_ptr<SignalTarget> target;
		checker.onKernel([&](ReasoningKernel* kernel) {
			// The old target has to go before the new one is made. Otherwise the assignment below
			// would register the new kernel first and then destroy the old target, whose
			// destructor puts back its own predecessor, and a signal would miss the running
			// kernel. A null kernel only unregisters.
			target.reset();
			if (kernel == nullptr)
				return;
			applyThreads(*kernel);
			deadline_.applyTo(*kernel);
			target = std::make_unique<SignalTarget>(kernel);
		});
		phase("reasoning");
		// Goes through the conclusion together with its imports and stops at the first ontology
		// that is not entailed. "entailed" is written only when the loop ends without a miss.
		for (const auto& ontology : conclusion.closure) {
			std::string missing;
			bool entailed = checker.entailsAll(*ontology, &missing);
			checkTime();
			if (!entailed) {
				phaseDone("reasoning");
				if (o_.verbose)
					std::fprintf(stderr, "not entailed: %s\n", missing.c_str());
				out.stream() << "not entailed\n";
				out.commit();
				return exitAnswered;
			}
		}
		phaseDone("reasoning");
		if (o_.verbose)
			std::fprintf(stderr, "consistency tests: %zu\n", checker.testsRun());
		out.stream() << "entailed\n";
		out.commit();
		return exitAnswered;
	}

	// An ontology without an IRI gives an empty result, not a bare "-inferred".
	static std::string inferredIri(owl::OwlSession& session) {
		const std::string& iri = session.loaded().root().ontologyIri;
		return iri.empty() ? std::string() : iri + "-inferred";
	}
};

}  // namespace

int main(int argc, char** argv) {
	// Set before any kernel is made.
	ReasoningKernel::announce = false;
	Options options;
	try {
		options = parseCommandLine(argc, argv);
	} catch (const UsageError& e) {
		if (e.message.empty()) {
			std::cout << usageText;
			return exitAnswered;
		}
		std::cerr << "kerrow-owl: " << e.message << "\n\n" << usageText;
		return exitUsage;
	}
	// Installed only once the command line is accepted; up to here the default action of the
	// signals applies.
	installSignalHandlers();
	try {
		Run run(options);
		// By the time a handler below runs, Run and its Output are destroyed, so an unfinished
		// temporary file has already been removed.
		return run.execute();
	} catch (const TimedOut&) {
		std::cerr << "kerrow-owl: time-out after " << options.timeout << " seconds\n";
		return exitTimeout;
	} catch (const EKerrowStopped& e) {
		// The signal is looked at first, so a run that was interrupted reports 130 or 143 even if
		// the kernel stopped it for another reason.
		if (stopSignal != 0) {
			std::cerr << "\n" << signalMessage(stopSignal);
			return signalStatus(stopSignal);
		}
		if (dynamic_cast<const EKerrowTimeout*>(&e) != nullptr) {
			std::cerr << "kerrow-owl: time-out after " << options.timeout << " seconds\n";
			return exitTimeout;
		}
		std::cerr << "kerrow-owl: " << e.what() << "\n";
		return exitInput;
	} catch (const EKerrowOutOfMemory& e) {
		// the kernel's text names the phase
		std::string text = e.what();
		const std::string prefix = "Kerrow Kernel: ";
		// Swaps the kernel's prefix for the program's own: "Kerrow Kernel: x" is printed as
		// "kerrow-owl: x". A text without the prefix is kept whole.
		if (text.compare(0, prefix.size(), prefix) == 0)
			text = text.substr(prefix.size());
		std::cerr << "kerrow-owl: " << text << "\n";
		return exitMemory;
	} catch (const std::bad_alloc&) {
		std::cerr << "kerrow-owl: out of memory while " << (stopSignal ? "stopping" : "loading or writing") << "\n";
		return exitMemory;
	} catch (const owl::ReadError& e) {
		std::cerr << "kerrow-owl: " << e.what() << "\n";
		return exitInput;
	} catch (const owl::LoadError& e) {
		std::cerr << "kerrow-owl: " << e.what() << "\n";
		return exitInput;
	} catch (const owl::MappingError& e) {
		std::cerr << "kerrow-owl: " << e.what() << " (--lenient skips such axioms)\n";
		return exitInput;
	} catch (const owl::EntailmentNotSupported& e) {
		std::cerr << "kerrow-owl: not supported: " << e.what() << "\n";
		return exitInput;
	} catch (const std::exception& e) {
		// The base class has to come last, or it would catch the more specific errors above and
		// their wording would be lost. Failures to write the output arrive here as runtime_error
		// and also give status 2.
		std::cerr << "kerrow-owl: " << e.what() << "\n";
		return exitInput;
	}
}
