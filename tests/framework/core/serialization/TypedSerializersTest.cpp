/*
 * Checks the serializers and parsers that put a one-byte type code before an object, so that the
 * reading side can choose the matching parser. Both sides must register the same type under the
 * same code. The first tests write whole objects, singly, raw and as lists; the fixture after them
 * covers the diff variants, which write only what changed against an old object. The refusals are
 * checked as well, down to their messages and the bytes they leave unwritten.
 */
#include "framework/core/collections/TagSet.h"
#include "framework/core/serialization/SystemBinaryReader.h"
#include "framework/core/serialization/TypedReadParser.h"
#include "framework/core/serialization/TypedWriteSerializer.h"
#include "tests/fixtures/framework_core/Marker.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"

#include <gmock/gmock.h>

namespace Orvane::IO {

// Stands outside the unnamed namespace because a test expects its full name in an error message.
// It has no registration of its own, which shows where a base class's entry counts and where it
// does not.
struct BigMarker : Marker {};

namespace {

using Utils::TagSet;

// Matches the whole message, not a part of it.
auto Fails(const std::string& message) {
    return testing::ThrowsMessage<Support::InvalidOperationException>(message);
}

TEST(TypedSerializersTest, AListOfMixedTypesTravelsBehindItsCodes) {
    TypedWriteSerializer<> serializer;
    // An entry is either a serializer object, as here, or the type alone, as with TagSet below.
    serializer.Register(3, std::make_shared<MarkerSerializer>());
    serializer.Register<TagSet>(200);
    TypedReadParser<> parser;
    parser.Register(3, std::make_shared<MarkerParser>());
    parser.Register<TagSet>(200);

    const Marker marker(1, 2, "a");
    const TagSet tags;
    const std::vector<const Support::Object*> objects{&marker, &tags};
    const Bytes bytes = WrittenBytes([&](IWriter& writer) {
        SerializeList(serializer, objects, writer);
        serializer.SerializeRaw(marker, writer);
        serializer.Serialize(marker, writer);
    });
    // The list starts with its count in four bytes, then each object follows its code: 3 with the
    // marker's 1, 2 and "a", then 200 with the four zero bytes of an empty tag set. The raw marker
    // comes without a code, the last one with its 3.
    EXPECT_EQ(bytes, (Bytes{2, 0, 0, 0, 3, 1, 2, 1, 'a', 200, 0, 0, 0, 0, 1, 2, 1, 'a', 3, 1, 2, 1, 'a'}));

    SystemBinaryReader reader(bytes);
    const auto read = ReadList(parser, reader);
    EXPECT_EQ(dynamic_cast<Marker&>(*read.at(0)), marker);
    EXPECT_EQ(parser.FindCode(*read.at(1)), 200);
    // Raw bytes do not tell their type, so the caller supplies the code. What remains after it has
    // no count, and ReadCompleteList reads on to the end of the input.
    EXPECT_EQ(dynamic_cast<Marker&>(*parser.ParseRaw(3, reader)), marker);
    EXPECT_EQ(ReadCompleteList(parser, reader).size(), 1u);

    parser.Unregister<Marker>();
    SystemBinaryReader unknown(Bytes{3});
    EXPECT_THAT([&] { parser.Parse(unknown); }, Fails("No valid parser found"));
    // The code is consumed before the lookup fails, so a caller that catches the error cannot read
    // it again.
    EXPECT_TRUE(unknown.Finished());
}

TEST(TypedSerializersTest, ARefusalWritesNothing) {
    TypedWriteSerializer<> serializer;
    serializer.Register<Marker>(3);
    const Bytes bytes = WrittenBytes([&](IWriter& writer) {
        // Marker is registered but its derived type is not. The lookup goes by the exact type, or
        // the reader would silently get back a plain Marker.
        EXPECT_THAT([&] { serializer.Serialize(BigMarker(), writer); },
                    Fails("No valid serializer found Orvane.IO.BigMarker"));

        // Takes code 3 over from Marker. Without a check of the entry's type, the marker would go
        // out through the tag set's serializer.
        serializer.Register<TagSet>(3);
        EXPECT_FALSE(serializer.TrySerialize(Marker(), writer)) << "its code now leads to another type's entry";

        serializer.Unregister<TagSet>();
        EXPECT_THAT([&] { serializer.SerializeRaw(TagSet(), writer); }, Fails("No valid serializer found"));
    });
    EXPECT_TRUE(bytes.empty());
}

class TypedDiffTest : public testing::Test {
protected:
    TypedDiffTest() {
        serializer.Register(7, std::make_shared<MarkerSerializer>());
        parser.Register(7, std::make_shared<MarkerParser>());
    }

