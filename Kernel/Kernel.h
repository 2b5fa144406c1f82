// The reasoning kernel: the one facade through which the Java bridge, the Lisp
// parser and the command-line driver build expressions, tell axioms and ask
// queries, with the knowledge-base status machine and the query cache.
//
// SHARED STATE
// ------------
// Every kernel owns its state: its options, TBox, DAG, testers with their
// completion graphs (each graph's nodes share a session: DAG, blocking mode
// and flags, blocking log, walk lists, statistics), taxonomies and caches.
// Dependency sets need no store: each is a chain of levels shared by
// reference counting. Any number of kernels live and reason at once, each
// on its own thread; one kernel takes one call at a time (the Java bridge
// holds each Kerrow object's monitor for the whole call). A kernel's calls
// may come from different threads one after another.
// With the option threads above 1, one classification call runs several
// testers of the kernel at once, on a pool of its own; what they share and
// how is in Kernel/ParallelClassifier.h (the DAG frozen, model caches
// published once by compare-and-swap, everything else per tester).
//
// What is not a kernel's:
//  * read-only tables built before any kernel runs (option descriptions,
//    names of tokens and tags, constants), and two built on first use under
//    a mutex and never changed after: the automata of the string datatypes
//    (Kernel/DatatypeMap.cpp) and the Unicode categories of patterns
//    (Kernel/XsdRegex.cpp);
//  * per-thread scratch of the running call, read right after it is written
//    by the same call: CWDArray::clashSet, the reason of the last clash, and
//    CWDArray::nLookups, a statistic (Kernel/CGLabel.cpp); the current visit
//    and value labels of taxonomy walks (TaxonomyVertex::checkLab,
//    valuedLab). Fresh walk labels come from one atomic counter, so marks
//    left on one thread never match a walk on another (Kernel/tWalkLabeller.h);
//  * the serial of the next MMKernel (Kernel/Kernel.cpp): atomic, kernels
//    may be made on any thread;
//  * the reasoning log LL and its level LLM (Kernel/logging.cpp): opened by
//    LeveLogger::initLogger; every write and the opening hold LLM's mutex;
//  * ReasoningKernel::announce, whether a new kernel prints the product
//    banner on stderr: atomic, set once by a program at its start;
//  * the Raptor world of the RDF reader (Owl/RdfParser.cpp): one per
//    process, as libxml2 wants; RDF parses hold its mutex;
//  * the command-line drivers' own globals (Config, Query and the timers of
//    Kerrow/Kerrow.cpp; the signal state of both drivers: the kernel a signal
//    cancels, the signal received and the temporary output file a signal
//    removes): one run per process, outside the library, set by the
//    program's main thread.
#ifndef KERROW_KERNEL_H
#define KERROW_KERNEL_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Interruption.h"
#include "TellJournal.h"
#include "globaldef.h"
#include "dltree.h"
#include "tRole.h"
#include "taxVertex.h"

class TBox;
class TConcept;
class RoleMaster;
class DataTypeCenter;
class TProgressMonitor;
class ifOptionSet;
class RefRecorder;

/// how far the knowledge base has been reasoned about; the order matters
enum KernelStatus
{
	ksLoading = 0,    // axioms are being told; nothing prepared
	ksCChecked = 1,   // preprocessed, consistency known
	ksClassified = 2, // concept taxonomy built
	ksRealised = 3,   // taxonomy built with individuals placed in it
};

/// how far the one cached query has been worked out; the order matters
enum cacheStatus
{
	csEmpty = 0,
	csSat = 1,
	csClassified = 2,
};

/// an ask over a knowledge base that has no model
class InconsistentKB : public std::exception
{
public:
	const char* what() const noexcept override { return "Kerrow Kernel: Inconsistent KB"; }
};

/// any use of a kernel that has no knowledge base (no TBox)
class UnInitException : public std::exception
{
public:
	const char* what() const noexcept override { return "Kerrow Kernel: KB Not Initialised"; }
};

