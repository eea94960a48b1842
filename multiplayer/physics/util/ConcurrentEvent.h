#pragma once

#include "support/Algorithms.h"
#include "support/Event.h"

#include <memory>
#include <mutex>

namespace Rigid {

/// A Support::Event that any thread may raise, add to or remove from at any time. Handlers run outside its lock.
/// A receiver or a subscription must still not be destroyed while another thread raises the event.
template <class... Args>
class ConcurrentEvent {
public:
    ConcurrentEvent() = default;
    ConcurrentEvent(const ConcurrentEvent&) = delete;

    template <class Receiver, class Method>
    void Add(Receiver* receiver, Method method) {
        const std::lock_guard lock(m_state->mutex);
        m_state->event.Add(receiver, method);
    }

    template <class Receiver, class Method>
    void Remove(Receiver* receiver, Method method) {
        const std::lock_guard lock(m_state->mutex);
        m_state->event.Remove(receiver, method);
    }

    Support::Subscription Subscribe(std::function<void(Args...)> function) {
        const std::lock_guard lock(m_state->mutex);
        return m_state->event.Subscribe(std::move(function));
    }

    [[nodiscard]] bool HasHandlers() const {
        const std::lock_guard lock(m_state->mutex);
        return m_state->event.HasHandlers();
    }

    void Raise(Args... args) const {
        const auto state = m_state;
        std::unique_lock lock(state->mutex);
        if (!state->event.HasHandlers()) {
            return;
        }
        Support::Event<Args...> snapshot = state->event;
        lock.unlock();
        // The event changes its list in place once no snapshot shares it, so the snapshot must die under the lock.
        const Support::ScopeExit relock([&] { lock.lock(); });
        snapshot.Raise(args...);
    }

private:
    struct State {
        std::mutex mutex;
        Support::Event<Args...> event;
    };

    /// Shared with the raises in progress, since a handler may destroy the event.
    const std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Rigid
