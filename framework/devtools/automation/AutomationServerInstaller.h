#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::AutomationServer {

/// Binds the `AutomationDriver`.
class AutomationServerInstaller : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        int Port = 8342;
        /// Whether it starts with the game, rather than when someone resolves it.
        bool Enabled = true;
        bool DebugLog = false;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

/// Keeps the place of an admin panel in a list of installers. The game has none, so it binds nothing.
class AdminPanelInstaller : public Dependency::ServiceInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer&) override {}
};

} // namespace Orvane::AutomationServer
