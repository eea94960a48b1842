/*
 * Checks the geometry of the shapes themselves: mass, inertia, bounds and hulls, the pooled clones
 * of a mesh, and the octree that finds its triangles. Expected values are worked out by hand or,
 * for the octree, by testing the bounds of all triangles one after another. No world is stepped
 * here.
 */
#include "support/Exceptions.h"
#include "tests/fixtures/multiplayer_physics/LinearMathMatchers.h"
#include "tests/fixtures/multiplayer_physics/PhysicsScene.h"

#include <gtest/gtest.h>

namespace Rigid {
namespace {

using LinearMath::IsNear;
using testing::UnorderedElementsAreArray;

TEST(ShapeTest, MassInertiaAndBox) {
    // For the 2 x 4 x 6 box the mass is the volume, 48, and the inertia about X is 48 / 12 * (4 *
    // 4 + 6 * 6) = 208. Extents are half sizes.
    const struct {
        std::shared_ptr<Shape> shape;
        float mass;
        RVector inertia, extent;
    } cases[] = {
        {std::make_shared<BoxShape>(2, 4, 6), 48, {208, 160, 80}, {1, 2, 3}},
        {Ball(0.5f), 0.5235988f, RVector(0.05235988f), RVector(0.5f)},
        {std::make_shared<CylinderShape>(2, 1), 6.2831853f, {3.6651914f, 3.1415927f, 3.6651914f}, {1, 1, 1}},
        {std::make_shared<CapsuleShape>(2, 0.5f), 1.8653206f, {0.9457503f, 0.225802f, 0.9457503f}, {0.5f, 1.5f, 0.5f}},
    };
    for (const auto& [shape, mass, inertia, extent] : cases) {
        EXPECT_FLOAT_EQ(shape->Mass(), mass);
        EXPECT_THAT(shape->Inertia(), IsNear(RMatrix::Diagonal(inertia)));
        EXPECT_THAT(shape->BoundingBox().Max, IsNear(extent));
        // A quarter turn about X swaps the Y and Z extents, and the lower corner is the negated
        // upper one.
        EXPECT_THAT(shape->GetBoundingBox(RMatrix::CreateRotationX(RMath::PiOver2)).Min,
                    IsNear(-RVector(extent.X, extent.Z, extent.Y), 1e-4f));
    }
}

TEST(ShapeTest, TheHullOfACubeHasItsSurface) {
    std::vector<RVector> points;
    Cube(2)->MakeHull(points, 3);
    float area = 0;
    for (std::size_t i = 0; i < points.size(); i += 3) {
        // Three points in a row form a triangle, and half the length of the cross product of two
        // edges is its area. An edge of 2 gives six faces of 4, so a gap or a doubled triangle
        // would change the sum of 24.
        area += ((points[i + 1] - points[i]) % (points[i + 2] - points[i])).Length() / 2;
    }
    EXPECT_NEAR(area, 24, 1e-3f);
}

TEST(MeshShapeTest, ClonesAreReusedAndFollowLaterSettings) {
    const auto mesh = MeshSquare(4);
    auto first = mesh->RequestWorkingClone();
    // Just the address is kept, to recognize the clone when it comes back from the pool.
    const Multishape* used = first.get();
    first.reset();
    // Set after the clone was made, so a clone that is reused must pick the settings up again.
    mesh->SetFlipNormals(true);
    mesh->SetSphericalExpansion(0.5f);

    const auto clone = mesh->RequestWorkingClone();
    EXPECT_EQ(clone.get(), used);
    // The first clone is still held here, so this request has to get a different one.
    EXPECT_NE(mesh->RequestWorkingClone().get(), used);
    // The mesh lies at y = 0 and the box starts at 0.4, so the triangles are found only thanks to
    // the expansion of 0.5.
    ASSERT_EQ(clone->Prepare(RBBox({1, 0.4f, -1}, {2, 1, 0})), 2);
    clone->SetCurrentShape(0);
    EXPECT_EQ(clone->SupportMapping(RVector::Up).Y, 0.5f);
    // The normal is the plain cross product of two edges of length 4, hence 16 and not 1.
    EXPECT_EQ(static_cast<TriangleMeshShape&>(*clone).CollisionNormal(), RVector(0, 16, 0));
}

TEST(OctreeTest, FindsWhatBruteForceFindsAmongMoreNodesThanSixteenBitsCount) {
    // Every other triangle is a point, which sinks as deep as the tree lets it and leaves a chain of nodes behind.
    Scatter scatter;
    std::vector<RVector> vertices;
    std::vector<TriangleVertexIndices> triangles;
    for (int i = 0; i < 14000; ++i) {
        const RVector corner = scatter.Point(20);
        // A size of 0 for even numbers puts all three vertices on the same spot.
        const float size = static_cast<float>(i % 2);
        vertices.insert(vertices.end(), {corner, corner + scatter.Point(size), corner + scatter.Point(size)});
        triangles.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    }
    const Octree octree(vertices, triangles);

    for (int round = 0; round < 5; ++round) {
        const RBBox box = scatter.Box(10, 12);
        const RVector origin = scatter.Point(20), delta = scatter.Point(30);
        std::vector<int> inBox, onRay, foundInBox, foundOnRay;
        for (int i = 0; i < octree.NumTriangles(); ++i) {
            // The tree is compared by the triangles' bounding boxes, so a triangle counts even if
            // just its box is touched.
            const RBBox bounds = RBBox::CreateFromPoints(octree.GetCorners(i));
            if (bounds.Overlaps(box)) {
                inBox.push_back(i);
            }
            if (bounds.SegmentIntersect(origin, delta)) {
                onRay.push_back(i);
            }
        }
        EXPECT_EQ(octree.GetTrianglesIntersectingtAABox(foundInBox, box), inBox.size());
        octree.GetTrianglesIntersectingRay(foundOnRay, origin, delta);
        // The order of the results is left open, but a triangle reported twice would fail.
        EXPECT_THAT(foundInBox, UnorderedElementsAreArray(inBox));
        EXPECT_THAT(foundOnRay, UnorderedElementsAreArray(onRay));
    }
}

TEST(OctreeTest, RefusesMissingVerticesAndCopesWithNoTriangles) {
    const RVector vertices[3];
    // With three vertices the highest index is 2.
    const TriangleVertexIndices beyond[] = {{0, 1, 3}};
    EXPECT_THROW(Octree(vertices, beyond), Support::ArgumentOutOfRangeException);

    TriangleMeshShape empty(std::make_shared<Octree>(vertices, std::span<TriangleVertexIndices>()));
    EXPECT_EQ(empty.Prepare(RBBox(-RVector::One, RVector::One)), 0);
    // With no triangles to bound, a small box of the default expansion around the origin must
    // remain.
    EXPECT_THAT(empty.BoundingBox().Max, IsNear(RVector(0.05f)));
}

} // namespace
} // namespace Rigid
