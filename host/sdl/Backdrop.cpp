#include "host/sdl/Backdrop.h"

#include "host/sdl/DisplayLoss.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace Host::Sdl {
namespace {

/// How often the edges are looked at while they change: a read back from the canvas waits for what is being painted.
constexpr auto kLookInterval = std::chrono::milliseconds(500);

/// The lowest bits of each channel, which a gradient or a picture's grain changes from pixel to pixel.
constexpr std::uint32_t kCoarse = 0xE0E0E0;

/// A channel of 0 to 255 scaled into the bits of the mask.
unsigned long Place(std::uint32_t channel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const unsigned long most = mask >> shift;
    return (channel * most + 127) / 255 << shift;
}

} // namespace

std::optional<std::uint32_t> DominantColour(std::span<const std::uint32_t> pixels) {
    if (pixels.empty()) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> coarse(pixels.size());
    std::ranges::transform(pixels, coarse.begin(), [](std::uint32_t pixel) { return pixel & kCoarse; });
    std::ranges::sort(coarse);
    std::uint32_t most = coarse.front();
    std::ptrdiff_t mostCount = 0;
    for (auto run = coarse.begin(); run != coarse.end();) {
        const auto end = std::ranges::find_if(run, coarse.end(), [run](std::uint32_t c) { return c != *run; });
        if (end - run > mostCount) {
            most = *run;
            mostCount = end - run;
        }
        run = end;
    }
    std::uint32_t sums[3] = {};
    for (const std::uint32_t pixel : pixels) {
        if ((pixel & kCoarse) == most) {
            sums[0] += (pixel >> 16) & 0xFF;
            sums[1] += (pixel >> 8) & 0xFF;
            sums[2] += pixel & 0xFF;
        }
    }
    const auto count = static_cast<std::uint32_t>(mostCount);
    const auto mean = [count](std::uint32_t sum) { return (sum + count / 2) / count; };
    return mean(sums[0]) << 16 | mean(sums[1]) << 8 | mean(sums[2]);
}

Backdrop::Backdrop(SDL_Window* window) : m_window(window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // A window of direct colour has a colour map of straight ramps from SDL, so that its pixels read as true colour's.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0 ||
        attributes.visual == nullptr ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)) {
        return;
    }
    m_red = attributes.visual->red_mask;
    m_green = attributes.visual->green_mask;
    m_blue = attributes.visual->blue_mask;
    const unsigned long depthBits = attributes.depth >= 32 ? 0xFFFFFFFFUL : (1UL << attributes.depth) - 1;
    m_rest = depthBits & ~(m_red | m_green | m_blue);
    // Left to forget, X would fill the whole of a window that changes size with the background, not just what is new.
    XSetWindowAttributes keep;
    keep.bit_gravity = NorthWestGravity;
    XChangeWindowAttributes(info.info.x11.display, info.info.x11.window, CWBitGravity, &keep);
    m_onX = true;
}

void Backdrop::Follow(SDL_Renderer& renderer, SDL_Texture& canvas, Vector2Int size, bool changed) {
    m_stale = m_stale || changed;
    const auto now = std::chrono::steady_clock::now();
    if (!m_onX || !m_stale || now < m_nextLook || size.x < 3 || size.y < 3) {
        return;
    }
    m_stale = false;
    m_nextLook = now + kLookInterval;
    // The rows along the top and the bottom, and the columns between them down either side.
    const SDL_Rect edges[] = {
        {0, 0, size.x, 1}, {0, size.y - 1, size.x, 1}, {0, 1, 1, size.y - 2}, {size.x - 1, 1, 1, size.y - 2}};
    std::vector<std::uint32_t> pixels(2 * static_cast<std::size_t>(size.x + size.y - 2));
    std::uint32_t* into = pixels.data();
    SDL_SetRenderTarget(&renderer, &canvas);
    for (const SDL_Rect& edge : edges) {
        const int pitch = edge.w * static_cast<int>(sizeof(std::uint32_t));
        if (SDL_RenderReadPixels(&renderer, &edge, SDL_PIXELFORMAT_ARGB8888, into, pitch) != 0) {
            SDL_SetRenderTarget(&renderer, nullptr);
            return;
        }
        into += static_cast<std::ptrdiff_t>(edge.w) * edge.h;
    }
    SDL_SetRenderTarget(&renderer, nullptr);
    if (const auto colour = DominantColour(pixels); colour && colour != m_shown) {
        Show(*colour);
        m_shown = colour;
    }
}

void Backdrop::Show(std::uint32_t colour) const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (LostDisplay() || SDL_GetWindowWMInfo(m_window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    const unsigned long pixel = Place((colour >> 16) & 0xFF, m_red) | Place((colour >> 8) & 0xFF, m_green) |
                                Place(colour & 0xFF, m_blue) | m_rest;
    // Only what is exposed from now on is filled with it; what the window shows stays.
    XSetWindowBackground(info.info.x11.display, info.info.x11.window, pixel);
    XFlush(info.info.x11.display);
}

} // namespace Host::Sdl
