#pragma once

#include "support/Object.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <span>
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

    /// Runs `work`, which steps a nested routine or asks its condition, with the frames of the routines around it kept
    /// as through a step of their own, since the nested one runs for them and may use their locals: a stop of one of
    /// them from inside destroys its frame once `work` is done. `parents` runs from the outermost inwards.
    template <class Work>
    static decltype(auto) Keeping(std::span<const Coroutine> parents, Work&& work);

    /// What the innermost of `nested` paused with, for a routine that steps `nested` itself to pause with in its turn.
    /// A condition is passed on asked through the routine that it belongs to, with the frames of `nested` kept as a
    /// runner keeps those of its own stack, since the runner that asks it keeps only the frames of the routine that
    /// passes it on and of those around that one. `nested` runs from the outermost inwards; it must stay where it is,
    /// in the frame or the owner of the routine that passes the wait on, for as long as that routine waits. Once the
    /// innermost routine has ended, or another has taken its place, the condition holds without being asked.
    [[nodiscard]] static Yield Relay(std::span<const Coroutine> nested);

    [[nodiscard]] bool IsDone() const;
    explicit operator bool() const { return m_state != nullptr; }
    bool operator==(const Coroutine& other) const { return m_state == other.m_state; }

private:
    /// Shared by the handles of one run. It sits in front of the frame, in the same allocation, and outlives the frame
    /// for as long as a handle is left.
    struct State;

    /// Marks a routine as running while it lives, and destroys its frame afterwards if it was stopped meanwhile.
    class Hold;

    explicit Coroutine(std::coroutine_handle<promise_type> frame);

    /// Gives up this handle of a run, and the run with its last handle.
    void Drop() noexcept;

    State* m_state = nullptr;
};

class Coroutine::Hold {
public:
    explicit Hold(const Coroutine& routine);
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();

private:
    /// Keeps the state, whatever becomes of the handle that was held.
    Coroutine m_routine;
    bool m_marked = false;
};

template <class Work>
decltype(auto) Coroutine::Keeping(std::span<const Coroutine> parents, Work&& work) {
    if (parents.empty()) {
        return work();
    }
    const Hold hold(parents.front());
    return Keeping(parents.subspan(1), work);
}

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
