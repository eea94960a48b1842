#pragma once

#include "framework/core/network/INetworkClient.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/scene/controllers/NetworkSceneController.h"
#include "multiplayer/scene/serialization/NetworkSceneSerializer.h"

#include <map>
#include <memory>

namespace Orvane::Multiplayer {

/// An object behaviour that takes over how the server's transforms reach its object.
class INetworkInterpolate : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool Enable() const = 0;
    virtual void SetEnable(bool enable) = 0;
    virtual void OnServerTransform(const Transform& serverTransform, float serverTimestamp) = 0;
    virtual void OnNewObject(const Transform& serverTransform) = 0;
    [[nodiscard]] virtual RVector ServerPosition() const = 0;
    [[nodiscard]] virtual RQuaternion ServerRotation() const = 0;
};

/// The client side of replication. Updates are read into the parse scene and copied into the view scene, which game
/// code and views use; the client's own actions that the server has not confirmed are applied again on top.
class NetworkClientSceneController : public NetworkSceneController,
                                     public Network::INetworkClientDelegate,
                                     public Network::INetworkMessageReceiver,
                                     public Utils::IDeltaUpdateable {
public:
    /// Without `restart` it does nothing until `Restart` is called.
    NetworkClientSceneController(std::shared_ptr<Network::INetworkClient> client,
                                 std::shared_ptr<NetworkSceneContext> context, bool restart);

    /// Reports behaviour blocks that cannot be read. Handlers must be added before `Restart`.
    std::vector<ParseExceptionHandler> HandleException;
    Support::Event<> ServerUpdated;
    /// When false, scene updates are ignored.
    bool ReceiveUpdateSceneEvents = true;
    /// Added to every view scene that `Restart` makes.
    std::vector<std::shared_ptr<INetworkSceneBehaviour>> ViewSceneBehaviours;

    [[nodiscard]] const std::shared_ptr<Network::INetworkClient>& Client() const { return m_client; }
    [[nodiscard]] const std::shared_ptr<NetworkScene>& ServerScene() const { return m_scene; }
    [[nodiscard]] std::shared_ptr<NetworkScene> Scene() const override { return m_clientScene; }
    [[nodiscard]] float ServerTimestamp() const { return m_serverTimestamp; }
    [[nodiscard]] const std::map<int, NetworkActionPointer>& PendingActions() const { return m_pendingActions; }

    void Restart(std::shared_ptr<Network::INetworkClient> client);
    void Pause(bool value) { m_stop = value; }
    void Resume() { m_stop = false; }

    /// Client-made objects are local: never sent, never touched by updates.
    std::shared_ptr<NetworkSceneObject> Instantiate(std::uint8_t type, const Transform* transform);
    std::shared_ptr<NetworkSceneObject> InstantiateLocal(std::uint8_t type, const Transform* transform) override {
        return Instantiate(type, transform);
    }
    /// Numbers the action, applies it to the view scene and sends it reliably.
    void ApplyAction(const NetworkActionPointer& action) override;
    void ApplyActionSync(const NetworkActionPointer& action) override { m_actions->ApplyAction(*action); }
    void ApplyActionLocal(const NetworkActionPointer& action) override { m_actions->ApplyAction(*action); }

    [[nodiscard]] std::unique_ptr<Network::INetworkMessage>
    CreateMessage(const Network::NetworkMessageData& data) override {
        return m_client->CreateMessage(data);
    }
    void RegisterReceiver(Network::INetworkMessageReceiver* receiver) { m_receiver = receiver; }

    template <class K>
    void RegisterObjectParser(std::uint8_t code, std::shared_ptr<IO::IDiffReadParser<std::shared_ptr<K>>> parser) {
        m_parser->RegisterObjectBehaviour<K>(code, std::move(parser));
    }
    template <class K>
    void RegisterSceneParser(std::uint8_t code, std::shared_ptr<IO::IDiffReadParser<std::shared_ptr<K>>> parser) {
        m_parser->RegisterSceneBehaviour<K>(code, std::move(parser));
    }

    /// The parse scene, or the view scene, against another.
    [[nodiscard]] bool Equals(const NetworkScene* scene) const;
    [[nodiscard]] bool PredictionEquals(const NetworkScene* scene) const;
    void ServerUpdateObjectBehaviours() { ServerUpdated.Raise(); }

    void OnClientRegistered(Network::INetworkClient&) override {}
    /// A new connection starts from nothing: objects are ended and unconfirmed actions dropped, since the server
    /// counts actions afresh.
    void OnClientConnected() override;
    void OnClientDisconnected() override {}
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& error) override { OnError(error); }
    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override;
    virtual void OnError(const Base::Error&) {}

    void Update(float dt) override;
    void UpdatePendingLogic() override;
    void Dispose() override;

private:
    void ApplySceneUpdate(const Network::NetworkMessageData& data, IO::IReader& reader);
    /// Leaves and joins again, for the whole scene that the server sends a newcomer.
    void Rejoin();
    void OnActionFromServer(int lastServerAction);
    void AddPendingSceneObjects();
    void OnObjectAddedToScene(NetworkSceneObject& go);
    void OnObjectRemovedFromScene(NetworkSceneObject& go);

    std::shared_ptr<Network::INetworkClient> m_client;
    std::shared_ptr<NetworkScene> m_scene;
    std::shared_ptr<NetworkScene> m_clientScene;
    Network::INetworkMessageReceiver* m_receiver = nullptr;
    std::unique_ptr<NetworkSceneParser> m_parser;
    std::map<int, NetworkActionPointer> m_pendingActions;
    int m_lastAppliedAction = 0;
    float m_serverTimestamp = 0;
    bool m_stop = true;
    bool m_willDestroyScene = false;
    /// An update could not be read. Each one changes the scene the one before it left, so none after it can be
    /// applied until the connection has begun again from a whole scene.
    bool m_outOfStep = false;
    bool m_rejoinPending = false;
};

} // namespace Orvane::Multiplayer
