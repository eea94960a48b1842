#pragma once

#include "framework/backend/tracking/IServerEventTracker.h"
#include "framework/core/network/INetworkServer.h"
#include "framework/core/scheduling/GameTime.h"
#include "multiplayer/scene/controllers/NetworkSceneController.h"
#include "multiplayer/scene/controllers/NetworkServerConfig.h"
#include "multiplayer/scene/controllers/NetworkServerSyncController.h"

#include <functional>
#include <memory>
#include <vector>

namespace Orvane::Multiplayer {

/// Runs the authoritative scene of one match: advances it each frame, has it synced to the clients, keeps recent
/// copies of it for lag compensation and applies the clients' actions.
class NetworkServerSceneController : public NetworkSceneController,
                                     public Network::INetworkServerDelegate,
                                     public Network::INetworkMessageReceiver,
                                     public Utils::IDeltaUpdateable {
public:
    static constexpr int DefaultBufferSize = 0;

    /// Without a clock of the game's, the controller keeps and advances its own.
    NetworkServerSceneController(std::shared_ptr<Network::INetworkServer> server,
                                 std::shared_ptr<NetworkSceneContext> context, Utils::IGameTime* gameTime = nullptr);

    NetworkServerConfig ServerConfig;
    /// How many old scenes are kept; none by default.
    int BufferSize = DefaultBufferSize;
    std::function<bool()> HasMatchFinished;
    bool Paused = false;
    int ClientCount = 0;
    /// Held for a hosting match server; the controller never calls them.
    std::function<void(const Network::ServerEvents::Metric&)> SendMetric;
    std::function<void(const Network::ServerEvents::Log&, bool)> SendLog;
    std::function<void(const std::string&, const Attributes::AttrDic&, Base::ErrorDelegate)> SendTrack;
    using ValidatePassword = std::function<bool(const std::string& password)>;
    ValidatePassword ValidateCheatPassword;
    std::function<void(const std::exception&)> ExceptionHandled;

    Support::Event<std::uint8_t> ClientConnected;
    Support::Event<std::uint8_t> ClientDisconnected;
    Support::Event<> GameStarted;

    [[nodiscard]] std::shared_ptr<NetworkScene> Scene() const override { return m_scene; }
    [[nodiscard]] const std::shared_ptr<NetworkScene>& PrevScene() const { return m_prevScene; }
    [[nodiscard]] NetworkServerSyncController* SyncController() const { return m_syncController.get(); }
    [[nodiscard]] Utils::IGameTime& GameTime() const { return *m_gameTime; }
    [[nodiscard]] std::uint8_t MaxPlayers() const { return ServerConfig.MaxPlayers; }
    [[nodiscard]] bool Full() const { return ClientCount >= MaxPlayers(); }
    [[nodiscard]] int PlayerCount() const { return ClientCount; }
    [[nodiscard]] bool Running() const { return m_server && m_server->Running() && !Paused; }
    [[nodiscard]] float Timestamp() const { return m_timestamp; }
    [[nodiscard]] const Support::OrderedMap<std::uint8_t, ClientData>& Clients() const { return m_clientData; }

    /// Also when the server is running: the new scene exists before the server can announce its start.
    void Restart(std::shared_ptr<Network::INetworkServer> server);

    /// The object joins the scene at the end of the next update.
    std::shared_ptr<NetworkSceneObject> Instantiate(std::uint8_t type, const Transform* transform, bool local = false,
                                                    int syncGroup = 0);
    std::shared_ptr<NetworkSceneObject> InstantiateLocal(std::uint8_t type, const Transform* transform) override {
        return Instantiate(type, transform, true, 0);
    }
    void ApplyAction(const NetworkServerSceneActionData& data, const NetworkActionPointer& action);
    void ApplyAction(const NetworkActionPointer& action) override { ApplyAction({}, action); }
    void ApplyActionSync(const NetworkActionPointer& action) override { ApplyAction({}, action); }
    void ApplyActionLocal(const NetworkActionPointer& action) override { m_actions->ApplyAction(*action); }
    /// Unlike `DestroyObject`, ignores objects still waiting to be added.
    void Destroy(int id);

    /// The old scene nearest to the server time, or the live scene without a ring.
    [[nodiscard]] std::shared_ptr<NetworkScene> GetSceneForTimestamp(float ts) const;
    [[nodiscard]] std::shared_ptr<NetworkScene> FindSceneMemento(std::uint8_t clientId) const;

    [[nodiscard]] std::unique_ptr<Network::INetworkMessage>
    CreateMessage(const Network::NetworkMessageData& data) override {
        return m_server->CreateMessage(data);
    }
    void RegisterReceiver(Network::INetworkMessageReceiver* receiver) { m_receiver = receiver; }
    void OnGameStarted() { GameStarted.Raise(); }

    template <class K>
    void RegisterObjectSerializer(std::uint8_t code, std::shared_ptr<IO::IDiffWriteSerializer<K>> serializer) {
        m_serializer->RegisterObjectBehaviour<K>(code, std::move(serializer));
    }
    template <class K>
    void RegisterSceneSerializer(std::uint8_t code, std::shared_ptr<IO::IDiffWriteSerializer<K>> serializer) {
        m_serializer->RegisterSceneBehaviour<K>(code, std::move(serializer));
    }

    void OnServerStarted() override;
    void OnServerStopped() override;
    void OnClientConnected(std::uint8_t clientId) override;
    void OnClientDisconnected(std::uint8_t clientId) override;
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error&) override {}
    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override;

    void Update(float dt) override;
    void UpdatePendingLogic() override;
    void Dispose() override;

private:
    void UpdateScene(float dt);
    void AddPendingSceneObjects();
    /// A copy of the live scene goes to the front of the ring at every sync, so that its index counts syncs back.
    void KeepSentScene();
    void OnObjectRemoved(NetworkSceneObject& go) { go.OnDestroy(); }
    void SendFullScene(std::uint8_t clientId);

    std::shared_ptr<Network::INetworkServer> m_server;
    std::shared_ptr<NetworkScene> m_scene;
    std::shared_ptr<NetworkScene> m_prevScene;
    std::vector<std::shared_ptr<NetworkScene>> m_oldScenes;
    std::shared_ptr<NetworkScene> m_emptyScene;
    Network::INetworkMessageReceiver* m_receiver = nullptr;
    std::unique_ptr<NetworkSceneSerializer> m_serializer;
    float m_timestamp = 0;
    Support::OrderedMap<std::uint8_t, ClientData> m_clientData;
    std::vector<ActionInfo> m_pendingActions;
    std::unique_ptr<NetworkServerSyncController> m_syncController;
    Utils::IGameTime* m_gameTime = nullptr;
    std::unique_ptr<Utils::GameTime> m_ownGameTime;
};

} // namespace Orvane::Multiplayer
