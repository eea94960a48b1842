/*
 * Binds IHelpshift either to the empty form or to a HostHelpshift that is built on demand and then
 * wired up. Wiring sets its services, subscribes to the login's generic data event and enables it
 * last. Each such event then turns the logged-in user into the customer of the help service,
 * through a weak reference kept from the build step.
 */
#include "framework/services/helpshift/HelpshiftInstaller.h"

#include "framework/backend/login/GenericData.h"
#include "framework/backend/login/ILogin.h"
#include "framework/backend/notifications/NotificationServices.h"
#include "framework/core/dependency/Binding.h"
#include "framework/core/dependency/Services.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "host/assets/Fields.h"

namespace Orvane::Helpshift {

using Dependency::IResolutionContainer;

void HelpshiftInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("useEmpty", UseEmpty);
}

void HelpshiftInstaller::InstallData::Describe(Host::Fields& fields) {
    fields("apiKey", ApiKey);
    fields("domainName", DomainName);
    fields("iOSAppId", iOSAppId);
    fields("androidAppId", AndroidAppId);
    fields("disableEntryExitAnimations", DisableEntryExitAnimations);
    fields("enableInboxPolling", EnableInboxPolling);
    fields("enableLogging", EnableLogging);
}

void HelpshiftInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
    fields("install", Install);
    fields("api", API);
}

void HelpshiftInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // Returning here also leaves out the login subscription, so the empty customer is not updated
    // by logins.
    if (Settings.UseEmpty) {
        container.Bind<IHelpshift>().ToSingle<EmptyHelpshift>();
        return;
    }
    // Both functions capture this installer by plain pointer, so it has to outlive the container's
    // use of them. The first creates the object, the second prepares it.
    container.Bind<IHelpshift>().ToMethod(
        [this](IResolutionContainer& resolver) {
            // No support client reaches this program; a build that has one binds it.
            const auto helpshift = std::make_shared<HostHelpshift>(API, resolver.Resolve<Hardware::IDeviceInfo>(), [] {
                // The client is looked up only when Enable calls this, not when the object is
                // made.
                return Dependency::Services::Resolve<IHelpshiftSdk>();
            });
            // Held weakly, so the installer does not keep the service alive.
            m_helpshift = helpshift;
            return helpshift;
        },
        [this](IResolutionContainer& resolver, IHelpshift& helpshift) {
            // The cast throws if the object is of another type; the function above makes a
            // HostHelpshift.
            auto& host = dynamic_cast<HostHelpshift&>(helpshift);
            host.LocalizationManager = resolver.Resolve<Locale::ILocalizationManager>();
            host.NotificationServices = resolver.Resolve<Notifications::INotificationServices>();
            if (const auto login = resolver.Resolve<Login::ILogin>()) {
                // Removing first keeps a single subscription when this setup runs more than once.
                login->NewGenericDataEvent().Remove(this, &HelpshiftInstaller::OnNewGenericData);
                login->NewGenericDataEvent().Add(this, &HelpshiftInstaller::OnNewGenericData);
            }
            // Comes last because Enable reads the two services set above.
            host.Enable();
        });
}

void HelpshiftInstaller::OnNewGenericData(const Attributes::Attr&) {
    const auto login = Dependency::Services::Resolve<Login::ILogin>();
    const auto helpshift = m_helpshift.lock();
    if (!login || !helpshift) {
        return;
    }
    const auto data = login->Data();
    const std::string importance = data ? data->UserImportance : std::string();
    // User 42 with the importance "high" becomes the customer "42" with the single tag "high" and
    // no metadata of its own.
    helpshift->SetUserData({std::to_string(login->UserId()), {importance}, {}});
}

} // namespace Orvane::Helpshift
