/*
 * Fixes the byte layout of scene messages by comparing serializer output with hand-built bytes and
 * by parsing bytes back. The live scene is diffed against sent, the state the receiver is taken to
 * have, and ParseInto() applies the result to a client scene and requires all bytes to be read. A
 * diff holds new objects, then kept ones, then closing counts, while the full form lists objects
 * and scene behaviours outright. Behaviours travel as length-prefixed blocks headed by a one-byte
 * code, so serializer and parser must agree on the codes, and a block that cannot be read can be
 * stepped over.
 */
#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/serialization/NetworkSceneSerializer.h"
#include "multiplayer/scene/serialization/TransformSerializers.h"
#include "tests/fixtures/multiplayer_scene/SceneFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Multiplayer {
namespace {

using IO::Bytes;
using Testing::AppendInt;
using Testing::AppendShort;
using Testing::Armor;
using Testing::Health;
using Testing::HealthParser;
using Testing::HealthSerializer;
using Testing::Written;

class SceneByteFormatTest : public testing::Test {
protected:
    // The message carries the code and not the type, so both sides need Health under the same
    // number. Tests that use Armor register code 6 themselves.
    SceneByteFormatTest() {
        serializer.RegisterObjectBehaviour<Health>(5, std::make_shared<HealthSerializer<Health>>());
        parser.RegisterObjectBehaviour<Health>(5, std::make_shared<HealthParser<Health>>());
    }

    std::shared_ptr<NetworkSceneObject> Add(NetworkScene& scene, int id, const Transform& transform = {},
                                            bool local = false) {
        auto go = context->Pool().Get<NetworkSceneObject>();
        // The 3 given here is the byte that follows the id when the object is written as new. A
        // kept object is written without it.
        go->Init(context, id, true, &transform, 3, local, 0);
        scene.AddObject(go);
        return go;
    }
    static std::shared_ptr<Health> WithHealth(NetworkSceneObject& go, int value) {
        auto health = std::make_shared<Health>();
        health->Value = value;
        go.AddBehaviour(health);
        return health;
    }

    Bytes Diff(const NetworkScene& newScene, const NetworkScene& oldScene) {
        // The newer scene comes first; swapping the two would turn additions into removals.
        return Written([&](IO::IWriter& writer) { serializer.Serialize(newScene, oldScene, writer, nullptr); });
    }
    void ParseInto(const std::shared_ptr<NetworkScene>& scene, Bytes bytes) {
        IO::SystemBinaryReader reader(std::move(bytes));
        parser.Parse(scene, reader, nullptr);
        // Leftover bytes would mean that writer and parser disagree on the layout, even if the
        // resulting scene looks right.
        EXPECT_TRUE(reader.Finished());
    }

