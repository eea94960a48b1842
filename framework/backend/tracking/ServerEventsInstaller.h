#pragma once

#include "framework/backend/tracking/OrvaneEventTracker.h"
#include "framework/core/dependency/Installer.h"

namespace Orvane::ServerEvents {

/// Binds `IEventTracker`, and has a lost session shown.
class ServerEventsInstaller : public Dependency::SubInstaller {
public:
    struct SettingsData {
        bool UseEmpty = false;
        /// Starts the tracker when it is made, at the default interval, rather than when the game has loaded.
        bool AutoStart = true;
        int MaxOutOfSyncInterval = OrvaneEventTracker::DefaultMaxOutOfSyncInterval;
        int SendInterval = OrvaneEventTracker::DefaultSendInterval;
        float Timeout = OrvaneEventTracker::DefaultTimeout;
        float BackoffMultiplier = OrvaneEventTracker::DefaultBackoffMultiplier;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;

private:
    std::shared_ptr<OrvaneEventTracker> CreateTracker(Dependency::IResolutionContainer& container);
    void SetupTracker(Dependency::IResolutionContainer& container, OrvaneEventTracker& tracker);

    Support::Subscription m_errorDialog;
};

} // namespace Orvane::ServerEvents
