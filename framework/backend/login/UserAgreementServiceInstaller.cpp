/*
 * Joins the agreement service and its popup in both directions: the service's ShowPopupCallback
 * leads to the popup's Show, and the popup's accept event leads back to the service's
 * AcceptUserAgreement. An age accepted in the view travels through the popup's event, so the view
 * needs no knowledge of the service.
 */
#include "framework/backend/login/UserAgreementServiceInstaller.h"

#include "framework/backend/login/UserAgreementService.h"
#include "framework/backend/login/UserAgreementViewController.h"
#include "host/assets/Fields.h"

namespace Orvane::Login {
namespace {

using Dependency::IResolutionContainer;

std::shared_ptr<UserAgreementService> CreateService(IResolutionContainer& container) {
    return std::make_shared<UserAgreementService>(
        container.Resolve<ILoginData>(), container.Resolve<AppEvents::IAppEvents>(),
        container.Resolve<Network::IHttpClient>(), container.Resolve<Hardware::IDeviceInfo>());
}

// The popup is resolved here and not in CreateService, since CreatePopup resolves the service in
// turn, which must have been made by then.
void SetupService(IResolutionContainer& container, UserAgreementService& service) {
    service.ShowPopupCallback = {container.Resolve<IUserAgreementPopup>().get(), &IUserAgreementPopup::Show};
}

} // namespace

void UserAgreementPopup::Show(bool skippable) {
    if (!ViewTemplate) {
        return;
    }
    if (auto* view = Host::Instantiate(*ViewTemplate).GetComponent<BaseUserAgreementViewController>()) {
        // Raising m_accepted passes the age and the completion on to whoever has subscribed to the
        // popup, which for a popup from CreatePopup is the service.
        view->AcceptUserAgreementCallback = Support::Weakly(this, std::bind_front(&AcceptEvent::Raise, &m_accepted));
        view->SetSkippable(skippable);
    }
}

void UserAgreementServiceInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("enable", Enable);
    fields("popupTemplate", PopupTemplate);
}

void UserAgreementServiceInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    // Both are bound or neither is, as each one's setup resolves the other.
    if (Settings.Enable) {
        container.Bind<IUserAgreementService>().ToMethod(CreateService, SetupService);
        container.Bind<IUserAgreementPopup>().ToMethod(this, &UserAgreementServiceInstaller::CreatePopup);
    }
}

std::shared_ptr<UserAgreementPopup> UserAgreementServiceInstaller::CreatePopup(IResolutionContainer& container) const {
    const auto popup = std::make_shared<UserAgreementPopup>();
    popup->ViewTemplate = Settings.PopupTemplate;
    popup->AcceptUserAgreementCallback().Add(container.Resolve<IUserAgreementService>().get(),
                                             &IUserAgreementService::AcceptUserAgreement);
    return popup;
}

} // namespace Orvane::Login
