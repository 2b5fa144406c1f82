#include "Interruption.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

EKerrowOutOfMemory::EKerrowOutOfMemory(const char* phase, bool canGoOn, unsigned long budgetMiB) noexcept
	: usable(canGoOn)
	, budget(budgetMiB)
{
	int used = std::snprintf(text, sizeof text, "Kerrow Kernel: out of memory while %s", phase);
	if (budgetMiB != 0 && used > 0 && static_cast<std::size_t>(used) < sizeof text)
		used += std::snprintf(text + used, sizeof text - used, " (the memory budget of %lu MiB is reached)", budgetMiB);
	if (!canGoOn && used > 0 && static_cast<std::size_t>(used) < sizeof text)
		std::snprintf(text + used, sizeof text - used, "; the knowledge base must be cleared");
}

std::size_t residentMemoryBytes() noexcept
{
	// /proc/self/statm: total and resident size in pages; read with plain
	// system calls, which allocate nothing
	const int fd = ::open("/proc/self/statm", O_RDONLY);
	if (fd < 0)
		return 0;
	char buffer[128];
	const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
	::close(fd);
	if (n <= 0)
		return 0;
	buffer[n] = '\0';
	char* end = nullptr;
	std::strtoull(buffer, &end, 10);
	const unsigned long long pages = std::strtoull(end, nullptr, 10);
	return static_cast<std::size_t>(pages) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void TInterruption::beginCall(unsigned long timeoutMs, unsigned long memoryMiB)
{
	// a cancel meant for an earlier call does not stop this one; the flag is
	// cleared before the call counts as running, so a signal handler that
	// finds no call running knows its cancel reaches nobody
	cancelRequested.store(false);
	running.store(true);
	hasCallDeadline = timeoutMs != 0;
	if (hasCallDeadline)
		callDeadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	memoryLimitMiB = memoryMiB;
	memoryLimit = static_cast<std::size_t>(memoryMiB) << 20;
	countdown = pollInterval;
	memoryCountdown = memoryInterval;
	growthCountdown = growthInterval;
	phase = "reasoning";
	if (hasFixedDeadline && Clock::now() >= fixedDeadline)
	{
		endCall();
		throw EKerrowTimeout();
	}
}

void TInterruption::beginWorker(const TInterruption& call)
{
	cancelRequested.store(false);
	owner = &call;
	hasCallDeadline = call.hasCallDeadline;
	callDeadline = call.callDeadline;
	hasFixedDeadline = call.hasFixedDeadline;
	fixedDeadline = call.fixedDeadline;
	memoryLimitMiB = call.memoryLimitMiB;
	memoryLimit = call.memoryLimit;
	countdown = pollInterval;
	memoryCountdown = memoryInterval;
	growthCountdown = growthInterval;
	phase = call.phase;
	// a worker polls its flags even outside a kernel call: the pool stops
	// it through them
	running.store(true);
}

void TInterruption::endCall() noexcept
{
	owner = nullptr;
	running.store(false);
	hasCallDeadline = false;
	memoryLimit = 0;
}

void TInterruption::pollStop()
{
	if (!running.load(std::memory_order_relaxed))
		return;	// a tester used outside a kernel call (unit tests)
	if (cancelRequested.load(std::memory_order_relaxed)
		|| (owner != nullptr && owner->cancelRequested.load(std::memory_order_relaxed)))
		throw EKerrowCancelled();
	if (hasCallDeadline || hasFixedDeadline)
	{
		const Clock::time_point now = Clock::now();
		if ((hasCallDeadline && now >= callDeadline) || (hasFixedDeadline && now >= fixedDeadline))
			throw EKerrowTimeout();
	}
}

void TInterruption::poll()
{
	countdown = pollInterval;
	if (!running.load(std::memory_order_relaxed))
		return;
	pollStop();
	if (memoryLimit != 0 && --memoryCountdown == 0)
	{
		memoryCountdown = memoryInterval;
		pollMemory();
	}
}

void TInterruption::pollMemory()
{
	growthCountdown = growthInterval;
	if (!running.load(std::memory_order_relaxed) || memoryLimit == 0)
		return;
	if (residentMemoryBytes() <= memoryLimit)
		return;
	// the budget applies to the rest of this call only once: the handler
	// that gives up must not run into it again while it cleans up
	memoryLimit = 0;
	throw EKerrowOutOfMemory(phase, true, memoryLimitMiB);
}
