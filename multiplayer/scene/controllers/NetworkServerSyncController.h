#pragma once

#include "framework/core/network/INetworkServer.h"
#include "framework/core/serialization/Stream.h"
#include "multiplayer/scene/controllers/NetworkActionProcessor.h"
#include "multiplayer/scene/messages/SceneMessages.h"
#include "multiplayer/scene/serialization/NetworkSceneSerializer.h"
#include "support/OrderedMap.h"

#include <memory>
#include <vector>

namespace Orvane::Multiplayer {

/// Options of an action that the server applies.
struct NetworkServerSceneActionData {
    /// Travels with the next scene update.
    bool Synced = true;
    /// When not synced, goes out at once, unreliably.
    bool Unreliable = false;
};

struct ActionInfo {
    NetworkServerSceneActionData Data;
    NetworkActionPointer Action;
    float Time = 0;
};

/// What the server controller shares with its sync controller. All of it belongs to the server controller.
struct ServerControllerData {
    Network::INetworkServer* Server = nullptr;
    Support::OrderedMap<std::uint8_t, ClientData>* Clients = nullptr;
    NetworkSceneSerializer* Serializer = nullptr;
    std::shared_ptr<NetworkScene> Scene;
    std::shared_ptr<NetworkScene> PrevScene;
    NetworkActionProcessor* Actions = nullptr;
    std::vector<ActionInfo>* PendingActions = nullptr;
    bool EnablePrediction = false;
};

/// Sends the live scene's changes since the last sync, with the actions applied since, once the interval has passed.
class NetworkServerSyncController {
public:
    static constexpr float DefaultSyncInterval = 0.07f;

    explicit NetworkServerSyncController(ServerControllerData data) : m_serverControllerData(std::move(data)) {}

    float SyncInterval = DefaultSyncInterval;
    float TimeSinceLastSync = 0;

    /// The server time of the latest sync.
    [[nodiscard]] float LastUpdateTimestamp() const { return m_timestamp - TimeSinceLastSync; }

    /// True when a sync went out. The time beyond the interval is not carried over.
    bool Update(float serverTimestamp, float dt);
    /// One sync now.
    void SendScene();
    void Reset() {
        m_timestamp = 0;
        TimeSinceLastSync = 0;
    }
    void Dispose() {
        m_keyList.clear();
        m_serverControllerData = {};
    }

private:
    void WriteBody(Network::INetworkMessage& message, std::int32_t lastAction, const std::vector<ActionInfo>& actions);
    /// The scene as the clients now hold it: transforms that were not sent keep the values last sent, so that small
    /// moves add up until they are sent.
    void UpdateBaseline();

    float m_timestamp = 0;
    std::vector<std::uint8_t> m_keyList;
    ServerControllerData m_serverControllerData;
    IO::MemoryStream m_memStream;
};

} // namespace Orvane::Multiplayer
