/*
 * Counts traffic on its way through. A created message gets a counting writer in front of the real
 * one, and its modelled size joins the upload total when it is sent. A received message adds the
 * length its header reports, then goes on to the receiver.
 */
#include "multiplayer/network/stats/NetworkStatsBase.h"

#include "framework/core/serialization/IReader.h"
#include "support/Text.h"

namespace Orvane::Network {

namespace {

/// A length in front, and each value at its fixed size; a text as UTF-16.
int ModelledSize(const IO::Primitive& value) {
    return std::visit(
        []<class T>(const T& v) -> int {
            if constexpr (std::is_same_v<T, std::string_view>) {
                // Two bytes for each UTF-16 unit and four for the length, so "abc" counts as 10.
                return static_cast<int>(Support::ToUtf16(v).size() * 2 + 4);
            } else if constexpr (std::is_same_v<T, bool>) {
                return 1;
            } else {
                return static_cast<int>(sizeof(T));
            }
        },
        value);
}

} // namespace

void NetworkStatsWriter::WriteValue(const IO::Primitive& value) {
    m_writer.WriteValue(value);
    m_dataLength += ModelledSize(value);
}

void NetworkStatsWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    m_writer.WriteBytes(bytes);
    // The four extra bytes stand for the length: a range of 10 bytes counts as 14.
    m_dataLength += static_cast<int>(bytes.size()) + 4;
}

void NetworkStatsWriter::WriteShortFloat(float value) {
    m_writer.WriteShortFloat(value);
    m_dataLength += 4;
}

// The writer wraps the one inside `m_message`, so that member has to be initialised first; the
// parameter is already moved from by then.
NetworkStatsMessage::NetworkStatsMessage(NetworkStatsBase& stats, std::unique_ptr<INetworkMessage> message)
    : m_message(std::move(message)), m_writer(m_message->Writer()), m_stats(stats) {}

void NetworkStatsMessage::Send() {
    // Sent first, so a send that throws adds nothing to the total.
    m_message->Send();
    if (const auto stats = m_stats.Get()) {
        stats->m_uploadBandwidth += m_writer.DataLength();
    }
}

void NetworkStatsBase::NetworkLatencyMessage::Deserialize(IO::IReader& reader) {
    // Must read the same width that `Serialize` writes.
    Timestamp = reader.ReadInt32();
}

void NetworkStatsBase::NetworkLatencyMessage::Serialize(IO::IWriter& writer) const {
    writer.Write(Timestamp);
}

void NetworkStatsBase::RestartStats() {
    m_uploadBandwidth = 0;
    m_downloadBandwidth = 0;
}

std::unique_ptr<INetworkMessage> NetworkStatsBase::CreateCountedMessage(const NetworkMessageData& data) {
    return std::make_unique<NetworkStatsMessage>(*this, m_sender.CreateMessage(data));
}

void NetworkStatsBase::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    // Counted even when no receiver is registered.
    m_downloadBandwidth += data.MessageLength;
    if (const auto receiver = m_receiver.Get()) {
        receiver->OnMessageReceived(data, reader);
    }
}

} // namespace Orvane::Network
