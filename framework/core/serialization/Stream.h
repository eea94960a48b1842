#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Orvane::IO {

using Bytes = std::vector<std::uint8_t>;

/// A sequence of bytes with a position, under a binary reader or writer.
class Stream {
public:
    virtual ~Stream() = default;

    /// Fills as much of the buffer as there are bytes left, and returns how many that were.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    [[nodiscard]] virtual std::size_t Position() const = 0;
    [[nodiscard]] virtual std::size_t Length() const = 0;
    virtual void Flush() {}
    virtual void Close() = 0;
};

/// A growable stream in memory. Once closed it refuses reads and writes, but still shows its `Data`.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    /// Positioned at the first byte.
    explicit MemoryStream(Bytes data) : m_data(std::move(data)) {}

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::size_t Position() const override { return m_position; }
    [[nodiscard]] std::size_t Length() const override { return m_data.size(); }
    void Close() override { m_closed = true; }

    /// Throws for a position beyond the end.
    void SetPosition(std::size_t position);
    /// Cuts or pads with zeros. A position beyond the new end moves to it.
    void SetLength(std::size_t length);
    [[nodiscard]] const Bytes& Data() const { return m_data; }

private:
    void RequireOpen() const;

    Bytes m_data;
    std::size_t m_position = 0;
    bool m_closed = false;
};

} // namespace Orvane::IO
