/*
 * Keeps one knowledge base in a TBox, takes axioms into it and answers questions about it. A tell
 * is entered in the journal, takes over the trees passed as non-const pointers and marks the
 * knowledge base changed; a boolean ask first brings the status up from loading through
 * consistency checked and classified to realised, as far as it needs. A returned true means that
 * the tell or ask could not be carried out, while an ask's answer goes into its result argument.
 * If preprocessing is stopped, the journal is replayed into a fresh TBox, so that the next call
 * can start over. Query concepts go through a cache that holds one query at a time.
 */
#include "Kernel.h"

#include <atomic>
#include <iostream>
#include <memory>

#include "RoleMaster.h"
#include "dlTBox.h"
#include "ifOptions.h"
#include "Interruption.h"
#include "kernelOptions.h"
#include "tConcept.h"
#include "tIndividual.h"
#include "tNECollection.h"
#include "tProgressMonitor.h"

// The name and the notice end in a line break of their own, so the constructor prints them with
// nothing between.
const char* const ReasoningKernel::ProductName = "Kerrow.Kernel: Reasoner for the SROIQ(D) Description Logic\n";
const char* const ReasoningKernel::Notice = "Copyright (C) the Kerrow developers.\n";
const char* const ReasoningKernel::Version = "0.1.0";
const char* const ReasoningKernel::ReleaseDate = "(20 December 2026)";

namespace {

using TreePtr = std::unique_ptr<DLTree>;

// Null is accepted and gives false. Tells check this before they read the leaf's named entry and
// use it as an individual.
bool isIndividualLeaf(const DLTree* t) { return t != nullptr && t->element.getToken() == INAME; }

// every tell and name is kept in the journal (a Told scope at the top of the
// call, before the call consumes its trees) with the way to tell it again
using Told = TellJournal::Scope;
using Record = TellJournal::Record;
// Used for trees that a tell consumes: the record keeps its own tree and the tell gets a clone.
// Arguments that a tell takes as const are passed from the record as they are.
DLTree* copyOf(const Record& r, std::size_t i) { return clone(r.trees[i]); }

} // namespace

// ---------------------------------------------------------------- life cycle

std::atomic<bool> ReasoningKernel::announce{true};

// Delegates the whole set-up to the Scratch constructor and adds only the banner, so a kernel made
// with Scratch starts silently.
ReasoningKernel::ReasoningKernel()
	: ReasoningKernel(Scratch{})
{
	if (announce)
		std::cerr << ProductName << Notice << "Version " << Version << " " << ReleaseDate << std::endl;
}

ReasoningKernel::ReasoningKernel(Scratch)
{
	resetCache();
	if (initOptions())
		error("Cannot init options");
}

// FILL returns true on failure. The set stays in a unique_ptr until it is filled, so an exception
// on the way frees it; after that the caller owns it.
ifOptionSet* ReasoningKernel::createOptions(bool (*fill)(ifOptionSet&))
{
	auto options = std::make_unique<ifOptionSet>();
	if (fill(*options))
		error("Cannot init options");
	return options.release();
}

ReasoningKernel::~ReasoningKernel()
{
	// The TBox goes before the options, because it was built on the same options pointer.
	releaseKB();
	deleteTree(cachedQuery);
	delete pKernelOptions;
}

bool ReasoningKernel::initOptions()
{
	kr_assert(pKernelOptions == nullptr);
	pKernelOptions = createOptions(&tryRegisterKernelOptions);
	return false;
}

// Only the query tree is owned by the cache and freed here. The concept and the vertex are
// borrowed, so their pointers are just dropped.
void ReasoningKernel::resetCache()
{
	cacheLevel = csEmpty;
	deleteTree(cachedQuery);
	cachedQuery = nullptr;
	cachedConcept = nullptr;
	cachedVertex = nullptr;
}

// Returns true, changing nothing, when a knowledge base already exists; use clearKB to start
// again. The new TBox shares the kernel's options and interruption, and the journal is opened so
// that the tells to come can be told again.
bool ReasoningKernel::newKB()
{
	if (pTBox != nullptr)
		return true;
	pTBox = new TBox(pKernelOptions);
	pTBox->setInterruption(&interruption);
	journal.open();
	tellings = 0;
	resetCache();
	kbStatus = ksLoading;
	kbConsistent = true;
	kbChanged = true;
	preparationError.clear();
	reasoningPrepared = false;
	return false;
}

// Returns false in every case, also when there is nothing to release. The entry map is emptied
// before the TBoxes whose entries it points to are deleted.
bool ReasoningKernel::releaseKB()
{
	journal.drop();
	firstEntries.clear();
	// the current TBox holds the datatypes the stopped ones' DAGs name: it goes last
	stoppedTBoxes.clear();
	delete pTBox;
	pTBox = nullptr;
	return false;
}

bool ReasoningKernel::clearKB()
{
	if (pTBox == nullptr)
		return true;
	// releaseKB returns false, so the right-hand side is evaluated and the result is that of
	// newKB, which finds no TBox and makes one.
	return releaseKB() || newKB();
}

TBox* ReasoningKernel::getTBox()
{
	if (pTBox == nullptr)
		throw UnInitException();
	return pTBox;
}

const TBox* ReasoningKernel::getTBox() const
{
	if (pTBox == nullptr)
		throw UnInitException();
	return pTBox;
}

RoleMaster* ReasoningKernel::getRM() { return getTBox()->getRM(); }

DataTypeCenter* ReasoningKernel::getDataTypeCenter() { return getTBox()->getDataTypeCenter(); }

