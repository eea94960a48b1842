#include "host/sdl/ScaledCopies.h"

#include <bit>
#include <cmath>
#include <vector>

namespace Host::Sdl {
namespace {

/// Copies take memory only while they are shown: one that was not shown for this long goes, and once they hold more
/// than this many pixels, those that the frame has not shown go at once.
constexpr int kFramesToKeep = 30;
constexpr long kMostPixels = 1L << 20;

/// Where the pixels of a row or a column of a copy take their colour: the byte offset, along one axis of the picture,
/// of the pixel under each one's centre, as the renderer samples its own triangles, so that a picture looks the same
/// either way.
std::vector<std::ptrdiff_t> OffsetsOf(float start, float length, int pixels, int side, std::ptrdiff_t stride) {
    std::vector<std::ptrdiff_t> offsets(static_cast<std::size_t>(pixels));
    for (int i = 0; i < pixels; ++i) {
        const float at = start + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(pixels);
        offsets[static_cast<std::size_t>(i)] = std::clamp(static_cast<int>(std::floor(at)), 0, side - 1) * stride;
    }
    return offsets;
}

} // namespace

std::size_t ScaledCopies::KeyHash::operator()(const Key& key) const {
    std::size_t hash = static_cast<std::size_t>(key.picture);
    const auto mix = [&hash](std::uint32_t value) { hash = (hash ^ value) * 0x100000001b3ULL; };
    for (const Vector2& vector : {key.part.origin, key.part.across, key.part.down}) {
        mix(std::bit_cast<std::uint32_t>(vector.x));
        mix(std::bit_cast<std::uint32_t>(vector.y));
    }
    mix(static_cast<std::uint32_t>(key.size.x));
    mix(static_cast<std::uint32_t>(key.size.y));
    return hash;
}

SDL_Texture* ScaledCopies::Get(SDL_Texture& texture, int picture, const Part& part, Vector2Int size) {
    const Key key{picture, part, size};
    auto found = m_copies.find(key);
    if (found == m_copies.end()) {
        if (m_pixels > kMostPixels) {
            DropOlderThan(m_frame);
        }
        found = m_copies.emplace(key, Copy{Make(texture, part, size), m_frame}).first;
        m_pixels += static_cast<long>(size.x) * size.y;
    }
    found->second.lastUsed = m_frame;
    return found->second.texture.get();
}

void ScaledCopies::EndFrame() {
    if (++m_frame % 30 == 0) {
        DropOlderThan(m_frame - kFramesToKeep);
    }
}

Handle<SDL_Texture, SDL_DestroyTexture> ScaledCopies::Make(SDL_Texture& texture, const Part& part,
                                                           Vector2Int size) const {
    Vector2Int side;
    void* from = nullptr;
    int fromPitch = 0;
    if (SDL_QueryTexture(&texture, nullptr, nullptr, &side.x, &side.y) != 0 ||
        SDL_LockTexture(&texture, nullptr, &from, &fromPitch) != 0) {
        return nullptr;
    }
    Handle<SDL_Texture, SDL_DestroyTexture> copy(
        SDL_CreateTexture(&m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.x, size.y));
    void* to = nullptr;
    int toPitch = 0;
    if (!copy || SDL_LockTexture(copy.get(), nullptr, &to, &toPitch) != 0) {
        SDL_UnlockTexture(&texture);
        return nullptr;
    }
    const auto* source = static_cast<const std::uint8_t*>(from);
    const auto rowOf = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(to) + static_cast<std::ptrdiff_t>(y) * toPitch);
    };
    const bool upright = part.across.y == 0 && part.down.x == 0;
    if (upright || (part.across.x == 0 && part.down.y == 0)) {
        // Each pixel of the picture's row or column then follows from the copy's column or row alone.
        const std::vector<std::ptrdiff_t> columns =
            upright ? OffsetsOf(part.origin.x, part.across.x, size.x, side.x, 4)
                    : OffsetsOf(part.origin.y, part.across.y, size.x, side.y, fromPitch);
        const std::vector<std::ptrdiff_t> rows = upright
                                                     ? OffsetsOf(part.origin.y, part.down.y, size.y, side.y, fromPitch)
                                                     : OffsetsOf(part.origin.x, part.down.x, size.y, side.x, 4);
        for (int y = 0; y < size.y; ++y) {
            const std::uint8_t* start = source + rows[static_cast<std::size_t>(y)];
            Uint32* target = rowOf(y);
            for (int x = 0; x < size.x; ++x) {
                target[x] = *reinterpret_cast<const Uint32*>(start + columns[static_cast<std::size_t>(x)]);
            }
        }
    } else {
        const Vector2 extent(size);
        const Vector2 last(side - 1);
        for (int y = 0; y < size.y; ++y) {
            const Vector2 start = part.origin + part.down * ((static_cast<float>(y) + 0.5f) / extent.y);
            Uint32* target = rowOf(y);
            for (int x = 0; x < size.x; ++x) {
                const Vector2 at = start + part.across * ((static_cast<float>(x) + 0.5f) / extent.x);
                const Vector2Int pixel = glm::clamp(glm::floor(at), Vector2(), last);
                target[x] = *reinterpret_cast<const Uint32*>(source + static_cast<std::ptrdiff_t>(pixel.y) * fromPitch +
                                                             static_cast<std::ptrdiff_t>(pixel.x) * 4);
            }
        }
    }
    SDL_UnlockTexture(copy.get());
    SDL_UnlockTexture(&texture);
    return copy;
}

void ScaledCopies::DropOlderThan(int frame) {
    std::erase_if(m_copies, [&](const auto& entry) {
        const bool old = entry.second.lastUsed < frame;
        if (old) {
            m_pixels -= static_cast<long>(entry.first.size.x) * entry.first.size.y;
        }
        return old;
    });
}

} // namespace Host::Sdl
