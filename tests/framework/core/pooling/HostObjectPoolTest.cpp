/*
 * Checks a pool that parks inactive copies of a template, hands them out on Spawn and takes them
 * back on Recycle. Pools are reached through static calls with the template as key, and the tests
 * share one template that the fixture loads. They cover growth, the state of a reused copy, the
 * temporary changes to the template, destroyed copies and pools set up from content.
 */
#include "framework/core/pooling/HostObjectPool.h"

#include "framework/core/Types.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/render/Camera.h"
#include "host/render/ParticleSystem.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Pooling {
namespace {

using Host::SceneObject;
using Host::Vector3;
using Pool = HostObjectPool;
using testing::ElementsAre;

// Notes whether its object was active at each call, which fixes the order of the callback and the
// switching on or off.
struct Witness : Host::Component, IRecyclable {
    void OnSpawn() override { story += Owner().ActiveSelf() ? "spawned-on " : "spawned-off "; }
    void OnRecycle() override { story += Owner().ActiveSelf() ? "recycled-on " : "recycled-off "; }

    std::string story;
};

class HostObjectPoolTest : public Testing::HostTest {
protected:
    HostObjectPoolTest() {
        RegisterCoreTypes(Host::GetTypes());
        // The type has to be known before the template that names it is loaded.
        Host::GetTypes().Add<Witness>();
        WriteContent("Cell", R"({"$type": "Template", "position": [1, 2], "scale": 3,
                                 "components": {"Witness": {}, "ParticleSystem": {}}})");
        cell = Host::GetResources().LoadTemplate("Cell");
    }

    SceneObject* cell;
};

TEST_F(HostObjectPoolTest, GrowsOnDemandAndHandsOutTheLastParkedCopy) {
    EXPECT_EQ(Pool::Spawn(nullptr), nullptr);
    Pool::CreatePool(cell, 2);
    SceneObject* second = Pool::Spawn(cell);
    EXPECT_EQ(second->Name(), "Cell (2)");
    // The pool already exists, so this adds no copies: the next Spawn takes the one still parked
    // and the one after it has to make a third.
    Pool::CreatePool(cell, 2);
    SceneObject* first = Pool::Spawn(cell);
    SceneObject* third = Pool::Spawn(cell);
    EXPECT_EQ(third->Parent()->Name(), "Pool_Cell (3)");

    Pool::Recycle(second);
    // A second Recycle of the same copy must not park it twice, or it could later be handed out to
    // two users.
    Pool::Recycle(second);
    EXPECT_EQ(Pool::CountInactive(cell), 1);
    EXPECT_TRUE(Pool::IsInPoolAndInactive(second));
    EXPECT_THAT(Pool::GetSpawned(cell), ElementsAre(first, third));

    Pool::RecycleAll();
    EXPECT_EQ(Pool::CountSpawned(cell), 0);
    // RecycleAll parks first and then third, and the copy parked last is handed out first.
    EXPECT_EQ(Pool::Spawn(cell), third);
}

TEST_F(HostObjectPoolTest, ACopyKeepsItsWorldSizeAndStartsAfreshEachTime) {
    Host::Transform& parent = SceneObject::Create().GetTransform();
    parent.SetLocalScale(Vector3(2));
    SceneObject& copy = *Pool::Spawn(cell, &parent, {5, 0, 0});
    EXPECT_EQ(copy.GetTransform().Position(), Vector3(10, 0, 0));
    // The parent doubles the offset of 5 to 10 but not the size: the copy keeps the template's 3,
    // which takes a local scale of 1.5.
    EXPECT_EQ(copy.GetTransform().LossyScale().x, 3);
    copy.RequireComponent<Host::ParticleSystem>().Emit(4);

    Host::Destroy(&parent.Owner());
    // Destroy takes effect only with the next frame, so recycling now still takes the copy out of
    // its parent in time.
    Pool::Recycle(&copy);
    RunFrames();
    ASSERT_EQ(Pool::GetInactive(cell).size(), 1u) << "recycling saves it from its parent's end";
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetTransform().LocalScale().x, 3);
    ASSERT_EQ(Pool::Spawn(cell), &copy);
    EXPECT_TRUE(copy.RequireComponent<Host::ParticleSystem>().Particles().empty());
    // The story opens with recycled-off because a new copy is first recycled while inactive, and
    // only then spawned.
    EXPECT_EQ(copy.RequireComponent<Witness>().story, "recycled-off spawned-on recycled-on spawned-on ");
}

TEST_F(HostObjectPoolTest, TheTemplateIsAsItWasAFrameLaterWithOrWithoutACamera) {
    for (const bool withCamera : {false, true}) {
        if (withCamera) {
            SceneObject::Create().AddComponent<Host::Camera>();
        }
        Pool::CreatePool(cell, 1);
        EXPECT_FALSE(cell->ActiveSelf());
        // Only with a camera is the template moved far along z while the copies are made; two
        // frames later it is active and back in place.
        EXPECT_EQ(cell->GetTransform().Position().z > 400, withCamera);
        RunFrames(2);
        EXPECT_TRUE(cell->ActiveSelf());
        EXPECT_EQ(cell->GetTransform().Position(), Vector3(1, 2, 0));
        // Without this the second round would find the pool already there and leave the template
        // alone.
        Pool::DestroyPool(cell);
    }
}

TEST_F(HostObjectPoolTest, DestroyedCopiesAreSkippedAndStrangersDestroyed) {
    Pool::CreatePool(cell, 3);
    const std::vector<SceneObject*> parked = Pool::GetInactive(cell);
    Host::DestroyImmediate(parked[2]);
    // This copy still exists until the next frame, yet Spawn must pass over it just like the one
    // destroyed at once, which leaves parked[0].
    Host::Destroy(parked[1]);
    const Host::Ref<SceneObject> spawned = Pool::Spawn(cell, &SceneObject::Create().GetTransform());
    EXPECT_EQ(spawned, parked[0]);

    const Host::Ref<SceneObject> stranger = SceneObject::Create();
    EXPECT_FALSE(Pool::IsSpawned(stranger.Get()));
    // An object that came from no pool is destroyed here and not parked.
    Pool::Recycle(stranger.Get());
    Pool::DestroyAll();
    RunFrames();
    EXPECT_FALSE(stranger || spawned);
    EXPECT_FALSE(Pool::IsPoolCreated(cell));
}

TEST_F(HostObjectPoolTest, StartupPoolsComeFromContentAndSurviveSceneLoads) {
    WriteContent("Scenes/Empty", R"({"$type": "Scene"})");
    WriteContent("Pools", R"({"$type": "Template", "components": {"HostObjectPool":
        {"startupPoolMode": "START", "startupPools": [{"template": "Cell", "size": 4}]}}})");
    Host::Instantiate(*Host::GetResources().LoadTemplate("Pools"));
    // In START mode the pool is not filled when its component is created but during the first
    // frame.
    EXPECT_EQ(Pool::CountAllInactive(), 0);
    RunFrames();
    Host::GetWorld().LoadScene("Empty");
    // The pool was set up under the name Cell and is found here through the fixture's pointer, so
    // both must lead to the same template.
    EXPECT_EQ(Pool::GetInactive(cell).size(), 4u);
}

} // namespace
} // namespace Orvane::Pooling
