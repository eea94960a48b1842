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

/// A timer's five members by value, as one reading or writing of the document holds them.
struct TimerValue {
    std::int64_t end = 0;
    std::optional<std::int64_t> left, lastEnd;
    std::optional<double> bootEnd;
    std::optional<std::string> boot;
};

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

    [[nodiscard]] TimerValue Get() const { return {end, left, lastEnd, bootEnd, boot}; }
    void Set(const TimerValue& value) const {
        end = value.end;
        left = value.left;
        lastEnd = value.lastEnd;
        bootEnd = value.bootEnd;
        boot = value.boot;
    }
};

/// The clocks that a timer is read against: the calendar, in seconds since the epoch, the machine's boot clock, and
/// the name of its boot, empty where it cannot be read.
struct TimerClocks {
    std::int64_t calendar;
    double boot;
    std::string_view bootId;
    /// The calendar as the right one reads it, where the run can tell how far its calendar is off (`BootCalendar`).
    std::optional<std::int64_t> right = std::nullopt;
};

/// What the calendar read when the boot clock of the named boot read zero, as the first run of that boot that could
/// read its name took it: the calendar as that run read it, less its boot clock. A later run of the same boot reads
/// the right calendar from it and its own boot clock, whatever its calendar reads.
struct BootCalendar {
    std::optional<std::int64_t> start;
    std::optional<std::string> boot;

    bool operator==(const BootCalendar&) const = default;
};

/// What a run keeps of the boot's calendar: the one stored, where it is of this boot or the run cannot read the boot's
/// name, and else this run's calendar, taken as right.
[[nodiscard]] BootCalendar TakeBootCalendar(const BootCalendar& stored, const TimerClocks& clocks);

/// The right calendar that a stored boot calendar tells, in the boot that it names; none in another boot, or where the
/// run cannot read the boot's name.
[[nodiscard]] std::optional<std::int64_t> RightCalendar(const BootCalendar& stored, const TimerClocks& clocks);

/// What a timer gives when it is read.
struct TimerReading {
    /// The seconds that it shows from the reading on, and the seconds left that only the time lived has taken from.
    double shown = 0, left = 0;
    /// Counted on the boot clock from an end of this boot, and not guessed from the calendar.
    bool counted = false;
    /// The two ends on the calendar, while it allows neither and the seconds left are shown.
    std::optional<std::pair<std::int64_t, std::int64_t>> waiting;
};

/// How far the calendar and the two clocks may disagree before a timer reads them as telling different things: the
/// most a start after a restart of the machine, with the calendar right, can show below what is due.
inline constexpr std::int64_t kTimerTolerance = 15 * 60;

/// What a stored timer gives, with at most `longest` seconds left, read against those clocks.
[[nodiscard]] TimerReading ReadTimer(const TimerValue& value, std::int64_t longest, const TimerClocks& clocks);

/// The seconds from now that one of the two ends gives while `most` are shown, if the calendar allows one.
[[nodiscard]] std::optional<std::int64_t> AllowedEnd(std::pair<std::int64_t, std::int64_t> ends, std::int64_t most,
                                                     std::int64_t calendar);

/// The host's clocks as every timer of a run reads them, with the boot's calendar that tells the right calendar, which
/// the run takes once for all its timers.
class RunClocks {
public:
    /// Keeps the boot's calendar that the run has taken in this boot, or else takes one (`TakeBootCalendar`) from the
    /// stored one, and gives what the document is to store.
    const BootCalendar& TakeBootCalendar(const BootCalendar& stored);
    /// The clocks as the host reads them in this frame, with the right calendar where the run knows it.
    [[nodiscard]] TimerClocks Read() const;

private:
    BootCalendar m_bootCalendar;
};

