#pragma once

#include "host/scene/Component.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Host {

/// Runs the routines that components have started.
class SceneRoutines {
public:
    enum class Moment { AfterUpdate, EndOfFrame };

    void Start(const Component& owner, Support::Coroutine routine);
    void Resume(Moment moment);
    /// Asks the clock for the frame that the earliest of the routines waits for (`Clock::AskForFrameWithin`).
    void AskForFrames() const;
    void Clear() { m_running.clear(); }

private:
    struct Running {
        Ref<const Component> owner;
        /// The started routine, then those nested in it.
        std::vector<Support::Coroutine> stack;
        int pausedInFrame = 0;
        float waited = 0;

        ~Running();
        [[nodiscard]] bool IsOver() const { return stack.empty() || stack.front().IsDone(); }
        /// Those around the one that runs now.
        [[nodiscard]] std::span<const Support::Coroutine> Parents() const;
    };

    static bool IsDue(Running& running, Moment moment);
    static void Advance(Running& running);
    static void Guarded(Running& running, const std::function<void()>& work);

    std::vector<std::unique_ptr<Running>> m_running;
};

} // namespace Host
