#include "framework/core/serialization/PhotonStream.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"

namespace Orvane::IO {

void PhotonStreamWriter::WriteValue(const Primitive& value) {
    std::visit(Support::Overloaded{
                   [this](std::string_view text) { m_stream.Add(std::string(text)); },
                   [this](auto number) { m_stream.Add(number); },
               },
               value);
}

std::string PhotonStreamReader::ReadString() {
    IPhotonStream::Item item = m_stream.Take();
    return std::holds_alternative<std::monostate>(item) ? std::string() : As<std::string>(std::move(item));
}

void PhotonStreamReader::ThrowWrongType() {
    throw Support::InvalidCastException("The next item of the stream has another type.");
}

} // namespace Orvane::IO
