#pragma once

#include "engine/board/Direction.h"
#include "host/Math.h"
#include "support/Event.h"

#include <optional>

namespace Vesk::Input {

/// Turns the pointer into presses, drags and releases. Positions are screen points. A press that something else has
/// taken, such as a button that closes its popup, is left alone until its release, however soon the popup goes.
class GameInput {
public:
    using MouseDown = Support::Event<Host::Vector2>;
    using MouseDrag = Support::Event<Direction, Host::Vector2>;
    using MouseReleased = Support::Event<Host::Vector2>;

    /// Raised in every frame of a press until it becomes a drag, with the point where it began.
    MouseDown OnMouseDown;
    /// Raised in every frame from then on, with the same point. The direction never changes.
    MouseDrag OnMouseDrag;
    MouseReleased OnMouseRelease;

    void Update();

    void OnMouseDownEvent(Host::Vector2 position) const { OnMouseDown.Raise(position); }
    void OnMouseDragEvent(Direction direction, Host::Vector2 position) const { OnMouseDrag.Raise(direction, position); }
    void OnMouseReleaseEvent(Host::Vector2 position) const { OnMouseRelease.Raise(position); }
    /// Forgets a press that is under way.
    void Reset();

    /// The way of the vector's main axis, vertical on a tie; `None` unless it goes further than the threshold.
    [[nodiscard]] static Direction VectorToDirection(Host::Vector2 vector, float threshold);

private:
    /// Empty while the pointer is up.
    std::optional<Host::Vector2> m_touchPosition;
    Direction m_dragDirection = Direction::None;
};

} // namespace Vesk::Input
