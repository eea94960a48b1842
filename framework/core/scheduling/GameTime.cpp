/*
 * Provides one clock that adds up the time it is given and one that passes every call on to the
 * host's clock.
 */
#include "framework/core/scheduling/GameTime.h"

#include "host/Clock.h"

namespace Orvane::Utils {

void GameTime::Update(float elapsed) {
    m_deltaTime = elapsed;
    m_unscaledTime += elapsed;
    // The scale affects only this sum: at a scale of 0.5, an elapsed 0.2 adds 0.1 here and 0.2 to
    // the unscaled time.
    m_time += m_scale * elapsed;
    ++m_frameCount;
}

float HostGameTime::Time() const {
    return Host::GetClock().Time();
}

float HostGameTime::UnscaledTime() const {
    return Host::GetClock().UnscaledTime();
}

float HostGameTime::DeltaTime() const {
    return Host::GetClock().DeltaTime();
}

float HostGameTime::Scale() const {
    return Host::GetClock().TimeScale();
}

void HostGameTime::SetScale(float scale) {
    Host::GetClock().SetTimeScale(scale);
}

int HostGameTime::FrameCount() const {
    return Host::GetClock().FrameCount();
}

void HostGameTime::AskForFrameWithin(float seconds, bool unscaled) const {
    if (unscaled) {
        Host::GetClock().AskForFrameWithin(seconds);
    } else {
        // These seconds are in scaled time, so they go to the host as such rather than as real
        // seconds.
        Host::GetClock().AskForFrameWithinGameTime(seconds);
    }
}

} // namespace Orvane::Utils
