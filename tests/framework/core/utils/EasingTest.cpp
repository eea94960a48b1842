/*
 * Calls easing curves with time, start, change and duration, in that order, and checks their end
 * points, shapes and symmetries. Numbers become curves through ToFunction, so the tests lean on
 * the order of the EaseType values: a family takes three in a row, in, out and in-out. Curves made
 * from a list of points are checked apart.
 */
#include "framework/core/utils/Easing.h"

#include <gtest/gtest.h>

namespace Orvane::Utils::Easing {
namespace {

TEST(EasingTest, EveryCurveRunsFromItsStartToItsEnd) {
    for (int type = 0; type < 32; ++type) {
        const Function curve = ToFunction(EaseType(type));
        // The third argument is a change, not a target: from 3 by -5 the curve ends at -2.
        EXPECT_NEAR(curve(0, 3, -5, 2), 3, 1e-5) << type;
        EXPECT_NEAR(curve(2, 3, -5, 2), -2, 1e-5) << type;
    }
    // 32 and -1 lie just outside the range of types and give a null function, not a fallback
    // curve.
    EXPECT_EQ(ToFunction(EaseType(32)), nullptr);
    EXPECT_EQ(ToFunction(EaseType(-1)), nullptr);
    EXPECT_FLOAT_EQ(OutTorvelBounce(1, 0, 1, 2), 1.5f);
}

TEST(EasingTest, EachFamilyHasItsShapeAndItsSymmetries) {
    const struct {
        EaseType in;
        // Most in-out values at 0.2 are half the in value at 0.4, such as 0.08 and 0.16 for
        // InQuad; InElastic and InBack are the exceptions.
        float inAt40, inOutAt20;
    } families[] = {
        {EaseType::InSine, 0.190983f, 0.095492f},   {EaseType::InQuad, 0.16f, 0.08f},
        {EaseType::InCubic, 0.064f, 0.032f},        {EaseType::InQuart, 0.0256f, 0.0128f},
        {EaseType::InQuint, 0.01024f, 0.00512f},    {EaseType::InExpo, 0.015625f, 0.0078125f},
        {EaseType::InCirc, 0.083485f, 0.041742f},   {EaseType::InElastic, 0.015625f, -0.003906f},
        {EaseType::InBack, -0.099352f, -0.092556f}, {EaseType::InBounce, 0.2275f, 0.11375f},
    };
    for (const auto& family : families) {
        const int first = static_cast<int>(family.in);
        // The duration is 2, so u is the elapsed fraction of the curve.
        const auto at = [&](int variant, float u) { return ToFunction(EaseType(first + variant))(u * 2, 0, 1, 2); };
        SCOPED_TRACE(first);
        EXPECT_NEAR(at(0, 0.4f), family.inAt40, 1e-5);
        EXPECT_NEAR(at(2, 0.2f), family.inOutAt20, 1e-5);
        for (float u = 0.05f; u < 1; u += 0.1f) {
            EXPECT_NEAR(at(1, u), 1 - at(0, 1 - u), 1e-5);
            EXPECT_NEAR(at(2, u), 1 - at(2, 1 - u), 1e-5);
        }
    }
}

TEST(EasingTest, ACustomCurveExtendsBackwardsHoldsItsEndAndInverts) {
    std::vector<EasePoint> points{{0, 0}, {0.5f, 1}, {1, 1}};
    // Time -1 of 2 is the fraction -0.5, where the first segment's slope of 2 carries on to -1.
    // Time 4 lies past the last point and holds its value.
    for (const auto& [t, expected] : {std::pair(0.5f, 0.5f), {1.5f, 1}, {4, 1}, {-1, -1}}) {
        EXPECT_EQ(Custom(t, 2, points), expected) << t;
    }
    // The list is changed in place and the curve f becomes 1 - f(1 - t): at 0.25 that is 1 -
    // f(0.75) = 0, at 0.75 it is 1 - f(0.25) = 0.5.
    InvertCustom(points);
    EXPECT_EQ(Custom(0.25f, 1, points), 0);
    EXPECT_EQ(Custom(0.75f, 1, points), 0.5f);
    EXPECT_EQ(Custom(1, 1, {}), 0);
}

} // namespace
} // namespace Orvane::Utils::Easing
