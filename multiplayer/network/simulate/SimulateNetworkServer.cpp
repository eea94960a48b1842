#include "multiplayer/network/simulate/SimulateNetworkServer.h"

namespace Orvane::Network {

SimulateNetworkServer::SimulateNetworkServer(std::shared_ptr<INetworkServer> server)
    : SimulateNetworkBase(server.get(), nullptr), m_server(std::move(server)) {
    m_server->RegisterReceiver(this);
    m_server->AddDelegate(this);
}

SimulateNetworkServer::~SimulateNetworkServer() {
    m_server->RemoveDelegate(this);
    m_server->RegisterReceiver(nullptr);
}

void SimulateNetworkServer::Start() {
    ClearSimulationData();
    m_server->Start();
}

void SimulateNetworkServer::Stop() {
    ClearSimulationData();
    m_server->Stop();
}

void SimulateNetworkServer::Dispose() {
    LeaveScheduler();
    Stop();
    m_server->RemoveDelegate(this);
    m_delegates.Clear();
}

void SimulateNetworkServer::OnServerStarted() {
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStarted(); });
}

void SimulateNetworkServer::OnServerStopped() {
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStopped(); });
}

void SimulateNetworkServer::OnClientConnected(std::uint8_t clientId) {
    m_delegates.ForEach([clientId](INetworkServerDelegate& dlg) { dlg.OnClientConnected(clientId); });
}

void SimulateNetworkServer::OnClientDisconnected(std::uint8_t clientId) {
    m_delegates.ForEach([clientId](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(clientId); });
}

void SimulateNetworkServer::OnNetworkError(const Base::Error& err) {
    m_delegates.ForEach([&err](INetworkServerDelegate& dlg) { dlg.OnNetworkError(err); });
}

void SimulateNetworkServer::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    SimulateNetworkBase::ReceiveMessage(data, reader);
    m_delegates.ForEach([&data](INetworkServerDelegate& dlg) { dlg.OnMessageReceived(data); });
}

} // namespace Orvane::Network
