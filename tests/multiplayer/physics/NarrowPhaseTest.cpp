/*
 * Checks the collision queries for shapes, rays and points against signed distance functions
 * written out by hand. Solids pairs four shapes with such functions, PlaceBeside leaves a known
 * gap between two placed shapes, and the tests compare that gap or distance with what
 * PortalCollide and GJKCollide report. Placements are drawn from a Scatter, and the ray and point
 * test leaves results within 0.02 of a surface unjudged, because rounding could tip them either
 * way.
 */
#include "multiplayer/physics/collision/GJKCollide.h"
#include "multiplayer/physics/collision/PortalCollide.h"
#include "tests/fixtures/multiplayer_physics/LinearMathMatchers.h"
#include "tests/fixtures/multiplayer_physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Rigid {
namespace {

using LinearMath::IsNear;

/// A shape together with its signed distance function, which owes nothing to the code under test.
struct Solid {
    std::string name;
    std::shared_ptr<Shape> shape;
    std::function<float(const RVector&)> distance;

    // Moves the point into the shape's own frame. The transposed matrix undoes the rotation, and
    // as a rotation keeps lengths, the local distance is also the world distance.
    [[nodiscard]] float DistanceTo(const PlacedShape& at, const RVector& point) const {
        return distance(RVector::TransposedTransform(point - at.position, at.orientation));
    }
};

// Takes how far a point lies past the faces on each axis. Outside, the positive parts make up the
// distance, so (3, 4, -0.75) gives 5; inside, the nearest face counts, so (-0.5, -1, -0.75) gives
// -0.5.
float BeyondFaces(const RVector& excess) {
    return RVector::Max(excess, RVector::Zero).Length() + RMath::Min(RMath::Max(excess.X, excess.Y, excess.Z), 0);
}

std::vector<Solid> Solids() {
    using std::abs;
    // The cylinder has just a radial and an axial excess, so its third value is a -9 that cannot
    // win the maximum. The capsule clamps Y to its core segment and measures from there.
    return {
        {"box", std::make_shared<BoxShape>(1, 2, 1.5f),
         [](const RVector& p) { return BeyondFaces({abs(p.X) - 0.5f, abs(p.Y) - 1, abs(p.Z) - 0.75f}); }},
        {"sphere", Ball(0.8f), [](const RVector& p) { return p.Length() - 0.8f; }},
        {"capsule", std::make_shared<CapsuleShape>(1, 0.5f),
         [](const RVector& p) { return RVector(p.X, RMath::Max(abs(p.Y) - 0.5f, 0), p.Z).Length() - 0.5f; }},
        {"cylinder", std::make_shared<CylinderShape>(2, 0.6f),
         [](const RVector& p) { return BeyondFaces({std::hypot(p.X, p.Z) - 0.6f, abs(p.Y) - 1, -9}); }},
    };
}

/// Puts the second shape where its nearest point lies `gap` beyond the first one's farthest point along the direction.
PlacedShape PlaceBeside(const PlacedShape& first, const Shape& shape, const RMatrix& orientation,
                        const RVector& direction, float gap) {
    const RVector nearest = PlacedShape{shape, orientation, RVector::Zero}.SupportMapTransformed(-direction);
    // The shapes end up on either side of a slab `gap` wide, so no two of their points are closer
    // than that. This needs a direction of unit length.
    return {shape, orientation, first.SupportMapTransformed(direction) + direction * gap - nearest};
}

TEST(NarrowPhaseTest, EveryPairOfShapesIsToldApartOrOverlapping) {
    Scatter scatter;
    for (const Solid& a : Solids()) {
        for (const Solid& b : Solids()) {
            SCOPED_TRACE(a.name + " and " + b.name);
            for (int round = 0; round < 40; ++round) {
                const PlacedShape first{*a.shape, scatter.Orientation(), scatter.Point(3)};
                const RVector direction = scatter.Direction();
                PlacedShape second = PlaceBeside(first, *b.shape, scatter.Orientation(), direction, 0.1f);
                ASSERT_FALSE(PortalCollide::Detect(first, second));
                const auto [point1, point2, normal] = GJKCollide::ClosestPoints(first, second);
                ASSERT_NEAR((point2 - point1).Length(), 0.1f, 0.01f);
                ASSERT_THAT(normal, IsNear(-direction, 0.2f));

                // Brings a point that lies inside each shape together.
                const RVector inside1 = RVector::Lerp(first.SupportMapTransformed(direction), first.position, 0.05f);
                const RVector inside2 = RVector::Lerp(second.SupportMapTransformed(-direction), second.position, 0.05f);
                // The normal runs from the second shape to the first, so subtracting it further
                // down moves the second shape away again.
                second.position += inside1 - inside2;
                const auto overlap = PortalCollide::Detect(first, second);
                ASSERT_TRUE(overlap);
                ASSERT_LE(a.DistanceTo(first, overlap->point), 1e-3f);
                ASSERT_LE(b.DistanceTo(second, overlap->point), 1e-3f);
                ASSERT_LT(overlap->penetration, 0.3f);
                second.position -= overlap->normal * (overlap->penetration + 0.001f);
                ASSERT_FALSE(PortalCollide::Detect(first, second)) << "moving out by the penetration parts the shapes";
            }
        }
    }
}

TEST(NarrowPhaseTest, SpheresOverlapAlongTheirCentres) {
    const auto ball = Ball(1);
    const PlacedShape first{*ball, RMatrix::Identity, RVector::Zero};
    // Two radii of 1 with centres 1.5 apart overlap by 0.5.
    const auto overlap = PortalCollide::Detect(first, {*ball, RMatrix::Identity, {0, 1.5f, 0}}).value();
    EXPECT_FLOAT_EQ(overlap.penetration, 0.5f);
    EXPECT_EQ(overlap.normal, RVector::Down);
    // Coinciding centres give no direction to push along, so a fixed axis has to come back instead
    // of a NaN.
    EXPECT_THAT(PortalCollide::Detect(first, first).value().normal, IsNear(RVector::Left));
}

TEST(NarrowPhaseTest, RaysAndPointsAgreeWithTheDistanceFunctions) {
    Scatter scatter;
    for (const Solid& solid : Solids()) {
        SCOPED_TRACE(solid.name);
        int hits = 0;
        for (int round = 0; round < 300; ++round) {
            const PlacedShape at{*solid.shape, scatter.Orientation(), scatter.Point(2)};
            const RVector target = at.position + scatter.Point(1.2f);
            if (const float distance = solid.DistanceTo(at, target); std::abs(distance) > 0.02f) {
                ASSERT_EQ(GJKCollide::Pointcast(at, target), distance < 0);
            }

            const RVector direction = scatter.Direction();
            const RVector origin = target - direction * 8;
            float entry = -1, closest = 9;
            // Marches along the ray in small steps to find where it first enters the solid; an
            // entry of -1 means not yet.
            for (float t = 4; t < 12; t += 0.005f) {
                closest = RMath::Min(closest, solid.DistanceTo(at, origin + direction * t));
                entry = entry < 0 && closest <= 0 ? t : entry;
            }
            // The ray is passed with twice the unit direction, so a fraction of 4 stands for a
            // distance of 8.
            const auto hit = GJKCollide::Raycast(at, origin, direction * 2);
            if (closest > 0.02f) {
                ASSERT_FALSE(hit) << "misses by " << closest;
            } else if (closest < -0.02f) {
                ASSERT_TRUE(hit);
                ASSERT_NEAR(hit->fraction * 2, entry, 0.03f);
                ASSERT_LT(hit->normal * direction, 0);
                ++hits;
            }
        }
        // Keeps the loop from passing just because hardly any ray met the shape.
        EXPECT_GT(hits, 50);
    }
}

TEST(NarrowPhaseTest, APointIsNotInsideABoxThatHasACornerAtTheOrigin) {
    // The cube spans -2 to 0 on each axis, so it touches the origin while the point (1, 1, 1) lies
    // well outside.
    EXPECT_FALSE(GJKCollide::Pointcast({*Cube(2), RMatrix::Identity, -RVector::One}, RVector::One));
}

} // namespace
} // namespace Rigid