// Takes ownership of the monitor even when it fails: without a knowledge base the monitor is
// deleted before the exception leaves.
void ReasoningKernel::setProgressMonitor(TProgressMonitor* monitor)
{
	if (pTBox == nullptr)
	{
		delete monitor;
		throw UnInitException();
	}
	pTBox->setProgressMonitor(monitor);
}

// Journalled like an axiom, so that a TBox made after a stopped preprocessing is verbose again.
void ReasoningKernel::useVerboseOutput()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { k.useVerboseOutput(); }, {});
	getTBox()->useVerboseOutput();
}

void ReasoningKernel::writeReasoningResult(std::ostream& o, float time) const
{
	getTBox()->writeReasoningResult(o, time, kbConsistent);
}

// ---------------------------------------------------------------- deadlines

ReasoningKernel::ReasoningCall::ReasoningCall(ReasoningKernel& k, const char* what)
	: kernel(k)
	, outerPhase(k.phase)
{
	// Only the outermost call sets the time and memory limits. One made inside another finds
	// callDepth above 0 and runs within the limits already set, so that nesting cannot extend
	// them.
	if (kernel.callDepth == 0)
		kernel.interruption.beginCall(kernel.getTimeout(), kernel.nonNegativeOption("memoryLimit"));
	++kernel.callDepth;
	kernel.setPhase(what);
}

// Undoes the constructor also when an exception passes through: the outer call's phase name comes
// back, and the limits end when the depth returns to 0.
ReasoningKernel::ReasoningCall::~ReasoningCall()
{
	kernel.setPhase(outerPhase);
	if (--kernel.callDepth == 0)
		kernel.interruption.endCall();
}

unsigned long ReasoningKernel::nonNegativeOption(const char* name) const
{
	const int value = pKernelOptions->getInteger(name);
	// Zero and negative values both come out as 0. Without the test, the cast would turn -1 into a
	// huge limit.
	return value > 0 ? static_cast<unsigned long>(value) : 0;
}

void ReasoningKernel::setTimeout(unsigned long milliseconds)
{
	// the option holds a signed 32-bit number: longer is capped there (some 24 days)
	const unsigned long most = 2147483647UL;
	// The limit lives in the option, not in a field of its own. It is read when an outermost call
	// begins, so a new value counts from the next such call. A request of 3000000000 is stored as
	// 2147483647.
	const bool failed = pKernelOptions->setOption("timeout", std::to_string(milliseconds > most ? most : milliseconds));
	kr_assert(!failed);
}

unsigned long ReasoningKernel::getTimeout() const { return nonNegativeOption("timeout"); }

// Capped like the timeout, since the value is read back as a signed int: an n of 3000000000 is
// stored as 2147483647.
void ReasoningKernel::setThreads(unsigned n)
{
	const unsigned most = 2147483647U;
	const bool failed = pKernelOptions->setOption("threads", std::to_string(n > most ? most : n));
	kr_assert(!failed);
}

unsigned ReasoningKernel::getThreads() const { return static_cast<unsigned>(nonNegativeOption("threads")); }

// ---------------------------------------------------------------- builders

DLTree* ReasoningKernel::Top() { return createTop(); }

DLTree* ReasoningKernel::Bottom() { return createBottom(); }

// Takes over both trees. For a token other than AND and OR they are freed first, since no builder
// has received them.
DLTree* ReasoningKernel::SimpleExpression(Token t, DLTree* C, DLTree* D)
{
	if (t == AND)
		return createSNFAnd(C, D);
	if (t == OR)
		return createSNFOr(C, D);
	deleteTree(C);
	deleteTree(D);
	kr_unreachable("t == AND || t == OR");
}

// N matters for GE and LE only; EXISTS and FORALL ignore it. The trees are consumed on every path,
// the wrong token included.
DLTree* ReasoningKernel::ComplexExpression(Token t, unsigned n, DLTree* R, DLTree* C)
{
	switch (t)
	{
	case EXISTS:
		return createSNFExists(R, C);
	case FORALL:
		return createSNFForall(R, C);
	case GE:
		return createSNFGE(n, R, C);
	case LE:
		return createSNFLE(n, R, C);
	default:
		deleteTree(R);
		deleteTree(C);
		kr_unreachable("wrong token in ComplexExpression");
	}
}

DLTree* ReasoningKernel::Cardinality(unsigned n, DLTree* R, DLTree* C)
{
	// Exactly n is written as at least n and at most n, so for n = 2 the result is (GE 2 R C) and
	// (LE 2 R C). R and C are needed twice: the first half gets clones and the second consumes the
	// originals. It must be a statement of its own, because the order in which arguments are
	// evaluated is not fixed and the originals could be consumed before they are cloned.
	DLTree* atLeast = createSNFGE(n, clone(R), clone(C));
	return createSNFAnd(atLeast, createSNFLE(n, R, C));
}

DLTree* ReasoningKernel::SelfReference(DLTree* R) { return new DLTree(TLexeme(REFLEXIVE), R); }

DLTree* ReasoningKernel::Compose(DLTree* R, DLTree* S) { return new DLTree(TLexeme(RCOMPOSITION), R, S); }

// Starts an argument list kept by the TBox. contConceptList adds the members, and a call without
// arguments, such as And() or processDisjoint(), then works on the list. The steps are journalled
// one by one, so a replay has to keep their order.
bool ReasoningKernel::openConceptList()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { k.openConceptList(); }, {});
	getTBox()->openConceptList();
	return false;
}

