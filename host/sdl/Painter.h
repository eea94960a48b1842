#pragma once

#include "host/render/DrawList.h"
#include "host/sdl/SdlHandle.h"
#include "support/Object.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace Host::Sdl {

/// Gives draw lists to an SDL renderer, and keeps the pictures that they use uploaded.
class Painter {
public:
    explicit Painter(SDL_Renderer& renderer) : m_renderer(renderer) {}

    void Paint(const DrawList& list, int screenHeight);
    /// Paints only inside those areas, in pixels with y down, and leaves the rest of the target as it was.
    void Paint(const DrawList& list, int screenHeight, std::span<const Rect> areas);

private:
    /// One upload of a texture. A vector picture has one for each scale at which it is shown.
    struct Raster {
        Handle<SDL_Texture, SDL_DestroyTexture> texture;
        float scale;
        int version;
        int lastUsed;
    };

    struct Uploads {
        Support::LifeWatch life;
        std::vector<Raster> rasters;
    };

    void PaintArea(const DrawList& list, int screenHeight, const SDL_Rect& area);
    /// The batch's indices of the triangles that may reach into the area.
    std::span<const int> TrianglesWithin(const DrawList& list, const DrawList::Batch& batch, const SDL_Rect& area);
    SDL_Texture* RasterFor(const Texture& texture, float magnification);
    Raster Upload(const Texture& texture, float scale);
    void DropUnused();

    SDL_Renderer& m_renderer;
    std::unordered_map<const Texture*, Uploads> m_uploads;
    int m_frame = 0;
    std::vector<int> m_within;
};

} // namespace Host::Sdl
