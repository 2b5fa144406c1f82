#include "depSet_bdd.h"

namespace {

/// the error the BDD library reported last, 0 when none; set by the hook,
/// which must return into the library, read by checkError()
int pendingBddError = 0; // process-wide: see Kernel/Kernel.h

void recordBddError(int code)
{
	if (pendingBddError == 0)
		pendingBddError = code;
}

std::string bddErrorText(int code)
{
	const char* text = bdd_errstring(code);
	return std::string("BDD library error in dependency set: ") + (text ? text : "unknown error") + " ("
		+ std::to_string(code) + ")";
}

/// runs one library operation; on a reported error the (bogus) result is
/// released first, so errors raised while releasing it are not left pending
/// for a later, sound operation
template<class Op>
bdd checkedOp(Op op)
{
	int code = 0;
	bdd kept;
	{
		bdd result = op();
		code = pendingBddError;
		if (code == 0)
			kept = result;
	}
	if (code != 0)
	{
		pendingBddError = 0;
		bdd_clear_error();
		throw EKerrowBdd(code);
	}
	return kept;
}

} // namespace

EKerrowBdd::EKerrowBdd(int code) : EKerrow(bddErrorText(code)) {}

depSet_bdd::BddManager depSet_bdd::Manager; // process-wide: see Kernel/Kernel.h

// ---------------------------------------------------------------- manager

depSet_bdd::BddManager::BddManager()
{
	// a dependency set may have been built during static initialisation of
	// another unit, which already started the library (nVars is zero-filled
	// static storage until then)
	ensureRunning();
}

depSet_bdd::BddManager::~BddManager()
{
	if (bdd_isrunning())
		bdd_done();
	nVars = 0;
}

void depSet_bdd::BddManager::ensureRunning()
{
	if (bdd_isrunning())
		return;
	nVars = iVars;
	int rc = bdd_cpp_init(iNodes, iCacheSize);
	// the library stays quiet while collecting garbage, and reports errors to
	// us instead of ending the process
	bdd_gbc_hook(nullptr);
	bdd_error_hook(recordBddError);
	if (rc < 0)
		throw EKerrowBdd(rc);
	rc = bdd_setvarnum(nVars);
	if (rc < 0)
	{
		pendingBddError = 0;
		throw EKerrowBdd(rc);
	}
	checkError();
}

void depSet_bdd::BddManager::ensureLevel(unsigned level)
{
	ensureRunning();
	while (level >= static_cast<unsigned>(nVars))
	{
		int rc = bdd_extvarnum(nVars);
		if (rc < 0)
		{
			pendingBddError = 0;
			throw EKerrowBdd(rc);
		}
		nVars *= 2;
	}
}

void depSet_bdd::BddManager::checkError()
{
	if (pendingBddError == 0)
		return;
	int code = pendingBddError;
	pendingBddError = 0;
	bdd_clear_error();
	throw EKerrowBdd(code);
}

// ---------------------------------------------------------------- sets

depSet_bdd::depSet_bdd(unsigned level) : levelsBdd(bddtruepp), maxLevel(0)
{
	add(level);
}

void depSet_bdd::conjoin(const bdd& f)
{
	// on an error the old set stays as it was
	levelsBdd = checkedOp([&] { return levelsBdd & f; });
}

depSet_bdd& depSet_bdd::add(unsigned level)
{
	if (level == 0)
		return *this;
	if (level >= static_cast<unsigned>(Manager.nVars))
		Manager.ensureLevel(level);
	conjoin(checkedOp([level] { return bdd_ithvarpp(static_cast<int>(level)); }));
	if (level > maxLevel)
		maxLevel = level;
	return *this;
}

depSet_bdd& depSet_bdd::add(const depSet_bdd& other)
{
	if (other.empty())
		return *this;
	if (empty())
		return *this = other;
	conjoin(other.levelsBdd);
	if (other.maxLevel > maxLevel)
		maxLevel = other.maxLevel;
	return *this;
}

std::vector<unsigned> depSet_bdd::levels() const
{
	// a set is a cube: its variables lie on the path of high branches
	std::vector<unsigned> result;
	bdd cur = levelsBdd;
	while (cur != bddtruepp)
	{
		kr_assert(cur != bddfalsepp);
		result.push_back(static_cast<unsigned>(bdd_var(cur)));
		cur = checkedOp([&] { return bdd_high(cur); });
	}
	return result;
}

bool depSet_bdd::contains(unsigned level) const
{
	if (level == 0 || level > maxLevel)
		return false;
	for (unsigned l : levels())
		if (l == level)
			return true;
	return false;
}

void depSet_bdd::restrict(unsigned level)
{
	kr_assert(level);
	if (maxLevel < level)
		return;
	// quantify away every level at or above the limit in one operation
	std::vector<unsigned> all = levels();
	bdd dropped = bddtruepp;
	unsigned newMax = 0;
	for (unsigned l : all)
		if (l >= level)
			dropped = checkedOp([&] { return dropped & bdd_ithvarpp(static_cast<int>(l)); });
		else
			newMax = l;
	levelsBdd = checkedOp([&] { return bdd_exist(levelsBdd, dropped); });
	maxLevel = newMax;
}
