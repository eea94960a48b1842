#pragma once

#include "framework/core/serialization/IWriter.h"
#include "support/Algorithms.h"

#include <string>

// Arrays and lists share one form: a 32-bit count, then the elements.
namespace Orvane::IO {

/// Calls `write(element, writer)` for each element.
template <class Range, class WriteDelegate>
void WriteList(IWriter& writer, const Range& elements, WriteDelegate write) {
    writer.Write(Support::Count(elements));
    for (const auto& element : elements) {
        write(element, writer);
    }
}

/// For elements that serialize themselves.
template <class Range>
void WriteList(IWriter& writer, const Range& shareables) {
    WriteList(writer, shareables, [](const auto& shareable, IWriter& to) { shareable.Serialize(to); });
}

void WriteByteArray(IWriter& writer, std::span<const std::uint8_t> bytes);
/// The first `length` bytes only.
void WriteByteArray(IWriter& writer, std::span<const std::uint8_t> bytes, int length);
void WriteInt32List(IWriter& writer, std::span<const std::int32_t> numbers);
void WriteStringList(IWriter& writer, std::span<const std::string> texts);

} // namespace Orvane::IO
