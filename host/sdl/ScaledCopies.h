#pragma once

#include "host/Math.h"
#include "host/sdl/SdlHandle.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace Host::Sdl {

/// Parts of pictures scaled, turned and tinted as the software renderer shows them. That renderer draws a textured
/// triangle slowly, a pixel at a time, tints slowly, and where it scales a blit it rounds the part scaled to whole
/// pixels, which shifts a picture that is clipped; a copy made once and blitted unscaled is fast, and gives the same
/// pixels however the picture is clipped.
class ScaledCopies {
public:
    /// Where the copy's upper left corner falls on the picture, in the picture's pixels, and how far the picture moves
    /// from there across the copy's width and down its height: so a part can be shown mirrored or turned. Where the
    /// copy is not upright on the picture, it is transparent beyond the rectangle from `low` to `high`.
    struct Part {
        Vector2 origin, across, down;
        Vector2 low, high;
        bool operator==(const Part&) const = default;
    };

    explicit ScaledCopies(SDL_Renderer& renderer) : m_renderer(renderer) {}

    /// The part of the picture scaled to the size, with its colours multiplied by the tint's, a byte each from red to
    /// alpha; null when it cannot be made. The picture is a streaming texture in ARGB8888, whose pixels are read, and
    /// `picture` tells it from others made before at the same address. The copy stays valid until the next frame
    /// begins, and after that only if it `lasts`, as a copy does that fits its picture wherever it moves.
    SDL_Texture* Get(SDL_Texture& texture, int picture, const Part& part, Vector2Int size,
                     const std::array<std::uint8_t, 4>& tint, bool lasts);
    /// Starts the next frame, and lets go of copies that were not shown for a while.
    void EndFrame();

private:
    struct Key {
        int picture;
        Part part;
        Vector2Int size;
        std::array<std::uint8_t, 4> tint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Copy {
        Handle<SDL_Texture, SDL_DestroyTexture> texture;
        int lastUsed;
        bool lasts;
    };

    Handle<SDL_Texture, SDL_DestroyTexture> Make(SDL_Texture& texture, const Key& key) const;
    /// Lets go of the copies shown longest ago, but of none that this frame has shown.
    void MakeRoom();
    /// Those that last are kept until that frame.
    void DropOlderThan(int frame, int lasting);

    SDL_Renderer& m_renderer;
    std::unordered_map<Key, Copy, KeyHash> m_copies;
    long m_pixels = 0;
    int m_frame = 0;
};

} // namespace Host::Sdl
