/*
 * Answers collision queries against a mesh one triangle at a time. A Prepare call gathers
 * candidate triangles from the octree, SetCurrentShape loads one of them, and SupportMapping then
 * treats it as a convex shape swollen by the spherical expansion.
 */
#include "multiplayer/physics/shapes/TriangleMeshShape.h"

#include "multiplayer/physics/shapes/ConvexShapes.h"

#include <algorithm>

namespace Rigid::Collision::Shapes {

TriangleMeshShape::TriangleMeshShape(std::shared_ptr<const Octree> octree) : m_octree(std::move(octree)) {
    UpdateShape();
}

int TriangleMeshShape::Prepare(const RBBox& box) {
    RBBox grown = box;
    grown.Grow(RVector(m_sphericalExpansion));
    m_potentialTriangles.clear();
    return m_octree->GetTrianglesIntersectingtAABox(m_potentialTriangles, grown);
}

int TriangleMeshShape::Prepare(const RVector& rayOrigin, const RVector& rayDelta) {
    m_potentialTriangles.clear();
    // Lengthened by the expansion, so that a ray which stops just short of a triangle can still
    // reach its thickened surface.
    return m_octree->GetTrianglesIntersectingRay(m_potentialTriangles, rayOrigin,
                                                 rayDelta + BallSupport(rayDelta, m_sphericalExpansion));
}

void TriangleMeshShape::SetCurrentShape(int index) {
    // The index counts into the candidates of the last Prepare, not into the mesh; at() throws
    // when it is out of range.
    m_corners = m_octree->GetCorners(m_potentialTriangles.at(index));
    const auto& [a, b, c] = m_corners;
    m_center = (a + b + c) * 0.33333334f;
    // Here % is the cross product: edges (1,0,0) and (0,1,0) give (0,0,1). A triangle without area
    // gives a zero normal.
    m_normal = (b - a) % (c - a);
    if (m_flipNormals) {
        m_normal.Negate();
    }
}

RVector TriangleMeshShape::SupportMapping(const RVector& direction) const {
    const RVector corner = std::ranges::max(m_corners, {}, [&](const RVector& point) { return point * direction; });
    return corner + BallSupport(direction, m_sphericalExpansion);
}

RBBox TriangleMeshShape::GetBoundingBox(const RMatrix& orientation) const {
    // A mesh without triangles counts as a point, so that its box and mass stay finite.
    RBBox box = m_octree->NumTriangles() > 0 ? m_octree->RootNodeBox() : RBBox();
    box.Grow(RVector(m_sphericalExpansion));
    box.Transform(orientation);
    return box;
}

void TriangleMeshShape::MakeHull(std::vector<RVector>& points, int) const {
    for (int triangle = 0; triangle < m_octree->NumTriangles(); ++triangle) {
        std::ranges::copy(m_octree->GetCorners(triangle), std::back_inserter(points));
    }
}

std::unique_ptr<Multishape> TriangleMeshShape::CreateWorkingClone() const {
    // Clones share the octree but keep their own candidates and current triangle, so each needs
    // its own Prepare and SetCurrentShape.
    return std::make_unique<TriangleMeshShape>(m_octree);
}

void TriangleMeshShape::RefreshWorkingClone(Multishape& clone) const {
    auto& mesh = static_cast<TriangleMeshShape&>(clone);
    mesh.m_sphericalExpansion = m_sphericalExpansion;
    mesh.m_flipNormals = m_flipNormals;
}

} // namespace Rigid::Collision::Shapes
