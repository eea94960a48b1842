/*
 * Builds the flattened bounding tree of a tile and answers where its polygons lie and how high
 * their ground is. The tree is written parent first, and its inner nodes carry the size of their
 * subtree, so that the box query can walk the array forwards and jump over what it misses without
 * a stack. The query first brings its box to the tree's integer units, or tests polygon outlines
 * when the tile has no tree.
 */
#include "multiplayer/pathfinding/mesh/NavTile.h"

#include <algorithm>
#include <utility>

namespace Navigation::Pathfinding {
namespace {

using Axis = int PolyVertex::*;

Axis LongestAxis(const PolyBounds& bounds) {
    return std::ranges::max({&PolyVertex::X, &PolyVertex::Y, &PolyVertex::Z}, {},
                            [&](Axis axis) { return bounds.Max.*axis - bounds.Min.*axis; });
}

// Needs at least one leaf, and reorders the leaves in place.
void AppendSubtree(std::span<BVTree::Node> leaves, std::vector<BVTree::Node>& nodes) {
    if (leaves.size() == 1) {
        nodes.push_back(leaves.front());
        return;
    }
    PolyBounds bounds = leaves.front().Bounds;
    for (const BVTree::Node& leaf : leaves) {
        bounds.Include(leaf.Bounds);
    }
    // A tree over n leaves has 2n - 1 nodes: three leaves give -5, the jump that passes this node
    // and all below it.
    nodes.push_back({bounds, 1 - 2 * static_cast<int>(leaves.size())});

    std::ranges::sort(leaves, {}, [axis = LongestAxis(bounds)](const BVTree::Node& leaf) {
        // Min plus max is twice the centre, which sorts the same; the index settles ties, so the
        // order is repeatable.
        return std::pair(leaf.Bounds.Min.*axis + leaf.Bounds.Max.*axis, leaf.Index);
    });
    AppendSubtree(leaves.first(leaves.size() / 2), nodes);
    AppendSubtree(leaves.subspan(leaves.size() / 2), nodes);
}

} // namespace

const Link* NavPoly::LinkTo(NavPolyId target) const {
    const auto link = std::ranges::find(Links, target, &Link::Reference);
    return link == Links.end() ? nullptr : &*link;
}

BVTree BVTree::Over(std::vector<Node> leaves) {
    std::vector<Node> nodes;
    if (!leaves.empty()) {
        AppendSubtree(leaves, nodes);
    }
    return BVTree(std::move(nodes));
}

NavTile::NavTile(Vector2i location, int layer, const NavPolyIdManager& idManager, NavPolyId baseRef)
    : Location(location), Layer(layer), m_idManager(idManager), m_baseRef(baseRef) {}

PolyOutline NavTile::Outline(const NavPoly& poly) const {
    PolyOutline outline;
    for (int corner = 0; corner < poly.VertCount; ++corner) {
        outline.Storage.at(outline.Count++) = Verts[poly.Verts[corner]];
    }
    return outline;
}

float NavTile::HeightAt(int polyIndex, Vector3 point) const {
    const NavPoly& poly = Polys[polyIndex];
    const MeshData detail = polyIndex < std::ssize(DetailMeshes) ? DetailMeshes[polyIndex] : MeshData{};
    // With 4 corners and `VertexIndex` 10, number 3 is a corner and number 5 is detail vertex 11.
    const auto vertex = [&](int number) {
        return number < poly.VertCount ? Corner(poly, number)
                                       : DetailVerts[detail.VertexIndex + number - poly.VertCount];
    };

    Geometry::HeightProbe probe(point);
    for (const TriangleData& triangle : std::span(DetailTris).subspan(detail.TriangleIndex, detail.TriangleCount)) {
        probe.Add(vertex(triangle.VertexHash0), vertex(triangle.VertexHash1), vertex(triangle.VertexHash2));
    }
    // Without detail triangles the polygon is split into a fan around corner 0: a quad gives (0,
    // 1, 2) and (0, 2, 3).
    if (detail.TriangleCount == 0) {
        for (int corner = 2; corner < poly.VertCount; ++corner) {
            probe.Add(vertex(0), vertex(corner - 1), vertex(corner));
        }
    }
    return probe.Height().value_or(point.Y);
}

void NavTile::CollectOverlapping(const BBox3& box, std::vector<int>& polyIndices) const {
    if (BvNodeCount == 0) {
        for (int index = 0; index < PolyCount; ++index) {
            const NavPoly& poly = Polys[index];
            if (!poly.IsOffMeshConnection() && BBox3::Around(Outline(poly).Points()).Overlaps(box)) {
                polyIndices.push_back(index);
            }
        }
        return;
    }

    // Clamping would pull a box that is far above or below the tile onto its polygons.
    if (!Bounds.Overlaps(box)) {
        return;
    }
    const PolyBounds quantized = Quantize(box);
    for (int position = 0; position < BvNodeCount;) {
        const BVTree::Node& node = BVTree[position];
        const bool overlaps = node.Bounds.Overlaps(quantized);
        const bool isLeaf = node.Index >= 0;
        if (overlaps && isLeaf) {
            polyIndices.push_back(node.Index);
        }
        // An inner node that misses the box is passed with its whole subtree; a leaf has none, so
        // one step is enough.
        position += overlaps || isLeaf ? 1 : -node.Index;
    }
}

PolyBounds NavTile::Quantize(const BBox3& box) const {
    using Coordinate = float Vector3::*;
    const auto scaled = [&](Vector3 corner, Coordinate axis) {
        return (std::min(std::max(corner.*axis, Bounds.Min.*axis), Bounds.Max.*axis) - Bounds.Min.*axis) *
               BvQuantFactor;
    };
    // Low ends become even and high ends odd, which only widens the box: a scaled 7 gives 6 as a
    // low end and 9 as a high one.
    const auto low = [&](Coordinate axis) { return Geometry::Truncate(scaled(box.Min, axis)) & ~1; };
    const auto high = [&](Coordinate axis) { return Geometry::Truncate(scaled(box.Max, axis) + 1) | 1; };
    return {{low(&Vector3::X), low(&Vector3::Y), low(&Vector3::Z)},
            {high(&Vector3::X), high(&Vector3::Y), high(&Vector3::Z)}};
}

} // namespace Navigation::Pathfinding
