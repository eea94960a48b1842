/*
 * Chooses the notification services for the platform and gets them running. InstallBindings only
 * registers how to make them; Initialize then resolves them, passes on the settings and brings the
 * manager to life.
 */
#include "framework/backend/notifications/NotificationInstaller.h"

#include "framework/backend/notifications/NotificationManager.h"
#include "host/assets/Fields.h"
#include "host/platform/Platform.h"

namespace Orvane::Notifications {
namespace {

// Platforms other than Android and iOS get an implementation too, so Initialize can use the
// services without a check.
std::shared_ptr<INotificationServices> CreateServices() {
    switch (Host::GetPlatform().kind) {
    case Host::PlatformKind::Android: return std::make_shared<AndroidNotificationServices>();
    case Host::PlatformKind::IOS: return std::make_shared<IosNotificationServices>();
    default: return std::make_shared<EmptyNotificationServices>();
    }
}

} // namespace

void NotificationInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("autoRegisterForRemote", AutoRegisterForRemote);
    fields("channels", Channels);
}

void NotificationInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<INotificationServices>().ToMethod(&CreateServices);
}

void NotificationInstaller::Initialize(Dependency::IResolutionContainer& container) {
    const auto services = container.Resolve<INotificationServices>();
    if (Settings.AutoRegisterForRemote) {
        services->RequestPermissions();
    }
    services->SetupChannels(Settings.Channels);
    // Resolved for what its constructor does: it subscribes to the app's events and registers for
    // the push token. The result is not needed here.
    container.Resolve<NotificationManager>();
}

} // namespace Orvane::Notifications