class ReasoningKernel
{
public:
	static const char* const ProductName;
	static const char* const Version;
	static const char* const ReleaseDate;
	static const char* const Notice;
	/// whether every new kernel prints the product banner on stderr (default
	/// true); a program sets it once at its start
	static std::atomic<bool> announce;

private:
	ifOptionSet* pKernelOptions = nullptr;
	TBox* pTBox = nullptr;
	cacheStatus cacheLevel = csEmpty;
	DLTree* cachedQuery = nullptr;
	TConcept* cachedConcept = nullptr;
	TaxonomyVertex* cachedVertex = nullptr;
	KernelStatus kbStatus = ksLoading;
	bool kbConsistent = true;
	bool kbChanged = true;
	/// why preparing the TBox failed; empty while it has not failed
	std::string preparationError;
	/// the TBox is preprocessed, its consistency maybe not yet known (a
	/// stopped consistency test is run again by the next call)
	bool reasoningPrepared = false;
	/// the deadline, cancel flag and memory budget of the running call
	TInterruption interruption;
	/// reasoning calls under way on this thread (asks call each other)
	unsigned callDepth = 0;
	/// what the kernel is doing, for out-of-memory messages
	const char* phase = "reasoning";
	/// the tells since the knowledge base was made, until it is prepared
	/// (for good when keepTells: scratch kernels are told them again)
	TellJournal journal;
	bool keepTells = false;
	/// a kernel made by another for its own tests: prints no banner
	struct Scratch
	{
	};
	explicit ReasoningKernel(Scratch);
	/// TBoxes whose preprocessing was stopped: their entries stay alive, so
	/// trees a caller still holds never point at freed memory
	std::vector<std::unique_ptr<TBox>> stoppedTBoxes;
	/// an entry of the current TBox -> the entry of the same name first
	/// handed out (in a stopped TBox); empty until a TBox is told again
	std::unordered_map<const TNamedEntry*, const TNamedEntry*> firstEntries;
	/// the trees handed to the Java side, moved over with the names (not owned)
	RefRecorder* recorder = nullptr;
	/// how often the knowledge base was told again after a stopped preprocessing
	unsigned tellings = 0;

	/// one reasoning call of the kernel: the outermost one arms the deadline
	/// and the memory budget from the options, and names its phase
	class ReasoningCall
	{
		ReasoningKernel& kernel;
		const char* outerPhase;

	public:
		ReasoningCall(ReasoningKernel& k, const char* what);
		~ReasoningCall();
		ReasoningCall(const ReasoningCall&) = delete;
		ReasoningCall& operator=(const ReasoningCall&) = delete;
	};
	/// runs BODY as a reasoning call named WHAT: a failed allocation becomes
	/// EKerrowOutOfMemory naming the phase it happened in
	template <class Body>
	auto reasoning(const char* what, Body body) -> decltype(body())
	{
		ReasoningCall call(*this, what);
		try
		{
			return body();
		}
		catch (const EKerrowOutOfMemory&)
		{
			throw;
		}
		catch (const std::bad_alloc&)
		{
			throw EKerrowOutOfMemory(phase, true);
		}
	}
	void setPhase(const char* what)
	{
		phase = what;
		interruption.setPhase(what);
	}
	/// an option of the integer type, never below 0
	unsigned long nonNegativeOption(const char* name) const;

	bool initOptions();
	void resetCache();
	/// after a tell reaches the knowledge base
	/// every tell starts here: after preparation the prepared state would no
	/// longer match what was told, so the tell is refused (EKerrowLateTell)
	void setChanged()
	{
		// a TBox whose consistency test was stopped is prepared already
		if (kbStatus != ksLoading || reasoningPrepared)
			throw EKerrowLateTell();
		kbChanged = true;
	}
	/// the role entry an expression stands for, or null
	static TRole* getRole(const DLTree* R) { return resolveRole(R); }

