#include "framework/core/serialization/AttrStreams.h"

#include "support/Exceptions.h"

namespace Orvane::IO {

void AttrWriter::WriteValue(const Primitive& value) {
    m_attr.Add(std::visit([](auto plain) { return Attributes::Attr(plain); }, value));
}

std::optional<std::size_t> AttrReader::Remaining() const {
    return Finished() ? 0 : m_attr.Count() - m_position;
}

Attributes::AttrValue AttrReader::Next() {
    if (Finished()) {
        throw Support::ArgumentOutOfRangeException("Cannot read beyond the end of the list.");
    }
    return m_attr.GetValue(m_position++);
}

} // namespace Orvane::IO
