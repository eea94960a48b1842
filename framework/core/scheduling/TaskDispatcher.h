#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvane::Threading {

/// Work for another thread, and what to do on the main thread afterwards.
class Task {
public:
    explicit Task(std::function<void()> work, std::function<void()> completion = {})
        : m_work(std::move(work)), m_completion(std::move(completion)) {}

    void Run() const { m_work(); }
    void OnFinished() const;
    /// Work that is still queued never runs. Work under way runs on, but gets no completion.
    void Cancel() { m_isCancelled = true; }
    [[nodiscard]] bool IsCancelled() const { return m_isCancelled; }

private:
    std::function<void()> m_work;
    std::function<void()> m_completion;
    std::atomic<bool> m_isCancelled = false;
};

/// Runs a bounded number of tasks at a time on threads of its own, in the order of dispatch.
class TaskDispatcher {
public:
    explicit TaskDispatcher(int maxSimultaneousTasks = 1) : m_maxSimultaneousTasks(maxSimultaneousTasks) {}
    /// Drops the queued tasks and waits for the running ones.
    ~TaskDispatcher();

    void Dispatch(std::shared_ptr<Task> task);
    /// Runs the completions of the work that has ended, and logs what that work threw. When a completion throws, the
    /// later ones wait for the next call.
    void Update();

private:
    struct Finished {
        std::shared_ptr<Task> task;
        std::exception_ptr failure;
    };

    void Work();
    std::shared_ptr<Task> WaitForTask();
    void Finish(Finished finished);
    void Deliver(const Finished& finished);

    const int m_maxSimultaneousTasks;
    std::vector<std::thread> m_workers;

    /// Guards everything down to the completed tasks.
    std::mutex m_mutex;
    std::condition_variable m_taskReady;
    /// Tasks that have a place, and which a worker is about to take.
    std::deque<std::shared_ptr<Task>> m_startingTasks;
    std::deque<std::shared_ptr<Task>> m_pendingTasks;
    int m_numRunningTasks = 0;
    bool m_stopping = false;
    std::deque<Finished> m_completedTasks;

    std::atomic<int> m_numCompletedTasks = 0;
};

} // namespace Orvane::Threading
