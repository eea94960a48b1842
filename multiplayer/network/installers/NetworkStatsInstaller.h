#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::Network {

/// Puts the traffic and latency counters in front of whichever transport is bound.
class NetworkStatsInstaller : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        /// Whether to wrap the bound factories at all.
        bool Rebind = true;
        /// Seconds between the latency samples of a transport that measures latency itself.
        int PingInterval = 10;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::Network
