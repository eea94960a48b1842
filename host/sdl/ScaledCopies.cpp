#include "host/sdl/ScaledCopies.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace Host::Sdl {
namespace {

/// Copies take memory only while they are shown: one that was not shown for this long goes, and once they hold more
/// than this many pixels, those shown longest ago go until they hold a quarter less.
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
    // Zero and minus zero are equal keys, and must hash alike: a picture shown upright comes with either as it moves,
    // and its copy was otherwise made again.
    for (const Vector2& vector : {key.part.origin, key.part.across, key.part.down, key.part.low, key.part.high}) {
        mix(std::bit_cast<std::uint32_t>(vector.x + 0.0f));
        mix(std::bit_cast<std::uint32_t>(vector.y + 0.0f));
    }
    mix(static_cast<std::uint32_t>(key.size.x));
    mix(static_cast<std::uint32_t>(key.size.y));
    mix(std::bit_cast<std::uint32_t>(key.tint));
    return hash;
}

SDL_Texture* ScaledCopies::Get(SDL_Texture& texture, int picture, const Part& part, Vector2Int size,
                               const std::array<std::uint8_t, 4>& tint, bool lasts) {
    const Key key{picture, part, size, tint};
    auto found = m_copies.find(key);
    if (found == m_copies.end()) {
        if (m_pixels > kMostPixels) {
            MakeRoom();
        }
        found = m_copies.emplace(key, Copy{Make(texture, key), m_frame, lasts}).first;
        m_pixels += static_cast<long>(size.x) * size.y;
    }
    found->second.lastUsed = m_frame;
    return found->second.texture.get();
}

void ScaledCopies::EndFrame() {
    ++m_frame;
    DropOlderThan(m_frame, m_frame % kFramesToKeep == 0 ? m_frame - kFramesToKeep : std::numeric_limits<int>::min());
}

Handle<SDL_Texture, SDL_DestroyTexture> ScaledCopies::Make(SDL_Texture& texture, const Key& key) const {
    const Part& part = key.part;
    const Vector2Int size = key.size;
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
    // As the renderer tints: each channel times the tint's, over 255.
    const bool tinted = key.tint != std::array<std::uint8_t, 4>{255, 255, 255, 255};
    const std::array<Uint32, 4> by{key.tint[3], key.tint[0], key.tint[1], key.tint[2]};
    const auto tint = [&by](Uint32& pixel) {
        Uint32 tinted = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int shift = 24 - 8 * static_cast<int>(i);
            tinted |= ((pixel >> shift & 0xff) * by[i] / 255) << shift;
        }
        pixel = tinted;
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
            if (tinted) {
                std::for_each(target, target + size.x, tint);
            }
        }
    } else {
        // The pixel under each centre, if the centre lies on the part at all.
        const Vector2 extent(size);
        const Vector2 last(side - 1);
        const Vector2 step = part.across / extent.x;
        for (int y = 0; y < size.y; ++y) {
            Vector2 at = part.origin + part.down * ((static_cast<float>(y) + 0.5f) / extent.y) + step * 0.5f;
            Uint32* target = rowOf(y);
            for (int x = 0; x < size.x; ++x, at += step) {
                if (at.x < part.low.x || at.y < part.low.y || at.x >= part.high.x || at.y >= part.high.y) {
                    target[x] = 0;
                    continue;
                }
                // Clamped to the picture, which begins at zero, a cut to a whole number is the floor: this runs for
                // every pixel of a turned picture in every frame that it turns, and a floor is a call of its own.
                const Vector2Int pixel(glm::clamp(at, Vector2(), last));
                target[x] = *reinterpret_cast<const Uint32*>(source + static_cast<std::ptrdiff_t>(pixel.y) * fromPitch +
                                                             static_cast<std::ptrdiff_t>(pixel.x) * 4);
            }
            if (tinted) {
                std::for_each(target, target + size.x, tint);
            }
        }
    }
    SDL_UnlockTexture(copy.get());
    SDL_UnlockTexture(&texture);
    return copy;
}

void ScaledCopies::MakeRoom() {
    std::vector<std::pair<int, const Key*>> shown;
    for (const auto& [key, copy] : m_copies) {
        if (copy.lastUsed < m_frame) {
            shown.emplace_back(copy.lastUsed, &key);
        }
    }
    std::ranges::sort(shown, {}, &std::pair<int, const Key*>::first);
    for (const auto& [frame, key] : shown) {
        if (m_pixels <= kMostPixels / 4 * 3) {
            break;
        }
        const Key doomed = *key;
        m_pixels -= static_cast<long>(doomed.size.x) * doomed.size.y;
        m_copies.erase(doomed);
    }
}

void ScaledCopies::DropOlderThan(int frame, int lasting) {
    std::erase_if(m_copies, [&](const auto& entry) {
        const bool old = entry.second.lastUsed < (entry.second.lasts ? lasting : frame);
        if (old) {
            m_pixels -= static_cast<long>(entry.first.size.x) * entry.first.size.y;
        }
        return old;
    });
}

} // namespace Host::Sdl
