#pragma once

#include "framework/core/dependency/IResolutionContainer.h"
#include "framework/core/dependency/Installer.h"
#include "multiplayer/scene/model/NetworkSceneObject.h"

#include <string>
#include <vector>

namespace Host {
class Fields;
class TypeRegistry;
} // namespace Host

namespace Orvane::Multiplayer {

class HostNetworkClientSceneController;
class NetworkSceneContext;
class NetworkServerSceneController;

/// Binds scene replication: the server and client scene controllers, built on the transport's factories, and their
/// shared context. Scene behaviours bound under "Server" and "Client" go to the matching controller's scene.
class MultiplayerInstaller : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        std::string MultiplayerParentTag = "MultiplayerParent";
        /// Old scenes that the server keeps for lag compensation.
        int ServerBufferSize = 0;
        std::vector<SyncGroupSettings> SyncGroupsSettings = {{0.3f}, {0.1f}, {0.05f}};

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Describe(Host::Fields& fields) override;

private:
    std::shared_ptr<NetworkServerSceneController>
    CreateServerSceneController(Dependency::IResolutionContainer& resolver);
    void SetupServerSceneController(Dependency::IResolutionContainer& resolver,
                                    NetworkServerSceneController& controller);
    std::shared_ptr<HostNetworkClientSceneController>
    CreateClientSceneController(Dependency::IResolutionContainer& resolver);
    void SetupClientSceneController(Dependency::IResolutionContainer& resolver,
                                    HostNetworkClientSceneController& controller);
    std::shared_ptr<NetworkSceneContext> CreateContext();
};

void RegisterMultiplayerSceneTypes(Host::TypeRegistry& types);

} // namespace Orvane::Multiplayer
