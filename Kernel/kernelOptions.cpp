/*
 * Keeps the tuning options as constant rows of text and copies them into an option set.
 * Registration walks the rows once, in table order, and each becomes an ifOption that parses its
 * default by its type. The set is keyed by name, so names must be unique within the table, and a
 * set can take the table only once. A new row needs no other change here: the range, the count and
 * the registration loop all follow the array. The boolean results use true for failure.
 */
#include "kernelOptions.h"

#include <iterator>

#include "globaldef.h"

namespace {

// registration order; printing and configuration reading go by name instead
const KernelOptionInfo kernelOptions[] = {
	{ "useAllNames", ifOption::iotBool, "true",
	  "Option 'useAllNames' determine whether non-primitive named concepts should exist in Completion Tree labels or not. If true, all concept names add into labels." },
	{ "useRelevantOnly", ifOption::iotBool, "false",
	  "Option 'useRelevantOnly' is used when creating internal DAG representation for externally given TBox. If true, DAG contains only concepts, relevant to query. It is safe to leave this option false." },
	{ "useRangeDomain", ifOption::iotBool, "true",
	  "Option 'useRangeDomain' switch on and off native support for the range and domain. This option is of internal use only. It is crusial for reasoning performance to leave this option true." },
	{ "absorptionFlags", ifOption::iotText, "ceSRC",
	  "Option 'absorptionFlags' sets up absorption process for general axioms. It is 5-letters text field; 1st symbol -- 'n' or 'c' -- (doN't) use Concept absorption; 2nd symbol -- 'n', 'r', 'e' or 'f' -- (doN't) use (Extended) Role absorption, 'f' moving an existential over a primitive name into that name (Filler absorption); the rest is symbols C,R,S; their order setup order of Simplification, Concept and Role absorptions performed (if possible)." },
	{ "alwaysPreferEquals", ifOption::iotBool, "true",
	  "Option 'alwaysPreferEquals' allows user to enforce usage of C=D definition instead of C[=D during absorption, even if implication appeares earlier in stream of axioms." },
	{ "usePrecompletion", ifOption::iotBool, "false",
	  "Option 'usePrecompletion' switchs on and off precompletion process for ABox." },
	{ "orSortSub", ifOption::iotText, "0",
	  "Option 'orSortSub' define the sorting order of OR vertices in the DAG used in subsumption tests. Option has form of string 'Mop', where 'M' is a sort field (could be 'D' for depth, 'S' for size, 'F' for frequency, and '0' for no sorting), 'o' is a order field (could be 'a' for ascending and 'd' for descending mode), and 'p' is a preference field (could be 'p' for preferencing non-generating rules and 'n' for not doing so)." },
	{ "orSortSat", ifOption::iotText, "0",
	  "Option 'orSortSat' define the sorting order of OR vertices in the DAG used in satisfiability tests (used mostly in caching). Option has form of string 'Mop', see orSortSub for details." },
	{ "IAOEFLG", ifOption::iotText, "1263005",
	  "Option 'IAOEFLG' define the priorities of different operations in TODO list. Possible values are 7-digit strings with ony possible digit are 0-6. The digits on the places 1, 2, ..., 7 are for priority of Id, And, Or, Exists, Forall, LE and GE operations respectively. The smaller number means the higher priority. All other constructions (TOP, BOTTOM, etc) has priority 0." },
	{ "IAOEFLGsat", ifOption::iotText, "0",
	  "Option 'IAOEFLGsat' define the priorities of different operations in TODO list for SAT reasoning. Possible values are 7-digit strings with ony possible digit are 0-6. The digits on the places 1, 2, ..., 7 are for priority of Id, And, Or, Exists, Forall, LE and GE operations respectively. The smaller number means the higher priority. All other constructions (TOP, BOTTOM, etc) has priority 0." },
	{ "useSemanticBranching", ifOption::iotBool, "true",
	  "Option 'useSemanticBranching' switch semantic branching on and off. The usage of semantic branching usually leads to faster reasoning, but sometime could give small overhead." },
	{ "useBackjumping", ifOption::iotBool, "true",
	  "Option 'useBackjumping' switch backjumping on and off. The usage of backjumping usually leads to much faster reasoning." },
	{ "useLazyBlocking", ifOption::iotBool, "true",
	  "Option 'useLazyBlocking' makes checking of blocking status as small as possible. This greatly increase speed of reasoning." },
	{ "dumpQuery", ifOption::iotBool, "false",
	  "Option 'dumpQuery' dumps sub-TBox relevant to given satisfiability/subsumption query." },
	{ "useDagCache", ifOption::iotBool, "false",
	  "Option 'useDagCache' switches caching of every DAG entry and usage of this during reasoning.It is always better to leave it on." },
	{ "useCompletelyDefined", ifOption::iotBool, "true",
	  "Option 'useCompletelyDefined' leads to simpler Taxonomy creation if TBox contains no non-primitive concepts. Unfortunately, it is quite rare case." },
	{ "timeout", ifOption::iotInteger, "0",
	  "Option 'timeout' sets the milliseconds one reasoning call (consistency, satisfiability, subsumption, classification, realisation) may take; a call past it stops with a time-out and the knowledge base stays usable. 0 means no limit." },
	{ "memoryLimit", ifOption::iotInteger, "0",
	  "Option 'memoryLimit' sets the resident memory, in MiB, the process may reach while a reasoning call runs; a call past it stops as out of memory. Checked as the completion graph and the concept DAG grow. 0 means no limit." },
	{ "threads", ifOption::iotInteger, "1",
	  "Option 'threads' sets how many threads classification and realisation use: 1 runs them on the calling thread alone, 0 uses every core of the machine, N uses N threads. The taxonomy is the same whatever the number. The concepts of a knowledge base without individuals are classified in parallel; individuals are placed on the calling thread." },
	{ "useELSaturation", ifOption::iotBool, "true",
	  "Option 'useELSaturation' tests the consistency of and classifies a knowledge base whose axioms all lie inside the EL family (conjunction, existential restriction, role hierarchy, transitive roles, role chains, domain and range) by saturation instead of the tableau. Switch it off to do both with the tableau for every knowledge base." },
	{ "parallelEntryMicros", ifOption::iotInteger, "300",
	  "Option 'parallelEntryMicros' sets, with several threads, how many microseconds placing a concept into the taxonomy must take on average before the other threads help: below it the calling thread classifies alone, as handing tests between threads would cost more than it spares. Individuals are placed with help only where the ones left take much longer than the helpers need to build their own models of the ABox. 0 lets them help from the start." },
};

} // namespace

