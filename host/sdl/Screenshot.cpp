/*
 * Paints a draw list with SDL's software renderer into a surface in memory, whose pixels can then
 * be compared, sampled or saved as a PNG. The constructor paints the first frame; a repaint goes
 * through the same painter onto the same surface, so pixels outside its areas stay from before.
 */
#include "host/sdl/Screenshot.h"

#include "host/render/Screen.h"
#include "host/sdl/Painter.h"
#include "support/Exceptions.h"

#include <SDL_image.h>

namespace Host::Sdl {

Screenshot::Screenshot(const DrawList& list)
    : m_surface(SDL_CreateRGBSurfaceWithFormat(0, GetScreen().width, GetScreen().height, 32, SDL_PIXELFORMAT_RGBA32),
                SDL_FreeSurface),
      m_renderer(SDL_CreateSoftwareRenderer(m_surface.get()), SDL_DestroyRenderer) {
    if (!m_renderer) {
        throw Support::IOException(SDL_GetError());
    }
    m_painter = std::make_shared<Painter>(*m_renderer);
    m_painter->Paint(list, m_surface->h);
    // SDL may queue draw calls, so the surface is sure to hold the pixels only after this.
    SDL_RenderFlush(m_renderer.get());
}

void Screenshot::Repaint(const DrawList& list, std::span<const Rect> areas) {
    m_painter->Paint(list, m_surface->h, areas);
    SDL_RenderFlush(m_renderer.get());
}

bool Screenshot::operator==(const Screenshot& other) const {
    const auto rows = [](const SDL_Surface& surface) {
        return std::span(static_cast<const std::uint8_t*>(surface.pixels),
                         static_cast<std::size_t>(surface.h * surface.pitch));
    };
    return m_surface->w == other.m_surface->w && m_surface->h == other.m_surface->h &&
           std::ranges::equal(rows(*m_surface), rows(*other.m_surface));
}

Color Screenshot::At(Vector2Int position) const {
    // A position outside the picture reads the nearest edge pixel.
    const Vector2Int at = glm::clamp(position, Vector2Int(), Vector2Int(m_surface->w, m_surface->h) - 1);
    // Rows are stored from the top down, so y is flipped: at a height of 600, y 0 reads row 599.
    const auto* pixel =
        static_cast<const std::uint8_t*>(m_surface->pixels) + (m_surface->h - 1 - at.y) * m_surface->pitch + at.x * 4;
    const Vector4 color = Vector4(pixel[0], pixel[1], pixel[2], pixel[3]) / 255.0f;
    return {color.r, color.g, color.b, color.a};
}

void Screenshot::SavePng(const std::filesystem::path& file) const {
    if (IMG_SavePNG(m_surface.get(), file.c_str()) != 0) {
        throw Support::IOException(SDL_GetError());
    }
}

} // namespace Host::Sdl
