/*
 * Each started routine gets a stack, with the routine itself at the bottom and those it waits for
 * above it. `Start` steps it at once up to its first wait and lists it only if it is not over by
 * then. `Resume` tests the listed waits against the given moment of the frame and steps those that
 * are due. A standard exception on the way ends that one routine and leaves the others running.
 */
#include "host/scene/SceneRoutines.h"

#include "host/Clock.h"
#include "host/Console.h"
#include "support/Algorithms.h"

namespace Host {

using Support::Coroutine;

SceneRoutines::Running::~Running() {
    for (const Coroutine& routine : stack | std::views::reverse) {
        routine.Stop();
    }
}

void SceneRoutines::Start(const Component& owner, Coroutine routine) {
    auto running = std::make_unique<Running>();
    running->owner = owner;
    running->stack.push_back(std::move(routine));
    Guarded(*running, [&] { Advance(*running); });
    if (!running->IsOver()) {
        m_running.push_back(std::move(running));
    }
}

void SceneRoutines::Resume(Moment moment) {
    // A routine may start others, which join the end of the list. They have already run to their
    // first wait, so the count taken here leaves them for the next call. The list may grow under
    // `running`, as it holds pointers.
    for (std::size_t i = 0, count = m_running.size(); i < count; ++i) {
        Running& running = *m_running[i];
        Guarded(running, [&] {
            if (!running.IsOver() && IsDue(running, moment)) {
                Advance(running);
            }
        });
        if (running.IsOver()) {
            // Its locals may start other routines as they die, so it leaves the list first.
            const auto over = std::move(m_running[i]);
        }
    }
    std::erase(m_running, nullptr);
}

void SceneRoutines::AskForFrames() const {
    Clock& clock = GetClock();
    for (const auto& running : m_running) {
        if (!running || running->IsOver()) {
            continue;
        }
        std::visit(
            Support::Overloaded{
                [&](Support::WaitForSeconds time) { clock.AskForFrameWithinGameTime(time.seconds - running->waited); },
                [&](Support::WaitForRealSeconds time) { clock.AskForFrameWithin(time.seconds - running->waited); },
                // The next frame, the end of one, or a condition that is asked at each.
                [&](const auto&) { clock.AskForFrameWithin(0); },
            },
            running->stack.back().Current());
    }
}

std::span<const Coroutine> SceneRoutines::Running::Parents() const {
    return std::span(stack).first(stack.size() - 1);
}

bool SceneRoutines::IsDue(Running& running, Moment moment) {
    const Clock& clock = GetClock();
    const Support::Yield& wait = running.stack.back().Current();
    if (std::holds_alternative<Support::WaitForEndOfFrame>(wait)) {
        return moment == Moment::EndOfFrame;
    }
    // A wait that began in this frame cannot end in it, so even one of zero seconds lasts until a
    // later frame.
    if (moment != Moment::AfterUpdate || running.pausedInFrame == clock.FrameCount()) {
        return false;
    }
    // Asking adds the frame's time to `waited`, so ask once per frame. With frames of 0.02, a wait
    // of 0.05 is due in the third, at 0.06.
    return std::visit(
        Support::Overloaded{
            [&](Support::WaitForSeconds time) { return (running.waited += clock.DeltaTime()) >= time.seconds; },
            [&](Support::WaitForRealSeconds time) {
                return (running.waited += clock.UnscaledDeltaTime()) >= time.seconds;
            },
            [&](const Support::WaitUntil& until) {
                return Coroutine::Keeping(running.Parents(), [&] { return running.stack.back().Ask(until); });
            },
            [](const auto&) { return true; },
        },
        wait);
}

void SceneRoutines::Advance(Running& running) {
    while (!running.IsOver()) {
        const Coroutine current = running.stack.back();
        // A finished routine is popped and the one below steps on in the same call; a yielded
        // routine starts at once. So nesting itself costs no frame.
        if (!Coroutine::Keeping(running.Parents(), [&] { return current.Step(); })) {
            running.stack.pop_back();
        } else if (const auto* nested = std::get_if<Coroutine>(&current.Current())) {
            running.stack.push_back(*nested);
        } else {
            break;
        }
    }
    running.pausedInFrame = GetClock().FrameCount();
    running.waited = 0;
}

void SceneRoutines::Guarded(Running& running, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& exception) {
        LogException(exception,
                     "a routine of " + (running.owner ? running.owner->TypeName() : "a destroyed component"));
        // A step or condition throws before anything is popped, so the stack still has its front.
        running.stack.front().Stop();
    }
}

} // namespace Host
