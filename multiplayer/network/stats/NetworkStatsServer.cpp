#include "multiplayer/network/stats/NetworkStatsServer.h"

#include <algorithm>

namespace Orvane::Network {

NetworkStatsServer::NetworkStatsServer(std::shared_ptr<INetworkServer> server,
                                       std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : NetworkStatsBase(*server), m_server(std::move(server)), m_scheduler(std::move(scheduler)) {
    m_server->RegisterReceiver(this);
    m_server->AddDelegate(this);
}

NetworkStatsServer::~NetworkStatsServer() {
    m_server->RemoveDelegate(this);
    m_server->RegisterReceiver(nullptr);
}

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
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

void NetworkStatsServer::OnServerStarted() {
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStarted(); });
}

void NetworkStatsServer::OnServerStopped() {
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStopped(); });
}

void NetworkStatsServer::OnClientConnected(std::uint8_t clientId) {
    m_clients.push_back(clientId);
    m_delegates.ForEach([clientId](INetworkServerDelegate& dlg) { dlg.OnClientConnected(clientId); });
}

void NetworkStatsServer::OnClientDisconnected(std::uint8_t clientId) {
    if (const auto found = std::ranges::find(m_clients, clientId); found != m_clients.end()) {
        m_clients.erase(found);
    }
    m_delegates.ForEach([clientId](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(clientId); });
}

void NetworkStatsServer::OnNetworkError(const Base::Error& err) {
    m_delegates.ForEach([&err](INetworkServerDelegate& dlg) { dlg.OnNetworkError(err); });
}

void NetworkStatsServer::Update() {
    NetworkLatencyMessage stamp;
    stamp.Timestamp = m_server->GetTimestamp();
    m_server->SendMessage({LatencyMessageType, false, m_clients}, stamp);
}

void NetworkStatsServer::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    NetworkStatsBase::ReceiveMessage(data, reader);
    m_delegates.ForEach([&data](INetworkServerDelegate& dlg) { dlg.OnMessageReceived(data); });
}

} // namespace Orvane::Network
