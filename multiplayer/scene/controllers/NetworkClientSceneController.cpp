/*
 * Keeps a client's copy of the replicated scene and predicts the player's own actions on top of
 * it. m_scene holds the state as the server last described it and is the base for the next
 * difference; m_clientScene is the view that gets updated each frame. A scene update is parsed
 * into m_scene, copied over the view, and followed by a replay of the actions the server has not
 * yet acknowledged. Restart must have run before messages or frames have an effect, and Dispose
 * drops both scenes.
 */
#include "multiplayer/scene/controllers/NetworkClientSceneController.h"

#include "multiplayer/scene/messages/SceneMessages.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"

#include <utility>

namespace Orvane::Multiplayer {

NetworkClientSceneController::NetworkClientSceneController(std::shared_ptr<Network::INetworkClient> client,
                                                           std::shared_ptr<NetworkSceneContext> context, bool restart)
    : NetworkSceneController(std::move(context)), m_client(std::move(client)) {
    if (restart) {
        Restart(m_client);
    }
}

void NetworkClientSceneController::Restart(std::shared_ptr<Network::INetworkClient> client) {
    m_client = std::move(client);
    m_stop = false;
    m_willDestroyScene = false;
    UnregisterAllBehaviours();
    if (m_clientScene) {
        // Others may still hold the old view scene, so it is detached first; otherwise its later
        // changes would keep reaching this controller.
        m_clientScene->OnObjectAdded.Remove(this, &NetworkClientSceneController::OnObjectAddedToScene);
        m_clientScene->OnObjectRemoved.Remove(this, &NetworkClientSceneController::OnObjectRemovedFromScene);
    }
    m_clientScene = std::make_shared<NetworkScene>(m_context);
    m_clientScene->AddBehaviours(ViewSceneBehaviours);
    m_scene = m_clientScene->Clone();
    ParseExceptionHandler report;
    if (!HandleException.empty()) {
        // The handlers are copied here, so one added later is heard only after the next Restart.
        report = [handlers = HandleException](const BehaviourParseException& exception) {
            for (const auto& handler : handlers) {
                handler(exception);
            }
        };
    }
    m_parser = std::make_unique<NetworkSceneParser>(m_context, nullptr, std::move(report));
    m_pendingActions.clear();
    m_pendingSceneObjectAdded.clear();
    m_outOfStep = m_rejoinPending = false;
    Init(m_clientScene);
    if (m_client) {
        // Removing first keeps a Restart with the same client from registering this delegate
        // twice.
        m_client->RemoveDelegate(this);
        m_client->AddDelegate(this);
        m_client->RegisterReceiver(this);
    }
    m_clientScene->OnObjectAdded.Add(this, &NetworkClientSceneController::OnObjectAddedToScene);
    m_clientScene->OnObjectRemoved.Add(this, &NetworkClientSceneController::OnObjectRemovedFromScene);
    // Subscribers are dropped on every Restart and have to subscribe again afterwards.
    OnAfterSceneUpdated.Clear();
}

std::shared_ptr<NetworkSceneObject> NetworkClientSceneController::Instantiate(std::uint8_t type,
                                                                              const Transform* transform) {
    auto go = m_context->Pool().Get<NetworkSceneObject>();
    // The counter is raised before use: a FreeObjectId of 5 gives the new object 6. The object is
    // set up now but enters the view scene only in the next AddPendingSceneObjects.
    const int id = ++m_clientScene->FreeObjectId;
    go->Init(m_context, id, false, transform, type, true, 0);
    SetupObject(*go);
    m_pendingSceneObjectAdded.push_back(go);
    return go;
}

void NetworkClientSceneController::ApplyAction(const NetworkActionPointer& action) {
    // Numbers start at 1 after each connection. The number is not sent along with the action, so
    // the server's LastAction matches it only if both sides count the same actions in the same
    // order.
    ++m_lastAppliedAction;
    m_pendingActions[m_lastAppliedAction] = action;
    m_actions->ApplyAction(*action);
    m_actions->SendAction(*action, false);
}

bool NetworkClientSceneController::Equals(const NetworkScene* scene) const {
    if (!m_scene || scene == nullptr) {
        return !m_scene && scene == nullptr;
    }
    return NetworkScene::Compare(*m_scene, *scene);
}

bool NetworkClientSceneController::PredictionEquals(const NetworkScene* scene) const {
    if (!m_clientScene || scene == nullptr) {
        return !m_clientScene && scene == nullptr;
    }
    return NetworkScene::Compare(*m_clientScene, *scene);
}

void NetworkClientSceneController::OnClientConnected() {
    if (!m_clientScene) {
        return;
    }
    // The objects are collected into a list first, because removing them changes the scene they
    // come from.
    std::vector<std::shared_ptr<NetworkSceneObject>> objects;
    m_clientScene->GetObjectEnumerator(objects);
    for (const auto& go : objects) {
        SetupObjectToDestroy(*go);
        m_clientScene->RemoveObject(go);
    }
    m_clientScene->Clear();
    // Both scenes must be empty, since the server's next update is read as a change to m_scene.
    // Clearing m_outOfStep below lets updates be read again after a rejoin.
    m_scene->Clear();
    m_clientScene->UpdatePendingLogic();
    m_lastAppliedAction = 0;
    m_pendingActions.clear();
    m_serverTimestamp = 0;
    m_outOfStep = m_rejoinPending = false;
}

void NetworkClientSceneController::OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) {
    if (m_willDestroyScene || !m_scene) {
        return;
    }
    if (data.MessageType == SceneMsgType::UpdateSceneEvent) {
        if (ReceiveUpdateSceneEvents) {
            ApplySceneUpdate(data, reader);
        }
        return;
    }
    // There is no return after a successful read: the message goes on to ReadAction and perhaps to
    // the receiver, with the reader already past the connect event.
    if (data.MessageType == SceneMsgType::ConnectEvent) {
        ConnectEvent connect;
        if (!m_dropped.Read([&] { connect.Deserialize(reader); })) {
            return;
        }
        m_serverTimestamp = connect.Timestamp;
    }
    NetworkActionPointer action;
    if (!m_dropped.Read([&] { action = m_actions->ReadAction(data.MessageType, reader); })) {
        return;
    }
    // The receiver gets codes without a registered action, and also actions that no handler took.
    // For the latter the reader already stands behind the action.
    if ((!action || !m_actions->ApplyAction(*action)) && m_receiver != nullptr) {
        m_receiver->OnMessageReceived(data, reader);
    }
}

