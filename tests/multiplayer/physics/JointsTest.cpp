/*
 * Runs a small world with a fixed post and a movable door, joins them in different ways and checks
 * where the door ends up. Single constraints go through Join, which adds them to the world; the
 * composite joints take the world themselves and take effect through Activate. Tests then step the
 * simulation, some checking after each step and some once it has settled.
 */
#include "multiplayer/physics/dynamics/Joints.h"

#include "tests/fixtures/multiplayer_physics/LinearMathMatchers.h"
#include "tests/fixtures/multiplayer_physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Rigid::Dynamics::Joints {
namespace {

using LinearMath::IsNear;

/// Two cubes that do not collide: a post at the origin that stays put, and a door beside it.
class JointsTest : public testing::Test, protected PhysicsScene {
protected:
    JointsTest() {
        world.AllowDeactivation = false;
        // Post and door exist by now, since members are initialized before the constructor's body
        // runs. A layer of its own keeps contacts with the door from disturbing the joint.
        post->SetLayerIndex(1);
    }

    template <class T, class... Anchors>
    std::shared_ptr<T> Join(const Anchors&... anchors) {
        auto constraint = std::make_shared<T>(post, door, anchors...);
        world.AddConstraint(constraint);
        return constraint;
    }

    // Stops at the first failure, so a broken joint does not repeat its message for the remaining
    // steps.
    void RunChecking(float seconds, auto check) {
        for (float time = 0; time < seconds && !HasFailure(); time += kStep) {
            RunFor(kStep);
            check();
        }
    }

    BodyPtr post = AddStatic(Cube(), RVector::Zero);
    BodyPtr door = Add(Cube(), {2, 0, 0});
};

TEST_F(JointsTest, APendulumSwingsOnItsBallJoint) {
    Join<PointOnPoint>(RVector::Zero);
    float lowest = 0;
    RunChecking(4, [&] {
        // The door starts at x = 2, so its local point (-2, 0, 0) is the anchor at the origin and
        // has to stay there. On that radius the lowest height is about -2.
        EXPECT_THAT(door->ToWorld({-2, 0, 0}), IsNear(RVector::Zero, 0.25f));
        lowest = RMath::Min(lowest, door->Position().Y);
    });
    EXPECT_LT(lowest, -1.9f);
    EXPECT_EQ(post->LinearVelocity(), RVector::Zero);
}

TEST_F(JointsTest, ARopeIsSlackUntilItIsTautAndThenCarriesTheWeight) {
    door->SetPosition({0, -1, 0});
    const auto rope = Join<PointPointDistance>(post->Position(), door->Position());
    rope->Behavior = PointPointDistance::DistanceBehavior::LimitMaximumDistance;
    rope->Distance = 2;
    // Free fall covers about 0.44 in 0.3 seconds, from -1 to -1.44. That is short of the rope's
    // length of 2, so it must not pull yet.
    RunFor(0.3f);
    EXPECT_EQ(rope->AppliedImpulse(), 0);
    RunFor(3);
    EXPECT_NEAR(door->Position().Y, -2, 0.03f);
    // One step's worth of gravity on a mass of 1.
    EXPECT_NEAR(rope->AppliedImpulse(), -9.81f * kStep, 0.005f);
}

TEST_F(JointsTest, AFixedAngleLeavesTurnedBodiesAtRestAndUndoesATwist) {
    FloatFreely();
    const RMatrix start = RMatrix::CreateFromYawPitchRoll(1, -0.4f, 0.2f);
    post->SetOrientation(RMatrix::CreateFromYawPitchRoll(0.3f, 0.9f, -1));
    door->SetOrientation(start);
    Join<FixedAngle>();
    RunFor(0.5f);
    EXPECT_THAT(door->Orientation(), IsNear(start, 1e-3f));

    const RMatrix twist = RMatrix::CreateRotationX(0.8f);
    post->SetOrientation(post->Orientation() * twist);
    RunFor(3);
    // With both orientations multiplied by the twist on the right, the twist cancels out of door
    // times inverse post, so the relative angle is the one the joint started with.
    EXPECT_THAT(door->Orientation(), IsNear(start * twist, 0.01f));
}

TEST_F(JointsTest, AHingeTurnsOnlyAboutItsAxisUntilItIsDeactivated) {
    FloatFreely();
    HingeJoint hinge(world, post, door, {1, 0, 0}, {0, 2, 0});
    hinge.Activate();
    door->ApplyImpulse({0, 0.5f, 1});
    RunChecking(2, [&] {
        // Two points on the axis are followed because one alone would let the door tilt about it.
        // The impulse also pushes along the axis, which the hinge has to absorb.
        EXPECT_THAT(door->ToWorld({-1, 1, 0}), IsNear({1, 1, 0}, 0.1f));
        EXPECT_THAT(door->ToWorld({-1, -1, 0}), IsNear({1, -1, 0}, 0.1f));
    });
    EXPECT_GT(door->Position().Z, 0.8f);
    hinge.Deactivate();
    EXPECT_EQ(world.Constraints().Count(), 0);
}

TEST_F(JointsTest, ALimitedHingeStopsAtEachOfItsAnglesEvenWhenItsAxisPointsDown) {
    world.Gravity = RVector::Zero;
    LimitedHingeJoint hinge(world, post, door, RVector::Zero, {0, -2, 0}, 60, 20);
    hinge.Activate();
    const auto degreesUnder = [&](float torque) {
        RunChecking(8, [&] { door->AddTorque({0, -torque, 0}); });
        return std::atan2(door->Position().Z, door->Position().X) * 180 / RMath::Pi;
    };
    // The axis points down, so a positive turn takes the door from +X towards +Z, and atan2 gives
    // +60. The second run begins at that stop and swings back through zero to -20.
    EXPECT_NEAR(degreesUnder(1), 60, 4);
    EXPECT_NEAR(degreesUnder(-1), -20, 4);
}

TEST_F(JointsTest, ASliderOnATurnedPostStaysOnItsLineBetweenItsLimits) {
    post->SetOrientation(RMatrix::CreateRotationZ(0.7f));
    PrismaticJoint slider(world, post, door, 1.5f, 3);
    slider.Activate();
    for (const auto& [pull, stop] : {std::pair(4.f, 3.f), std::pair(-4.f, 1.5f)}) {
        // Only X changes, so the slider also carries the door's weight. The limits are distances
        // from the post: a pull of +4 ends at 3 and one of -4 at 1.5.
        world.Gravity.X = pull;
        RunFor(4);
        EXPECT_THAT(door->Position(), IsNear({stop, 0, 0}, 0.06f));
        EXPECT_THAT(door->Orientation(), IsNear(RMatrix::Identity, 0.05f));
    }
}

TEST_F(JointsTest, RemovingABodyRemovesItsConstraints) {
    Join<PointOnPoint>(RVector::Zero);
    int removed = 0;
    const auto count = world.Events().RemovedConstraint.Subscribe([&](auto&) { ++removed; });
    world.RemoveBody(*post);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(door->Constraints().Count(), 0);
}

} // namespace
} // namespace Rigid::Dynamics::Joints
