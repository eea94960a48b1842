/*
 * Pins the exact bytes that the writers produce and checks that the readers take them back or
 * refuse them. WrittenBytes runs a callback against a writer and hands back what it wrote, which
 * is compared with a literal list or fed to a SystemBinaryReader. The values carry no names or
 * types in the binary form, so reads must follow the order of the writes. WriteSample and
 * ExpectSample are such a pair, and one record goes through them by way of the binary, Photon and
 * attribute streams.
 */
#include "framework/core/serialization/AttrStreams.h"
#include "framework/core/serialization/Bitset.h"
#include "framework/core/serialization/IReaderExtensions.h"
#include "framework/core/serialization/IWriterExtensions.h"
#include "framework/core/serialization/PhotonStream.h"
#include "framework/core/serialization/ShortEncoding.h"
#include "framework/core/serialization/SystemBinaryReader.h"
#include "support/Exceptions.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"

#include <gmock/gmock.h>

#include <deque>

namespace Orvane::IO {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(BinaryTest, ValuesHaveTheirWireLayout) {
    // Numbers go out with the lowest byte first, so 0x01020304 becomes 4, 3, 2, 1. A character is
    // written as bare UTF-8, while a string has its length in front, counted in bytes: "né" has
    // two letters but a length of 3.
    const std::pair<Primitive, Bytes> cases[] = {
        {true, {1}},
        {std::int8_t{-2}, {0xFE}},
        {std::int16_t{-2}, {0xFE, 0xFF}},
        {0x01020304, {4, 3, 2, 1}},
        {std::uint64_t{1} << 56, {0, 0, 0, 0, 0, 0, 0, 1}},
        {1.0f, {0, 0, 0x80, 0x3F}},
        {-2.0, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {u'€', {0xE2, 0x82, 0xAC}},
        {"", {0}},
        {"né", {3, 'n', 0xC3, 0xA9}},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(WrittenBytes([&](IWriter& writer) { writer.Write(value); }), bytes);
    }
    // Lengths are written seven bits at a time, lowest first, with 0x80 set while more follow. For
    // 300 the low seven bits are 0x2C, which gives 0xAC, and 300 >> 7 gives 0x02.
    const Bytes longText = WrittenBytes([](IWriter& writer) { writer.Write(std::string(300, 'x')); });
    EXPECT_EQ(Bytes(longText.begin(), longText.begin() + 3), (Bytes{0xAC, 0x02, 'x'}));
    EXPECT_EQ(SystemBinaryReader(longText).ReadString(), std::string(300, 'x'));
}

TEST(BinaryTest, BadWritesLeaveNothingBehind) {
    const Bytes written = WrittenBytes([](IWriter& writer) {
        // Half of a surrogate pair has no UTF-8 form. It must be refused before a byte goes out,
        // or the reader would lose its place in all that follows.
        EXPECT_THROW(writer.Write(char16_t{0xD800}), Support::ArgumentException);
        // Starting at 2, four bytes would end at 6, past the five that are there. The range is
        // checked as a whole, so not even the three available bytes are written.
        EXPECT_THAT([&] { writer.Write(Bytes(5), 2, 4); },
                    ThrowsMessage<Support::ArgumentException>(StrEq("buffer too short")));
    });
    EXPECT_TRUE(written.empty());
}

TEST(BinaryTest, ReadingIsLenientWhereTheFormatIs) {
    // Read as a boolean 2, then a string of length 2 whose second byte is not valid UTF-8, then
    // two loose bytes. Any boolean byte but 0 should count as true, and the bad byte becomes
    // U+FFFD instead of failing the read.
    SystemBinaryReader reader(Bytes{2, 2, 'a', 0xFF, 7, 8});
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadString(), "a\uFFFD");
    // A read of raw bytes gives what is left when asked for more, while the single byte read after
    // it throws at the end.
    EXPECT_EQ(reader.ReadBytes(2'000'000'000), (Bytes{7, 8}));
    EXPECT_THROW(reader.ReadByte(), Support::EndOfStreamException);
    reader.Dispose();
    EXPECT_THROW(reader.ReadByte(), Support::InvalidOperationException);
}

TEST(BinaryTest, CountsAndLengthsAreHeldAgainstTheInput) {
    // Takes free functions, lambdas and member functions alike through std::invoke. The reader is
    // built anew for each call, so no case sees what another has consumed.
    const auto read = [](Bytes bytes, auto function) {
        SystemBinaryReader reader(std::move(bytes));
        (void)std::invoke(function, reader);
    };
    // These records take no bytes, so running out of input could not stop the loop. Only a check
    // of the count itself keeps 0x7FFFFFFF from being believed when a single byte follows it.
    const auto emptyRecords = [](IReader& reader) { return ReadList(reader, [](IReader&) { return 0; }); };
    EXPECT_THROW(read({3, 0, 0, 0, 1, 2}, ReadByteArray), Support::EndOfStreamException);
    EXPECT_THROW(read({0xFF, 0xFF, 0xFF, 0x7F, 0}, emptyRecords), Support::EndOfStreamException);
    // The count is signed, so four 0xFF bytes are -1: a malformed count, not one that is too large
    // for the input.
    EXPECT_THROW(read({0xFF, 0xFF, 0xFF, 0xFF}, ReadStringList), Support::FormatException);
    // Four groups of seven set bits and a last 0x07 make 2^31 - 1, a valid length that the one
    // remaining byte cannot fill. With 0x0F in the last place the sign bit is set too, the length
    // is -1, and the error is one of format.
    EXPECT_THROW(read({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}, &IReader::ReadString), Support::EndOfStreamException);
    EXPECT_THROW(read({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, &IReader::ReadString), Support::FormatException);
    // A 32-bit length needs at most five bytes, so a fifth one that still announces another is
    // refused.
    EXPECT_THROW(read({0x80, 0x80, 0x80, 0x80, 0x80, 0}, &IReader::ReadString), Support::FormatException);
}

TEST(BinaryTest, AMemoryStreamIsOverwrittenAndCutInPlace) {
    MemoryStream stream(Bytes{1, 2, 3});
    // Writing at 2 replaces the 3 with 8 and lets the 9 extend the stream.
    stream.SetPosition(2);
    stream.Write(Bytes{8, 9});
    EXPECT_EQ(stream.Data(), (Bytes{1, 2, 8, 9}));
    // The position was 4 and lies beyond the new end. The cut pulls it back to 1, so the 5 lands
    // directly after the 1 with no gap between them.
    stream.SetLength(1);
    stream.Write(Bytes{5});
    EXPECT_EQ(stream.Data(), (Bytes{1, 5}));
    EXPECT_THROW(stream.SetPosition(3), Support::ArgumentOutOfRangeException);
}

TEST(ShortEncodingTest, CodesAndTheirValues) {
    // The low six bits hold the fraction in 64ths, cut off rather than rounded, and the rest holds
    // the whole part plus one, negated for negative values. So 1.5 is 2 * 64 + 32 = 0x00A0 and
    // -1.5 is -2 * 64 + 32 = 0xFFA0. The added one lets -0.5 keep its sign although its whole part
    // is 0. For 511.0 the whole part becomes 512, which wraps to 0x8000 and reads back as -511.
    const std::tuple<float, std::uint16_t, float> cases[] = {
        {0.0f, 0x0040, 0.0f},      {1.5f, 0x00A0, 1.5f},           {-0.5f, 0xFFE0, -0.5f},
        {-1.5f, 0xFFA0, -1.5f},    {100.25f, 0x1950, 100.25f},     {0.1f, 0x0046, 0.09375f},
        {-0.01f, 0xFFC0, 0.0f},    {510.99f, 0x7FFF, 510.984375f}, {-511.984375f, 0x803F, -511.984375f},
        {511.0f, 0x8000, -511.0f},
    };
    for (const auto& [value, code, decoded] : cases) {
        EXPECT_EQ(ShortEncoding::Encode(value), static_cast<std::int16_t>(code)) << value;
        EXPECT_EQ(ShortEncoding::Decode(static_cast<std::int16_t>(code)), decoded) << value;
    }
}

// Sets just the highest flag, so that the bytes show both the width chosen and where the last flag
// ends up. A count of 0 gives an empty set.
Bitset OnlyTheLastOf(int count) {
    Bitset bits;
    for (int i = 1; i <= count; ++i) {
        bits.Set(i == count);
    }
    return bits;
}

TEST(BitsetTest, TravelsInTheSmallestIntegerThatHoldsIt) {
    // The width steps through 0, 1, 2, 4 and 8 bytes. Seventeen flags already take four bytes,
    // with flag 17 as the lowest bit of the third.
    const std::pair<int, Bytes> cases[] = {
        {0, {}},
        {8, {0x80}},
        {9, {0, 1}},
        {16, {0, 0x80}},
        {17, {0, 0, 1, 0}},
        {32, {0, 0, 0, 0x80}},
        {33, {0, 0, 0, 0, 1, 0, 0, 0}},
        {64, {0, 0, 0, 0, 0, 0, 0, 0x80}},
    };
    for (const auto& [count, bytes] : cases) {
        EXPECT_EQ(WrittenBytes([&](IWriter& writer) { OnlyTheLastOf(count).Write(writer); }), bytes);
        SystemBinaryReader reader(bytes);
        Bitset read;
        // The count is not in the bytes, so the reading side has to know it: one byte could stand
        // for anything from one to eight flags.
        read.Read(reader, count);
        EXPECT_TRUE(reader.Finished());
        for (int i = 1; i <= count; ++i) {
            EXPECT_EQ(read.Get(), i == count);
        }
        EXPECT_THROW(read.Get(), Support::InvalidOperationException);
    }
}

TEST(BitsetTest, RefusesMoreFlagsThanItHolds) {
    Bitset bits = OnlyTheLastOf(64);
    // Reset keeps the 64 flags, so there is still no room for another, whereas Clear empties the
    // set.
    bits.Reset();
    EXPECT_THROW(bits.Set(true), Support::InvalidOperationException);
    bits.Clear();
    bits.Set(true);
    WrittenBytes([&](IWriter& writer) { EXPECT_THROW(bits.Write(writer, 2), Support::InvalidOperationException); });
    SystemBinaryReader reader(Bytes(16));
    // The 16 bytes would be enough for 65 flags, so it is the limit of the set that refuses them.
    // The one flag held before must survive the refusal.
    EXPECT_THROW(bits.Read(reader, 65), Support::InvalidOperationException);
    EXPECT_EQ(bits.Count(), 1);
}

// Must stay in step with ExpectSample, value by value. The short float is -1.5 because half is a
// whole number of 64ths; 0.1 would come back as 0.09375.
void WriteSample(IWriter& writer) {
    writer.Write(true);
    writer.Write(std::uint8_t{200});
    writer.Write(std::int16_t{-300});
    writer.Write(std::uint16_t{60000});
    writer.Write(4'000'000'000u);
    writer.Write(-(std::int64_t{1} << 40));
    writer.Write(UINT64_MAX);
    writer.Write(0.1f);
    writer.Write(0.1);
    writer.WriteShortFloat(-1.5f);
    WriteInt32List(writer, std::vector{-7, 7});
    WriteStringList(writer, std::vector<std::string>{"a", ""});
    // Takes the first three of the five bytes and is read back by ReadByteArray. The next line
    // takes two bytes from index 2, that is 3 and 4, and is read by ReadCompleteByteArray, which
    // is given no count, so it has to come last.
    WriteByteArray(writer, Bytes{1, 2, 3, 4, 5}, 3);
    writer.Write(Bytes{1, 2, 3, 4, 5}, 2, 2);
}

void ExpectSample(IReader& wrapped) {
    ReaderWrapper reader(wrapped);
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadByte(), 200);
    EXPECT_EQ(reader.ReadInt16(), -300);
    EXPECT_EQ(reader.ReadUInt16(), 60000);
    EXPECT_EQ(reader.ReadUInt32(), 4'000'000'000u);
    EXPECT_EQ(reader.ReadInt64(), -(std::int64_t{1} << 40));
    EXPECT_EQ(reader.ReadUInt64(), UINT64_MAX);
    EXPECT_EQ(reader.ReadSingle(), 0.1f);
    EXPECT_EQ(reader.ReadDouble(), 0.1);
    EXPECT_EQ(reader.ReadShortFloat(), -1.5f);
    EXPECT_THAT(ReadInt32List(reader), ElementsAre(-7, 7));
    EXPECT_THAT(ReadStringList(reader), ElementsAre("a", ""));
    EXPECT_THAT(ReadByteArray(reader), ElementsAre(1, 2, 3));
    EXPECT_THAT(ReadCompleteByteArray(reader), ElementsAre(3, 4));
}

// A first-in, first-out queue in place of the room's stream. Peek gives an empty item when nothing
// is left, whereas Take throws, since at() checks the index before pop_front could run on an empty
// queue.
struct FakeRoomStream : IPhotonStream {
    void Add(Item item) override { items.push_back(std::move(item)); }
    Item Peek() const override { return items.empty() ? Item() : items.front(); }
    Item Take() override {
        Item item = items.at(0);
        items.pop_front();
        return item;
    }

    std::deque<Item> items;
};

TEST(BinaryTest, OneRecordTravelsThroughEveryKindOfStream) {
    MemoryStream memory;
    FakeRoomStream room;
    SystemBinaryWriter toMemory(memory);
    PhotonStreamWriter toRoom(room);
    // The list is const and yet filled: what the writer adds appears in this same list, which is
    // read back below.
    const Attributes::AttrList list;
    AttrWriter toList(list);
    // The group passes each call on to all three writers, so one run of WriteSample must suit
    // every format.
    WriterGroup group({&toMemory, &toRoom, &toList});
    WriterWrapper wrapper(group);
    WriteSample(wrapper);

    SystemBinaryReader fromMemory(memory.Data());
    PhotonStreamReader fromRoom(room);
    ExpectSample(fromMemory);
    ExpectSample(fromRoom);
    AttrReader fromList(list);
    ExpectSample(fromList);
}

TEST(AttrStreamsTest, NumbersWidenAndContainersReadAsEmpty) {
    using namespace Attributes;
    const AttrList list;
    AttrWriter writer(list);
    // The list has fewer number types than the writer: a signed byte and a character become an
    // int, and an unsigned 32-bit value becomes a long, since an int could not hold its upper
    // half.
    writer.Write(std::int8_t{-1});
    writer.Write(u'A');
    writer.Write(1u);
    EXPECT_EQ(list, (AttrList{AttrInt(-1), AttrInt(65), AttrLong(1)}));

    AttrReader reader(AttrList{AttrDic{{"a", 1}}, 2, 0});
    EXPECT_EQ(reader.ReadString(), "");
    // The 2 is taken as the count and just one item is left. The refusal comes before that item is
    // consumed, so the ReadByte below still finds the 0.
    EXPECT_THROW((void)ReadByteArray(reader), Support::EndOfStreamException);
    reader.ReadByte();
    EXPECT_THROW(reader.ReadByte(), Support::ArgumentOutOfRangeException);
}

TEST(PhotonStreamTest, ItemsKeepTheirExactType) {
    FakeRoomStream room;
    PhotonStreamWriter writer(room);
    writer.Write(7);
    writer.WriteShortFloat(1.5f);
    room.Add({});

    PhotonStreamReader reader(room);
    // The item is a signed int, and no conversion is tried even though 7 would fit. The failed
    // read has used the item up, so the next read meets the short float's code, 64 + 96 = 160.
    EXPECT_THROW(reader.ReadUInt32(), Support::InvalidCastException);
    EXPECT_EQ(reader.ReadInt16(), 160);
    // An empty item at the front looks the same through Peek as an empty queue, so the reader
    // reports the end although the item is still there. Read as a string it is "".
    EXPECT_TRUE(reader.Finished());
    EXPECT_EQ(reader.ReadString(), "");
}

} // namespace
} // namespace Orvane::IO
