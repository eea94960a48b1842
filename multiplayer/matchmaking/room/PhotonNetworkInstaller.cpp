/*
 * Registers the room transport's client and server factories with the dependency container, and
 * lets each factory put its endpoint on a scene object. A factory is built from the installer's
 * settings, the resolved transform, the room client and the bound delegates. Its DoCreate then
 * goes through FindOrAdd, which reuses an endpoint already on the object or adds a new one. Both
 * factories hold the same configuration object, so a change made to it is seen through either.
 */
#include "multiplayer/matchmaking/room/PhotonNetworkInstaller.h"

#include "framework/core/dependency/IResolutionContainer.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"

namespace Orvane::Network {

namespace {

// Looks on the transform's owner first, so repeated calls for one object give back the same
// endpoint instead of adding a second.
template <class Endpoint>
std::shared_ptr<Endpoint> FindOrAdd(Host::Transform* transform, const std::shared_ptr<PhotonNetworkConfig>& config,
                                    const std::shared_ptr<IRoomClient>& room) {
    // The factories keep a Host::Ref to the transform, not the transform itself, so what Get
    // returns is checked at each creation.
    if (transform == nullptr) {
        throw Support::InvalidOperationException("The room transport needs an object to live on.");
    }
    Host::SceneObject& object = transform->Owner();
    if (Endpoint* found = object.GetComponent<Endpoint>()) {
        // An endpoint found here keeps its own configuration and any room client it already has;
        // the config argument is used for added endpoints alone.
        if (!found->RoomClient()) {
            found->SetRoomClient(room);
        }
        return Support::Shared(found);
    }
    // The callback hands over both the configuration and the room client, so the endpoint has them
    // by the time it is returned.
    Endpoint& added = object.AddComponent<Endpoint>([&](Endpoint& endpoint) {
        endpoint.Init(config);
        endpoint.SetRoomClient(room);
    });
    return Support::Shared(&added);
}

template <class Delegate>
std::vector<std::shared_ptr<Delegate>> BoundDelegates(Dependency::IResolutionContainer& container) {
    return container.ResolveList<Delegate>();
}

} // namespace

void PhotonNetworkSettingsData::Describe(Host::Fields& fields) {
    fields("config", Config);
}

PhotonNetworkClientFactory::PhotonNetworkClientFactory(const PhotonNetworkSettingsData& settings,
                                                       Host::Transform& transform, std::shared_ptr<IRoomClient> room,
                                                       ClientDelegates delegates)
    : BaseNetworkClientFactory(std::move(delegates)), m_config(settings.Config), m_transform(transform),
      m_room(std::move(room)) {}

std::shared_ptr<PhotonNetworkClient> PhotonNetworkClientFactory::DoCreate() {
    return FindOrAdd<PhotonNetworkClient>(m_transform.Get(), m_config, m_room);
}

PhotonNetworkServerFactory::PhotonNetworkServerFactory(const PhotonNetworkSettingsData& settings,
                                                       Host::Transform& transform, std::shared_ptr<IRoomClient> room,
                                                       ServerDelegates delegates)
    : BaseNetworkServerFactory(std::move(delegates)), m_config(settings.Config), m_transform(transform),
      m_room(std::move(room)) {}

std::shared_ptr<PhotonNetworkServer> PhotonNetworkServerFactory::DoCreate() {
    return FindOrAdd<PhotonNetworkServer>(m_transform.Get(), m_config, m_room);
}

void PhotonNetworkInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // The lambda captures this and reads Settings when it runs, so the installer has to outlive
    // any resolution that calls it. The same holds for the client factory below.
    container.Bind<PhotonNetworkServerFactory>().ToMethod([this](Dependency::IResolutionContainer& resolver) {
        return std::make_shared<PhotonNetworkServerFactory>(Settings, *resolver.Resolve<Host::Transform>(),
                                                            resolver.Resolve<IRoomClient>(),
                                                            BoundDelegates<INetworkServerDelegate>(resolver));
    });
    // The interface is a lookup of the concrete binding, so both names lead to the one
    // construction method above.
    container.Bind<INetworkServerFactory>().ToLookup<PhotonNetworkServerFactory>();
    container.Bind<PhotonNetworkClientFactory>().ToMethod([this](Dependency::IResolutionContainer& resolver) {
        return std::make_shared<PhotonNetworkClientFactory>(Settings, *resolver.Resolve<Host::Transform>(),
                                                            resolver.Resolve<IRoomClient>(),
                                                            BoundDelegates<INetworkClientDelegate>(resolver));
    });
    container.Bind<INetworkClientFactory>().ToLookup<PhotonNetworkClientFactory>();
    // Passes the pointer held at install time, while the factory methods read Settings.Config
    // later. Replacing the pointer after installation would split the two; editing the object it
    // points to does not.
    container.Bind<PhotonNetworkConfig>().ToInstance(Settings.Config);
}

} // namespace Orvane::Network
