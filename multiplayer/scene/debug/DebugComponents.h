#pragma once

#include "host/Math.h"
#include "host/scene/Component.h"
#include "multiplayer/pathfinding/tools/PathfindingDebugger.h"
#include "multiplayer/physics/util/IDebugDrawer.h"
#include "multiplayer/scene/model/Behaviours.h"
#include "multiplayer/scene/model/Transform.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace Orvane::Network {
class INetworkClient;
class INetworkServer;
} // namespace Orvane::Network

namespace Orvane::Multiplayer {

class NetworkClientSceneController;
class NetworkServerSceneController;
class HostNetworkClientDebugBehaviour;

/// A behaviour that can draw debug shapes of its own.
class IHostDebugBehaviour : public virtual Support::Object {
public:
    virtual void OnDebugDraw() = 0;
};

/// Put on a client object's view: two inactive markers follow the object's client and server transforms, and the
/// debug pass draws the object's debug behaviours on both sides.
class HostDebugSceneBehaviour : public Host::Component {
public:
    std::weak_ptr<HostNetworkClientDebugBehaviour> NetworkBehaviour;

    /// The marker of each side, while this component shows an object with a controller of that side.
    [[nodiscard]] Host::Transform* ClientTransform() const;
    [[nodiscard]] Host::Transform* ServerTransform() const;
    [[nodiscard]] Host::SceneObject* ClientMarker() const { return m_clientObject.Get(); }
    [[nodiscard]] Host::SceneObject* ServerMarker() const { return m_serverObject.Get(); }

    void Start() override;
    void Update() override;
    /// Debug lines last one frame here, so the debug pass runs in every frame, once the markers have moved.
    void LateUpdate() override { DrawDebug(); }
    void OnDestroy() override;
    /// Draws the debug behaviours of the client object and then of its server twin.
    void DrawDebug();

    static void UpdateHostTransform(const Transform& t, Host::Transform& e);

private:
    void DrawBehaviours(const NetworkSceneObject* go);

    std::vector<std::shared_ptr<IHostDebugBehaviour>> m_behaviours;
    Support::Ref<Host::SceneObject> m_clientObject;
    Support::Ref<Host::SceneObject> m_serverObject;
};

/// Links a client object to both controllers, and so to its twin on the server in the same process.
class HostNetworkClientDebugBehaviour : public NetworkBehaviour {
public:
    std::weak_ptr<NetworkClientSceneController> Client;
    std::weak_ptr<NetworkServerSceneController> Server;

    HostNetworkClientDebugBehaviour& Init(std::weak_ptr<NetworkClientSceneController> client,
                                          std::weak_ptr<NetworkServerSceneController> server);
    [[nodiscard]] std::shared_ptr<NetworkSceneObject> ClientObject() const { return SceneObject(); }
    [[nodiscard]] std::shared_ptr<NetworkSceneObject> ServerObject() const;

    /// Attaches the markers to the object's view, when it has one.
    void OnStart() override;
    std::shared_ptr<INetworkBehaviour> Clone() override;
};

/// Holds both controllers for inspection.
class HostDebugSceneSceneBehaviour : public Host::Component {
public:
    std::weak_ptr<NetworkClientSceneController> Client;
    std::weak_ptr<NetworkServerSceneController> Server;

    [[nodiscard]] std::shared_ptr<NetworkScene> ClientScene() const;
    [[nodiscard]] std::shared_ptr<NetworkScene> ServerScene() const;
};

/// Draws bodies as engine debug lines, for one frame, in its colour.
class BaseHostDebugNetworkRigidBody : public Rigid::IDebugDrawer {
public:
    Host::Color Color{1, 1, 1, 1};

    void DrawLine(const RVector& start, const RVector& end) override;
    void DrawPoint(const RVector&) override {}
    void DrawTriangle(const RVector& a, const RVector& b, const RVector& c) override;
};

/// Draws, in green, the body of the client object's server twin as the server held it at the client's time.
class HostDebugNetworkClientRigidBody : public NetworkBehaviour,
                                        public BaseHostDebugNetworkRigidBody,
                                        public IHostDebugBehaviour {
public:
    /// Both are required.
    HostDebugNetworkClientRigidBody& Init(std::shared_ptr<NetworkServerSceneController> server,
                                          std::shared_ptr<NetworkClientSceneController> client);
    void OnDebugDraw() override;
    std::shared_ptr<INetworkBehaviour> Clone() override;

private:
    std::weak_ptr<NetworkServerSceneController> m_server;
    std::weak_ptr<NetworkClientSceneController> m_client;
};

/// Draws, in red, the body of a server object as it is now.
class HostDebugNetworkServerRigidBody : public NetworkBehaviour,
                                        public BaseHostDebugNetworkRigidBody,
                                        public IHostDebugBehaviour {
public:
    HostDebugNetworkServerRigidBody() { Color = {1, 0, 0, 1}; }
    void OnDebugDraw() override;
    std::shared_ptr<INetworkBehaviour> Clone() override;
};

/// Draws a body when it is in its world; one never woken has nothing to draw.
void DrawBody(const NetworkSceneObject& go, Rigid::IDebugDrawer& drawer);

/// Shows, for a server and a client in one process, every client object's server twin and both sides' bodies, and
/// draws the navigation mesh it is given.
class HostNetworkDebugDrawBehaviour : public NetworkSceneBehaviour {
public:
    static inline const std::type_index HostDebugNetworkClientRigidBodyType = typeid(HostDebugNetworkClientRigidBody);

    [[nodiscard]] bool IsServerEnabled() const;
    void SetNavMesh(std::shared_ptr<const Navigation::TiledNavMesh> navMesh) { m_navMesh = std::move(navMesh); }

    /// Nothing without a server in this process.
    void OnStart() override;
    void OnInstantiateObject(NetworkSceneObject& go) override;

private:
    // The controllers hold this behaviour in their scenes, so it holds them weakly.
    std::weak_ptr<NetworkClientSceneController> m_clientController;
    std::weak_ptr<NetworkServerSceneController> m_serverController;
    Support::Ref<Host::SceneObject> m_multiObject;
    Support::Ref<Pathfinding::NavMeshDebugDrawer> m_navMeshDebugDrawer;
    std::shared_ptr<const Navigation::TiledNavMesh> m_navMesh;
};

/// Starts an in-process server and client, and lets every client object show its server twin.
class MultiplayerTestSceneBehaviour : public NetworkSceneBehaviour {
public:
    bool CreateServer = true;

    void OnStart() override;
    void OnInstantiateObject(NetworkSceneObject& go) override;
    void OnDestroy() override;

private:
    std::shared_ptr<Network::INetworkServer> m_server;
    std::shared_ptr<Network::INetworkClient> m_client;
    std::weak_ptr<NetworkClientSceneController> m_clientController;
    std::weak_ptr<NetworkServerSceneController> m_serverController;
};

} // namespace Orvane::Multiplayer
