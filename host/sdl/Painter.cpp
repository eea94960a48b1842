/*
 * Draws a list of textured triangles through an SDL renderer and keeps the uploaded pictures that
 * this needs. Prepare and MakeAhead ask RasterFor for pictures, which may start jobs on the
 * rasteriser, and tell how many are still being made; Paint then draws what is ready, batch by
 * batch in list order. On a software renderer, pairs of triangles that form a quad become fills or
 * copies, and the rest stays triangles. The frame counter, advanced by Paint, dates the use of
 * each upload, and DropUnused clears out by it.
 */
#include "host/sdl/Painter.h"

#include "host/Console.h"
#include "host/render/Sprite.h"
#include "support/Numbers.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Host::Sdl {
namespace {

/// Beyond this, plain filtering makes a shrunken picture shimmer.
constexpr float kMostShrinking = 2.05f;
/// Large pictures hold much memory and go soon; small ones are kept for the next time they are needed.
constexpr int kLargePixels = 400 * 400;
// Counted in calls of Paint, not in time, so slower frames keep a picture longer.
constexpr int kFramesToKeepLarge = 120;
constexpr int kFramesToKeepSmall = 3600;
/// Corners that lie closer than this, in pixels, stand on one line.
constexpr float kSameSpot = 1e-3f;
// For texture coordinates, which run from 0 to 1 across the picture, while kSameSpot is in pixels.
constexpr float kSameCoordinate = 1e-6f;
/// A rectangle larger than this on the screen is drawn as triangles rather than from a scaled copy.
constexpr float kLargestCopy = 4096;
constexpr std::array<std::uint8_t, 4> kUntinted{255, 255, 255, 255};
/// Beyond this many pieces left uncovered, a batch counts as shown rather than being looked at further.
constexpr std::size_t kMostUncoveredPieces = 64;

// Gives null when the picture cannot be decoded. The scale matters to vector pictures alone;
// others come at their own size.
SurfaceHandle Decode(const Texture& texture, float scale) {
    const Vector2Int size = texture.Size();
    if (texture.Encoded().empty()) {
        // The surface borrows these pixels instead of copying them, so it must be gone before the
        // texture changes or ends.
        auto* pixels = const_cast<std::uint8_t*>(texture.Pixels().data());
        return SurfaceHandle(
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_RGBA32));
    }
    if (!texture.IsVector()) {
        const Handle<SDL_RWops, SDL_RWclose> bytes(
            SDL_RWFromConstMem(texture.Encoded().data(), static_cast<int>(texture.Encoded().size())));
        // The 0 leaves closing the stream to its handle; otherwise it would be closed twice.
        return SurfaceHandle(IMG_Load_RW(bytes.get(), 0));
    }
    const Handle<SDL_RWops, SDL_RWclose> bytes = SvgStream(texture.Encoded());
    const Vector2Int scaled = glm::ceil(Vector2(size) * scale);
    return SurfaceHandle(IMG_LoadSizedSVG_RW(bytes.get(), scaled.x, scaled.y));
}

// From y upwards to SDL's y downwards: on a screen 600 high, a rectangle from y 100 to 150 gets
// top 450 and height 50. Edges are rounded rather than sizes, so neighbours that share an edge
// still meet. The clamp keeps huge rectangles within what an int holds.
SDL_Rect ToWindow(const Rect& rect, int screenHeight) {
    const Vector2Int min = glm::round(glm::clamp(rect.Min(), -1e5f, 1e5f));
    const Vector2Int max = glm::round(glm::clamp(rect.Max(), -1e5f, 1e5f));
    return {min.x, screenHeight - max.y, max.x - min.x, max.y - min.y};
}

SDL_BlendMode ToSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

/// In the format of the software renderer's canvas, so that it is blitted without conversion, and with its pixels at
/// hand for scaled copies.
Handle<SDL_Texture, SDL_DestroyTexture> Streamed(SDL_Renderer& renderer, SDL_Surface& pixels) {
    // SDL_UpdateTexture converts nothing, so the surface must already be in this format.
    Handle<SDL_Texture, SDL_DestroyTexture> texture(
        SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pixels.w, pixels.h));
    if (!texture || SDL_UpdateTexture(texture.get(), nullptr, pixels.pixels, pixels.pitch) != 0) {
        return nullptr;
    }
    return texture;
}

