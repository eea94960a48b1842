#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Network {

/// The header of a message.
struct NetworkMessageData {
    /// Chosen by the protocol above the transport.
    std::uint8_t MessageType = 0;
    bool Unreliable = false;
    /// From a server: the receiving clients, with none or an empty list meaning all. To a server: the sender first.
    std::optional<std::vector<std::uint8_t>> ClientIds;
    /// The body's length in bytes, which a transport fills in on a received message.
    int MessageLength = 0;

    /// The length plays no part, and a header without ids matches one with any.
    bool operator==(const NetworkMessageData& other) const;
    [[nodiscard]] int GetHashCode() const;
    [[nodiscard]] std::string ToString() const;
};

} // namespace Orvane::Network
