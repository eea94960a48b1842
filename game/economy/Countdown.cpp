#include "game/economy/Countdown.h"

#include "framework/core/utils/TimeUtils.h"
#include "host/Clock.h"
#include "support/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace M3Core {
namespace {

using Orvane::Utils::TimeUtils::Timestamp;

// Far beyond any real time left, and within what a double holds to the second.
constexpr std::int64_t kLimit = std::int64_t{1} << 50;
// More than the two clocks' roundings can put between an end and the seconds left that were stored with it.
constexpr std::int64_t kRounding = 60;

/// The machine's clock that counts its sleep and never jumps with the calendar.
double Now() {
    return Host::GetClock().BootTime();
}

std::int64_t Bounded(std::int64_t seconds) {
    return std::clamp(seconds, -kLimit, kLimit);
}

std::int64_t Since(double start, double seconds) {
    return static_cast<std::int64_t>(std::ceil(seconds - (Now() - start)));
}

/// The later of the two ends that what is left allows, in seconds from now: an end beyond it was stored under a
/// calendar that read late, or the calendar reads early now, and either way the seconds left tell more. A few seconds
/// over are the rounding of the two clocks.
std::optional<std::int64_t> LaterAllowedEnd(std::pair<std::int64_t, std::int64_t> ends, std::int64_t most) {
    std::optional<std::int64_t> until;
    for (const std::int64_t end : {ends.first, ends.second}) {
        const std::int64_t seconds = Bounded(Support::WrappingSubtract(end, Timestamp()));
        if (seconds <= most + kRounding) {
            until = std::max(until.value_or(seconds), seconds);
        }
    }
    return until;
}

/// Whether the seconds left and the last end were kept with the end: the game never stores an end before its last
/// end, so one that a server, an older build or an edit changed may be read only from its end.
bool KeptTogether(StoredCountdown stored) {
    return stored.left && stored.lastEnd &&
           Bounded(Support::WrappingSubtract(*stored.lastEnd, stored.end)) <= kRounding;
}

/// Whether the end on the boot clock was kept in this boot of the machine, and so tells the time away exactly.
/// Whether the end on the boot clock was kept in this boot of the machine with the seconds left, and so tells the time
/// away exactly. Kept with them, it is never more than they are from now; one that is not a number, or is beyond that,
/// was not.
bool KeptInThisBoot(StoredCountdown stored, double now) {
    const std::string& boot = Host::GetClock().BootId();
    if (!stored.bootEnd || !stored.boot || !stored.left || boot.empty() || *stored.boot != boot) {
        return false;
    }
    const double seconds = *stored.bootEnd - now;
    return std::isfinite(seconds) && seconds >= static_cast<double>(-kLimit) &&
           seconds <= static_cast<double>(Bounded(*stored.left) + kRounding);
}

} // namespace

const Countdown::Anchor& Countdown::Read(StoredCountdown stored, std::int64_t longest) const {
    if (!m_anchor || m_anchor->storedEnd != stored.end || m_anchor->storedLeft != stored.left ||
        m_anchor->storedLastEnd != stored.lastEnd || m_anchor->storedBootEnd != stored.bootEnd ||
        m_anchor->storedBoot != stored.boot) {
        const bool together = KeptTogether(stored);
        const std::int64_t most = std::min(Bounded(longest), together ? Bounded(*stored.left) : kLimit);
        Anchor anchor{.bootTime = Now(), .shown = 0, .left = 0, .floor = stored.end, .storedEnd = stored.end};
        if (together && KeptInThisBoot(stored, anchor.bootTime)) {
            anchor.shown = anchor.left = std::min(static_cast<double>(most), *stored.bootEnd - anchor.bootTime);
            anchor.counted = true;
        } else {
            const std::pair ends(stored.end, together ? *stored.lastEnd : stored.end);
            const std::optional<std::int64_t> until = LaterAllowedEnd(ends, most);
            const std::int64_t shown = until ? std::min(*until, most) : most;
            anchor.shown = static_cast<double>(shown);
            // A document whose end is all there is to go by has only the calendar.
            anchor.left = static_cast<double>(together ? most : shown);
            if (!until) {
                anchor.untaken = ends;
            }
        }
        m_anchor = anchor;
        Remember(stored);
    } else if (m_anchor->untaken) {
        TakeAnAllowedEnd();
    }
    return *m_anchor;
}

