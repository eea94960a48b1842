#pragma once

#include "game/widgets/Buttons.h"
#include "game/widgets/Popup.h"

namespace M3Core {

/// The settings popup: the two sound switches, rating, help, and the versions with the player's id.
class SettingsController : public Popup {
public:
    static constexpr char SettingsTitleKey[] = "settings.popup_title";
    static constexpr char SettingsRateAppButtonKey[] = "settings.rate_app_button";
    static constexpr char SettingsHelpButtonKey[] = "settings.help_button";
    static constexpr char SettingsInfoMessageKey[] = "settings.info_message";
    static constexpr char SettingsHelpUnavailableKey[] = "settings.help_unavailable";
    static constexpr char SettingsHelpUnavailableOkKey[] = "settings.help_unavailable_ok";

    void OnExitClicked() { OnClose(); }
    void OnMusicToggled();
    void OnEffectsToggled();
    void OnRateButtonClicked();
    void OnHelpClicked();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

protected:
    void OnAppearing() override;

private:
    void UpdateMusicButton();
    void UpdateSfxButton();

    /// Each may be left out of the template.
    Host::Ref<Host::Text> m_title, m_rateAppButtonLabel, m_helpButtonLabel, m_info;
    Host::Ref<Host::Image> m_sfxButtonImg, m_musicButtonImg;
    Host::AssetPtr<Host::Sprite> m_sfxOn, m_sfxOff, m_musicOn, m_musicOff;
};

namespace UI {

/// Opens the settings.
class HUDSettingsButton : public PPButton {
public:
    void OnClick();

protected:
    void OnStarted() override;

private:
    Host::Ref<SettingsController> m_settings;
};

} // namespace UI
} // namespace M3Core
