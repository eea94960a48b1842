#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace M3Core {

/// The keys under which a document stores one countdown. The members after the end mean something only with the end
/// that they were kept with, so a document from elsewhere gives them with their end or none of them.
struct CountdownKeys {
    std::string_view end, left, lastEnd, bootEnd, boot;
};

/// The key of the end that the member under `key` of a `Record` is kept with, if it is one of the other members of a
/// countdown that the record lists in `kCountdowns`.
template <class Record>
[[nodiscard]] constexpr std::optional<std::string_view> EndKeptWith(std::string_view key) {
    if constexpr (requires { Record::kCountdowns; }) {
        for (const CountdownKeys& keys : Record::kCountdowns) {
            if (key == keys.left || key == keys.lastEnd || key == keys.bootEnd || key == keys.boot) {
                return keys.end;
            }
        }
    }
    return std::nullopt;
}

/// A time that the game set ahead, as the document stores it, in seconds since the epoch and seconds.
struct StoredCountdown {
    /// Its end on the calendar, which a calendar that reads early never moves before what the document held when the
    /// run read it, or what the game set in the run.
    std::int64_t& end;
    /// The seconds that were left at the last look.
    std::optional<std::int64_t>& left;
    /// The end as the calendar of the last look had it, moved either way, and never after the end.
    std::optional<std::int64_t>& lastEnd;
    /// The end on the machine's boot clock (`Host::Clock::BootTime`) of the boot named by `boot`, as the last look had
    /// it, which tells a later run in the same boot exactly how much time went by.
    std::optional<double>& bootEnd;
    std::optional<std::string>& boot;
};

/// Counts a stored time down with the time that the player lives through: within a run, and between runs in one boot
/// of the machine, with its clock that counts a sleep and never jumps with the calendar. Only after a restart of the
/// machine does the calendar tell the time away, and then one reading of it cannot tell a calendar that reads early
/// now from an end stored under one that read late: the start takes the later of the two ends that the seconds left
/// allow, else the seconds left, and takes an end as soon as the calendar allows one. docs/architecture.md tells what
/// the player meets, and the economy's tests tell it as stories.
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
        double bootTime;
        /// What the calendar allowed too, and what only the time lived through has taken from.
        double shown, left;
        /// No calendar that reads early moves the end before this.
        std::int64_t floor;
        /// Whether what is shown was counted on the boot clock from a known end, and not guessed from the calendar:
        /// only such a count may be stored as an end on that clock, or a later start in the same boot would keep the
        /// guess.
        bool counted = false;
        /// The two ends, while the calendar has allowed neither and only the seconds left are shown.
        std::optional<std::pair<std::int64_t, std::int64_t>> untaken;
        std::int64_t storedEnd;
        std::optional<std::int64_t> storedLeft, storedLastEnd;
        std::optional<double> storedBootEnd;
        std::optional<std::string> storedBoot;
    };

    const Anchor& Read(StoredCountdown stored, std::int64_t longest) const;
    /// Counts from the later end that the calendar allows now, if it allows one and it is the sooner.
    void TakeAnAllowedEnd() const;
    /// Stores what is shown now, and counts on from here.
    void StartAt(StoredCountdown stored, std::int64_t floor, std::int64_t shown, std::int64_t left, bool counted);
    /// Writes the end on the boot clock of this boot, or none where the boot is unknown or the count a guess.
    static void KeepBootEnd(StoredCountdown stored, const Anchor& anchor);
    /// What the document holds now, which the game wrote itself and need not read anew.
    void Remember(StoredCountdown stored) const;

    mutable std::optional<Anchor> m_anchor;
};

} // namespace M3Core
