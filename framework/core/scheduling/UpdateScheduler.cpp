/*
 * Runs registered objects in passes, each at its own interval. Add and Remove only queue their
 * changes; Synchronize applies them before and after the loop, so the element list never changes
 * while RunElements walks it. UpdateDeltas works out the time of each mode once per pass, and each
 * element's timer then decides in Run whether a step is due. Exceptions are gathered on the way
 * and handed on when the loop is over.
 */
#include "framework/core/scheduling/UpdateScheduler.h"

#include "framework/core/utils/CompoundException.h"
#include "host/Clock.h"
#include "host/PerRuntime.h"
#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "support/Numbers.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace Orvane::Utils {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMillisecond = 10'000;

/// A clock that never jumps. A server's scheduler may run without the host.
std::int64_t NowInTicks() {
    const double seconds = Host::HasRuntime() ? Host::GetClock().RealTime() : Host::LivedTime().count();
    return Support::Truncate<std::int64_t>(seconds * kTicksPerSecond + 0.5);
}

// Half a millisecond is added so that truncation rounds to the nearest: 0.0166 becomes 17.1 and
// gives 17 instead of 16.
int ToMilliseconds(float seconds) {
    return Support::Truncate((seconds + 0.0005f) * 1000);
}

// An int holds about 214 seconds of ticks. A longer gap gives the largest int instead of wrapping
// round, and a negative one gives 0.
int Saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

template <class Mode>
std::size_t IndexOf(Mode mode) {
    if (static_cast<std::size_t>(mode) > static_cast<std::size_t>(Mode::RealTime)) {
        throw Support::InvalidOperationException("Unsupported time mode.");
    }
    return static_cast<std::size_t>(mode);
}

} // namespace

// The first lap after Start has nothing to compare with and gives 0; readings of 100 and then 250
// give 0 and 150. Until Start, no reading is stored.
std::int64_t UpdateScheduler::Stopwatch::Lap(std::int64_t now) {
    return m_started ? now - std::exchange(m_last, now).value_or(now) : 0;
}

template <class Delta, class Sum>
std::optional<Delta> UpdateScheduler::IntervalTimer<Delta, Sum>::Step(Delta delta) {
    if (interval <= 0) {
        return delta;
    }
    current += delta;
    if (current >= interval) {
        // The remainder carries over, and a pass yields one step at most. With an interval of 0.5
        // and deltas of 0.3, the sum reaches 0.3, then 0.6, which yields 0.5 and leaves 0.1.
        current -= interval;
        return interval;
    }
    return std::nullopt;
}

void UpdateScheduler::Add(IUpdateable* updateable, UpdateableTimeMode mode, float interval) {
    if (updateable != nullptr) {
        DoAdd(*updateable, PlainHandler{updateable, {UseMode(mode), interval, 0}});
    }
}

void UpdateScheduler::Add(IDeltaUpdateable* updateable, UpdateableTimeMode mode, float interval) {
    if (updateable != nullptr) {
        DoAdd(*updateable, FloatHandler{updateable, {UseMode(mode), interval, 0}});
    }
}

void UpdateScheduler::Add(IIntDeltaUpdateable* updateable, UpdateableTimeIntMode mode, int interval) {
    if (updateable != nullptr) {
        DoAdd(*updateable, IntHandler{updateable, {UseMode(mode), interval, 0}});
    }
}

void UpdateScheduler::Remove(const Support::Object* updateable) {
    if (updateable != nullptr) {
        DoRemove({updateable, updateable->Watch()});
    }
}

bool UpdateScheduler::Contains(const Support::Object* updateable) const {
    if (updateable == nullptr || updateable->IsExpired()) {
        return false;
    }
    const Identity identity{updateable, updateable->Watch()};
    // Answers as if the queued changes had been applied: a queued removal hides an object that
    // still has a place, and a queued addition counts already.
    return !m_elementsToRemove.Contains(identity) &&
           (m_elementsToAdd.Contains(identity) || m_places.contains(identity));
}

void UpdateScheduler::Update(float scaledDelta, float unscaledDelta) {
    // A nested pass would synchronize, and so change the element list under the loop that is
    // walking it.
    if (m_inPass) {
        throw Support::InvalidOperationException("A scheduler cannot be updated from its own pass.");
    }
    Synchronize();
    m_exceptions.clear();
    UpdateDeltas(scaledDelta, unscaledDelta);
    m_inPass = true;
    RunElements();
    m_inPass = false;
    // The flag is already down here, so if this throws, the next Update is still accepted, and its
    // first Synchronize applies what is queued.
    CompoundException::Trigger(m_exceptions);
    Synchronize();
}

