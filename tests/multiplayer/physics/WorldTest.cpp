/*
 * Steps whole physics worlds and compares the outcome with hand-worked mechanics, or with rules
 * that must hold after any step. The tests build scenes through PhysicsScene, advance them with
 * RunFor and then read bodies, islands and events. Those based on SteppingTest run once without
 * and once with worker threads. The last few tests use a body, an arbiter or the thread manager
 * without a world.
 */
#include "multiplayer/physics/dynamics/Constraints.h"
#include "support/Exceptions.h"
#include "tests/fixtures/multiplayer_physics/LinearMathMatchers.h"
#include "tests/fixtures/multiplayer_physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <map>

namespace Rigid {
namespace {

using Dynamics::Constraints::PointPointDistance;
using LinearMath::IsNear;

class WorldTest : public testing::Test, protected PhysicsScene {};

/// Runs with and without worker threads.
class SteppingTest : public WorldTest, public testing::WithParamInterface<bool> {};

// Gives each TEST_P of SteppingTest two runs, in which GetParam is false and then true.
INSTANTIATE_TEST_SUITE_P(Threads, SteppingTest, testing::Bool());

TEST_F(WorldTest, ABodyFallsAsGravitySaysAndDampingLeavesItsShareAfterASecond) {
    const BodyPtr falling = Add(Ball(), RVector::Zero);
    falling->Damping = RigidBody::None;
    const BodyPtr gliding = Add(Ball(), {9, 0, 0});
    gliding->AffectedByGravity = false;
    gliding->SetLinearVelocity({2, 0, 0});
    RunFor(1);
    EXPECT_NEAR(falling->LinearVelocity().Y, -9.81f, 1e-3f);
    // The speed grows in steps rather than smoothly, so the distance differs a little from g / 2
    // and needs the wider tolerance.
    EXPECT_NEAR(falling->Position().Y, -9.81f / 2, 0.1f);
    // By default 0.85 of the speed is left after a second, and 2 * 0.85 is 1.7.
    EXPECT_NEAR(gliding->LinearVelocity().X, 1.7f, 1e-3f);
}

TEST_F(WorldTest, AForceOffCentreLastsOneStepAndSpinsTheBody) {
    FloatFreely();
    const BodyPtr body = Add(Cube(), {5, 0, 0});
    body->SetMass(2);
    body->AddForce({0, 60, 0}, {6, 0, 0});
    RunFor(0.5f);
    // One step of 1/60 second gives 60 / 2 / 60 = 0.5. Had the force lasted longer than a step,
    // the speed would be a multiple of this.
    EXPECT_THAT(body->LinearVelocity(), IsNear({0, 0.5f, 0}));
    // The lever is 1 long, so the torque is 60, and 60 / (1/3) / 60 is 3. Half a second at that
    // rate turns the body by 1.5.
    EXPECT_THAT(body->AngularVelocity(), IsNear({0, 0, 3}, 1e-4f)) << "the inertia is 1/3";
    EXPECT_THAT(body->Orientation(), IsNear(RMatrix::CreateRotationZ(1.5f), 1e-3f));
}

TEST_F(WorldTest, AnElasticCollisionKeepsMomentumAndEnergy) {
    FloatFreely();
    const BodyPtr light = Add(Ball(), {-2, 0, 0});
    const BodyPtr heavy = Add(Ball(), {0, 0, 0});
    light->SetMass(1);
    heavy->SetMass(3);
    light->GetMaterial()->Restitution = 1;
    // Restitution is raised on one body alone, so the pair is fully elastic only if the larger of
    // the two values is used.
    world.GetContactSettings().MaterialCoefficientMixing =
        Dynamics::ContactSettings::MaterialCoefficientMixingType::TakeMaximum;
    light->SetLinearVelocity({4, 0, 0});
    RunFor(1);
    // For masses 1 and 3 and a speed of 4, the light ball keeps (1 - 3) / 4 of its speed, which is
    // -2, and the heavy one gets 2 * 1 / 4 of it, which is 2.
    EXPECT_THAT(light->LinearVelocity(), IsNear({-2, 0, 0}, 0.01f));
    EXPECT_THAT(heavy->LinearVelocity(), IsNear({2, 0, 0}, 0.01f));
}

TEST_F(WorldTest, AGlancingCollisionKeepsLinearAndAngularMomentum) {
    FloatFreely();
    const BodyPtr a = Add(Cube(), {-2, 0.4f, 0.2f});
    const BodyPtr b = Add(std::make_shared<CylinderShape>(2, 0.5f), RVector::Zero);
    a->SetLinearVelocity({3, 0, 0});
    const auto linear = [](const BodyPtr& body) { return body->LinearVelocity() * body->Mass(); };
    // Adds the orbital part, position x momentum, and the spin. The inertia in world axes comes
    // from inverting the stored inverse.
    const auto angular = [&](const BodyPtr& body) {
        return body->Position() % linear(body) +
               RVector::Transform(body->AngularVelocity(), RMatrix::Inverse(body->InverseInertiaWorld()));
    };
    // The other body is at rest, so this is the total for both.
    const RVector angularBefore = angular(a);
    RunFor(0.5f);
    // Shows that the hit really was off centre; otherwise the sums below would prove little.
    EXPECT_GT(b->AngularVelocity().Length(), 0.1f);
    EXPECT_THAT(linear(a) + linear(b), IsNear({3, 0, 0}, 1e-3f));
    EXPECT_THAT(angular(a) + angular(b), IsNear(angularBefore, 0.1f));
}

TEST_F(WorldTest, FrictionHoldsOnAGentleSlopeAndNotOnASteepOne) {
    AddFloor();
    const BodyPtr box = Add(std::make_shared<BoxShape>(2, 0.5f, 2), {0, 0.25f, 0});
    // A box that fell asleep while resting could miss the change of gravity.
    world.AllowDeactivation = false;
    world.SetDampingFactors(1, 1);
    RunFor(1);
    // Tilts gravity instead of the floor. A pull of 2 against 10 is a slope of 0.2, below the
    // friction of 0.3, while 9 against 10 is far above it.
    world.Gravity = {2, -10, 0};
    RunFor(1);
    EXPECT_LT(box->Position().X, 0.05f);
    world.Gravity = {9, -10, 0};
    RunFor(1);
    // Friction takes 0.3 * 10 = 3 off the pull of 9, so the speed after one second is about 6.
    EXPECT_NEAR(box->LinearVelocity().X, 9 - 0.3f * 10, 0.6f);
}

TEST_F(WorldTest, EveryShapeComesToRestOnABoxAndOnAMesh) {
    AddFloor(20);
    AddStatic(MeshSquare(20), {0, 10, 0});
    std::map<BodyPtr, float> restingHeights;
    float x = -6;
    for (const std::shared_ptr<Shape>& shape : std::vector<std::shared_ptr<Shape>>{
             Cube(), Ball(), std::make_shared<CylinderShape>(1, 0.7f), std::make_shared<CapsuleShape>(0, 0.5f)}) {
        x += 2.5f;
        restingHeights[Add(shape, {x, 1, 5})] = 0.5f;
        // Each shape reaches 0.5 below its centre, and the mesh at height 10 is 0.05 thicker than
        // its triangles.
        restingHeights[Add(shape, {x, 11, 5})] = 10.55f;
    }
    RunFor(2);
    for (const auto& [body, height] : restingHeights) {
        EXPECT_NEAR(body->Position().Y, height, 0.03f);
    }
}

TEST_P(SteppingTest, AStackOfTenStandsFallsAsleepAndWakesWhenHit) {
    AddFloor();
    const auto stack = AddStack(10);
    int asleep = 0, awake = 0;
    const auto onSleep = world.Events().DeactivatedBody.Subscribe([&](RigidBody&) { ++asleep; });
    const auto onWake = world.Events().ActivatedBody.Subscribe([&](RigidBody&) { ++awake; });
    RunFor(8, GetParam());
    // Ten events for ten bodies also mean that no body woke and fell asleep again.
    EXPECT_EQ(asleep, 10);
    EXPECT_EQ(world.Islands().Count(), 1);
    for (int level = 0; level < 10; ++level) {
        EXPECT_THAT(stack[level]->Position(), IsNear({0, 0.5f + static_cast<float>(level), 0}, 0.25f));
    }

    Add(Ball(), {0, 11, 0});
    RunFor(0.6f, GetParam());
    // The ball starts 0.5 above the stack and lands after about 0.3 seconds. It was never asleep,
    // so it does not count.
    EXPECT_EQ(awake, 10);
}

TEST_F(WorldTest, OnlyASpeculativeBulletIsStoppedByAThinWall) {
    FloatFreely();
    AddStatic(std::make_shared<BoxShape>(0.1f, 9, 9), RVector::Zero);
    const BodyPtr plain = Add(Ball(0.1f), {-4.5f, 2, 0});
    const BodyPtr speculative = Add(Ball(0.1f), {-4.5f, -2, 0});
    speculative->EnableSpeculativeContacts = true;
    // At 60 units a second a ball moves 1 per step, from -0.5 straight to 0.5. The wall is 0.1
    // thick and the radius 0.1, so the plain ball never overlaps it at the end of a step.
    plain->SetLinearVelocity({60, 0, 0});
    speculative->SetLinearVelocity({60, 0, 0});
    RunFor(0.2f);
    EXPECT_GT(plain->Position().X, 1);
    EXPECT_LT(speculative->Position().X, 0);
}

// Builds the same scene from a fresh scene and a fresh Scatter on each call, so two calls differ
// only if the simulation does.
std::vector<std::uint32_t> BitsAfterATumble() {
    PhysicsScene scene;
    Scatter scatter;
    scene.AddFloor();
    for (int i = 0; i < 40; ++i) {
        const BodyPtr body =
            scene.Add(i % 2 == 0 ? std::shared_ptr<Shape>(Cube()) : Ball(), scatter.Point(2) + RVector(0, 3, 0));
        body->SetOrientation(scatter.Orientation());
    }
    scene.RunFor(2);
    std::vector<std::uint32_t> bits;
    for (const BodyPtr& body : scene.world.RigidBodies()) {
        // Compares bit patterns rather than floats, so a difference in the last digit counts and 0
        // is told from -0.
        std::ranges::copy(std::bit_cast<std::array<std::uint32_t, 3>>(body->Position()), std::back_inserter(bits));
    }
    return bits;
}

TEST(DeterminismTest, ASingleThreadedSceneRepeatsBitForBit) {
    EXPECT_EQ(BitsAfterATumble(), BitsAfterATumble());
}

/// Islands must be exactly the groups that links between movable bodies form, with every link on its group's island.
void ExpectSoundIslands(const World& world) {
    for (const CollisionIsland* island : world.Islands()) {
        // Walks the links outward from one body of the island. The walk needs at least one body to
        // start from.
        std::vector<RigidBody*> reached{*island->Bodies().begin()};
        Support::OrderedSet<Dynamics::IConstraint*> constraints;
        // Sets, because a link between two movable bodies is met from both ends and must count
        // once.
        Support::OrderedSet<Arbiter*> arbiters;
        const auto follow = [&](const auto* link) {
            for (RigidBody* body : {link->Body1(), link->Body2()}) {
                // The walk stops at static bodies, so two piles on the same floor remain separate
                // groups. Kinematic bodies are followed like dynamic ones.
                if (!body->IsStaticNonKinematic() && !Support::Contains(reached, body)) {
                    reached.push_back(body);
                }
            }
        };
        // Goes by index, since follow may append to the vector and invalidate its iterators.
        for (std::size_t i = 0; i < reached.size(); ++i) {
            ASSERT_EQ(reached[i]->GetCollisionIsland(), island);
            for (Arbiter* arbiter : reached[i]->Arbiters()) {
                arbiters.Add(arbiter);
                follow(arbiter);
            }
            for (Constraint* constraint : reached[i]->Constraints()) {
                constraints.Add(constraint);
                follow(constraint);
            }
        }
        // The loop found each reached body on this island, so equal numbers mean that the island
        // holds no others.
        ASSERT_EQ(island->Bodies().Count(), reached.size());
        ASSERT_EQ(island->Arbiters().Count(), arbiters.size());
        ASSERT_EQ(island->Constraints().Count(), constraints.size());
    }
    for (const BodyPtr& body : world.RigidBodies()) {
        // A movable body without contacts is left out, as it may or may not have an island.
        if (body->IsStaticNonKinematic() || body->Arbiters().Count() > 0) {
            ASSERT_EQ(body->GetCollisionIsland() == nullptr, body->IsStaticNonKinematic());
        }
    }
}

TEST_P(SteppingTest, IslandsStaySoundWhileBodiesChangeKindComeAndGo) {
    Scatter scatter;
    AddStatic(MeshSquare(60), RVector::Zero);
    std::vector<BodyPtr> bodies(30);
    const auto spawn = [&] { return Add(Cube(), scatter.Point(1.5f) + RVector(0, 2, 0)); };
    std::ranges::generate(bodies, spawn);
    for (int round = 0; round < 150; ++round) {
        // 7 and 30 share no factor, so thirty rounds visit each slot once. The other slot is 11
        // further on and thus never the same one.
        BodyPtr& body = bodies[round * 7 % 30];
        const BodyPtr& other = bodies[(round * 7 + 11) % 30];
        // Draws from 4 upwards fall to the default, which makes replacement more frequent than
        // each of the other changes.
        switch (static_cast<int>(scatter.Between(0, 6))) {
        case 0: body->SetIsStatic(true); break;
        case 1: body->SetIsKinematic(!body->IsKinematic()); break;
        case 2: body->SetIsStatic(false); break;
        case 3:
            world.AddConstraint(std::make_shared<PointPointDistance>(body, other, body->Position(), other->Position()));
            break;
        // The new body is added before the old one is removed. The pointer returned by exchange
        // keeps the old body alive until RemoveBody is done.
        default: world.RemoveBody(*std::exchange(body, spawn()));
        }
        // Checked before the step as well, because the edit alone must leave the islands sound
        // without waiting for an update.
        ASSERT_NO_FATAL_FAILURE(ExpectSoundIslands(world));
        RunFor(kStep, GetParam());
        ASSERT_NO_FATAL_FAILURE(ExpectSoundIslands(world));
    }
    world.Clear();
    EXPECT_EQ(world.Islands().Count() + world.GetArbiterMap().Count() + world.Constraints().Count(), 0);
    // The test still holds the bodies, which must not keep pointing to an island of the cleared
    // world.
    EXPECT_EQ(bodies[0]->GetCollisionIsland(), nullptr);
}

TEST_F(WorldTest, AStackKeepsStandingWhenItsBaseTurnsStaticAndBack) {
    AddFloor();
    const auto stack = AddStack(3);
    // Starts with false, which checks the plain stack before the base changes kind.
    for (const bool isStatic : {false, true, false}) {
        stack[0]->SetIsStatic(isStatic);
        RunFor(0.5f);
        // The centre of the third cube is 2.5 above the floor, so the stack has neither sunk nor
        // toppled.
        EXPECT_NEAR(stack[2]->Position().Y, 2.5f, 0.06f);
        EXPECT_TRUE(!isStatic || stack[0]->LinearVelocity() == RVector::Zero);
    }
}

TEST_P(SteppingTest, ListenersMayRemoveAndAddBodies) {
    const BodyPtr floor = AddFloor();
    for (int i = 0; i < 12; ++i) {
        AddStack(2, static_cast<float>(3 * i - 18));
    }
    // Atomic because the handlers may run on worker threads.
    std::atomic<int> begun = 0, ended = 0, removed = 0;
    const auto onBegin = world.Events().BodiesBeginCollide.Subscribe([&](RigidBody& a, RigidBody& b) {
        ++begun;
        if (&a == floor.get() || &b == floor.get()) {
            RigidBody& victim = &a == floor.get() ? b : a;
            // Asks with the bodies swapped, as the pair must be found in either order.
            EXPECT_TRUE(world.GetArbiterMap().ContainsArbiter(b, a));
            EXPECT_TRUE(world.RemoveBody(victim));
            // The second removal in the same handler must be refused and must not raise another
            // event.
            EXPECT_FALSE(world.RemoveBody(victim));
            AddStatic(Ball(), {0, 50, 0});
        }
    });
    const auto onEnd = world.Events().BodiesEndCollide.Subscribe([&](RigidBody&, RigidBody&) { ++ended; });
    const auto onRemoved = world.Events().RemovedRigidBody.Subscribe([&](RigidBody&) { ++removed; });
    RunFor(1, GetParam());
    // Removing a lower box lets the upper one fall to the floor, where it is removed as well, so
    // all 12 * 2 boxes go. Each is replaced by a static ball, which with the floor leaves 25
    // bodies.
    EXPECT_EQ(removed, 24);
    EXPECT_EQ(ended, begun.load());
    EXPECT_EQ(world.RigidBodies().Count(), 25);
}

TEST_F(WorldTest, FixedStepsCarryTheRestOverAndGiveUpOneStepPastTheLimit) {
    int steps = 0;
    const auto count = world.Events().PostStep.Subscribe([&](float) { ++steps; });
    const auto stepsIn = [&](float time, int maxSteps) {
        world.Step(time, false, 0.02f, maxSteps);
        return std::exchange(steps, 0);
    };
    // 0.1 seconds would be five steps of 0.02. The limit of 3 ends it after the fourth, and the
    // time left over is dropped.
    EXPECT_EQ(stepsIn(0.1f, 3), 4);
    // Two steps use 0.04 and carry 0.01 over. With the next 0.015 that makes 0.025, enough for one
    // more step.
    EXPECT_EQ(stepsIn(0.05f, 10), 2);
    EXPECT_EQ(stepsIn(0.015f, 10), 1);
    world.Step(0, false);
    EXPECT_EQ(steps, 0);
}

TEST_F(WorldTest, MisuseIsRefused) {
    const BodyPtr body = Add(Cube(), RVector::Zero);
    EXPECT_THROW(world.AddBody(body), Support::ArgumentException);
    EXPECT_THROW(world.AddBody(nullptr), Support::ArgumentNullException);
    EXPECT_THROW(world.Step(-1, false), Support::ArgumentException);
    EXPECT_THROW(world.SetIterations(0, 4), Support::ArgumentException);
    EXPECT_THROW(world.SetDampingFactors(1, 1.5f), Support::ArgumentException);
    EXPECT_THROW(world.SetInactivityThreshold(1, 1, -1), Support::ArgumentException);
    EXPECT_THROW(body->SetMass(0), Support::ArgumentException);
    // Comes after the checks on mass, so the two refusals below are due to the body being
    // kinematic.
    body->SetIsKinematic(true);
    EXPECT_THROW(body->ApplyImpulse(RVector::Up), Support::InvalidOperationException);
    EXPECT_THROW(body->SetLinearVelocity(RVector::Up), Support::InvalidOperationException);
}

TEST_F(WorldTest, AParticleNeverTurnsAndCannotBeRemoved) {
    const auto particle = std::make_shared<RigidBody>(Cube(3), std::make_shared<Material>(), true);
    world.AddBody(particle);
    particle->ApplyImpulse(RVector::Right, RVector::Up);
    // The speed equals the impulse, so a particle weighs 1 even though its shape has a volume of
    // 27. The impulse acts off centre and would make an ordinary body spin.
    EXPECT_EQ(particle->LinearVelocity(), RVector::Right);
    EXPECT_EQ(particle->AngularVelocity(), RVector::Zero);
    EXPECT_FALSE(world.RemoveBody(*particle));
}

TEST(RigidBodyTest, FollowsItsShapeUnlessGivenMassPropertiesOfItsOwn) {
    const auto shape = Cube();
    RigidBody scaled(shape), custom(shape);
    scaled.SetMass(2);
    // The last argument marks the values as inverses, so 0.25 means a mass of 4.
    custom.SetMassProperties(RMatrix::Identity, 0.25f, true);
    shape->SetSize(RVector(3));
    // Resizing the shared shape recomputes the mass as 3 * 3 * 3 and overrides the earlier
    // SetMass. The custom mass stays, but the custom body's bounds still follow the shape.
    EXPECT_FLOAT_EQ(scaled.Mass(), 27);
    EXPECT_FLOAT_EQ(custom.Mass(), 4);
    EXPECT_EQ(custom.BoundingBox().Max, RVector(1.5f));
    EXPECT_EQ(custom.CompareTo(scaled), -1);
}

TEST(ArbiterTest, RefreshesANearbyContactAndWhenFullSparesTheDeepest) {
    RigidBody a(Cube()), b(Cube());
    ResourcePool<Dynamics::Contact> pool;
    const Dynamics::ContactSettings settings;
    Arbiter arbiter;
    arbiter.Initialize(a, b, pool);
    const auto add = [&](float x, float z, float depth) {
        return arbiter.AddContact({x, 0, z}, {x, 0, z}, RVector::Up, depth, settings);
    };
    const Dynamics::Contact* deepest = add(0, 0, 0.1f);
    // Lies so close to the first contact that it updates that one, now 0.5 deep, and returns null
    // because no contact was added.
    EXPECT_EQ(add(0.005f, 0, 0.5f), nullptr);
    EXPECT_TRUE(add(1, 1, 0.1f) && add(-1, 1, 0.1f) && add(-1, -1, 0.1f));
    // A fifth contact finds the four places taken and again returns null. Whatever it replaces,
    // the deepest contact must remain, so the pointer from the start can still be read.
    EXPECT_EQ(add(1, -1, 0.1f), nullptr);
    EXPECT_EQ(arbiter.ContactList().size(), 4);
    EXPECT_EQ(deepest->Penetration(), 0.5f);
}

TEST(ThreadManagerTest, EveryTaskOfManyShortBatchesRunsOnceBeforeExecuteReturns) {
    ThreadManager threads;
    std::vector<int> runs(5);
    for (int batch = 1; batch <= 500; ++batch) {
        for (int& count : runs) {
            // The counters are plain integers: each task has its own, and this thread reads them
            // after Execute. The test therefore depends on Execute waiting for all tasks,
            // including those of very short batches.
            threads.AddTask([&count] { ++count; });
        }
        threads.Execute();
        ASSERT_THAT(runs, testing::Each(batch));
    }
}

} // namespace
} // namespace Rigid