/// Counts a stored time down with the time that the player lives through: within a run, and between runs in one boot
/// of the machine, with its clock that counts a sleep and never jumps with the calendar. Only after a restart of the
/// machine does the calendar tell the time away (`ReadTimer`). Each call reads the clocks that it is given: the run's
/// (`RunClocks`), or a story's own. docs/architecture.md tells what the player meets, and the economy's tests
/// tell it as stories.
class Countdown {
public:
    /// What the countdown counts to, which tells which calendar a reading of the calendar goes by.
    enum class Kind {
        /// Time that was paid for, read with the calendar as it reads: one that reads early takes nothing, since the
        /// end never moves back, and one that reads late gives no more than the seconds left.
        Paid,
        /// A wait for a life, read with the right calendar where the run knows it, so that a calendar behind brings no
        /// life early, and one ahead holds none back.
        Wait,
    };

    explicit Countdown(Kind kind = Kind::Paid) : m_kind(kind) {}

    /// Seconds left; negative once it has passed, by as long as it has been over.
    [[nodiscard]] std::int64_t Left(StoredCountdown stored, std::int64_t longest, const TimerClocks& clocks) const;
    /// Starts it anew, that many seconds from now.
    void Restart(StoredCountdown stored, std::int64_t seconds, const TimerClocks& clocks);
    /// Adds that many seconds to what is left, or to now once it has passed.
    void Extend(StoredCountdown stored, std::int64_t seconds, std::int64_t longest, const TimerClocks& clocks);
    /// Writes what is left into the document.
    void Keep(StoredCountdown stored, std::int64_t longest, const TimerClocks& clocks);

private:
    /// Where the counting started from, and what the document held then, so that a document changed or replaced from
    /// elsewhere is read anew.
    struct Anchor {
        double bootTime;
        TimerReading reading;
        /// Counted from now, on the boot clock or by the run itself, and not from a reading of the calendar.
        bool fromNow = false;
        /// No calendar that reads early moves the end before this.
        std::int64_t floor;
        TimerValue stored;
        /// How far the calendar that the reading went by was off the run's right calendar then (`Now`): what was read
        /// from the calendar is put back from that calendar as the boot clock moves it on, so that a calendar moved in
        /// the run moves no end.
        std::int64_t readOff = 0;
    };

    const Anchor& Read(StoredCountdown stored, std::int64_t longest, const TimerClocks& clocks) const;
    /// Counts from an end that the calendar allows now, while it is waiting for one.
    void TakeAnAllowedEnd(const TimerClocks& clocks) const;
    /// How a stored time starts anew: its seconds left, whether they were counted on the boot clock, and whether what
    /// it shows counts from now.
    struct Start {
        std::int64_t left = 0;
        bool counted = false, fromNow = false;
    };

    /// Stores what is shown now, and counts on from here. A boot end of the boot that cannot be read is kept as
    /// `bootEnd`, or dropped where there is none.
    void StartAt(StoredCountdown stored, std::int64_t floor, std::int64_t shown, Start start,
                 std::optional<double> bootEnd, const TimerClocks& clocks);
    /// Writes the end on the boot clock of this boot, or none where the count is a guess; a boot that cannot be read
    /// leaves the stored one as it was.
    static void KeepBootEnd(TimerValue& value, const Anchor& anchor, std::string_view bootId);

    /// The calendar from which the ends that the game counts from now are put: the right one where the run knows it.
    [[nodiscard]] static std::int64_t Now(const TimerClocks& clocks);
    /// The clocks that a timer that the boot clock does not count is read with: a wait for a life with the right
    /// calendar where the run knows it, and a paid period with the calendar, as the table of `ReadTimer` has it.
    [[nodiscard]] TimerClocks ReadWith(const TimerClocks& clocks) const;
    /// The calendar that an end is put from: the one that what it shows was read with, moved on by the boot clock, or
    /// now.
    [[nodiscard]] std::int64_t From(bool fromNow, const TimerClocks& clocks) const;

    Kind m_kind;
    mutable std::optional<Anchor> m_anchor;
};

} // namespace M3Core
