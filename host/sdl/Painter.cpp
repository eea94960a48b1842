#include "host/sdl/Painter.h"

#include "host/Console.h"
#include "host/render/Sprite.h"
#include "support/Numbers.h"

#include <SDL_image.h>

namespace Host::Sdl {
namespace {

/// Beyond this, plain filtering makes a shrunken picture shimmer.
constexpr float kMostShrinking = 2.05f;
/// Large pictures hold much memory and go soon; small ones are kept for the next time they are needed.
constexpr int kLargePixels = 400 * 400;
constexpr int kFramesToKeepLarge = 120;
constexpr int kFramesToKeepSmall = 3600;

SurfaceHandle Decode(const Texture& texture, float scale) {
    const Vector2Int size = texture.Size();
    if (texture.Encoded().empty()) {
        auto* pixels = const_cast<std::uint8_t*>(texture.Pixels().data());
        return SurfaceHandle(
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_RGBA32));
    }
    const Handle<SDL_RWops, SDL_RWclose> bytes(
        SDL_RWFromConstMem(texture.Encoded().data(), static_cast<int>(texture.Encoded().size())));
    if (!texture.IsVector()) {
        return SurfaceHandle(IMG_Load_RW(bytes.get(), 0));
    }
    const Vector2Int scaled = glm::ceil(Vector2(size) * scale);
    return SurfaceHandle(IMG_LoadSizedSVG_RW(bytes.get(), scaled.x, scaled.y));
}

SDL_Rect ToWindow(const Rect& rect, int screenHeight) {
    const Vector2Int min = glm::round(glm::clamp(rect.Min(), -1e5f, 1e5f));
    const Vector2Int max = glm::round(glm::clamp(rect.Max(), -1e5f, 1e5f));
    return {min.x, screenHeight - max.y, max.x - min.x, max.y - min.y};
}

} // namespace

void Painter::Paint(const DrawList& list, int screenHeight) {
    const Vector2 size = list.ScreenSize();
    const Rect whole{0, 0, size.x, size.y};
    Paint(list, screenHeight, std::span(&whole, 1));
}

void Painter::Paint(const DrawList& list, int screenHeight, std::span<const Rect> areas) {
    for (const Rect& area : areas) {
        const Vector2Int min = glm::round(area.Min());
        const Vector2Int max = glm::round(area.Max());
        PaintArea(list, screenHeight, {min.x, min.y, max.x - min.x, max.y - min.y});
    }
    SDL_RenderSetClipRect(&m_renderer, nullptr);
    if (++m_frame % 30 == 0) {
        DropUnused();
    }
}

void Painter::PaintArea(const DrawList& list, int screenHeight, const SDL_Rect& area) {
    SDL_RenderSetClipRect(&m_renderer, &area);
    SDL_SetRenderDrawBlendMode(&m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&m_renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(&m_renderer, &area);

    for (const DrawList::Batch& batch : list.Batches()) {
        SDL_Rect clip = area;
        if (batch.clip) {
            const SDL_Rect own = ToWindow(*batch.clip, screenHeight);
            SDL_IntersectRect(&own, &area, &clip);
        }
        if (batch.indexCount == 0 || SDL_RectEmpty(&clip)) {
            continue;
        }
        SDL_Texture* texture = batch.texture != nullptr ? RasterFor(*batch.texture, batch.magnification) : nullptr;
        const SDL_BlendMode blend = batch.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, blend);
        } else if (batch.texture != nullptr) {
            continue;
        }
        SDL_SetRenderDrawBlendMode(&m_renderer, blend);
        SDL_RenderSetClipRect(&m_renderer, &clip);

        const std::span<const int> indices = TrianglesWithin(list, batch, clip);
        if (indices.empty()) {
            continue;
        }
        const DrawList::Vertex& first = list.Vertices()[batch.firstVertex];
        constexpr int kStride = sizeof first;
        SDL_RenderGeometryRaw(&m_renderer, texture, &first.position.x, kStride,
                              reinterpret_cast<const SDL_Color*>(first.color.data()), kStride, &first.uv.x, kStride,
                              batch.vertexCount, indices.data(), static_cast<int>(indices.size()), sizeof(int));
    }
}

