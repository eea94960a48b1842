/*
 * Timer compares its clock with a stored end time whenever it is asked, while ActionUpdater adds
 * up the time it is given and pays it out in whole periods.
 */
#include "framework/core/scheduling/Timers.h"

#include "host/Random.h"

#include <algorithm>

namespace Orvane::Utils {

bool Timer::IsWaiting() const {
    if (m_isCanceled || Now() >= m_endTime) {
        return false;
    }
    m_gameTime->AskForFrameWithin(m_endTime - Now(), m_ignoreTimeScale);
    return true;
}

void Timer::Wait(float seconds) {
    m_startTime = Now();
    m_endTime = m_startTime + seconds;
    m_isCanceled = false;
}

float Timer::Delta() const {
    return std::max(Now() - m_startTime, 0.0f);
}

float Timer::DeltaNormalized() const {
    return Duration() != 0 ? std::clamp(Delta() / Duration(), 0.0f, 1.0f) : 1;
}

// With a period of 5, a delay of 1 and a random value of 0.5, the sum starts at 4.5, and the first
// call comes once more than 0.5 has elapsed.
ActionUpdater::ActionUpdater(std::function<void(float)> action, float period, float startDelay)
    : m_action(std::move(action)), m_period(period), m_accumulated(period - Host::GetRandom().Value() * startDelay) {}

void ActionUpdater::Update(float elapsed) {
    m_accumulated += elapsed;
    Consume();
}

void ActionUpdater::Consume() {
    if (m_accumulated > m_period) {
        // The remainder is kept, so after a long frame the calls still owed are made one by one in
        // later updates.
        m_accumulated -= m_period;
        m_action(m_period);
    }
}

} // namespace Orvane::Utils
