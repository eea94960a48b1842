#include "host/sdl/FramePace.h"

#include <algorithm>

namespace Host::Sdl {

void FramePace::Made(Clock::time_point now, bool shown, bool heard) {
    if (!m_started) {
        m_started = true;
        m_lastShown = m_lastHeard = now;
    }
    m_last = now;
    if (shown) {
        m_lastShown = now;
    }
    if (heard) {
        m_lastHeard = now;
    }
}

bool FramePace::Resting() const {
    return m_started && m_last - m_lastHeard >= kAwakeAfterEvent && m_last - m_lastShown >= kStillBeforeRest;
}

FramePace::Clock::duration FramePace::FullInterval(int targetRate) {
    return targetRate > 0 ? Clock::duration(std::chrono::microseconds(1'000'000 / targetRate))
                          : Clock::duration::zero();
}

FramePace::Clock::duration FramePace::Interval(int targetRate) const {
    const Clock::duration full = FullInterval(targetRate);
    if (!m_started || m_last - m_lastHeard < kAwakeAfterEvent) {
        return full;
    }
    if (Resting()) {
        return std::max<Clock::duration>(full, kRestInterval);
    }
    if (!m_focused) {
        return std::max<Clock::duration>(full, std::chrono::microseconds(1'000'000 / kRateBehindOtherWindows));
    }
    return full;
}

} // namespace Host::Sdl
