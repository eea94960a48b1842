/*
 * Checks the fixed-point vectors, quaternions, matrices and boxes in two ways. Parameterized tests
 * recompute products, determinants and inverses in 128-bit integers and demand the same raw bits,
 * because regrouping a formula can change its rounding or saturation. The remaining tests use
 * small known cases, either exactly or within a narrow raw tolerance, and settle what happens at
 * bounds and with degenerate input.
 */
#include "multiplayer/fixedmath/Fix64BBox.h"
#include "multiplayer/fixedmath/Fix64Matrix.h"
#include "multiplayer/fixedmath/Fix64Quaternion.h"
#include "support/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace Orvane::FixedMath {
namespace {

using Wide = __int128;

/// Whole-number arithmetic on raw values, written without Fix64, as a peer would do it.
struct Exact {
    std::int64_t raw;

    // Left implicit so that a Fix64 can initialize an Exact and stand beside one in ASSERT_EQ.
    Exact(Fix64 value) : raw(value.RawValue()) {}
    // Results beyond 64 bits stop at the nearest limit and do not wrap.
    explicit Exact(Wide value) : raw(static_cast<std::int64_t>(std::clamp<Wide>(value, INT64_MIN, INT64_MAX))) {}

    Exact operator+(Exact b) const { return Exact(Wide{raw} + b.raw); }
    Exact operator-(Exact b) const { return Exact(Wide{raw} - b.raw); }
    // The shift rounds towards negative infinity: raw -1 times raw 1 gives raw -1, not 0.
    Exact operator*(Exact b) const { return Exact((Wide{raw} * b.raw) >> 32); }
    // Divides with one extra bit and then rounds halves away from zero. Raw 1 divided by 2.0 gives
    // doubled = 1 and (1 + 1) / 2 = 1, and raw -1 gives -1. The divisor must not be zero.
    Exact operator/(Exact b) const {
        const Wide doubled = Wide{raw} * (Wide{1} << 33) / b.raw;
        return Exact((doubled + (doubled < 0 ? -1 : 1)) / 2);
    }
    bool operator==(const Exact&) const = default;
};

/// Runs with small values, where rounding shows a regrouped formula, and with large ones, where saturation does.
class ExactArithmeticTest : public testing::TestWithParam<int> {
protected:
    // The arithmetic shift keeps the sign and leaves GetParam() bits. 34 bits give values between
    // -2 and 2, 43 bits between -1024 and 1024, and 50 bits between -131072 and 131072, where a
    // single product can already pass the 2^31 limit.
    Fix64 Number() { return Fix64::FromRaw(static_cast<std::int64_t>(m_random()) >> (64 - GetParam())); }
    Fix64Quaternion Quaternion() { return {Number(), Number(), Number(), Number()}; }
    Fix64Matrix Matrix() {
        return {Number(), Number(), Number(), Number(), Number(), Number(), Number(), Number(), Number()};
    }

