#pragma once

#include "framework/core/dependency/Installer.h"

#include <optional>
#include <string>

namespace Orvane::Network {

/// Where clients of the engine's networking layer connect, and the port its server listens on.
struct HostNetNetworkConfig {
    std::string ServerAddress = "localhost";
    int ServerPort = 8888;

    void Describe(Host::Fields& fields);
};

/// Binds the transport over the engine's networking layer.
class HostNetNetworkInstaller : public Dependency::SubInstaller {
public:
    using HostNetNetworkConfig = Network::HostNetNetworkConfig;

    struct SettingsData {
        /// The defaults while absent.
        std::optional<HostNetNetworkConfig> Config;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::Network
