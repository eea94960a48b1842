#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// What a lock guards and which functions need it held, in a form that Clang checks as it compiles
// (-Wthread-safety): a member read or written without its lock, or a helper called without the lock that it needs, is
// an error there. Other compilers take the marks as nothing.
#if defined(__clang__)
#define SUPPORT_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define SUPPORT_THREAD_ATTRIBUTE(x)
#endif

#define CAPABILITY(x) SUPPORT_THREAD_ATTRIBUTE(capability(x))
#define SCOPED_CAPABILITY SUPPORT_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(x) SUPPORT_THREAD_ATTRIBUTE(guarded_by(x))
#define REQUIRES(...) SUPPORT_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) SUPPORT_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASE(...) SUPPORT_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))

namespace Support {

/// A mutex whose holders the compiler can follow.
class CAPABILITY("mutex") Mutex {
public:
    void lock() ACQUIRE() { m_mutex.lock(); }
    void unlock() RELEASE() { m_mutex.unlock(); }

private:
    friend class MutexLock;
    std::mutex m_mutex;
};

/// Holds a `Mutex` for as long as it lives, unless it lets go of it meanwhile, and waits on a condition with it.
class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : m_lock(mutex.m_mutex) {}
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;
    ~MutexLock() RELEASE() {}

    void Unlock() RELEASE() { m_lock.unlock(); }
    void Lock() ACQUIRE() { m_lock.lock(); }

    /// Lets go of the mutex until `condition` is raised, and holds it again before it returns. Like any wait on a
    /// condition, it may return without a cause, so that the caller asks again what it waits for.
    void Wait(std::condition_variable& condition) { condition.wait(m_lock); }
    /// The same, giving up at `deadline`: false once it has come.
    bool WaitUntil(std::condition_variable& condition, std::chrono::steady_clock::time_point deadline) {
        return condition.wait_until(m_lock, deadline) == std::cv_status::no_timeout;
    }

private:
    std::unique_lock<std::mutex> m_lock;
};

} // namespace Support
