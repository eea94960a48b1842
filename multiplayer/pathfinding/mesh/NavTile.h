#pragma once

#include "multiplayer/pathfinding/mesh/Area.h"
#include "multiplayer/pathfinding/mesh/Geometry.h"
#include "multiplayer/pathfinding/mesh/NavPolyId.h"

#include <any>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace Navigation::Pathfinding {

inline constexpr int VERTS_PER_POLYGON = 6;

enum class NavPolyType : std::int32_t { Ground = 0, OffMeshConnection = 1 };

/// The neighbouring tile that a link leads to.
enum class BoundarySide : std::int32_t {
    PlusX = 0,
    PlusXPlusZ = 1,
    PlusZ = 2,
    MinusXPlusZ = 3,
    MinusX = 4,
    MinusXMinusZ = 5,
    MinusZ = 6,
    PlusXMinusZ = 7,
    Internal = 255,
};

enum class OffMeshConnectionFlags : std::uint8_t { None = 0, Bidirectional = 1 };

/// The way from a polygon to a neighbour.
struct Link {
    static constexpr int Null = -1;
    /// Marks the neighbour code of an edge that leads out of its tile.
    static constexpr int External = std::numeric_limits<std::int32_t>::min();
    /// `BMax` of a link that reaches the end of its edge.
    static constexpr int EdgeEnd = 255;
    /// `Edge` of a link from the ground to an off-mesh connection, which starts inside the polygon.
    static constexpr int NoEdge = 255;

    NavPolyId Reference;
    int Edge = 0;
    BoundarySide Side = BoundarySide::Internal;
    /// The portion of the edge that a link to another tile covers.
    int BMin = 0;
    int BMax = 0;

    [[nodiscard]] bool CoversWholeEdge() const {
        return Side == BoundarySide::Internal || (BMin == 0 && BMax == EdgeEnd);
    }

    bool operator==(const Link&) const = default;
};

/// A convex piece of walkable ground, or the two ends of an off-mesh connection.
struct NavPoly {
    NavPolyType PolyType = NavPolyType::Ground;
    std::vector<Link> Links;
    /// Indices into the tile's vertices; the first `VertCount` are used.
    std::vector<int> Verts;
    /// For each edge, one more than the index of the polygon behind it, or 0 at a wall. Queries follow `Links`.
    std::vector<int> Neis;
    GroundTag Tag;
    std::uint16_t Flags = 0;
    int VertCount = 0;
    Navigation::Area Area;
    /// Added whenever a path crosses the polygon. Not stored.
    float Cost = 0;

    [[nodiscard]] bool IsOffMeshConnection() const { return PolyType == NavPolyType::OffMeshConnection; }
    [[nodiscard]] const Link* LinkTo(NavPolyId target) const;
};

/// A jump between two points of the mesh.
struct OffMeshConnection {
    Vector3 Pos0;
    Vector3 Pos1;
    float Radius = 0;
    /// The index of the polygon that stands for the connection.
    int Poly = 0;
    OffMeshConnectionFlags Flags = OffMeshConnectionFlags::None;
    /// The `BoundarySide` that the far end lies on.
    std::uint8_t Side = 0;
    std::any Tag = {};
};

/// A polygon's slices of the detail vertices and triangles.
struct MeshData {
    int VertexIndex = 0;
    int VertexCount = 0;
    int TriangleIndex = 0;
    int TriangleCount = 0;

    bool operator==(const MeshData&) const = default;
};

/// A detail triangle. Its vertex numbers count the polygon's corners first, then the polygon's detail vertices.
struct TriangleData {
    int VertexHash0 = 0;
    int VertexHash1 = 0;
    int VertexHash2 = 0;
    /// Two bits for each edge, the lower one set when the edge lies on the polygon's outline.
    int Flags = 0;

    bool operator==(const TriangleData&) const = default;
};

/// A bounding-volume tree over a tile's polygons, flattened in depth-first order.
class BVTree {
public:
    /// A leaf's `Index` is its polygon; an inner node's is minus the number of nodes in its subtree.
    struct Node {
        PolyBounds Bounds;
        int Index = 0;

        bool operator==(const Node&) const = default;
    };

    BVTree() = default;
    explicit BVTree(std::vector<Node> nodes) : m_nodes(std::move(nodes)) {}

    /// Builds a balanced tree above the leaves.
    [[nodiscard]] static BVTree Over(std::vector<Node> leaves);

    [[nodiscard]] int Count() const { return static_cast<int>(m_nodes.size()); }
    [[nodiscard]] const Node& operator[](int index) const { return m_nodes[index]; }
    [[nodiscard]] const std::vector<Node>& Nodes() const { return m_nodes; }

private:
    std::vector<Node> m_nodes;
};

/// The positions of a polygon's corners.
struct PolyOutline {
    std::array<Vector3, VERTS_PER_POLYGON> Storage;
    std::size_t Count = 0;

    [[nodiscard]] std::span<const Vector3> Points() const { return {Storage.data(), Count}; }
};

/// The polygons of one cell and layer of a mesh's tile grid.
class NavTile {
public:
    NavTile(Vector2i location, int layer, const NavPolyIdManager& idManager, NavPolyId baseRef);

    [[nodiscard]] NavPolyId PolyRef(int polyIndex) const { return m_idManager.SetPolyIndex(m_baseRef, polyIndex); }

    /// The corner after the last is the first.
    [[nodiscard]] Vector3 Corner(const NavPoly& poly, int corner) const {
        return Verts[poly.Verts[corner % poly.VertCount]];
    }
    [[nodiscard]] PolyOutline Outline(const NavPoly& poly) const;

    /// The height of a polygon's detail triangles at a point inside its outline; without any, of the polygon itself.
    [[nodiscard]] float HeightAt(int polyIndex, Vector3 point) const;

    /// Appends the polygons whose bounds overlap the box.
    void CollectOverlapping(const BBox3& box, std::vector<int>& polyIndices) const;

    /// Tiles are equal when they take the same place in the grid.
    bool operator==(const NavTile& other) const { return Location == other.Location && Layer == other.Layer; }

    Vector2i Location;
    int Layer = 0;
    int Salt = 0;
    std::vector<NavPoly> Polys;
    int PolyCount = 0;
    std::vector<Vector3> Verts;
    std::vector<MeshData> DetailMeshes;
    std::vector<Vector3> DetailVerts;
    std::vector<TriangleData> DetailTris;
    std::vector<OffMeshConnection> OffMeshConnections;
    int OffMeshConnectionCount = 0;
    Pathfinding::BVTree BVTree;
    /// Scales world units to the tree's.
    float BvQuantFactor = 0;
    int BvNodeCount = 0;
    BBox3 Bounds;
    float WalkableClimb = 0;

private:
    [[nodiscard]] PolyBounds Quantize(const BBox3& box) const;

    NavPolyIdManager m_idManager;
    NavPolyId m_baseRef;
};

} // namespace Navigation::Pathfinding

namespace Navigation {

using Pathfinding::NavPoly;
using Pathfinding::NavPolyId;
using Pathfinding::NavPolyIdManager;
using Pathfinding::NavTile;

} // namespace Navigation
