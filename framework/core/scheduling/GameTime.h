#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"

namespace Orvane::Utils {

/// A clock, in seconds.
class IGameTime : public virtual Support::Object {
public:
    [[nodiscard]] virtual float Time() const = 0;
    [[nodiscard]] virtual float UnscaledTime() const = 0;
    [[nodiscard]] virtual float DeltaTime() const = 0;
    [[nodiscard]] virtual float Scale() const = 0;
    virtual void SetScale(float scale) = 0;
    [[nodiscard]] virtual int FrameCount() const = 0;
    /// Tells whoever makes the frames that a wait on this clock ends in `seconds` of its time (scaled, or unscaled
    /// when `unscaled`), so that a frame comes by then. A clock that its owner advances has no one to tell.
    virtual void AskForFrameWithin(float /*seconds*/, bool /*unscaled*/) const {}
};

/// A clock that its owner, or a scheduler, advances.
class GameTime : public IGameTime, public IDeltaUpdateable {
public:
    void Update(float elapsed) override;

    float Time() const override { return m_time; }
    float UnscaledTime() const override { return m_unscaledTime; }
    float DeltaTime() const override { return m_deltaTime; }
    float Scale() const override { return m_scale; }
    int FrameCount() const override { return m_frameCount; }

    void SetTime(float time) { m_time = time; }
    void SetUnscaledTime(float time) { m_unscaledTime = time; }
    void SetDeltaTime(float delta) { m_deltaTime = delta; }
    void SetScale(float scale) override { m_scale = scale; }
    void SetFrameCount(int count) { m_frameCount = count; }

private:
    float m_time = 0;
    float m_unscaledTime = 0;
    float m_deltaTime = 0;
    float m_scale = 1;
    int m_frameCount = 0;
};

/// The host's clock.
class HostGameTime : public IGameTime {
public:
    float Time() const override;
    float UnscaledTime() const override;
    float DeltaTime() const override;
    float Scale() const override;
    void SetScale(float scale) override;
    int FrameCount() const override;
    void AskForFrameWithin(float seconds, bool unscaled) const override;
};

} // namespace Orvane::Utils
