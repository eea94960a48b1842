#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Rigid {

/// Runs batches of tasks on worker threads and on the calling thread. The workers start with the first batch.
class ThreadManager {
public:
    static constexpr int ThreadsPerProcessor = 1;

    ThreadManager();
    ~ThreadManager();

    [[nodiscard]] int ThreadCount() const { return m_threadCount; }

    void AddTask(std::function<void()> task);

    /// Returns once every task has run, and then rethrows the first exception that one of them threw.
    void Execute();

private:
    void Work();
    void PumpTasks();

    const int m_threadCount;
    std::vector<std::function<void()>> m_tasks;
    std::atomic<std::size_t> m_nextTask = 0;

    std::mutex m_mutex;
    std::condition_variable m_batchOpened;
    std::condition_variable m_workersIdle;
    std::uint64_t m_batch = 0;
    /// A worker that wakes too late for a batch stays out of it, so nobody waits for a thread that has no core.
    bool m_batchIsOpen = false;
    int m_busyWorkers = 0;
    bool m_stopping = false;
    std::exception_ptr m_failure;

    std::vector<std::thread> m_threads;
};

} // namespace Rigid
