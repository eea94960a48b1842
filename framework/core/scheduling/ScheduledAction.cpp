/*
 * Counts the scheduler's calls of Update and leaves the scheduler when the count set by Start runs
 * out.
 */
#include "framework/core/scheduling/ScheduledAction.h"

namespace Orvane::Utils {

ScheduledAction::ScheduledAction(IUpdateScheduler& scheduler, std::function<void()> action, int iterations)
    : m_scheduler(scheduler), m_action(std::make_shared<std::function<void()>>(std::move(action))),
      m_iterations(iterations) {}

void ScheduledAction::Start(float interval, UpdateableTimeMode mode) {
    m_currentIterations = m_iterations;
    if (m_scheduler) {
        m_scheduler->Add(this, interval > 0 ? mode : UpdateableTimeMode::GameTimeUnscaled, interval);
    }
}

void ScheduledAction::Stop() {
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

void ScheduledAction::Update() {
    const Support::LifeWatch life = Watch();
    if (const auto action = m_action; action && *action) {
        (*action)();
    }
    // The action may have destroyed this object, so its life is tested before a member is read. A
    // count of 2 stops on the second call; a count of 0 fails the test and runs on.
    if (life.IsAlive() && m_currentIterations > 0 && --m_currentIterations == 0) {
        Stop();
    }
}

void ScheduledAction::Dispose() {
    Stop();
    m_scheduler = nullptr;
    m_action = nullptr;
}

} // namespace Orvane::Utils
