/*
 * Pins down how a scene, its objects and their behaviour containers assign ids, copy, compare and
 * dispose. One fixture works on NetworkScene, with objects that Make() takes from the context's
 * pool and that join the scene when a test adds them. The other works on a bare ObjectBehaviours
 * and an observer, which Init() ties to the container. Removing a behaviour leaves an empty place,
 * so the indices of the others stay valid until a clone closes the gap.
 */
#include "multiplayer/scene/model/NetworkScene.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_scene/SceneFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Multiplayer {
namespace {

using Testing::Armor;
using testing::ElementsAre;
using Testing::Health;

class NetworkSceneModelTest : public testing::Test {
protected:
    std::shared_ptr<NetworkSceneObject> Make(int id, bool local = false, const Transform& transform = {}) {
        auto go = context->Pool().Get<NetworkSceneObject>();
        go->Init(context, id, true, &transform, 0, local, 0);
        return go;
    }

    std::shared_ptr<NetworkSceneContext> context = std::make_shared<NetworkSceneContext>();
    std::shared_ptr<NetworkScene> scene = std::make_shared<NetworkScene>(context);
};

TEST_F(NetworkSceneModelTest, IdsCountOnFromTheHighestAdded) {
    // Adding id n leaves FreeObjectId at n + 1, and ProvideObjectId steps one further: after 2 is
    // added the free id is 3 and the next one provided is 4. Ids can therefore have gaps.
    EXPECT_EQ(scene->ProvideObjectId(), 2);
    scene->AddObject(Make(2));
    EXPECT_EQ(scene->ProvideObjectId(), 4);
    scene->AddObject(Make(7));
    EXPECT_EQ(scene->FreeObjectId, 8);

    const auto local = Make(5, true);
    scene->AddObject(local);
    // A local object is stored under its negated id, which keeps it apart from the positive ids of
    // synchronised objects. It is left out of the sync count: 2 and 7 count, -5 does not, which
    // gives 2 of 3.
    EXPECT_EQ(local->Id, -5);
    EXPECT_EQ(local->UniqueId(), 5);
    EXPECT_EQ(scene->FindObject(-5), local);
    EXPECT_EQ(scene->SyncObjectsCount(), 2);
    EXPECT_EQ(scene->ObjectsCount(), 3);
}

TEST_F(NetworkSceneModelTest, AnIdBelowOneIsRefused) {
    NetworkSceneObject go;
    // Init stores the sync group before it rejects the id, so the group of 3 is still there after
    // the exception.
    EXPECT_THROW(go.Init(context, 0, false, nullptr, 0, false, 3), Support::ArgumentException);
    EXPECT_EQ(go.SyncGroup(), 3);
}

TEST_F(NetworkSceneModelTest, ATakenIdChangesNothing) {
    scene->AddObject(Make(3));
    int added = 0;
    const auto counting = scene->OnObjectAdded.Subscribe([&](NetworkSceneObject&) { ++added; });
    // The duplicate has to be rejected before the scene touches its count, its next free id or its
    // listeners.
    EXPECT_ANY_THROW(scene->AddObject(Make(3)));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(scene->SyncObjectsCount(), 1);
    EXPECT_EQ(scene->FreeObjectId, 4);
}

TEST_F(NetworkSceneModelTest, TransformsAreEqualWithinFiveHundredths) {
    Transform a;
    Transform b;
    b.Position.X = 0.04f;
    EXPECT_TRUE(a == b);
    // The limit itself already counts as different: 0.04 is equal, 0.05 is not.
    b.Position.X = 0.05f;
    EXPECT_FALSE(a == b);
}

TEST_F(NetworkSceneModelTest, MovementHelpers) {
    Transform t;
    // Scale takes part in the distance check: with an X scale of 2 a point 1 away is not within
    // 1.5, with unit scale it is.
    t.Scale = {2, 1, 1};
    EXPECT_FALSE(t.IsNear({1, 0, 0}, 1.5f));
    t.Scale = RVector::One;
    EXPECT_TRUE(t.IsNear({1, 0, 0}, 1.5f));

    // The target is 5 away and 1 * 2 allows a step of 2, which is 0.4 of the way: 3 * 0.4 = 1.2
    // and 4 * 0.4 = 1.6. In the second call the reach of 10 exceeds the distance, so the step ends
    // at the target and does not overshoot.
    const RVector step = t.GetLinearMovementVector({3, 0, 4}, 1, 2);
    EXPECT_FLOAT_EQ(step.X, 1.2f);
    EXPECT_FLOAT_EQ(step.Z, 1.6f);
    EXPECT_EQ(t.GetLinearMovementVector({3, 0, 4}, 10, 1), RVector(3, 0, 4));

    // The member ignores a target this close and keeps the rotation, while the extension still
    // turns. Facing +X is a quarter turn about Y, and a quaternion holds half the angle, hence the
    // sine and cosine of 45 degrees.
    t.LookAt({0.005f, 0, 0});
    EXPECT_EQ(t.Rotation, RQuaternion::Identity);
    TransformExtension::LookAt(t, {0.005f, 0, 0});
    EXPECT_NEAR(t.Rotation.Y, std::sin(3.14159265f / 4), 1e-5);
    EXPECT_NEAR(t.Rotation.W, std::cos(3.14159265f / 4), 1e-5);
}

TEST_F(NetworkSceneModelTest, SettingTheSameSyncGroupRaisesNothing) {
    const auto go = Make(2);
    int changes = 0;
    const auto counting = go->SyncGroupChanged.Subscribe([&](NetworkSceneObject&) { ++changes; });
    // Make() already put the object in group 0, so this call changes nothing and the one event
    // comes from the move to group 1.
    go->SetSyncGroup(0);
    go->SetSyncGroup(1);
    EXPECT_EQ(changes, 1);
}

TEST_F(NetworkSceneModelTest, CopyAddsClonesBeforeTellingAndRemovesWhatVanished) {
    auto source = std::make_shared<NetworkScene>(context);
    source->AddObject(Make(2, false, Transform({1, 2, 3})));
    source->AddObject(Make(9, true));
    scene->AddObject(Make(4));
    const auto local = Make(6, true);
    scene->AddObject(local);

    std::vector<std::string> calls;
    // Copy brings the synchronised objects in line with the source: 2 is cloned in and 4 is
    // dropped because the source lacks it. Local objects stay on their own side, so -6 survives
    // and -9 is not taken over.
    scene->Copy(
        *source,
        [&](NetworkSceneObject& src, NetworkSceneObject& clone) {
            // Looking the clone up from inside the callback proves that it is already in the scene
            // when the listener hears of it.
            calls.push_back("new " + std::to_string(src.Id) + (scene->FindObject(clone.Id) ? " added" : ""));
        },
        nullptr);

    EXPECT_THAT(calls, ElementsAre("new 2 added"));
    EXPECT_EQ(scene->FindObject(2)->Transform.Position, RVector(1, 2, 3));
    EXPECT_EQ(scene->FindObject(4), nullptr);
    EXPECT_EQ(scene->FindObject(-6), local);
    EXPECT_EQ(scene->FindObject(-9), nullptr);
}

TEST_F(NetworkSceneModelTest, PendingLogicWakesEveryBehaviourBeforeStartingAny) {
    struct Logged : NetworkBehaviour {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void OnAwake() override { log->push_back("awake " + name); }
        void OnStart() override { log->push_back("start " + name); }
        void OnDestroy() override { log->push_back("destroy " + name); }
        std::shared_ptr<INetworkBehaviour> Clone() override { return nullptr; }
    };
    std::vector<std::string> log;
    const auto go = Make(2);
    for (const char* name : {"a", "b"}) {
        auto b = std::make_shared<Logged>();
        b->log = &log;
        b->name = name;
        go->AddBehaviour(b);
    }
    // The whole list is woken before the first start, so OnStart can count on the other behaviours
    // of this batch being awake. The second run, after the removal, neither wakes nor starts b
    // again.
    go->UpdatePendingLogic();
    go->TypedBehaviours()->RemoveAt(0);
    go->UpdatePendingLogic();
    EXPECT_THAT(log, ElementsAre("awake a", "awake b", "start a", "start b", "destroy a"));
    EXPECT_TRUE(go->BehavioursAdded);
}

TEST_F(NetworkSceneModelTest, DeepCloneOwnsItsBehaviours) {
    const auto go = Make(2);
    auto health = std::make_shared<Health>();
    health->Value = 5;
    go->AddBehaviour(health);

    // Clone shares the behaviour container with the original, so a later change to health shows in
    // both. DeepClone copies the behaviours and points them at the new object, so it still has 5
    // after the original moves on to 7.
    const auto shallow = go->Clone();
    const auto deep = go->DeepClone();
    health->Value = 7;

    EXPECT_EQ(shallow->TypedBehaviours(), go->TypedBehaviours());
    EXPECT_EQ(deep->TypedBehaviours()->Get<Health>()->Value, 5);
    EXPECT_EQ(deep->TypedBehaviours()->Get<Health>()->SceneObject(), deep);
}

// The helpers see objects and scenes alike, through what they provide, and answer nothing once it is gone.
TEST_F(NetworkSceneModelTest, HelpersReachObjectAndSceneBehavioursThroughTheirProvider) {
    const auto go = Make(2);
    const auto armor = std::make_shared<Armor>();
    const auto health = std::make_shared<Health>();
    go->AddBehaviour(armor);
    go->AddBehaviour(health);
    const INetworkBehaviourProvider& object = *go;
    // The template lookup accepts derived types and returns the first match in order of adding,
    // here the armor, which derives from Health. The typeid lookup wants the exact type and passes
    // over it.
    EXPECT_EQ(NetworkBehaviourExtensions::GetBehaviour<Health>(object), armor);
    EXPECT_EQ(NetworkBehaviourExtensions::GetBehaviour(object, typeid(Health)), health);
    std::vector<std::shared_ptr<Health>> all;
    NetworkBehaviourExtensions::GetBehaviours(object, all);
    EXPECT_THAT(all, ElementsAre(armor, health));
    // Removal through the template takes derived types as well, hence a count of 2.
    EXPECT_EQ(NetworkBehaviourExtensions::RemoveBehaviour<Health>(object), 2);
    EXPECT_EQ(NetworkBehaviourExtensions::GetBehaviour<Health>(object), nullptr);
    EXPECT_TRUE(armor->Disposed);

    const auto score = std::make_shared<Testing::Score>();
    scene->AddBehaviour(score);
    const INetworkBehaviourProvider& owner = *scene;
    EXPECT_TRUE(NetworkBehaviourExtensions::ContainsBehaviour(owner, score.get()));
    EXPECT_FALSE(NetworkBehaviourExtensions::ContainsBehaviour(owner, health.get()));
    EXPECT_TRUE(NetworkBehaviourExtensions::RemoveBehaviour(owner, score.get()));
    EXPECT_FALSE(NetworkBehaviourExtensions::ContainsBehaviour(owner, score.get()));

    go->Dispose();
    EXPECT_EQ(NetworkBehaviourExtensions::GetBehaviour<Health>(object), nullptr);
    EXPECT_EQ(NetworkBehaviourExtensions::RemoveBehaviour<Health>(object), 0);
    EXPECT_FALSE(NetworkBehaviourExtensions::RemoveBehaviour(object, health.get()));
}

class BehaviourContainerTest : public ::Testing::HostTest {
protected:
    // Returns the instance so that a test can still check its identity, value and Disposed flag
    // after the container has let it go.
    std::shared_ptr<Health> Add(ObjectBehaviours& into, int value) {
        auto b = std::make_shared<Health>();
        b->Value = value;
        into.Add(b);
        return b;
    }

