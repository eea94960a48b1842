#pragma once

#include "game/level/hud/HUDItems.h"
#include "game/widgets/Popup.h"

namespace M3Core {

/// A popup that lists what is at stake in the current level: its goals and a life.
class GoalListPopup : public Popup {
public:
    void Describe(Host::Fields& fields) override;

protected:
    /// `crossed` marks the open goals and the life as lost.
    void SetupGoalList(bool withLife, bool crossed);

private:
    Host::Ref<Host::RectTransform> m_scrollContentParent;
    Host::Ref<HUDEndGameItem> m_endGameItemTemplate;
    Host::Ref<Host::SceneObject> m_goalTemplate;
    Host::AssetPtr<Host::Sprite> m_lifeIconSprite;
};

/// Stops game time until the player continues or quits.
class PopupPause : public GoalListPopup {
public:
    static void Open(std::function<void()> backToGame = {});

    /// Continues.
    void OnClose() override;
    void OnQuit();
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
    /// `confirmed` closes the popup that asked.
    static void Open(std::function<void()> confirmed);

    /// Goes back to the popup that asked.
    void OnClose() override;
    void OnQuit();

    void DescribeMessages(Host::Messages& messages) override;

private:
    std::function<void()> m_callbackExitConfirmation;
};

/// Both of its buttons only close it.
class BackToMapPopup : public Popup {
public:
    static void Open() { PushPopup<BackToMapPopup>("Match3/BackToMapPopup"); }

    void OnClose() override { LeaveImmediately(); }
};

} // namespace M3Core
