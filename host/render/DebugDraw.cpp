/*
 * Collects timed world-space lines, with boxes broken into lines, and drops them as Age uses up
 * their seconds.
 */
#include "host/render/DebugDraw.h"

namespace Host {

void DebugDraw::DrawLine(Vector3 from, Vector3 to, Color color, float seconds) {
    m_lines.push_back({from, to, color, seconds});
}

void DebugDraw::DrawBox(const Bounds& box, Color color, float seconds) {
    const auto corner = [&](int bits) { return box.Min() + box.size * Vector3(bits & 1, bits >> 1 & 1, bits >> 2); };
    for (int bits = 0; bits < 8; ++bits) {
        for (const int axis : {1, 2, 4}) {
            // Starting only where the axis bit is clear draws each of the 12 edges once.
            if ((bits & axis) == 0) {
                DrawLine(corner(bits), corner(bits | axis), color, seconds);
            }
        }
    }
}

void DebugDraw::Age(float seconds) {
    for (Line& line : m_lines) {
        line.seconds -= seconds;
    }
    // Lines given 0 seconds go at the next call.
    std::erase_if(m_lines, [](const Line& line) { return line.seconds <= 0; });
}

} // namespace Host
