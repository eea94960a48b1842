#pragma once

#include "host/Math.h"

#include <optional>

namespace Host {

/// The surface that is drawn on, in pixels with y up. The back end, or a test, keeps it up to date.
struct Screen {
    int width = 1080;
    int height = 1920;
    float dpi = 96;
    /// Set where a notch or rounded corners hide a part.
    std::optional<Rect> safeArea;

    [[nodiscard]] Vector2 Size() const { return {width, height}; }
    [[nodiscard]] Rect Area() const { return Rect::FromCorners({}, Size()); }
    [[nodiscard]] Rect SafeArea() const { return safeArea.value_or(Area()); }
};

[[nodiscard]] Screen& GetScreen();

} // namespace Host
