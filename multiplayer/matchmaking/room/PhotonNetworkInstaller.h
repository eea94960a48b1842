#pragma once

#include "framework/core/dependency/Installer.h"
#include "multiplayer/matchmaking/room/PhotonNetworkClient.h"
#include "multiplayer/matchmaking/room/PhotonNetworkServer.h"
#include "multiplayer/network/BaseNetworkFactories.h"

namespace Host {
class Transform;
}

namespace Orvane::Network {

/// What the room transport's installer holds.
struct PhotonNetworkSettingsData {
    /// Shared by every endpoint that the factories add.
    std::shared_ptr<PhotonNetworkConfig> Config = std::make_shared<PhotonNetworkConfig>();

    void Describe(Host::Fields& fields);
};

/// Finds the room client on the service's object, or adds one there with the installer's configuration.
class PhotonNetworkClientFactory : public BaseNetworkClientFactory<PhotonNetworkClient> {
public:
    PhotonNetworkClientFactory(const PhotonNetworkSettingsData& settings, Host::Transform& transform,
                               std::shared_ptr<IRoomClient> room, ClientDelegates delegates = std::nullopt);

protected:
    std::shared_ptr<PhotonNetworkClient> DoCreate() override;

private:
    std::shared_ptr<PhotonNetworkConfig> m_config;
    Host::Ref<Host::Transform> m_transform;
    std::shared_ptr<IRoomClient> m_room;
};

/// The same for the room server.
class PhotonNetworkServerFactory : public BaseNetworkServerFactory<PhotonNetworkServer> {
public:
    PhotonNetworkServerFactory(const PhotonNetworkSettingsData& settings, Host::Transform& transform,
                               std::shared_ptr<IRoomClient> room, ServerDelegates delegates = std::nullopt);

protected:
    std::shared_ptr<PhotonNetworkServer> DoCreate() override;

private:
    std::shared_ptr<PhotonNetworkConfig> m_config;
    Host::Ref<Host::Transform> m_transform;
    std::shared_ptr<IRoomClient> m_room;
};

/// Binds the room transport's factories and its configuration. The room client itself is bound by whoever brings the
/// service's library.
class PhotonNetworkInstaller : public Dependency::SubInstaller {
public:
    using SettingsData = PhotonNetworkSettingsData;

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::Network
