#pragma once

#include "host/Math.h"
#include "support/Event.h"

namespace Orvane::TestingBot {

/// What a simulated pointer does over some frames.
class IMouseAction {
public:
    virtual ~IMouseAction() = default;

    Support::Event<IMouseAction&> Started, Finished;

    /// Whether the button is down in this frame.
    [[nodiscard]] virtual bool Clicked() const = 0;
    [[nodiscard]] virtual Host::Vector2 Position() const = 0;
    virtual void Update(float elapsed) = 0;
};

/// Rests a frame at the start, presses, moves in a straight line, and lets go at the end.
class MouseAction : public IMouseAction {
public:
    MouseAction(Host::Vector2 start, Host::Vector2 end, float duration)
        : StartPosition(start), EndPosition(end), ClickDuration(duration), m_position(start) {}

    const Host::Vector2 StartPosition, EndPosition;
    const float ClickDuration;

    [[nodiscard]] float ElapsedTime() const { return m_elapsed; }
    [[nodiscard]] bool HasStarted() const { return m_started; }
    [[nodiscard]] bool IsFinished() const { return m_finished; }

    bool Clicked() const override { return m_clicked; }
    Host::Vector2 Position() const override { return m_position; }
    void Update(float elapsed) override;

private:
    Host::Vector2 m_position;
    float m_elapsed = 0;
    bool m_started = false, m_clicked = false, m_finished = false;
};

} // namespace Orvane::TestingBot