	/// makes cachedConcept (and, for csClassified, cachedVertex) stand for QUERY
	bool setUpCache(const DLTree* query, cacheStatus level);
	bool setUpCacheFor(const DLTree* query, cacheStatus level);
	bool askSatisfiable(const DLTree* C, bool& result);
	bool askSubsumedBy(const DLTree* C, const DLTree* D, bool& result);
	/// preprocesses the TBox once; a failure there is for good, but a stop
	/// (deadline, cancel) tells a fresh TBox everything again first
	void prepareTBox();
	/// replaces the TBox whose preprocessing was stopped by a fresh one told
	/// the journal again; false when the journal could not be kept
	bool tellAgain();
	/// notes, for each entry of the fresh TBox, the entry first handed out
	void noteFirstEntries(TBox& stopped);
	/// setUpCache steps for a query not yet in the cache (or not yet at LEVEL)
	bool cacheNamedQuery(const DLTree* query, cacheStatus level);
	bool cacheComplexQuery(const DLTree* query, cacheStatus level);
	bool classifyCachedConcept();

	/// brings the knowledge base at least to STATUS; throws InconsistentKB
	/// when it is inconsistent
	void reachStatus(KernelStatus status);
	/// builds the taxonomy (with individuals when REALISE). A cancelled build
	/// throws (from the TBox) and leaves the status where it was.
	void buildTaxonomy(bool realise);
	/// no x R y R x anywhere, decided on a scratch kernel (false when the
	/// tells were not kept)
	bool twoCycleIsImpossible(const DLTree* R, bool& result);
	/// no R-pair can be followed by another: R o R is empty
	bool roleChainIsEmpty(const DLTree* R, bool& result);
	/// QUERY (consumed), built with the probe concept, has no instance
	bool probeTestUnsatisfiable(DLTree* query, bool& result);
	/// EVERYWHERE: every element has an R-loop; otherwise: some element has one
	bool hasSelfLoops(const DLTree* R, bool everywhere, bool& result);
	/// whether the knowledge base stays consistent with what EXTRA tells a
	/// scratch kernel told everything this one was told (the names of a tree
	/// moved over with inScratch); true when the tells were not kept
	using ScratchTells = std::function<void(ReasoningKernel& scratch)>;
	bool consistentInScratch(const ScratchTells& extra, bool& consistent);
	/// a copy of T whose names are the scratch kernel SCRATCH's entries
	static DLTree* inScratch(ReasoningKernel& scratch, const DLTree* T);
	/// a new individual of SCRATCH, named after BASE, that nothing told names
	static DLTree* freshIndividual(ReasoningKernel& scratch, const std::string& base);
	/// the taxonomy vertex of a classified entry or of what it is a synonym of
	static TaxonomyVertex* vertexOf(const ClassifiableEntry* entry);

	/// walks the taxonomy from VERTEX; WITH_START reports VERTEX itself first
	template <bool withStart, bool onlyDirect, bool upDirection, class Actor>
	static void walkFrom(const TaxonomyVertex* vertex, Actor& actor)
	{
		vertex->template getRelativesInfo<withStart, onlyDirect, upDirection>(actor);
	}
	template <bool withStart, bool onlyDirect, bool upDirection, class Actor>
	bool walkConcept(const DLTree* C, Actor& actor)
	{
		if (setUpCache(C, csClassified))
			return true;
		walkFrom<withStart, onlyDirect, upDirection>(cachedVertex, actor);
		return false;
	}
	template <bool onlyDirect, bool upDirection, class Actor>
	bool walkRole(const DLTree* R, Actor& actor)
	{
		preprocessKB();
		TRole* role = getRole(R);
		TaxonomyVertex* vertex = role ? vertexOf(role) : nullptr;
		if (vertex == nullptr)
			return true;
		walkFrom<false, onlyDirect, upDirection>(vertex, actor);
		return false;
	}

public:
	/// creates the option set; throws EKerrow("Cannot init options") when it cannot
	ReasoningKernel();
	/// a new option set filled by FILL (true on failure); a failure throws
	/// EKerrow("Cannot init options"): the library never ends the process
	static ifOptionSet* createOptions(bool (*fill)(ifOptionSet&));
	~ReasoningKernel();
	ReasoningKernel(const ReasoningKernel&) = delete;
	ReasoningKernel& operator=(const ReasoningKernel&) = delete;

	// ---- life cycle and access (true means failure) ----

