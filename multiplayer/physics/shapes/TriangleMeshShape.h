#pragma once

#include "multiplayer/physics/shapes/Multishape.h"
#include "multiplayer/physics/shapes/Octree.h"

#include <array>

namespace Rigid::Collision::Shapes {

/// Scenery made of triangles. A triangle's normal, (b - a) × (c - a), must point into the solid.
class TriangleMeshShape final : public Multishape {
public:
    explicit TriangleMeshShape(std::shared_ptr<const Octree> octree);

    /// Every triangle counts as thickened by this radius.
    [[nodiscard]] float SphericalExpansion() const { return m_sphericalExpansion; }
    void SetSphericalExpansion(float radius) { m_sphericalExpansion = radius; }
    [[nodiscard]] bool FlipNormals() const { return m_flipNormals; }
    void SetFlipNormals(bool flip) { m_flipNormals = flip; }

    /// The normal of the current triangle, not normalised.
    [[nodiscard]] const RVector& CollisionNormal() const { return m_normal; }

    int Prepare(const RBBox& box) override;
    int Prepare(const RVector& rayOrigin, const RVector& rayDelta) override;
    void SetCurrentShape(int index) override;

    [[nodiscard]] RVector SupportMapping(const RVector& direction) const override;
    [[nodiscard]] RVector SupportCenter() const override { return m_center; }
    [[nodiscard]] RBBox GetBoundingBox(const RMatrix& orientation) const override;
    void MakeHull(std::vector<RVector>& points, int generationThreshold) const override;

private:
    [[nodiscard]] std::unique_ptr<Multishape> CreateWorkingClone() const override;
    void RefreshWorkingClone(Multishape& clone) const override;

    std::shared_ptr<const Octree> m_octree;
    float m_sphericalExpansion = 0.05f;
    bool m_flipNormals = false;

    std::vector<int> m_potentialTriangles;
    std::array<RVector, 3> m_corners;
    RVector m_center;
    RVector m_normal = RVector::Up;
};

} // namespace Rigid::Collision::Shapes
