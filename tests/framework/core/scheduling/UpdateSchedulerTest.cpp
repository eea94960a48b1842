/*
 * Drives the scheduler with chosen time steps and reads the order and number of calls from a log
 * with a bar after each pass. Callers are registered by pointer and write one letter per call,
 * while recorders keep the deltas they were given. Most tests use a scheduler of their own; the
 * clock test uses the framework's, which is fed by the host's frames.
 */
#include "framework/core/scheduling/UpdateScheduler.h"

#include "framework/core/scheduling/ScheduledAction.h"
#include "host/Clock.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"

#include <gmock/gmock.h>

namespace Orvane::Utils {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::HasSubstr;

template <class Delta>
struct Recorder : IDeltaUpdateableOf<Delta> {
    void Update(Delta elapsed) override { deltas.push_back(elapsed); }
    std::vector<Delta> deltas;
};

struct Caller : IUpdateable {
    explicit Caller(std::function<void()> function) : function(std::move(function)) {}
    void Update() override { function(); }
    std::function<void()> function;
};

class UpdateSchedulerTest : public Testing::FrameworkTest {
protected:
    Caller Writer(char letter) {
        return Caller([this, letter] { log += letter; });
    }

    /// What was written in each pass, with a bar after it.
    std::string Passes(int count, float delta = 0.125f) {
        for (int i = 0; i < count; ++i) {
            scheduler.Update(delta, delta);
            log += '|';
        }
        return std::exchange(log, {});
    }

    UpdateScheduler scheduler;
    std::string log;
};

TEST_F(UpdateSchedulerTest, AnIntervalKeepsItsRemainderAndFiresAtMostOnceAPass) {
    Caller a = Writer('a');
    scheduler.Add(&a, 0.3125f);
    // Steps of 0.125 reach 0.375 in the third pass, which fires and keeps 0.0625. Two more steps
    // bring that to exactly 0.3125, which is enough to fire again and leaves zero.
    EXPECT_EQ(Passes(5), "||a||a|");
    EXPECT_EQ(Passes(1, 1), "a|");
    // The step of 1 fired once and left 0.6875. Two passes without any time each take 0.3125 from
    // it, and the 0.0625 that remains is too little for a third call.
    EXPECT_EQ(Passes(3, 0), "a|a||");
}

TEST_F(UpdateSchedulerTest, ChangesDuringAPassCountFromItsEnd) {
    Caller b = Writer('b');
    Caller c = Writer('c');
    Caller a([&] {
        scheduler.Remove(&a);
        scheduler.Remove(&b);
        scheduler.Add(&c);
        // Contains answers for the coming pass at once, although the running pass still calls b
        // and leaves out c.
        EXPECT_FALSE(scheduler.Contains(&b));
        EXPECT_TRUE(scheduler.Contains(&c));
    });
    scheduler.Add(std::vector{&a, &b});
    EXPECT_EQ(Passes(2), "b|c|");
}

TEST_F(UpdateSchedulerTest, ANewcomerTakesThePlaceFreedLastAndAReturnerKeepsItsOwn) {
    Caller a = Writer('a'), b = Writer('b'), c = Writer('c'), d = Writer('d'), e = Writer('e');
    scheduler.Add(std::vector{&a, &b, &c});
    EXPECT_EQ(Passes(1), "abc|");

    for (Caller* removed : {&b, &b, &a, &c}) {
        scheduler.Remove(removed);
    }
    scheduler.Add(std::vector{&d, &e, &b});
    EXPECT_TRUE(scheduler.Contains(&b));
    // Places 0, 1 and 2 belonged to a, b and c. The second removal of b has no effect, and c's
    // place was freed last, so d gets 2 and e gets 0. Then b returns to 1, which makes the order
    // e, b, d.
    EXPECT_EQ(Passes(1), "ebd|");
}

TEST_F(UpdateSchedulerTest, OneObjectHasOneRegistrationWhicheverInterfaceAddsIt) {
    struct Both : Recorder<float>, Caller {
        using Caller::Caller;
    } both([this] { log += 'x'; });
    // The two casts give pointers to different base parts of one object. The scheduler has to
    // recognise them as the same, so the second Add replaces the first: x stops and a delta is
    // recorded instead.
    scheduler.Add(static_cast<IUpdateable*>(&both));
    EXPECT_EQ(Passes(1), "x|");
    scheduler.Add(static_cast<IDeltaUpdateable*>(&both));
    EXPECT_EQ(Passes(1), "|");
    EXPECT_THAT(both.deltas, ElementsAre(0.125f));
}

TEST_F(UpdateSchedulerTest, ADestroyedObjectIsForgottenEvenIfItsAddressIsUsedAgain) {
    std::optional<Caller> slot = Writer('a');
    scheduler.Add(&*slot);
    EXPECT_EQ(Passes(1), "a|");
    // Destroys the registered caller and builds another in the same storage, so the address alone
    // would still match.
    slot.emplace(Writer('b'));
    EXPECT_FALSE(scheduler.Contains(&*slot));
    EXPECT_EQ(Passes(1), "|");
}

TEST_F(UpdateSchedulerTest, FailuresAreLoggedAndDoNotStopThePass) {
    Caller thrower([] { throw Support::IOException("first"); });
    Caller b = Writer('b');
    scheduler.Add(std::vector{&thrower, &b});
    EXPECT_EQ(Passes(1), "b|");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("first")));

    Caller c = Writer('c');
    // No such mode exists. The failure must leave no half-made registration behind.
    EXPECT_THROW(scheduler.Add(&c, static_cast<UpdateableTimeMode>(3), 0), Support::InvalidOperationException);
    EXPECT_FALSE(scheduler.Contains(&c));
}

