/*
 * Runs the server's live scene: each Update advances the timestamp, steps the scene, adds the
 * objects made meanwhile and lets the sync controller send. Beside the live scene stand a previous
 * scene, from which newcomers are served, and clones kept after sends, through which an
 * acknowledged timestamp is turned back into a scene. Messages from clients are either
 * acknowledgements or actions, and actions are counted per client. Restart builds all of this
 * state anew, and the constructor ends by calling it.
 */
#include "multiplayer/scene/controllers/NetworkServerSceneController.h"

#include "framework/core/serialization/SystemBinaryWriter.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"

namespace Orvane::Multiplayer {

NetworkServerSceneController::NetworkServerSceneController(std::shared_ptr<Network::INetworkServer> server,
                                                           std::shared_ptr<NetworkSceneContext> context,
                                                           Utils::IGameTime* gameTime)
    : NetworkSceneController(std::move(context)), m_gameTime(gameTime) {
    if (m_gameTime == nullptr) {
        m_ownGameTime = std::make_unique<Utils::GameTime>();
        m_gameTime = m_ownGameTime.get();
    }
    Restart(std::move(server));
}

// Drops the prototypes, the action handlers and the subscribers of OnAfterSceneUpdated, so all of
// them have to be registered again afterwards.
void NetworkServerSceneController::Restart(std::shared_ptr<Network::INetworkServer> server) {
    if (m_server) {
        m_server->RemoveDelegate(this);
    }
    UnregisterAllBehaviours();
    m_server = std::move(server);
    Paused = false;
    m_gameTime->SetScale(1);

    if (m_scene) {
        m_scene->OnObjectRemoved.Remove(this, &NetworkServerSceneController::OnObjectRemoved);
    }
    m_scene = std::make_shared<NetworkScene>(m_context);
    m_prevScene = m_scene->DeepClone();
    m_oldScenes.clear();
    m_emptyScene = std::make_shared<NetworkScene>(m_context);
    m_clientData.Clear();
    m_pendingActions.clear();
    m_serializer = std::make_unique<NetworkSceneSerializer>(m_context);
    m_scene->OnObjectRemoved.Add(this, &NetworkServerSceneController::OnObjectRemoved);
    Init(m_scene);

    if (m_syncController) {
        m_syncController->Dispose();
    }
    // Takes bare pointers to the serializer and the action processor, so it comes after both are
    // made, the latter by Init.
    m_syncController = std::make_unique<NetworkServerSyncController>(
        ServerControllerData{m_server.get(), &m_clientData, m_serializer.get(), m_scene, m_prevScene, m_actions.get(),
                             &m_pendingActions, ServerConfig.EnablePrediction});

    m_pendingSceneObjectAdded.clear();
    OnAfterSceneUpdated.Clear();
    // Last, because a running server announces its start to a delegate at once.
    if (m_server) {
        m_server->RemoveDelegate(this);
        m_server->AddDelegate(this);
        m_server->RegisterReceiver(this);
    }
}

std::shared_ptr<NetworkSceneObject>
NetworkServerSceneController::Instantiate(std::uint8_t type, const Transform* transform, bool local, int syncGroup) {
    auto go = m_context->Pool().Get<NetworkSceneObject>();
    // The counter holds the last id given out: at 7, the new object gets 8 and 8 is stored.
    const int id = ++m_scene->FreeObjectId;
    go->Init(m_context, id, true, transform, type, local, syncGroup);
    SetupObject(*go);
    // The object joins the scene near the end of an update, so this may be called while the scene
    // is being walked; until then FindObject does not return it.
    m_pendingSceneObjectAdded.push_back(go);
    return go;
}

void NetworkServerSceneController::ApplyAction(const NetworkServerSceneActionData& data,
                                               const NetworkActionPointer& action) {
    // A synced action is queued with its time in the list shared with the sync controller, and
    // applied here at once. Others are applied and sent straight away, and only for them does
    // Unreliable matter.
    if (data.Synced) {
        m_pendingActions.push_back({data, action, m_gameTime->Time()});
        m_actions->ApplyAction(*action);
        return;
    }
    m_actions->ApplyAction(*action);
    m_actions->SendAction(*action, data.Unreliable);
}

void NetworkServerSceneController::Destroy(int id) {
    // An object still waiting to be added is dropped by this call, which leaves only those in the
    // scene for the step below.
    SetupObjectToDestroy(id);
    if (const auto go = FindObject(id)) {
        m_scene->RemoveObject(go);
    }
}

std::shared_ptr<NetworkScene> NetworkServerSceneController::GetSceneForTimestamp(float ts) const {
    if (BufferSize < 1) {
        return m_activeScene;
    }
    // Counts sends back from the newest, rounded to the nearest. With the last update at 10, an
    // interval of 0.25 and a timestamp of 9.5, this is 2 + 0.5 = 2.5, so index 2, the third newest
    // scene.
    const float offset = (m_syncController->LastUpdateTimestamp() - ts) / m_syncController->SyncInterval + 0.5f;
    // Written as negations so that NaN fails too, before the cast to int, which is undefined for
    // it. Offsets between -1 and 0, from timestamps slightly ahead of the last update, truncate to
    // index 0.
    if (!(offset > -1) || !(offset < static_cast<float>(m_oldScenes.size()))) {
        return nullptr;
    }
    const int index = static_cast<int>(offset);
    if (index < 0 || index >= static_cast<int>(m_oldScenes.size())) {
        return nullptr;
    }
    return m_oldScenes[index];
}

std::shared_ptr<NetworkScene> NetworkServerSceneController::FindSceneMemento(std::uint8_t clientId) const {
    const ClientData* client = m_clientData.Find(clientId);
    return client != nullptr ? client->Scene : nullptr;
}

void NetworkServerSceneController::OnServerStarted() {
    m_timestamp = 0;
    if (m_scene) {
        m_scene->Clear();
        m_prevScene->Clear();
    }
    m_clientData.Clear();
    m_oldScenes.clear();
    if (m_syncController) {
        m_syncController->Reset();
    }
}

void NetworkServerSceneController::OnServerStopped() {
    if (!m_server || !m_scene) {
        return;
    }
    std::vector<std::shared_ptr<NetworkSceneObject>> objects;
    m_scene->GetObjectEnumerator(objects);
    // Walks a copy, because Destroy takes objects out of the scene.
    for (const auto& go : objects) {
        Destroy(go->Id);
    }
}

void NetworkServerSceneController::OnClientConnected(std::uint8_t clientId) {
    if (!m_server || !m_scene) {
        return;
    }
    if (m_clientData.Contains(clientId)) {
        throw Support::ArgumentException("The client is connected already: " + std::to_string(clientId));
    }
    // The others are brought up to the live scene first, so that the newcomer starts from the same base as they do
    // and the next diff applies to it too.
    m_syncController->SendScene();
    m_syncController->TimeSinceLastSync = 0;
    // This send counts like a regular one; the timestamp lookup relies on one kept scene per send.
    KeepSentScene();
    ++ClientCount;
    m_clientData.Add(clientId, {});

    ConnectEvent connect;
    connect.Timestamp = m_timestamp;
    m_server->SendMessage({.MessageType = SceneMsgType::ConnectEvent}, connect);
    SendFullScene(clientId);
    UpdatePendingLogic();
    // Raised last, so that handlers find the client registered and its full scene already sent.
    ClientConnected.Raise(clientId);
}

void NetworkServerSceneController::SendFullScene(std::uint8_t clientId) {
    const auto message =
        m_server->CreateMessage({.MessageType = SceneMsgType::UpdateSceneEvent, .ClientIds = {{clientId}}});
    auto& writer = message->Writer();
    // Compared with an empty scene, the difference is the whole scene. It is written ahead of the
    // header, and the reader must take the two in that order.
    m_serializer->Serialize(*m_prevScene, *m_emptyScene, writer, nullptr);
    UpdateSceneEvent header;
    header.Timestamp = m_syncController->TimeSinceLastSync;
    header.LastAction = 0;
    header.Serialize(writer);
    writer.Write(std::int32_t{0});
    message->Send();
}

void NetworkServerSceneController::OnClientDisconnected(std::uint8_t clientId) {
    if (!m_server || !m_scene) {
        return;
    }
    --ClientCount;
    // The entry goes before the event is raised, so handlers no longer find the client's data.
    m_clientData.Remove(clientId);
    ClientDisconnected.Raise(clientId);
}

void NetworkServerSceneController::OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) {
    if (!m_scene) {
        return;
    }
    const std::uint8_t sender = data.ClientIds && !data.ClientIds->empty() ? data.ClientIds->front() : 0;
    ClientData* client = m_clientData.Find(sender);
    if (data.MessageType == SceneMsgType::UpdateSceneAckEvent) {
        UpdateSceneAckEvent ack;
        // The acknowledgement is read even when the sender is unknown, and then ignored. The scene
        // becomes null if the timestamp falls outside the kept ones.
        if (m_dropped.Read([&] { ack.Deserialize(reader); }) && client != nullptr) {
            client->LastAckTimestamp = ack.Timestamp;
            client->Scene = GetSceneForTimestamp(ack.Timestamp);
        }
        return;
    }
    NetworkActionPointer action;
    // An action that cannot be read still counts as the sender's next one, as it counted it when it sent it.
    if (!m_dropped.Read([&] { action = m_actions->ReadAction(data.MessageType, reader); })) {
        if (client != nullptr) {
            ++client->LastReceivedAction;
        }
        return;
    }
    // The stretch of time that the kept scenes cover: an interval of 0.1 with a buffer of 5 gives
    // 0.5.
    const float threshold = m_syncController->SyncInterval * static_cast<float>(BufferSize);
    const auto oldScene = client != nullptr ? m_scene : nullptr;
    const float delta = client != nullptr ? m_timestamp - client->LastAckTimestamp : 0;
    NetworkSceneMemento memento(m_scene, oldScene, delta, threshold, sender);
    // Where no action results, or ApplyAction returns false, nothing is counted and the message
    // passes to the registered receiver, if there is one.
    if (action && m_actions->ApplyAction(*action, memento)) {
        // The handler may have let the client go.
        if (ClientData* still = m_clientData.Find(sender)) {
            ++still->LastReceivedAction;
        }
    } else if (m_receiver != nullptr) {
        m_receiver->OnMessageReceived(data, reader);
    }
}

