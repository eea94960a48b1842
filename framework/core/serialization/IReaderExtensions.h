#pragma once

#include "framework/core/serialization/INetworkShareable.h"
#include "framework/core/serialization/IReader.h"

#include <concepts>
#include <functional>
#include <type_traits>
#include <vector>

// Arrays and lists share one form: a 32-bit count, then the elements. The "complete" ones fill the rest of the input.
namespace Orvane::IO {

/// Reads a count, and throws when it is negative or more than the rest of the input can hold.
[[nodiscard]] int ReadCount(IReader& reader);

template <std::invocable<IReader&> ReadElement>
[[nodiscard]] auto ReadList(IReader& reader, ReadElement read) {
    std::vector<std::invoke_result_t<ReadElement, IReader&>> elements;
    for (int left = ReadCount(reader); left > 0; --left) {
        elements.push_back(std::invoke(read, reader));
    }
    return elements;
}

template <class Shareable>
[[nodiscard]] std::vector<Shareable> ReadList(IReader& reader) {
    return ReadList(reader, Read<Shareable>);
}

template <std::invocable<IReader&> ReadElement>
[[nodiscard]] auto ReadCompleteList(IReader& reader, ReadElement read) {
    std::vector<std::invoke_result_t<ReadElement, IReader&>> elements;
    while (!reader.Finished()) {
        elements.push_back(std::invoke(read, reader));
    }
    return elements;
}

[[nodiscard]] Bytes ReadByteArray(IReader& reader);
[[nodiscard]] Bytes ReadCompleteByteArray(IReader& reader);
[[nodiscard]] std::vector<std::int32_t> ReadInt32List(IReader& reader);
[[nodiscard]] std::vector<std::string> ReadStringList(IReader& reader);

} // namespace Orvane::IO
