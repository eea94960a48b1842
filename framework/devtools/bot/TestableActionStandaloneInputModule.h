/*
 * Declares an input module that replaces the mouse with a queue of scripted actions, and events
 * that follow each action from queueing to its end.
 */
#pragma once

#include "framework/devtools/bot/MouseAction.h"
#include "framework/ui/input/QZStandaloneInputModule.h"

#include <deque>

namespace Orvane::TestingBot {

/// Plays queued actions one after another, in place of the real mouse.
class TestableActionStandaloneInputModule : public GUIControl::QZStandaloneInputModule {
public:
    Support::Event<IMouseAction&> MouseActionEnqueued, MouseActionStarted, MouseActionFinished;

    void SimulateMouseAction(std::shared_ptr<IMouseAction> action);
    std::shared_ptr<IMouseAction> SimulateDrag(Host::Vector2 start, Host::Vector2 end, float duration);
    std::shared_ptr<IMouseAction> SimulateClick(Host::Vector2 point, float duration) {
        // Equal start and end points make a drag that stays in place, which is a click held for
        // the duration.
        return SimulateDrag(point, point, duration);
    }

    void Process() override;

protected:
    const Host::MouseState& GetMousePointerEventData(int pointerId) override;

private:
    void OnActionStarted(IMouseAction& action);
    void OnActionFinished(IMouseAction& action);

    Host::MouseState m_mouseState;
    std::deque<std::shared_ptr<IMouseAction>> m_pending;
    std::shared_ptr<IMouseAction> m_current;
    // Set by the Finished event, and cleared when the next action starts rather than when this one
    // is dropped.
    bool m_currentFinished = false;
    // Button state last reported, kept across actions to tell a press or release from no change.
    bool m_wasClicked = false;
};

} // namespace Orvane::TestingBot
