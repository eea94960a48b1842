#pragma once

#include "framework/core/scheduling/GameTime.h"

#include <functional>
#include <memory>

namespace Orvane::Utils {

/// A stretch of time that is polled.
class Timer {
public:
    explicit Timer(std::shared_ptr<const IGameTime> gameTime = std::make_shared<HostGameTime>())
        : m_gameTime(std::move(gameTime)) {}

    void Wait(float seconds);
    /// It is neither waiting nor finished until the next `Wait`.
    void Cancel() { m_isCanceled = true; }
    void Reset() { m_startTime = m_endTime = 0; }

    /// Whoever asks while it waits is asking again at its end: its clock is told to make a frame by then.
    [[nodiscard]] bool IsWaiting() const;
    [[nodiscard]] bool IsFinished() const { return !m_isCanceled && !IsWaiting(); }
    [[nodiscard]] float Duration() const { return m_endTime - m_startTime; }
    /// The seconds since the wait began.
    [[nodiscard]] float Delta() const;
    /// From 0 to 1. A wait of no length is complete.
    [[nodiscard]] float DeltaNormalized() const;

    [[nodiscard]] bool IgnoreTimeScale() const { return m_ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }

private:
    [[nodiscard]] float Now() const { return m_ignoreTimeScale ? m_gameTime->UnscaledTime() : m_gameTime->Time(); }

    std::shared_ptr<const IGameTime> m_gameTime;
    float m_startTime = 0;
    float m_endTime = 0;
    bool m_isCanceled = false;
    bool m_ignoreTimeScale = false;
};

/// Calls a function with its period, once a period. The first call comes after a random part of the start delay, so
/// that many of these do not fire in one frame.
class ActionUpdater {
public:
    ActionUpdater(std::function<void(float)> action, float period, float startDelay = 1);

    void Update(float elapsed);
    /// Makes at most one call that is due.
    void Consume();

private:
    std::function<void(float)> m_action;
    float m_period;
    float m_accumulated;
};

} // namespace Orvane::Utils