	bool newKB();
	bool releaseKB();
	bool clearKB();
	TBox* getTBox();
	const TBox* getTBox() const;
	ifOptionSet* getOptions() { return pKernelOptions; }
	const ifOptionSet* getOptions() const { return pKernelOptions; }
	RoleMaster* getRM();
	DataTypeCenter* getDataTypeCenter();
	void setProgressMonitor(TProgressMonitor* monitor);
	void useVerboseOutput();
	void writeReasoningResult(std::ostream& o, float time) const;

	// ---- deadlines and cancellation ----

	/// milliseconds each reasoning call may take, 0 for no limit (the option
	/// timeout); a call past it throws EKerrowTimeout
	void setTimeout(unsigned long milliseconds);
	unsigned long getTimeout() const;

	// ---- threads ----

	/// how many threads classification and realisation use (the option
	/// threads): 1 the calling thread alone, 0 every core, N N threads; more
	/// than the option can hold is capped there
	void setThreads(unsigned n);
	unsigned getThreads() const;
	/// a deadline for every call from now on (on top of the time-out), for
	/// programs that bound a whole run
	void setDeadline(std::chrono::steady_clock::time_point when) { interruption.setDeadline(when); }
	void clearDeadline() { interruption.clearDeadline(); }
	/// stops the running reasoning call with EKerrowCancelled; safe from any
	/// thread and from a signal handler; does nothing when no call runs
	void cancel() noexcept { interruption.cancel(); }
	/// a reasoning call is running (safe from a signal handler)
	bool isReasoning() const noexcept { return interruption.isRunning(); }

	// ---- a stopped preprocessing ----
	//
	// A stop during preprocessing throws as any stop does; before it leaves
	// the call, the kernel tells a fresh TBox everything that was told, so
	// the next call preprocesses afresh. Trees made before the stop keep
	// pointing at the stopped TBox's entries: build new ones for further
	// tells and asks (the Java side's trees are moved over by the kernel).

	/// how often the knowledge base was told again after a stopped preprocessing
	unsigned getTellings() const { return tellings; }
	/// the entry first handed out under E's name: E itself unless E's TBox
	/// replaces a stopped one. Gives names a stable identity across tellings.
	const TNamedEntry* firstEntryOf(const TNamedEntry* e) const
	{
		if (firstEntries.empty())
			return e;
		auto it = firstEntries.find(e);
		return it == firstEntries.end() ? e : it->second;
	}
	/// the trees handed out to a caller that must follow the names when the
	/// TBox is told again (the Java bridge's recorder); not owned
	void setRecorder(RefRecorder* r) { recorder = r; }
	/// keeps the tells after preprocessing (call before it), so that asks a
	/// single satisfiability test cannot decide (asymmetry) are answered in
	/// full on a scratch kernel told them again; costs a copy of every tell
	void keepTellsAfterPreparation(bool keep) { keepTells = keep; }

	KernelStatus getStatus() const { return kbStatus; }
	bool isKBConsistent() const { return kbConsistent; }
	bool isKBChanged() const { return kbChanged; }
	cacheStatus getCacheLevel() const { return cacheLevel; }

	// ---- expression builders (arguments consumed) ----

	static DLTree* Top();
	static DLTree* Bottom();
	static DLTree* SimpleExpression(Token t, DLTree* C, DLTree* D);
	static DLTree* ComplexExpression(Token t, unsigned n, DLTree* R, DLTree* C);
	static DLTree* Cardinality(unsigned n, DLTree* R, DLTree* C);
	static DLTree* SelfReference(DLTree* R);
	static DLTree* Compose(DLTree* R, DLTree* S);

	bool openConceptList();
	bool contConceptList(DLTree* C);
	DLTree* And();
	DLTree* Or();
	DLTree* processOneOf();
	DLTree* Compose();

	// ---- names (the entry is created on first use) ----

	DLTree* ensureConceptName(const std::string& name);
	DLTree* ensureSingletonName(const std::string& name);
	DLTree* ensureRoleName(const std::string& name);
	DLTree* ensureDataRoleName(const std::string& name);
	/// as ensureRoleName and ensureDataRoleName, but an object and a data
	/// property of one name are two roles (OWL 2 punning): for front ends
	/// that always know the kind
	DLTree* ensureObjectPropertyName(const std::string& name);
	DLTree* ensureDataPropertyName(const std::string& name);

