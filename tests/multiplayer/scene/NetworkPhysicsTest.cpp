/*
 * Checks how rigid bodies and their scene objects pass positions to each other. SetUp attaches a
 * physics world to a scene, Body() then puts an object with a sphere shape into both, and Step()
 * advances the scene before its objects. A dynamic body drives its object, a kinematic one is
 * driven by it, and static, switched-off or unwoken bodies leave positions as they were.
 */
#include "multiplayer/physics/PhysicsShapes.h"
#include "multiplayer/scene/model/NetworkScene.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/physics/NetworkRigidBody.h"

#include <gtest/gtest.h>

namespace Orvane::Multiplayer {
namespace {

using Control = Physics::PhysicsRigidBody::ControlType;

class NetworkPhysicsTest : public testing::Test {
protected:
    std::shared_ptr<NetworkRigidBody> Body(Control type, const RVector& at, bool wake = true) {
        auto go = context->Pool().Get<NetworkSceneObject>();
        const Transform transform(at);
        go->Init(context, scene->ProvideObjectId(), true, &transform, 0, false, 0);
        scene->AddObject(go);
        auto body = std::make_shared<NetworkRigidBody>();
        body->Init(std::make_shared<Physics::PhysicsSphereShape>(0.5f), type, world.get());
        go->AddBehaviour(body);
        if (wake) {
            go->UpdatePendingLogic();
        }
        return body;
    }

    // Objects update after the scene, so a dynamic body's object ends the step at the position the
    // body has now. The equality check after ten steps relies on that order.
    void Step() {
        scene->Update(0.02f);
        for (const auto& [id, go] : scene->Objects()) {
            go->Update(0.02f);
        }
    }

    std::shared_ptr<NetworkSceneContext> context = std::make_shared<NetworkSceneContext>();
    std::shared_ptr<NetworkScene> scene = std::make_shared<NetworkScene>(context);
    std::shared_ptr<NetworkPhysicsWorld> world = std::make_shared<NetworkPhysicsWorld>(false);

    void SetUp() override {
        scene->AddBehaviour(world);
        scene->UpdatePendingLogic();
    }
    // The switch is static and outlives the fixture, so turning it off in one test would otherwise
    // carry over into later tests of the same process.
    void TearDown() override { NetworkRigidBody::EnableRigidBody = true; }
};

TEST_F(NetworkPhysicsTest, ADynamicBodyStartsAtItsObjectAndThenMovesIt) {
    const auto body = Body(Control::Dynamic, {0, 10, 0});
    EXPECT_EQ(body->Position(), RVector(0, 10, 0));
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_LT(body->SceneObject()->Transform.Position.Y, 10);
    EXPECT_EQ(body->SceneObject()->Transform.Position, body->Position());
}

TEST_F(NetworkPhysicsTest, AKinematicBodyFollowsItsObjectOnlyWhenItMoved) {
    const auto body = Body(Control::Kinematic, {1, 0, 0});
    body->GetRigidBody()->SetIsActive(false);
    Step();
    EXPECT_FALSE(body->GetRigidBody()->IsActive());
    // The body slept through a step without movement, so being active afterwards shows that the
    // move woke it. A shift of 0.001 must count, although Transform equality would overlook it.
    body->SceneObject()->Transform.Position.X = 1.001f;
    body->SceneObject()->Transform.Scale = {3, 3, 3};
    Step();
    EXPECT_EQ(body->Position(), RVector(1.001f, 0, 0));
    EXPECT_TRUE(body->GetRigidBody()->IsActive());
}

TEST_F(NetworkPhysicsTest, StaticAndDisabledBodiesAreLeftAlone) {
    const auto still = Body(Control::Static, {0, 5, 0});
    // The order matters: still is created while bodies are enabled, falling after the switch is
    // off, so falling keeps its height of 5.
    NetworkRigidBody::EnableRigidBody = false;
    const auto falling = Body(Control::Dynamic, {3, 5, 0});
    still->SceneObject()->Transform.Position.X = 2;
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    EXPECT_EQ(still->Position(), RVector(0, 5, 0));
    EXPECT_EQ(falling->SceneObject()->Transform.Position, RVector(3, 5, 0));
}

// A body copied into an older scene stays out of the world until it is woken, and updating it does nothing.
TEST_F(NetworkPhysicsTest, ABodyNeverWokenIsLeftOutAndUntouched) {
    const auto asleep = Body(Control::Dynamic, {0, 2, 0}, false);
    // The source body is awake, yet its clone starts without a rigid body and takes over just the
    // pointer to the world.
    const auto clone = std::dynamic_pointer_cast<NetworkRigidBody>(Body(Control::Dynamic, {0, 4, 0})->Clone());
    Step();
    asleep->Update(0.02f);
    clone->Update(0.02f);
    EXPECT_EQ(asleep->GetRigidBody(), nullptr);
    EXPECT_EQ(clone->GetRigidBody(), nullptr);
    EXPECT_EQ(asleep->SceneObject()->Transform.Position, RVector(0, 2, 0));
    EXPECT_EQ(clone->GetPhysicsWorld(), world.get());
}

} // namespace
} // namespace Orvane::Multiplayer
