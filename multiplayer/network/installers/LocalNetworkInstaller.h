#pragma once

#include "framework/core/dependency/Installer.h"

#include <optional>

namespace Orvane::Network {

/// One direction's delay, in seconds: the mean and the half-width of the uniform spread around it.
struct LocalNetworkDelaySettings {
    float Average = 0;
    float Variance = 0;

    void Describe(Host::Fields& fields);
};

/// The delays of an endpoint's two directions; an absent one is none.
struct LocalNetworkEndpointSettings {
    std::optional<LocalNetworkDelaySettings> EmissionDelay;
    std::optional<LocalNetworkDelaySettings> ReceptionDelay;

    void Describe(Host::Fields& fields);
};

/// Binds the in-process network, always behind the simulated network conditions: with every delay 0 they pass messages
/// straight through.
class LocalNetworkInstaller : public Dependency::SubInstaller {
public:
    using DelaySettingsData = LocalNetworkDelaySettings;
    using ClientSettingsData = LocalNetworkEndpointSettings;
    using ServerSettingsData = LocalNetworkEndpointSettings;

    struct SettingsData {
        std::optional<ClientSettingsData> Client;
        std::optional<ServerSettingsData> Server;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::Network
