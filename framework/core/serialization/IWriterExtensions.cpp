#include "framework/core/serialization/IWriterExtensions.h"

namespace Orvane::IO {

void WriteByteArray(IWriter& writer, std::span<const std::uint8_t> bytes) {
    WriteByteArray(writer, bytes, Support::Count(bytes));
}

void WriteByteArray(IWriter& writer, std::span<const std::uint8_t> bytes, int length) {
    writer.Write(length);
    writer.Write(bytes, length);
}

void WriteInt32List(IWriter& writer, std::span<const std::int32_t> numbers) {
    WriteList(writer, numbers, [](std::int32_t number, IWriter& to) { to.Write(number); });
}

void WriteStringList(IWriter& writer, std::span<const std::string> texts) {
    WriteList(writer, texts, [](const std::string& text, IWriter& to) { to.Write(text); });
}

} // namespace Orvane::IO
