#include "multiplayer/network/simulate/SimulateNetworkServer.h"

namespace Orvane::Network {

SimulateNetworkServer::SimulateNetworkServer(std::shared_ptr<INetworkServer> server)
    : SimulateNetworkBase(server.get(), nullptr), NetworkServerDecorator(std::move(server), *this) {}

void SimulateNetworkServer::Start() {
    // A server that runs already goes on with its clients' streams, and so with what is held of them.
    if (!m_server->Running()) {
        ClearSimulationData();
    }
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

void SimulateNetworkServer::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    SimulateNetworkBase::ReceiveMessage(data, reader);
    AnnounceMessage(data);
}

} // namespace Orvane::Network