bool ReasoningKernel::contConceptList(DLTree* C)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.contConceptList(copyOf(r, 0)); }, { C });
	// Holds the tree from here on, so that it is freed when getTBox throws. It is released only
	// once the TBox takes it over.
	TreePtr member(C);
	TBox* tbox = getTBox();
	if (C == nullptr)
		return true;
	return tbox->contConceptList(member.release());
}

DLTree* ReasoningKernel::And()
{
	// On replay the tree is built and thrown away at once. The call still has to be made, because
	// it works on the list in the fresh TBox just as it did in the first one.
	Told told(journal, [](ReasoningKernel& k, const Record&) { deleteTree(k.And()); }, {});
	return getTBox()->processAnd();
}

DLTree* ReasoningKernel::Or()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { deleteTree(k.Or()); }, {});
	return getTBox()->processOr();
}

DLTree* ReasoningKernel::processOneOf()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { deleteTree(k.processOneOf()); }, {});
	return getTBox()->processOneOf();
}

DLTree* ReasoningKernel::Compose()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { deleteTree(k.Compose()); }, {});
	return getTBox()->processRComposition();
}

// ---------------------------------------------------------------- names

DLTree* ReasoningKernel::ensureConceptName(const std::string& name)
{
	TBox* tbox = getTBox();
	// a name is kept once, when it is made
	Told told(journal, [](ReasoningKernel& k, const Record& r) { deleteTree(k.ensureConceptName(r.name)); }, {}, name,
		0, tbox->getConcepts().find(name) == nullptr);
	try
	{
		return createEntry(CNAME, tbox->getConcepts().get(name));
	}
	catch (CantRegName& e)
	{
		// The exception is caught by reference and rethrown with a bare throw, so the caller sees
		// the same object with its kind filled in.
		e.setKind("concept");
		throw;
	}
}

DLTree* ReasoningKernel::ensureSingletonName(const std::string& name)
{
	TBox* tbox = getTBox();
	Told told(journal, [](ReasoningKernel& k, const Record& r) { deleteTree(k.ensureSingletonName(r.name)); }, {}, name,
		0, tbox->getIndividuals().find(name) == nullptr);
	try
	{
		return createEntry(INAME, tbox->getIndividuals().get(name));
	}
	catch (CantRegName& e)
	{
		e.setKind("individual");
		throw;
	}
}

DLTree* ReasoningKernel::ensureRoleName(const std::string& name)
{
	// Fetched before the journal entry is made, because the entry's last argument looks the name
	// up: a role that exists already is not recorded again.
	RoleMaster* roles = getRM();
	Told told(journal, [](ReasoningKernel& k, const Record& r) { deleteTree(k.ensureRoleName(r.name)); }, {}, name,
		0, roles->findRole(name) == nullptr);
	return createRole(roles->ensureRoleName(name, false));
}

DLTree* ReasoningKernel::ensureDataRoleName(const std::string& name)
{
	RoleMaster* roles = getRM();
	Told told(journal, [](ReasoningKernel& k, const Record& r) { deleteTree(k.ensureDataRoleName(r.name)); }, {}, name,
		0, roles->findRole(name, true) == nullptr);
	return createRole(roles->ensureRoleName(name, true));
}

// The lookup passes the same two flags as the creation below. With other flags it would ask about
// a different role, and a newly made name could go unrecorded.
DLTree* ReasoningKernel::ensureObjectPropertyName(const std::string& name)
{
	RoleMaster* roles = getRM();
	Told told(journal, [](ReasoningKernel& k, const Record& r) { deleteTree(k.ensureObjectPropertyName(r.name)); },
		{}, name, 0, roles->findRole(name, false, true) == nullptr);
	return createRole(roles->ensureRoleName(name, false, true));
}

DLTree* ReasoningKernel::ensureDataPropertyName(const std::string& name)
{
	RoleMaster* roles = getRM();
	Told told(journal, [](ReasoningKernel& k, const Record& r) { deleteTree(k.ensureDataPropertyName(r.name)); },
		{}, name, 0, roles->findRole(name, true, true) == nullptr);
	return createRole(roles->ensureRoleName(name, true, true));
}

// ---------------------------------------------------------------- concept tells

bool ReasoningKernel::impliesConcepts(DLTree* C, DLTree* D)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.impliesConcepts(copyOf(r, 0), copyOf(r, 1)); }, { C, D });
	// Both trees are guarded before getTBox can throw, and both are freed if either is null. They
	// are released together when the TBox takes the axiom. The other tells that consume trees
	// follow this order too.
	TreePtr left(C), right(D);
	TBox* tbox = getTBox();
	setChanged();
	if (!C || !D)
		return true;
	return tbox->addSubsumeAxiom(left.release(), right.release());
}

bool ReasoningKernel::equalConcepts(DLTree* C, DLTree* D)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.equalConcepts(copyOf(r, 0), copyOf(r, 1)); }, { C, D });
	TreePtr left(C), right(D);
	TBox* tbox = getTBox();
	setChanged();
	if (!C || !D)
		return true;
	return tbox->addEqualityAxiom(left.release(), right.release());
}

bool ReasoningKernel::equalConcepts()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { k.equalConcepts(); }, {});
	TBox* tbox = getTBox();
	setChanged();
	return tbox->processEquivalent();
}

bool ReasoningKernel::processDisjoint()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { k.processDisjoint(); }, {});
	TBox* tbox = getTBox();
	setChanged();
	return tbox->processDisjoint();
}

bool ReasoningKernel::processSame()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { k.processSame(); }, {});
	TBox* tbox = getTBox();
	setChanged();
	return tbox->processSame();
}

