/*
 * Installs the backend services as one bundle, each with its own part of the shared settings.
 * `Describe` names those parts to the host, and `InstallBindings` passes each to `InstallOnce`,
 * which skips an installer type that the container already has.
 */
#include "framework/services/BackendServicesInstaller.h"

#include "host/assets/Fields.h"

namespace Orvane::Service {

namespace {

// When the type is installed already, the settings given here are ignored and the earlier ones
// stay in force. Otherwise they are copied in before `Install`, so that the installer has them
// when the container gets it.
template <class Installer>
void InstallOnce(Dependency::IBindingContainer& container, const typename Installer::SettingsData& settings) {
    if (!container.HasInstalled<Installer>()) {
        const auto installer = std::make_shared<Installer>();
        installer->Settings = settings;
        container.Install(installer);
    }
}

} // namespace

// The strings are the names by which the host knows the fields. Renaming a member is harmless, but
// changing its string breaks the link to data stored under the old name.
void BackendServicesInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("sync", Sync);
    fields("login", Login);
    fields("events", Events);
    fields("notifications", Notifications);
    fields("crashes", Crashes);
    fields("qualityStats", QualityStats);
    fields("messageCenter", MessageCenter);
    fields("crossPromotion", CrossPromotion);
    fields("userAgreementService", UserAgreementService);
}

void BackendServicesInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void BackendServicesInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    InstallOnce<ServerSync::ServerSyncInstaller>(container, Settings.Sync);
    InstallOnce<Login::LoginInstaller>(container, Settings.Login);
    InstallOnce<ServerEvents::ServerEventsInstaller>(container, Settings.Events);
    InstallOnce<Notifications::NotificationInstaller>(container, Settings.Notifications);
    InstallOnce<Crash::CrashInstaller>(container, Settings.Crashes);
    InstallOnce<QualityStats::QualityStatsInstaller>(container, Settings.QualityStats);
    InstallOnce<ServerMessaging::MessageCenterInstaller>(container, Settings.MessageCenter);
    InstallOnce<CrossPromotion::CrossPromotionInstaller>(container, Settings.CrossPromotion);
    InstallOnce<Login::UserAgreementServiceInstaller>(container, Settings.UserAgreementService);
}

} // namespace Orvane::Service
