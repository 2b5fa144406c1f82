#include "procTimer.h"

#include <ctime>

uint32_t TsProcTimer::readClock()
{
	return static_cast<uint32_t>(std::clock());
}

float TsProcTimer::ticksToSeconds(uint32_t from, uint32_t to)
{
	const uint32_t ticks = to - from;	// unsigned: a wrapped clock still subtracts right
	const float seconds = static_cast<float>(ticks) / static_cast<float>(CLOCKS_PER_SEC);
	return seconds < 0.001f ? 0.0f : seconds;
}

float TsProcTimer::toHundredths(float seconds)
{
	return static_cast<float>(static_cast<unsigned int>(seconds * 100)) / 100;
}

void TsProcTimer::start()
{
	if (started)
		return;
	startTime = readClock();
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
	return ticksToSeconds(startTime, readClock());
}

TsProcTimer::operator float() const
{
	return toHundredths(started ? calcDelta() : resultTime);
}