bool ReasoningKernel::processDifferent()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { k.processDifferent(); }, {});
	TBox* tbox = getTBox();
	setChanged();
	return tbox->processDifferent();
}

// ---------------------------------------------------------------- role tells

namespace {

/// a chain with the universal role among its roles
bool chainHasUniversalRole(const DLTree* R)
{
	// Walks the chain with a stack of its own instead of recursion. For R o (U o S), with U the
	// universal role, it pushes R and (U o S), opens the latter into U and S, drops S and stops at
	// U with true. Only compositions are opened, and null parts are skipped, so a null chain gives
	// false.
	std::vector<const DLTree*> pending{ R };
	while (!pending.empty())
	{
		const DLTree* t = pending.back();
		pending.pop_back();
		if (t == nullptr)
			continue;
		if (isUniversalRole(t))
			return true;
		if (t->Element().getToken() == RCOMPOSITION)
		{
			pending.push_back(t->Left());
			pending.push_back(t->Right());
		}
	}
	return false;
}

} // namespace

// R may be a composition, while S has to name a single role. Both trees stay with the caller.
bool ReasoningKernel::impliesRoles(const DLTree* R, const DLTree* S)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.impliesRoles(r.trees[0], r.trees[1]); }, { R, S });
	RoleMaster* rm = getRM();
	setChanged();
	TRole* parent = getRole(S);
	// a chain through the universal role relates an element to every other:
	// no role automaton says that
	if (parent == nullptr || chainHasUniversalRole(R))
		return true;
	return rm->addRoleParent(R, parent);
}

bool ReasoningKernel::equalRoles(const DLTree* R, const DLTree* S)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.equalRoles(r.trees[0], r.trees[1]); }, { R, S });
	RoleMaster* rm = getRM();
	setChanged();
	TRole* r = getRole(R);
	TRole* s = getRole(S);
	if (r == nullptr || s == nullptr)
		return true;
	// Two names for one role are equal already, so the tell succeeds without making a role its own
	// synonym.
	if (r == s)
		return false;
	return rm->addRoleSynonym(r, s);
}

bool ReasoningKernel::equalRoles()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { k.equalRoles(); }, {});
	TBox* tbox = getTBox();
	setChanged();
	return tbox->processEquivalentR();
}

bool ReasoningKernel::disjointRoles(const DLTree* R, const DLTree* S)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.disjointRoles(r.trees[0], r.trees[1]); }, { R, S });
	RoleMaster* rm = getRM();
	setChanged();
	// Being disjoint with the universal role would mean relating nothing at all, and this tell
	// does not express that.
	if (isUniversalRole(R) || isUniversalRole(S))
		return true;
	TRole* r = getRole(R);
	TRole* s = getRole(S);
	if (r == nullptr || s == nullptr)
		return true;
	rm->addDisjointRoles(r, s);
	return false;
}

bool ReasoningKernel::disjointRoles()
{
	Told told(journal, [](ReasoningKernel& k, const Record&) { k.disjointRoles(); }, {});
	TBox* tbox = getTBox();
	setChanged();
	return tbox->processDisjointR();
}

bool ReasoningKernel::setDomain(const DLTree* R, DLTree* C)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.setDomain(r.trees[0], copyOf(r, 1)); }, { R, C });
	TreePtr domain(C);
	// Called only for its check: it throws when there is no knowledge base. The guard above then
	// frees C.
	getTBox();
	setChanged();
	TRole* r = getRole(R);
	if (r == nullptr || C == nullptr)
		return true;
	r->setDomain(domain.release());
	return false;
}

bool ReasoningKernel::setRange(const DLTree* R, DLTree* C)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.setRange(r.trees[0], copyOf(r, 1)); }, { R, C });
	TreePtr range(C);
	getTBox();
	setChanged();
	TRole* r = getRole(R);
	if (r == nullptr || C == nullptr)
		return true;
	r->setRange(range.release());
	return false;
}

bool ReasoningKernel::setTransitive(const DLTree* R)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.setTransitive(r.trees[0]); }, { R });
	getTBox();
	setChanged();
	TRole* r = getRole(R);
	if (r == nullptr)
		return true;
	r->setBothTransitive();
	return false;
}

bool ReasoningKernel::setReflexive(const DLTree* R)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.setReflexive(r.trees[0]); }, { R });
	getTBox();
	setChanged();
	TRole* r = getRole(R);
	if (r == nullptr)
		return true;
	r->setBothReflexive();
	return false;
}

bool ReasoningKernel::setIrreflexive(const DLTree* R)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.setIrreflexive(r.trees[0]); }, { R });
	// Irreflexivity is told as the domain "not R to itself". An element with an R-loop has an
	// R-successor, so it would have to be in that domain, yet the loop keeps it out. R is cloned
	// since it stays the caller's.
	return setDomain(R, createSNFNot(SelfReference(clone(R))));
}

bool ReasoningKernel::setSymmetric(const DLTree* R)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.setSymmetric(r.trees[0]); }, { R });
	// The universal role is symmetric as it stands, so there is nothing to add and the tell
	// succeeds.
	if (isUniversalRole(R))
		return false;
	TreePtr copy(clone(R));
	TreePtr inverse(createInverse(copy.get()));
	if (!inverse)
		return true;	// not a role: the copy is still ours
	copy.release();		// now part of (or freed into) the inverse
	// One inclusion is enough. With R below its inverse, R(a,b) gives R(b,a), and the same step
	// applied to R(b,a) leads back.
	return impliesRoles(R, inverse.get());
}

