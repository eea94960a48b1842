/*
 * Runs a list of queued tasks as one batch, shared between the workers and the thread that calls
 * Execute. Threads claim tasks through an atomic counter, while the mutex guards the batch state
 * and the first failure. The task list itself has no lock, so it must not change while a batch
 * runs.
 */
#include "multiplayer/physics/util/ThreadManager.h"

#include <algorithm>
#include <utility>

namespace Rigid {

ThreadManager::ThreadManager()
    : m_threadCount(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) * ThreadsPerProcessor) {}

ThreadManager::~ThreadManager() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_batchOpened.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void ThreadManager::AddTask(std::function<void()> task) {
    m_tasks.push_back(std::move(task));
}

void ThreadManager::Execute() {
    if (m_tasks.empty()) {
        return;
    }
    while (std::ssize(m_threads) < m_threadCount) {
        m_threads.emplace_back(&ThreadManager::Work, this);
    }

    std::unique_lock lock(m_mutex);
    m_nextTask = 0;
    m_batchIsOpen = true;
    ++m_batch;
    lock.unlock();
    m_batchOpened.notify_all();

    PumpTasks();

    lock.lock();
    // Closed before the wait, so that no further worker can join. Those already counted as busy
    // must finish before the list is cleared.
    m_batchIsOpen = false;
    m_workersIdle.wait(lock, [this] { return m_busyWorkers == 0; });
    m_tasks.clear();
    if (m_failure) {
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    }
}

void ThreadManager::Work() {
    std::uint64_t lastBatch = 0;
    std::unique_lock lock(m_mutex);
    while (true) {
        // Comparing batch numbers keeps a worker from entering a batch that it has already pumped.
        m_batchOpened.wait(lock, [&] { return m_stopping || (m_batchIsOpen && m_batch != lastBatch); });
        if (m_stopping) {
            return;
        }
        lastBatch = m_batch;
        ++m_busyWorkers;
        lock.unlock();
        PumpTasks();
        lock.lock();
        if (--m_busyWorkers == 0) {
            m_workersIdle.notify_one();
        }
    }
}

void ThreadManager::PumpTasks() {
    // Each index goes to one thread. Three tasks and two threads leave the counter at 5, since
    // both overshoot once.
    for (std::size_t index = m_nextTask++; index < m_tasks.size(); index = m_nextTask++) {
        try {
            m_tasks[index]();
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            if (!m_failure) {
                m_failure = std::current_exception();
            }
        }
    }
}

} // namespace Rigid
