#pragma once

#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/core/scheduling/UpdateScheduler.h"
#include "host/scene/Component.h"

namespace Orvane::Utils {

/// The program's scheduler and routine runner, driven by the frame loop.
class HostUpdateRunner : public Host::Component, public ICoroutineRunner, public IUpdateScheduler {
public:
    /// Time spent in the background does not reach unscaled updateables.
    static constexpr float kMaxUnscaledDelta = 0.5f;

    using IUpdateScheduler::Add;

    /// The first step runs at once, and every kind of wait is understood.
    Support::Coroutine StartCoroutine(Support::Coroutine routine) override;
    void StopCoroutine(const Support::Coroutine& routine) override { routine.Stop(); }

    void Add(IUpdateable* updateable, UpdateableTimeMode mode, float interval) override {
        m_scheduler.Add(updateable, mode, interval);
    }
    void Add(IDeltaUpdateable* updateable, UpdateableTimeMode mode, float interval) override {
        m_scheduler.Add(updateable, mode, interval);
    }
    void Add(IIntDeltaUpdateable* updateable, UpdateableTimeIntMode mode, int interval) override {
        m_scheduler.Add(updateable, mode, interval);
    }
    void Remove(const Support::Object* updateable) override { m_scheduler.Remove(updateable); }
    bool Contains(const Support::Object* updateable) const override { return m_scheduler.Contains(updateable); }

    void Update() override;

private:
    UpdateScheduler m_scheduler;
};

} // namespace Orvane::Utils
