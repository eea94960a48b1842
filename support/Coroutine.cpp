#include "support/Coroutine.h"

#include "support/Exceptions.h"

#include <utility>

namespace Support {

struct Coroutine::State {
    std::coroutine_handle<promise_type> frame;
    bool running = false;
    bool done = false;

    ~State() { Release(); }

    [[nodiscard]] bool IsOrphaned() const {
        const promise_type& promise = frame.promise();
        return promise.m_owner != nullptr && !promise.m_ownerLife.IsAlive();
    }

    void Release() {
        done = true;
        if (const auto released = std::exchange(frame, nullptr)) {
            released.destroy();
        }
    }
};

Coroutine::Coroutine(std::coroutine_handle<promise_type> frame) : m_state(std::make_shared<State>()) {
    m_state->frame = frame;
}

bool Coroutine::Step() const {
    // The routine may drop the very handle through which it is stepped.
    const std::shared_ptr<State> state = m_state;
    if (!state || state->done) {
        return false;
    }
    if (state->running) {
        throw InvalidOperationException("A routine cannot step itself.");
    }
    if (state->IsOrphaned()) {
        state->Release();
        return false;
    }

    const promise_type& promise = state->frame.promise();
    auto pin = promise.m_owner != nullptr ? promise.m_owner->Pin() : nullptr;
    state->running = true;
    state->frame.resume();
    state->running = false;
    if (!state->done && !state->frame.done()) {
        // The owner's destructor may stop the routine.
        pin.reset();
        return !state->done;
    }

    const std::exception_ptr exception = promise.m_exception;
    state->Release();
    if (exception) {
        std::rethrow_exception(exception);
    }
    return false;
}

const Yield& Coroutine::Current() const {
    static const Yield nothing;
    return IsDone() ? nothing : m_state->frame.promise().m_current;
}

void Coroutine::Stop() const {
    if (const std::shared_ptr<State> state = m_state) {
        state->done = true;
        if (!state->running) {
            state->Release();
        }
    }
}

bool Coroutine::IsDone() const {
    return !m_state || m_state->done || m_state->IsOrphaned();
}

std::suspend_always Coroutine::promise_type::yield_value(Yield value) {
    m_current = std::move(value);
    return {};
}

} // namespace Support
