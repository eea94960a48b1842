/*
 * Draws meshes, polygons, tile maps and trails by handing triangles, quads and lines to the draw
 * list. Polygons are filled by cutting them into triangles, and the result is kept until the
 * points change. Trails gather world positions in LateUpdate and turn them into a ribbon when
 * drawn; the other shapes work in their object's own space.
 */
#include "host/render/Shapes.h"

#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/scene/Transform.h"

#include <numeric>

namespace Host {
namespace {

constexpr std::array kQuadIndices{0, 1, 2, 0, 2, 3};

// Twice the signed area of the triangle, positive when a, b, c run counterclockwise: (0,0), (1,0),
// (0,1) gives 1.
float Turn(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Cuts off, again and again, a convex corner that holds no other corner.
std::vector<int> Triangulate(const std::vector<Vector2>& points) {
    std::vector<int> ring(points.size());
    std::iota(ring.begin(), ring.end(), 0);
    float area = 0;
    for (std::size_t i = 2; i < points.size(); ++i) {
        // The signed parts of the fan add up to twice the polygon's area, for concave outlines
        // too. A negative sum means clockwise, and the ring is reversed because the corner tests
        // below expect counterclockwise.
        area += Turn(points[0], points[i - 1], points[i]);
    }
    if (area < 0) {
        std::ranges::reverse(ring);
    }

    std::vector<int> triangles;
    // A cut resets the misses; a whole round without one ends the loop, so an outline that crosses
    // itself cannot keep it running. Fewer than three points give no triangles.
    for (std::size_t misses = 0; ring.size() >= 3 && misses < ring.size();) {
        const Vector2 a = points[ring[0]], b = points[ring[1]], c = points[ring[2]];
        const auto isInside = [&](int index) {
            const Vector2 p = points[index];
            // Points that coincide with a corner do not count as inside, or the corners themselves
            // would block every cut.
            return p != a && p != b && p != c && Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
        };
        // A flat corner is cut off as well, as a triangle without area. A square gives 0, 1, 2,
        // loses corner 1, and then gives 0, 2, 3.
        if (Turn(a, b, c) == 0 || (Turn(a, b, c) > 0 && std::ranges::none_of(ring, isInside))) {
            triangles.insert(triangles.end(), ring.begin(), ring.begin() + 3);
            ring.erase(ring.begin() + 1);
            misses = 0;
        } else {
            std::ranges::rotate(ring, ring.begin() + 1);
            ++misses;
        }
    }
    return triangles;
}

Vector3 LeftOf(Vector3 direction) {
    return Normalized(Vector3(-direction.y, direction.x, 0));
}

} // namespace

Bounds MeshRenderer::LocalBounds() const {
    // Starting from the first vertex keeps the origin out of the bounds unless the mesh reaches
    // it.
    Bounds bounds{vertices.empty() ? Vector3() : vertices.front().position};
    for (const MeshVertex& vertex : vertices) {
        bounds.Encapsulate(vertex.position);
    }
    return bounds;
}

void MeshRenderer::Draw(DrawList& list, const Matrix4&) {
    list.AddTriangles(sprite ? sprite->GetTexture() : nullptr, vertices, indices, color);
}

void MeshRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("sprite", sprite);
    fields("color", color);
}

void PolygonRenderer::Draw(DrawList& list, const Matrix4&) {
    if (closed && fillColor.a > 0) {
        if (m_builtFrom != points) {
            m_builtFrom = points;
            m_fillIndices = Triangulate(points);
            m_fill.clear();
            for (const Vector2& point : points) {
                m_fill.push_back({Vector3(point, 0)});
            }
        }
        list.AddTriangles(nullptr, m_fill, m_fillIndices, fillColor);
    }
    // A closed outline starts with the side from the last point to the first; an open one skips
    // it.
    for (std::size_t i = closed ? 0 : 1; lineWidth > 0 && i < points.size(); ++i) {
        const Vector3 from(points[(i + points.size() - 1) % points.size()], 0);
        const Vector3 to(points[i], 0);
        // Lengthens the line by half its width at both ends so that corners have no notch: width 2
        // from x 0 to 10 is drawn from -1 to 11.
        const Vector3 cap = Normalized(to - from) * (lineWidth / 2);
        list.AddLine(from - cap, to + cap, lineWidth * list.PixelsPerUnit(), lineColor);
    }
}

void PolygonRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("points", points);
    fields("closed", closed);
    fields("fillColor", fillColor);
    fields("lineColor", lineColor);
    fields("lineWidth", lineWidth);
}

TileMap::Tile& TileMap::SetTile(Vector2Int cell, AssetPtr<Sprite> sprite) {
    // A cell holds one tile. Setting it again drops the old tile, matrix included, and the new one
    // is drawn last.
    std::erase_if(m_tiles, [cell](const Tile& tile) { return tile.cell == cell; });
    return m_tiles.emplace_back(Tile{cell, std::move(sprite), Matrix4(1)});
}

void TileMap::Draw(DrawList& list, const Matrix4&) {
    const Matrix4 mapToScreen = list.Matrix();
    for (const Tile& tile : m_tiles) {
        if (tile.sprite) {
            const Vector2 half = tile.sprite->Size() / 2.0f;
            // The tile's own matrix acts first, around the tile's centre, and then the cell moves
            // it into place.
            list.SetMatrix(mapToScreen * Compose(Vector3(Vector2(tile.cell) * cellSize, 0), {}, Vector3(1)) *
                           tile.matrix);
            list.AddQuad(tile.sprite->GetTexture(), Rect::FromCorners(-half, half), color);
        }
    }
}

void TileMap::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("cellSize", cellSize);
    fields("color", color);
}

void TrailRenderer::LateUpdate() {
    for (Point& point : m_points) {
        point.age += GetClock().DeltaTime();
    }
    // Keeps age divided by time below 1 for the drawing. With time 0 every point goes and none is
    // added, so nothing divides by zero.
    std::erase_if(m_points, [this](const Point& point) { return point.age >= time; });
    const Vector3 position = GetTransform().Position();
    // An object at rest adds no points, so its trail runs out.
    if (time > 0 && (m_points.empty() || m_points.back().position != position)) {
        m_points.push_back({position, 0});
    }
}

void TrailRenderer::Draw(DrawList& list, const Matrix4& worldToScreen) {
    list.SetMatrix(worldToScreen);
    const auto edge = [this](std::size_t i, float side) {
        // The direction runs from the previous point to the next, or from the point itself at an
        // end. At the middle of (0,0), (1,0), (1,1) it is (1,1), so the edge splits the bend and
        // both quads share it without a gap.
        const Vector3 along =
            m_points[std::min(i + 1, m_points.size() - 1)].position - m_points[i > 0 ? i - 1 : 0].position;
        const float t = m_points[i].age / time;
        return MeshVertex{m_points[i].position + LeftOf(along) * (side * Lerp(startWidth, endWidth, t)),
                          {},
                          Lerp(startColor, endColor, t)};
    };
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        list.AddTriangles(nullptr, std::array{edge(i - 1, -0.5f), edge(i, -0.5f), edge(i, 0.5f), edge(i - 1, 0.5f)},
                          kQuadIndices);
    }
}

void TrailRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("time", time);
    fields("startWidth", startWidth);
    fields("endWidth", endWidth);
    fields("startColor", startColor);
    fields("endColor", endColor);
}

} // namespace Host
