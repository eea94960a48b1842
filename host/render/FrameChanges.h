#pragma once

#include "host/render/DrawList.h"

#include <vector>

namespace Host {

/// Where a frame differs from the one shown before it, so that a back end which keeps the last picture paints only
/// that part again. A map or a menu at rest then costs almost nothing to show.
class FrameChanges {
public:
    /// Rectangles in pixels with y down, as the vertices are, that together cover every pixel that may differ: none
    /// when the frame draws just what the last one drew, the whole screen after `Forget` or when the screen changed
    /// size. Remembers the frame for the next call.
    [[nodiscard]] std::vector<Rect> Take(const DrawList& frame);
    /// The next frame is painted whole, as when the picture that was kept has been lost.
    void Forget() { m_known = false; }

private:
    void AddBatchChanges(const DrawList& frame, std::size_t before, std::size_t after);
    void Add(const Rect& area);
    [[nodiscard]] std::vector<Rect> Merged(Vector2 screenSize);

    DrawList m_last;
    /// Of each batch's texture when the last frame was taken, since a texture can be drawn into in place.
    std::vector<int> m_lastVersions;
    bool m_known = false;
    std::vector<Rect> m_areas;
};

} // namespace Host
