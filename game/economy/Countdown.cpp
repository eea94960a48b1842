#include "game/economy/Countdown.h"

#include "framework/core/utils/TimeUtils.h"
#include "host/Clock.h"
#include "support/Numbers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace M3Core {
namespace {

using Orvane::Utils::TimeUtils::Timestamp;

// Far beyond any real time left, and within what a double holds to the second.
constexpr std::int64_t kLimit = std::int64_t{1} << 50;
// The two clocks' fractions of a second move each end by up to one either way from one look to the next, which is no
// change to store.
constexpr double kRounding = 1;

std::int64_t Bounded(std::int64_t seconds) {
    return std::clamp(seconds, -kLimit, kLimit);
}

/// What is left of that many seconds counted from `start` on the boot clock, at `now` on it.
std::int64_t Since(double start, double seconds, double now) {
    return static_cast<std::int64_t>(std::ceil(seconds - (now - start)));
}

/// The whole seconds of a reading of the boot clock, which is never far from zero.
std::int64_t Seconds(double boot) {
    return std::isfinite(boot) ? static_cast<std::int64_t>(std::clamp(std::floor(boot), -1e15, 1e15)) : 0;
}

std::optional<std::uint64_t> Bits(const std::optional<double>& seconds) {
    return seconds ? std::optional(std::bit_cast<std::uint64_t>(*seconds)) : std::nullopt;
}

/// Whether the document holds what was read, without copying it: a boot end that is not a number is the same as
/// itself.
bool Holds(const StoredCountdown& stored, const TimerValue& value) {
    return stored.end == value.end && stored.left == value.left && stored.lastEnd == value.lastEnd &&
           Bits(stored.bootEnd) == Bits(value.bootEnd) && stored.boot == value.boot;
}

/// Whether the seconds left and the last end were kept with the end: the game never stores an end before its last
/// end, so one that a server, an older build or an edit changed may be read only from its end.
bool KeptTogether(const TimerValue& value) {
    return value.left && value.lastEnd &&
           Bounded(Support::SaturatingSubtract(*value.lastEnd, value.end)) <= kTimerTolerance;
}

/// Whether the end on the boot clock was kept in this boot of the machine with the seconds left, and so tells the time
/// away exactly. Kept with them, it is never more than they are from now; one that is not a number, or is beyond that,
/// was not.
bool KeptInThisBoot(const TimerValue& value, const TimerClocks& clocks) {
    if (!value.bootEnd || !value.boot || !value.left || clocks.bootId.empty() || *value.boot != clocks.bootId) {
        return false;
    }
    const double seconds = *value.bootEnd - clocks.boot;
    return std::isfinite(seconds) && seconds >= static_cast<double>(-kLimit) &&
           seconds <= static_cast<double>(Bounded(*value.left) + kTimerTolerance);
}

} // namespace

BootCalendar TakeBootCalendar(const BootCalendar& stored, const TimerClocks& clocks) {
    if (clocks.bootId.empty() || RightCalendar(stored, clocks)) {
        return stored;
    }
    return {.start = Support::SaturatingSubtract(clocks.calendar, Seconds(clocks.boot)),
            .boot = std::string(clocks.bootId)};
}

std::optional<std::int64_t> RightCalendar(const BootCalendar& stored, const TimerClocks& clocks) {
    if (!stored.start || !stored.boot || clocks.bootId.empty() || *stored.boot != clocks.bootId) {
        return std::nullopt;
    }
    return Bounded(Support::SaturatingAdd(*stored.start, Seconds(clocks.boot)));
}

const BootCalendar& RunClocks::TakeBootCalendar(const BootCalendar& stored) {
    const TimerClocks clocks = Read();
    if (!clocks.right) {
        m_bootCalendar = M3Core::TakeBootCalendar(stored, clocks);
    }
    return m_bootCalendar;
}

TimerClocks RunClocks::Read() const {
    const Host::Clock& clock = Host::GetClock();
    TimerClocks clocks{Timestamp(), clock.BootTime(), clock.BootId()};
    clocks.right = RightCalendar(m_bootCalendar, clocks);
    return clocks;
}

