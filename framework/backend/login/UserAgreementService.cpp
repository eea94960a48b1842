/*
 * Decides when the player is shown the legal agreement and reports the acceptance to the backend.
 * Login data sets whether the popup is due, which registers handlers for two game events; either
 * can lead to the popup callback. An accepted answer updates the privacy values of the current
 * user and removes the handlers again.
 */
#include "framework/backend/login/UserAgreementService.h"

namespace Orvane::Login {

UserAgreementService::UserAgreementService(std::shared_ptr<ILoginData> loginData,
                                           std::shared_ptr<AppEvents::IAppEvents> appEvents,
                                           std::shared_ptr<Network::IHttpClient> httpClient,
                                           std::shared_ptr<Hardware::IDeviceInfo> deviceInfo)
    : m_loginData(std::move(loginData)), m_appEvents(std::move(appEvents)), m_httpClient(std::move(httpClient)),
      m_deviceInfo(std::move(deviceInfo)) {}

void UserAgreementService::LoadUserData(const Attributes::Attr& data) {
    if (data.IsDic()) {
        const Attributes::Attr agreement = data["legal_agreement"];
        m_skippable = agreement["skippable"].ToBool();
        SetShouldDisplay(agreement["display"].ToBool());
    }
}

void UserAgreementService::SetShouldDisplay(bool display) {
    // Removing first makes repeated calls harmless: after any number of replies that ask for the
    // popup, each event has one handler.
    m_appEvents->GameWasLoaded().Remove(this, &UserAgreementService::OnGameWasLoaded);
    m_appEvents->MainTutorialFinished().Remove(this, &UserAgreementService::ShowPopup);
    if (display) {
        m_appEvents->GameWasLoaded().Add(0, this, &UserAgreementService::OnGameWasLoaded);
        m_appEvents->MainTutorialFinished().Add(0, this, &UserAgreementService::ShowPopup);
    }
}

void UserAgreementService::OnGameWasLoaded() {
    // A new player is not interrupted on loading and gets the popup when the main tutorial ends.
    // Without a user record the popup appears at once.
    if (const auto user = m_loginData->GetUser(); !user || !user->IsNewUser()) {
        ShowPopup();
    }
}

void UserAgreementService::ShowPopup() {
    if (ShowPopupCallback) {
        ShowPopupCallback(m_skippable);
    }
}

void UserAgreementService::AcceptUserAgreement(int age, AgreementCompletion completion) {
    Network::HttpRequest request;
    request.SetMethod(Network::HttpRequest::MethodType::POST);
    m_loginData->SetupHttpRequest(request, kApiUri);
    request.AddParam("age", std::to_string(age));
    request.AddParam("user_id", std::to_string(m_loginData->UserId()));
    request.AddParam("country", m_deviceInfo->AppInfo().Country());
    const auto onResponse = [=, this](const Network::HttpResponse& response) {
        if (completion) {
            completion(OnAnswer(response));
        }
    };
    // The lambda holds a plain pointer to this service, so it is wrapped with Weakly instead of
    // being passed on directly.
    m_httpClient->Send(std::move(request), Support::Weakly(this, onResponse));
}

bool UserAgreementService::OnAnswer(const Network::HttpResponse& response) {
    // The answer replaces the player's privacy choices, so one cut short counts for nothing.
    const auto privacy = response.TryParseWholeJson();
    // On failure the privacy values and the event handlers stay untouched, so the popup can still
    // come up again.
    if (response.HasError() || !privacy) {
        return false;
    }
    // The user is looked up when the answer arrives, not when the request is sent.
    if (const auto user = m_loginData->GetUser()) {
        user->SetGDPRDataDic(privacy->AsDic());
    }
    SetShouldDisplay(false);
    return true;
}

} // namespace Orvane::Login