    std::shared_ptr<ObjectBehaviours> container = std::make_shared<ObjectBehaviours>();
    std::shared_ptr<ObjectBehavioursObserver> observer = std::make_shared<ObjectBehavioursObserver>();
};

TEST_F(BehaviourContainerTest, AddingTwiceOrNullLeavesOnePlace) {
    const auto b = Add(*container, 1);
    // A repeated instance and a null are ignored without an exception, and neither takes up a
    // place.
    container->Add(b);
    container->Add(nullptr);
    EXPECT_EQ(container->Count(), 1);
}

TEST_F(BehaviourContainerTest, RemovingLeavesAnEmptyPlaceThatACloneDrops) {
    Add(*container, 1);
    const auto removed = Add(*container, 2);
    Add(*container, 3);
    // RemoveAt disposes the behaviour and nulls its place without shifting the rest. Count() is
    // therefore the number of places, not of live behaviours: 3 here, while the clone has the 2
    // that are left. A place that is already empty answers false.
    EXPECT_TRUE(container->RemoveAt(1));
    EXPECT_FALSE(container->RemoveAt(1));

    EXPECT_EQ(container->Count(), 3);
    EXPECT_EQ(container->Behaviours()[1], nullptr);
    EXPECT_TRUE(removed->Disposed);
    EXPECT_EQ(container->Get<Health>()->Value, 1);
    EXPECT_EQ(container->Clone()->Count(), 2);
}

TEST_F(BehaviourContainerTest, CopyIntoALargerContainerKeepsInstancesAndRemovesTheRest) {
    ObjectBehaviours source;
    Add(source, 10);
    Add(source, 20);
    const auto kept = Add(*container, 1);
    Add(*container, 2);
    const auto surplus = Add(*container, 3);
    Add(*container, 4);
    observer->Init(container);

    // Places are matched by index. Place 0 keeps its instance and takes over the value 10, so
    // pointers to it stay good. Places 2 and 3 have no counterpart: they are reported as removed
    // and cut off, unlike the gap that RemoveAt leaves.
    container->Copy(source);

    EXPECT_EQ(container->Count(), 2);
    EXPECT_EQ(container->Behaviours()[0], kept);
    EXPECT_EQ(kept->Value, 10);
    EXPECT_EQ(std::dynamic_pointer_cast<Health>(container->Behaviours()[1])->Value, 20);
    EXPECT_TRUE(surplus->Disposed);
    EXPECT_EQ(observer->Removed().size(), 2u);
}

TEST_F(BehaviourContainerTest, CopyIntoAnEmptyContainerClonesAndReports) {
    ObjectBehaviours source;
    const auto original = Add(source, 10);
    observer->Init(container);
    // The container receives a clone and the observer is handed that clone, so the source never
    // shares its instance.
    container->Copy(source);
    ASSERT_EQ(observer->Added().size(), 1u);
    EXPECT_NE(observer->Added()[0], original);
    EXPECT_EQ(std::dynamic_pointer_cast<Health>(observer->Added()[0])->Value, 10);
}

// A place holding another type is replaced, not handed the other's state.
TEST_F(BehaviourContainerTest, CopyReplacesABehaviourOfAnotherType) {
    ObjectBehaviours source;
    auto armor = std::make_shared<Armor>();
    armor->Value = 8;
    source.Add(armor);
    const auto health = Add(*container, 1);

    // Armor derives from Health, yet the place is not reused: matching goes by the concrete type.
    // The outgoing behaviour is disposed with its value still 1.
    container->Copy(source);

    EXPECT_TRUE(health->Disposed);
    EXPECT_EQ(health->Value, 1);
    ASSERT_NE(container->Get<Armor>(), nullptr);
    EXPECT_EQ(container->Get<Armor>()->Value, 8);
}

TEST_F(BehaviourContainerTest, ObserverKeepsOnlyTheLastOfAnAdditionAndARemoval) {
    observer->Init(container);
    const auto b = Add(*container, 1);
    // The observer keeps the net result, so removing moves the instance from Added to Removed, and
    // adding it again moves it back.
    container->Remove(b.get());
    EXPECT_TRUE(observer->Added().empty());
    EXPECT_THAT(observer->Removed(), ElementsAre(b));
    container->Add(b);
    EXPECT_THAT(observer->Added(), ElementsAre(b));
    EXPECT_TRUE(observer->Removed().empty());
}

TEST_F(BehaviourContainerTest, ContainersMissingABehaviourDiffer) {
    ObjectBehaviours other;
    const auto shared = Add(*container, 1);
    Add(*container, 2);
    other.Add(shared);
    // Both containers now hold the values 1 and 2, but their second places have different
    // instances, and that is enough for Compare to tell them apart.
    Add(other, 2);
    EXPECT_FALSE(ObjectBehaviours::Compare(*container, other));
    EXPECT_TRUE(ObjectBehaviours::Compare(*container, *container));
}

TEST_F(BehaviourContainerTest, SerializableBehavioursFollowLaterAdditions) {
    const auto find = [](std::type_index type) -> std::optional<std::uint8_t> {
        return type == typeid(Health) ? std::optional<std::uint8_t>(1) : std::nullopt;
    };
    Add(*container, 1);
    container->ComputeSerializableBehaviours(find);
    Add(*container, 2);
    // Computing again picks up the addition without listing the first behaviour twice. The removal
    // below drops its entry at once, before any new computation.
    container->ComputeSerializableBehaviours(find);
    EXPECT_EQ(container->SerializableBehaviours().size(), 2u);
    container->Remove(container->Behaviours()[0].get());
    EXPECT_EQ(container->SerializableBehaviours().size(), 1u);
    // Emptying a place directly, as a copy does, forgets it too.
    container->RemoveAt(1);
    container->ComputeSerializableBehaviours(find);
    EXPECT_TRUE(container->SerializableBehaviours().empty());
}

TEST_F(BehaviourContainerTest, CommonKindsAreKeptAtHandAndRelateToTheirBasesAndDerivations) {
    // Registration is static and ties slot 0 to Health for the class, not for one container. A
    // derived type fills the slot, so the armor is found there and the marker added before it is
    // not. Removing the armor clears the slot.
    ObjectBehaviours::AddCommonBehaviourType<Health>(0);
    const auto marker = std::make_shared<Testing::Marker>();
    container->Add(marker);
    const auto armor = std::make_shared<Armor>();
    container->Add(armor);
    EXPECT_EQ(container->GetCommon<Health>(0), armor);
    // The check follows inheritance both ways: Armor derives from the registered Health, and
    // NetworkBehaviour is a base of it.
    EXPECT_TRUE(ObjectBehaviours::CheckCommonBehavioursContainsType<Armor>());
    EXPECT_TRUE(ObjectBehaviours::CheckCommonBehavioursContainsType<NetworkBehaviour>());
    EXPECT_FALSE(ObjectBehaviours::CheckCommonBehavioursContainsType<Testing::Marker>());
    container->Remove(armor.get());
    EXPECT_EQ(container->GetCommon<Health>(0), nullptr);
}

TEST_F(BehaviourContainerTest, ABehaviourThatCannotBeClonedIsRefused) {
    // Implements the bare interface, which it can do without a Clone, so AddClonedBehaviours has
    // no way to copy it and throws.
    struct Plain : INetworkBehaviour {
        void SetSceneObject(const std::shared_ptr<NetworkSceneObject>&) override {}
        void OnAwake() override {}
        void OnStart() override {}
        void OnDestroy() override {}
        void Update(float) override {}
        void Dispose() override {}
    };
    NetworkSceneObject go;
    const std::shared_ptr<INetworkBehaviour> plain = std::make_shared<Plain>();
    EXPECT_THROW(go.AddClonedBehaviours({plain}, {typeid(Plain)}), Support::ArgumentException);
}

} // namespace
} // namespace Orvane::Multiplayer