std::optional<std::int64_t> AllowedEnd(std::pair<std::int64_t, std::int64_t> ends, std::int64_t most,
                                       std::int64_t calendar) {
    const std::int64_t byEnd = Bounded(Support::SaturatingSubtract(ends.first, calendar));
    const std::int64_t byLastEnd = Bounded(Support::SaturatingSubtract(ends.second, calendar));
    std::optional<std::int64_t> until;
    if (byEnd <= most + kTimerTolerance) {
        until = byEnd;
    }
    if (std::abs(byLastEnd - most) <= kTimerTolerance) {
        until = std::max(until.value_or(byLastEnd), byLastEnd);
    }
    return until;
}

// What a timer gives, read anew with L seconds left (the least of its seconds left and `longest`), its end E and its
// last end A, as the calendar puts them from now:
//
//   what the document holds                     | what the timer shows                      | counted | waiting
//   --------------------------------------------+-------------------------------------------+---------+--------
//   a boot end of this boot, kept with L        | that end on the boot clock, at most L     | yes     | no
//   E beyond any calendar (over 2^50 s ahead)   | nothing                                   | no      | no
//   L and A kept with E, E within L (+ tol.)    | E, at most L                              | no      | no
//   L and A kept with E, E beyond, A about L    | A, at most L                              | no      | no
//   L and A kept with E, neither of those       | L                                         | no      | E and A
//   E alone, or members not kept together       | E, at most `longest`, else `longest`      | no      | E
//
// The seconds left are L while the timer shows some, and none once it shows none (L where that is below none): a
// period read as over holds nothing that a later calendar, behind or ahead, could give back.
//
// E never moves before what a run read or set, and a calendar that reads ahead moves it on: once the calendar has been
// right, or ahead, in a run since the time was bought, E is never before the true end, and the timer gives at least
// what is due once the calendar reads right. Never more than L: that is what was paid, less the time that the game
// counted. Only where E is beyond L is the calendar of the last look trusted, and then only within the tolerance of L,
// since a calendar behind at that look cannot be told from that much time away, and what it tells beyond the
// tolerance is kept. While it waits, the timer counts down L and takes an end as soon as the calendar allows one.
TimerReading ReadTimer(const TimerValue& value, std::int64_t longest, const TimerClocks& clocks) {
    const bool together = KeptTogether(value);
    const std::int64_t most = std::min(Bounded(longest), together ? Bounded(*value.left) : kLimit);
    if (together && KeptInThisBoot(value, clocks)) {
        const double shown = std::min(static_cast<double>(most), *value.bootEnd - clocks.boot);
        return {.shown = shown, .left = shown, .counted = true};
    }
    // An end farther ahead than any calendar can be off is no time that a save wrote, and gives nothing.
    if (Support::SaturatingSubtract(value.end, clocks.calendar) > kLimit) {
        return {.shown = 0, .left = 0};
    }
    const std::pair ends(value.end, together ? *value.lastEnd : value.end);
    const std::optional<std::int64_t> until = AllowedEnd(ends, most, clocks.calendar);
    const std::int64_t shown = until ? std::min(*until, most) : most;
    // A document whose end is all there is to go by has only the calendar, and a period read as over keeps no seconds
    // that a later calendar could give back.
    const std::int64_t left = !together ? shown : shown > 0 ? most : std::min<std::int64_t>(most, 0);
    TimerReading reading{.shown = static_cast<double>(shown), .left = static_cast<double>(left)};
    if (!until) {
        reading.waiting = ends;
    }
    return reading;
}

const Countdown::Anchor& Countdown::Read(StoredCountdown stored, std::int64_t longest,
                                         const TimerClocks& clocks) const {
    if (!m_anchor || !Holds(stored, m_anchor->stored)) {
        TimerValue value = stored.Get();
        TimerReading reading = ReadTimer(value, longest, ReadWith(clocks));
        const bool fromNow = reading.counted;
        m_anchor = Anchor{.bootTime = clocks.boot,
                          .reading = std::move(reading),
                          .fromNow = fromNow,
                          .floor = value.end,
                          .stored = std::move(value),
                          .readOff = Support::SaturatingSubtract(ReadWith(clocks).calendar, Now(clocks))};
    } else if (m_anchor->reading.waiting) {
        TakeAnAllowedEnd(clocks);
    }
    return *m_anchor;
}

