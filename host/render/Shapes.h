#pragma once

#include "host/render/Renderer.h"
#include "host/render/Sprite.h"

#include <vector>

namespace Host {

/// Draws triangles that code provides.
class MeshRenderer : public Renderer {
public:
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
    /// Only its texture is used; none draws plain colour.
    AssetPtr<Sprite> sprite;
    Color color;

    [[nodiscard]] Bounds LocalBounds() const override;
    void Draw(DrawList& list, const Matrix4& worldToScreen) override;
    void Describe(Fields& fields) override;
};

/// Draws a line through points with sharp corners and, when it is closed, fills it. It must not cross itself.
class PolygonRenderer : public Renderer {
public:
    std::vector<Vector2> points;
    bool closed = true;
    Color fillColor;
    Color lineColor;
    float lineWidth = 0;

    void Draw(DrawList& list, const Matrix4& worldToScreen) override;
    void Describe(Fields& fields) override;

private:
    std::vector<Vector2> m_builtFrom;
    std::vector<MeshVertex> m_fill;
    std::vector<int> m_fillIndices;
};

/// Draws sprites on a grid whose cell (0, 0) is centred on the object.
class TileMap : public Renderer {
public:
    struct Tile {
        Vector2Int cell;
        AssetPtr<Sprite> sprite;
        /// Applied about the cell's centre.
        Matrix4 matrix;
    };

    Vector2 cellSize{1};
    Color color;

    /// Replaces what the cell held.
    Tile& SetTile(Vector2Int cell, AssetPtr<Sprite> sprite);
    void ClearAllTiles() { m_tiles.clear(); }
    [[nodiscard]] const std::vector<Tile>& Tiles() const { return m_tiles; }

    void Draw(DrawList& list, const Matrix4& worldToScreen) override;
    void Describe(Fields& fields) override;

private:
    std::vector<Tile> m_tiles;
};

/// Draws a fading ribbon where its object has lately been.
class TrailRenderer : public Renderer {
public:
    float time = 0.3f;
    float startWidth = 0.2f, endWidth = 0;
    Color startColor, endColor{1, 1, 1, 0};

    void Clear() { m_points.clear(); }

    void LateUpdate() override;
    void Draw(DrawList& list, const Matrix4& worldToScreen) override;
    void Describe(Fields& fields) override;

private:
    struct Point {
        Vector3 position;
        float age;
    };

    std::vector<Point> m_points;
};

} // namespace Host
