/*
 * Draws debug views of a client and a server that run in one process. Scene behaviours resolve
 * both controllers and register a link behaviour with the client, whose clones tie each client
 * object to the server object with the same id. When a clone starts, it puts a component on the
 * object's view that moves two markers and calls OnDebugDraw on the debug behaviours of both
 * sides. The rigid body behaviours answer by drawing their bodies through DrawLine. Components and
 * behaviours hold the controllers weakly, so they lock them before each use.
 */
#include "multiplayer/scene/debug/DebugComponents.h"

#include "framework/core/dependency/Services.h"
#include "host/render/DebugDraw.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"
#include "multiplayer/physics/PhysicsModelExtensions.h"
#include "multiplayer/scene/controllers/NetworkServerSceneController.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/physics/NetworkRigidBody.h"
#include "multiplayer/scene/views/HostViews.h"

namespace Orvane::Multiplayer {

using Physics::PhysicsModelExtensions::ToHost;

namespace {

// Takes the instance from the pool of the owner's context when there is one and from the heap
// otherwise, so a behaviour without an owner can still be cloned.
template <class K>
std::shared_ptr<K> FromOwnersPool(const std::shared_ptr<NetworkSceneObject>& owner) {
    return owner && owner->Context() ? owner->Context()->Pool().Get<K>() : std::make_shared<K>();
}

Host::SceneObject& Marker(const char* name, Host::Transform& parent) {
    auto& marker = Host::SceneObject::Create(name, &parent);
    marker.SetActive(false);
    return marker;
}

} // namespace

void HostDebugSceneBehaviour::Start() {
    m_clientObject = &Marker("Client", Owner().GetTransform());
    m_serverObject = &Marker("Server", Owner().GetTransform());
}

// Null unless the link behaviour, its client controller and the marker all exist. The client
// object itself is not checked, so a result does not prove that the object is still there.
Host::Transform* HostDebugSceneBehaviour::ClientTransform() const {
    const auto behaviour = NetworkBehaviour.lock();
    return behaviour && behaviour->Client.lock() && m_clientObject ? &m_clientObject->GetTransform() : nullptr;
}

Host::Transform* HostDebugSceneBehaviour::ServerTransform() const {
    const auto behaviour = NetworkBehaviour.lock();
    return behaviour && behaviour->Server.lock() && m_serverObject ? &m_serverObject->GetTransform() : nullptr;
}

// Each side is handled on its own. If the server has no object with this id, its marker stays at
// the last pose while the client marker goes on moving.
void HostDebugSceneBehaviour::Update() {
    const auto behaviour = NetworkBehaviour.lock();
    if (!behaviour) {
        return;
    }
    if (const auto client = behaviour->ClientObject(); client && m_clientObject) {
        UpdateHostTransform(client->Transform, m_clientObject->GetTransform());
    }
    if (const auto server = behaviour->ServerObject(); server && m_serverObject) {
        UpdateHostTransform(server->Transform, m_serverObject->GetTransform());
    }
}

void HostDebugSceneBehaviour::OnDestroy() {
    // An entry is null when Start has not run, as the markers are created there.
    for (auto* marker : {m_clientObject.Get(), m_serverObject.Get()}) {
        if (marker != nullptr) {
            Host::GetWorld().DestroyNow(*marker);
        }
    }
}

void HostDebugSceneBehaviour::DrawDebug() {
    const auto behaviour = NetworkBehaviour.lock();
    if (!behaviour) {
        return;
    }
    DrawBehaviours(behaviour->ClientObject().get());
    DrawBehaviours(behaviour->ServerObject().get());
}

// Null is a normal argument, because a client object may have no server twin; nothing is drawn for
// it.
void HostDebugSceneBehaviour::DrawBehaviours(const NetworkSceneObject* go) {
    if (go == nullptr || !go->Behaviours()) {
        return;
    }
    NetworkBehaviourExtensions::GetBehaviours(*go, m_behaviours);
    for (const auto& behaviour : m_behaviours) {
        behaviour->OnDebugDraw();
    }
}

void HostDebugSceneBehaviour::UpdateHostTransform(const Transform& t, Host::Transform& e) {
    e.SetPosition(ToHost(t.Position));
    e.SetRotation(ToHost(t.Rotation));
    e.SetLocalScale(ToHost(t.Scale));
}

HostNetworkClientDebugBehaviour&
HostNetworkClientDebugBehaviour::Init(std::weak_ptr<NetworkClientSceneController> client,
                                      std::weak_ptr<NetworkServerSceneController> server) {
    Client = std::move(client);
    Server = std::move(server);
    return *this;
}

// The twin is found by id alone, so this relies on both sides using the same id for the same
// object. It is looked up on each call rather than stored, so a twin that appears later is found
// and one that is gone yields null.
std::shared_ptr<NetworkSceneObject> HostNetworkClientDebugBehaviour::ServerObject() const {
    const auto server = Server.lock();
    const auto owner = SceneObject();
    return server && owner ? server->FindObject(owner->Id) : nullptr;
}

void HostNetworkClientDebugBehaviour::OnStart() {
    const auto owner = SceneObject();
    const auto viewBehaviour = owner ? owner->Behaviours()->Get<HostViewBehaviour>() : nullptr;
    Host::SceneObject* view = viewBehaviour ? viewBehaviour->GetOrInstantiateView() : nullptr;
    if (view == nullptr) {
        return;
    }
    // A component already on the view is reused and pointed at this behaviour, so the view does
    // not get a second pair of markers. The component's pointer is weak and does not prolong this
    // behaviour's life.
    view->GetOrAddComponent<HostDebugSceneBehaviour>().NetworkBehaviour =
        std::dynamic_pointer_cast<HostNetworkClientDebugBehaviour>(shared_from_this());
}

// Both links are passed on as they are, even an empty server link, with which the clone's
// ServerObject yields null.
std::shared_ptr<INetworkBehaviour> HostNetworkClientDebugBehaviour::Clone() {
    auto clone = FromOwnersPool<HostNetworkClientDebugBehaviour>(SceneObject());
    clone->Init(Client, Server);
    return clone;
}

std::shared_ptr<NetworkScene> HostDebugSceneSceneBehaviour::ClientScene() const {
    const auto client = Client.lock();
    return client ? client->Scene() : nullptr;
}

std::shared_ptr<NetworkScene> HostDebugSceneSceneBehaviour::ServerScene() const {
    const auto server = Server.lock();
    return server ? server->Scene() : nullptr;
}

void BaseHostDebugNetworkRigidBody::DrawLine(const RVector& start, const RVector& end) {
    Host::GetDebugDraw().DrawLine(ToHost(start), ToHost(end), Color);
}

void BaseHostDebugNetworkRigidBody::DrawTriangle(const RVector& a, const RVector& b, const RVector& c) {
    DrawLine(a, b);
    DrawLine(b, c);
    DrawLine(c, a);
}

void DrawBody(const NetworkSceneObject& go, Rigid::IDebugDrawer& drawer) {
    const auto body = go.Behaviours() ? go.Behaviours()->Get<NetworkRigidBody>() : nullptr;
    if (!body || !body->GetRigidBody()) {
        return;
    }
    // Switched on at each draw, so no caller has to prepare the body, which may belong to a kept
    // copy of the scene.
    body->SetEnableDebugDraw(true);
    body->DebugDraw(drawer);
}

HostDebugNetworkClientRigidBody&
HostDebugNetworkClientRigidBody::Init(std::shared_ptr<NetworkServerSceneController> server,
                                      std::shared_ptr<NetworkClientSceneController> client) {
    // Null is rejected here because the members are weak pointers: an empty one would later look
    // just like a controller that has gone, and OnDebugDraw would silently draw nothing.
    if (!server) {
        throw Support::ArgumentNullException("server");
    }
    if (!client) {
        throw Support::ArgumentNullException("client");
    }
    Color = {0, 1, 0, 1};
    m_server = server;
    m_client = client;
    return *this;
}

void HostDebugNetworkClientRigidBody::OnDebugDraw() {
    const auto server = m_server.lock();
    const auto client = m_client.lock();
    const auto owner = SceneObject();
    if (!server || !client || !owner) {
        return;
    }
    // With a ring of old scenes, this picks the copy nearest to the server time that the client
    // reports, so the lines can differ from the live server object. With the default BufferSize of
    // 0 there is no ring and the live scene is used. The object may be absent from the chosen
    // scene, and then nothing is drawn.
    const auto scene = server->GetSceneForTimestamp(client->ServerTimestamp());
    if (const auto twin = scene ? scene->FindObject(owner->Id) : nullptr) {
        DrawBody(*twin, *this);
    }
}

std::shared_ptr<INetworkBehaviour> HostDebugNetworkClientRigidBody::Clone() {
    auto clone = FromOwnersPool<HostDebugNetworkClientRigidBody>(SceneObject());
    // The weak pointers are copied directly, as Init needs live controllers and would throw once
    // one of them has gone.
    clone->m_server = m_server;
    clone->m_client = m_client;
    clone->Color = Color;
    return clone;
}

void HostDebugNetworkServerRigidBody::OnDebugDraw() {
    if (const auto owner = SceneObject()) {
        DrawBody(*owner, *this);
    }
}

std::shared_ptr<INetworkBehaviour> HostDebugNetworkServerRigidBody::Clone() {
    return FromOwnersPool<HostDebugNetworkServerRigidBody>(SceneObject());
}

namespace {

// The client object gets a body of its own that draws its server twin's, when the twin has one.
void AddClientDebugBody(NetworkSceneObject& go, const std::shared_ptr<NetworkServerSceneController>& server,
                        const std::shared_ptr<NetworkClientSceneController>& client) {
    // The twin must already exist with its rigid body at this moment. The check runs once per
    // instantiated object, so a body that the twin gets later adds no drawing here.
    const auto twin = server->FindObject(go.Id);
    if (twin && twin->Behaviours()->Get<NetworkRigidBody>()) {
        auto body = std::make_shared<HostDebugNetworkClientRigidBody>();
        body->Init(server, client);
        go.AddBehaviour(body, HostNetworkDebugDrawBehaviour::HostDebugNetworkClientRigidBodyType);
    }
}

// Every client object gets a clone, linking it to both controllers.
void RegisterClientDebugBehaviour(const std::shared_ptr<NetworkClientSceneController>& client,
                                  const std::shared_ptr<NetworkServerSceneController>& server) {
    // The server may be null: MultiplayerTestSceneBehaviour passes none when CreateServer is
    // false, and the links then cover the client side only.
    auto templateObject = std::make_shared<NetworkSceneObject>();
    templateObject->SetContext(client->Context());
    auto debug = std::make_shared<HostNetworkClientDebugBehaviour>();
    debug->Init(client, server);
    client->RegisterBehaviour(*templateObject, debug);
}

} // namespace

bool HostNetworkDebugDrawBehaviour::IsServerEnabled() const {
    const auto server = m_serverController.lock();
    return server && server->Scene();
}

void HostNetworkDebugDrawBehaviour::OnStart() {
    using Dependency::Services;
    const auto client = Services::Resolve<NetworkClientSceneController>();
    const auto server = Services::Resolve<NetworkServerSceneController>();
    m_clientController = client;
    m_serverController = server;
    // Both weak members are set before this test because IsServerEnabled reads m_serverController.
    // Returning here registers nothing and adds no components.
    if (!IsServerEnabled() || !client) {
        return;
    }
    m_multiObject = Host::GetWorld().Find("Multiplayer");
    if (!m_multiObject) {
        m_multiObject = &Host::SceneObject::Create("Multiplayer");
        Host::GetWorld().MakePersistent(*m_multiObject);
    }
    // The check keeps the client's scene from holding a second behaviour of this type. A
    // shared_ptr must already own this object, or shared_from_this fails.
    if (const auto scene = client->Scene(); scene && !scene->GetBehaviour<HostNetworkDebugDrawBehaviour>()) {
        scene->AddBehaviour(std::dynamic_pointer_cast<INetworkSceneBehaviour>(shared_from_this()));
    }
    RegisterClientDebugBehaviour(client, server);
    m_multiObject->AddComponent<HostDebugSceneBehaviour>();
    auto& inspector = m_multiObject->AddComponent<HostDebugSceneSceneBehaviour>();
    inspector.Client = client;
    inspector.Server = server;
    auto& drawer = m_multiObject->AddComponent<Pathfinding::NavMeshDebugDrawer>();
    // SetNavMesh only stores the mesh, so it has to be called before this point for the drawer to
    // receive it.
    drawer.SetNavMesh(m_navMesh);
    m_navMeshDebugDrawer = &drawer;
}

void HostNetworkDebugDrawBehaviour::OnInstantiateObject(NetworkSceneObject& go) {
    const auto server = m_serverController.lock();
    const auto client = m_clientController.lock();
    if (server && server->Scene() && client) {
        AddClientDebugBody(go, server, client);
    }
}

void MultiplayerTestSceneBehaviour::OnStart() {
    using Dependency::Services;
    // An unregistered factory is tolerated: that side's transport is not created, and the rest of
    // the setup still runs.
    if (const auto factory = Services::Resolve<Network::INetworkClientFactory>()) {
        m_client = factory->Create();
    }
    const auto client = Services::Resolve<NetworkClientSceneController>();
    std::shared_ptr<NetworkServerSceneController> server;
    if (CreateServer) {
        if (const auto factory = Services::Resolve<Network::INetworkServerFactory>()) {
            m_server = factory->Create();
        }
        // Resolved only when CreateServer is set. Otherwise the server stays null, and
        // OnInstantiateObject adds no debug bodies.
        server = Services::Resolve<NetworkServerSceneController>();
    }
    m_clientController = client;
    m_serverController = server;
    if (client) {
        RegisterClientDebugBehaviour(client, server);
    }
    // An inspector already in the world is reused and pointed at the current controllers, so
    // starting again does not pile up objects.
    auto* inspector = Host::GetWorld().FindFirst<HostDebugSceneSceneBehaviour>();
    if (inspector == nullptr) {
        inspector =
            &Host::SceneObject::Create("HostDebugSceneSceneBehaviour").AddComponent<HostDebugSceneSceneBehaviour>();
    }
    inspector->Client = client;
    inspector->Server = server;
    // Networking begins last, so the link behaviour is registered before connecting can bring in
    // any objects. The server starts before the client connects, so that the client has something
    // to reach.
    if (m_server) {
        m_server->Start();
    }
    if (m_client) {
        m_client->Connect();
    }
}

void MultiplayerTestSceneBehaviour::OnInstantiateObject(NetworkSceneObject& go) {
    const auto server = m_serverController.lock();
    const auto client = m_clientController.lock();
    if (server && client) {
        AddClientDebugBody(go, server, client);
    }
}

void MultiplayerTestSceneBehaviour::OnDestroy() {
    const auto client = m_clientController.lock();
    // The controller or its scene may already be gone, and then there is nothing to detach from.
    if (client && client->Scene()) {
        NetworkBehaviourExtensions::RemoveBehaviour(*client->Scene(), this);
    }
}

} // namespace Orvane::Multiplayer
