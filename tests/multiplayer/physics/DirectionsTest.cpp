#include "multiplayer/fixedmath/Fix64QuaternionExtension.h"
#include "multiplayer/physics/math/QuaternionExtension.h"

#include <gtest/gtest.h>

namespace {

// A third of a turn about the diagonal takes each axis to the next, and is exact in both number types.

TEST(DirectionsTest, FloatAxesFollowTheRotation) {
    using namespace Rigid::LinearMath;
    const RQuaternion turn{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(QuaternionExtension::Right(turn), RVector::Up);
    EXPECT_EQ(QuaternionExtension::Up(turn), RVector::Forward);
    EXPECT_EQ(QuaternionExtension::Forward(turn), RVector::Right);
}

TEST(DirectionsTest, FixedPointAxesFollowTheRotation) {
    using namespace Orvane::FixedMath;
    const Fix64 half = Fix64(1) / Fix64(2);
    const Fix64Quaternion turn{half, half, half, half};
    EXPECT_EQ(Fix64QuaternionExtension::Right(turn), Fix64Vector::Up);
    EXPECT_EQ(Fix64QuaternionExtension::Up(turn), Fix64Vector::Forward);
    EXPECT_EQ(Fix64QuaternionExtension::Forward(turn), Fix64Vector::Right);

    const Fix64Vector thirds = Fix64Vector{1, -2, 7} / Fix64(3);
    EXPECT_EQ(Fix64QuaternionExtension::RotateVector(Fix64Quaternion::Identity, thirds), thirds);
}

} // namespace
