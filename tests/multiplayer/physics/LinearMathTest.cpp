/*
 * Checks the vector, rotation, matrix, box and hull maths on small hand-made values. Rotations are
 * mostly tested by building the same one in two ways and comparing the results with a tolerance,
 * while boxes and guards use numbers that lie just on either side of a limit.
 */
#include "multiplayer/physics/math/RBBox.h"
#include "multiplayer/physics/math/RConvexHull.h"
#include "tests/fixtures/multiplayer_physics/LinearMathMatchers.h"

#include <gtest/gtest.h>

namespace Rigid::LinearMath {
namespace {

using enum RBBox::ContainmentType;

TEST(RVectorTest, EqualsIsTolerantWhereTheOperatorIsExact) {
    // A difference of 0.04 per component passes and 0.06 fails; the quaternion checks below
    // bracket the tolerance in the same way.
    EXPECT_TRUE(RVector::One.Equals({1.04f, 0.96f, 1}));
    EXPECT_NE(RVector::One, RVector(1.04f, 0.96f, 1));
    EXPECT_FALSE(RVector::One.Equals({1.06f, 1, 1}));
    EXPECT_TRUE(RQuaternion::Identity.Equals({0.04f, 0, 0, 0.96f}));
    EXPECT_FALSE(RQuaternion::Identity.Equals({0, 0, 0, 0.94f}));
    // -0 and 0 compare equal, so their hashes have to match as well.
    EXPECT_EQ(RVector(-0.f, 1, 0).GetHashCode(), RVector::Up.GetHashCode());
}

TEST(RVectorTest, TinyDivisorsAndLengthsAreGuarded) {
    // A divisor this close to zero leaves the vector unchanged instead of blowing it up. Likewise,
    // a vector too short to have a reliable direction normalizes to zero.
    EXPECT_EQ(RVector(1, 2, 3) / 0.00005f, RVector(1, 2, 3));
    EXPECT_EQ(RVector(1, 2, 3) / -2, RVector(-0.5f, -1, -1.5f));
    EXPECT_EQ(RVectorExtensions::Normalized(RVector(0.001f)), RVector::Zero);
    EXPECT_THAT(RVectorExtensions::Normalized({3, 0, 4}), IsNear({0.6f, 0, 0.8f}));
}

TEST(RotationTest, EveryWayToBuildARotationAgrees) {
    EXPECT_THAT(RVector::Transform(RVector::Right, RMatrix::CreateRotationZ(RMath::PiOver2)), IsNear(RVector::Up));
    EXPECT_THAT(RMatrix::CreateFromAxisAngle(RVector::Right, 0.7f), IsNear(RMatrix::CreateRotationX(0.7f)));
    // The factors stand in the reverse order of the arguments: roll 0.9, then pitch 0.5, then yaw
    // 0.3.
    EXPECT_THAT(
        RMatrix::CreateFromYawPitchRoll(0.3f, 0.5f, 0.9f),
        IsNear(RMatrix::CreateRotationZ(0.9f) * RMatrix::CreateRotationX(0.5f) * RMatrix::CreateRotationY(0.3f)));
    // The height of 5 is ignored, so the heading is that of (2, 0, 0).
    EXPECT_THAT(RQuaternionUtils::LookRotation({2, 5, 0}) * RVector::Forward, IsNear(RVector::Right));
}

TEST(RotationTest, QuaternionsAndMatricesConvertWhicheverComponentIsLargest) {
    const RVector v(1, 2, 3);
    const RQuaternion other = RQuaternion::CreateFromYawPitchRoll(1, 2, 3);
    // Converting a matrix to a quaternion usually branches on the largest component. At 0.5
    // radians that is W, cos(0.25) = 0.97; at 3 radians W is only cos(1.5) = 0.07, and the longest
    // part of the axis, X, Y or Z in turn, takes over.
    for (const RVector& axis : {RVector(5, 1, 2), RVector(1, 5, 2), RVector(2, 1, 5)}) {
        for (const float angle : {0.5f, 3.f}) {
            const RMatrix m = RMatrix::CreateFromAxisAngle(RVector::Normalize(axis), angle);
            const RQuaternion q = RQuaternion::CreateFromMatrix(m);
            EXPECT_THAT(RMatrix::CreateFromQuaternion(q), IsNear(m));
            EXPECT_THAT(q.RotateVector(v), IsNear(RVector::Transform(v, m)));
            EXPECT_THAT(RQuaternion::Inverse(q) * v, IsNear(RVector::TransposedTransform(v, m)));
            EXPECT_THAT((other * q) * v, IsNear(other * (q * v)));
        }
    }
}

TEST(RotationTest, InterpolationTakesTheShortArc) {
    const auto yaw = [](float angle) { return RQuaternion::CreateFromYawPitchRoll(angle, 0, 0); };
    // Multiplying by -1 leaves the rotation the same but puts the quaternion on the far side, so
    // the sign has to be flipped first. A quarter of the way to 2 radians is then 0.5.
    EXPECT_THAT(RQuaternionUtils::Slerp(yaw(0), yaw(2) * -1, 0.25f), IsNear(yaw(0.5f)));
    EXPECT_THAT(RQuaternionUtils::SlerpQuaternion(yaw(0), yaw(2), 0.25f), IsNear(yaw(0.5f)));
    // Halfway is where linear and spherical interpolation agree, so yaw(1) can be expected here.
    EXPECT_THAT(RQuaternionUtils::LerpQuaternion(yaw(0), yaw(2) * -1, 0.5f), IsNear(yaw(1)));
    EXPECT_EQ(RQuaternionUtils::Slerp(RQuaternion::Identity, {0, 0, 0, -1}, 0.5f), RQuaternion::Identity);
}

TEST(RMatrixTest, BothInversesUndoTheMatrix) {
    // Not a rotation, so its transpose would not pass for the inverse; the determinant is 52.625.
    // The two functions are checked from opposite sides.
    const RMatrix m{2, 1, 0.5f, -1, 3, 4, 0.25f, -2, 5};
    EXPECT_THAT(m * RMatrix::Inverse(m), IsNear(RMatrix::Identity));
    EXPECT_THAT(RMatrix::Invert(m) * m, IsNear(RMatrix::Identity));
}

TEST(RBBoxTest, ContainmentIncludesTheBoundsAndHonoursTheRotation) {
    const RBBox box({0, 0, 0}, {4, 2, 2});
    EXPECT_EQ(box.Contains(box), Contains);
    // The boxes share just the face at x = 4, and touching counts as intersecting.
    EXPECT_EQ(box.Contains(RBBox({4, 0, 0}, {5, 1, 1})), Intersects);
    EXPECT_EQ(box.Contains(RBBox({0, 0, 3}, {1, 1, 4})), Disjoint);

    // A quarter turn about Z, around the box's centre (2, 1, 1). The 4 by 2 face then covers x
    // from 1 to 3 and y from -1 to 3, so (2, 2.8, 1) comes inside and (3.5, 1, 1) drops out.
    const RBBox turned(box.Min, box.Max, {0, 0, 0.70710677f, 0.70710677f});
    EXPECT_EQ(turned.Contains(RVector(2, 2.8f, 1)), Contains);
    EXPECT_EQ(turned.Contains(RVector(3.5f, 1, 1)), Disjoint);
    EXPECT_EQ(box.Contains(RVector(2, 2.8f, 1)), Disjoint);
    EXPECT_EQ(RBBox::CreateMerged(box, RBBox::SmallBox).Contains(RVector(3.5f, 1, 1)), Contains);
}

TEST(RBBoxTest, RefittingGivesTheBoxOfTheMovedCorners) {
    const RMatrix orientation = RMatrix::CreateFromYawPitchRoll(0.4f, 1, -2);
    const RVector position(3, -1, 2);
    RBBox box({0, 1, 2}, {4, 2, 5});
    // The corners are copied first because InverseTransform changes the box in place. Moving each
    // by hand, position first and then the transposed rotation, gives the box the refit must
    // match.
    auto corners = box.GetCorners();
    for (RVector& corner : corners) {
        corner = RVector::TransposedTransform(corner - position, orientation);
    }
    box.InverseTransform(position, orientation);
    EXPECT_THAT(box.Min, IsNear(RBBox::CreateFromPoints(corners).Min));
    EXPECT_THAT(box.Max, IsNear(RBBox::CreateFromPoints(corners).Max));
}

TEST(RBBoxTest, ASegmentEndsWhereARayGoesOn) {
    const RBBox box(RVector::Zero, RVector::One);
    // A segment is as long as its direction vector: from x = -2 a step of 1 ends at -1, short of
    // the box, and a step of 2 just touches it at 0. A ray ignores the length.
    EXPECT_FALSE(box.SegmentIntersect({-2, 0.5f, 0.5f}, RVector::Right));
    EXPECT_TRUE(box.SegmentIntersect({-2, 0.5f, 0.5f}, {2, 0, 0}));
    EXPECT_TRUE(box.RayIntersect({-2, 0.5f, 0.5f}, RVector::Right));
    EXPECT_FALSE(box.RayIntersect({-2, 0.5f, 0.5f}, RVector::Left));
    EXPECT_FALSE(box.RayIntersect({-2, 1.5f, 0.5f}, RVector::Right));
    // The point is 1 beyond the box in X and 2 in Z, so 1 + 4 = 5; the gap in height is left out.
    EXPECT_EQ(RBBoxExtensions::GetDistanceSquaredToPointIgnoreY(box, {2, 5, 3}), 5);
}

TEST(RConvexHullTest, KeepsCornersAndDropsInnerPoints) {
    const auto corners = RBBox(-RVector::One, RVector::One).GetCorners();
    std::vector<RVector> points{RVector::Zero, RVector(0.5f)};
    points.insert(points.end(), corners.begin(), corners.end());
    // The result holds indices into the input. The two inner points take 0 and 1, which leaves 2
    // to 9 for the corners.
    EXPECT_THAT(RConvexHull::Build(points, RConvexHull::Approximation::Level1),
                testing::ElementsAre(2, 3, 4, 5, 6, 7, 8, 9));
}

} // namespace
} // namespace Rigid::LinearMath
