#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace M3Core {

/// A time that the game set ahead, as the document stores it, in seconds since the epoch and seconds.
struct StoredCountdown {
    /// Its end on the calendar, which a calendar that reads early never moves before what the document held when the
    /// run read it, or what the game set in the run.
    std::int64_t& end;
    /// The seconds that were left at the last look (absent in files saved before it was kept).
    std::optional<std::int64_t>& left;
    /// The end as the calendar of the last look had it, moved either way (absent in files saved before it was kept).
    std::optional<std::int64_t>& lastEnd;
};

/// Counts a stored time down with the steady clock once a run has read it, so that a calendar set back or forward
/// while the game runs neither shortens nor lengthens it.
///
/// Between runs only the calendar tells how long the game was closed, and one reading of it cannot tell a calendar that
/// reads early now from an end that a calendar reading late stored: so two ends are stored. The end is never moved
/// before what the document held when the run read it, so that a calendar that reads early while the game runs or at
/// its start takes nothing. Within that floor it follows the calendar, so a calendar set forward and back again while
/// the game runs leaves it where it was. The last end is the calendar's now plus what is left, whatever the calendar
/// reads. A start takes the later of the two that the seconds left allow, which counts the time away once the calendar
/// is right again after either kind of spell, and else the seconds left: a calendar that reads early gives nothing, and
/// one that reads late shows less until it is right again and takes nothing for good. Neither ever shows more than the
/// least of the seconds left and what the purchases can have given. The seconds left have not counted the time away,
/// so a run that shows them takes either end as soon as the calendar allows it, as a start would: a calendar that read
/// early at the start and is put right while the game runs gives back no time that a start has counted.
class Countdown {
public:
    /// Seconds left; negative once it has passed, by as long as it has been over.
    [[nodiscard]] std::int64_t Left(StoredCountdown stored, std::int64_t longest) const;
    /// Starts it anew, that many seconds from now.
    void Restart(StoredCountdown stored, std::int64_t seconds);
    /// Adds that many seconds to what is left, or to now once it has passed.
    void Extend(StoredCountdown stored, std::int64_t seconds, std::int64_t longest);
    /// Writes what is left into the document.
    void Keep(StoredCountdown stored, std::int64_t longest);

private:
    /// Where the counting started from, and what the document held then, so that a document changed or replaced from
    /// elsewhere is read anew.
    struct Anchor {
        double steadyTime;
        /// What the calendar allowed too, and what only the steady clock has taken from.
        double shown, left;
        /// No calendar that reads early moves the end before this.
        std::int64_t floor;
        /// The two ends, while the calendar has allowed neither and only the seconds left are shown.
        std::optional<std::pair<std::int64_t, std::int64_t>> untaken;
        std::int64_t storedEnd;
        std::optional<std::int64_t> storedLeft, storedLastEnd;
    };

    const Anchor& Read(StoredCountdown stored, std::int64_t longest) const;
    /// Counts from the later end that the calendar allows now, if it allows one and it is the sooner.
    void TakeAnAllowedEnd() const;
    /// Stores both ends for what is shown now, and counts on from here.
    void StartAt(StoredCountdown stored, std::int64_t floor, std::int64_t shown, std::int64_t left);

    mutable std::optional<Anchor> m_anchor;
};

} // namespace M3Core
