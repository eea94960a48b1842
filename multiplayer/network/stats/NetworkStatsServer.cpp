/*
 * Keeps a list of connected client ids and, when the transport cannot measure latency, has the
 * scheduler call Update to send those clients the server's clock. Start and Stop return early when
 * there is nothing to change, and otherwise set or remove the scheduler entry before they touch
 * the wrapped server. Incoming messages go to the base first and are announced after that.
 */
#include "multiplayer/network/stats/NetworkStatsServer.h"

#include <algorithm>

namespace Orvane::Network {

NetworkStatsServer::NetworkStatsServer(std::shared_ptr<INetworkServer> server,
                                       std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : NetworkStatsBase(*server), NetworkServerDecorator(std::move(server), *this), m_scheduler(std::move(scheduler)) {}

void NetworkStatsServer::Start() {
    if (Running()) {
        return;
    }
    if (m_scheduler && !m_server->LatencySupported()) {
        m_scheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled,
                         static_cast<float>(SendStatusMessageInterval));
    }
    m_server->Start();
}

void NetworkStatsServer::Stop() {
    if (!Running()) {
        return;
    }
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    m_server->Stop();
}

void NetworkStatsServer::Dispose() {
    Stop();
    m_server->RemoveDelegate(this);
    m_server->Dispose();
    m_delegates.Clear();
    // Stop returns early on a server that is not running, so the removal is repeated for that
    // case.
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

void NetworkStatsServer::OnClientConnected(std::uint8_t clientId) {
    // Listed before the event is passed on, so whoever hears of the client finds it already among
    // the stamp's targets.
    m_clients.push_back(clientId);
    NetworkServerDecorator::OnClientConnected(clientId);
}

void NetworkStatsServer::OnClientDisconnected(std::uint8_t clientId) {
    if (const auto found = std::ranges::find(m_clients, clientId); found != m_clients.end()) {
        m_clients.erase(found);
    }
    NetworkServerDecorator::OnClientDisconnected(clientId);
}

void NetworkStatsServer::Update() {
    NetworkLatencyMessage stamp;
    // Taken right before sending, since time spent in between would show up as latency at the
    // client.
    stamp.Timestamp = m_server->GetTimestamp();
    m_server->SendMessage({LatencyMessageType, false, m_clients}, stamp);
}

void NetworkStatsServer::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    NetworkStatsBase::ReceiveMessage(data, reader);
    AnnounceMessage(data);
}

} // namespace Orvane::Network
