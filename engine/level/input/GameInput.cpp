/*
 * Polls the pointer once per `Update` and raises press, drag and release events from the two
 * fields that it keeps between frames. A new press stores its starting point, and the first
 * direction found for it stays until `Reset`. The order inside a frame matters: stale presses are
 * dropped, a taken one stops the update, and the release comes last.
 */
#include "engine/level/input/GameInput.h"

#include "host/input/Input.h"

#include <cmath>

namespace Vesk::Input {

namespace {

/// How far the pointer must go along one axis before a press is a drag.
constexpr float kDragOffset = 20;

} // namespace

void GameInput::Update() {
    const Host::Input& input = Host::GetInput();
    const Host::Vector2 pointer = input.PointerPosition();
    if (input.WasPointerPressed()) {
        Reset();
        m_touchPosition = pointer;
    } else if (!input.IsPointerHeld() && !input.WasPointerReleased()) {
        // The release may have come while the level was paused.
        Reset();
    }
    if (input.IsPointerPressTaken()) {
        Reset();
        return;
    }

    if (m_touchPosition) {
        if (input.IsPointerHeld() && m_dragDirection == Direction::None) {
            m_dragDirection = VectorToDirection(pointer - *m_touchPosition, kDragOffset);
        }
        if (m_dragDirection != Direction::None) {
            OnMouseDragEvent(m_dragDirection, *m_touchPosition);
        } else {
            OnMouseDownEvent(*m_touchPosition);
        }
    }
    if (input.WasPointerReleased()) {
        // The state is cleared before the event, so a listener finds no press under way.
        Reset();
        OnMouseReleaseEvent(pointer);
    }
}

void GameInput::Reset() {
    m_touchPosition.reset();
    m_dragDirection = Direction::None;
}

Direction GameInput::VectorToDirection(Host::Vector2 vector, float threshold) {
    const float across = std::abs(vector.x);
    const float along = std::abs(vector.y);
    // With a threshold of 20, (30, 10) gives `Right`, while (25, 25) fails the strict comparison
    // and gives `Up`.
    if (across > along && across > threshold) {
        return vector.x > 0 ? Direction::Right : Direction::Left;
    }
    if (along > threshold) {
        return vector.y > 0 ? Direction::Up : Direction::Down;
    }
    return Direction::None;
}

} // namespace Vesk::Input
