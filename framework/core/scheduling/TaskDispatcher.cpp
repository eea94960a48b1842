/*
 * Moves tasks through queues under one mutex: Dispatch gives a task a place or leaves it pending,
 * a worker runs it, and Finish puts it among the completed ones. Update, called on the main
 * thread, takes them from there and runs their completions. A place passes straight from a
 * finished task to the next pending one.
 */
#include "framework/core/scheduling/TaskDispatcher.h"

#include "host/Console.h"
#include "support/Algorithms.h"

namespace Orvane::Threading {
namespace {

template <class T>
T TakeFront(std::deque<T>& queue) {
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

void Task::OnFinished() const {
    if (m_completion && !m_isCancelled) {
        m_completion();
    }
}

TaskDispatcher::~TaskDispatcher() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_taskReady.notify_all();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

void TaskDispatcher::Dispatch(std::shared_ptr<Task> task) {
    const std::lock_guard lock(m_mutex);
    if (m_numRunningTasks >= m_maxSimultaneousTasks) {
        m_pendingTasks.push_back(std::move(task));
        return;
    }
    m_startingTasks.push_back(std::move(task));
    // A thread is added only when the running tasks outnumber the threads. The first task makes 1
    // > 0 and starts one; a task dispatched after that has finished makes 1 > 1 and reuses it.
    if (++m_numRunningTasks > Support::Count(m_workers)) {
        m_workers.emplace_back(&TaskDispatcher::Work, this);
    }
    m_taskReady.notify_one();
}

void TaskDispatcher::Update() {
    // The count is read once, so work that ends during this call waits for the next. It is also
    // tested each time round, since a completion may call Update itself and empty the queue.
    for (int left = m_numCompletedTasks; left > 0 && m_numCompletedTasks > 0; --left) {
        std::unique_lock lock(m_mutex);
        const Finished finished = TakeFront(m_completedTasks);
        --m_numCompletedTasks;
        // A completion may call Dispatch, which takes the same mutex, so the lock has to go first.
        lock.unlock();
        Deliver(finished);
    }
}

void TaskDispatcher::Deliver(const Finished& finished) {
    if (finished.failure) {
        Host::LogExceptions("TaskDispatcher", [&] { std::rethrow_exception(finished.failure); });
    }
    finished.task->OnFinished();
}

void TaskDispatcher::Work() {
    while (std::shared_ptr<Task> task = WaitForTask()) {
        std::exception_ptr failure;
        try {
            task->Run();
        } catch (...) {
            failure = std::current_exception();
        }
        // Even a task without a completion goes back, so that what it captured is destroyed on the main thread.
        Finish({std::move(task), std::move(failure)});
    }
}

std::shared_ptr<Task> TaskDispatcher::WaitForTask() {
    std::unique_lock lock(m_mutex);
    m_taskReady.wait(lock, [this] { return m_stopping || !m_startingTasks.empty(); });
    return !m_startingTasks.empty() ? TakeFront(m_startingTasks) : nullptr;
}

void TaskDispatcher::Finish(Finished finished) {
    const std::lock_guard lock(m_mutex);
    m_completedTasks.push_back(std::move(finished));
    while (!m_pendingTasks.empty() && m_pendingTasks.front()->IsCancelled()) {
        m_completedTasks.push_back({TakeFront(m_pendingTasks), nullptr});
    }
    m_numCompletedTasks = Support::Count(m_completedTasks);

    // When a pending task takes over the place, the running count stays as it is. Nobody is
    // notified, because this worker goes on to WaitForTask and finds the queue filled.
    if (m_pendingTasks.empty() || m_stopping) {
        --m_numRunningTasks;
    } else {
        m_startingTasks.push_back(TakeFront(m_pendingTasks));
    }
}

} // namespace Orvane::Threading