bool ReasoningKernel::setAntiSymmetric(const DLTree* R)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.setAntiSymmetric(r.trees[0]); }, { R });
	// The universal role holds in both directions between any two elements, so it can't be
	// antisymmetric and the tell is refused.
	if (isUniversalRole(R))
		return true;
	TreePtr copy(clone(R));
	TreePtr inverse(createInverse(copy.get()));
	if (!inverse)
		return true;
	copy.release();
	// If R shares no pair with its inverse, R(a,b) and R(b,a) cannot both hold. With a = b this
	// rules out loops as well.
	return disjointRoles(R, inverse.get());
}

bool ReasoningKernel::setFunctional(const DLTree* R)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.setFunctional(r.trees[0]); }, { R });
	getTBox();
	TRole* r = getRole(R);
	if (r == nullptr)
		return true;
	// A role that is functional already is left alone, so telling it twice does not mark the
	// knowledge base as changed. The tells above mark it without such a test.
	if (!r->isFunctional())
	{
		setChanged();
		r->setFunctional();
	}
	return false;
}

// ---------------------------------------------------------------- individual tells

bool ReasoningKernel::instanceOf(const DLTree* I, DLTree* C)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.instanceOf(r.trees[0], copyOf(r, 1)); }, { I, C });
	TreePtr type(C);
	TBox* tbox = getTBox();
	setChanged();
	if (!isIndividualLeaf(I) || C == nullptr)
		return true;
	return tbox->RegisterInstance(I->element.getNE(), type.release());
}

bool ReasoningKernel::relatedTo(const DLTree* I, const DLTree* R, const DLTree* J)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.relatedTo(r.trees[0], r.trees[1], r.trees[2]); }, { I, R, J });
	TBox* tbox = getTBox();
	setChanged();
	// Checked before the universal role, so that a relation with a malformed individual is refused
	// even where the role would make it trivially true.
	if (!isIndividualLeaf(I) || !isIndividualLeaf(J))
		return true;
	if (isUniversalRole(R))
		return false;	// everything is related by the universal role
	TRole* r = getRole(R);
	if (r == nullptr)
		return true;
	return tbox->RegisterIndividualRelation(I->element.getNE(), r, J->element.getNE());
}

bool ReasoningKernel::setKey(DLTree* C, const std::vector<const DLTree*>& objectRoles,
	const std::vector<const DLTree*>& dataRoles)
{
	// The journal keeps one flat list of trees: the class, then the object roles, then the data
	// roles. The number of object roles is stored beside it as the place to split.
	std::vector<const DLTree*> trees{ C };
	trees.insert(trees.end(), objectRoles.begin(), objectRoles.end());
	trees.insert(trees.end(), dataRoles.begin(), dataRoles.end());
	Told told(journal, [](ReasoningKernel& k, const Record& r) {
		// With two object roles and one data role the list is [C, o1, o2, d1] and firstGroup is 2.
		// Then first is at index 1 and second at index 3, which gives back {o1, o2} and {d1}.
		const auto first = r.trees.begin() + 1, second = first + static_cast<std::ptrdiff_t>(r.firstGroup);
		k.setKey(copyOf(r, 0), std::vector<const DLTree*>(first, second), std::vector<const DLTree*>(second, r.trees.end()));
	}, trees, {}, objectRoles.size());
	TreePtr keyClass(C);
	TBox* tbox = getTBox();
	setChanged();
	if (C == nullptr)
		return true;
	// the universal role relates every two individuals to every individual:
	// as a key property it never tells two individuals apart
	auto resolveAll = [](const std::vector<const DLTree*>& trees, bool data, std::vector<TRole*>& roles) {
		for (const DLTree* R : trees)
		{
			if (isUniversalRole(R))
				continue;
			// One role that does not resolve, or is of the wrong sort, refuses the whole key.
			// Nothing has reached the TBox by then, so no partial key is left behind.
			TRole* role = getRole(R);
			if (role == nullptr || role->isDataRole() != data)
				return true;
			roles.push_back(role);
		}
		return false;
	};
	std::vector<TRole*> objects, data;
	if (resolveAll(objectRoles, false, objects) || resolveAll(dataRoles, true, data))
		return true;
	tbox->addKey(keyClass.release(), std::move(objects), std::move(data));
	return false;
}

bool ReasoningKernel::setAnonymousIndividual(const DLTree* I)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.setAnonymousIndividual(r.trees[0]); }, { I });
	getTBox();
	setChanged();
	if (!isIndividualLeaf(I))
		return true;
	// The cast relies on the leaf test above: an INAME leaf made by ensureSingletonName carries an
	// entry from the TBox's collection of individuals.
	static_cast<TIndividual*>(I->element.getNE())->anonymous = true;
	return false;
}

bool ReasoningKernel::relatedToNot(const DLTree* I, DLTree* R, DLTree* J)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.relatedToNot(r.trees[0], copyOf(r, 1), copyOf(r, 2)); }, { I, R, J });
	TreePtr role(R), target(J);
	getTBox();
	setChanged();
	if (!isIndividualLeaf(I) || !isIndividualLeaf(J))
		return true;
	// not U(a,b) contradicts the universal role, which relates everything:
	// the knowledge base has no model
	if (isUniversalRole(R))
		return instanceOf(I, createBottom());
	if (getRole(R) == nullptr)
		return true;
	// That R does not relate a to b is told as a being an instance of "all R-successors are not
	// b". The role is resolved before this line, so both trees can be given away here.
	return instanceOf(I, createSNFForall(role.release(), createSNFNot(target.release())));
}