void NetworkServerSceneController::Update(float dt) {
    if (!m_scene || !Running()) {
        return;
    }
    // A clock handed to the constructor is not advanced here; only the controller's own is.
    if (m_ownGameTime) {
        m_ownGameTime->Update(dt);
    }
    m_timestamp += dt;
    UpdateScene(dt);
    if (m_syncController->Update(m_timestamp, dt)) {
        KeepSentScene();
    }
    if (HasMatchFinished) {
        // An existing pause is kept: a false answer does not lift it.
        Paused = HasMatchFinished() || Paused;
    }
}

void NetworkServerSceneController::KeepSentScene() {
    if (BufferSize < 1) {
        return;
    }
    // A deep clone, since the live scene goes on changing. The newest goes in front, so with a
    // buffer of 3 the fourth scene pushes out the oldest.
    m_oldScenes.insert(m_oldScenes.begin(), m_scene->DeepClone());
    if (static_cast<int>(m_oldScenes.size()) > BufferSize) {
        m_oldScenes.resize(BufferSize);
    }
}

// Pending logic is flushed between the steps, so each step sees what the one before it queued. New
// objects are added after the others have been updated, and so get their first Update in the next
// round. Subscribers run before the sync controller, which lets their changes go out with the same
// send.
void NetworkServerSceneController::UpdateScene(float dt) {
    UpdatePendingLogic();
    UpdateObjects(dt);
    LateUpdateObjects(dt);
    UpdatePendingLogic();
    m_scene->Update(dt);
    UpdatePendingLogic();
    AddPendingSceneObjects();
    UpdatePendingLogic();
    OnAfterSceneUpdated.Raise();
}

