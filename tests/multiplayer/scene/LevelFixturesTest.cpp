/*
 * Checks the level fixtures as data: markers and colliders are written to bytes, read back, cloned
 * and compared, and the helpers that filter colliders by tag, compute their bounds and flatten a
 * navigation path are run on small inputs. Collider builds a tagged sphere of radius 1 and
 * ReadBack performs the round trip for either record type.
 */
#include "multiplayer/scene/fixtures/LevelFixtures.h"

#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/scene/fixtures/MultiplayerExtensions.h"
#include "tests/fixtures/multiplayer_scene/SceneFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Multiplayer {
namespace {

using Testing::Written;

std::shared_ptr<SceneCollider> Collider(std::initializer_list<std::string> tags, const RVector& at = RVector::Zero) {
    auto collider = std::make_shared<SceneCollider>();
    collider->Id = "rock";
    collider->TagValues = Utils::TagSet(tags);
    collider->Transform.Position = at;
    collider->Shape = std::make_shared<Physics::PhysicsSphereShape>(1.0f);
    return collider;
}

template <class Record>
Record ReadBack(const Record& record) {
    // Reading must use up exactly the bytes that Serialize wrote; the Finished check catches a
    // field that is written but not read.
    IO::SystemBinaryReader reader(Written([&](IO::IWriter& w) { record.Serialize(w); }));
    Record read;
    read.Deserialize(reader);
    EXPECT_TRUE(reader.Finished());
    return read;
}

TEST(LevelFixturesTest, MarkersRoundTripAndTheirClonesAreEqual) {
    SceneTransform marker;
    marker.Id = "spawn";
    marker.TagValues = Utils::TagSet({"red"});
    marker.Transform.Position = {1, 2, 3};
    marker.Children->push_back(Transform({4, 5, 6}));
    EXPECT_EQ(ReadBack(marker), marker);
    EXPECT_EQ(*std::dynamic_pointer_cast<SceneTransform>(marker.Clone(nullptr)), marker);
    EXPECT_EQ(ReadBack(marker).ChildPositions(), std::vector<RVector>{RVector(4, 5, 6)});

    // An empty child list still yields a list. The optional has a value with nothing in it, which
    // callers can tell apart from no value.
    marker.Children->clear();
    const auto empty = ReadBack(marker).ChildPositions();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(LevelFixturesTest, AColliderCloneHasItsOwnShapeAndSoDiffers) {
    const auto collider = Collider({"wall"});
    const auto clone = std::dynamic_pointer_cast<SceneCollider>(collider->Clone(nullptr));
    // The clone's shape is a separate object, and that is enough to make the colliders unequal.
    // Shapes are therefore compared by value through Equals below.
    EXPECT_FALSE(*clone == *collider);
    const auto read = ReadBack(*collider);
    EXPECT_TRUE(read.Shape->Equals(*collider->Shape));
    EXPECT_EQ(collider->ToString(), "[Collider:rock-" + collider->TagValues.ToString() + " " +
                                        collider->Transform.ToString() + " [PhysicsSphereShape:1]]");
}

TEST(LevelFixturesTest, AColliderTravelsAsNameTagsTransformAndTypedShape) {
    SceneCollider collider;
    collider.Id = "a";
    collider.TagValues = Utils::TagSet({"b"});
    collider.Transform.Position = {1, 0, 0};
    collider.Shape = std::make_shared<Physics::PhysicsSphereShape>(2.0f);
    // The name as counted text, the tag list, the transform as ten floats, and the sphere's code and radius.
    const IO::Bytes zero = {0, 0, 0, 0}, one = {0, 0, 0x80, 0x3F};
    IO::Bytes expected = {1, 'a', 1, 0, 0, 0, 1, 'b'};
    // Position (1, 0, 0) comes first, then the rotation 0, 0, 0, 1, then the scale 1, 1, 1. Each
    // float is little-endian, so 1.0 is 00 00 80 3F.
    for (const auto* value : {&one, &zero, &zero, &zero, &zero, &zero, &one, &one, &one, &one}) {
        expected.insert(expected.end(), value->begin(), value->end());
    }
    // The code 2 is followed by the radius 2.0, whose last byte is 0x40.
    expected.insert(expected.end(), {2, 0, 0, 0, 0x40});
    EXPECT_EQ(Written([&](IO::IWriter& w) { collider.Serialize(w); }), expected);
}

TEST(LevelFixturesTest, CollidersAreFoundByAllTheirTags) {
    const std::vector all = {Collider({}), Collider({"wall"}), Collider({"wall", "high"})};
    // An empty query matches just the collider without tags, not the whole list. A non-empty query
    // tolerates extra tags, so "wall" alone finds two.
    EXPECT_EQ(SceneColliderExtensions::GetCollidersWithTags(all, {}), std::vector{all[0]});
    EXPECT_EQ(SceneColliderExtensions::GetCollidersWithTags(all, {"wall", "high"}), std::vector{all[2]});
    EXPECT_EQ(SceneColliderExtensions::GetCollidersWithTags(all, {"wall"}).size(), 2u);
}

TEST(LevelFixturesTest, TheBoundingBoxIsCentredOnTheCollider) {
    const auto sphere = Collider({}, {2, 0, 0});
    const RBBox box = SceneColliderExtensions::ComputeBoundingBox(*sphere);
    // Centre 2 minus and plus radius 1 gives x from 1 to 3. A zero scale on y then flattens the
    // box to height 0.
    EXPECT_EQ(box.Min, RVector(1, -1, -1));
    EXPECT_EQ(box.Max, RVector(3, 1, 1));
    sphere->Transform.Scale = {1, 0, 1};
    EXPECT_EQ(SceneColliderExtensions::ComputeBoundingBox(*sphere).Max.Y, 0);
}

TEST(LevelFixturesTest, AStraightPathBecomesItsPositions) {
    Navigation::StraightPath path;
    path.AppendVertex({{{}, {1, 2, 3}}});
    path.AppendVertex({{{}, {4, 5, 6}}});
    EXPECT_EQ(MultiplayerExtensionsBridge::StraightPathToVectors(path), (std::vector<RVector>{{1, 2, 3}, {4, 5, 6}}));
}

} // namespace
} // namespace Orvane::Multiplayer
