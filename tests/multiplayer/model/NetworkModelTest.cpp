/*
 * Takes scene objects through creation, joining, destruction and recycling, and reads the order of
 * those steps from the text log of a registered delegate. A new object waits and joins at the next
 * update, so Update stands between creating an object and finding it by id. The later tests cover
 * fixed-point movement, the bytes of a written transform and the comparison of scenes.
 */
#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/model/FixtureTransform.h"
#include "multiplayer/model/NetworkScene.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_scene/SceneFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::NetworkModel {
namespace {

using testing::ElementsAre;

/// Writes what happens to the scene's objects.
class Recorder : public INetworkSceneDelegate {
public:
    void OnObjectInstantiated(NetworkSceneObject& o) override { Log.push_back("instantiated " + Id(o)); }
    void OnObjectAdded(NetworkSceneObject& o) override { Log.push_back("added " + Id(o)); }
    void OnObjectDestroyed(NetworkSceneObject& o) override { Log.push_back("destroyed " + Id(o)); }
    void OnObjectRemoved(NetworkSceneObject& o) override { Log.push_back("removed " + Id(o)); }
    void Update(int) override {}

    std::vector<std::string> Log;

private:
    // The id becomes text during the call, because a recycled object loses it later.
    static std::string Id(const NetworkSceneObject& o) { return std::to_string(o.Id); }
};

class Counting : public INetworkBehaviour {
public:
    void SetSceneObject(NetworkSceneObject* sceneObject) override { Owner = sceneObject; }
    void OnAdded() override { ++Added; }
    void OnRemoved() override { ++Removed; }
    void OnObjectDestroyed() override { ++Destroyed; }
    void Update(int elapsed) override { Elapsed += elapsed; }

    NetworkSceneObject* Owner = nullptr;
    int Added = 0, Removed = 0, Destroyed = 0, Elapsed = 0;
};

class NetworkModelTest : public ::Testing::HostTest {
protected:
    NetworkModelTest() { scene.RegisterDelegate(&recorder); }
    // Members are destroyed in reverse order, the recorder before the scene. Disposing in this
    // body lets the scene finish while its delegate still exists.
    ~NetworkModelTest() override { scene.Dispose(); }

