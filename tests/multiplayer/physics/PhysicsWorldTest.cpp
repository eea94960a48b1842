/*
 * Runs the physics world through its wrapper bodies and checks collision events, layers,
 * membership in the world and ray casts. The fixture's Add creates a body, joins it to the world
 * and then places it, and Step advances time by 0.02 seconds per update. Handlers are called
 * during those updates, and several tests let them remove or destroy the bodies involved, in one
 * case with worker threads enabled.
 */
#include "multiplayer/physics/PhysicsWorld.h"

#include "multiplayer/physics/PhysicsRaycast.h"
#include "multiplayer/physics/PhysicsRigidBody.h"
#include "support/Exceptions.h"
#include "tests/fixtures/multiplayer_physics/LinearMathMatchers.h"

#include <gtest/gtest.h>

#include <atomic>

namespace Orvane::Physics {
namespace {

using Rigid::LinearMath::IsNear;
using testing::ElementsAre;
using enum PhysicsRigidBody::ControlType;
using Contacts = std::span<const PhysicsContact>;

/// Writes down what one body hears.
struct Ear : Support::Object {
    // The three handlers write to one list, so a test can check the order across the kinds of
    // events as well as the number of contacts in each.
    explicit Ear(PhysicsRigidBody& body) {
        body.AddCollisionEnterHandler(this, &Ear::OnEnter);
        body.AddCollisionStayHandler(this, &Ear::OnStay);
        body.AddCollisionExitHandler(this, &Ear::OnExit);
    }

    void OnEnter(RigidBody&, Contacts contacts) { heard.push_back("enter " + std::to_string(contacts.size())); }
    void OnExit(RigidBody&, Contacts contacts) { heard.push_back("exit " + std::to_string(contacts.size())); }
    void OnStay(RigidBody&, Contacts contacts) {
        heard.push_back("stay " + std::to_string(contacts.size()));
        // Copies the contact, because a span does not own what it points to. An empty span has no
        // last element, and enter and exit arrive without contacts, so this is read in stay alone.
        last = contacts.back();
    }

    std::vector<std::string> heard;
    std::optional<PhysicsContact> last;
};

class PhysicsWorldTest : public testing::Test {
protected:
    // Without gravity, bodies move only by what a test does to them.
    PhysicsWorldTest() { world.GetWorld().Gravity = RVector::Zero; }

    std::unique_ptr<PhysicsRigidBody>
    Add(const RVector& position, PhysicsRigidBody::ControlType type = Dynamic,
        std::shared_ptr<IPhysicsShape> shape = std::make_shared<PhysicsSphereShape>()) {
        auto body = std::make_unique<PhysicsRigidBody>();
        body->Init(std::move(shape), type, &world).AddObjectToPhysicsWorld();
        // The position goes to the engine body, so it has to be set after the body has joined the
        // world.
        body->GetRigidBody()->SetPosition(position);
        return body;
    }

    void Step(int count = 1) {
        for (int step = 0; step < count; ++step) {
            world.Update(0.02f);
        }
    }

