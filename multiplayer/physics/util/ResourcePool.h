#pragma once

#include <deque>
#include <mutex>
#include <vector>

namespace Rigid {

/// Lends reusable objects to any thread and never resets them. It owns them, so one that was given back stays readable.
template <class T>
class ResourcePool {
public:
    [[nodiscard]] T& GetNew() {
        const std::lock_guard lock(m_mutex);
        if (m_idle.empty()) {
            return m_storage.emplace_back();
        }
        T& object = *m_idle.back();
        m_idle.pop_back();
        return object;
    }

    void GiveBack(T& object) {
        const std::lock_guard lock(m_mutex);
        m_idle.push_back(&object);
    }

private:
    std::mutex m_mutex;
    std::deque<T> m_storage;
    std::vector<T*> m_idle;
};

/// An object of a pool, borrowed until the end of the scope.
template <class T>
class Borrowed {
public:
    explicit Borrowed(ResourcePool<T>& pool) : m_pool(pool), m_object(pool.GetNew()) {}
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    ~Borrowed() { m_pool.GiveBack(m_object); }

    T& operator*() const { return m_object; }
    T* operator->() const { return &m_object; }

private:
    ResourcePool<T>& m_pool;
    T& m_object;
};

} // namespace Rigid
