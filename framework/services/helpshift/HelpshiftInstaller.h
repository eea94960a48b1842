#pragma once

#include "framework/core/dependency/Installer.h"
#include "framework/services/helpshift/Helpshift.h"

namespace Orvane::Helpshift {

class HostHelpshift;

/// Binds the help screens, and tells the support service who the player is after each login.
class HelpshiftInstaller : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        bool UseEmpty = false;

        void Describe(Host::Fields& fields);
    };

    /// How the service is installed. Its keys and ids are settings, shipped empty.
    struct InstallData {
        std::string ApiKey, DomainName, iOSAppId, AndroidAppId;
        bool DisableEntryExitAnimations = false;
        bool EnableInboxPolling = true;
        bool EnableLogging = false;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;
    InstallData Install;
    APIData API;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;

private:
    void OnNewGenericData(const Attributes::Attr& data);

    std::weak_ptr<HostHelpshift> m_helpshift;
};

} // namespace Orvane::Helpshift
