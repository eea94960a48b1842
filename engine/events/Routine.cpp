#include "engine/events/Routine.h"

#include "host/Console.h"
#include "support/Algorithms.h"

#include <iterator>

namespace Vesk::Utils {

Routine::Routine(Support::Coroutine coroutine) {
    // Most routines nest a few others, and this spares the stack its regrowth.
    m_stack.reserve(4);
    m_stack.push_back(std::move(coroutine));
    Update();
}

void Routine::Stop() {
    m_isStopped = true;
    m_waitingFor = nullptr;
    // The coroutine that is executing may still use its parents' locals.
    if (m_isStepping) {
        return;
    }
    const auto stack = std::exchange(m_stack, {});
    for (auto coroutine = stack.rbegin(); coroutine != stack.rend(); ++coroutine) {
        coroutine->Stop();
    }
}

const Support::Yield* Routine::Step(const Support::Coroutine& coroutine) {
    m_isStepping = true;
    const Support::ScopeExit finish([this] { m_isStepping = false; });
    // Nothing changes the stack during a step: a stop waits for it to end, so the stack's handle stays.
    return Support::Coroutine::Keeping(Parents(), [&] { return coroutine.Advance(); });
}

std::span<const Support::Coroutine> Routine::Parents() const {
    return std::span(m_stack).first(m_stack.size() - 1);
}

bool Routine::IsDue() {
    // A coroutine that was stopped, or whose owner died, goes on at once to end as it would have without the wait.
    if (m_waitingFor == nullptr || m_stack.back().IsDone()) {
        return true;
    }
    bool holds = false;
    {
        // A stop from inside the condition waits for it as for a step, since the condition may use its parents'
        // locals: the routine's stop through this flag, a coroutine's through its handle.
        m_isStepping = true;
        const Support::ScopeExit finish([this] { m_isStepping = false; });
        holds = Support::Coroutine::Keeping(Parents(), [this] { return m_stack.back().Ask(*m_waitingFor); });
    }
    if (m_isStopped) {
        Stop();
        return false;
    }
    return holds;
}

void Routine::Update() {
    try {
        Resume();
    } catch (const std::exception& exception) {
        // As in the scene, a routine that throws ends, and the others of its runner go on.
        Host::LogException(exception, "a routine of the board");
        Stop();
    }
}

void Routine::Resume() {
    if (!IsDue()) {
        return;
    }
    m_waitingFor = nullptr;
    while (!IsDone()) {
        const Support::Yield* paused = Step(m_stack.back());
        if (m_isStopped) {
            Stop();
            return;
        }
        if (paused == nullptr) {
            m_stack.pop_back();
        } else if (const auto* nested = std::get_if<Support::Coroutine>(paused)) {
            m_stack.push_back(*nested);
        } else {
            m_waitingFor = std::get_if<Support::WaitUntil>(paused);
            return;
        }
    }
}

std::shared_ptr<Routine> MakeRoutine(Support::Coroutine coroutine) {
    return std::allocate_shared<Routine>(Support::RecyclingAllocator<Routine>(), std::move(coroutine));
}

int RoutineRunner::Count() const {
    return static_cast<int>(m_routines.size() - m_dropped + m_delayedRoutines.size());
}

void RoutineRunner::RunRoutine(std::shared_ptr<IRoutine> routine) {
    m_delayedRoutines.push_back(std::move(routine));
}

void RoutineRunner::Update() {
    std::move(m_delayedRoutines.rbegin(), m_delayedRoutines.rend(), std::back_inserter(m_routines));
    m_delayedRoutines.clear();

    // A finished routine is released where it is met, and the gaps close after the round, all in one pass.
    for (auto routine = m_routines.end(); routine != m_routines.begin();) {
        if ((*--routine)->IsDone()) {
            routine->reset();
            ++m_dropped;
        } else {
            (*routine)->Update();
        }
    }
    if (m_dropped > 0) {
        std::erase(m_routines, nullptr);
        m_dropped = 0;
    }
}

void RoutineRunner::StopAll() {
    // Copies, because the locals of a stopped routine may queue others as they die.
    for (const auto& routines : {m_routines, m_delayedRoutines}) {
        for (const auto& routine : routines) {
            if (routine) {
                routine->Stop();
            }
        }
    }
}

} // namespace Vesk::Utils