TEST_F(UpdateSchedulerTest, EachModeReadsItsOwnClock) {
    Recorder<float> scaled, unscaled, real;
    Recorder<int> ticks, unscaledMillis, realMillis;
    Scheduler().Add(&scaled, UpdateableTimeMode::GameTimeScaled, 0);
    Scheduler().Add(&unscaled);
    Scheduler().Add(&real, UpdateableTimeMode::RealTime, 0);
    Scheduler().Add(&ticks, UpdateableTimeIntMode::Ticks, 0);
    Scheduler().Add(&unscaledMillis);
    Scheduler().Add(&realMillis, UpdateableTimeIntMode::RealTime, 0);
    Host::GetClock().SetTimeScale(0);

    RunFrames();
    // Moving the wall clock by an hour must reach no delta: the real-time recorders see just the
    // 300 seconds of the frame.
    Host::GetClock().SetWallTime(Host::GetClock().WallTime() + std::chrono::hours(1), std::chrono::hours(1));
    SetFrameTime(300);
    RunFrames();

    EXPECT_THAT(scaled.deltas, ElementsAre(0, 0));
    // A long frame is cut to half a second for unscaled time, and the first 1/60 second becomes 17
    // in whole milliseconds.
    EXPECT_THAT(unscaled.deltas, ElementsAre(1.0f / 60, 0.5f));
    EXPECT_THAT(unscaledMillis.deltas, ElementsAre(17, 500));
    EXPECT_THAT(real.deltas, ElementsAre(0, FloatNear(300, 0.001f)));
    EXPECT_THAT(realMillis.deltas, ElementsAre(0, 300'000));
    // The ticks of 300 seconds do not fit an int, so the value stops at the maximum and does not
    // wrap.
    EXPECT_THAT(ticks.deltas, ElementsAre(0, std::numeric_limits<int>::max()));
}

TEST_F(UpdateSchedulerTest, AScheduledActionCountsItsCallsAndMayDestroyItself) {
    ScheduledAction twice(scheduler, [this] { log += 'a'; }, 2);
    twice.Start();
    EXPECT_EQ(Passes(3), "a|a||");
    twice.Start(0.25f);
    // Starting again renews the count of two, now with an interval of 0.25, which is two passes of
    // 0.125 per call.
    EXPECT_EQ(Passes(6), "|a||a|||");

    std::unique_ptr<ScheduledAction> once;
    once = std::make_unique<ScheduledAction>(scheduler, [&] {
        // Destroys the action during its own call. The captures are still used on the next line,
        // so the function being run has to outlive its owner.
        once.reset();
        log += 'b';
    });
    once->Start();
    EXPECT_EQ(Passes(2), "b||");
}

} // namespace
} // namespace Orvane::Utils