    // Outlives the bodies, which point to it: they are locals of a test and are gone before the
    // fixture's members are destroyed.
    PhysicsWorld world{false};
};

TEST_F(PhysicsWorldTest, BothBodiesHearEnterStayAndExitEachFromItsOwnSide) {
    const auto wall = Add(RVector::Zero, Static);
    const auto mover = Add({0.8f, 0, 0}, Kinematic);
    Ear wallEar(*wall), moverEar(*mover);
    Step();
    mover->GetRigidBody()->SetPosition({5, 0, 0});
    Step(3);
    EXPECT_THAT(wallEar.heard, ElementsAre("enter 0", "stay 1", "exit 0"));
    ASSERT_EQ(moverEar.heard, wallEar.heard);
    EXPECT_EQ(wallEar.last->other, mover->GetRigidBody().get());
    // The spheres have a radius of 0.5 and centres at 0 and 0.8. Each ear is given the point on
    // its own body's surface: 0 + 0.5 for the wall and 0.8 - 0.5 for the mover. The normal, in
    // contrast, is the same for both.
    EXPECT_THAT(wallEar.last->point, IsNear({0.5f, 0, 0}));
    EXPECT_THAT(moverEar.last->point, IsNear({0.3f, 0, 0}));
    EXPECT_EQ(moverEar.last->normal, wallEar.last->normal);
}

TEST_F(PhysicsWorldTest, LayersMeetOnlyWhileEnabled) {
    const auto wall = Add(RVector::Zero, Static);
    for (const bool enable : {true, false}) {
        // Set as (3, 0) and asked as (0, 3) below, so the order of the layers must not matter.
        world.SetCollisionBetweenLayers(3, 0, enable);
        const auto ball = Add({-2, 0, 0});
        ball->SetLayerIndex(3);
        ball->AddImpulse({2, 0, 0});
        // Sixty steps make 1.2 seconds, long enough for the ball to get from -2 past the wall at 0
        // when nothing stops it. It is destroyed at the end of each round and cannot get in the
        // way of the next one.
        Step(60);
        EXPECT_EQ(world.IsCollisionEnabled(0, 3), enable);
        EXPECT_EQ(ball->Position().X < 0, enable);
    }
}

TEST_F(PhysicsWorldTest, ABodyTakesForcesOnlyInTheWorldAndRejoinsAfresh) {
    const auto ball = Add({3, 0, 0});
    const auto first = ball->GetRigidBody();
    // Joining a second time must change nothing, so the single removal below leaves the world
    // empty.
    ball->AddObjectToPhysicsWorld();
    ball->AddForceAtPosition(RVector::Up, {4, 0, 0});
    ball->RemoveObjectFromPhysicsWorld();
    ball->AddTorque(RVector::One);
    // The force acts 1 to the right of the centre, and (1, 0, 0) x (0, 1, 0) is (0, 0, 1). The
    // torque given after the removal must not be added.
    EXPECT_EQ(first->Torque(), RVector::Forward);
    EXPECT_EQ(world.GetWorld().RigidBodies().Count(), 0);
    ball->AddObjectToPhysicsWorld();
    // The earlier position of (3, 0, 0) is lost, because it was set on the engine body and not on
    // the wrapper.
    EXPECT_EQ(ball->Position(), RVector::Zero);

    EXPECT_THROW(ball->Init(nullptr, Dynamic, &world), Support::ArgumentNullException);
    EXPECT_THROW(ball->Init(ball->GetShape(), Dynamic, nullptr), Support::ArgumentNullException);
}

TEST_F(PhysicsWorldTest, AListenerMayDestroyBothBodies) {
    auto a = Add(RVector::Zero), b = Add({0.8f, 0, 0});
    // Whichever body hears the collision first destroys both, itself included, while its event is
    // still being raised.
    const auto destroy = [&](RigidBody&, Contacts) {
        a.reset();
        b.reset();
    };
    const auto onA = a->CollisionEnter.Subscribe(destroy), onB = b->CollisionEnter.Subscribe(destroy);
    Step(2);
    EXPECT_EQ(world.GetWorld().RigidBodies().Count(), 0);
}

TEST_F(PhysicsWorldTest, ListenersOnWorkerThreadsMayRemoveTheirBodiesAndSubscribe) {
    world.MultiThreaded = true;
    const auto floor = Add({0, -0.9f, 0}, Static, std::make_shared<PhysicsBoxShape>(RVector(200, 1, 9)));
    std::vector<std::unique_ptr<PhysicsRigidBody>> coins;
    // Sized up front, so handlers on several threads write to separate elements and the vector
    // never has to grow.
    std::vector<Support::Subscription> late(64);
    for (int i = 0; i < 64; ++i) {
        // Coins stand 2 apart with a radius of 0.5 and do not touch each other. The top of the
        // floor is at -0.4, so each coin starts 0.1 deep in it.
        coins.push_back(Add({static_cast<float>(2 * i - 64), 0, 0}));
    }
    std::atomic<int> collected = 0, exits = 0;
    const auto collect = floor->CollisionEnter.Subscribe([&](RigidBody& other, Contacts) {
        PhysicsRigidBody::OwnerOf(other)->RemoveObjectFromPhysicsWorld();
        // The atomic increment hands each handler a slot of its own.
        late.at(collected++) = floor->CollisionEnter.Subscribe([](RigidBody&, Contacts) {});
    });
    // A coin removed while entering must not be reported as staying, but its exit is still due.
    const auto noStay = floor->CollisionStay.Subscribe([](RigidBody&, Contacts) { ADD_FAILURE(); });
    const auto count = floor->CollisionExit.Subscribe([&](RigidBody&, Contacts) { ++exits; });
    Step(2);
    EXPECT_EQ(collected, 64);
    EXPECT_EQ(exits, 64);
}

TEST_F(PhysicsWorldTest, ARayRunsAlongItsDirectionAndStopsAtItsDistance) {
    const auto ball = Add({10, 5, 0});
    ball->SetLayerIndex(2);
    const Ray ray({10, 5, -8}, {0, 0, 3}, 1 << 2);

    const auto endless = PhysicsRaycast::Raycast(ray, world).value();
    EXPECT_EQ(endless.ObjectHit, ball.get());
    // The direction is brought to unit length and the ray has no end, so the fraction is a
    // distance: 8 to the centre less the radius of 0.5. A limit of 7 therefore stops short of the
    // ball.
    EXPECT_NEAR(endless.Fraction, 7.5f, 1e-3f);
    EXPECT_THAT(endless.HitNormal, IsNear(RVector::Backward));
    EXPECT_FALSE(PhysicsRaycast::Raycast(ray, 7, world));
    // Mask 1 selects layer 0, while the ball is on layer 2, which needs 1 << 2.
    EXPECT_FALSE(PhysicsRaycast::Raycast(Ray(ray.Origin, ray.Direction(), 1), world));

    const auto [start, end] = PhysicsRaycast::RaycastPointsFromRay(ray, 10);
    // Between two points the fraction is a share of the way, 7.5 of 10. A mask of -1 has all bits
    // set.
    EXPECT_NEAR(PhysicsRaycast::Raycast(start, end, world, -1).value().Fraction, 0.75f, 1e-3f);
    EXPECT_FALSE(PhysicsRaycast::Raycast(start, start, world, -1));

    // Casting a ray needs the engine body's Tag to find the object that was hit, so a foreign
    // value there must end in an exception.
    ball->GetRigidBody()->Tag = 7;
    EXPECT_THROW((void)PhysicsRaycast::Raycast(ray, world), Support::InvalidCastException);
}

TEST_F(PhysicsWorldTest, AnEndlessRayReachesAFarTurnedMesh) {
    const auto triangle = std::make_shared<PhysicsMeshShape>(std::vector<RVector>{{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}},
                                                             std::vector<TriangleVertexIndices>{{0, 1, 2}});
    const auto wall = Add({200, 0, 0}, Static, triangle);
    // Stands the flat triangle upright to face the ray, which meets it at a height of 1.
    wall->GetRigidBody()->SetOrientation(RMatrix::CreateRotationZ(Rigid::RMath::PiOver2));
    const auto hit = PhysicsRaycast::Raycast(Ray({0, 1, 0}, RVector::Right, -1), world).value();
    // The mesh is 0.05 thicker than its triangles, so the ray stops that much before 200.
    EXPECT_NEAR(hit.Fraction, 199.95f, 0.01f);
    EXPECT_THAT(RVector::Normalize(hit.HitNormal), IsNear(RVector::Left));
}

} // namespace
} // namespace Orvane::Physics