// The table has static storage and is built from literals alone, so the pointers stay valid for
// the whole run and can be used even while other static objects are being initialised. Callers get
// read-only rows in registration order, without needing an option set.
const KernelOptionInfo* kernelOptionsBegin() { return std::begin(kernelOptions); }
// One past the last row: it ends a loop and must not be dereferenced. With the 21 rows above, the
// last readable one is kernelOptionsBegin() + 20.
const KernelOptionInfo* kernelOptionsEnd() { return std::end(kernelOptions); }
// Taken from the array's type, so it equals the distance between the two pointers above, now 21.
// After a successful registration into an empty set, the set's size() is the same number.
size_t kernelOptionsCount() { return std::size(kernelOptions); }

// Stops at the first name that the set already holds and undoes nothing: the rows before it stay
// registered. Calling it a second time on the same set fails at the first row, "useAllNames", and
// so changes nothing. If two rows shared a name, it would fail for every set, even an empty one.
bool tryRegisterKernelOptions(ifOptionSet& options)
{
	// The arguments are passed in another order than the row's fields: the description comes
	// second here but last in the table. Each text field becomes a std::string on the way, so none
	// may be null. The default travels as text and is parsed by type: "300" with iotInteger starts
	// as 300, while a text that does not parse starts as the zero value without making the
	// registration fail.
	for (const KernelOptionInfo& info : kernelOptions)
		if (options.RegisterOption(info.name, info.description, info.type, info.defaultValue))
			return true;
	// Reached only when every row was new to the set, so each name in the table can now be read
	// with the getter of its type.
	return false;
}

// The variant for callers that cannot go on without the options: failure leaves as an exception
// instead of a result that could be ignored.
void registerKernelOptions(ifOptionSet& options)
{
	// The rows added before the clash remain in the set when the exception leaves, so a set that
	// failed here holds a mixture and is not a fresh start for another try.
	if (tryRegisterKernelOptions(options))
		error("Cannot init options");
}