/// Takes the cut out of the areas, which stay apart from each other.
void Subtract(std::vector<SDL_Rect>& areas, const SDL_Rect& cut) {
    // What remains of an area is a strip above, one below, and the two sides between them. Cutting
    // 4 by 4 at (3, 3) out of 10 by 10 leaves 10 by 3 twice and 3 by 4 twice, 84 pixels in all;
    // empty strips are dropped.
    std::vector<SDL_Rect> left;
    for (const SDL_Rect& area : areas) {
        SDL_Rect common;
        if (SDL_IntersectRect(&area, &cut, &common) != SDL_TRUE) {
            left.push_back(area);
            continue;
        }
        const int right = area.x + area.w;
        const int bottom = area.y + area.h;
        const int commonRight = common.x + common.w;
        const int commonBottom = common.y + common.h;
        for (const SDL_Rect& piece : {SDL_Rect{area.x, area.y, area.w, common.y - area.y},
                                      SDL_Rect{area.x, commonBottom, area.w, bottom - commonBottom},
                                      SDL_Rect{area.x, common.y, common.x - area.x, common.h},
                                      SDL_Rect{commonRight, common.y, right - commonRight, common.h}}) {
            if (piece.w > 0 && piece.h > 0) {
                left.push_back(piece);
            }
        }
    }
    areas = std::move(left);
}

// Compares the triangle's bounding box, and touching counts. It may keep a triangle that misses
// the area, but drops none that would show in it.
bool Reaches(std::span<const DrawList::Vertex> vertices, std::span<const int> triangle, const SDL_Rect& area) {
    const Vector2 a = vertices[triangle[0]].position;
    const Vector2 b = vertices[triangle[1]].position;
    const Vector2 c = vertices[triangle[2]].position;
    const Vector2 low = glm::min(a, glm::min(b, c));
    const Vector2 high = glm::max(a, glm::max(b, c));
    return high.x >= static_cast<float>(area.x) && high.y >= static_cast<float>(area.y) &&
           low.x <= static_cast<float>(area.x + area.w) && low.y <= static_cast<float>(area.y + area.h);
}

} // namespace