    NetworkScene scene;
    Recorder recorder;
};

TEST_F(NetworkModelTest, ObjectsJoinAtTheNextUpdateUnderCountedIds) {
    auto& first = scene.InstantiateObject(1);
    // The argument is a type, not an id. Ids are counted from 1, so the two objects get 1 and 2
    // and the next free id is 3.
    scene.InstantiateObject(1);
    EXPECT_EQ(first.Id, 1);
    EXPECT_EQ(scene.FreeObjectId, 3);
    EXPECT_EQ(scene.FindObject(1), nullptr);
    scene.Update(10);
    EXPECT_EQ(scene.FindObject(1), &first);
    EXPECT_THAT(recorder.Log, ElementsAre("instantiated 1", "instantiated 2", "added 1", "added 2"));
}

TEST_F(NetworkModelTest, AnObjectDestroyedBeforeItJoinedIsNeverAdded) {
    scene.InstantiateObject(1);
    EXPECT_TRUE(scene.DestroyObject(1));
    scene.Update(10);
    EXPECT_THAT(recorder.Log, ElementsAre("instantiated 1", "destroyed 1", "removed 1"));
    EXPECT_FALSE(scene.DestroyObject(1));
}

// A recycled object has its id cleared, and a second request to destroy one finishes it once.
TEST_F(NetworkModelTest, DestroyedObjectsAreRecycledAndFinishedOnce) {
    auto& object = scene.InstantiateObject(1);
    const auto behaviour = object.Behaviours().Add<Counting>();
    scene.Update(10);
    EXPECT_EQ(behaviour->Owner, &object);
    EXPECT_EQ(behaviour->Added, 1);
    // The object joins and is updated in the same pass, so its behaviour already has that pass's
    // 10.
    EXPECT_EQ(behaviour->Elapsed, 10);

    EXPECT_TRUE(scene.DestroyObject(1));
    EXPECT_FALSE(scene.DestroyObject(1));
    scene.Update(10);
    EXPECT_EQ(behaviour->Removed, 1);
    EXPECT_EQ(behaviour->Destroyed, 1);
    EXPECT_THAT(recorder.Log, ElementsAre("instantiated 1", "added 1", "destroyed 1", "removed 1"));

    auto& again = scene.InstantiateObject(2);
    EXPECT_EQ(&again, &object);
    EXPECT_EQ(again.Id, 2);
    EXPECT_FALSE(again.Invalid);
    EXPECT_THROW(again.Init(3, 1), Support::InvalidOperationException);
}

TEST_F(NetworkModelTest, AnObjectRecycledThroughASharedPoolBelongsToTheSceneThatTakesItAgain) {
    const auto pool = std::make_shared<Pooling::ObjectPool>();
    auto first = std::make_unique<NetworkScene>(pool);
    // A weak pointer keeps nothing alive, so if it has not expired once the first scene is gone,
    // the shared pool holds the object.
    const std::weak_ptr recycled = first->InstantiateObject(1).shared_from_this();
    first->DestroyObject(1);
    first->Dispose();
    first.reset();
    ASSERT_FALSE(recycled.expired()) << "a scene clears only a pool of its own";

    NetworkScene second(pool);
    auto& object = second.InstantiateObject(1);
    EXPECT_EQ(&object, recycled.lock().get());
    // The first scene no longer exists, so the object's reference must have been replaced when it
    // was taken again.
    EXPECT_EQ(&object.Scene(), &second);
    second.Dispose();
}

TEST_F(NetworkModelTest, NearnessAndMovementInFixedPoint) {
    Transform t;
    const Fix64 tenths[] = {Fix64(3) / Fix64(10), Fix64(4) / Fix64(10)};
    EXPECT_TRUE(t.IsNear({tenths[0], 0, 0}, 0));
    EXPECT_FALSE(t.IsNear({tenths[1], 0, 0}, 0));
    // The step ends at the target: 10 would overshoot a distance of 1 and gives 1, while a half
    // gives 0.5.
    EXPECT_EQ(t.GetLinearMovementVector({1, 0, 0}, 10, 1), Fix64Vector(1, 0, 0));
    EXPECT_EQ(t.GetLinearMovementVector({1, 0, 0}, Fix64::Half, 1), Fix64Vector(Fix64::Half, 0, 0));
}

TEST_F(NetworkModelTest, TheTransformTravelsAsTenRawValues) {
    Transform t;
    t.Position = {Fix64::FromRaw(-3), Fix64(2), Fix64::Half};
    const auto bytes =
        Multiplayer::Testing::Written([&](IO::IWriter& w) { TransformSerializer::Instance.Serialize(t, w); });
    ASSERT_EQ(bytes.size(), 80u);
    // Raw -3 is a 64-bit two's complement number, written low byte first.
    EXPECT_THAT(std::vector(bytes.begin(), bytes.begin() + 8),
                ElementsAre(0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF));
    // The number 2 is raw 2 * 2^32, since the low 32 bits hold the fraction, so its 2 lands in the
    // fifth byte.
    EXPECT_THAT(std::vector(bytes.begin() + 8, bytes.begin() + 16), ElementsAre(0, 0, 0, 0, 2, 0, 0, 0));
    IO::SystemBinaryReader reader(bytes);
    EXPECT_EQ(TransformParser::Instance.Parse(reader), t);
}

TEST_F(NetworkModelTest, ScenesWithTheSameObjectsInAnotherOrderAreEqual) {
    NetworkScene other;
    for (const int type : {1, 2}) {
        scene.InstantiateObject(static_cast<std::uint8_t>(type));
    }
    // Setting the free id pairs type 2 with id 2 and type 1 with id 1, as in the first scene, but
    // in reverse order of creation.
    other.FreeObjectId = 2;
    other.InstantiateObject(2);
    other.FreeObjectId = 1;
    other.InstantiateObject(1);
    scene.Update(0);
    other.Update(0);
    EXPECT_TRUE(NetworkScene::Compare(scene, other));
    other.FindObject(2)->Transform.Position = {1, 0, 0};
    EXPECT_FALSE(NetworkScene::Compare(scene, other));
    other.Dispose();
}

TEST_F(NetworkModelTest, TheFixedPointMarkerCarriesRawValues) {
    FixtureTransform marker;
    marker.Id = "exit";
    marker.Transform.Position = {Support::Fix64::FromRaw(5), 0, 0};
    // The child adds its transform's 80 bytes and no name or tags. With a length byte before the
    // four letters of the name, the total is 5 + 4 + 80 + 4 + 80 = 173.
    marker.Children->push_back({});
    const auto bytes = Multiplayer::Testing::Written([&](IO::IWriter& w) { marker.Serialize(w); });
    // The name, an empty tag list, two transforms of 80 bytes and the child count.
    EXPECT_EQ(bytes.size(), 5u + 4u + 80u + 4u + 80u);
    IO::SystemBinaryReader reader(bytes);
    FixtureTransform read;
    read.Deserialize(reader);
    EXPECT_EQ(read, marker);
}

} // namespace
} // namespace Orvane::NetworkModel
