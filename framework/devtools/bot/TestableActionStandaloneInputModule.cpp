/*
 * Feeds queued pointer actions into the input pass. Process takes the next action when none is
 * current and updates it once before the base pass; GetMousePointerEventData then answers from
 * that action, and from the base module when there is none. The Started and Finished events of the
 * action drive the flag that lets Process drop it.
 */
#include "framework/devtools/bot/TestableActionStandaloneInputModule.h"

#include "host/Clock.h"

namespace Orvane::TestingBot {

using Module = TestableActionStandaloneInputModule;

void TestableActionStandaloneInputModule::SimulateMouseAction(std::shared_ptr<IMouseAction> action) {
    m_pending.push_back(action);
    action->Started.Add(this, &Module::OnActionStarted);
    action->Finished.Add(this, &Module::OnActionFinished);
    MouseActionEnqueued.Raise(*action);
}

std::shared_ptr<IMouseAction> TestableActionStandaloneInputModule::SimulateDrag(Host::Vector2 start, Host::Vector2 end,
                                                                                float duration) {
    const auto action = std::make_shared<MouseAction>(start, end, duration);
    SimulateMouseAction(action);
    return action;
}

void TestableActionStandaloneInputModule::Process() {
    if (!m_current && !m_pending.empty()) {
        m_current = std::move(m_pending.front());
        m_pending.pop_front();
    }
    if (m_current) {
        // The first update of a MouseAction raises Started, which clears the finished flag left by
        // the action before it. Without that, the new action would be dropped after one pass.
        m_current->Update(Host::GetClock().UnscaledDeltaTime());
    }
    // A finished action stays for this pass, which reports its release.
    QZStandaloneInputModule::Process();
    if (m_currentFinished) {
        m_current.reset();
    }
}

const Host::MouseState& TestableActionStandaloneInputModule::GetMousePointerEventData(int pointerId) {
    using enum Host::FramePressState;
    if (!m_current) {
        return QZStandaloneInputModule::GetMousePointerEventData(pointerId);
    }
    Host::PointerEventData& left = GetPointerData(kMouseLeftId, m_current->Position());
    MovePointer(left, m_current->Position());
    const bool clicked = m_current->Clicked();
    // The exchange stores the new state, so a change is reported to one call only. Button states
    // up, down, down, up give NotChanged, Pressed, NotChanged, Released.
    const bool changed = std::exchange(m_wasClicked, clicked) != clicked;
    FillMouseState(m_mouseState, left, !changed ? NotChanged : clicked ? Pressed : Released);
    return m_mouseState;
}

void TestableActionStandaloneInputModule::OnActionStarted(IMouseAction& action) {
    m_currentFinished = false;
    MouseActionStarted.Raise(action);
}

void TestableActionStandaloneInputModule::OnActionFinished(IMouseAction& action) {
    m_currentFinished = true;
    action.Started.Remove(this, &Module::OnActionStarted);
    action.Finished.Remove(this, &Module::OnActionFinished);
    MouseActionFinished.Raise(action);
}

} // namespace Orvane::TestingBot
