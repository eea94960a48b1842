/*
 * Gathers a frame's quads, sliced sprites, meshes and lines into shared vertex and index arrays,
 * split into batches. Begin must come first in a frame; after that the current matrix, blend and
 * clip apply to whatever is added next. Shapes go through ToScreen on the CPU, then BatchFor picks
 * the batch that receives them. Positions stay y up until a vertex is stored, where both they and
 * the texture coordinates are flipped to y down.
 */
#include "host/render/DrawList.h"

#include "host/render/Sprite.h"

namespace Host {
namespace {

/// The software renderer miscomputes a textured triangle that spans much of a large window, and shifts part of its
/// picture; a quad wider or taller than this on the screen is drawn in pieces, up to a bound for one far off screen.
constexpr float kLargestPiece = 256;
constexpr int kMostPieces = 64;

std::array<std::uint8_t, 4> ToBytes(Color color) {
    // Written so that NaN becomes 0.
    const auto byte = [](float value) {
        // Adding a half before the cast rounds to the nearest byte: 0.5 becomes 128, and 1 stays
        // 255.
        return static_cast<std::uint8_t>(value > 0 ? std::min(value, 1.0f) * 255 + 0.5f : 0);
    };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

/// The four cuts of one axis of a sliced picture, in local units and as texture coordinates.
struct Slices {
    std::array<float, 4> at, uv;

    // With start 0, length 100, borders of 10, 40 pixels and 1 unit per pixel, the cuts fall at 0,
    // 10, 90, 100 and at 0, 0.25, 0.75, 1 in the texture. A negative length makes the scale
    // negative too, so the borders still run inward.
    Slices(float start, float length, float before, float after, float pixels, float unitsPerPixel) {
        const float scale = std::copysign(unitsPerPixel, length);
        at = {start, start + before * scale, start + length - after * scale, start + length};
        uv = {0, before / pixels, 1 - after / pixels, 1};
    }
};

} // namespace

void DrawList::Begin(Vector2 screenSize) {
    m_screenSize = screenSize;
    m_matrix = Matrix4(1);
    m_blend = BlendMode::Alpha;
    m_clip.reset();
    m_batches.clear();
    m_vertices.clear();
    m_indices.clear();
    // Lets go of the previous frame's textures, so its batches must no longer be in use.
    m_textures.clear();
}

Vector2 DrawList::ToScreen(Vector3 local) const {
    const Vector4 point = m_matrix * Vector4(local, 1);
    // The floor on w avoids dividing by zero, and throws points at or behind the eye far out
    // instead of mirroring them.
    return Vector2(point) / std::max(point.w, 1e-6f);
}

Rect DrawList::ToScreen(const Rect& local) const {
    Vector2 min = ToScreen(Vector3(local.Min(), 0));
    Vector2 max = min;
    // All four corners count, since a rotation can make any of them the outermost.
    for (const Vector2& corner : {local.Max(), Vector2(local.x, local.Max().y), Vector2(local.Max().x, local.y)}) {
        min = glm::min(min, ToScreen(Vector3(corner, 0)));
        max = glm::max(max, ToScreen(Vector3(corner, 0)));
    }
    return Rect::FromCorners(min, max);
}

float DrawList::PixelsPerUnit() const {
    return std::max(glm::length(Vector2(m_matrix[0])), glm::length(Vector2(m_matrix[1]))) /
           std::max(m_matrix[3].w, 1e-6f);
}

void DrawList::AddQuad(const Texture* texture, const Rect& rect, Color color, const Rect& uv) {
    const Vector2 far = rect.Max();
    const std::array corners{ToScreen(Vector3(rect.x, rect.y, 0)), ToScreen(Vector3(far.x, rect.y, 0)),
                             ToScreen(Vector3(far.x, far.y, 0)), ToScreen(Vector3(rect.x, far.y, 0))};
    const Vector2 min = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
    const Vector2 max = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
    // Tests the box around the corners before BatchFor is called, so a hidden quad neither starts
    // a batch nor pins a texture.
    const bool visible = color.a > 0 && max.x > 0 && max.y > 0 && min.x < m_screenSize.x && min.y < m_screenSize.y;
    if (!visible || rect.width == 0 || rect.height == 0) {
        return;
    }

    Batch& batch = BatchFor(texture);
    if (texture != nullptr && texture->IsVector()) {
        const Vector2 shown(glm::distance(corners[0], corners[1]), glm::distance(corners[0], corners[3]));
        // Half of a 100-pixel texture shown 200 pixels wide gives 200 / 50 = 4. The absolute value
        // allows for flipped texture coordinates.
        const Vector2 scale = shown / glm::max(glm::abs(uv.Size()) * Vector2(texture->Size()), 1e-3f);
        // A picture that is stretched along one axis has no detail to show along it.
        batch.magnification = std::max(batch.magnification, std::min(scale.x, scale.y));
    }
    // A textured quad of 600 by 200 pixels becomes 3 by 1 pieces; plain colour is never cut.
    const Vector2Int pieces(texture != nullptr
                                ? glm::clamp(glm::ceil((max - min) / kLargestPiece), Vector2(1), Vector2(kMostPieces))
                                : Vector2(1));
    // Neighbouring pieces compute their common corners from the same shares, so they meet without
    // a gap.
    const auto at = [&](Vector2 share) {
        return corners[0] + (corners[1] - corners[0]) * share.x + (corners[3] - corners[0]) * share.y;
    };
    for (int y = 0; y < pieces.y; ++y) {
        for (int x = 0; x < pieces.x; ++x) {
            const Vector2 from = Vector2(x, y) / Vector2(pieces), to = Vector2(x + 1, y + 1) / Vector2(pieces);
            const Rect part{uv.x + uv.width * from.x, uv.y + uv.height * from.y, uv.width * (to.x - from.x),
                            uv.height * (to.y - from.y)};
            AddScreenQuad(batch, {at(from), at({to.x, from.y}), at(to), at({from.x, to.y})}, color, part);
        }
    }
}

void DrawList::AddSliced(const Sprite& sprite, const Rect& rect, Color color, float unitsPerPixel) {
    const Vector4 border = sprite.border;
    if (border == Vector4() || sprite.GetTexture() == nullptr) {
        AddQuad(sprite.GetTexture(), rect, color);
        return;
    }
    // Borders of 20 and 20 pixels in a rectangle 30 units wide leave room for 0.75 units per
    // pixel. The smallest limit serves both axes, so corners keep their proportions.
    const Vector2 room = glm::abs(rect.Size()) / glm::max(Vector2(border.x + border.z, border.y + border.w), 1e-3f);
    const float scale = std::min({unitsPerPixel, room.x, room.y});
    const Slices columns(rect.x, rect.width, border.x, border.z, sprite.PixelSize().x, scale);
    const Slices rows(rect.y, rect.height, border.y, border.w, sprite.PixelSize().y, scale);

    // Saved before the nine quads raise it. The call also makes sure that the last batch is this
    // sprite's, even if all nine turn out to be hidden.
    const float magnification = BatchFor(sprite.GetTexture()).magnification;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            AddQuad(sprite.GetTexture(),
                    Rect::FromCorners({columns.at[x], rows.at[y]}, {columns.at[x + 1], rows.at[y + 1]}), color,
                    Rect::FromCorners({columns.uv[x], rows.uv[y]}, {columns.uv[x + 1], rows.uv[y + 1]}));
        }
    }
    // The corners decide how fine the picture must be, not the stretched middle.
    m_batches.back().magnification = std::max(magnification, scale * PixelsPerUnit());
}