void Countdown::TakeAnAllowedEnd() const {
    Anchor& anchor = *m_anchor;
    const std::int64_t shown = Since(anchor.bootTime, anchor.shown);
    const std::optional<std::int64_t> until = LaterAllowedEnd(*anchor.untaken, shown);
    if (!until) {
        return;
    }
    const double now = Now();
    anchor.left -= now - anchor.bootTime;
    anchor.shown = static_cast<double>(std::min(*until, shown));
    anchor.bootTime = now;
    anchor.untaken.reset();
}

std::int64_t Countdown::Left(StoredCountdown stored, std::int64_t longest) const {
    const Anchor& anchor = Read(stored, longest);
    return Since(anchor.bootTime, anchor.shown);
}

void Countdown::Restart(StoredCountdown stored, std::int64_t seconds) {
    const std::int64_t left = Bounded(seconds);
    StartAt(stored, Support::WrappingAdd(Timestamp(), left), left, left, true);
}

void Countdown::Extend(StoredCountdown stored, std::int64_t seconds, std::int64_t longest) {
    const Anchor& anchor = Read(stored, longest);
    const std::int64_t added = Bounded(seconds);
    const std::int64_t shownNow = Since(anchor.bootTime, anchor.shown);
    const std::int64_t shown = Bounded(std::max<std::int64_t>(shownNow, 0) + added);
    const std::int64_t left = Bounded(std::max<std::int64_t>(Since(anchor.bootTime, anchor.left), 0) + added);
    // Ends that the calendar has not allowed yet still count once it does, that much later.
    std::optional<std::pair<std::int64_t, std::int64_t>> untaken;
    if (anchor.untaken && shownNow > 0) {
        untaken = std::pair(Support::WrappingAdd(anchor.untaken->first, added),
                            Support::WrappingAdd(anchor.untaken->second, added));
    }
    // Whatever the calendar reads, the end that was due is at least the floor; one that has passed starts anew from
    // now, which is as long after the floor as it has been over.
    const std::int64_t from = Support::WrappingAdd(anchor.floor, std::max<std::int64_t>(-shownNow, 0));
    // One that had run out starts anew from now, which is exact whatever the calendar guessed.
    StartAt(stored, Support::WrappingAdd(from, added), shown, left, anchor.counted || shownNow <= 0);
    m_anchor->untaken = untaken;
}

void Countdown::Keep(StoredCountdown stored, std::int64_t longest) {
    const Anchor& anchor = Read(stored, longest);
    const std::int64_t byCalendar = Support::WrappingAdd(Timestamp(), Since(anchor.bootTime, anchor.shown));
    // The two clocks' fractions of a second move each end by one either way from one look to the next, which is no
    // change to store.
    const auto settle = [](std::int64_t& end, std::int64_t seconds) {
        if (std::abs(Bounded(Support::WrappingSubtract(end, seconds))) > 1) {
            end = seconds;
        }
    };
    settle(stored.end, std::max(anchor.floor, byCalendar));
    if (!stored.lastEnd) {
        stored.lastEnd = byCalendar;
    }
    settle(*stored.lastEnd, byCalendar);
    stored.left = Since(anchor.bootTime, anchor.left);
    KeepBootEnd(stored, anchor);
    Remember(stored);
}

void Countdown::StartAt(StoredCountdown stored, std::int64_t floor, std::int64_t shown, std::int64_t left,
                        bool counted) {
    const std::int64_t byCalendar = Support::WrappingAdd(Timestamp(), shown);
    stored.end = std::max(floor, byCalendar);
    stored.lastEnd = byCalendar;
    stored.left = left;
    m_anchor = {.bootTime = Now(),
                .shown = static_cast<double>(shown),
                .left = static_cast<double>(left),
                .floor = floor,
                .counted = counted,
                .storedEnd = stored.end};
    stored.bootEnd.reset();
    KeepBootEnd(stored, *m_anchor);
    Remember(stored);
}

void Countdown::KeepBootEnd(StoredCountdown stored, const Anchor& anchor) {
    const std::string& boot = Host::GetClock().BootId();
    if (boot.empty() || !anchor.counted) {
        stored.bootEnd.reset();
        stored.boot.reset();
        return;
    }
    const double end = anchor.bootTime + anchor.shown;
    // Read anew, the same end comes back a rounding away.
    if (!stored.bootEnd || stored.boot != boot || std::abs(*stored.bootEnd - end) > 0.5) {
        stored.bootEnd = end;
    }
    stored.boot = boot;
}

void Countdown::Remember(StoredCountdown stored) const {
    m_anchor->storedEnd = stored.end;
    m_anchor->storedLeft = stored.left;
    m_anchor->storedLastEnd = stored.lastEnd;
    m_anchor->storedBootEnd = stored.bootEnd;
    m_anchor->storedBoot = stored.boot;
}

} // namespace M3Core
