#pragma once

#include "host/Math.h"

#include <filesystem>
#include <memory>

struct SDL_Surface;

namespace Host {
class DrawList;
}

namespace Host::Sdl {

/// A draw list painted into memory, at the size of the screen. Needs no display.
class Screenshot {
public:
    explicit Screenshot(const DrawList& list);

    /// The position has y up, like every screen position.
    [[nodiscard]] Color At(Vector2Int position) const;
    void SavePng(const std::filesystem::path& file) const;

private:
    std::shared_ptr<SDL_Surface> m_surface;
};

} // namespace Host::Sdl