void DrawList::AddTriangles(const Texture* texture, std::span<const MeshVertex> vertices, std::span<const int> indices,
                            Color tint) {
    if (indices.empty()) {
        return;
    }
    Batch& batch = BatchFor(texture);
    batch.magnification = std::max(batch.magnification, 1.0f);
    for (const MeshVertex& vertex : vertices) {
        const Vector2 point = ToScreen(vertex.position);
        m_vertices.push_back(
            {{point.x, m_screenSize.y - point.y}, ToBytes(vertex.color * tint), {vertex.uv.x, 1 - vertex.uv.y}});
    }
    for (const int index : indices) {
        // Offsets the index by the vertices already in the batch, so the count may grow only after
        // this loop: index 0 of a mesh added after a quad becomes 4.
        m_indices.push_back(batch.vertexCount + index);
    }
    batch.vertexCount += static_cast<int>(vertices.size());
    batch.indexCount += static_cast<int>(indices.size());
}

void DrawList::AddLine(Vector3 from, Vector3 to, float pixelWidth, Color color) {
    const Vector2 a = ToScreen(from);
    const Vector2 b = ToScreen(to);
    // Half the width, at right angles to the line on the screen, so perspective does not thin it.
    const Vector2 side = Normalized(Vector2(a.y - b.y, b.x - a.x)) * (pixelWidth / 2);
    AddScreenQuad(BatchFor(nullptr), {a - side, b - side, b + side, a + side}, color, {});
}

DrawList::Batch& DrawList::BatchFor(const Texture* texture) {
    // Only the last batch can be extended; joining an earlier one would change the drawing order.
    // The returned reference holds until another batch is added.
    if (m_batches.empty() || m_batches.back().texture != texture || m_batches.back().blend != m_blend ||
        m_batches.back().clip != m_clip) {
        m_batches.push_back({texture, m_blend, m_clip, 0, static_cast<int>(m_vertices.size()), 0,
                             static_cast<int>(m_indices.size()), 0});
        if (texture != nullptr) {
            m_textures.push_back(texture->Pin());
        }
    }
    return m_batches.back();
}

void DrawList::AddScreenQuad(Batch& batch, const std::array<Vector2, 4>& corners, Color color, const Rect& uv) {
    const auto bytes = ToBytes(color);
    const std::array uvs{uv.Min(), Vector2(uv.Max().x, uv.y), uv.Max(), Vector2(uv.x, uv.Max().y)};
    for (int i = 0; i < 4; ++i) {
        m_vertices.push_back({{corners[i].x, m_screenSize.y - corners[i].y}, bytes, {uvs[i].x, 1 - uvs[i].y}});
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        m_indices.push_back(batch.vertexCount + corner);
    }
    batch.vertexCount += 4;
    batch.indexCount += 6;
}

} // namespace Host