// An update whose scene cannot be read is dropped before the view scene sees any of it. The server sends each update
// as the change since the one before, to every client alike, so the client stops reading them and joins again at its
// next frame, to start over from the whole scene. The actions that follow the scene are read one by one, since a
// receiver of the game's may take some of them as they come; losing them loses nothing of the scene, which carries
// their effects.
void NetworkClientSceneController::ApplySceneUpdate(const Network::NetworkMessageData& data, IO::IReader& reader) {
    if (m_outOfStep) {
        return;
    }
    UpdateSceneEvent header;
    int count = 0;
    // Scene, header and count succeed or fail together. After a failure m_scene can no longer
    // serve as the base for the next difference, hence the two flags.
    if (!m_dropped.Read([&] {
            IO::ParseDiff<std::shared_ptr<NetworkScene>>(*m_parser, m_scene, reader);
            header.Deserialize(reader);
            count = IO::ReadCount(reader);
        })) {
        m_outOfStep = m_rejoinPending = true;
        return;
    }
    m_serverTimestamp = header.Timestamp;
    // The first callback handles objects new to the view, the second those already there. An
    // interpolating object receives the server's transform with its timestamp and moves by itself;
    // others take the transform at once.
    m_clientScene->Copy(
        *m_scene,
        [](NetworkSceneObject& src, NetworkSceneObject& clone) {
            if (const auto interpolate = clone.Behaviours()->Get<INetworkInterpolate>()) {
                interpolate->OnNewObject(src.Transform);
            }
        },
        [this](NetworkSceneObject& src, NetworkSceneObject& dst) {
            if (const auto interpolate = dst.Behaviours()->Get<INetworkInterpolate>()) {
                interpolate->OnServerTransform(src.Transform, m_serverTimestamp);
            } else {
                dst.Transform = src.Transform;
            }
        });
    UpdatePendingLogic();
    // The copy has just overwritten the view with server state, so the unacknowledged actions are
    // applied again before ServerUpdated tells listeners.
    OnActionFromServer(header.LastAction);
    ServerUpdated.Raise();

    for (int i = 0; i < count && m_actions; ++i) {
        Network::NetworkMessageData header{.ClientIds = data.ClientIds};
        NetworkActionPointer action;
        // The list carries no lengths, so nothing after an action that cannot be read can be either.
        if (!m_dropped.Read([&] {
                header.MessageType = reader.ReadByte();
                action = m_actions->ReadAction(header.MessageType, reader);
            })) {
            return;
        }
        // For a code without a registered action, only the receiver can know how many bytes belong
        // to it, and it must read exactly those for the next code to be found. Without a receiver
        // the rest of the list is given up.
        if (!action || !m_actions->ApplyAction(*action)) {
            if (m_receiver == nullptr) {
                return;
            }
            m_receiver->OnMessageReceived(header, reader);
        }
    }
}