void NetworkServerSceneController::UpdatePendingLogic() {
    m_scene->UpdatePendingLogic();
    NetworkSceneController::UpdatePendingLogic();
}

void NetworkServerSceneController::AddPendingSceneObjects() {
    // The list is emptied before the walk, so objects made while these are being added land in a
    // fresh list and wait for the next call.
    for (const auto& go : std::exchange(m_pendingSceneObjectAdded, {})) {
        m_scene->AddObject(go);
    }
}

void NetworkServerSceneController::Dispose() {
    // Comes first, because it calls OnDestroy on the objects while the scene still holds them.
    NetworkSceneController::Dispose();
    if (m_scene) {
        // Unhooked before the scene is disposed, so that removals during its teardown do not reach
        // this controller.
        m_scene->OnObjectRemoved.Remove(this, &NetworkServerSceneController::OnObjectRemoved);
        m_scene->Dispose();
    }
    for (const auto& scene : {m_prevScene, m_emptyScene}) {
        if (scene) {
            scene->Dispose();
        }
    }
    for (const auto& scene : m_oldScenes) {
        scene->Dispose();
    }
    m_scene = m_prevScene = m_emptyScene = nullptr;
    m_oldScenes.clear();
    if (m_syncController) {
        m_syncController->Dispose();
        m_syncController = nullptr;
    }
    m_clientData.Clear();
    m_pendingActions.clear();
    m_pendingSceneObjectAdded.clear();
    m_serializer = nullptr;
    // Left until last, when the scenes built on this context have been disposed.
    m_context->Clear();
}

} // namespace Orvane::Multiplayer
