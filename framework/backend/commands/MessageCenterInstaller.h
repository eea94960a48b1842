/*
 * Declares the installer of the mailbox and its one setting.
 */
#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::ServerMessaging {

/// Binds `IMessageCenter`.
class MessageCenterInstaller : public Dependency::SubInstaller {
public:
    struct SettingsData {
        // Read when InstallBindings runs, so a later change leaves the binding as it is.
        bool UseEmpty = false;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::ServerMessaging
