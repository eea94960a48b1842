/*
 * Runs the settings popup and the button that opens it. Texts and switch pictures are filled in
 * each time the popup appears, and its buttons reach the handlers through the messages registered
 * by name. The handlers look up outside services at the moment of use and cope with a missing one,
 * while the sound switches are kept by Match3SoundUtils and only read back here. The button
 * creates the popup on demand and pushes it onto the popup stack.
 */
#include "game/meta/settings/SettingsController.h"

#include "framework/backend/loading/IHelpshift.h"
#include "framework/backend/login/ILoginData.h"
#include "framework/core/base/IAppInfo.h"
#include "framework/core/dependency/Services.h"
#include "framework/services/rating/IAppRater.h"
#include "framework/ui/alerts/Dialog.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"

namespace M3Core {
namespace {

using Orvane::Dependency::Services;

// Lets a template leave out a label without the rest of the popup being affected.
void SetIfPresent(const Host::Ref<Host::Text>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// A missing service does not stop the message: the versions become empty texts and the user id
// becomes 0.
std::string InfoMessage() {
    const auto app = Services::Resolve<Orvane::Hardware::IAppInfo>();
    const auto login = Services::Resolve<Orvane::Login::ILoginData>();
    return Translate(SettingsController::SettingsInfoMessageKey, app ? app->ShortVersion() : "",
                     app ? app->Version() : "", login ? login->UserId() : 0);
}

/// Without a support service the help button would seem to do nothing. A dialog says that this game has no help, and
/// the back key closes it.
void SayThatThereIsNoHelp() {
    if (const auto alert = Services::Resolve<Orvane::Alert::IAlertView>()) {
        // DismissButton is the index of the only button, so the back key and the button end the
        // dialog alike. The callback is empty because there is no choice to act on.
        Orvane::Alert::ShowDialog(*alert,
                                  {.Title = Translate(SettingsController::SettingsHelpButtonKey),
                                   .Message = Translate(SettingsController::SettingsHelpUnavailableKey),
                                   .Buttons = {Translate(SettingsController::SettingsHelpUnavailableOkKey)},
                                   .DismissButton = 0},
                                  [](int) {});
    }
}

} // namespace

// Done at each appearance and not once at creation, so the texts and both pictures match the
// current language, login and sound state when the popup is shown again.
void SettingsController::OnAppearing() {
    Popup::OnAppearing();
    SetIfPresent(m_title, Translate(SettingsTitleKey));
    SetIfPresent(m_info, InfoMessage());
    SetIfPresent(m_rateAppButtonLabel, Translate(SettingsRateAppButtonKey));
    SetIfPresent(m_helpButtonLabel, Translate(SettingsHelpButtonKey));
    UpdateMusicButton();
    UpdateSfxButton();
}

// The picture is updated after the toggle, since it is chosen from the setting as it then stands.
void SettingsController::OnMusicToggled() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    Match3SoundUtils::ToggleMusic();
    UpdateMusicButton();
}

void SettingsController::OnEffectsToggled() {
    // The click is requested before the switch, while the old setting still holds, so turning the
    // effects off does not come ahead of the click for that same tap.
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    Match3SoundUtils::ToggleSfx();
    UpdateSfxButton();
}

void SettingsController::OnRateButtonClicked() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    // Without a rating service the tap makes its sound and nothing more.
    if (const auto rater = Services::Resolve<Orvane::Rating::IAppRater>()) {
        rater->ShowRateView();
    }
}

void SettingsController::OnHelpClicked() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    const auto support = Services::Resolve<Orvane::Helpshift::IHelpshift>();
    // A service that is present but disabled is treated like a missing one, so the tap always
    // leads to either the FAQ or the attempt to show the dialog.
    if (support && support->IsEnabled()) {
        support->ShowFAQ();
    } else {
        SayThatThereIsNoHelp();
    }
}

void SettingsController::UpdateMusicButton() {
    // The state is asked for anew and no copy is held in this class, so the picture cannot drift
    // from the real setting.
    m_musicButtonImg->SetSprite(Match3SoundUtils::MusicEnabled() ? m_musicOn : m_musicOff);
}

void SettingsController::UpdateSfxButton() {
    m_sfxButtonImg->SetSprite(Match3SoundUtils::SfxEnabled() ? m_sfxOn : m_sfxOff);
}

void SettingsController::Describe(Host::Fields& fields) {
    // The base popup has to describe its own fields too; without this call they would be left out.
    Popup::Describe(fields);
    fields("title", m_title);
    fields("rateAppButtonLabel", m_rateAppButtonLabel);
    fields("helpButtonLabel", m_helpButtonLabel);
    fields("info", m_info);
    fields("sfxButtonImg", m_sfxButtonImg);
    fields("musicButtonImg", m_musicButtonImg);
    fields("sfxOn", m_sfxOn);
    fields("sfxOff", m_sfxOff);
    fields("musicOn", m_musicOn);
    fields("musicOff", m_musicOff);
}

void SettingsController::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    // The texts are the names by which the messages are found, so renaming a method does not
    // change them, and they must stay in step with whoever sends them.
    messages("OnExitClicked", this, &SettingsController::OnExitClicked);
    messages("OnMusicToggled", this, &SettingsController::OnMusicToggled);
    messages("OnEffectsToggled", this, &SettingsController::OnEffectsToggled);
    messages("OnRateButtonClicked", this, &SettingsController::OnRateButtonClicked);
    messages("OnHelpClicked", this, &SettingsController::OnHelpClicked);
}

void UI::HUDSettingsButton::OnStarted() {
    PPButton::OnStarted();
    Clicked.Add(this, &HUDSettingsButton::OnClick);
}

void UI::HUDSettingsButton::OnClick() {
    // The popup is created, and the opening sound played, only while the reference is empty;
    // otherwise the same popup is pushed again.
    if (!m_settings) {
        m_settings = Popups().CreateChild<SettingsController>();
        Host::GetAudio().PlaySound(AudioIds::ButtonSettings);
    }
    Popups().Push(*m_settings);
}

} // namespace M3Core
