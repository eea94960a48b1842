#include "multiplayer/network/simulate/SimulateNetworkClient.h"

#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkServer.h"

namespace Orvane::Network {

SimulateNetworkClient::SimulateNetworkClient(std::shared_ptr<INetworkClient> client,
                                             std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : SimulateNetworkBase(client.get(), std::move(scheduler)), m_client(std::move(client)) {
    m_client->RegisterReceiver(this);
    m_client->AddDelegate(this);
}

SimulateNetworkClient::SimulateNetworkClient(std::shared_ptr<LocalNetworkServer> server,
                                             std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : SimulateNetworkClient(std::make_shared<LocalNetworkClient>(std::move(server)), std::move(scheduler)) {}

SimulateNetworkClient::~SimulateNetworkClient() {
    m_client->RemoveDelegate(this);
    m_client->RegisterReceiver(nullptr);
}

void SimulateNetworkClient::Connect() {
    ClearSimulationData();
    m_client->Connect();
}

void SimulateNetworkClient::Disconnect() {
    ClearSimulationData();
    m_client->Disconnect();
}

void SimulateNetworkClient::AddDelegate(INetworkClientDelegate* dlg) {
    if (dlg == nullptr) {
        return;
    }
    m_delegates.Add(dlg);
    dlg->OnClientRegistered(*this);
}

void SimulateNetworkClient::OnClientConnected() {
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientConnected(); });
}

void SimulateNetworkClient::OnClientDisconnected() {
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientDisconnected(); });
}

void SimulateNetworkClient::OnNetworkError(const Base::Error& err) {
    m_delegates.ForEach([&err](INetworkClientDelegate& dlg) { dlg.OnNetworkError(err); });
}

void SimulateNetworkClient::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    SimulateNetworkBase::ReceiveMessage(data, reader);
    m_delegates.ForEach([&data](INetworkClientDelegate& dlg) { dlg.OnMessageReceived(data); });
}

} // namespace Orvane::Network