void Countdown::TakeAnAllowedEnd(const TimerClocks& clocks) const {
    Anchor& anchor = *m_anchor;
    const std::int64_t shown = Since(anchor.bootTime, anchor.reading.shown, clocks.boot);
    const std::optional<std::int64_t> until = AllowedEnd(*anchor.reading.waiting, shown, ReadWith(clocks).calendar);
    if (!until) {
        return;
    }
    anchor.reading.left -= clocks.boot - anchor.bootTime;
    anchor.reading.shown = static_cast<double>(std::min(*until, shown));
    anchor.bootTime = clocks.boot;
    anchor.reading.waiting.reset();
}

std::int64_t Countdown::Left(StoredCountdown stored, std::int64_t longest, const TimerClocks& clocks) const {
    const Anchor& anchor = Read(stored, longest, clocks);
    return Since(anchor.bootTime, anchor.reading.shown, clocks.boot);
}

void Countdown::Restart(StoredCountdown stored, std::int64_t seconds, const TimerClocks& clocks) {
    const std::int64_t left = Bounded(seconds);
    StartAt(stored, Support::SaturatingAdd(Now(clocks), left), left, {.left = left, .counted = true, .fromNow = true},
            std::nullopt, clocks);
}

void Countdown::Extend(StoredCountdown stored, std::int64_t seconds, std::int64_t longest, const TimerClocks& clocks) {
    const Anchor& anchor = Read(stored, longest, clocks);
    const std::int64_t added = Bounded(seconds);
    const std::int64_t shownNow = Since(anchor.bootTime, anchor.reading.shown, clocks.boot);
    const std::int64_t leftNow = Since(anchor.bootTime, anchor.reading.left, clocks.boot);
    const std::int64_t shown = Bounded(std::max<std::int64_t>(shownNow, 0) + added);
    const std::int64_t left = Bounded(std::max<std::int64_t>(leftNow, 0) + added);
    // Ends that the calendar has not allowed yet still count once it does, that much later.
    std::optional<std::pair<std::int64_t, std::int64_t>> waiting;
    if (anchor.reading.waiting && shownNow > 0) {
        waiting = std::pair(Support::SaturatingAdd(anchor.reading.waiting->first, added),
                            Support::SaturatingAdd(anchor.reading.waiting->second, added));
    }
    // What the time lived has left is still held, whatever the calendar reads, and the purchase comes after the end
    // that was due, which is at least the floor. Only one that has run out by the time lived as well starts anew from
    // now, as long after the floor as it has been over, which is then exact whatever the calendar guessed, or up to the
    // tolerance late where the reading took the last end, which tells the time away only that closely; the end that
    // `StartAt` puts from now, by the right calendar where the run knows it, is the later.
    const bool over = leftNow <= 0;
    const std::int64_t from = Support::SaturatingAdd(anchor.floor, over ? std::max<std::int64_t>(-shownNow, 0) : 0);
    // An end on the boot clock of a boot that cannot be read moves on with the purchase, for a run that can read it.
    std::optional<double> bootEnd;
    if (stored.bootEnd && std::isfinite(*stored.bootEnd)) {
        bootEnd = std::max(*stored.bootEnd, clocks.boot) + static_cast<double>(added);
    }
    // A purchase on a timer that shows none left counts from now, and one on what a reading of the calendar shows
    // from that calendar.
    StartAt(stored, Support::SaturatingAdd(from, added), shown,
            {.left = left, .counted = anchor.reading.counted || over, .fromNow = anchor.fromNow || shownNow <= 0},
            bootEnd, clocks);
    m_anchor->reading.waiting = waiting;
}

