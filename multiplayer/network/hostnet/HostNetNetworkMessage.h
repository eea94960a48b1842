#pragma once

#include "framework/core/network/INetworkMessage.h"
#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/SystemBinaryReader.h"
#include "framework/core/serialization/SystemBinaryWriter.h"
#include "multiplayer/network/enet/EnetHost.h"

#include <optional>

namespace Orvane::Network {

/// The ids of the engine's networking layer: its own system ids, the server's failure, and the framework's message
/// types from `FirstMessage` on.
namespace HostNetMsgType {

inline constexpr std::uint16_t Connect = 32;
inline constexpr std::uint16_t Disconnect = 33;
inline constexpr std::uint16_t Error = 34;
inline constexpr std::uint16_t Fail = 48;
/// The last id that carries no framework message.
inline constexpr std::uint16_t Highest = 48;
inline constexpr std::uint16_t FirstMessage = Highest + 1;
/// Every type that a message may have, 0 to 207, has an id up to this one.
inline constexpr std::uint16_t LastMessage = FirstMessage + 207;

[[nodiscard]] inline std::uint8_t ConvertType(std::uint16_t id) {
    return static_cast<std::uint8_t>(id - FirstMessage);
}

} // namespace HostNetMsgType

/// Writes values as the engine layer encodes them.
class HostNetNetworkWriter : public IO::SimpleWriter {
public:
    explicit HostNetNetworkWriter(IO::SystemBinaryWriter& writer) : m_writer(writer) {}

    void WriteValue(const IO::Primitive& value) override { m_writer.WriteValue(value); }
    void WriteBytes(std::span<const std::uint8_t> bytes) override { m_writer.WriteBytes(bytes); }

private:
    IO::SystemBinaryWriter& m_writer;
};

/// Reads a message body as the engine layer encodes it, and finishes at its end.
class HostNetNetworkReader : public IO::ReaderWrapper {
public:
    explicit HostNetNetworkReader(IO::SystemBinaryReader& reader) : ReaderWrapper(reader) {}
};

/// One message of the engine layer: its 16-bit id in front of the body, on the reliable or the unreliable channel.
class HostNetNetworkMessage : public INetworkMessage {
public:
    static constexpr int MaxMessageType = 207;

    /// Throws `ArgumentException` for a type beyond `MaxMessageType`.
    HostNetNetworkMessage(const NetworkMessageData& data, std::weak_ptr<EnetHost> host,
                          std::vector<EnetPeerId> connections);
    /// A message of the engine layer's own, such as a failure.
    HostNetNetworkMessage(std::uint16_t id, bool reliable, std::weak_ptr<EnetHost> host,
                          std::vector<EnetPeerId> connections);

    /// Throws once the message has been sent.
    IO::IWriter& Writer() override;
    void Send() override;

private:
    IO::MemoryStream m_stream;
    IO::SystemBinaryWriter m_engineWriter{m_stream};
    std::optional<HostNetNetworkWriter> m_writer{std::in_place, m_engineWriter};
    std::weak_ptr<EnetHost> m_host;
    std::vector<EnetPeerId> m_conns;
    int m_channelId;
};

} // namespace Orvane::Network
