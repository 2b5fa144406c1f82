/*
 * Helper threads sleep on jobReady until start() publishes a job under the lock and raises
 * generation; then they and the calling thread run the same work() loop. Each helper signs off by
 * lowering busyHelpers, and start() returns or rethrows once that count is back at zero, so the
 * caller's task and stop objects outlive their last use.
 */
#include "ThreadPool.h"

ThreadPool::ThreadPool(unsigned n)
{
	// Starts at 1 because the calling thread is worker 0: n = 4 starts helpers 1, 2 and 3, while 0
	// or 1 starts none.
	for (unsigned i = 1; i < n; ++i)
		helpers.emplace_back([this, i] { helperLoop(i); });
}

ThreadPool::~ThreadPool()
{
	{
		std::lock_guard<std::mutex> guard(lock);
		shuttingDown = true;
	}
	jobReady.notify_all();
	for (std::thread& t : helpers)
		t.join();
}

unsigned ThreadPool::workersFor(int threadsOption)
{
	if (threadsOption > 0)
		return static_cast<unsigned>(threadsOption);
	if (threadsOption < 0)	// no count of threads: the calling thread alone
		return 1;
	const unsigned cores = std::thread::hardware_concurrency();
	return cores == 0 ? 1 : cores;
}

void ThreadPool::helperLoop(unsigned worker)
{
	unsigned long seen = 0;
	for (;;)
	{
		{
			std::unique_lock<std::mutex> guard(lock);
			jobReady.wait(guard, [&] { return shuttingDown || generation != seen; });
			if (shuttingDown)
				return;
			seen = generation;
		}
		work(worker);
		{
			std::lock_guard<std::mutex> guard(lock);
			--busyHelpers;
		}
		jobDone.notify_one();
	}
}

void ThreadPool::work(unsigned worker)
{
	for (;;)
	{
		if (failed.load(std::memory_order_acquire))
			return;
		// Relaxed order is enough: the add only has to hand out distinct numbers, and the job's
		// fields were published by the lock.
		const std::size_t i = eachOnce ? worker : nextIndex.fetch_add(1, std::memory_order_relaxed);
		if (i >= jobSize)
			return;
		try
		{
			(*currentTask)(worker, i);
			if (eachOnce)
				return;
		}
		catch (...)
		{
			bool first = false;
			{
				std::lock_guard<std::mutex> guard(lock);
				if (!failed.load())
				{
					firstError = std::current_exception();
					failed.store(true, std::memory_order_release);
					first = true;
				}
			}
			if (first && currentStop != nullptr && *currentStop)
				(*currentStop)();
			return;
		}
	}
}

void ThreadPool::run(std::size_t n, const Task& task, const Stop& stop)
{
	start(n, task, stop, false);
}

void ThreadPool::runOnEach(const Task& task, const Stop& stop)
{
	start(size(), task, stop, true);
}

void ThreadPool::start(std::size_t n, const Task& task, const Stop& stop, bool once)
{
	{
		std::lock_guard<std::mutex> guard(lock);
		eachOnce = once;
		currentTask = &task;
		currentStop = &stop;
		jobSize = n;
		nextIndex.store(0);
		failed.store(false);
		firstError = nullptr;
		// Counts every helper, even when n is smaller: each must wake and leave this job before
		// the next may overwrite its fields.
		busyHelpers = static_cast<unsigned>(helpers.size());
		++generation;
	}
	jobReady.notify_all();
	work(0);
	std::exception_ptr error;
	{
		std::unique_lock<std::mutex> guard(lock);
		jobDone.wait(guard, [&] { return busyHelpers == 0; });
		error = firstError;
		firstError = nullptr;
		currentTask = nullptr;
		currentStop = nullptr;
	}
	if (error)
		std::rethrow_exception(error);
}
