/*
 * Feeds a pace a made-up history of frames and checks the interval, the resting state and the
 * slowing that it then reports. Each row of the table lists stretches of time in which frames
 * showed or heard something, and the test plays them in order on one clock that starts at zero. No
 * real time passes, so the answers rest on the time points handed to `Made`, on the focus and on
 * the rate.
 */
#include "host/sdl/FramePace.h"

#include <gtest/gtest.h>

#include <optional>

namespace Host::Sdl {
namespace {

using namespace std::chrono_literals;
using Clock = FramePace::Clock;

// Cut to whole microseconds as 1'000'000us / 60 is, so that a row at its full rate equals `full`
// below and does not count as slowed.
constexpr Clock::duration kSixtieth = 16'666us;
constexpr Clock::duration kThirtieth = 33'333us;
constexpr Clock::duration kBehind = 250ms;

/// A pace that has made frames a sixtieth apart, from the start, through the stretches given.
struct Stretch {
    Clock::duration length;
    bool shown;
    bool heard;
};

struct PaceCase {
    const char* name;
    std::vector<Stretch> stretches;
    bool focused;
    // Frames in a second; 0 sets no limit, and a moving game's interval is then zero.
    int rate;
    Clock::duration interval;
    bool resting;
    /// When the earliest wait on the frames is due after each frame, zero for the next frame.
    std::optional<Clock::duration> due = std::nullopt;
};

class FramePaceTest : public testing::TestWithParam<PaceCase> {};

TEST_P(FramePaceTest, GivesTheNextFrameItsTime) {
    const PaceCase& row = GetParam();
    FramePace pace;
    pace.SetFocused(row.focused);
    Clock::time_point now{};
    for (const Stretch& stretch : row.stretches) {
        // `end` is fixed once for each stretch while `now` runs on into the next. A stretch ends
        // on a whole frame: 50ms makes frames at 0, 16.666, 33.332 and 49.998ms, and the next
        // stretch starts at 66.664ms.
        for (const Clock::time_point end = now + stretch.length; now < end; now += kSixtieth) {
            pace.Made(now, stretch.shown, stretch.heard, row.due);
        }
    }
    EXPECT_EQ(pace.Interval(row.rate), row.interval);
    EXPECT_EQ(pace.Resting(), row.resting);
    // The guard keeps a rate of 0 from dividing. Slowed is not the same as resting: at a rate of 2
    // a still game rests, but its 500ms is the full interval, so it is not slowed.
    const Clock::duration full = row.rate > 0 ? Clock::duration(1'000'000us / row.rate) : Clock::duration::zero();
    EXPECT_EQ(pace.Slowed(row.rate), row.interval > full);
}

// Neighbouring rows hold a limit from both sides: 200ms of stillness is too short for rest and
// 300ms is enough, but 300ms after a touch is not, and 600ms is. A time due shortens a longer
// interval, though not below a frame's: 100ms gives 100ms, 5ms gives a sixtieth.
INSTANTIATE_TEST_SUITE_P(
    Cases, FramePaceTest,
    testing::Values(
        PaceCase{"Moving", {{2s, true, false}}, true, 60, kSixtieth, false},
        PaceCase{"StillForAMoment", {{2s, true, false}, {200ms, false, false}}, true, 60, kSixtieth, false},
        PaceCase{
            "StillForAWhile", {{2s, true, false}, {300ms, false, false}}, true, 60, FramePace::kRestInterval, true},
        PaceCase{"StillFromTheStart", {{1s, false, false}}, true, 60, FramePace::kRestInterval, true},
        PaceCase{"StillButJustTouched",
                 {{2s, false, false}, {50ms, false, true}, {300ms, false, false}},
                 true,
                 60,
                 kSixtieth,
                 false},
        PaceCase{"StillLongAfterATouch",
                 {{2s, false, false}, {50ms, false, true}, {600ms, false, false}},
                 true,
                 60,
                 FramePace::kRestInterval,
                 true},
        PaceCase{"MovingAfterRest", {{2s, false, false}, {50ms, true, false}}, true, 60, kSixtieth, false},
        PaceCase{"MovingBehindOtherWindows", {{2s, true, false}}, false, 60, kBehind, false},
        PaceCase{"TouchedBehindOtherWindows", {{2s, true, false}, {50ms, true, true}}, false, 60, kSixtieth, false},
        PaceCase{"StillBehindOtherWindows", {{2s, false, false}}, false, 60, FramePace::kRestInterval, true},
        PaceCase{"MovingAsFastAsItGoes", {{2s, true, false}}, true, 0, Clock::duration::zero(), false},
        PaceCase{"StillAsFastAsItGoes", {{2s, false, false}}, true, 0, FramePace::kRestInterval, true},
        PaceCase{"MovingSlowerThanTheRestPace", {{2s, true, false}}, true, 2, 500ms, false},
        PaceCase{"StillSlowerThanTheRestPace", {{2s, false, false}}, true, 2, 500ms, true},
        // What waits on the frames keeps a still game awake, until its time.
        PaceCase{"StillWaitingForFrames", {{2s, false, false}}, true, 60, kSixtieth, false, 0ms},
        PaceCase{"StillWithATimeDueSoon", {{2s, false, false}}, true, 60, 100ms, false, 100ms},
        PaceCase{"StillWithATimeDueSooner", {{2s, false, false}}, true, 60, kSixtieth, false, 5ms},
        PaceCase{"StillWithATimeDueLater", {{2s, false, false}}, true, 60, FramePace::kRestInterval, true, 2s},
        PaceCase{"TouchedWithATimeDueLater", {{2s, false, true}}, true, 60, kSixtieth, false, 2s},
        PaceCase{"WaitingForFramesBehindOtherWindows", {{2s, true, false}}, false, 60, kBehind, false, 0ms},
        PaceCase{"ATimeDueSoonBehindOtherWindows", {{2s, true, false}}, false, 60, 100ms, false, 100ms},
        // What moves without asking for frames loops, and long after the last event it is shown more slowly.
        PaceCase{"LoopingLongAfterAnEvent", {{4s, true, false}}, true, 60, kThirtieth, false},
        PaceCase{"LoopingSoonAfterAnEvent",
                 {{4s, true, false}, {50ms, true, true}, {2s, true, false}},
                 true,
                 60,
                 kSixtieth,
                 false},
        PaceCase{"LoopingAndWaitingForFrames", {{4s, true, false}}, true, 60, kSixtieth, false, 0ms},
        PaceCase{"LoopingWithATimeDueSooner", {{4s, true, false}}, true, 60, 20ms, false, 20ms},
        PaceCase{"LoopingSlowerThanTheirPace", {{4s, true, false}}, true, 20, 50ms, false}),
    [](const testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Host::Sdl
