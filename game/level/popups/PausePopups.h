#pragma once

#include "game/level/hud/HUDItems.h"
#include "game/widgets/Popup.h"

namespace M3Core {

/// A popup that lists what is at stake in the current level: its goals and a life.
class GoalListPopup : public Popup {
public:
    void Describe(Host::Fields& fields) override;

protected:
    /// `crossed` marks the open goals as lost.
    void SetupGoals(bool crossed);
    /// `crossed` marks the life as lost.
    void SetupLifeIndicator(bool crossed);
    /// Makes room for every item listed.
    void ResizeScrollContent();

private:
    Host::Ref<Host::RectTransform> m_scrollContentParent;
    Host::Ref<HUDEndGameItem> m_endGameItemTemplate;
    Host::Ref<Host::SceneObject> m_goalTemplate;
    Host::AssetPtr<Host::Sprite> m_lifeIconSprite;
};

/// Stops game time until the player continues or quits.
class PopupPause : public GoalListPopup {
public:
    /// Stops game time until the player continues or quits.
    void Init(std::function<void()> callbackBackToGame = {});

    void OnContinue();
    void OnClose() override { OnContinue(); }
    void OnQuit();
    /// The level has been given up: the pause is over.
    void OnQuitConfirmed();
    void OnSfxToggleClicked();
    void OnMusicToggleClicked();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    void ShowSwitches();

    Host::Ref<Host::Image> m_sfxButtonImg, m_musicButtonImg;
    Host::AssetPtr<Host::Sprite> m_sfxOn, m_sfxOff, m_musicOn, m_musicOff;
    std::function<void()> m_callbackBackToGame;
};

/// Asks before the player gives up a level.
class ExitConfirmationPopup : public GoalListPopup {
public:
    /// `callbackExitConfirmation` closes the popup that asked. The level is the one to offer again.
    void Init(std::function<void()> callbackExitConfirmation, int level);

    /// Goes back to the popup that asked.
    void OnContinue();
    void OnClose() override { OnContinue(); }
    void OnQuit();

    void DescribeMessages(Host::Messages& messages) override;

private:
    std::function<void()> m_callbackExitConfirmation;
    int m_level = 0;
};

/// Both of its buttons only close it.
class BackToMapPopup : public Popup {
public:
    void OnContinue() { LeaveImmediately(); }
    void OnClose() override { OnContinue(); }

    void DescribeMessages(Host::Messages& messages) override;
};

} // namespace M3Core
