/*
 * Fills the controls of three popups and turns their button presses into a callback, an event, a
 * support conversation or a further question. Texts go through small shared helpers that switch a
 * control's owner object on or off and skip a reference that is not set. The Describe methods tie
 * stored field names to members, and the DescribeMessages methods tie message names to press
 * handlers, so a changed string no longer matches the stored data. Fixed texts are put in by
 * OnLoad, so whatever OnLoad reads has to be set before it runs.
 */
#include "framework/backend/loading/ErrorPopups.h"

#include "framework/backend/loading/ErrorTexts.h"
#include "framework/backend/loading/IHelpshift.h"
#include "framework/core/dependency/Services.h"
#include "framework/ui/alerts/Dialog.h"
#include "host/assets/Fields.h"
#include "host/scene/Messages.h"
#include "host/scene/SceneObject.h"

namespace Orvane::GameLoading {

namespace {

// Switches the whole owner object, so anything else on that object appears and disappears with the
// control.
void SetVisible(const Host::Component* control, bool visible) {
    if (control != nullptr) {
        control->Owner().SetActive(visible);
    }
}

// The text is written even when the label is hidden, so a label that is shown again later holds no
// earlier text.
void ShowText(const Host::Ref<Host::Text>& label, const std::string& text, bool visible) {
    SetVisible(label.Get(), visible);
    if (label) {
        label->SetText(text);
    }
}

void ShowCaption(const Host::Ref<Host::Button>& button, const std::string& text) {
    SetVisible(button.Get(), true);
    // The search includes inactive children, since a caption may sit on an object that is still
    // switched off. Its text is set, but its own object is not switched on here.
    if (auto* label = button ? button->Owner().GetComponentInChildren<Host::Text>(Host::Inactive::Include) : nullptr) {
        label->SetText(text);
    }
}

std::string Translate(const Locale::Localization& locale, const ErrorText& text) {
    return locale.Get(text.Key, text.Def);
}

} // namespace

void MaintenanceModePopupController::SetTitleText(const std::string& text) {
    ShowText(TitleLabel, text, !text.empty());
}

void MaintenanceModePopupController::SetMessageText(const std::string& text) {
    ShowText(MessageLabel, text, !text.empty());
}

void MaintenanceModePopupController::SetSignature(const std::string& text) {
    ShowText(SignatureLabel, text, !text.empty());
}

void MaintenanceModePopupController::SetButtonText(const std::string& text) {
    if (ButtonLabel) {
        // The button is looked up from its label as well as through Button, so either reference is
        // enough to hide or show it. Inactive parents must be included: an earlier empty text
        // switched the button off, and a later text could not find it again otherwise.
        SetVisible(ButtonLabel->Owner().GetComponentInParent<Host::Button>(Host::Inactive::Include), !text.empty());
        ButtonLabel->SetText(text);
    }
    SetVisible(Button.Get(), !text.empty());
}

void MaintenanceModePopupController::OnButtonClicked() {
    // Hide comes first, so the callback runs when this popup has already been told to go.
    Hide();
    if (Dismissed) {
        Dismissed();
    }
}

void MaintenanceModePopupController::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("titleLabel", TitleLabel);
    fields("messageLabel", MessageLabel);
    fields("signatureLabel", SignatureLabel);
    fields("buttonLabel", ButtonLabel);
    fields("button", Button);
}

void MaintenanceModePopupController::DescribeMessages(Host::Messages& messages) {
    UIViewController::DescribeMessages(messages);
    messages("OnButtonClicked", this, &MaintenanceModePopupController::OnButtonClicked);
}

void InvalidSecurityTokenPopupController::OnLoad() {
    UIViewController::OnLoad();
    ShowText(TitleLabel, Translate(*Localization, ErrorTexts::InvalidSecurityTokenTitle), true);
    ShowText(MessageLabel, Translate(*Localization, ErrorTexts::InvalidSecurityTokenMessage), true);
    ShowCaption(ContactButton, Translate(*Localization, ErrorTexts::ContactButton));
    ShowCaption(RestartButton, Translate(*Localization, ErrorTexts::RestartButton));
}

// Unlike the maintenance popup, an empty but present text keeps the label visible; only a missing
// one hides it.
void InvalidSecurityTokenPopupController::SetSignature(const std::optional<std::string>& text) {
    ShowText(SignatureLabel, text.value_or(""), text.has_value());
}

void InvalidSecurityTokenPopupController::OnContactButtonPressed() {
    // Resolved at the press, so a service registered after the popup was loaded is still found.
    // Without one the press does nothing.
    if (const auto support = Dependency::Services::Resolve<Helpshift::IHelpshift>()) {
        support->ShowConversation();
    }
}

void InvalidSecurityTokenPopupController::OnRestartButtonPressed() {
    using namespace ErrorTexts;
    const Alert::Dialog question{
        .Title = Translate(*Localization, RestartGameTitle),
        .Message = Translate(*Localization, RestartGameMessage),
        .Buttons = {Translate(*Localization, RestartGameYesButton), Translate(*Localization, RestartGameNoButton)},
        .DismissButton = 1};
    // Button 0 is "Yes" and button 1 is "No". DismissButton names the second, so leaving the
    // question unanswered does not count as consent. The lambda holds its own copy of Restart and
    // never touches the popup.
    ShowDialog(*AlertView, question, [restart = Restart](int button) {
        if (button == 0 && restart) {
            restart();
        }
    });
}

void InvalidSecurityTokenPopupController::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("titleLabel", TitleLabel);
    fields("messageLabel", MessageLabel);
    fields("signatureLabel", SignatureLabel);
    fields("contactButton", ContactButton);
    fields("restartButton", RestartButton);
    fields("contactEmail", ContactEmail);
    fields("subject", Subject);
    fields("defaultBody", DefaultBody);
}

void InvalidSecurityTokenPopupController::DescribeMessages(Host::Messages& messages) {
    UIViewController::DescribeMessages(messages);
    messages("OnContactButtonPressed", this, &InvalidSecurityTokenPopupController::OnContactButtonPressed);
    messages("OnRestartButtonPressed", this, &InvalidSecurityTokenPopupController::OnRestartButtonPressed);
}

void GameLoadingErrorPopupController::OnLoad() {
    UIViewController::OnLoad();
    // Text is read once, here, so a change to it after loading does not reach the label.
    Message->SetText(Text);
}

void GameLoadingErrorPopupController::OnButtonClicked() {
    Hide();
    Dismissed.Raise();
}

void GameLoadingErrorPopupController::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("text", Text);
    fields("message", Message);
}

void GameLoadingErrorPopupController::DescribeMessages(Host::Messages& messages) {
    UIViewController::DescribeMessages(messages);
    messages("OnButtonClicked", this, &GameLoadingErrorPopupController::OnButtonClicked);
}

} // namespace Orvane::GameLoading
