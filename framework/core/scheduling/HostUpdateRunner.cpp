#include "framework/core/scheduling/HostUpdateRunner.h"

#include "host/Clock.h"

#include <algorithm>

namespace Orvane::Utils {

Support::Coroutine HostUpdateRunner::StartCoroutine(Support::Coroutine routine) {
    // Services still hold their runner while the program shuts down.
    if (routine && !IsExpired()) {
        Component::StartCoroutine(routine);
    }
    return routine;
}

void HostUpdateRunner::Update() {
    const Host::Clock& clock = Host::GetClock();
    m_scheduler.Update(clock.DeltaTime(), std::min(clock.UnscaledDeltaTime(), kMaxUnscaledDelta));
}

} // namespace Orvane::Utils
