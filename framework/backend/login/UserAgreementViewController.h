#pragma once

#include "framework/ui/controllers/UIViewController.h"
#include "host/ui/PointerEvents.h"

#include <functional>
#include <string>

namespace Host {
class Button;
class Slider;
class Text;
} // namespace Host

namespace Orvane::Login {

/// What the agreement's popup needs of its view.
class BaseUserAgreementViewController : public GUIControl::UIViewController {
public:
    /// Gets the age, and a completion that hears whether the backend has taken note.
    std::function<void(int, std::function<void(bool)>)> AcceptUserAgreementCallback;

    virtual void SetSkippable(bool skippable) = 0;
};

/// An age slider with an accept button, and buttons for the legal pages. Presses on it reach nothing behind it.
class UserAgreementViewController : public BaseUserAgreementViewController, public Host::IPointerDownHandler {
public:
    /// Raised with the age.
    Support::Event<int> OnAcceptTerms;

    /// Only an agreement that may be skipped can be closed unanswered, by its close button or by the back key.
    void SetSkippable(bool skippable) override;
    bool OnBeforeClose() override;

    void OnPointerDown(Host::PointerEventData&) override {}
    void Describe(Host::Fields& fields) override;
    void Awake() override;

private:
    void OnAgeChanged(float share);
    void Accept();
    void OpenPrivacyPolicy();
    void OpenTermsOfService();
    void OpenUserAgreement();

    Host::Ref<Host::Text> m_yearsOldLabel;
    Host::Ref<Host::Button> m_closeButton, m_acceptButton;
    Host::Ref<Host::Button> m_privacyPolicyButton, m_termsOfServiceButton, m_userAgreementButton;
    Host::Ref<Host::Slider> m_ageSlider;
    std::string m_privacyPolicyUrl, m_termsOfServiceUrl, m_userAgreementUrl;
    int m_age = 0;
};

} // namespace Orvane::Login
