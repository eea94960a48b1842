#pragma once

#include "framework/core/network/INetworkClient.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/DelegateList.h"
#include "multiplayer/network/stats/NetworkStatsBase.h"

#include <vector>

namespace Orvane::Network {

/// A client that measures its traffic and keeps its latency samples in ascending order. A transport that measures
/// latency itself is asked every `PingInterval` seconds; otherwise the server's stamps give the samples.
class NetworkStatsClient : public NetworkStatsBase,
                           public INetworkClient,
                           public INetworkClientDelegate,
                           public Utils::IUpdateable {
public:
    NetworkStatsClient(std::shared_ptr<INetworkClient> client, std::shared_ptr<Utils::IUpdateScheduler> scheduler);
    /// Lets go of the wrapped client, which may outlive the wrapper.
    ~NetworkStatsClient() override;

    /// Seconds; a new value takes effect at the next `Connect`.
    int PingInterval = 10;

    [[nodiscard]] std::uint8_t ClientId() const override { return m_client->ClientId(); }
    [[nodiscard]] bool Connected() const override { return m_client->Connected(); }
    /// Starts the figures afresh.
    void Connect() override;
    void Disconnect() override;

    void AddDelegate(INetworkClientDelegate* dlg) override;
    void RemoveDelegate(INetworkClientDelegate* dlg) override { m_delegates.Remove(dlg); }
    void RegisterReceiver(INetworkMessageReceiver* receiver) override { SetReceiver(receiver); }

    [[nodiscard]] int GetDelay(int networkTimestamp) const override { return m_client->GetDelay(networkTimestamp); }
    [[nodiscard]] bool LatencySupported() const override { return m_client->LatencySupported(); }
    [[nodiscard]] int Latency() const override { return m_client->Latency(); }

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

    void OnClientRegistered(INetworkClient&) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override;
    void OnMessageReceived(const NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override;
    /// Takes a sample from a latency stamp, and passes every message on.
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;

    /// Polls the transport's own latency.
    void Update() override;

protected:
    void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) override;

private:
    void AddSample(int latency);

    std::shared_ptr<INetworkClient> m_client;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    DelegateList<INetworkClientDelegate> m_delegates;
    std::vector<int> m_latencies;
};

} // namespace Orvane::Network
