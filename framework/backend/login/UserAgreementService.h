#pragma once

#include "framework/backend/login/ILoginData.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/http/IHttpClient.h"
#include "support/Delegate.h"

namespace Orvane::Login {

/// Hears whether the backend has taken note.
using AgreementCompletion = std::function<void(bool)>;

/// Asks for the player's age and agreement when the backend requires them.
class IUserAgreementService : public virtual Support::Object {
public:
    /// Takes the "login_data" of a login reply.
    virtual void LoadUserData(const Attributes::Attr& data) = 0;
    /// Without a completion, the backend's answer is ignored.
    virtual void AcceptUserAgreement(int age, AgreementCompletion completion) = 0;
};

/// Shows the agreement whenever the game has loaded, or a new player has finished the tutorial, until it is accepted.
class UserAgreementService : public IUserAgreementService {
public:
    static constexpr std::string_view kApiUri = "/legal/agreement";

    UserAgreementService(std::shared_ptr<ILoginData> loginData, std::shared_ptr<AppEvents::IAppEvents> appEvents,
                         std::shared_ptr<Network::IHttpClient> httpClient,
                         std::shared_ptr<Hardware::IDeviceInfo> deviceInfo);

    /// Gets whether the player may skip the agreement.
    Support::Delegate<void(bool)> ShowPopupCallback;

    void LoadUserData(const Attributes::Attr& data) override;
    void AcceptUserAgreement(int age, AgreementCompletion completion) override;
    void ShowPopup();

private:
    void SetShouldDisplay(bool display);
    void OnGameWasLoaded();
    [[nodiscard]] bool OnAnswer(const Network::HttpResponse& response);

    std::shared_ptr<ILoginData> m_loginData;
    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
    std::shared_ptr<Network::IHttpClient> m_httpClient;
    std::shared_ptr<Hardware::IDeviceInfo> m_deviceInfo;
    bool m_skippable = false;
};

} // namespace Orvane::Login