bool ReasoningKernel::valueOf(const DLTree* I, DLTree* A, DLTree* V)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.valueOf(r.trees[0], copyOf(r, 1), copyOf(r, 2)); }, { I, A, V });
	return instanceOf(I, createSNFExists(A, V));
}

bool ReasoningKernel::valueOfNot(const DLTree* I, DLTree* A, DLTree* V)
{
	Told told(journal, [](ReasoningKernel& k, const Record& r) { k.valueOfNot(r.trees[0], copyOf(r, 1), copyOf(r, 2)); }, { I, A, V });
	return instanceOf(I, createSNFForall(A, createSNFNot(V)));
}

// ---------------------------------------------------------------- status machine

void ReasoningKernel::buildTaxonomy(bool realise)
{
	getTBox()->createTaxonomy(realise);
	// Set only after the taxonomy is built, so that a stopped run leaves the old status and the
	// next call builds again.
	kbStatus = realise ? ksRealised : ksClassified;
}

void ReasoningKernel::prepareTBox()
{
	// a TBox is prepared once: after a failed attempt it is half-way
	// preprocessed and must not be prepared again
	if (!preparationError.empty())
		error(preparationError);
	// Cleared before the work starts: from here on, a changed knowledge base means one that was
	// told something after its preparation. setUpCacheFor refuses new queries in that state.
	kbChanged = false;
	setPhase("preprocessing");
	try
	{
		pTBox->prepareReasoning();
	}
	catch (const EKerrowStopped&)
	{
		// the TBox is half-way preprocessed: a fresh one, told everything
		// again, is what the next call prepares
		if (!tellAgain())
			preparationError = "Kerrow Kernel: preprocessing was stopped, and the knowledge base cannot be told "
							   "again: clear it and tell it anew";
		// The stopped call fails even when everything could be told again. Only the next call gets
		// to use the fresh TBox.
		throw;
	}
	catch (const std::bad_alloc& e)
	{
		// A plain bad_alloc carries no budget, so 0 is passed on for it. Either way the caller
		// gets an exception that names preprocessing, and its text is kept for later calls. This
		// handler has to stand before the one for std::exception, from which bad_alloc derives.
		const auto* named = dynamic_cast<const EKerrowOutOfMemory*>(&e);
		EKerrowOutOfMemory failure("preprocessing", false, named != nullptr ? named->budgetMiB() : 0);
		preparationError = failure.what();
		throw failure;
	}
	catch (const std::exception& e)
	{
		preparationError = e.what();
		// An empty text would read as "no failure" in the test at the top and let a half-prepared
		// TBox be prepared again, so a default text takes its place.
		if (preparationError.empty())
			preparationError = "Kerrow Kernel: the KB cannot be prepared for reasoning";
		throw;
	}
	reasoningPrepared = true;
	// no tell is taken from now on: nothing will be told again here (a
	// scratch kernel may be told them again)
	if (!keepTells)
		journal.drop();
}

// Replaces a half-preprocessed TBox by a fresh one and replays the journal into it. Returns false
// when there is no journal to replay or when a step throws; the caller then records that the
// knowledge base has to be cleared.
bool ReasoningKernel::tellAgain()
{
	if (!journal.isOpen())
		return false;
	try
	{
		auto fresh = std::make_unique<TBox>(pKernelOptions);
		fresh->setInterruption(&interruption);
		fresh->setProgressMonitor(pTBox->releaseProgressMonitor());
		fresh->adoptDataTypes(*pTBox);
		// The old TBox is kept, not deleted, because firstEntries will point to its entries. From
		// here stoppedTBoxes owns it.
		stoppedTBoxes.emplace_back(pTBox);
		pTBox = fresh.release();

		// The cached concept and vertex belong to the stopped TBox and must not be used with the
		// new one.
		resetCache();
		kbStatus = ksLoading;
		kbConsistent = true;
		kbChanged = true;
		reasoningPrepared = false;
		// Comes before the two steps below, since both look names up in the new TBox and would
		// find nothing there before the replay.
		journal.replay(*this, *pTBox);
		if (recorder != nullptr)
			recorder->forEachTree([this](DLTree* t) { moveNamesInto(t, *pTBox); });
		noteFirstEntries(*stoppedTBoxes.back());
		++tellings;
		return true;
	}
	catch (const std::exception&)
	{
		return false;
	}
}

void ReasoningKernel::noteFirstEntries(TBox& stopped)
{
	// Maps the new entry to firstEntryOf(old) and not to old itself, because after a second stop
	// the old entry may already stand for an earlier one. Names absent from the new TBox are
	// skipped.
	auto note = [this](const TNamedEntry* old, const TNamedEntry* now) {
		if (now != nullptr && now != old)
			firstEntries[now] = firstEntryOf(old);
	};
	for (TConcept* C : stopped.getConcepts())
		note(C, pTBox->getConcepts().find(C->getNameString()));
	for (TIndividual* I : stopped.getIndividuals())
		note(I, pTBox->getIndividuals().find(I->getNameString()));
	// roles (inverses among them) get their identifiers in the order told,
	// which the telling again kept
	const RoleMaster& roles = *pTBox->getRM();
	for (TRole* R : *stopped.getRM())
	{
		// Roles are matched by identifier, and the name is compared as well, so that a role which
		// got another number is left out and not paired wrongly.
		const TRole* now = roles.getRoleById(R->getId());
		if (now != nullptr && now->getNameString() == R->getNameString())
			note(R, now);
	}
}

