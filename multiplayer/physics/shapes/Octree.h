#pragma once

#include "multiplayer/physics/Rigid.h"
#include "multiplayer/physics/util/ResourcePool.h"

#include <array>
#include <span>
#include <vector>

namespace Rigid::Collision {

/// A triangle as three positions in a list of vertices.
struct TriangleVertexIndices {
    int I0 = 0;
    int I1 = 0;
    int I2 = 0;

    void Set(int i0, int i1, int i2) { *this = {i0, i1, i2}; }
    bool operator==(const TriangleVertexIndices&) const = default;
};

/// Finds the triangles of a mesh that lie near a box or a segment. Any number of threads may query it at once.
class Octree {
public:
    Octree(std::span<const RVector> positions, std::span<const TriangleVertexIndices> triangles);

    /// Queries find nothing until the next BuildOctree. Throws for an index that names no vertex.
    void SetTriangles(std::span<const RVector> positions, std::span<const TriangleVertexIndices> triangles);
    void BuildOctree();
    void Clear();

    [[nodiscard]] const RBBox& RootNodeBox() const { return m_rootNodeBox; }
    [[nodiscard]] int NumTriangles() const { return static_cast<int>(m_triangles.size()); }
    [[nodiscard]] const TriangleVertexIndices& GetTriangleVertexIndex(int index) const { return m_triangles.at(index); }
    [[nodiscard]] const RVector& GetVertex(int index) const { return m_positions.at(index); }
    [[nodiscard]] std::array<RVector, 3> GetCorners(int triangle) const;

    /// Appends the triangles whose boxes overlap the box, and tells how many they are.
    int GetTrianglesIntersectingtAABox(std::vector<int>& triangles, const RBBox& box) const;
    /// The same for the segment from rayOrigin to rayOrigin + rayDelta.
    int GetTrianglesIntersectingRay(std::vector<int>& triangles, const RVector& rayOrigin,
                                    const RVector& rayDelta) const;

private:
    struct Node {
        RBBox box;
        /// Which octant of its parent the node fills: bits 0, 1 and 2 choose the upper half in X, Y and Z.
        int childType = 0;
        std::vector<int> nodeIndices;
        std::vector<int> triIndices;
    };

    void Insert(int triangle);
    int FindOrAddChild(int parent, int octant);

    template <class Meets>
    int Collect(std::vector<int>& triangles, Meets meets) const;

    std::vector<RVector> m_positions;
    std::vector<TriangleVertexIndices> m_triangles;
    std::vector<RBBox> m_triBoxes;
    std::vector<Node> m_nodes;
    RBBox m_rootNodeBox;
    mutable ResourcePool<std::vector<int>> m_nodeQueuePool;
};

} // namespace Rigid::Collision