std::span<const int> Painter::TrianglesWithin(const DrawList& list, const DrawList::Batch& batch,
                                              const SDL_Rect& area) {
    const auto indices = list.Indices().subspan(batch.firstIndex, batch.indexCount);
    const SDL_Rect screen{0, 0, static_cast<int>(list.ScreenSize().x), static_cast<int>(list.ScreenSize().y)};
    if (SDL_RectEquals(&area, &screen)) {
        return indices;
    }
    // The renderer would scale a picture whole before it clips it, even one that lies wholly outside the area.
    m_within.clear();
    const auto vertices = list.Vertices().subspan(batch.firstVertex, batch.vertexCount);
    const Vector2 min(area.x, area.y);
    const Vector2 max(area.x + area.w, area.y + area.h);
    for (std::size_t corner = 0; corner + 3 <= indices.size(); corner += 3) {
        const Vector2 a = vertices[indices[corner]].position;
        const Vector2 b = vertices[indices[corner + 1]].position;
        const Vector2 c = vertices[indices[corner + 2]].position;
        const Vector2 low = glm::min(a, glm::min(b, c));
        const Vector2 high = glm::max(a, glm::max(b, c));
        if (high.x >= min.x && high.y >= min.y && low.x <= max.x && low.y <= max.y) {
            m_within.insert(m_within.end(), indices.begin() + static_cast<std::ptrdiff_t>(corner),
                            indices.begin() + static_cast<std::ptrdiff_t>(corner + 3));
        }
    }
    return m_within;
}

SDL_Texture* Painter::RasterFor(const Texture& texture, float magnification) {
    Uploads& uploads = m_uploads[&texture];
    if (uploads.life != texture.Watch()) {
        uploads = {texture.Watch()};
    }
    std::erase_if(uploads.rasters, [&](const Raster& raster) { return raster.version != texture.Version(); });

    const float scale = texture.RasterScale(magnification);
    auto raster = std::ranges::find_if(uploads.rasters, [scale](const Raster& other) {
        return other.scale >= scale * 0.8f && other.scale <= scale * kMostShrinking;
    });
    if (raster == uploads.rasters.end()) {
        raster = uploads.rasters.insert(uploads.rasters.begin(), Upload(texture, scale));
    }
    raster->lastUsed = m_frame;
    return raster->texture.get();
}

Painter::Raster Painter::Upload(const Texture& texture, float scale) {
    Raster raster{nullptr, scale, texture.Version(), m_frame};
    if (const SurfaceHandle surface = Decode(texture, scale)) {
        raster.texture.reset(SDL_CreateTextureFromSurface(&m_renderer, surface.get()));
    }
    if (raster.texture) {
        SDL_SetTextureScaleMode(raster.texture.get(), SDL_ScaleModeLinear);
    } else {
        LogError(std::string("A picture cannot be shown: ") + SDL_GetError());
    }
    return raster;
}

void Painter::DropUnused() {
    const auto isUnused = [this](const Raster& raster) {
        int width = 0, height = 0;
        SDL_QueryTexture(raster.texture.get(), nullptr, nullptr, &width, &height);
        return m_frame - raster.lastUsed > (width * height > kLargePixels ? kFramesToKeepLarge : kFramesToKeepSmall);
    };
    for (auto& [texture, uploads] : m_uploads) {
        std::erase_if(uploads.rasters, isUnused);
    }
    std::erase_if(m_uploads,
                  [](const auto& entry) { return !entry.second.life.IsAlive() || entry.second.rasters.empty(); });
}

} // namespace Host::Sdl