    TypedDiffWriteSerializer<> serializer;
    TypedDiffReadParser<> parser;
    // The object that diffs are taken against, on the writing and on the reading side. Both must
    // have the same one, since unchanged fields are filled in from it.
    const std::shared_ptr<Marker> old = std::make_shared<Marker>(1, 2, "a");
};

TEST_F(TypedDiffTest, CarriesTheCodeTheFlagsAndTheChangedFields) {
    // The byte after the code has one flag for each field, the first in the lowest bit. From {1,
    // 2, "a"} to {9, 2, "b"} the first and third change, giving 0b101, and just 9 and "b" follow.
    const std::pair<Marker, Bytes> cases[] = {{*old, {7, 0}}, {{9, 2, "b"}, {7, 0b101, 9, 1, 'b'}}};
    for (const auto& [now, bytes] : cases) {
        EXPECT_EQ(WrittenBytes([&](IWriter& writer) { SerializeDiff(serializer, now, *old, writer); }), bytes);
        SystemBinaryReader reader(bytes);
        EXPECT_EQ(dynamic_cast<Marker&>(*ParseDiff(parser, old, reader)), now);
    }
    // Raw leaves out the code but not the flags, so equal objects still take one byte.
    EXPECT_EQ(WrittenBytes([&](IWriter& writer) { serializer.SerializeRaw(*old, *old, writer); }), Bytes{0});
}

TEST_F(TypedDiffTest, AGivenTypeLendsItsCodeOnlyToItsInstances) {
    const Bytes bytes = WrittenBytes([&](IWriter& writer) {
        // Old and new must be of one type; being derived from it is not enough here.
        EXPECT_FALSE(serializer.TrySerialize(*old, BigMarker(), writer));
        EXPECT_FALSE(serializer.TrySerializeTyped(TagSet(), typeid(Marker), writer));
        EXPECT_FALSE(serializer.TrySerializeTyped(*old, typeid(Marker), TagSet(), typeid(Marker), writer));
        // A BigMarker is a Marker, so it may travel under the given type, with the base's code and
        // fields: 7, then 0, 0 and an empty string. As a diff of two equal objects it is 7 and no
        // flags.
        serializer.SerializeTyped(BigMarker(), typeid(Marker), writer);
        serializer.SerializeTyped(BigMarker(), typeid(Marker), Marker(), typeid(Marker), writer);
    });
    EXPECT_EQ(bytes, (Bytes{7, 0, 0, 0, 7, 0}));
}

TEST_F(TypedDiffTest, ReadingNeedsAnOldObjectOfTheSameType) {
    // One code for each of the two Parse calls. TryParse is handed its code directly.
    SystemBinaryReader reader(Bytes{7, 7});
    EXPECT_THAT([&] { parser.Parse(nullptr, reader); }, Fails("No valid parser found"));
    EXPECT_THAT([&] { parser.Parse(std::make_shared<TagSet>(), reader); }, Fails("No valid parser found"));

    // Starts out filled, so that the test can tell a result that was cleared from one that was
    // left alone.
    std::shared_ptr<Support::Object> parsed = old;
    EXPECT_FALSE(parser.TryParse(8, old, reader, parsed));
    EXPECT_EQ(parsed, nullptr);
}

} // namespace
} // namespace Orvane::IO
