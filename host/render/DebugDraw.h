#pragma once

#include "host/Math.h"

#include <vector>

namespace Host {

/// World-space lines that the main camera draws over its picture, for one frame or for some seconds.
class DebugDraw {
public:
    struct Line {
        Vector3 from, to;
        Color color;
        float seconds;
    };

    void DrawLine(Vector3 from, Vector3 to, Color color = {}, float seconds = 0);
    void DrawBox(const Bounds& box, Color color = {}, float seconds = 0);

    [[nodiscard]] const std::vector<Line>& Lines() const { return m_lines; }
    /// Forgets the lines whose time is up.
    void Age(float seconds);

private:
    std::vector<Line> m_lines;
};

[[nodiscard]] DebugDraw& GetDebugDraw();

} // namespace Host
