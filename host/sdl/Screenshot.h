#pragma once

#include "host/Math.h"

#include <filesystem>
#include <memory>
#include <span>

struct SDL_Renderer;
struct SDL_Surface;

namespace Host {
class DrawList;
}

namespace Host::Sdl {

class Painter;

/// A draw list painted into memory, at the size of the screen. Needs no display.
class Screenshot {
public:
    explicit Screenshot(const DrawList& list);

    /// Paints a later frame over this one, only inside those areas, in pixels with y down, as the window does.
    void Repaint(const DrawList& list, std::span<const Rect> areas);
    /// Whether every pixel is the same.
    [[nodiscard]] bool operator==(const Screenshot& other) const;

    /// The position has y up, like every screen position.
    [[nodiscard]] Color At(Vector2Int position) const;
    void SavePng(const std::filesystem::path& file) const;

private:
    std::shared_ptr<SDL_Surface> m_surface;
    std::shared_ptr<SDL_Renderer> m_renderer;
    std::shared_ptr<Painter> m_painter;
};

} // namespace Host::Sdl
