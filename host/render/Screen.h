#pragma once

#include "host/Math.h"
#include "support/Coroutine.h"

#include <optional>

namespace Host {

/// The surface that is drawn on, in pixels with y up. The back end, or a test, keeps it up to date.
struct Screen {
    int width = 1080;
    int height = 1920;
    float dpi = 96;
    /// Set where a notch or rounded corners hide a part.
    std::optional<Rect> safeArea;
    /// Pictures of the last frame that the back end is still making, on other threads. A screen that covers a change
    /// of scenes stays until none is left, so that what it uncovers shows whole.
    int picturesPending = 0;

    [[nodiscard]] Vector2 Size() const { return {width, height}; }
    [[nodiscard]] Rect Area() const { return Rect::FromCorners({}, Size()); }
    [[nodiscard]] Rect SafeArea() const { return safeArea.value_or(Area()); }
};

[[nodiscard]] Screen& GetScreen();

/// For a routine to yield: waits until a frame drawn after the call has been shown with all its pictures, which takes
/// two frames where the back end makes none elsewhere.
[[nodiscard]] Support::Coroutine WaitForPictures();

} // namespace Host
