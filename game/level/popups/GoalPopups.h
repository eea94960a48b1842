#pragma once

#include "game/economy/views/ResourceViews.h"
#include "game/widgets/Popup.h"

namespace Vesk {
class Level;
}

namespace M3Core {

/// A popup that only its timer closes.
class TimedPopup : public Popup {
public:
    void OnClose() override {}
    /// Leaves at once, without calling back.
    void Dismiss();

    void Update() override;

protected:
    /// Counts game time while the popup shows, which may be later than it is pushed.
    void CloseAfter(float seconds, std::function<void()> closed);

private:
    float m_secondsLeft = 0;
    std::function<void()> m_closed;
};

/// Reminds the player of the goals. Play begins when it has closed.
class PopupGoals : public TimedPopup {
public:
    void Init(const Vesk::Level& level, std::function<void()> closed);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::SceneObject> m_goalTemplate;
    std::vector<Host::Ref<Host::Transform>> m_goalsContainers;
    int m_goalsPerRow = 2;
};

class PopupGoalsComplete : public TimedPopup {
public:
    void Init(std::function<void()> closed);
};

/// Shows the coins won. The first press anywhere returns to the map.
class PopupWin : public Popup {
public:
    void Init(int coinsWon);
    void OnClose() override { OnContinue(); }

    void Describe(Host::Fields& fields) override;
    void Update() override;

private:
    void OnContinue();

    Host::Ref<Host::Text> m_foodWon;
    Host::Ref<PlayerResourceView> m_foodView;
    bool m_continuePressed = false;
};

} // namespace M3Core
