#pragma once

#include "host/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Host {

class Sprite;
class Texture;

enum class BlendMode { Alpha, Additive };

inline std::string_view EnumNames(BlendMode) {
    return "Alpha Additive";
}

/// A corner in a renderer's own space. Texture coordinates go from (0, 0) at the lower left to (1, 1).
struct MeshVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

/// One frame as batches of screen-space triangles, in drawing order. Its memory is reused from frame to frame.
class DrawList {
public:
    /// Pixels and texture coordinates with y down, as back ends want them.
    struct Vertex {
        Vector2 position;
        std::array<std::uint8_t, 4> color;
        Vector2 uv;
    };

    struct Batch {
        /// Null for plain colour. Alive until the next frame begins.
        const Texture* texture;
        BlendMode blend;
        /// In screen pixels with y up.
        std::optional<Rect> clip;
        /// The most screen pixels that one pixel of the texture covers, along one axis.
        float magnification;
        int firstVertex, vertexCount;
        /// Indices count from the batch's first vertex.
        int firstIndex, indexCount;
    };

    void Begin(Vector2 screenSize);
    [[nodiscard]] Vector2 ScreenSize() const { return m_screenSize; }

    /// From the space of what is drawn next to screen pixels with y up. It may hold a perspective.
    void SetMatrix(const Matrix4& localToScreen) { m_matrix = localToScreen; }
    [[nodiscard]] const Matrix4& Matrix() const { return m_matrix; }
    void SetBlend(BlendMode blend) { m_blend = blend; }
    void SetClip(const std::optional<Rect>& screenRect) { m_clip = screenRect; }
    [[nodiscard]] const std::optional<Rect>& Clip() const { return m_clip; }

    [[nodiscard]] Vector2 ToScreen(Vector3 local) const;
    /// The screen rectangle around a local one.
    [[nodiscard]] Rect ToScreen(const Rect& local) const;
    /// How many screen pixels a local unit covers at the origin.
    [[nodiscard]] float PixelsPerUnit() const;

    /// A negative size flips the picture.
    void AddQuad(const Texture* texture, const Rect& rect, Color color, const Rect& uv = {0, 0, 1, 1});
    /// Keeps the sprite's borders at `unitsPerPixel`, or smaller when they do not fit.
    void AddSliced(const Sprite& sprite, const Rect& rect, Color color, float unitsPerPixel);
    void AddTriangles(const Texture* texture, std::span<const MeshVertex> vertices, std::span<const int> indices,
                      Color tint = {});
    void AddLine(Vector3 from, Vector3 to, float pixelWidth, Color color);

    [[nodiscard]] std::span<const Batch> Batches() const { return m_batches; }
    [[nodiscard]] std::span<const Vertex> Vertices() const { return m_vertices; }
    [[nodiscard]] std::span<const int> Indices() const { return m_indices; }

private:
    Batch& BatchFor(const Texture* texture);
    void AddScreenQuad(Batch& batch, const std::array<Vector2, 4>& corners, Color color, const Rect& uv);

    Vector2 m_screenSize;
    Matrix4 m_matrix;
    BlendMode m_blend = BlendMode::Alpha;
    std::optional<Rect> m_clip;
    std::vector<Batch> m_batches;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<std::shared_ptr<const void>> m_textures;
};

} // namespace Host
