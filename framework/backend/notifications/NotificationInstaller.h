/*
 * Declares the installer along with the settings that decide what it does at start-up. It binds
 * itself as an IInitializable, so its settings have to be filled in before Initialize reads them.
 */
#pragma once

#include "framework/backend/notifications/Notification.h"
#include "framework/core/dependency/Installer.h"

namespace Orvane::Notifications {

/// Binds the platform's `INotificationServices`, and starts the `NotificationManager` that the game binds.
class NotificationInstaller : public Dependency::SubInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        // If false, Initialize does not ask for permissions.
        bool AutoRegisterForRemote = true;
        // Handed to the services on each Initialize, even when empty.
        std::vector<NotificationChannel> Channels;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    NotificationInstaller() = default;
    explicit NotificationInstaller(SettingsData settings) : Settings(std::move(settings)) {}

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

} // namespace Orvane::Notifications
