/*
 * Runs the input through the binary readers twice: as raw bytes, and as the elements of an
 * attribute list. In each pass a byte selects a read, which takes its data from the bytes that
 * follow. Typed records must also survive being rewritten, while the other reads need only end
 * normally or with a library exception.
 */
#include "framework/core/collections/TagSet.h"
#include "framework/core/serialization/AttrStreams.h"
#include "framework/core/serialization/SystemBinaryReader.h"
#include "framework/core/serialization/TypedReadParser.h"
#include "framework/core/serialization/TypedWriteSerializer.h"
#include "tests/fixtures/framework_core/Marker.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"

#include <cstdlib>

using namespace Orvane;
using namespace Orvane::IO;

namespace {

/// Whatever was read must come back unchanged from being written and read again.
void ReadTypedRecord(IReader& reader) {
    // Both sides must register the same types under the same numbers, or the rewritten record
    // would be read as another type.
    TypedReadParser<> parser;
    TypedWriteSerializer<> serializer;
    parser.Register<Marker>(0);
    serializer.Register<Marker>(0);
    parser.Register<Utils::TagSet>(1);
    serializer.Register<Utils::TagSet>(1);

    const auto rewrite = [&](IReader& from) {
        return WrittenBytes([&](IWriter& to) { serializer.Serialize(*parser.Parse(from), to); });
    };
    // The input may spell a record in a way the serializer would not, so the first writing is
    // compared with the second, not with the input. Bytes left over also count as a failure.
    const Bytes once = rewrite(reader);
    SystemBinaryReader again(once);
    if (rewrite(again) != once || !again.Finished()) {
        std::abort();
    }
}

void ReadDiff(IReader& reader) {
    TypedDiffReadParser<> parser;
    parser.Register(0, std::make_shared<MarkerParser>());
    parser.Parse(std::make_shared<Marker>(), reader);
}

void ReadFlags(IReader& reader) {
    Bitset bits;
    bits.Read(reader, static_cast<std::int8_t>(reader.ReadByte()));
    while (!bits.Finished()) {
        bits.Get();
    }
}

/// Each byte picks the next read.
void ReadAll(IReader& reader) try {
    while (!reader.Finished()) {
        // The selector is consumed on every pass, so the loop ends. A byte of 13, for example,
        // gives 3 and reads a string.
        switch (reader.ReadByte() % 10) {
        case 0: ReadTypedRecord(reader); break;
        case 1: ReadDiff(reader); break;
        case 2: ReadFlags(reader); break;
        case 3: reader.ReadString(); break;
        case 4: reader.ReadBytes(reader.ReadInt32()); break;
        case 5: reader.ReadShortFloat(); break;
        case 6: (void)ReadByteArray(reader); break;
        case 7: (void)ReadList(reader, ReadInt32List); break;
        case 8: (void)ReadList<Marker>(reader); break;
        default: (void)ReadCompleteList(reader, &IReader::ReadDouble); break;
        }
    }
} catch (const Support::Exception&) {
    // The one way in which bad input may end.
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(data, data + size);
    SystemBinaryReader binary(bytes);
    ReadAll(binary);

    const Attributes::AttrList list;
    AttrWriter(list).WriteBytes(bytes);
    AttrReader elements(list);
    ReadAll(elements);
    return 0;
}
