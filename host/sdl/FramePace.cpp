/*
 * Turns the times of past frames into the wait before the next one. Made notes when a frame began,
 * showed something new or followed an event, and the other methods compare those times without
 * reading a clock. Their answers therefore change with the next Made, the focus or the target
 * rate, not as time passes.
 */
#include "host/sdl/FramePace.h"

#include <algorithm>

namespace Host::Sdl {

void FramePace::Made(Clock::time_point now, bool shown, bool heard, std::optional<Clock::duration> due) {
    if (!m_started) {
        m_started = true;
        // The first frame counts as both shown and heard, so the quiet times are measured from it.
        m_lastShown = m_lastHeard = now;
    }
    m_last = now;
    m_due = due;
    if (shown) {
        m_lastShown = now;
    }
    if (heard) {
        m_lastHeard = now;
    }
}

bool FramePace::Still() const {
    return m_started && m_last - m_lastHeard >= kAwakeAfterEvent && m_last - m_lastShown >= kStillBeforeRest;
}

bool FramePace::Resting() const {
    return Still() && (!m_due || *m_due >= kRestInterval);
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
    if (!m_focused) {
        // A wait for the next frame keeps the slower pace, a wait of a time is kept.
        const Clock::duration slow = std::chrono::microseconds(1'000'000 / kRateBehindOtherWindows);
        // A due time of zero gives the slow 250 ms, one of 100 ms gives 100 ms.
        const Clock::duration wait = m_due && *m_due > Clock::duration::zero() ? std::min(*m_due, slow) : slow;
        return std::max(full, wait);
    }
    if (Still()) {
        // At a rate of 50, a wait due in 40 ms gives 40 ms, one due at once 20 ms, and none 250
        // ms.
        return std::max(full, std::min<Clock::duration>(m_due.value_or(kRestInterval), kRestInterval));
    }
    if (m_last - m_lastHeard >= kLoopsAfterEvent && m_due != Clock::duration::zero()) {
        const Clock::duration loops = std::chrono::microseconds(1'000'000 / kRateOfLoops);
        return std::max(full, std::min(m_due.value_or(loops), loops));
    }
    return full;
}

} // namespace Host::Sdl
