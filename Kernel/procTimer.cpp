/*
 * Measures elapsed time as the difference of two nanosecond readings of the timer's clock: start
 * keeps the first, and stop adds the difference, in seconds, to a running total. With the thread
 * clock, start and stop must run on the same thread, since each thread has its own count.
 */
#include "procTimer.h"

#include <chrono>
#include <ctime>

std::uint64_t TsProcTimer::readClock(Clock which)
{
	if (which == Clock::threadCpu)
	{
		timespec now{};
		// the thread's own processor clock exists on every Linux; should it
		// fail, the timer shows 0 rather than a wrong time
		if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
			return 0;
		return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
	}
	const auto since = std::chrono::steady_clock::now().time_since_epoch();
	return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

float TsProcTimer::ticksToSeconds(std::uint64_t from, std::uint64_t to)
{
	if (to <= from)
		return 0.0f;
	const double seconds = static_cast<double>(to - from) / 1e9;
	return seconds < 0.001 ? 0.0f : static_cast<float>(seconds);
}

float TsProcTimer::toHundredths(float seconds)
{
	// The cast cuts toward zero, so 1.239 becomes 123 and then 1.23; the argument must not be
	// negative.
	return static_cast<float>(static_cast<unsigned int>(seconds * 100)) / 100;
}

void TsProcTimer::start()
{
	if (started)
		return;
	startTime = readClock(clock);
	started = true;
}

void TsProcTimer::stop()
{
	if (!started)
		return;
	started = false;
	resultTime += calcDelta();
}

void TsProcTimer::reset()
{
	startTime = 0;
	resultTime = 0;
	started = false;
}

float TsProcTimer::calcDelta() const
{
	return ticksToSeconds(startTime, readClock(clock));
}

TsProcTimer::operator float() const
{
	return toHundredths(started ? calcDelta() : resultTime);
}
