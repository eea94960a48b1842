#include "framework/core/serialization/IReader.h"

#include "framework/core/serialization/ShortEncoding.h"
#include "support/Exceptions.h"

namespace Orvane::IO {

Bytes SimpleReader::ReadBytes(int count) {
    if (count < 0) {
        throw Support::ArgumentOutOfRangeException("A byte count must not be negative.");
    }
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
        bytes.push_back(ReadByte());
    }
    return bytes;
}

float SimpleReader::ReadShortFloat() {
    return ShortEncoding::Decode(ReadInt16());
}

} // namespace Orvane::IO
