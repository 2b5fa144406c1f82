// A fixed set of threads that run one indexed job at a time: run(n, task)
// calls task(worker, i) for every i below n, spread over the pool's helper
// threads and the calling thread (always worker 0), and returns when every
// call has returned. Workers take the next index from one atomic counter, so
// a slow task never holds up the others.
//
// A task that throws stops the job: no index is handed out after it, the
// pool calls the job's stop function once (so that tasks already running can
// give up promptly, say by cancelling their testers), waits for the running
// tasks and rethrows the first exception on the calling thread. The pool is
// usable again afterwards.
#ifndef KERROW_THREADPOOL_H
#define KERROW_THREADPOOL_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ThreadPool
{
public:
	using Task = std::function<void(unsigned worker, std::size_t index)>;
	using Stop = std::function<void()>;

	/// a pool of N workers: the calling thread and N - 1 helper threads
	explicit ThreadPool(unsigned n);
	~ThreadPool();
	ThreadPool(const ThreadPool&) = delete;
	ThreadPool& operator=(const ThreadPool&) = delete;

	/// the number of workers, the calling thread included
	unsigned size() const { return static_cast<unsigned>(helpers.size()) + 1; }

	/// TASK(worker, i) for every i < N; STOP (may be empty) runs once, on
	/// the thread of the first task that throws. One job at a time, from
	/// one thread.
	void run(std::size_t n, const Task& task, const Stop& stop = Stop());

	/// TASK(worker, worker) once on every worker, the calling thread as
	/// worker 0; a throw stops the job as in run
	void runOnEach(const Task& task, const Stop& stop = Stop());

	/// the number of workers a `threads` option asks for: 0 means every
	/// core, a negative count the calling thread alone
	static unsigned workersFor(int threadsOption);

private:
	std::vector<std::thread> helpers;
	std::mutex lock;
	/// wakes helpers for a new job (or shutdown)
	std::condition_variable jobReady;
	/// wakes the caller when the last helper left the job
	std::condition_variable jobDone;
	/// counts jobs, so a helper sees each one once
	unsigned long generation = 0;
	bool shuttingDown = false;
	/// helpers still working on the current job
	unsigned busyHelpers = 0;

	// the current job; set under the lock before the helpers wake
	const Task* currentTask = nullptr;
	const Stop* currentStop = nullptr;
	std::size_t jobSize = 0;
	std::atomic<std::size_t> nextIndex{0};
	std::atomic<bool> failed{false};
	/// runOnEach: each worker takes its own index once, not the next one
	bool eachOnce = false;
	std::exception_ptr firstError;

	/// the life of helper WORKER (1 and up): one job after another
	void helperLoop(unsigned worker);
	/// runs a job: indices from the counter, or (ONCE) each worker its own
	void start(std::size_t n, const Task& task, const Stop& stop, bool once);
	/// takes indices of the current job until none is left or it failed
	void work(unsigned worker);
};

#endif
