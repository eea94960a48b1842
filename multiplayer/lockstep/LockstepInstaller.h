#pragma once

#include "framework/core/dependency/Installer.h"
#include "multiplayer/lockstep/LockstepConfig.h"

#include <optional>

namespace Orvane::Lockstep {

/// Binds the lockstep stack: its three configurations, the client, the command registry, the replay, the network
/// client and the match server. The transport and the matchmaking link come from their own installers.
class LockstepInstaller : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        /// Each left out stands for the defaults.
        std::optional<LockstepConfig> Config;
        std::optional<LockstepServerConfig> ServerConfig;
        std::optional<LockstepClientConfig> ClientConfig;
        /// Registers the bound client with the match server as its local player.
        bool RunLocalServerClient = true;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;

    void Describe(Host::Fields& fields) override;
};

} // namespace Orvane::Lockstep