// Brings the status up to at least STATUS. A status reached before costs nothing, but throws if
// the knowledge base is known to be inconsistent. An inconsistency found during this call does not
// throw here: reachStatus checks for it afterwards.
void ReasoningKernel::processKB(KernelStatus status)
{
	kr_assert(status >= ksCChecked);
	TBox* tbox = getTBox();

	if (status <= kbStatus)
	{
		if (kbConsistent)
			return;
		throw InconsistentKB();
	}

	reasoning("checking consistency", [&] {
		if (kbStatus == ksLoading)
		{
			if (!reasoningPrepared)
				prepareTBox();
			// a stopped test leaves the TBox prepared and the status
			// loading: the next call tests again
			setPhase("checking consistency");
			// The tbox fetched at the top is still the current one, because prepareTBox replaces
			// pTBox only on a path that ends in a throw.
			kbConsistent = tbox->isConsistent();
			kbStatus = ksCChecked;
			if (status == ksCChecked)
				return;
		}

		// one taxonomy run classifies and places the individuals
		setPhase(kbStatus == ksClassified ? "realising" : "classifying");
		// Reached from loading too, when more than consistency is asked. Asking a loaded knowledge
		// base for ksRealised goes to ksCChecked and then by buildTaxonomy(true) straight to
		// ksRealised. An inconsistent one gets no taxonomy and stays at ksCChecked.
		if (kbStatus == ksCChecked)
		{
			if (kbConsistent)
				buildTaxonomy(status == ksRealised);
			return;
		}

		// classified, realisation asked for
		if (kbConsistent)
			buildTaxonomy(true);
	});
}

void ReasoningKernel::reachStatus(KernelStatus status)
{
	// Called for its check, so that a missing knowledge base throws before the status is looked
	// at.
	getTBox();
	if (kbStatus < status)
		processKB(status);
	if (!kbConsistent)
		throw InconsistentKB();
}

void ReasoningKernel::preprocessKB() { reasoning("checking consistency", [&] { reachStatus(ksCChecked); }); }
void ReasoningKernel::classifyKB() { reasoning("classifying", [&] { reachStatus(ksClassified); }); }
void ReasoningKernel::realiseKB() { reasoning("realising", [&] { reachStatus(ksRealised); }); }

// ---------------------------------------------------------------- query cache

TaxonomyVertex* ReasoningKernel::vertexOf(const ClassifiableEntry* entry)
{
	// A synonym may have no vertex of its own; the entry it resolves to is then asked. The result
	// can still be null, and callers test for that.
	if (entry->getTaxVertex() != nullptr)
		return entry->getTaxVertex();
	return resolveSynonym(entry)->getTaxVertex();
}

// Returns true when the cache could not be set up, which includes a missing or an inconsistent
// knowledge base.
bool ReasoningKernel::setUpCache(const DLTree* query, cacheStatus level)
{
	if (pTBox == nullptr)
		return true;
	try
	{
		return reasoning(level == csSat ? "testing a query" : "classifying a query",
			[&] { return setUpCacheFor(query, level); });
	}
	catch (...)
	{
		// a query whose set-up was stopped is set up afresh next time
		resetCache();
		throw;
	}
}

bool ReasoningKernel::setUpCacheFor(const DLTree* query, cacheStatus level)
{
	if (kbStatus == ksLoading)
		processKB(ksCChecked);
	if (!kbConsistent)
		return true;

	// The same query again reuses the cache. If it was classified before, asking for csSat returns
	// at once and the higher level is kept.
	if (cachedQuery != nullptr && equalTrees(cachedQuery, query))
	{
		if (level <= cacheLevel)
			return false;
		// csClassified asked over csSat: place the concept we have. Over
		// csEmpty (an earlier set-up failed) the query is set up anew.
		if (cacheLevel == csSat)
			return classifyCachedConcept();
	}
	else
	{
		// a new query cannot be set up over axioms told after preparation
		if (kbChanged)
		{
			cacheLevel = csEmpty;
			return true;
		}
		deleteTree(cachedQuery);
		cachedQuery = clone(query);
	}

	if (isCN(query))
		return cacheNamedQuery(query, level);
	return cacheComplexQuery(query, level);
}

bool ReasoningKernel::cacheNamedQuery(const DLTree* query, cacheStatus level)
{
	cachedConcept = pTBox->getConcept(query);
	cachedVertex = nullptr;
	if (cachedConcept == nullptr)
	{
		cacheLevel = csEmpty;
		return true;
	}
	if (level == csSat)
	{
		cacheLevel = csSat;
		return false;
	}
	classifyKB();
	cachedVertex = vertexOf(cachedConcept);
	if (cachedVertex == nullptr)
	{
		// an entry that classification did not place: nothing to walk from
		cacheLevel = csSat;
		return true;
	}
	cacheLevel = csClassified;
	return false;
}

bool ReasoningKernel::cacheComplexQuery(const DLTree* query, cacheStatus level)
{
	// The level stays at csEmpty until the concept exists, so a failed creation is not taken for a
	// usable entry.
	cacheLevel = csEmpty;
	cachedVertex = nullptr;
	cachedConcept = pTBox->createTempConcept(query);
	cacheLevel = csSat;
	if (level == csSat)
		return false;
	return classifyCachedConcept();
}

bool ReasoningKernel::classifyCachedConcept()
{
	// The taxonomy has to be there before the query concept can be placed in it. If no vertex
	// comes out, the level stays where it was and the call reports failure.
	classifyKB();
	pTBox->classifyTempConcept();
	cachedVertex = cachedConcept->getTaxVertex();
	if (cachedVertex == nullptr)
		return true;
	cacheLevel = csClassified;
	return false;
}

