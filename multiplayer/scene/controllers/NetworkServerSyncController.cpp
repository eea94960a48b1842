/*
 * Turns the server's live scene into update messages, sent no more often than the sync interval
 * allows. Update adds up frame time and, once the interval is reached, calls SendScene, which
 * writes the difference from the previous scene into a reused buffer, moves that baseline forward
 * and takes the queued actions. WriteBody then puts the same buffer and actions into every
 * message, so only the header can differ between receivers.
 */
#include "multiplayer/scene/controllers/NetworkServerSyncController.h"

#include "framework/core/serialization/SystemBinaryWriter.h"

namespace Orvane::Multiplayer {

bool NetworkServerSyncController::Update(float serverTimestamp, float dt) {
    m_timestamp = serverTimestamp;
    TimeSinceLastSync += dt;
    if (TimeSinceLastSync < SyncInterval) {
        return false;
    }
    // The elapsed time is cleared only after sending, because WriteBody puts it in the header.
    // With the default interval of 0.07 and frames of 0.05, the second frame sends 0.10 and
    // counting restarts from 0.
    SendScene();
    TimeSinceLastSync = 0;
    return true;
}

void NetworkServerSyncController::SendScene() {
    auto& data = m_serverControllerData;
    m_memStream.SetLength(0);
    IO::SystemBinaryWriter writer(m_memStream);
    data.Serializer->Serialize(*data.Scene, *data.PrevScene, writer, nullptr);
    // Everything that the clients' handlers change while the updates are delivered belongs to the next sync.
    UpdateBaseline();
    const auto actions = std::exchange(*data.PendingActions, {});

    m_keyList.clear();
    for (const auto& [id, client] : *data.Clients) {
        m_keyList.push_back(id);
    }
    if (m_keyList.empty()) {
        // An empty list of receivers would mean every client to the transport.
        return;
    }
    if (data.EnablePrediction) {
        // Walks a copy of the ids and looks each one up again, since the clients may change while
        // a message is delivered.
        for (const std::uint8_t id : std::vector(m_keyList)) {
            const ClientData* client = data.Clients->Find(id);
            if (client == nullptr) {
                continue;
            }
            const auto message =
                data.Server->CreateMessage({.MessageType = SceneMsgType::UpdateSceneEvent, .ClientIds = {{id}}});
            WriteBody(*message, client->LastReceivedAction, actions);
            message->Send();
        }
        return;
    }
    const auto message =
        data.Server->CreateMessage({.MessageType = SceneMsgType::UpdateSceneEvent, .ClientIds = m_keyList});
    // One body serves all receivers here, so it cannot name one client's last action and carries
    // -1 instead.
    WriteBody(*message, -1, actions);
    message->Send();
}

void NetworkServerSyncController::WriteBody(Network::INetworkMessage& message, std::int32_t lastAction,
                                            const std::vector<ActionInfo>& actions) {
    auto& writer = message.Writer();
    writer.WriteBytes(m_memStream.Data());
    UpdateSceneEvent header;
    header.Timestamp = TimeSinceLastSync;
    header.LastAction = lastAction;
    header.Serialize(writer);
    writer.Write(static_cast<std::int32_t>(actions.size()));
    for (const auto& info : actions) {
        m_serverControllerData.Actions->SerializeAction(*info.Action, writer);
    }
}

void NetworkServerSyncController::UpdateBaseline() {
    auto& data = m_serverControllerData;
    std::vector<std::pair<int, Transform>> unsent;
    for (const auto& [id, obj] : data.Scene->SyncObjects()) {
        if (const auto old = data.PrevScene->FindObject(id);
            old && Transform::Compare(obj->Transform, old->Transform)) {
            unsent.emplace_back(id, old->Transform);
        }
    }
    // The copy overwrites every transform, so the unsent ones are collected before it and put back
    // after it.
    data.PrevScene->DeepCopy(*data.Scene);
    for (const auto& [id, transform] : unsent) {
        data.PrevScene->FindObject(id)->Transform = transform;
    }
}

} // namespace Orvane::Multiplayer
