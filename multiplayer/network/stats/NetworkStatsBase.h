#pragma once

#include "framework/core/network/INetworkMessage.h"
#include "framework/core/serialization/INetworkShareable.h"
#include "framework/core/serialization/IWriter.h"

namespace Orvane::Network {

class NetworkStatsBase;

/// Forwards every write and counts a modelled size for it, which for byte ranges, texts and short floats is not what
/// the wire carries.
class NetworkStatsWriter : public IO::IWriter {
public:
    explicit NetworkStatsWriter(IO::IWriter& writer) : m_writer(writer) {}

    void WriteValue(const IO::Primitive& value) override;
    void WriteBytes(std::span<const std::uint8_t> bytes) override;
    void WriteShortFloat(float value) override;

    [[nodiscard]] int DataLength() const { return m_dataLength; }

private:
    IO::IWriter& m_writer;
    int m_dataLength = 0;
};

/// A message of the wrapped endpoint whose written size counts as upload once it is sent.
class NetworkStatsMessage : public INetworkMessage {
public:
    NetworkStatsMessage(NetworkStatsBase& stats, std::unique_ptr<INetworkMessage> message);

    IO::IWriter& Writer() override { return m_writer; }
    void Send() override;

private:
    std::unique_ptr<INetworkMessage> m_message;
    NetworkStatsWriter m_writer;
    Support::Ref<NetworkStatsBase> m_stats;
};

/// Counts what passes through a wrapped endpoint: the bytes written into sent messages, and the lengths that the
/// headers of received ones report. The totals run from the last restart; they are not rates.
class NetworkStatsBase : public INetworkMessageReceiver {
public:
    static constexpr std::uint8_t LatencyMessageType = 99;

    /// The server's clock, sent to the clients so that they can tell their delay.
    struct NetworkLatencyMessage : IO::INetworkShareable {
        std::int32_t Timestamp = 0;

        void Deserialize(IO::IReader& reader) override;
        void Serialize(IO::IWriter& writer) const override;
    };

    [[nodiscard]] int UploadBandwith() const { return m_uploadBandwidth; }
    [[nodiscard]] int DownloadBandwith() const { return m_downloadBandwidth; }
    virtual void RestartStats();

    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override {
        ReceiveMessage(data, reader);
    }

protected:
    friend class NetworkStatsMessage;

    explicit NetworkStatsBase(INetworkMessageSender& sender) : m_sender(sender) {}

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateCountedMessage(const NetworkMessageData& data);
    void SetReceiver(INetworkMessageReceiver* receiver) { m_receiver = receiver; }
    virtual void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader);

private:
    INetworkMessageSender& m_sender;
    Support::Ref<INetworkMessageReceiver> m_receiver;
    int m_uploadBandwidth = 0;
    int m_downloadBandwidth = 0;
};

} // namespace Orvane::Network
