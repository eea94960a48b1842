#pragma once

#include <chrono>
#include <optional>

namespace Host::Sdl {

/// When the window's next frame is due. While something moves, or soon after the player did anything, frames come at
/// the game's rate. Once the frames have shown nothing new for a while, and no event came, the game is at rest: a
/// frame then comes only every `kRestInterval`, which is as late as a timer's change can show, and an event brings
/// the next one at once. What waits on the frames (a routine that waits for frames or for a time, a tween, a clip or
/// a burst of particles that runs to its end, a board that has not settled, a scroll that coasts) says when it is
/// due, and a game at rest makes its frame by then: the frames of a wait come at the game's rate, and a short timer
/// ends in its time. What moves without asking loops at rest, as a looping clip on the map does: once no event has
/// come for `kLoopsAfterEvent`, that is shown at `kRateOfLoops`. Behind other windows (without the focus) frames come
/// at `kRateBehindOtherWindows`, or sooner for a wait of a time that is due sooner, until an event comes.
class FramePace {
public:
    using Clock = std::chrono::steady_clock;

    /// How long the frames must show nothing new before the game rests.
    static constexpr auto kStillBeforeRest = std::chrono::milliseconds(250);
    /// How often a game at rest makes a frame, to see whether anything is due. Under the third of a second that caps
    /// the game's step of time, so that its timers keep up with the clock.
    static constexpr auto kRestInterval = std::chrono::milliseconds(250);
    /// Frames a second while the window has no focus and something moves: as slow as rest, for the same reason.
    static constexpr int kRateBehindOtherWindows = 4;
    /// How long after an event the frames come at the full rate, whatever else holds.
    static constexpr auto kAwakeAfterEvent = std::chrono::milliseconds(500);
    /// Frames a second while only what loops moves, and nothing asks for the next frame.
    static constexpr int kRateOfLoops = 30;
    /// How long after an event what loops is still shown at the full rate.
    static constexpr auto kLoopsAfterEvent = std::chrono::seconds(3);

    /// Notes a frame that began at `now`: whether it showed anything new (`shown`), whether events came before it
    /// (`heard`), and how long after it the earliest wait on the frames is due (`due`, zero for the next frame; none
    /// when nothing waits).
    void Made(Clock::time_point now, bool shown, bool heard, std::optional<Clock::duration> due = std::nullopt);
    void SetFocused(bool focused) { m_focused = focused; }

    /// How long after the last frame made the next one is due, given the game's target rate of frames a second (0 or
    /// less for as fast as it goes).
    [[nodiscard]] Clock::duration Interval(int targetRate) const;
    /// Whether the next frame comes later than the target rate would have it, at rest or behind other windows, so that
    /// the first event should end the wait for it.
    [[nodiscard]] bool Slowed(int targetRate) const { return Interval(targetRate) > FullInterval(targetRate); }
    /// Whether the frames have shown nothing new for a while, no event came, and nothing waits on the frames that is
    /// due before the rest's next frame.
    [[nodiscard]] bool Resting() const;

private:
    [[nodiscard]] static Clock::duration FullInterval(int targetRate);
    /// Whether the frames have shown nothing new for a while, and no event came.
    [[nodiscard]] bool Still() const;

    Clock::time_point m_last;
    Clock::time_point m_lastShown;
    Clock::time_point m_lastHeard;
    std::optional<Clock::duration> m_due;
    bool m_focused = true;
    bool m_started = false;
};

} // namespace Host::Sdl
