#include "multiplayer/physics/shapes/Octree.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"

#include <limits>
#include <optional>

namespace Rigid::Collision {
namespace {

/// A triangle without extent fits into a child at every depth, so something else has to end its descent.
constexpr int kMaxDepth = 16;

RBBox ChildBox(const RBBox& parent, int octant) {
    const RVector half = parent.Size() * 0.5f;
    const RVector offset(octant & 1 ? half.X : 0, octant & 2 ? half.Y : 0, octant & 4 ? half.Z : 0);
    RBBox box = RBBox::FromBounds(parent.Min + offset, parent.Min + offset + half);
    box.Grow(half * 0.00001f);
    return box;
}

std::optional<int> OctantThatHolds(const RBBox& parent, const RBBox& box) {
    for (int octant = 0; octant < 8; ++octant) {
        if (ChildBox(parent, octant).Contains(box) == RBBox::ContainmentType::Contains) {
            return octant;
        }
    }
    return std::nullopt;
}

} // namespace

Octree::Octree(std::span<const RVector> positions, std::span<const TriangleVertexIndices> triangles) {
    SetTriangles(positions, triangles);
    BuildOctree();
}

void Octree::SetTriangles(std::span<const RVector> positions, std::span<const TriangleVertexIndices> triangles) {
    for (const auto& [i0, i1, i2] : triangles) {
        for (const int index : {i0, i1, i2}) {
            if (index < 0 || index >= Support::Count(positions)) {
                throw Support::ArgumentOutOfRangeException("A triangle names a vertex that the mesh does not have.");
            }
        }
    }
    m_positions.assign(positions.begin(), positions.end());
    m_triangles.assign(triangles.begin(), triangles.end());
    m_triBoxes.clear();
    m_nodes.clear();
}

void Octree::BuildOctree() {
    constexpr RVector infinity(std::numeric_limits<float>::infinity());
    m_rootNodeBox = RBBox::FromBounds(infinity, -infinity);
    m_triBoxes.clear();
    for (int triangle = 0; triangle < NumTriangles(); ++triangle) {
        m_triBoxes.push_back(RBBox::CreateFromPoints(GetCorners(triangle)));
        m_rootNodeBox = RBBox::CreateMerged(m_rootNodeBox, m_triBoxes.back());
    }
    m_nodes.assign(1, {m_rootNodeBox});
    for (int triangle = 0; triangle < NumTriangles(); ++triangle) {
        Insert(triangle);
    }
}

void Octree::Clear() {
    SetTriangles({}, {});
}

std::array<RVector, 3> Octree::GetCorners(int triangle) const {
    const auto& [i0, i1, i2] = GetTriangleVertexIndex(triangle);
    return {GetVertex(i0), GetVertex(i1), GetVertex(i2)};
}

void Octree::Insert(int triangle) {
    int node = 0;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const std::optional<int> octant = OctantThatHolds(m_nodes[node].box, m_triBoxes[triangle]);
        if (!octant) {
            break;
        }
        node = FindOrAddChild(node, *octant);
    }
    m_nodes[node].triIndices.push_back(triangle);
}

int Octree::FindOrAddChild(int parent, int octant) {
    for (const int child : m_nodes[parent].nodeIndices) {
        if (m_nodes[child].childType == octant) {
            return child;
        }
    }
    const int child = Support::Count(m_nodes);
    m_nodes.push_back({ChildBox(m_nodes[parent].box, octant), octant});
    m_nodes[parent].nodeIndices.push_back(child);
    return child;
}

template <class Meets>
int Octree::Collect(std::vector<int>& triangles, Meets meets) const {
    if (m_nodes.empty()) {
        return 0;
    }
    const int before = Support::Count(triangles);
    const Borrowed queue(m_nodeQueuePool);
    queue->assign(1, 0);
    for (std::size_t cursor = 0; cursor < queue->size(); ++cursor) {
        const Node& node = m_nodes[(*queue)[cursor]];
        if (!meets(node.box)) {
            continue;
        }
        for (const int triangle : node.triIndices) {
            if (meets(m_triBoxes[triangle])) {
                triangles.push_back(triangle);
            }
        }
        queue->insert(queue->end(), node.nodeIndices.begin(), node.nodeIndices.end());
    }
    return Support::Count(triangles) - before;
}

int Octree::GetTrianglesIntersectingtAABox(std::vector<int>& triangles, const RBBox& box) const {
    return Collect(triangles, [&](const RBBox& candidate) { return candidate.Overlaps(box); });
}

int Octree::GetTrianglesIntersectingRay(std::vector<int>& triangles, const RVector& rayOrigin,
                                        const RVector& rayDelta) const {
    return Collect(triangles, [&](const RBBox& candidate) { return candidate.SegmentIntersect(rayOrigin, rayDelta); });
}

} // namespace Rigid::Collision
