#pragma once

#include "support/Object.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace Support {

class Coroutine;

/// Go on at the runner's next update. `co_yield {};` means the same.
struct NextFrame {};

/// Go on after this frame has been drawn.
struct WaitForEndOfFrame {};

/// Go on after this much scaled game time.
struct WaitForSeconds {
    float seconds;
};

/// Go on after this much real time, whatever the time scale.
struct WaitForRealSeconds {
    float seconds;
};

/// Go on at the first update in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
};

/// What a routine pauses with. A `Coroutine` is run nested. Each runner says which of the others it understands.
using Yield = std::variant<NextFrame, Coroutine, WaitForEndOfFrame, WaitForSeconds, WaitForRealSeconds, WaitUntil>;

/// A resumable routine: a function that returns this and uses `co_yield`. Nothing of it runs until a runner steps it.
/// Copies are handles to the same run. Take parameters by value, and never write one as a capturing lambda.
///
/// A member routine of an `Object` (or a free one whose first parameter is a reference to one) ends unresumed when that
/// object is destroyed, and pins a shared one during each step.
class Coroutine {
public:
    class promise_type;

    /// A routine that has already ended.
    Coroutine() = default;
    Coroutine(const Coroutine& other) noexcept;
    Coroutine(Coroutine&& other) noexcept : m_state(std::exchange(other.m_state, nullptr)) {}
    Coroutine& operator=(const Coroutine& other) noexcept;
    Coroutine& operator=(Coroutine&& other) noexcept;
    // Most handles that die were moved from, and cost no call.
    ~Coroutine() {
        if (m_state != nullptr) {
            Drop();
        }
    }

    /// Runs on to the next pause. False when the routine has ended; an exception ends it and is passed on.
    bool Step() const;
    /// Steps a routine through a handle that the caller keeps through the step, as a runner's own stack does, and
    /// returns what `Current` would then: what it paused with, or null once it has ended.
    const Yield* Advance() const;
    /// What the last step paused with.
    [[nodiscard]] const Yield& Current() const;
    /// Asks a condition that the routine paused with, which lives in its frame. The frame is kept through the call as
    /// through a step: a stop from inside the condition destroys it afterwards. True when the condition holds or the
    /// routine has ended, so that a runner goes on with it.
    [[nodiscard]] bool Ask(const WaitUntil& until) const;
    /// Ends the routine and destroys its locals. One that is executing runs on to its next pause first.
    void Stop() const;

    [[nodiscard]] bool IsDone() const;
    explicit operator bool() const { return m_state != nullptr; }
    bool operator==(const Coroutine& other) const { return m_state == other.m_state; }

private:
    /// Shared by the handles of one run. It sits in front of the frame, in the same allocation, and outlives the frame
    /// for as long as a handle is left.
    struct State;

    explicit Coroutine(std::coroutine_handle<promise_type> frame);

    /// Gives up this handle of a run, and the run with its last handle.
    void Drop() noexcept;

    State* m_state = nullptr;
};

class Coroutine::promise_type {
public:
    promise_type() = default;

    template <class Self, class... Args>
        requires std::is_convertible_v<Self*, const Object*>
    explicit promise_type(Self& self, Args&...) : m_owner(std::addressof(self)), m_ownerLife(m_owner->Watch()) {}

    /// Each run takes one recycled block, for its frame and its state together.
    static void* operator new(std::size_t frameSize);
    static void operator delete(void* frame, std::size_t frameSize) noexcept;

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    /// A bare `co_yield {}` is a `NextFrame`, the most common pause, which needs no visit of the variant when the
    /// last one was the same.
    template <class Value = NextFrame>
    std::suspend_always yield_value(Value&& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<Value>, NextFrame>) {
            if (!std::holds_alternative<NextFrame>(m_current)) {
                m_current = NextFrame();
            }
        } else {
            m_current = std::forward<Value>(value);
        }
        return {};
    }
    void return_void() {}
    void unhandled_exception() { m_exception = std::current_exception(); }

private:
    friend class Coroutine;

    const Object* m_owner = nullptr;
    LifeWatch m_ownerLife;
    Yield m_current;
    std::exception_ptr m_exception;
};

} // namespace Support
