#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"

namespace Orvane::IO {

/// Appends every value of a record to a list, so that the record can be kept in an attribute tree.
class AttrWriter : public SimpleWriter {
public:
    explicit AttrWriter(const Attributes::AttrList& attr) : m_attr(attr) {}

    void WriteValue(const Primitive& value) override;

private:
    Attributes::AttrList m_attr;
};

/// Reads back what an `AttrWriter` appended. An element that is no plain value reads as an empty one.
class AttrReader : public SimpleReader {
public:
    explicit AttrReader(const Attributes::AttrList& attr) : m_attr(attr) {}

    bool ReadBoolean() override { return Next().ToBool(); }
    std::uint8_t ReadByte() override { return static_cast<std::uint8_t>(ReadInt32()); }
    double ReadDouble() override { return Next().ToDouble(); }
    std::int16_t ReadInt16() override { return static_cast<std::int16_t>(ReadInt32()); }
    std::int32_t ReadInt32() override { return Next().ToInt(); }
    std::int64_t ReadInt64() override { return Next().ToLong(); }
    float ReadSingle() override { return Next().ToFloat(); }
    std::string ReadString() override { return Next().ToString(); }
    std::uint16_t ReadUInt16() override { return static_cast<std::uint16_t>(ReadInt32()); }
    std::uint32_t ReadUInt32() override { return static_cast<std::uint32_t>(ReadInt32()); }
    std::uint64_t ReadUInt64() override { return static_cast<std::uint64_t>(ReadInt64()); }

    [[nodiscard]] bool Finished() const override { return m_position >= m_attr.Count(); }
    [[nodiscard]] std::optional<std::size_t> Remaining() const override;

private:
    Attributes::AttrValue Next();

    Attributes::AttrList m_attr;
    int m_position = 0;
};

} // namespace Orvane::IO
