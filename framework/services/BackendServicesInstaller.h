/*
 * Declares an installer that gathers the settings of several backend installers in one place, so
 * that a game can configure and install them together. The settings are filled in first, and
 * `InstallBindings` then hands them out.
 */
#pragma once

#include "framework/backend/commands/MessageCenterInstaller.h"
#include "framework/backend/commands/ServerSyncInstaller.h"
#include "framework/backend/crash/CrashInstaller.h"
#include "framework/backend/login/LoginInstaller.h"
#include "framework/backend/login/UserAgreementServiceInstaller.h"
#include "framework/backend/notifications/NotificationInstaller.h"
#include "framework/backend/performance/OrvaneQualityStats.h"
#include "framework/backend/tracking/ServerEventsInstaller.h"
#include "framework/services/crosspromotion/CrossPromotionInstaller.h"

namespace Orvane::Service {

/// Installs every service that talks to the backend, except those that a game has installed in its own way before.
class BackendServicesInstaller : public Dependency::ServiceInstaller {
public:
    // One member for each installer that `InstallBindings` creates, in that installer's own
    // settings type. A new service needs three changes that belong together: a member here, a line
    // in `Describe` and a line in `InstallBindings`.
    struct SettingsData {
        ServerSync::ServerSyncInstaller::SettingsData Sync;
        Orvane::Login::LoginInstaller::SettingsData Login;
        ServerEvents::ServerEventsInstaller::SettingsData Events;
        Orvane::Notifications::NotificationInstaller::SettingsData Notifications;
        Crash::CrashInstaller::SettingsData Crashes;
        Orvane::QualityStats::QualityStatsInstaller::SettingsData QualityStats;
        ServerMessaging::MessageCenterInstaller::SettingsData MessageCenter;
        CrossPromotion::CrossPromotionInstaller::SettingsData CrossPromotion;
        Orvane::Login::UserAgreementServiceInstaller::SettingsData UserAgreementService;

        void Describe(Host::Fields& fields);
    };

    // Read when `InstallBindings` runs, and copied into the installers there. A later change no
    // longer reaches them.
    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::Service