Painter::Painter(SDL_Renderer& renderer, Rasteriser* rasteriser) : m_renderer(renderer), m_rasteriser(rasteriser) {
    SDL_RendererInfo info;
    // A renderer that cannot be asked counts as not software, which leads to the plain triangle
    // path.
    m_software = SDL_GetRendererInfo(&renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
#if defined(__GLIBC__)
    if (m_software) {
        // The scaled copies come and go all the time, many of them larger than the block from which glibc begins by
        // mapping memory of its own. Each one given back raises that size to its own, and from then on such copies are
        // cut from a heap that seldom shrinks: over a long game the process grew by ten megabytes and more. A fixed
        // size, glibc's first, keeps them mapped, so that what is let go goes back to the system.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    }
#endif
}

Painter::Readiness Painter::Prepare(const DrawList& list) {
    Readiness readiness;
    const Vector2Int size = glm::round(list.ScreenSize());
    const SDL_Rect screen{0, 0, size.x, size.y};
    for (std::size_t index = 0; index < list.Batches().size(); ++index) {
        const DrawList::Batch& batch = list.Batches()[index];
        // RasterFor starts the making of a missing picture and takes in one that is done, so this
        // runs for the later batches too, even when the answer is already that the list is not
        // complete.
        if (batch.texture == nullptr || batch.indexCount == 0 || !RasterFor(*batch.texture, batch.magnification)->job) {
            continue;
        }
        ++readiness.pending;
        // Pending counts batches, not pictures. A picture still being made does no harm to the
        // frame where later batches hide it; once one would be missed, the others are no longer
        // looked at for cover.
        readiness.complete = readiness.complete && IsCovered(list, index, screen);
    }
    return readiness;
}

int Painter::MakeAhead(std::span<const std::shared_ptr<const PicturesAhead::Picture>> pictures) {
    int making = 0;
    for (const std::shared_ptr<const PicturesAhead::Picture>& picture : pictures) {
        if (const Texture* texture = picture->sprite->GetTexture()) {
            // Asking with the magnification that the picture will be drawn at makes the upload
            // that a later Paint looks for, and also renews its last use.
            making += RasterFor(*texture, picture->magnification)->job ? 1 : 0;
        }
    }
    return making;
}

// Whether later batches hide all that this one would show. A doubtful case gives false, which at
// worst reports as missing a picture that nobody would see. A batch off the screen or clipped away
// counts as covered.
bool Painter::IsCovered(const DrawList& list, std::size_t batchIndex, const SDL_Rect& screen) {
    const auto batches = list.Batches();
    const DrawList::Batch& batch = batches[batchIndex];
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high(std::numeric_limits<float>::lowest());
    for (const DrawList::Vertex& vertex : list.Vertices().subspan(batch.firstVertex, batch.vertexCount)) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    // Rounded outwards, so that a pixel touched in part must be covered too. Vertices already have
    // y downwards, unlike the clips, which go through ToWindow.
    const Vector2Int min = glm::floor(glm::clamp(low, -1e5f, 1e5f));
    const Vector2Int max = glm::ceil(glm::clamp(high, -1e5f, 1e5f));
    const SDL_Rect around{min.x, min.y, max.x - min.x, max.y - min.y};
    SDL_Rect shown;
    if (SDL_IntersectRect(&around, &screen, &shown) != SDL_TRUE) {
        return true;
    }
    if (batch.clip) {
        const SDL_Rect clip = ToWindow(*batch.clip, screen.h);
        const SDL_Rect within = shown;
        if (SDL_IntersectRect(&within, &clip, &shown) != SDL_TRUE) {
            return true;
        }
    }
    const auto contains = [&shown](const SDL_Rect& area) {
        return area.x <= shown.x && area.y <= shown.y && area.x + area.w >= shown.x + shown.w &&
               area.y + area.h >= shown.y + shown.h;
    };
    // A large picture is drawn in pieces, so what covers the batch is the union of what lies over it.
    std::vector<SDL_Rect> uncovered{shown};
    // Later batches are drawn on top, so they alone can cover this one.
    for (std::size_t index = batchIndex + 1; index < batches.size(); ++index) {
        const DrawList::Batch& over = batches[index];
        // Additive colour lets what lies beneath shine through. A batch with a clip is counted
        // only if the clip holds the whole visible part, which spares cutting each of its quads.
        if (over.blend != BlendMode::Alpha || over.indexCount == 0 ||
            (over.clip && !contains(ToWindow(*over.clip, screen.h)))) {
            continue;
        }
        // Without a texture the size does not matter, as only the quad's place on the screen is
        // used here.
        Vector2Int side(1);
        if (over.texture != nullptr) {
            const Raster* raster = RasterFor(*over.texture, over.magnification);
            if (!raster->texture || !raster->opaque) {
                continue;
            }
            SDL_QueryTexture(raster->texture.get(), nullptr, nullptr, &side.x, &side.y);
        }
        const auto indices = list.Indices().subspan(over.firstIndex, over.indexCount);
        const auto vertices = list.Vertices().subspan(over.firstVertex, over.vertexCount);
        for (std::size_t corner = 0; corner + 6 <= indices.size();) {
            const std::optional<Quad> quad = QuadOf(vertices, indices.subspan(corner, 6), side);
            // A turned quad leaves the corners of its area free, and a colour that is not fully
            // opaque shows what is beneath.
            if (quad && quad->upright && quad->color[3] == 255) {
                Subtract(uncovered, quad->area);
                if (uncovered.empty()) {
                    return true;
                }
                if (uncovered.size() > kMostUncoveredPieces) {
                    return false;
                }
            }
            // Two triangles that form no quad are not skipped together: the second may begin a
            // quad with the one after it.
            corner += quad ? 6 : 3;
        }
    }
    return false;
}

void Painter::Paint(const DrawList& list, int screenHeight) {
    const Vector2 size = list.ScreenSize();
    const Rect whole{0, 0, size.x, size.y};
    Paint(list, screenHeight, std::span(&whole, 1));
}

// The areas have y downwards, as the vertices do. The list is gone through once for each of them,
// but the call counts as a single frame for the copies and the uploads.
void Painter::Paint(const DrawList& list, int screenHeight, std::span<const Rect> areas) {
    for (const Rect& area : areas) {
        const Vector2Int min = glm::round(area.Min());
        const Vector2Int max = glm::round(area.Max());
        PaintArea(list, screenHeight, {min.x, min.y, max.x - min.x, max.y - min.y});
    }
    SDL_RenderSetClipRect(&m_renderer, nullptr);
    m_copies.EndFrame();
    // Looking through the uploads every thirtieth frame is enough; a picture may outstay its time
    // by up to 29 frames.
    if (++m_frame % 30 == 0) {
        DropUnused();
    }
}

void Painter::PaintArea(const DrawList& list, int screenHeight, const SDL_Rect& area) {
    SDL_RenderSetClipRect(&m_renderer, &area);
    // Without blending, the black replaces what the last frame left in the area.
    SDL_SetRenderDrawBlendMode(&m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(&m_renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(&m_renderer, &area);

    for (const DrawList::Batch& batch : list.Batches()) {
        SDL_Rect clip = area;
        if (batch.clip) {
            const SDL_Rect own = ToWindow(*batch.clip, screenHeight);
            // Where the two do not meet, the result has no width or height, which the next test
            // skips.
            SDL_IntersectRect(&own, &area, &clip);
        }
        if (batch.indexCount == 0 || SDL_RectEmpty(&clip)) {
            continue;
        }
        const Raster* raster = batch.texture != nullptr ? RasterFor(*batch.texture, batch.magnification) : nullptr;
        // A picture that is still being made, or that failed, leaves its batch out rather than
        // drawing it as plain colour.
        if (batch.texture != nullptr && !raster->texture) {
            continue;
        }
        SDL_RenderSetClipRect(&m_renderer, &clip);
        if (m_software) {
            PaintBlits(list, batch, raster, clip);
            continue;
        }
        const std::span<const int> indices = TrianglesWithin(list, batch, clip);
        if (!indices.empty()) {
            DrawTriangles(list, batch, raster != nullptr ? raster->texture.get() : nullptr, indices);
        }
    }
}

// The result points either into the list or into m_within, which the next batch overwrites, so it
// must be drawn before that.
std::span<const int> Painter::TrianglesWithin(const DrawList& list, const DrawList::Batch& batch,
                                              const SDL_Rect& area) {
    const auto indices = list.Indices().subspan(batch.firstIndex, batch.indexCount);
    const SDL_Rect screen{0, 0, static_cast<int>(list.ScreenSize().x), static_cast<int>(list.ScreenSize().y)};
    // When the whole screen is painted there is nothing to gain from sorting out triangles.
    if (SDL_RectEquals(&area, &screen)) {
        return indices;
    }
    // The renderer would scale a picture whole before it clips it, even one that lies wholly outside the area.
    m_within.clear();
    const auto vertices = list.Vertices().subspan(batch.firstVertex, batch.vertexCount);
    for (std::size_t corner = 0; corner + 3 <= indices.size(); corner += 3) {
        const auto triangle = indices.subspan(corner, 3);
        if (Reaches(vertices, triangle, area)) {
            m_within.insert(m_within.end(), triangle.begin(), triangle.end());
        }
    }
    return m_within;
}

// Walks the indices once, six at a time where they form a quad, otherwise three. Quads that Blit
// cannot draw join the gathered triangles, which keeps the order of the batch.
void Painter::PaintBlits(const DrawList& list, const DrawList::Batch& batch, const Raster* raster,
                         const SDL_Rect& area) {
    const auto indices = list.Indices().subspan(batch.firstIndex, batch.indexCount);
    const auto vertices = list.Vertices().subspan(batch.firstVertex, batch.vertexCount);
    SDL_Texture* texture = raster != nullptr ? raster->texture.get() : nullptr;
    Vector2Int side(1);
    if (texture != nullptr) {
        SDL_QueryTexture(texture, nullptr, nullptr, &side.x, &side.y);
    }
    // What is drawn later covers what is drawn earlier, so the triangles gathered so far go before each blit.
    m_within.clear();
    const auto drawGathered = [&] {
        if (!m_within.empty()) {
            DrawTriangles(list, batch, texture, m_within);
            m_within.clear();
        }
    };
    std::size_t corner = 0;
    while (corner + 3 <= indices.size()) {
        if (corner + 6 <= indices.size()) {
            const auto six = indices.subspan(corner, 6);
            if (const std::optional<Quad> quad = QuadOf(vertices, six, side)) {
                if (SDL_HasIntersection(&quad->area, &area) == SDL_TRUE) {
                    // The gathered triangles come earlier in the batch and must be on the canvas
                    // before this quad.
                    drawGathered();
                    if (!Blit(*quad, raster, batch.blend)) {
                        m_within.insert(m_within.end(), six.begin(), six.end());
                    }
                }
                corner += 6;
                continue;
            }
        }
        const auto triangle = indices.subspan(corner, 3);
        if (Reaches(vertices, triangle, area)) {
            m_within.insert(m_within.end(), triangle.begin(), triangle.end());
        }
        corner += 3;
    }
    drawGathered();
}

// Recognises two triangles that form a rectangle or a turned parallelogram, and works out which
// part of the picture falls where. None means that they must be drawn as triangles; a quad with an
// empty area means that there is nothing to draw.
std::optional<Painter::Quad> Painter::QuadOf(std::span<const DrawList::Vertex> vertices, std::span<const int> six,
                                             Vector2Int side) {
    // The corners must be indexed as a, b, c, a, c, d, for example 4, 5, 6, 4, 6, 7, so that a to
    // d go round the quad.
    if (six[3] != six[0] || six[4] != six[2]) {
        return std::nullopt;
    }
    const DrawList::Vertex& a = vertices[six[0]];
    const DrawList::Vertex& b = vertices[six[1]];
    const DrawList::Vertex& c = vertices[six[2]];
    const DrawList::Vertex& d = vertices[six[5]];
    // Both triangles must map the picture alike, which is what a quad of the draw list does however it is turned.
    if (a.color != b.color || a.color != c.color || a.color != d.color ||
        glm::any(glm::greaterThan(glm::abs(c.uv - (b.uv + d.uv - a.uv)), Vector2(kSameCoordinate)))) {
        return std::nullopt;
    }
    const Vector2 pixels(side);
    const Vector2 low = glm::min(glm::min(a.position, b.position), glm::min(c.position, d.position));
    const Vector2 high = glm::max(glm::max(a.position, b.position), glm::max(c.position, d.position));
    const Vector2 shownLow = glm::min(glm::min(a.uv, b.uv), glm::min(c.uv, d.uv)) * pixels;
    const Vector2 shownHigh = glm::max(glm::max(a.uv, b.uv), glm::max(c.uv, d.uv)) * pixels;
    // Besides keeping copies small, the limits ensure that the corners fit an int below.
    if (glm::any(glm::greaterThan(high - low, Vector2(kLargestCopy))) ||
        glm::any(glm::greaterThan(glm::abs(low), Vector2(1e5f)))) {
        return std::nullopt;
    }
    const auto across = [](Vector2 from, Vector2 to, float within) { return std::abs(to.y - from.y) <= within; };
    const auto down = [](Vector2 from, Vector2 to, float within) { return std::abs(to.x - from.x) <= within; };
    // The first side may run across or down, so quads of either winding, mirrored or turned by
    // quarters are upright too.
    const auto upright = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d, float within) {
        return (across(a, b, within) && down(b, c, within) && across(c, d, within) && down(d, a, within)) ||
               (down(a, b, within) && across(b, c, within) && down(c, d, within) && across(d, a, within));
    };

    if (upright(a.position, b.position, c.position, d.position, kSameSpot)) {
        // Halves go up on either side of zero, so that the quad keeps its size in pixels wherever it moves.
        const Vector2Int min = glm::floor(low + 0.5f);
        // A quad 5 wide from -2.5 to 2.5 covers -2 to 3, still 5 pixels; rounding halves away from
        // zero would make it 6.
        const Vector2Int max = glm::floor(high + 0.5f);
        const SDL_Rect area{min.x, min.y, max.x - min.x, max.y - min.y};
        const bool acrossFirst = across(a.position, b.position, kSameSpot);
        // The neighbour of a along the screen's x, which is d when the first side runs down.
        const DrawList::Vertex& beside = acrossFirst ? b : d;
        const DrawList::Vertex& below = acrossFirst ? d : b;
        const float width = beside.position.x - a.position.x;
        const float height = below.position.y - a.position.y;
        if (std::abs(width) <= kSameSpot || std::abs(height) <= kSameSpot) {
            // Too thin to divide by. It is still a quad, so its six indices are used up and no
            // pixel is drawn.
            return Quad{{area.x, area.y, 0, 0}, {}, a.color, true};
        }
        // How the picture moves, in its pixels, along one pixel of the screen.
        const Vector2 perX = (beside.uv - a.uv) * pixels / width;
        const Vector2 perY = (below.uv - a.uv) * pixels / height;
        // Moves from corner a to the top left of the quad. For a picture 100 wide, mirrored onto
        // 50 pixels with a on the right, perX is -2 and the origin 100, so the picture is read
        // from 100 down to 0.
        const Vector2 origin = a.uv * pixels + perX * (low.x - a.position.x) + perY * (low.y - a.position.y);
        return Quad{
            area, {origin, perX * (high.x - low.x), perY * (high.y - low.y), shownLow, shownHigh}, a.color, true};
    }

    // A turned quad covers the pixels whose centres fall inside it, where the picture that it shows is upright. Its
    // copy tells them by where they fall on the picture, which it cannot where the quad shows a mere line of the
    // picture, or a plain colour.
    if (glm::any(glm::greaterThan(glm::abs(c.position - (b.position + d.position - a.position)), Vector2(kSameSpot))) ||
        !upright(a.uv, b.uv, c.uv, d.uv, kSameCoordinate) ||
        glm::any(glm::lessThanEqual(shownHigh - shownLow, Vector2(kSameCoordinate) * pixels))) {
        return std::nullopt;
    }
    const Vector2 side1 = b.position - a.position;
    const Vector2 side2 = d.position - a.position;
    // The signed area of the parallelogram; near zero the quad is seen edge-on, and the division
    // below would blow up.
    const float determinant = side1.x * side2.y - side1.y * side2.x;
    const Vector2Int min = glm::floor(low);
    const Vector2Int max = glm::ceil(high);
    if (std::abs(determinant) < kSameSpot) {
        return Quad{{min.x, min.y, 0, 0}, {}, a.color, false};
    }
    const Vector2 along1 = (b.uv - a.uv) * pixels / determinant;
    const Vector2 along2 = (d.uv - a.uv) * pixels / determinant;
    // The inverse of the two sides, giving the picture's movement per screen pixel. For sides (10,
    // 10) and (-10, 10) and a picture 20 by 20, the determinant is 200, perX is (1, -1) and perY
    // (1, 1); ten steps of both lead to (20, 0), the corner b.
    const Vector2 perX = along1 * side2.y - along2 * side1.y;
    const Vector2 perY = along2 * side1.x - along1 * side2.x;
    const Vector2 corner(min);
    const Vector2 size(max - min);
    // Taken at the corner of the bounding box, which may lie outside the picture; shownLow and
    // shownHigh mark the part that the quad really shows.
    const Vector2 origin = a.uv * pixels + perX * (corner.x - a.position.x) + perY * (corner.y - a.position.y);
    return Quad{{min.x, min.y, max.x - min.x, max.y - min.y},
                {origin, perX * size.x, perY * size.y, shownLow, shownHigh},
                a.color,
                false};
}

// Draws the quad with a fill or a copy. False means that this did not work, and the caller then
// draws the same quad as triangles.
bool Painter::Blit(const Quad& quad, const Raster* raster, BlendMode blend) {
    const auto [red, green, blue, alpha] = quad.color;
    // With nothing to shine through, the pixels can be replaced, which gives the same picture as
    // blending.
    const bool covers = alpha == 255 && blend == BlendMode::Alpha && (raster == nullptr || raster->opaque);
    const SDL_BlendMode mode = covers ? SDL_BLENDMODE_NONE : ToSdl(blend);
    if (raster == nullptr) {
        SDL_SetRenderDrawBlendMode(&m_renderer, mode);
        SDL_SetRenderDrawColor(&m_renderer, red, green, blue, alpha);
        return SDL_RenderFillRect(&m_renderer, &quad.area) == 0;
    }
    SDL_Texture* shown = raster->texture.get();
    Vector2Int side;
    SDL_QueryTexture(shown, nullptr, nullptr, &side.x, &side.y);
    const ScaledCopies::Part& part = quad.part;
    const Vector2 size(quad.area.w, quad.area.h);
    const SDL_Rect own{static_cast<int>(std::lround(part.origin.x)), static_cast<int>(std::lround(part.origin.y)),
                       quad.area.w, quad.area.h};
    const SDL_Rect* from = &own;
    // A picture shown upright at its own size, untinted, is blitted straight from the upload.
    const bool ownSize = glm::all(glm::lessThan(glm::abs(part.across - Vector2(size.x, 0)), Vector2(0.01f))) &&
                         glm::all(glm::lessThan(glm::abs(part.down - Vector2(0, size.y)), Vector2(0.01f)));
    // The rounded part must lie wholly inside the upload, as SDL would cut off a source that
    // reaches beyond it and shift the picture. A scaled, mirrored, turned or tinted quad fails one
    // of these tests and gets a copy made for it.
    if (!quad.upright || !ownSize || quad.color != kUntinted || own.x < 0 || own.y < 0 || own.x + own.w > side.x ||
        own.y + own.h > side.y) {
        shown = m_copies.Get(*shown, raster->id, part, {quad.area.w, quad.area.h}, quad.color, quad.upright);
        // The copy is made at the size of the area, so all of it is drawn.
        from = nullptr;
    }
    if (shown == nullptr) {
        return false;
    }
    // The copy of a turned quad fills the bounding box, corners included, so it is blended even
    // when the picture is opaque; replacing would wipe out what lies around the quad.
    SDL_SetTextureBlendMode(shown, quad.upright ? mode : ToSdl(blend));
    return SDL_RenderCopy(&m_renderer, shown, from, &quad.area) == 0;
}

void Painter::DrawTriangles(const DrawList& list, const DrawList::Batch& batch, SDL_Texture* texture,
                            std::span<const int> indices) {
    const SDL_BlendMode blend = ToSdl(batch.blend);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, blend);
        // Tints come from the vertices here, so the texture's own must be neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_SetRenderDrawBlendMode(&m_renderer, blend);
    // Indices count from the batch's first vertex, so the arrays handed to SDL begin there.
    // Position, colour and uv lie side by side in each vertex and share one stride.
    const DrawList::Vertex& first = list.Vertices()[batch.firstVertex];
    constexpr int kStride = sizeof first;
    SDL_RenderGeometryRaw(&m_renderer, texture, &first.position.x, kStride,
                          reinterpret_cast<const SDL_Color*>(first.color.data()), kStride, &first.uv.x, kStride,
                          batch.vertexCount, indices.data(), static_cast<int>(indices.size()), sizeof(int));
}

// Finds or makes the upload that suits a magnification. The returned raster may have no texture:
// its job is still running, or it failed. The pointer holds until the next call for the same
// texture, which may move or drop rasters.
Painter::Raster* Painter::RasterFor(const Texture& texture, float magnification) {
    Uploads& uploads = m_uploads[&texture];
    // Uploads are found by the texture's address, which a new texture may take over from one that
    // has gone; comparing the watch keeps it from showing the old picture.
    if (uploads.life != texture.Watch()) {
        uploads = {texture.Watch()};
    }
    // Pixels that were changed since make the old uploads useless at any scale.
    std::erase_if(uploads.rasters, [&](const Raster& raster) { return raster.version != texture.Version(); });

    const float scale = texture.RasterScale(magnification);
    auto raster = std::ranges::find_if(uploads.rasters, [scale](const Raster& other) {
        // For a needed scale of 0.5, an upload between 0.4 and 1.025 will do, so small changes of
        // zoom do not each bring a new one.
        return other.scale >= scale * 0.8f && other.scale <= scale * kMostShrinking;
    });
    if (raster == uploads.rasters.end()) {
        raster = uploads.rasters.insert(uploads.rasters.begin(), Upload(texture, scale));
    }
    // Finished work is taken in here, on the thread that uses the renderer. Taking it clears the
    // job, so this happens once.
    if (raster->job && raster->job->IsDone()) {
        Upload(*raster, raster->job->Take());
    }
    raster->lastUsed = m_frame;
    return &*raster;
}

Painter::Raster Painter::Upload(const Texture& texture, float scale) {
    // The running number sets this upload apart from others, even one whose SDL texture later gets
    // the same address; Blit passes it along when it asks for a copy.
    Raster raster{nullptr, scale, texture.Version(), m_frame, ++m_uploaded, false, nullptr};
    const Vector2Int scaled = glm::ceil(Vector2(texture.Size()) * scale);
    // Exactly 400 by 400 pixels is still decoded at once, 401 by 400 goes to the rasteriser. The
    // job comes back without a texture, and RasterFor fills it in later.
    if (m_rasteriser != nullptr && texture.IsVector() && scaled.x * scaled.y > kLargePixels) {
        raster.job = m_rasteriser->Start(texture.Encoded(), scaled);
        return raster;
    }
    SurfaceHandle surface = Decode(texture, scale);
    if (surface && m_software) {
        Upload(raster, ToRasterPixels(surface.get()));
        return raster;
    }
    if (surface) {
        raster.texture.reset(SDL_CreateTextureFromSurface(&m_renderer, surface.get()));
    }
    // The texture, if there is one, is set already, so passing no pixels just runs the common end:
    // the scale mode, or the message. Opaque stays false on this path, so IsCovered does not count
    // such a picture as cover.
    Upload(raster, {});
    return raster;
}

void Painter::Upload(Raster& raster, RasterPixels pixels) {
    // Cleared even when the job brought no pixels, so that a failed picture no longer counts as
    // pending.
    raster.job = nullptr;
    if (pixels.surface) {
        raster.opaque = pixels.opaque;
        raster.texture = m_software ? Streamed(m_renderer, *pixels.surface)
                                    : Handle<SDL_Texture, SDL_DestroyTexture>(
                                          SDL_CreateTextureFromSurface(&m_renderer, pixels.surface.get()));
    }
    if (raster.texture) {
        SDL_SetTextureScaleMode(raster.texture.get(), SDL_ScaleModeLinear);
    } else {
        // The raster is kept without a texture, so a picture that fails is reported once and not
        // decoded again in every frame.
        LogError(std::string("A picture cannot be shown: ") + SDL_GetError());
    }
}

void Painter::DropUnused() {
    const auto isUnused = [this](const Raster& raster) {
        int width = 0, height = 0;
        // A raster without a texture leaves both at 0 and so is kept as long as a small picture.
        SDL_QueryTexture(raster.texture.get(), nullptr, nullptr, &width, &height);
        return m_frame - raster.lastUsed > (width * height > kLargePixels ? kFramesToKeepLarge : kFramesToKeepSmall);
    };
    for (auto& [texture, uploads] : m_uploads) {
        std::erase_if(uploads.rasters, isUnused);
    }
    // After the rasters, so that entries just emptied go too. Those of textures that have ended go
    // at once, however lately they were used.
    std::erase_if(m_uploads,
                  [](const auto& entry) { return !entry.second.life.IsAlive() || entry.second.rasters.empty(); });
}

} // namespace Host::Sdl
