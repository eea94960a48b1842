#pragma once

#include <cstdint>

namespace Orvane::IO {

class IReader;
class IWriter;

/// The dirty flags of a diff record, set and read in order through a cursor.
/// They travel in the smallest unsigned integer that holds their number, which reader and writer must agree on.
class Bitset {
public:
    static constexpr int MaxSize = 64;

    [[nodiscard]] int Count() const { return m_size; }
    [[nodiscard]] bool Finished() const { return m_position >= m_size; }

    bool Get();
    void Set(bool value);
    /// Without a set, every field is present.
    static bool NullOrGet(Bitset* bits) { return bits == nullptr || bits->Get(); }

    void Clear() { m_position = m_size = 0; }
    /// Back to the first flag.
    void Reset() { m_position = 0; }

    /// Replaces the flags and leaves the cursor where it is.
    void Read(IReader& reader, int size);
    /// A negative size means all flags.
    void Write(IWriter& writer, int size = -1) const;

private:
    std::uint64_t m_data = 0;
    int m_position = 0;
    int m_size = 0;
};

} // namespace Orvane::IO
