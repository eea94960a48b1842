#pragma once

#include "game/widgets/Popup.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Graphic.h"

namespace M3Core {

/// An entry of the list of what is at stake: a goal or a life, with its count, a tick or a cross.
class HUDEndGameItem : public Host::Component {
public:
    /// A tick or a cross takes the place of the amount.
    void Init(std::string amount, bool cross, bool tick);
    [[nodiscard]] Host::Transform& ItemParent() const { return *m_itemParent; }

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::SceneObject> m_cross, m_tick;
    Host::Ref<Host::Transform> m_itemParent;
    Host::Ref<Host::Text> m_amountText;
};

/// A popup that lists the level's goals and the life that is at stake.
class StakesPopup : public Popup {
public:
    void Describe(Host::Fields& fields) override;

protected:
    void SetupGoals(bool crossOpenGoals);
    void SetupLifeIndicator(bool cross);
    /// Asks the player. If they confirm, this popup closes too.
    void OnQuit();

private:
    Host::Ref<Host::Transform> m_scrollContentParent;
    Host::Ref<HUDEndGameItem> m_endGameItemTemplate;
    Host::Ref<Host::SceneObject> m_goalTemplate, m_lifeTemplate;
};

/// Stops the game's time while it is open.
class PopupPause : public StakesPopup {
public:
    void Init();
    void OnClose() override;

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    void OnSfxToggleClicked();
    void OnMusicToggleClicked();
    void ShowSwitches();

    Host::Ref<Host::Image> m_sfxButtonImg, m_musicButtonImg;
    Host::AssetPtr<Host::Sprite> m_sfxOn, m_sfxOff, m_musicOn, m_musicOff;
};

class ExitConfirmationPopup : public StakesPopup {
public:
    /// `confirmed` closes the popup that asked.
    void Init(std::function<void()> confirmed);

    void DescribeMessages(Host::Messages& messages) override;

private:
    void OnQuitConfirmed();

    std::function<void()> m_callbackExitConfirmation;
};

} // namespace M3Core
