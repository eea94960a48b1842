#pragma once

#include "engine/board/Forward.h"
#include "game/economy/views/ResourceViews.h"
#include "game/widgets/Popup.h"

namespace M3Core {

/// Leaves by itself after a stretch of game time, and then calls back. The player cannot close it.
class TimedPopup : public Popup {
public:
    /// Leaves at once, without calling back.
    void Cancel();

    void OnClose() override {}
    void Update() override;

protected:
    void CloseAfter(float seconds, std::function<void()> closed);

private:
    std::optional<float> m_timeLeft;
    std::function<void()> m_closed;
};

/// Reminds of the goals before play begins.
class PopupGoals : public TimedPopup {
public:
    /// Lists the current level's goals, and calls back once it has closed.
    void Init(std::function<void()> onLevelSuccess);

    void Describe(Host::Fields& fields) override;

private:
    static constexpr float kWaitingTime = 2;

    Host::Ref<Host::SceneObject> m_goalTemplate;
    std::vector<Host::Ref<Host::Transform>> m_goalsContainers;
    int m_goalsPerRow = 2;
};

/// Celebrates the last goal.
class PopupGoalsComplete : public TimedPopup {
public:
    void Init(std::function<void()> onGoalsCompleteShown);

private:
    static constexpr float kWaitingTime = 2.5f;
};

/// Shows what a won level paid. The first press anywhere closes it.
class PopupWin : public Popup {
public:
    /// Reports the win through `onLevelSuccess` at once. Without `onClosePopup`, closing it leaves for the map.
    void Init(const std::function<void()>& onLevelSuccess, std::function<void()> onClosePopup, int amountResources);

    void OnContinue();
    void OnClose() override { OnContinue(); }

    void Describe(Host::Fields& fields) override;
    void Update() override;

private:
    Host::Ref<Host::Text> m_foodWon;
    Host::Ref<PlayerResourceView> m_foodView;
    std::function<void()> m_onClose;
    int m_openedInFrame = 0;
    bool m_continuePressed = false;
};

} // namespace M3Core
