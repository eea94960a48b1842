#pragma once

#include "framework/core/network/DroppedMessages.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/NetworkDecorators.h"
#include "multiplayer/network/stats/NetworkStatsBase.h"

#include <vector>

namespace Orvane::Network {

/// A client that measures its traffic and keeps its latency samples in ascending order. A transport that measures
/// latency itself is asked every `PingInterval` seconds; otherwise the server's stamps give the samples.
class NetworkStatsClient : public NetworkStatsBase, public NetworkClientDecorator, public Utils::IUpdateable {
public:
    NetworkStatsClient(std::shared_ptr<INetworkClient> client, std::shared_ptr<Utils::IUpdateScheduler> scheduler);

    /// Seconds; a new value takes effect at the next `Connect`.
    int PingInterval = 10;

    /// Starts the figures afresh.
    void Connect() override;
    void Disconnect() override;
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { SetReceiver(receiver); }

    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override {
        return CreateCountedMessage(data);
    }
    /// Disconnects and disposes the wrapped client.
    void Dispose() override;

    /// Each is -1 while there is no sample.
    [[nodiscard]] int LowestLatency() const;
    [[nodiscard]] int HighestLatency() const;
    [[nodiscard]] int AverageLatency() const;
    [[nodiscard]] const std::vector<int>& Latencies() const { return m_latencies; }

    void RestartStats() override;

    using NetworkClientDecorator::OnMessageReceived;
    /// Takes a sample from a latency stamp, and passes every message on.
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;

    /// Polls the transport's own latency.
    void Update() override;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;

private:
    void AddSample(int latency);

    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::vector<int> m_latencies;
    DroppedMessages m_dropped{"Latency stamps"};
};

} // namespace Orvane::Network