// ---------------------------------------------------------------- boolean asks

bool ReasoningKernel::isSatisfiable(const DLTree* C, bool& result)
{
	return reasoning("testing satisfiability", [&] { return askSatisfiable(C, result); });
}

bool ReasoningKernel::askSatisfiable(const DLTree* C, bool& result)
{
	preprocessKB();
	if (C == nullptr)
		return true;
	if (isCN(C))
	{
		// A named concept is tested directly and leaves the query cache as it was.
		TConcept* p = pTBox->getConcept(C);
		if (p == nullptr)
			return true;
		result = pTBox->isSatisfiable(p);
		return false;
	}
	if (setUpCache(C, csSat))
		return true;
	if (cachedConcept == nullptr || cachedConcept->getBodyIndex() == 0)
		return true;
	result = cachedConcept->isSatisfiable();
	return false;
}

bool ReasoningKernel::isSubsumedBy(const DLTree* C, const DLTree* D, bool& result)
{
	return reasoning("testing subsumption", [&] { return askSubsumedBy(C, D, result); });
}

bool ReasoningKernel::askSubsumedBy(const DLTree* C, const DLTree* D, bool& result)
{
	preprocessKB();
	if (C == nullptr || D == nullptr)
		return true;
	if (isCN(C) && isCN(D))
	{
		TConcept* p = pTBox->getConcept(C);
		TConcept* q = pTBox->getConcept(D);
		if (p == nullptr || q == nullptr)
			return true;
		result = pTBox->isSubHolds(p, q);
		return false;
	}
	// C is subsumed by D exactly when "C and not D" has no instance. For C = (A and B) and D = A
	// the test is A and B and not A, which is unsatisfiable, so the result is true. The clones
	// leave the caller's trees untouched.
	TreePtr test(createSNFAnd(clone(C), createSNFNot(clone(D))));
	bool satisfiable = false;
	if (isSatisfiable(test.get(), satisfiable))
		return true;
	result = !satisfiable;
	return false;
}

bool ReasoningKernel::isEquivalent(const DLTree* C, const DLTree* D, bool& result)
{
	return reasoning("testing subsumption", [&] {
		preprocessKB();
		bool v = false;
		if (isSubsumedBy(C, D, v))
			return true;
		// The second direction is tested only when the first holds. If C is not subsumed by D, v
		// is already false and is the answer. RESULT is written only after both tests went
		// through.
		if (v && isSubsumedBy(D, C, v))
			return true;
		result = v;
		return false;
	});
}

bool ReasoningKernel::isDisjoint(const DLTree* C, const DLTree* D, bool& result)
{
	return reasoning("testing subsumption", [&] {
		preprocessKB();
		if (C == nullptr || D == nullptr)
			return true;
		// C and D share no instance exactly when C is subsumed by not D
		TreePtr notD(createSNFNot(clone(D)));
		return isSubsumedBy(C, notD.get(), result);
	});
}

bool ReasoningKernel::isInstance(const DLTree* I, const DLTree* C, bool& result)
{
	return reasoning("realising", [&] {
		realiseKB();
		// The individual is asked as a concept: a is an instance of C when the concept of just a
		// is subsumed by C.
		return isSubsumedBy(I, C, result);
	});
}

bool ReasoningKernel::isFunctional(const DLTree* R, bool& result)
{
	preprocessKB();
	if (isUniversalRole(R))
	{
		// The universal role relates an element to every other, so it is not treated as
		// functional.
		result = false;
		return false;
	}
	TRole* r = getRole(R);
	if (r == nullptr)
		return true;
	// Read from the role that R resolves to, since R may be a synonym.
	result = r->resolve()->isFunctional();
	return false;
}

bool ReasoningKernel::isInverseFunctional(const DLTree* R, bool& result)
{
	TreePtr copy(clone(R));
	TreePtr inverse(createInverse(copy.get()));
	if (!inverse)
		return true;
	// The inverse now holds the copy, so the guard lets go of it to avoid freeing it twice. If no
	// inverse could be made, the guard frees the copy instead.
	copy.release();
	return isFunctional(inverse.get(), result);
}

// ---------------------------------------------------------------- companions

void RefRecorder::clear()
{
	// The recorder owns its trees: they are freed first, and then the containers are emptied
	// together so that they stay in step.
	for (DLTree* tree : trees)
		deleteTree(tree);
	trees.clear();
	treeSet.clear();
	noted.clear();
}

namespace {

/// the serial of the next MMKernel; atomic, so kernels may be made on any thread
// process-wide: see Kernel/Kernel.h
std::uint64_t nextKernelSerial()
{
	static std::atomic<std::uint64_t> next{1};
	// fetch_add returns the value before the addition, so the first kernel gets 1 and the second
	// 2.
	return next.fetch_add(1);
}

} // namespace

MMKernel::MMKernel() : kernel(new ReasoningKernel), recorder(nullptr), serial(nextKernelSerial())
{
	try
	{
		kernel->newKB();
		// the bridge answers asymmetry in full, on a scratch kernel
		kernel->keepTellsAfterPreparation(true);
		recorder = new RefRecorder;
		kernel->setRecorder(recorder);
	}
	catch (...)
	{
		// The destructor does not run for an object whose constructor throws, so the kernel has to
		// be freed here.
		delete kernel;
		throw;
	}
}

MMKernel::~MMKernel()
{
	// The kernel goes first, because it holds a pointer to the recorder.
	delete kernel;
	delete recorder;
}
