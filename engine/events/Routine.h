#pragma once

#include "support/Coroutine.h"
#include "support/Recycling.h"

#include <memory>
#include <span>
#include <vector>

namespace Vesk::Utils {

/// A running routine, as whoever started it sees it.
class IRoutine {
public:
    virtual ~IRoutine() = default;

    /// True once it has finished or was stopped.
    [[nodiscard]] virtual bool IsDone() const = 0;
    /// Ends it with everything nested in it. One that is executing runs on to its next pause first.
    virtual void Stop() = 0;
    virtual void Update() = 0;
};

/// Runs a coroutine one stretch per update. A yielded coroutine starts nested in the same update, and its parent goes
/// on in the update in which it ends. A `WaitUntil` is asked at each later update, and the routine goes on in the first
/// one in which it holds; until then it is not resumed, which spares a routine that waits the cost of its step. Any
/// other yield waits for the next update. An exception from a step or a condition is logged, and ends the routine.
class Routine final : public IRoutine {
public:
    /// Runs the first stretch at once.
    explicit Routine(Support::Coroutine coroutine);

    [[nodiscard]] bool IsDone() const override { return m_isStopped || m_stack.empty(); }
    void Stop() override;
    void Update() override;

private:
    /// Runs on to the next wait.
    void Resume();
    const Support::Yield* Step(const Support::Coroutine& coroutine);
    /// Whether the routine may go on, or must wait for the condition that the running coroutine paused with.
    bool IsDue();
    /// Those around the coroutine that runs now, whose frames a step or a condition of that one may use.
    [[nodiscard]] std::span<const Support::Coroutine> Parents() const;

    /// The coroutine that runs now is last, after its parents.
    std::vector<Support::Coroutine, Support::RecyclingAllocator<Support::Coroutine>> m_stack;
    /// What the running coroutine paused with, while that is a condition. It lives in the coroutine's frame, and so is
    /// asked only while that coroutine is not done: a stop clears it, and one through another handle or the death of
    /// the owner ends the coroutine first.
    const Support::WaitUntil* m_waitingFor = nullptr;
    bool m_isStepping = false;
    bool m_isStopped = false;
};

/// Starts a routine in recycled memory, as a board starts hundreds of short ones in each move.
[[nodiscard]] std::shared_ptr<Routine> MakeRoutine(Support::Coroutine coroutine);

class IRoutineRunner {
public:
    virtual ~IRoutineRunner() = default;

    /// Counts a finished routine until the next update removes it.
    [[nodiscard]] virtual int Count() const = 0;
    virtual void RunRoutine(std::shared_ptr<IRoutine> routine) = 0;
    virtual void Update() = 0;
};

/// Advances each routine once per update: those queued since the last update first, in their order, then the earlier
/// batches from the newest to the oldest. The timing of the game rests on this order.
class RoutineRunner final : public IRoutineRunner {
public:
    [[nodiscard]] int Count() const override;
    void RunRoutine(std::shared_ptr<IRoutine> routine) override;
    void Update() override;

    /// May be called from inside a routine.
    void StopAll();

private:
    /// Holds null where a finished routine was released during this update.
    std::vector<std::shared_ptr<IRoutine>> m_routines;
    std::vector<std::shared_ptr<IRoutine>> m_delayedRoutines;
    std::size_t m_dropped = 0;
};

// Both waits count down inside their condition, and so rest on a runner that asks it once in each update, as `Routine`
// does. A runner that steps on past a condition without asking it would end them at once.

/// `co_yield` it to wait for frame time. The delta of the yielding frame counts, but the wait is at least one update.
[[nodiscard]] Support::Coroutine WaitForTime(float seconds);

/// `co_yield` it to wait for logic time: each update counts as one logic step, the yielding one included, so the wait
/// ends a step early. It lasts at least one update.
[[nodiscard]] Support::Coroutine WaitForLogicTime(float seconds);

} // namespace Vesk::Utils