void Countdown::Keep(StoredCountdown stored, std::int64_t longest, const TimerClocks& clocks) {
    const Anchor& anchor = Read(stored, longest, clocks);
    const std::int64_t shown = Since(anchor.bootTime, anchor.reading.shown, clocks.boot);
    const auto settle = [](std::int64_t& end, std::int64_t seconds) {
        if (static_cast<double>(std::abs(Bounded(Support::SaturatingSubtract(end, seconds)))) > kRounding) {
            end = seconds;
        }
    };
    TimerValue value = stored.Get();
    settle(value.end, std::max(anchor.floor, Support::SaturatingAdd(From(anchor.fromNow, clocks), shown)));
    const std::int64_t byCalendar = std::min(Support::SaturatingAdd(clocks.calendar, shown), value.end);
    if (!value.lastEnd) {
        value.lastEnd = byCalendar;
    }
    settle(*value.lastEnd, byCalendar);
    value.left = Since(anchor.bootTime, anchor.reading.left, clocks.boot);
    KeepBootEnd(value, anchor, clocks.bootId);
    stored.Set(value);
    m_anchor->stored = std::move(value);
}

void Countdown::StartAt(StoredCountdown stored, std::int64_t floor, std::int64_t shown, Start start,
                        std::optional<double> bootEnd, const TimerClocks& clocks) {
    TimerValue value{.end = std::max(floor, Support::SaturatingAdd(From(start.fromNow, clocks), shown)),
                     .left = start.left};
    const std::int64_t readOff = m_anchor && !start.fromNow ? m_anchor->readOff : 0;
    value.lastEnd = std::min(Support::SaturatingAdd(clocks.calendar, shown), value.end);
    if (clocks.bootId.empty() && bootEnd) {
        value.bootEnd = bootEnd;
        value.boot = stored.boot;
    }
    m_anchor = Anchor{.bootTime = clocks.boot,
                      .reading = {.shown = static_cast<double>(shown),
                                  .left = static_cast<double>(start.left),
                                  .counted = start.counted},
                      .fromNow = start.fromNow,
                      .floor = value.end,
                      .readOff = readOff};
    KeepBootEnd(value, *m_anchor, clocks.bootId);
    stored.Set(value);
    m_anchor->stored = std::move(value);
}

// The calendar that an end which the game makes (a purchase, a wait begun, what a look keeps) is put from, with R the
// right calendar that the boot's calendar tells (`RightCalendar`) and C the calendar:
//
//   what is shown counts                                       | the run knows R | it does not
//   -----------------------------------------------------------+-----------------+------------
//   from now: counted on the boot clock, a wait begun, or a    | R               | C
//   purchase on a timer that shows none                        |                 |
//   from a reading of the calendar, for a wait                 | R               | C
//   from a reading of the calendar, for a paid period          | C0 + R - R0     | C
//
// with C0 and R0 the two as the reading had them. So a calendar set wrong in a run of the save's boot puts no end off
// for the starts after a restart, and what a reading showed is put back from the calendar it was read with, so that a
// start behind stores no later end than it read, and a calendar moved after it moves no end. A run that cannot tell
// takes the calendar as it reads, and what it begins with it wrong is off by as much.
std::int64_t Countdown::Now(const TimerClocks& clocks) {
    return clocks.right.value_or(clocks.calendar);
}

TimerClocks Countdown::ReadWith(const TimerClocks& clocks) const {
    TimerClocks read = clocks;
    if (m_kind == Kind::Wait) {
        read.calendar = Now(clocks);
    }
    return read;
}

std::int64_t Countdown::From(bool fromNow, const TimerClocks& clocks) const {
    if (fromNow || !m_anchor) {
        return Now(clocks);
    }
    return Support::SaturatingAdd(Now(clocks), m_anchor->readOff);
}

void Countdown::KeepBootEnd(TimerValue& value, const Anchor& anchor, std::string_view bootId) {
    if (bootId.empty()) {
        return;
    }
    if (!anchor.reading.counted) {
        value.bootEnd.reset();
        value.boot.reset();
        return;
    }
    const double end = anchor.bootTime + anchor.reading.shown;
    // Read anew, the same end comes back a rounding away.
    if (!value.bootEnd || value.boot != bootId || std::abs(*value.bootEnd - end) > kRounding) {
        value.bootEnd = end;
    }
    value.boot = std::string(bootId);
}

} // namespace M3Core
