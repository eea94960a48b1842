#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"

#include <functional>
#include <memory>

namespace Orvane::Utils {

/// Calls a function from a scheduler: a number of times after each `Start`, or with 0 iterations until stopped.
class ScheduledAction : public IUpdateable, public virtual Support::IDisposable {
public:
    ScheduledAction(IUpdateScheduler& scheduler, std::function<void()> action, int iterations = 0);

    /// An interval of 0 or less means every pass, whatever the mode.
    void Start(float interval = 0, UpdateableTimeMode mode = UpdateableTimeMode::GameTimeUnscaled);
    void Stop();
    void Update() override;
    void Dispose() override;

private:
    Support::Ref<IUpdateScheduler> m_scheduler;
    /// Shared with a call in progress, which may dispose or destroy this object.
    std::shared_ptr<std::function<void()>> m_action;
    int m_iterations;
    int m_currentIterations = 0;
};

} // namespace Orvane::Utils