    // Row by row, so the element at row r and column c, counted from 0, is at r * 3 + c.
    static std::array<Exact, 9> Elements(const Fix64Matrix& m) {
        return {m.M11, m.M12, m.M13, m.M21, m.M22, m.M23, m.M31, m.M32, m.M33};
    }

private:
    // The constant seed gives the same operands on every run.
    std::mt19937_64 m_random{7};
};

INSTANTIATE_TEST_SUITE_P(Bits, ExactArithmeticTest, testing::Values(34, 43, 50));

TEST_P(ExactArithmeticTest, QuaternionProduct) {
    for (int round = 0; round < 200; ++round) {
        const Fix64Quaternion a = Quaternion();
        const Fix64Quaternion b = Quaternion();
        const Exact x1 = a.x, y1 = a.y, z1 = a.z, w1 = a.w, x2 = b.x, y2 = b.y, z2 = b.z, w2 = b.w;
        const Fix64Quaternion product = a * b;
        // The brackets are part of what is checked, since a saturating sum depends on its order:
        // the maximum + 1 - 1 ends one below the maximum, while the maximum + (1 - 1) keeps it.
        ASSERT_EQ((x1 * w2 + x2 * w1) + (y1 * z2 - z1 * y2), product.x);
        ASSERT_EQ((y1 * w2 + y2 * w1) + (z1 * x2 - x1 * z2), product.y);
        ASSERT_EQ((z1 * w2 + z2 * w1) + (x1 * y2 - y1 * x2), product.z);
        ASSERT_EQ(w1 * w2 - ((x1 * x2 + y1 * y2) + z1 * z2), product.w);
    }
}

TEST_P(ExactArithmeticTest, MatrixProductAndTransforms) {
    for (int round = 0; round < 200; ++round) {
        const Fix64Matrix first = Matrix();
        const Fix64Matrix second = Matrix();
        const auto a = Elements(first), b = Elements(second), product = Elements(first * second);
        for (int i = 0; i < 9; ++i) {
            // For i = 5 this gives row 3 and column 2, so the sum is a[3] * b[2] + a[4] * b[5] +
            // a[5] * b[8].
            const int row = i / 3 * 3, column = i % 3;
            ASSERT_EQ((a[row] * b[column] + a[row + 1] * b[column + 3]) + a[row + 2] * b[column + 6], product[i]);
        }
        // Here y is the vector's dot product with the second row of the matrix, b[3] to b[5]. The
        // matrix product above uses the column b[1], b[4], b[7] instead, so the two are not
        // interchangeable.
        ASSERT_EQ((a[0] * b[3] + a[1] * b[4]) + a[2] * b[5], (first.Row1() * second).y);
    }
}

TEST_P(ExactArithmeticTest, DeterminantAndInverses) {
    // Inverse scales numerator and determinant alike by 1024. The factor cancels in the quotient
    // but keeps ten more bits through the rounding of each product.
    const Exact c = Fix64(1024);
    for (int round = 0; round < 200; ++round) {
        const Fix64Matrix m = Matrix();
        const auto [m11, m12, m13, m21, m22, m23, m31, m32, m33] = Elements(m);
        const Exact determinant =
            m11 * m22 * m33 + m12 * m23 * m31 + m13 * m21 * m32 - m31 * m22 * m13 - m32 * m23 * m11 - m33 * m21 * m12;
        const Exact scaled = c * m11 * m22 * m33 - c * m11 * m23 * m32 - c * m12 * m21 * m33 + c * m12 * m23 * m31 +
                             c * m13 * m21 * m32 - c * m13 * m22 * m31;
        ASSERT_EQ(determinant, m.Determinant());
        // Exact cannot divide by zero, and small operands can round either determinant down to
        // nothing.
        if (determinant.raw != 0 && scaled.raw != 0) {
            // Invert multiplies by a rounded reciprocal while Inverse divides each element, so
            // their last bits can differ and each has its own formula.
            ASSERT_EQ((m13 * m32 - m33 * m12) * (Exact(Fix64::One) / determinant), Fix64Matrix::Invert(m).M12);
            ASSERT_EQ((c * m23 * m31 - c * m33 * m21) / scaled, Fix64Matrix::Inverse(m).M21);
        }
    }
}

void ExpectNear(const Fix64Vector& actual, const Fix64Vector& expected) {
    for (const Fix64 difference : {actual.x - expected.x, actual.y - expected.y, actual.z - expected.z}) {
        // 100 raw units are about 0.000000023.
        EXPECT_LT(Fix64::Abs(difference).RawValue(), 100) << actual.ToString() << " is not " << expected.ToString();
    }
}

void ExpectNear(const Fix64Matrix& actual, const Fix64Matrix& expected) {
    ExpectNear(actual.Row1(), expected.Row1());
    ExpectNear(actual.Row2(), expected.Row2());
    ExpectNear(actual.Row3(), expected.Row3());
}

TEST(Fix64MathTest, ConstantsAreWhatDivisionGives) {
    EXPECT_EQ(Fix64Math::Deg2Rad(1), Fix64::Pi / 180);
    EXPECT_EQ(Fix64Math::Epsilon, Fix64::One / 1000);
    // The bounds are crossed here, and the first one wins.
    EXPECT_EQ(Fix64Math::Clamp(5, 3, 1), 3);
}

TEST(Fix64VectorTest, LengthsAndDirections) {
    ExpectNear(Fix64Vector(3, 0, 4).Normalized(), Fix64Vector(3, 0, 4) / 5);
    EXPECT_EQ(Fix64Vector::Distance({1, 1, 1}, {3, 4, 7}), 7);
    // The % operator is the cross product.
    EXPECT_EQ(Fix64Vector::Right % Fix64Vector::Up, Fix64Vector::Forward);
    // The amount is not limited to 1: at 2, x becomes 1 + 2 * (2 - 1) = 3.
    EXPECT_EQ(Fix64Vector::Lerp({1, 0, 0}, {2, 1, 0}, 2), Fix64Vector(3, 2, 0));
    // The limit of 0.001 applies to the squared length: 0.03 squared is 0.0009, while 0.032
    // squared is 0.001024.
    EXPECT_TRUE(Fix64Vector(Fix64(0.03f), 0, 0).IsNearlyZero());
    EXPECT_FALSE(Fix64Vector(Fix64(0.032f), 0, 0).IsNearlyZero());
    EXPECT_EQ(-Fix64Vector::MinValue, Fix64Vector::MaxValue);
}

TEST(Fix64RotationTest, QuaternionsAndMatricesConvertWhicheverComponentIsLargest) {
    // The largest component is w, x, y and z in turn. All components are positive because q and -q
    // describe the same rotation, and the comparison below tells them apart.
    for (Fix64Quaternion q : {Fix64Quaternion{1, 2, 3, 9}, {9, 1, 2, 1}, {1, 9, 2, 1}, {1, 2, 9, 1}}) {
        q.Normalize();
        const Fix64Matrix m = Fix64Matrix::CreateFromQuaternion(q);
        const Fix64Quaternion back = Fix64Quaternion::CreateFromMatrix(m);
        ExpectNear(Fix64Vector{back.x, back.y, back.z}, {q.x, q.y, q.z});
        EXPECT_LT(Fix64::Abs(back.w - q.w).RawValue(), 100);

        const Fix64Quaternion rotated = q * Fix64Quaternion{1, 2, 3, 0} * Fix64Quaternion::Conjugate(q);
        ExpectNear(Fix64Vector::Transform({1, 2, 3}, m), {rotated.x, rotated.y, rotated.z});
        // The inverse of a pure rotation is its transpose, which gives both inverses an
        // independent answer.
        ExpectNear(Fix64Matrix::Inverse(m), Fix64Matrix::Transpose(m));
        ExpectNear(Fix64Matrix::Invert(m), Fix64Matrix::Transpose(m));
    }
}

TEST(Fix64RotationTest, LookAtTurnsForwardTowardsTheTarget) {
    // The view direction is +x and becomes the third row. Up crossed with it gives the first row,
    // -z.
    ExpectNear(Fix64Matrix::CreateFromLookAt({1, 1, 1}, {6, 1, 1}),
               Fix64Matrix::FromRows(Fix64Vector::Back, Fix64Vector::Up, Fix64Vector::Right));
}

TEST(Fix64RotationTest, DegenerateInputsFailExceptInInverse) {
    EXPECT_THROW(Fix64Vector().Normalize(), Support::DivideByZeroException);
    EXPECT_THROW(Fix64Quaternion().Normalize(), Support::DivideByZeroException);
    // Looking straight up leaves no sideways axis, because the cross product with up is zero.
    EXPECT_THROW((void)Fix64Matrix::CreateFromLookAt({}, {0, 3, 0}), Support::DivideByZeroException);
    EXPECT_THROW((void)Fix64Matrix::Invert(Fix64Matrix::Zero), Support::DivideByZeroException);
    // Inverse saturates where Invert throws, so its caller gets no signal of a singular matrix.
    EXPECT_EQ(Fix64Matrix::Inverse(Fix64Matrix::Zero).Row2(), Fix64Vector::MaxValue);
}

TEST(Fix64TextTest, AMatrixShowsRawValuesAndTheOthersDecimals) {
    EXPECT_EQ(Fix64Vector(1, Fix64::Half, -2).ToString(), "(1, 0.5, -2)");
    EXPECT_EQ((Fix64Quaternion::Identity * Fix64(0.25f)).ToString(), "(0, 0, 0, 0.25)");
    EXPECT_EQ(Fix64Matrix::Identity.ToString(), "4294967296|0|0|0|4294967296|0|0|0|4294967296");
}

TEST(Fix64BBoxTest, ContainmentIncludesTheBounds) {
    using enum Fix64BBox::ContainmentType;
    const Fix64BBox box{{0, 0, 0}, {1, 2, 3}};
    EXPECT_EQ(box.Contains(box), Contains);
    // The boxes share only the face x = 1, which is enough to intersect.
    EXPECT_EQ(box.Contains(Fix64BBox{{1, 0, 0}, {2, 1, 1}}), Intersects);
    EXPECT_EQ(box.Contains(Fix64BBox{{0, 0, 4}, {1, 1, 5}}), Disjoint);
    EXPECT_EQ(box.Contains(Fix64Vector(1, 1, 1)), Contains);
    EXPECT_EQ(box.Contains(Fix64Vector(1, 3, 1)), Disjoint);
    // This is the surface area: 2 * (1 * 2 + 1 * 3 + 2 * 3) = 22.
    EXPECT_EQ(box.Perimeter(), 22);
    EXPECT_EQ(Fix64BBox::CreateFromPoints(box.GetCorners()), box);
    EXPECT_EQ(Fix64BBox::CreateFromPoints({}), Fix64BBox::SmallBox);
}

TEST(Fix64BBoxTest, ASegmentEndsWhereARayGoesOn) {
    const Fix64BBox box{{0, 0, 0}, {2, 2, 2}};
    // The second argument is an offset, not an end point: this segment stops at x = -1, short of
    // the box, and the next one ends on the face x = 2.
    EXPECT_FALSE(box.SegmentIntersect({-2, 1, 1}, Fix64Vector::Right));
    EXPECT_TRUE(box.SegmentIntersect({4, 1, 1}, {-2, 0, 0}));
    EXPECT_TRUE(box.RayIntersect({-2, 1, 1}, Fix64Vector::Right));
    EXPECT_FALSE(box.RayIntersect({-2, 1, 1}, Fix64Vector::Left));
    EXPECT_FALSE(box.RayIntersect({-2, 1, 1}, {Fix64(0.0005f), 0, 0})) << "so small a component counts as parallel";
}

TEST(Fix64BBoxTest, InverseTransformUndoesAQuarterTurnAndAMove) {
    const Fix64Matrix turn = Fix64Matrix::FromRows(Fix64Vector::Back, Fix64Vector::Up, Fix64Vector::Right);
    Fix64BBox box{{0, 0, 0}, {2, 1, 1}};
    box.Transform(turn);
    // The turn maps (x, y, z) to (z, y, -x), so the x range 0 to 2 becomes the z range -2 to 0.
    EXPECT_EQ(box, (Fix64BBox{{0, 0, -2}, {1, 1, 0}}));
    // Taking away the move shifts y from 0..1 to -5..-4, and undoing the turn restores x and z.
    box.InverseTransform({0, 5, 0}, turn);
    EXPECT_EQ(box, (Fix64BBox{{0, -5, 0}, {2, -4, 1}}));
}

} // namespace
} // namespace Orvane::FixedMath
