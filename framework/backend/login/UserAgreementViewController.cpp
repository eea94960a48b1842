/*
 * Turns the slider's position into an age, shows it as text and hands it over once the player
 * accepts. Awake connects the controls, and each move of the slider updates the age, the label and
 * the accept button together, so that Accept can use the stored age as it is. Whether the
 * agreement can be left unanswered is kept in the close button's state, which SetSkippable writes
 * and OnBeforeClose reads.
 */
#include "framework/backend/login/UserAgreementViewController.h"

#include "framework/core/dependency/Services.h"
#include "framework/device/locale/Localization.h"
#include "host/assets/Fields.h"
#include "host/platform/Platform.h"
#include "host/ui/Controls.h"
#include "host/ui/Graphic.h"
#include "support/Format.h"
#include "support/Numbers.h"

namespace Orvane::Login {
namespace {

constexpr int kMaxAge = 100;
/// The age label's text, and what it says untranslated; one year has a text of its own.
constexpr char kYearsOldKey[] = "LID_YEARS_OLD";
constexpr char kYearsOld[] = "{0} Years Old";
constexpr char kYearOldKey[] = "LID_YEAR_OLD";
constexpr char kYearOld[] = "{0} Year Old";

void OpenPage(const std::string& url) {
    if (!url.empty()) {
        Host::GetPlatform().OpenUrl(url);
    }
}

} // namespace

void UserAgreementViewController::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("yearsOldLabel", m_yearsOldLabel);
    fields("closeButton", m_closeButton);
    fields("acceptButton", m_acceptButton);
    fields("privacyPolicyButton", m_privacyPolicyButton);
    fields("termsOfServiceButton", m_termsOfServiceButton);
    fields("userAgreementButton", m_userAgreementButton);
    fields("ageSlider", m_ageSlider);
    fields("privacyPolicyUrl", m_privacyPolicyUrl);
    fields("termsOfServiceUrl", m_termsOfServiceUrl);
    fields("userAgreementUrl", m_userAgreementUrl);
}

void UserAgreementViewController::Awake() {
    using Self = UserAgreementViewController;
    // A control that the template leaves unset is passed over, so a view may do without any of
    // these buttons as far as the wiring goes.
    const auto wire = [this](const Host::Ref<Host::Button>& button, void (Self::*action)()) {
        if (button) {
            button->Clicked.Add(this, action);
        }
    };
    wire(m_closeButton, &Self::Close);
    wire(m_acceptButton, &Self::Accept);
    wire(m_privacyPolicyButton, &Self::OpenPrivacyPolicy);
    wire(m_termsOfServiceButton, &Self::OpenTermsOfService);
    wire(m_userAgreementButton, &Self::OpenUserAgreement);
    if (m_ageSlider) {
        m_ageSlider->ValueChanged.Add(this, &Self::OnAgeChanged);
        // Called once by hand, since the label and the accept button have to match the slider's
        // starting value before it is first moved.
        OnAgeChanged(m_ageSlider->Value());
    }
}

void UserAgreementViewController::SetSkippable(bool skippable) {
    if (m_closeButton) {
        m_closeButton->interactable = skippable;
    }
}

// Without a close button this refuses, just as with one that cannot be pressed; the base class is
// asked last.
bool UserAgreementViewController::OnBeforeClose() {
    return m_closeButton && m_closeButton->IsInteractable() && BaseUserAgreementViewController::OnBeforeClose();
}

void UserAgreementViewController::OnAgeChanged(float share) {
    // Fractions are dropped: a share of 0.257 gives 25, and only a full share of 1 gives 100.
    m_age = Support::Truncate(share * kMaxAge);
    const auto locale = Dependency::Services::Resolve<Locale::Localization>();
    // The highest age stands for everything above it too, so it reads "100+".
    const std::array age{Support::FormatArgument(std::to_string(m_age) + (m_age == kMaxAge ? "+" : ""))};
    // Only 1 takes the singular; 0 reads "0 Years Old".
    const char* key = m_age == 1 ? kYearOldKey : kYearsOldKey;
    m_yearsOldLabel->SetText(locale && locale->ContainsKey(key)
                                 ? locale->GetWithParams(key, age)
                                 : Support::FormatList(m_age == 1 ? kYearOld : kYearsOld, age));
    // Age 0 counts as not yet chosen, so the slider has to be moved to at least one year before
    // accepting.
    m_acceptButton->interactable = m_age != 0;
}

void UserAgreementViewController::Accept() {
    if (AcceptUserAgreementCallback) {
        // After a failure the agreement is shown again anyway, but without a completion a success would be ignored.
        AcceptUserAgreementCallback(m_age, [](bool) {});
    }
    // Raised even when no callback is set, and before the view closes.
    OnAcceptTerms.Raise(m_age);
    Close();
}

void UserAgreementViewController::OpenPrivacyPolicy() {
    OpenPage(m_privacyPolicyUrl);
}

void UserAgreementViewController::OpenTermsOfService() {
    OpenPage(m_termsOfServiceUrl);
}

void UserAgreementViewController::OpenUserAgreement() {
    OpenPage(m_userAgreementUrl);
}

} // namespace Orvane::Login