	// ---- tells (true means failure) ----

	bool impliesConcepts(DLTree* C, DLTree* D);
	bool equalConcepts(DLTree* C, DLTree* D);
	bool equalConcepts();
	bool processDisjoint();
	bool processSame();
	bool processDifferent();

	bool impliesRoles(const DLTree* R, const DLTree* S);
	bool equalRoles(const DLTree* R, const DLTree* S);
	bool equalRoles();
	bool disjointRoles(const DLTree* R, const DLTree* S);
	bool disjointRoles();
	bool setDomain(const DLTree* R, DLTree* C);
	bool setRange(const DLTree* R, DLTree* C);
	bool setTransitive(const DLTree* R);
	bool setReflexive(const DLTree* R);
	bool setIrreflexive(const DLTree* R);
	bool setSymmetric(const DLTree* R);
	bool setAntiSymmetric(const DLTree* R);
	bool setFunctional(const DLTree* R);

	bool instanceOf(const DLTree* I, DLTree* C);
	bool relatedTo(const DLTree* I, const DLTree* R, const DLTree* J);
	bool relatedToNot(const DLTree* I, DLTree* R, DLTree* J);
	bool valueOf(const DLTree* I, DLTree* A, DLTree* V);
	bool valueOfNot(const DLTree* I, DLTree* A, DLTree* V);
	/// HasKey(C (OBJECT_ROLES) (DATA_ROLES)): C consumed, the roles borrowed;
	/// fails when a role does not resolve or is of the wrong kind
	bool setKey(DLTree* C, const std::vector<const DLTree*>& objectRoles,
		const std::vector<const DLTree*>& dataRoles);
	/// I stands for an anonymous individual: no key applies to it
	bool setAnonymousIndividual(const DLTree* I);

	// ---- status machine ----

	/// drives the knowledge base to STATUS (at least ksCChecked)
	void processKB(KernelStatus status);
	void preprocessKB();
	void classifyKB();
	void realiseKB();

	// ---- asks (trees borrowed; true means failure) ----

	bool isSatisfiable(const DLTree* C, bool& result);
	bool isSubsumedBy(const DLTree* C, const DLTree* D, bool& result);
	bool isEquivalent(const DLTree* C, const DLTree* D, bool& result);
	/// C and D are disjoint when C and D together are unsatisfiable
	bool isDisjoint(const DLTree* C, const DLTree* D, bool& result);
	bool isInstance(const DLTree* I, const DLTree* C, bool& result);
	bool isFunctional(const DLTree* R, bool& result);
	bool isInverseFunctional(const DLTree* R, bool& result);
	/// the chain R1 o ... o Rn (one role: n = 1) is below the object role S in
	/// every model; the universal role may stand on either side
	bool isSubRole(const std::vector<const DLTree*>& chain, const DLTree* S, bool& result);
	bool isSymmetric(const DLTree* R, bool& result);
	bool isAntiSymmetric(const DLTree* R, bool& result);
	bool isTransitive(const DLTree* R, bool& result);
	bool isReflexive(const DLTree* R, bool& result);
	bool isIrreflexive(const DLTree* R, bool& result);
	/// I and J name the same individual (after realisation)
	bool isSameAs(const DLTree* I, const DLTree* J, bool& result);

	template <class Actor>
	bool getParents(const DLTree* C, Actor& actor)
	{
		return reasoning("classifying", [&] {
			classifyKB();
			return walkConcept<false, true, true>(C, actor);
		});
	}
	template <class Actor>
	bool getAncestors(const DLTree* C, Actor& actor)
	{
		return reasoning("classifying", [&] {
			classifyKB();
			return walkConcept<false, false, true>(C, actor);
		});
	}
	template <class Actor>
	bool getChildren(const DLTree* C, Actor& actor)
	{
		return reasoning("classifying", [&] {
			classifyKB();
			return walkConcept<false, true, false>(C, actor);
		});
	}
	template <class Actor>
	bool getDescendants(const DLTree* C, Actor& actor)
	{
		return reasoning("classifying", [&] {
			classifyKB();
			return walkConcept<false, false, false>(C, actor);
		});
	}
	template <class Actor>
	bool getEquivalents(const DLTree* C, Actor& actor)
	{
		return reasoning("classifying", [&] {
			classifyKB();
			if (setUpCache(C, csClassified))
				return true;
			// a vertex without a named member is an empty group, not a failure
			actor.apply(*cachedVertex);
			return false;
		});
	}