void NetworkClientSceneController::OnActionFromServer(int lastServerAction) {
    if (lastServerAction >= 0) {
        // Erases downwards until a number is missing. With 3, 4, 5 and 6 pending and 5
        // acknowledged, it removes 5, 4 and 3, stops at 2, and leaves 6 to be replayed.
        for (int number = lastServerAction; m_pendingActions.erase(number) > 0; --number) {
        }
    }
    // Iterates over a copy, since a handler may call ApplyAction and so change the pending map.
    for (const auto& [number, action] : std::map(m_pendingActions)) {
        if (m_actions) {
            m_actions->ApplyAction(*action);
        }
    }
    // A negative number acknowledges nothing in particular: all pending actions are replayed this
    // once and then forgotten.
    if (lastServerAction < 0) {
        m_pendingActions.clear();
    }
}

void NetworkClientSceneController::AddPendingSceneObjects() {
    // The list is emptied before the loop, so an object instantiated while another is being added
    // waits for the next call.
    for (const auto& go : std::exchange(m_pendingSceneObjectAdded, {})) {
        m_clientScene->AddObject(go);
    }
}

void NetworkClientSceneController::OnObjectAddedToScene(NetworkSceneObject& go) {
    if (!go.Local) {
        SetupObject(go);
    }
}

void NetworkClientSceneController::OnObjectRemovedFromScene(NetworkSceneObject& go) {
    go.OnDestroy();
}

void NetworkClientSceneController::Update(float dt) {
    if (!m_scene || m_stop) {
        return;
    }
    // The flag is cleared before rejoining, so one dropped update causes one attempt. m_outOfStep
    // stays set until OnClientConnected.
    if (std::exchange(m_rejoinPending, false)) {
        Rejoin();
    }
    OnAfterSceneUpdated.Raise();
    // Waiting objects are added and pending logic settled before the updates, so that new objects
    // take part in this frame. The later UpdatePendingLogic calls settle what the updates
    // themselves changed.
    AddPendingSceneObjects();
    UpdatePendingLogic();
    UpdateObjects(dt);
    LateUpdateObjects(dt);
    UpdatePendingLogic();
    m_clientScene->Update(dt);
    UpdatePendingLogic();
}

// Done in a frame of its own rather than where the update was dropped, since leaving from inside the transport's
// callback would end the connection under the transport's feet.
void NetworkClientSceneController::Rejoin() {
    if (!m_client) {
        return;
    }
    m_client->Disconnect();
    m_client->Connect();
}

void NetworkClientSceneController::UpdatePendingLogic() {
    if (m_clientScene) {
        m_clientScene->UpdatePendingLogic();
    }
    NetworkSceneController::UpdatePendingLogic();
}

void NetworkClientSceneController::Dispose() {
    NetworkSceneController::Dispose();
    m_stop = true;
    m_willDestroyScene = true;
    // The braced list holds its own shared pointers, so both scenes stay alive throughout the
    // loop.
    for (const auto& scene : {m_clientScene, m_scene}) {
        if (scene) {
            scene->Dispose();
        }
    }
    // A null m_scene makes later Update and OnMessageReceived calls return early.
    m_clientScene = m_scene = nullptr;
    m_receiver = nullptr;
    m_client = nullptr;
    m_parser = nullptr;
    ServerUpdated.Clear();
    m_pendingActions.clear();
    m_pendingSceneObjectAdded.clear();
    m_context->Clear();
}

} // namespace Orvane::Multiplayer
