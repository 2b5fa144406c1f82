// A reasoning call's ways out: a deadline, a flag another thread (or a signal
// handler) raises, and a memory budget. The kernel owns one; the tableau, the
// EL saturation, the classification loop and the DAG ask it as they go.
//
// Asking is cheap: check() only counts down and looks at the clock, the flag
// and the memory every few hundred steps. A stop is raised as one exception
// type, EKerrowStopped (EKerrowTimeout or EKerrowCancelled); running out of
// memory is EKerrowOutOfMemory, a std::bad_alloc that names the phase.
#ifndef KERROW_INTERRUPTION_H
#define KERROW_INTERRUPTION_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <new>

#include "globaldef.h"

/// a reasoning call stopped before it answered; the kernel stays usable and
/// the next call starts afresh. Callers catch this one type.
class EKerrowStopped : public EKerrow
{
public:
	using EKerrow::EKerrow;
};

/// the call ran past its deadline (the kernel option timeout, or a deadline
/// the program set)
class EKerrowTimeout : public EKerrowStopped
{
public:
	EKerrowTimeout() : EKerrowStopped("Kerrow Kernel: time-out: the reasoning call ran past its deadline") {}
};

/// the call was cancelled from outside (another thread, a signal, a progress
/// monitor)
class EKerrowCancelled : public EKerrowStopped
{
public:
	EKerrowCancelled() : EKerrowStopped("Kerrow Kernel: the reasoning call was cancelled") {}
	explicit EKerrowCancelled(const char* text) : EKerrowStopped(text) {}
};

/// memory ran out (or the memory budget was reached) while reasoning. A
/// std::bad_alloc, so every handler of allocation failures sees it; the text
/// is built without allocating.
class EKerrowOutOfMemory : public std::bad_alloc
{
	char text[256];
	bool usable;
	unsigned long budget;

public:
	/// PHASE says what the kernel was doing; USABLE whether it can go on
	/// (otherwise it must be cleared); BUDGET_MIB, when not 0, the memory
	/// budget that was reached
	EKerrowOutOfMemory(const char* phase, bool usable, unsigned long budgetMiB = 0) noexcept;
	const char* what() const noexcept override { return text; }
	/// false when the knowledge base must be cleared before the kernel is used again
	bool kernelUsable() const noexcept { return usable; }
	/// the memory budget that was reached, 0 when allocation itself failed
	unsigned long budgetMiB() const noexcept { return budget; }
};

class TInterruption
{
public:
	using Clock = std::chrono::steady_clock;

	/// asks the running call to stop; safe from any thread and from a signal
	/// handler. With no call running it does nothing.
	void cancel() noexcept { cancelRequested.store(true); }
	/// a reasoning call is under way (safe from a signal handler)
	bool isRunning() const noexcept { return running.load(); }

	/// a deadline for every call until cleared, on top of the per-call time-out
	void setDeadline(Clock::time_point when) { fixedDeadline = when; hasFixedDeadline = true; }
	void clearDeadline() { hasFixedDeadline = false; }

	/// the outermost call of the kernel starts: TIMEOUT_MS (0: none) from
	/// now, a budget of MEMORY_MIB of resident memory (0: none). A deadline
	/// already passed stops the call at once.
	void beginCall(unsigned long timeoutMs, unsigned long memoryMiB);
	/// the outermost call ends, however it ends
	void endCall() noexcept;
	/// the ways out of one worker of a parallel phase of OWNER's call: the
	/// same deadlines and memory budget, and OWNER's cancel stops it too.
	/// Each worker has its own, since the poll counters are not shared;
	/// cancel() stops just this worker. Ended by endCall.
	void beginWorker(const TInterruption& owner);

	/// one step of a long loop: polls now and then, throws EKerrowStopped
	void check()
	{
		if (--countdown == 0)
			poll();
	}
	/// one vertex or node more: the memory budget is looked at now and then;
	/// throws EKerrowOutOfMemory when it is reached
	void checkGrowth()
	{
		if (memoryLimit != 0 && --growthCountdown == 0)
			pollMemory();
	}
	/// looks at the flag and the clock now (and at the memory every few
	/// polls); throws EKerrowTimeout or EKerrowCancelled
	void poll();
	/// looks at the flag and the clock now, not at the memory (which is
	/// looked at as the DAG and the graphs grow); throws as poll() does
	void pollStop();

	/// what to say in an out-of-memory message while the budget is reached
	void setPhase(const char* what) noexcept { phase = what; }
	const char* getPhase() const noexcept { return phase; }
	/// the resident memory the running call may reach, in bytes; 0 for none
	std::size_t memoryBudgetBytes() const noexcept { return memoryLimit; }

private:
	/// steps between two polls: a tableau step takes microseconds, so a stop
	/// is seen within a millisecond or so
	static constexpr unsigned pollInterval = 256;
	/// polls (and growth steps) between two looks at the resident memory
	static constexpr unsigned memoryInterval = 16;
	static constexpr unsigned growthInterval = 1024;

	std::atomic<bool> cancelRequested{ false };
	std::atomic<bool> running{ false };
	/// the call a worker works for (beginWorker); null outside a worker
	const TInterruption* owner = nullptr;
	bool hasCallDeadline = false;
	bool hasFixedDeadline = false;
	Clock::time_point callDeadline;
	Clock::time_point fixedDeadline;
	unsigned countdown = pollInterval;
	unsigned memoryCountdown = memoryInterval;
	unsigned growthCountdown = growthInterval;
	/// bytes of resident memory allowed; 0 for no budget
	std::size_t memoryLimit = 0;
	unsigned long memoryLimitMiB = 0;
	const char* phase = "reasoning";

	void pollMemory();
};

/// the resident memory of the process in bytes, 0 when it cannot be read
std::size_t residentMemoryBytes() noexcept;

#endif
