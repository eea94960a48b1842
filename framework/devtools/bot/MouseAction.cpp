/*
 * Advances a simulated drag by one step per call, raising Started on the first.
 */
#include "framework/devtools/bot/MouseAction.h"

namespace Orvane::TestingBot {

void MouseAction::Update(float elapsed) {
    if (!std::exchange(m_started, true)) {
        Started.Raise(*this);
        return;
    }
    if (m_finished) {
        return;
    }
    m_elapsed += elapsed;
    const bool arrived = m_elapsed >= ClickDuration;
    m_position = arrived ? EndPosition : glm::mix(StartPosition, EndPosition, m_elapsed / ClickDuration);
    // Finishing needs a press from an earlier call, so even one long frame yields a press before
    // the release.
    m_finished = arrived && m_clicked;
    m_clicked = !m_finished;
    if (m_finished) {
        Finished.Raise(*this);
    }
}

} // namespace Orvane::TestingBot
