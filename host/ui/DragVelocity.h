#pragma once

#include "host/Math.h"

#include <limits>

namespace Host {

/// The speed of a dragged pointer, from where it was seen lately and when: what a release hands on to a glide. It is
/// the same however often the pointer is heard, and a pointer that stood still before its release hands on nothing,
/// however long no frame came meanwhile.
class DragVelocity {
public:
    /// How long a pointer may stand before its release and still be thrown: a little longer than the gap between two
    /// sightings of a moving finger at ten a second.
    static constexpr double kLongestStill = 0.15;
    /// The speed follows each move at once.
    static constexpr float kNoSmoothing = std::numeric_limits<float>::infinity();

    /// `smoothing`: the share of the way, per second between two sightings, that the speed goes towards that of the
    /// latest move; never more than all of it.
    explicit DragVelocity(float smoothing = kNoSmoothing) : m_smoothing(smoothing) {}

    void Begin(double time, Vector2 position);
    void Move(double time, Vector2 position);
    /// Moves what was seen along, for content that is moved under the pointer.
    void Shift(Vector2 shift) { m_position += shift; }

    /// Units a second at that time; none when the pointer has not moved for a while by then.
    [[nodiscard]] Vector2 At(double time) const;

private:
    float m_smoothing;
    double m_seenAt = 0, m_movedAt = 0;
    Vector2 m_position, m_velocity;
};

} // namespace Host
