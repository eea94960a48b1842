#include "framework/core/serialization/IReaderExtensions.h"

#include "support/Exceptions.h"

namespace Orvane::IO {

int ReadCount(IReader& reader) {
    const int count = reader.ReadInt32();
    if (count < 0) {
        throw Support::FormatException("A count is negative.");
    }
    if (const auto remaining = reader.Remaining(); remaining && static_cast<std::size_t>(count) > *remaining) {
        throw Support::EndOfStreamException("A count exceeds the rest of the stream.");
    }
    return count;
}

Bytes ReadByteArray(IReader& reader) {
    return reader.ReadBytes(ReadCount(reader));
}

Bytes ReadCompleteByteArray(IReader& reader) {
    return ReadCompleteList(reader, &IReader::ReadByte);
}

std::vector<std::int32_t> ReadInt32List(IReader& reader) {
    return ReadList(reader, &IReader::ReadInt32);
}

std::vector<std::string> ReadStringList(IReader& reader) {
    return ReadList(reader, &IReader::ReadString);
}

} // namespace Orvane::IO
