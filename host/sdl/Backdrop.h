#pragma once

#include "host/Math.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace Host::Sdl {

/// The colour that most of a frame's edge shows, as 0xRRGGBB, from its pixels in ARGB8888; none for no pixels.
/// Colours that differ only in their lowest bits count as one, and what is given is their mean.
[[nodiscard]] std::optional<std::uint32_t> DominantColour(std::span<const std::uint32_t> pixels);

/// What the display shows where the window has grown, from the moment it grows until the game has drawn there. X of
/// itself leaves such an area as it was, so that what lay beneath shows through: black on a bare display, some other
/// window's leftovers on a desktop. Given the colour at the edges of the frames shown, X fills the area with that at
/// once, and the frame stretched over the window and then the frame at its new size follow in the same colours.
/// Nothing for a window that is not on X.
class Backdrop {
public:
    explicit Backdrop(SDL_Window* window);

    /// Called for each frame once it is on the canvas, with whether it `changed` what was there: looks at the edges of
    /// the canvas now and then while frames change them, and once more after the last of them.
    void Follow(SDL_Renderer& renderer, SDL_Texture& canvas, Vector2Int size, bool changed);

private:
    void Show(std::uint32_t colour) const;

    SDL_Window* m_window;
    bool m_onX = false;
    /// Where the red, green and blue of a pixel lie on the window's visual, and the bits of its depth that are none of
    /// them, which a visual with alpha reads as opacity.
    unsigned long m_red = 0, m_green = 0, m_blue = 0, m_rest = 0;
    /// Whether a frame has changed the canvas since the last look.
    bool m_stale = false;
    std::chrono::steady_clock::time_point m_nextLook;
    std::optional<std::uint32_t> m_shown;
};

} // namespace Host::Sdl
