// The levelled log and the process timers. The log is process-wide, so the
// tests that need it closed come first.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "configure.h"
#include "logging.h"
#include "procTimer.h"

namespace {

std::string fileText(const std::string& path)
{
	std::ifstream in(path);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

int loadText(Configuration& conf, const std::string& text)
{
	std::istringstream in(text);
	return conf.Load(in);
}

} // namespace

TEST(Logger, FailuresLeaveTheLogClosed)
{
	LL_WRITE(0, "lost");	// before initialisation: nowhere to go, and no crash
	EXPECT_FALSE(LL.is_open());

	LeveLogger logger;
	EXPECT_TRUE(logger.initLogger(3, testing::TempDir() + "no/such/dir/reasoning.log"));
	EXPECT_EQ(logger.getAllowedLevel(), 0u);

	Configuration conf;
	ASSERT_EQ(loadText(conf, "[LeveLogger]\nallowedLevel = 4\n[Other]\nfile = x.log\n"), 0);
	EXPECT_TRUE(logger.initLogger(conf));	// no "file" key in its section
	Configuration none;
	ASSERT_EQ(loadText(none, "[Tuning]\nfile = x.log\n"), 0);
	EXPECT_TRUE(logger.initLogger(none));	// no section at all
	EXPECT_FALSE(LL.is_open());
	EXPECT_EQ(logger.getAllowedLevel(), 0u);
}

TEST(Logger, OpensWithItsLevel)
{
	const std::string path = testing::TempDir() + "kerrow_test_reasoning.log";
	{
		std::ofstream old(path);
		old << "old contents\n";
	}
	ASSERT_FALSE(LLM.initLogger(2, path));
	EXPECT_EQ(LLM.getAllowedLevel(), 2u);
	LL_WRITE(2, "level two " << 2 << "\n");
	LL_WRITE(3, "level three\n");
	LL.flush();
	EXPECT_EQ(fileText(path), "Init allowedLevel = 2\nlevel two 2\n");

	// from a configuration; allowedLevel absent means 0
	Configuration conf;
	ASSERT_EQ(loadText(conf, "[LeveLogger]\n file = " + path + "\n"), 0);
	ASSERT_FALSE(LLM.initLogger(conf));
	EXPECT_EQ(LLM.getAllowedLevel(), 0u);
	LL_WRITE(1, "hidden\n");
	LL.flush();
	EXPECT_EQ(fileText(path), "Init allowedLevel = 0\n");

	Configuration five;
	ASSERT_EQ(loadText(five, "[LeveLogger]\nallowedLevel = 5\nfile = " + path + "\n"), 0);
	ASSERT_FALSE(LLM.initLogger(five));
	EXPECT_EQ(LLM.getAllowedLevel(), 5u);
	LL.close();
	EXPECT_EQ(fileText(path), "Init allowedLevel = 5\n");
	std::remove(path.c_str());
}

TEST(Timer, Arithmetic)
{
	struct Case { std::uint64_t from, to; float seconds; };
	const Case table[] = {
		{ 100, 100, 0.0f },				// unchanged clock
		{ 100, 999999, 0.0f },			// below a millisecond
		{ 0, 1000000, 0.001f },
		{ 0, 1239000000, 1.239f },
		{ 5000000000u, 7000000000u, 2.0f },	// beyond 32 bits of nanoseconds
		{ 2000000000u, 1000000000u, 0.0f },	// a reading before the start is no time
	};
	for (const Case& c : table)
		EXPECT_FLOAT_EQ(TsProcTimer::ticksToSeconds(c.from, c.to), c.seconds) << c.from << " -> " << c.to;

	const std::pair<float, float> rounding[] = {
		{ 1.239f, 1.23f }, { 0.999f, 0.99f }, { 2.0f, 2.0f }, { 0.0f, 0.0f }, { 0.0099f, 0.0f },
	};
	for (auto [in, out] : rounding)
		EXPECT_FLOAT_EQ(TsProcTimer::toHundredths(in), out) << in;
}

namespace {

/// keeps the calling thread's processor busy for SECONDS of wall time
void burnProcessor(float seconds)
{
	TsProcTimer running(TsProcTimer::Clock::wall);
	running.start();
	volatile unsigned sink = 0;
	while (running.calcDelta() < seconds)
		for (int i = 0; i < 10000; ++i)
			sink = sink + i;
}

} // namespace

// the two clocks measure what they are meant to: the wall clock counts a
// sleep and another thread's work; a thread's processor clock counts neither.
// Bounds are generous: only the half that must be missing is asserted.
TEST(Timer, WallClockCountsWaitingThreadClockDoesNot)
{
	struct Case { const char* what; std::function<void()> meanwhile; };
	const Case table[] = {
		{ "sleeping", [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); } },
		{ "another thread working", [] { std::thread worker([] { burnProcessor(0.3f); }); worker.join(); } },
	};
	for (const Case& c : table)
	{
		TsProcTimer wall(TsProcTimer::Clock::wall), cpu(TsProcTimer::Clock::threadCpu);
		wall.start();
		cpu.start();
		c.meanwhile();
		cpu.stop();
		wall.stop();
		EXPECT_GE(float(wall), 0.29f) << c.what;
		EXPECT_LT(float(cpu), 0.15f) << c.what;
	}
}

TEST(Timer, ThreadClockCountsTheThreadsOwnWork)
{
	TsProcTimer cpu(TsProcTimer::Clock::threadCpu);
	cpu.start();
	burnProcessor(0.2f);
	cpu.stop();
	// on a loaded machine the thread may get less than all of its wall time
	EXPECT_GT(float(cpu), 0.02f);
	EXPECT_LE(float(cpu), 0.25f);
}

TEST(Timer, RunsAccumulateAndARunningTimerShowsItsRun)
{
	TsProcTimer t;
	EXPECT_FALSE(t.isStarted());
	EXPECT_EQ(float(t), 0.0f);
	t.start();
	t.stop();
	EXPECT_EQ(float(t), 0.0f);	// within one tick: nothing added

	auto burn = [](const TsProcTimer& timer, float seconds) {
		volatile unsigned sink = 0;
		while (timer.calcDelta() < seconds)
			for (int i = 0; i < 10000; ++i)
				sink = sink + i;
	};
	t.start();
	burn(t, 0.065f);
	t.stop();
	const float first = t;
	EXPECT_GE(first, 0.06f);
	EXPECT_FALSE(t.isStarted());

	t.start();
	EXPECT_TRUE(t.isStarted());
	t.start();	// already running: the start stays
	EXPECT_LT(float(t), first);	// only the current run
	burn(t, 0.025f);
	t.stop();
	EXPECT_GE(float(t), first + 0.01f);

	t.reset();
	EXPECT_EQ(float(t), 0.0f);
	EXPECT_FALSE(t.isStarted());
}
