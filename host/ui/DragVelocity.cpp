/*
 * Keeps a smoothed velocity from timed sightings of a pointer and reports zero once the pointer
 * has not moved for longer than kLongestStill.
 */
#include "host/ui/DragVelocity.h"

#include <algorithm>

namespace Host {

void DragVelocity::Begin(double time, Vector2 position) {
    m_seenAt = m_movedAt = time;
    m_position = position;
    m_velocity = {};
}

void DragVelocity::Move(double time, Vector2 position) {
    const auto seconds = static_cast<float>(time - m_seenAt);
    // Sightings of one moment add up to one move.
    if (seconds <= 0) {
        return;
    }
    if (position != m_position) {
        // With a smoothing of 10, a move seen after 0.05 seconds takes the speed halfway to its
        // own.
        const float share = std::min(1.0f, seconds * m_smoothing);
        m_velocity = Lerp(m_velocity, (position - m_position) / seconds, share);
        m_movedAt = time;
    }
    m_seenAt = time;
    m_position = position;
}

Vector2 DragVelocity::At(double time) const {
    return time - m_movedAt > kLongestStill ? Vector2() : m_velocity;
}

} // namespace Host
