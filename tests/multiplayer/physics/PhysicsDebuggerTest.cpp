/*
 * Checks the conversions between host and physics vectors and rotations, and the lines that the
 * debug drawing leaves in the host's line list. The tests draw something and then call
 * ExpectDrawn, which looks at the lines added since its previous call and compares their number,
 * colour and bounding box. A drawing that is not followed by such a check is therefore counted in
 * the next one.
 */
#include "host/render/DebugDraw.h"
#include "multiplayer/physics/PhysicsModelExtensions.h"
#include "multiplayer/physics/debug/HostPhysicsDebugger.h"
#include "multiplayer/physics/debug/HostPhysicsDebuggerUtility.h"
#include "multiplayer/physics/dynamics/Constraints.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_physics/LinearMathMatchers.h"
#include "tests/fixtures/multiplayer_physics/PhysicsScene.h"

#include <gtest/gtest.h>

namespace Orvane::Physics {
namespace {

using PhysicsModelExtensions::ToHost;
using PhysicsModelExtensions::ToPhysics;
using Rigid::LinearMath::IsNear;
namespace Utility = HostPhysicsDebuggerUtility;

// The same rotation is applied once with host types and once with physics types, so a conversion
// that swapped or negated a component for just one of the two types would show up as a different
// vector.
TEST(PhysicsConversionTest, BothSidesTurnAVectorAlike) {
    const RQuaternion rotation = RQuaternion::CreateFromYawPitchRoll(1, 2, 3);
    EXPECT_THAT(ToPhysics(ToHost(rotation) * Host::Vector3(1, 2, 3)), IsNear(rotation * RVector(1, 2, 3)));
    EXPECT_EQ(ToPhysics(ToHost(rotation)), rotation);
}

class PhysicsDebuggerTest : public Testing::HostTest {
protected:
    /// Checks the number of lines drawn since the last call, and the box around them.
    void ExpectDrawn(std::size_t count, const RVector& center, const RVector& extent, Host::Color color = {1, 0, 0}) {
        const auto lines = std::span(Host::GetDebugDraw().Lines()).subspan(m_seen);
        // Moves on before anything is asserted, so a failed colour check does not add these lines
        // to the next count.
        m_seen += lines.size();
        Rigid::RBBox bounds = Rigid::RBBox::SmallBox;
        for (const auto& line : lines) {
            bounds.AddPoint(ToPhysics(line.from));
            bounds.AddPoint(ToPhysics(line.to));
            ASSERT_EQ(line.color, color);
        }
        EXPECT_EQ(lines.size(), count);
        EXPECT_THAT(bounds.Center(), IsNear(center, 0.01f));
        // The extent is half the size, measured from the centre.
        EXPECT_THAT(bounds.Size() * 0.5f, IsNear(extent, 0.01f));
    }

    static constexpr RVector kRed{1, 0, 0}, kPlace{10, 20, 30};
    static constexpr Host::Color kGreen{0, 1, 0};
    HostPhysicsDebugger debugger;

private:
    std::size_t m_seen = 0;
};

TEST_F(PhysicsDebuggerTest, EachShapeFillsItsTurnedBounds) {
    // Takes x to y and y to -x.
    const RQuaternion turn = RQuaternion::CreateFromYawPitchRoll(0, 0, Rigid::RMath::PiOver2);
    // The turn swaps the X and Y extents, so (1, 2, 3) becomes (2, 1, 3).
    debugger.DrawBox(kPlace, turn, {1, 2, 3}, kRed);
    ExpectDrawn(12, kPlace, {2, 1, 3});
    debugger.DrawPoint(kPlace);
    ExpectDrawn(12375, kPlace, RVector::One, kGreen);
    // The last number picks the axis. Y turns into X, where half the length, 2, and the radius, 1,
    // add up to 3. The count is that of two points plus four side lines.
    debugger.DrawCapsule(1, 2, 1, kPlace, turn, kRed);
    ExpectDrawn(2 * 12375 + 4, kPlace, {3, 1, 1});
    // Axis 2 is Z, which the turn leaves alone, so the extent stays 2 along Z.
    debugger.DrawCylinder(1, 2, 2, kPlace, turn, kRed);
    ExpectDrawn(2 + 72, kPlace, {1, 1, 2});
    // Axis 0 is X and turns into Y, and a height of 6 reaches 3 to either side of the centre.
    debugger.DrawCone(1, 6, 0, kPlace, turn, kRed);
    ExpectDrawn(4 + 36, kPlace, {1, 3, 1});
    debugger.DrawPlane(RVector::Forward, 5, kPlace, turn, kRed);
    ExpectDrawn(2, kPlace + RVector(0, 0, 5), {100, 100, 0});
}

TEST_F(PhysicsDebuggerTest, RopesPatchesAndSectors) {
    const Utility::Placement doubled{.scale = Host::Vector3(2)};
    Utility::DebugDrawRope(doubled, {0, 0, 0}, {1, 0, 0}, 3, {1, 0, 0});
    // The scale turns the end point into (2, 0, 0), while the 0.05 around the rope is not scaled.
    ExpectDrawn(4 + 2 * 5, {1, 0, 0}, {1.05f, 0.05f, 0.05f});
    Utility::DebugDrawPatch(doubled, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, 1, 3, {1, 0, 0});
    Utility::DebugDrawPatch(doubled, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, 2, 3, {1, 0, 0});
    // One check covers both patches, whose corners at 0 and 1 are doubled to 0 and 2.
    ExpectDrawn(5 * 6, {1, 1, 0}, {1, 1, 0});
    Utility::DebugDrawArc({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 4, 0, Utility::Two_PI / 4, {1, 0, 0}, true, 20);
    // A quarter turn in steps of 20 degrees gives four pieces, and two more lines close the
    // sector. It reaches 2 along X and 4 along Y, hence the centre (1, 2, 0).
    ExpectDrawn(4 + 2, {1, 2, 0}, {1, 2, 0});
}

TEST_F(PhysicsDebuggerTest, BodiesAndConstraintsDrawThemselvesWhereTheyAre) {
    const auto square = Rigid::MakeBody(Rigid::MeshSquare(4), kPlace);
    square->DebugDraw(debugger);
    square->SetEnableDebugDraw(true);
    square->DebugDraw(debugger);
    // Six lines are the edges of two triangles, so the call made before drawing was enabled must
    // have added none.
    ExpectDrawn(6, kPlace, {2, 0, 2}, kGreen);

    const auto ball = Rigid::MakeBody(Rigid::Ball(), -kPlace);
    Rigid::Dynamics::Constraints::PointOnPoint(square, ball, RVector::Zero).DebugDraw(debugger);
    ExpectDrawn(2, RVector::Zero, kPlace, kGreen);
}

} // namespace
} // namespace Orvane::Physics
