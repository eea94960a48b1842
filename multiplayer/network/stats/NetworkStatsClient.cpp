/*
 * Samples come from two places: the scheduler calls Update, which polls a transport that supports
 * latency, and OnMessageReceived works out a delay from a server stamp. Both end in AddSample,
 * which keeps m_latencies sorted, so the lowest and highest figures are simply its two ends.
 * Connect empties the samples and schedules the polling before the transport connects, and
 * Disconnect takes the polling off again before the transport goes down.
 */
#include "multiplayer/network/stats/NetworkStatsClient.h"

#include <algorithm>
#include <numeric>

namespace Orvane::Network {

// NetworkStatsBase is the first base, so *client is read before client is moved from; client must
// not be null.
NetworkStatsClient::NetworkStatsClient(std::shared_ptr<INetworkClient> client,
                                       std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : NetworkStatsBase(*client), NetworkClientDecorator(std::move(client), *this), m_scheduler(std::move(scheduler)) {
    if (m_scheduler && m_client->LatencySupported()) {
        m_scheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled,
                         static_cast<float>(PingInterval));
    }
}

void NetworkStatsClient::Connect() {
    RestartStats();
    if (m_scheduler && m_client->LatencySupported()) {
        m_scheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled,
                         static_cast<float>(PingInterval));
    }
    m_client->Connect();
}

void NetworkStatsClient::Disconnect() {
    if (m_scheduler && m_client->LatencySupported()) {
        m_scheduler->Remove(this);
    }
    m_client->Disconnect();
}

void NetworkStatsClient::Dispose() {
    Disconnect();
    // Disconnect leaves the scheduler alone when the transport does not support latency; here the
    // removal does not depend on that.
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    m_client->RemoveDelegate(this);
    m_client->Dispose();
    m_latencies.clear();
    m_delegates.Clear();
}

int NetworkStatsClient::LowestLatency() const {
    return m_latencies.empty() ? -1 : m_latencies.front();
}

int NetworkStatsClient::HighestLatency() const {
    return m_latencies.empty() ? -1 : m_latencies.back();
}

int NetworkStatsClient::AverageLatency() const {
    if (m_latencies.empty()) {
        return -1;
    }
    const std::int64_t sum = std::accumulate(m_latencies.begin(), m_latencies.end(), std::int64_t{0});
    // ssize keeps the division signed, and the fraction is cut off: 10, 20 and 25 sum to 55 and
    // give 18.
    return static_cast<int>(sum / std::ssize(m_latencies));
}

void NetworkStatsClient::RestartStats() {
    NetworkStatsBase::RestartStats();
    m_latencies.clear();
}

void NetworkStatsClient::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    if (data.MessageType == LatencyMessageType) {
        NetworkLatencyMessage stamp;
        // A stamp that fails to read gives no sample and is not passed on.
        if (!m_dropped.Read([&] { stamp.Deserialize(reader); })) {
            return;
        }
        AddSample(m_client->GetDelay(stamp.Timestamp));
    }
    ReceiveMessage(data, reader);
}

void NetworkStatsClient::Update() {
    AddSample(m_client->Latency());
}

void NetworkStatsClient::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    NetworkStatsBase::ReceiveMessage(data, reader);
    AnnounceMessage(data);
}

// Adding 20 to 10, 20, 30 puts it at index 1. Samples pile up until RestartStats or Dispose clears
// them.
void NetworkStatsClient::AddSample(int latency) {
    // Before any equal samples.
    m_latencies.insert(std::ranges::lower_bound(m_latencies, latency), latency);
}

} // namespace Orvane::Network