    std::shared_ptr<NetworkSceneContext> context = std::make_shared<NetworkSceneContext>();
    std::shared_ptr<NetworkScene> live = std::make_shared<NetworkScene>(context);
    std::shared_ptr<NetworkScene> sent = std::make_shared<NetworkScene>(context);
    NetworkSceneSerializer serializer{context};
    NetworkSceneParser parser{context};
};

/// The four bytes of a float, given as its IEEE-754 bits.
void AppendFloatBits(Bytes& bytes, std::uint32_t bits) {
    AppendInt(bytes, static_cast<std::int32_t>(bits));
}

/// A kept object with no change: its id, no transform bit, behaviours present, none of them, none removed.
void AppendUnchanged(Bytes& bytes, int id) {
    AppendInt(bytes, id);
    bytes.push_back(0);
    bytes.push_back(1);
    AppendInt(bytes, 0);
    AppendInt(bytes, 0);
}

TEST_F(SceneByteFormatTest, TheDiffOfIdenticalScenesListsEveryObjectAsKept) {
    Add(*live, 2);
    Add(*live, 4);
    Add(*sent, 2);
    Add(*sent, 4);
    Bytes expected;
    // No new objects, then two kept ones. An unchanged object still gets an entry of 4 + 1 + 1 + 4
    // + 4 = 14 bytes. The three zeros after the entries belong to the scene as a whole and are
    // written even when nothing changed.
    AppendInt(expected, 0);
    AppendInt(expected, 2);
    AppendUnchanged(expected, 2);
    AppendUnchanged(expected, 4);
    AppendInt(expected, 0);
    AppendInt(expected, 0);
    AppendInt(expected, 0);
    EXPECT_EQ(Diff(*live, *sent), expected);
}

TEST_F(SceneByteFormatTest, OnlyMovesOfFiveHundredthsOrMoreAreSent) {
    struct Row {
        Transform moved;
        Bytes transformBytes;
    };
    Transform slow;
    slow.Position.X = 0.03f;
    Transform fast;
    fast.Position.X = 0.5f;
    Transform turned;
    turned.Rotation.W = 0.875f;
    // A zero byte says the transform is unchanged, as 0.03 stays under the limit. Otherwise a 1 is
    // followed by a mask of changed parts (bit 0 position, bit 1 rotation), a mask of components
    // (bit 0 X, bit 3 W) and the new value as a short, low byte first: 0.5 becomes 96 and 0.875
    // becomes 120.
    const std::vector<Row> rows = {
        {slow, {0}},
        {fast, {1, 0b001, 0b001, 96, 0}},
        {turned, {1, 0b010, 0b1000, 120, 0}},
    };
    Add(*sent, 2);
    for (const auto& row : rows) {
        // Each row needs a fresh object under the same id: adding 2 a second time would be
        // refused, and another id would be written as a new object.
        live->Clear();
        Add(*live, 2, row.moved);
        Bytes expected;
        AppendInt(expected, 0);
        AppendInt(expected, 1);
        AppendInt(expected, 2);
        expected.insert(expected.end(), row.transformBytes.begin(), row.transformBytes.end());
        expected.push_back(1);
        AppendInt(expected, 0);
        AppendInt(expected, 0);
        for (int i = 0; i < 3; ++i) {
            AppendInt(expected, 0);
        }
        EXPECT_EQ(Diff(*live, *sent), expected) << row.moved.ToString();
    }
}

TEST_F(SceneByteFormatTest, TheDefaultTransformInShortFloats) {
    Bytes expected;
    // The expected shorts fit 64 * (value + 1), so zero is 64 and one is 128. The six zeros are
    // the position and rotation X to Z, the four ones are rotation W and the scale.
    for (int i = 0; i < 6; ++i) {
        AppendShort(expected, 64);
    }
    for (int i = 0; i < 4; ++i) {
        AppendShort(expected, 128);
    }
    EXPECT_EQ(Written([](IO::IWriter& w) { TransformShortSerializer::Instance.Serialize(Transform(), w); }), expected);
    IO::SystemBinaryReader reader(expected);
    EXPECT_EQ(TransformShortParser::Instance.Parse(reader), Transform());
}

TEST_F(SceneByteFormatTest, TheFullFloatTransformAndItsDiff) {
    Transform moved({1, -2, 0.5f});
    Bytes full;
    // Ten floats in the order position, rotation, scale: 1, -2, 0.5, then the identity rotation 0,
    // 0, 0, 1 and the scale 1, 1, 1.
    for (const std::uint32_t bits :
         {0x3F800000u, 0xC0000000u, 0x3F000000u, 0u, 0u, 0u, 0x3F800000u, 0x3F800000u, 0x3F800000u, 0x3F800000u}) {
        AppendFloatBits(full, bits);
    }
    EXPECT_EQ(Written([&](IO::IWriter& w) { TransformSerializer::Instance.Serialize(moved, w); }), full);
    IO::SystemBinaryReader fullReader(full);
    EXPECT_EQ(TransformParser::Instance.Parse(fullReader).Position, moved.Position);

    // Position Y to 2 and scale Z to 3: position and scale flagged, one component each, as new values.
    Transform changed;
    changed.Position.Y = 2;
    changed.Scale.Z = 3;
    // In the first mask bit 0 is position and bit 2 is scale. Each flagged vector then brings its
    // own component mask, 0b010 for Y and 0b100 for Z, directly before its value.
    Bytes diff = {0b101, 0b010};
    AppendFloatBits(diff, 0x40000000u);
    diff.push_back(0b100);
    AppendFloatBits(diff, 0x40400000u);
    // A change within 1e-5 flags the vector but none of its components.
    Transform nudged;
    nudged.Position.X = 5e-6f;
    const struct {
        Transform newer;
        Bytes bytes;
    } rows[] = {{changed, diff}, {nudged, {0b001, 0}}};
    for (const auto& row : rows) {
        EXPECT_EQ(Written([&](IO::IWriter& w) { IO::SerializeDiff(TransformSerializer::Instance, row.newer, {}, w); }),
                  row.bytes);
    }
    IO::SystemBinaryReader diffReader(diff);
    // Components without a flag come from the base transform, so X and Z of the position stay 0
    // and X and Y of the scale stay 1.
    const Transform parsed = IO::ParseDiff(TransformParser::Instance, Transform(), diffReader);
    EXPECT_EQ(parsed.Position, RVector(0, 2, 0));
    EXPECT_EQ(parsed.Scale, RVector(1, 1, 3));
}

TEST_F(SceneByteFormatTest, ANewObjectCarriesItsBehaviourBlock) {
    WithHealth(*Add(*live, 2, Transform({0.5f, 0, 0})), 7);
    // A local object is left out of the message, so the count of new objects below is 1 and the
    // client ends up with one object.
    Add(*live, 3, {}, true);
    Bytes expected;
    AppendInt(expected, 1);
    AppendInt(expected, 2);
    expected.push_back(3);
    for (const int word : {96, 64, 64, 64, 64, 64, 128, 128, 128, 128}) {
        AppendShort(expected, static_cast<std::int16_t>(word));
    }
    expected.push_back(1);
    AppendInt(expected, 1);
    // The block length counts the code byte and the four bytes of the value, 1 + 4 = 5. The 5
    // after it is the code of Health.
    AppendInt(expected, 5);
    expected.push_back(5);
    AppendInt(expected, 7);
    // The first zero is the number of kept objects, the other three close the diff.
    for (int i = 0; i < 4; ++i) {
        AppendInt(expected, 0);
    }
    EXPECT_EQ(Diff(*live, *sent), expected);

    const auto client = std::make_shared<NetworkScene>(context);
    ParseInto(client, expected);
    ASSERT_NE(client->FindObject(2), nullptr);
    EXPECT_EQ(client->FindObject(2)->TypedBehaviours()->Get<Health>()->Value, 7);
    EXPECT_EQ(client->FindObject(2)->Transform.Position.X, 0.5f);
    EXPECT_EQ(client->ObjectsCount(), 1);
}

TEST_F(SceneByteFormatTest, ChangesRemovalsAndBehavioursReachTheClient) {
    const auto client = std::make_shared<NetworkScene>(context);
    const auto a = Add(*live, 2);
    const auto health = WithHealth(*a, 1);
    Add(*live, 4);
    ParseInto(client, Diff(*live, *sent));
    // The snapshot has to be deep. If it shared its behaviours with live, setting health to 9
    // below would change both scenes and no difference would be written.
    sent = live->DeepClone();

    a->Transform.Position = {3, 0, -2};
    health->Value = 9;
    live->RemoveObject(4);
    auto armor = std::make_shared<Armor>();
    serializer.RegisterObjectBehaviour<Armor>(6, std::make_shared<HealthSerializer<Armor>>());
    parser.RegisterObjectBehaviour<Armor>(6, std::make_shared<HealthParser<Armor>>());
    armor->Value = 4;
    a->AddBehaviour(armor);
    ParseInto(client, Diff(*live, *sent));

    // The pointer is held across the next parse. A kept object is updated in place, so the last
    // check sees the armor vanish through this same pointer.
    const auto got = client->FindObject(2);
    EXPECT_EQ(got->Transform.Position, RVector(3, 0, -2));
    EXPECT_EQ(got->TypedBehaviours()->Get<Health>()->Value, 9);
    ASSERT_NE(got->TypedBehaviours()->Get<Armor>(), nullptr);
    EXPECT_EQ(got->TypedBehaviours()->Get<Armor>()->Value, 4);
    EXPECT_EQ(client->FindObject(4), nullptr);

    // The new baseline has to contain the armor, otherwise taking it off the live object would not
    // show up as a difference.
    sent = live->DeepClone();
    a->TypedBehaviours()->Remove(armor.get());
    ParseInto(client, Diff(*live, *sent));
    EXPECT_EQ(got->TypedBehaviours()->Get<Armor>(), nullptr);
}

// A kept behaviour is written as its diff behind Existed, a vanished one by its code at the end of the container.
TEST_F(SceneByteFormatTest, TheContainerDiffOfChangedKeptAndRemovedBehaviours) {
    serializer.RegisterObjectBehaviour<Armor>(6, std::make_shared<HealthSerializer<Armor>>());
    parser.RegisterObjectBehaviour<Armor>(6, std::make_shared<HealthParser<Armor>>());
    WithHealth(*Add(*live, 2), 9);
    WithHealth(*Add(*live, 4), 3);
    const auto before = Add(*sent, 2);
    WithHealth(*before, 1);
    auto armor = std::make_shared<Armor>();
    armor->Value = 4;
    before->AddBehaviour(armor);
    WithHealth(*Add(*sent, 4), 3);

    Bytes expected;
    AppendInt(expected, 0);
    AppendInt(expected, 2);
    AppendInt(expected, 2);
    expected.insert(expected.end(), {0, 1});
    AppendInt(expected, 1);
    expected.push_back(1);
    // Length 6 is the code, a one-byte mask of changed fields and the new value: 1 + 1 + 4.
    AppendInt(expected, 6);
    expected.insert(expected.end(), {5, 0b1});
    AppendInt(expected, 9);
    // One removed behaviour, named by its code 6 alone, since the client needs no state to drop
    // it.
    AppendInt(expected, 1);
    expected.push_back(6);
    AppendInt(expected, 4);
    expected.insert(expected.end(), {0, 1});
    AppendInt(expected, 1);
    expected.push_back(1);
    // An unchanged behaviour keeps its entry, reduced to the code and an empty mask, so the length
    // is 2.
    AppendInt(expected, 2);
    expected.insert(expected.end(), {5, 0});
    AppendInt(expected, 0);
    AppendInt(expected, 0);
    AppendInt(expected, 0);
    AppendInt(expected, 0);
    EXPECT_EQ(Diff(*live, *sent), expected);

    const auto client = std::make_shared<NetworkScene>(context);
    // The diff against an empty scene brings the client to the state of sent, which the expected
    // bytes build on. Without it both entries would name objects the client does not have.
    ParseInto(client, Diff(*sent, *std::make_shared<NetworkScene>(context)));
    ParseInto(client, expected);
    EXPECT_EQ(client->FindObject(2)->TypedBehaviours()->Get<Health>()->Value, 9);
    EXPECT_EQ(client->FindObject(2)->TypedBehaviours()->Get<Armor>(), nullptr);
    EXPECT_EQ(client->FindObject(4)->TypedBehaviours()->Get<Health>()->Value, 3);
}

TEST_F(SceneByteFormatTest, EntriesForUnknownObjectsAndCodesAreSkippedInStep) {
    // Code 6 is registered for writing but not for parsing, and the client lacks object 2. The
    // parser has to read past the whole entry of 2, both blocks included, to find the entry of 4
    // at the right byte; the Y of 2 arriving there proves that it did.
    serializer.RegisterObjectBehaviour<Armor>(6, std::make_shared<HealthSerializer<Armor>>());
    const auto a = Add(*live, 2);
    const auto b = Add(*live, 4);
    auto armor = std::make_shared<Armor>();
    armor->Value = 1;
    a->AddBehaviour(armor);
    WithHealth(*a, 3);
    Add(*sent, 2);
    Add(*sent, 4);
    b->Transform.Position.Y = 2;

    const auto client = std::make_shared<NetworkScene>(context);
    const auto kept = context->Pool().Get<NetworkSceneObject>();
    kept->Init(context, 4, false, nullptr, 3, false, 0);
    client->AddObject(kept);
    ParseInto(client, Diff(*live, *sent));

    EXPECT_EQ(kept->Transform.Position.Y, 2);
    EXPECT_EQ(client->ObjectsCount(), 1);
}

TEST_F(SceneByteFormatTest, AFailingBlockIsReportedAndTheRestRead) {
    struct Failing : HealthParser<Health> {
        // Throws before reading the value, which leaves the reader in the middle of the block. The
        // parser has to go by the block length to reach the armor behind it.
        std::shared_ptr<Health> Parse(IO::IReader&) override { throw Support::FormatException("bad"); }
    };
    serializer.RegisterObjectBehaviour<Armor>(6, std::make_shared<HealthSerializer<Armor>>());
    auto go = Add(*live, 2);
    WithHealth(*go, 3);
    auto armor = std::make_shared<Armor>();
    armor->Value = 1;
    go->AddBehaviour(armor);
    const Bytes bytes = Diff(*live, *sent);

    std::vector<std::string> reported;
    // With a handler a failed block is reported and parsing goes on. A parser without one, like
    // strict below, lets the BehaviourParseException out.
    NetworkSceneParser handled(context, nullptr,
                               [&](const BehaviourParseException& e) { reported.emplace_back(e.what()); });
    handled.RegisterObjectBehaviour<Health>(5, std::make_shared<Failing>());
    handled.RegisterObjectBehaviour<Armor>(6, std::make_shared<HealthParser<Armor>>());
    const auto client = std::make_shared<NetworkScene>(context);
    IO::SystemBinaryReader reader(bytes);
    handled.Parse(client, reader, nullptr);
    EXPECT_THAT(reported, testing::ElementsAre("Failed parsing the behaviour with code: 5"));
    EXPECT_NE(client->FindObject(2)->TypedBehaviours()->Get<Armor>(), nullptr);

    NetworkSceneParser strict(context);
    strict.RegisterObjectBehaviour<Health>(5, std::make_shared<Failing>());
    IO::SystemBinaryReader again(bytes);
    EXPECT_THROW(strict.Parse(std::make_shared<NetworkScene>(context), again, nullptr), BehaviourParseException);
}

// A peer's counts and lengths are held against the message, so a lie fails the parse instead of reading on.
TEST_F(SceneByteFormatTest, CountsAndLengthsBeyondTheMessageAreRefused) {
    Bytes hugeCount;
    // Announces 1073741824 new objects in a message that ends after these four bytes.
    AppendInt(hugeCount, 1 << 30);
    Bytes longBlock;
    AppendInt(longBlock, 1);
    AppendInt(longBlock, 2);
    longBlock.push_back(3);
    for (int i = 0; i < 10; ++i) {
        AppendShort(longBlock, 64);
    }
    longBlock.push_back(1);
    AppendInt(longBlock, 1);
    // The block claims 1000 bytes, but just the code byte follows. What comes before is a
    // well-formed new object, so the length is what the parser has to refuse.
    AppendInt(longBlock, 1000);
    longBlock.push_back(5);
    for (const Bytes& bytes : {hugeCount, longBlock}) {
        IO::SystemBinaryReader reader(bytes);
        EXPECT_ANY_THROW(parser.Parse(std::make_shared<NetworkScene>(context), reader, nullptr));
    }
}

TEST_F(SceneByteFormatTest, TheFullSceneFormRoundTrips) {
    // The position passes through the short format without loss: by 64 * (value + 1) it becomes
    // 128, 192 and 256.
    WithHealth(*Add(*live, 2, Transform({1, 2, 3})), 4);
    const Bytes bytes = Written([&](IO::IWriter& w) { serializer.Serialize(*live, w); });
    IO::SystemBinaryReader reader(bytes);
    const auto parsed = parser.Parse(reader);
    EXPECT_TRUE(NetworkScene::Compare(*parsed, *live));
    EXPECT_EQ(parsed->FindObject(2)->TypedBehaviours()->Get<Health>()->Value, 4);
}

// The object and scene behaviour tables are apart, so code 5 names a health on the object and a score on the scene.
TEST_F(SceneByteFormatTest, TheFullSceneForm) {
    serializer.RegisterSceneBehaviour<Testing::Score>(5, std::make_shared<HealthSerializer<Testing::Score>>());
    parser.RegisterSceneBehaviour<Testing::Score>(5, std::make_shared<HealthParser<Testing::Score>>());
    WithHealth(*Add(*live, 2), 7);
    Add(*live, 3, {}, true);
    auto score = std::make_shared<Testing::Score>();
    score->Value = 3;
    live->AddBehaviour(score);

    Bytes expected;
    // The full form has no kept entries, change masks or removal counts. It starts with the number
    // of objects, which is 1 because the local object 3 is left out.
    AppendInt(expected, 1);
    AppendInt(expected, 2);
    expected.push_back(3);
    for (const int word : {64, 64, 64, 64, 64, 64, 128, 128, 128, 128}) {
        AppendShort(expected, static_cast<std::int16_t>(word));
    }
    expected.push_back(1);
    AppendInt(expected, 1);
    AppendInt(expected, 5);
    expected.push_back(5);
    AppendInt(expected, 7);
    // Scene behaviours follow the last object directly, with their own count and the same block
    // layout: length 5, code 5, value 3.
    AppendInt(expected, 1);
    AppendInt(expected, 5);
    expected.push_back(5);
    AppendInt(expected, 3);
    EXPECT_EQ(Written([&](IO::IWriter& w) { serializer.Serialize(*live, w); }), expected);

    IO::SystemBinaryReader reader(expected);
    const auto parsed = parser.Parse(reader);
    EXPECT_TRUE(reader.Finished());
    EXPECT_EQ(parsed->ObjectsCount(), 1);
    EXPECT_EQ(parsed->FindObject(2)->TypedBehaviours()->Get<Health>()->Value, 7);
    ASSERT_NE(parsed->GetBehaviour<Testing::Score>(), nullptr);
    EXPECT_EQ(parsed->GetBehaviour<Testing::Score>()->Value, 3);
}

} // namespace
} // namespace Orvane::Multiplayer