	template <class Actor>
	bool getDirectTypes(const DLTree* I, Actor& actor)
	{
		return reasoning("realising", [&] {
			realiseKB();
			return getParents(I, actor);
		});
	}
	/// every class of I, those equivalent to I included
	template <class Actor>
	bool getTypes(const DLTree* I, Actor& actor)
	{
		return reasoning("realising", [&] {
			realiseKB();
			return walkConcept<true, false, true>(I, actor);
		});
	}
	/// every individual of C, those equivalent to C included
	template <class Actor>
	bool getInstances(const DLTree* C, Actor& actor)
	{
		return reasoning("realising", [&] {
			realiseKB();
			return walkConcept<true, false, false>(C, actor);
		});
	}
	template <class Actor>
	bool getSameAs(const DLTree* I, Actor& actor)
	{
		return reasoning("realising", [&] {
			realiseKB();
			return getEquivalents(I, actor);
		});
	}

	template <class Actor>
	bool getRParents(const DLTree* R, Actor& actor) { return walkRole<true, true>(R, actor); }
	template <class Actor>
	bool getRAncestors(const DLTree* R, Actor& actor) { return walkRole<false, true>(R, actor); }
	template <class Actor>
	bool getRChildren(const DLTree* R, Actor& actor) { return walkRole<true, false>(R, actor); }
	template <class Actor>
	bool getRDescendants(const DLTree* R, Actor& actor) { return walkRole<false, false>(R, actor); }
	template <class Actor>
	bool getREquivalents(const DLTree* R, Actor& actor)
	{
		preprocessKB();
		TRole* role = getRole(R);
		TaxonomyVertex* vertex = role ? vertexOf(role) : nullptr;
		if (vertex == nullptr)
			return true;
		return !actor.apply(*vertex);
	}
};

/// keeps every expression tree handed to the Java side alive until cleared,
/// and knows every address handed out, so one read back can be checked
class RefRecorder
{
	std::vector<DLTree*> trees;
	/// the recorded trees, to check an address read back
	std::unordered_set<const void*> treeSet;
	/// the noted objects others own (facet intervals)
	std::unordered_set<const void*> noted;

public:
	RefRecorder() = default;
	RefRecorder(const RefRecorder&) = delete;
	RefRecorder& operator=(const RefRecorder&) = delete;
	~RefRecorder() { clear(); }

	void add(DLTree* tree)
	{
		trees.push_back(tree);
		treeSet.insert(tree);
	}
	/// an address handed out whose object the recorder does not own
	void note(const void* object) { noted.insert(object); }
	/// true when TREE was recorded since the last clear
	bool holdsTree(const void* tree) const { return treeSet.count(tree) != 0; }
	/// true when OBJECT was noted since the last clear
	bool holdsNoted(const void* object) const { return noted.count(object) != 0; }
	size_t size() const { return trees.size(); }
	/// applies F to every recorded tree (which F may change in place)
	template <class F>
	void forEachTree(F f)
	{
		for (DLTree* t : trees)
			f(t);
	}
	/// deletes every recorded tree in insertion order
	void clear();
};

/// what one Java reasoner object owns: a kernel with a fresh TBox and its recorder
class MMKernel
{
public:
	ReasoningKernel* kernel;
	RefRecorder* recorder;
	/// names this object among all made in the process; never reused
	const std::uint64_t serial;
	/// counts the clearings of the knowledge base: pointers of an earlier one are stale
	std::uint64_t generation = 0;

	MMKernel();
	~MMKernel();
	MMKernel(const MMKernel&) = delete;
	MMKernel& operator=(const MMKernel&) = delete;
};

#endif
