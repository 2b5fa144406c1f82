// Statistics timers for the TBox, the testers, the classifier and the
// drivers. Times are reported in whole hundredths of a second, rounded down.
//
// Each timer reads one of two clocks, chosen by what it measures:
//  * the wall clock (a monotonic one: std::chrono::steady_clock) for what a
//    user waits for: loading, a whole reasoning run, preprocessing,
//    classification. Several kernels, or the workers of one classification,
//    run at once: the processor time of the process would add up all of
//    them, and a clock that can be set back could make a time negative.
//  * the processor time of the calling thread (CLOCK_THREAD_CPUTIME_ID) for
//    the work of one tester, which runs on one thread for the length of a
//    test: it leaves out the time the thread waits and what other threads
//    do meanwhile.
#ifndef KERROW_PROCTIMER_H
#define KERROW_PROCTIMER_H

#include <cstdint>

class TsProcTimer
{
public:
	enum class Clock
	{
		wall,		// monotonic wall clock
		threadCpu,	// processor time of the thread that reads it
	};

private:
	Clock clock;
	/// clock reading in nanoseconds at the last start
	std::uint64_t startTime = 0;
	/// seconds of all completed runs
	float resultTime = 0;
	bool started = false;

public:
	explicit TsProcTimer(Clock which = Clock::wall) : clock(which) {}

	/// starts the clock unless it runs already
	void start();
	/// adds the elapsed time of the current run, if any
	void stop();
	/// stopped and empty
	void reset();
	/// seconds since the last start
	float calcDelta() const;
	/// the current run while running, else the accumulated total, rounded
	/// down to hundredths
	operator float() const;

	bool isStarted() const { return started; }
	Clock getClock() const { return clock; }

	// the arithmetic, separate from the clock so it can be checked exactly
	/// seconds between two clock readings in nanoseconds; below a millisecond
	/// counts as 0, and so does a reading earlier than FROM
	static float ticksToSeconds(std::uint64_t from, std::uint64_t to);
	/// truncates to whole hundredths
	static float toHundredths(float seconds);
	/// the clock WHICH in nanoseconds
	static std::uint64_t readClock(Clock which);
};

/// runs a timer for the length of a scope, however the scope is left (a
/// stopped reasoning call leaves through an exception)
class TsTimerScope
{
	TsProcTimer& timer;

public:
	explicit TsTimerScope(TsProcTimer& t) : timer(t) { timer.start(); }
	~TsTimerScope() { timer.stop(); }
	TsTimerScope(const TsTimerScope&) = delete;
	TsTimerScope& operator=(const TsTimerScope&) = delete;
};

#endif