std::size_t UpdateScheduler::UseMode(UpdateableTimeMode mode) {
    if (mode == UpdateableTimeMode::RealTime) {
        // Real time is measured only once somebody has asked for it.
        m_realSeconds.Start();
    }
    return IndexOf(mode);
}

std::size_t UpdateScheduler::UseMode(UpdateableTimeIntMode mode) {
    if (mode == UpdateableTimeIntMode::Ticks) {
        m_realTicks.Start();
    } else if (mode == UpdateableTimeIntMode::RealTime) {
        m_realMilliseconds.Start();
    }
    return IndexOf(mode);
}

void UpdateScheduler::DoAdd(const Support::Object& updateable, Handler handler) {
    const Identity identity{&updateable, updateable.Watch()};
    // The last request wins, and an identity is never in both queues. An object removed and added
    // again between two synchronizations keeps its place, but its timer starts from 0.
    m_elementsToRemove.Remove(identity);
    m_elementsToAdd.Set(identity, handler);
}

void UpdateScheduler::DoRemove(const Identity& identity) {
    m_elementsToRemove.Add(identity);
    m_elementsToAdd.Remove(identity);
}

void UpdateScheduler::Synchronize() {
    // Removals come first, so that the places they free can go to the newcomers below. An identity
    // that has no place is passed over.
    for (const Identity& identity : m_elementsToRemove) {
        if (const auto removed = m_places.extract(identity)) {
            m_elements[removed.mapped()].reset();
            m_freePlaces.push_back(removed.mapped());
        }
    }
    m_elementsToRemove.Clear();

    for (const auto& [identity, handler] : m_elementsToAdd) {
        // The new index is a guess that holds if the list has to grow. With three elements and
        // place 1 free, a newcomer is given 3 and then corrected to 1. An identity already present
        // keeps its index and gets the new handler.
        const auto [place, isNew] = m_places.try_emplace(identity, m_elements.size());
        if (isNew && m_freePlaces.empty()) {
            m_elements.emplace_back();
        } else if (isNew) {
            place->second = m_freePlaces.back();
            m_freePlaces.pop_back();
        }
        m_elements[place->second] = Element{identity, handler};
    }
    m_elementsToAdd.Clear();
}

void UpdateScheduler::UpdateDeltas(float scaledDelta, float unscaledDelta) {
    const std::int64_t now = NowInTicks();
    m_floatDeltas = {scaledDelta, unscaledDelta,
                     static_cast<float>(static_cast<double>(m_realSeconds.Lap(now)) / kTicksPerSecond)};
    // The clock is cut to milliseconds before the lap, not after. With passes 6'000 ticks apart,
    // each difference would be cut to 0, but readings of 6'000 and 12'000 become 0 and 1, so no
    // time is lost.
    m_intDeltas = {Saturate(m_realTicks.Lap(now)), ToMilliseconds(scaledDelta), ToMilliseconds(unscaledDelta),
                   Saturate(m_realMilliseconds.Lap(now / kTicksPerMillisecond))};
}

void UpdateScheduler::RunElements() {
    for (std::optional<Element>& element : m_elements) {
        if (!element) {
            continue;
        }
        // An object may be gone without having been removed. Its pointer is not followed then; the
        // stored identity is enough to queue the removal.
        if (!element->identity.life.IsAlive()) {
            DoRemove(element->identity);
            continue;
        }
        try {
            const auto pin = element->identity.object->Pin();
            Run(element->handler);
        } catch (...) {
            m_exceptions.push_back(std::current_exception());
        }
    }
}

void UpdateScheduler::Run(Handler& handler) {
    std::visit(Support::Overloaded{
                   [&](PlainHandler& plain) {
                       // The test is whether there is a step, not whether it is zero: without an
                       // interval, an object is called even when the delta is 0.
                       if (plain.timer.Step(m_floatDeltas[plain.timer.mode])) {
                           plain.updateable->Update();
                       }
                   },
                   [&](FloatHandler& seconds) {
                       if (const auto step = seconds.timer.Step(m_floatDeltas[seconds.timer.mode])) {
                           seconds.updateable->Update(*step);
                       }
                   },
                   [&](IntHandler& whole) {
                       if (const auto step = whole.timer.Step(m_intDeltas[whole.timer.mode])) {
                           whole.updateable->Update(*step);
                       }
                   },
               },
               handler);
}

} // namespace Orvane::Utils
