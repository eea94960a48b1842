#pragma once

#include "host/render/DrawList.h"
#include "host/render/PicturesAhead.h"
#include "host/sdl/Rasteriser.h"
#include "host/sdl/ScaledCopies.h"
#include "host/sdl/SdlHandle.h"
#include "support/Object.h"

#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace Host::Sdl {

/// Gives draw lists to an SDL renderer, and keeps the pictures that they use uploaded.
class Painter {
public:
    /// With a rasteriser, large vector pictures are made on its threads: until one is ready, what shows it is drawn as
    /// nothing. Without one, every picture is made on the spot.
    explicit Painter(SDL_Renderer& renderer, Rasteriser* rasteriser = nullptr);

    /// What a frame can show of its pictures now.
    struct Readiness {
        /// The batches whose picture is still being made.
        int pending = 0;
        /// Whether each of those lies under something opaque drawn after it, so that the frame shows whole.
        bool complete = true;
    };
    /// Starts making the pictures that the list needs, takes those that are ready, and tells what the list would show.
    [[nodiscard]] Readiness Prepare(const DrawList& list);
    /// Starts making the pictures asked for ahead, takes those that are ready, and keeps them as long as they are asked
    /// for, and as long after as any that a frame showed. Gives how many of them are still being made.
    int MakeAhead(std::span<const std::shared_ptr<const PicturesAhead::Picture>> pictures);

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
        /// Tells this upload from any other, even one that comes later at the same address.
        int id;
        bool opaque;
        /// Set while the pixels are being made elsewhere; the texture is null until then.
        std::shared_ptr<Rasteriser::Job> job;
    };

    /// A rectangle of one colour, as sprites, glyphs and panels are, with the pixels that it covers on the screen. One
    /// that stands upright is placed on whole pixels, so that its copy fits it wherever it moves.
    struct Quad {
        SDL_Rect area;
        ScaledCopies::Part part;
        std::array<std::uint8_t, 4> color;
        bool upright;
    };

    struct Uploads {
        Support::LifeWatch life;
        std::vector<Raster> rasters;
    };

    void PaintArea(const DrawList& list, int screenHeight, const SDL_Rect& area);
    /// The batch's indices of the triangles that may reach into the area.
    std::span<const int> TrianglesWithin(const DrawList& list, const DrawList::Batch& batch, const SDL_Rect& area);
    /// For the software renderer: blits the batch's rectangles, and hands it only the triangles that are left.
    void PaintBlits(const DrawList& list, const DrawList::Batch& batch, const Raster* raster, const SDL_Rect& area);
    /// The quad that two triangles make, if they make one and it fits the screen; `side` is the picture's in pixels.
    static std::optional<Quad> QuadOf(std::span<const DrawList::Vertex> vertices, std::span<const int> six,
                                      Vector2Int side);
    /// False when the quad has no copy to blit and must be drawn as triangles.
    bool Blit(const Quad& quad, const Raster* raster, BlendMode blend);
    void DrawTriangles(const DrawList& list, const DrawList::Batch& batch, SDL_Texture* texture,
                       std::span<const int> indices);
    Raster* RasterFor(const Texture& texture, float magnification);
    Raster Upload(const Texture& texture, float scale);
    void Upload(Raster& raster, RasterPixels pixels);
    /// Whether something opaque, drawn after the batch, covers all of it.
    bool IsCovered(const DrawList& list, std::size_t batchIndex, const SDL_Rect& screen);
    void DropUnused();

    SDL_Renderer& m_renderer;
    Rasteriser* m_rasteriser;
    /// Draws triangles slowly, but blits fast.
    bool m_software = false;
    ScaledCopies m_copies{m_renderer};
    int m_uploaded = 0;
    std::unordered_map<const Texture*, Uploads> m_uploads;
    int m_frame = 0;
    std::vector<int> m_within;
};

} // namespace Host::Sdl
