// Processor-time timers (not wall clock) for the TBox, the testers, the
// classifier and the driver. Times are reported in whole hundredths of a
// second, rounded down.
#ifndef KERROW_PROCTIMER_H
#define KERROW_PROCTIMER_H

#include <cstdint>

class TsProcTimer
{
	/// processor clock reading at the last start
	uint32_t startTime = 0;
	/// seconds of all completed runs
	float resultTime = 0;
	bool started = false;

public:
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

	// the arithmetic, separate from the clock so it can be checked exactly
	/// seconds between two clock readings (32-bit wrap-around safe); below a
	/// millisecond counts as 0
	static float ticksToSeconds(uint32_t from, uint32_t to);
	/// truncates to whole hundredths
	static float toHundredths(float seconds);
	/// the processor clock, cut to 32 bits
	static uint32_t readClock();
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
