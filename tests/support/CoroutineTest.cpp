#include "support/Coroutine.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"

#include <gtest/gtest.h>

namespace Support {
namespace {

Coroutine StopItself(Coroutine* self, std::string* log) {
    const ScopeExit cleanUp([log] { *log += "released"; });
    self->Stop();
    *self = {};
    *log += "ran on, ";
    co_yield {};
    *log += "resumed";
}

Coroutine AfterCondition(std::function<bool()> condition, std::string* log) {
    const ScopeExit cleanUp([log] { *log += "released"; });
    co_yield WaitUntil{std::move(condition)};
    *log += "resumed";
}

/// A condition that stops the routine which waits for it and drops the handle to it, then goes on.
std::function<bool()> StopsItsRoutine(Coroutine& routine, std::string& log) {
    return [&routine, &log] {
        routine.Stop();
        routine = {};
        log += "asked, ";
        return false;
    };
}

// Steps a routine itself, and waits for what it waits for.
Coroutine Relaying(Coroutine nested) {
    while (nested.Step()) {
        co_yield Coroutine::Relay(std::span(&nested, 1));
    }
}

Coroutine WaitThenThrow() {
    co_yield WaitForSeconds{2};
    throw InvalidOperationException("broken");
}

Coroutine PauseInTurn() {
    co_yield {};
    co_yield WaitForSeconds{1};
    co_yield {};
}

struct Counter : Object {
    Coroutine Run() {
        for (;; ++count) {
            co_yield {};
        }
    }
    int count = 0;
};

TEST(CoroutineTest, ARoutineThatStopsItselfIsReleasedAtItsNextPause) {
    std::string log;
    Coroutine routine = StopItself(&routine, &log);
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ(log, "ran on, released");
}

TEST(CoroutineTest, ARoutineThatItsConditionStopsIsReleasedOnceTheConditionHasAnswered) {
    std::string log;
    Coroutine routine;
    routine = AfterCondition(StopsItsRoutine(routine, log), &log);
    ASSERT_TRUE(routine.Step());
    EXPECT_TRUE(routine.Ask(std::get<WaitUntil>(routine.Current())));
    EXPECT_EQ(log, "asked, released");
}

// A runner keeps the routines around the one that it steps or asks, which may stop them and drop their handles.
TEST(CoroutineTest, ARoutineStoppedWhileOneNestedInItRunsIsReleasedAfterwards) {
    std::string log;
    Coroutine outer = AfterCondition([] { return false; }, &log);
    ASSERT_TRUE(outer.Step());
    Coroutine::Keeping(std::span(&outer, 1), [&] {
        outer.Stop();
        outer = {};
        log += "ran on, ";
    });
    EXPECT_EQ(log, "ran on, released");
}

// A runner asks a relayed condition with the frame of the routine that passed it on kept, and the relay keeps the frame
// of the routine that the condition belongs to. Once that routine is stopped, its condition is not asked.
TEST(CoroutineTest, ARelayedConditionIsAskedThroughTheRoutineThatItBelongsTo) {
    for (const bool stoppedBefore : {false, true}) {
        SCOPED_TRACE(stoppedBefore);
        std::string log;
        Coroutine inner;
        inner = AfterCondition(StopsItsRoutine(inner, log), &log);
        const Coroutine outer = Relaying(inner);
        ASSERT_TRUE(outer.Step());
        if (stoppedBefore) {
            inner.Stop();
        }
        EXPECT_TRUE(outer.Ask(std::get<WaitUntil>(outer.Current())));
        EXPECT_EQ(log, stoppedBefore ? "released" : "asked, released");
        EXPECT_FALSE(outer.Step());
    }
    std::string log;
    const Coroutine waiting = Relaying(AfterCondition([] { return false; }, &log));
    ASSERT_TRUE(waiting.Step());
    EXPECT_FALSE(waiting.Ask(std::get<WaitUntil>(waiting.Current())));
    EXPECT_EQ(log, "");
}

TEST(CoroutineTest, AnExceptionReachesTheRunnerAndEndsTheRoutine) {
    const Coroutine routine = WaitThenThrow();
    ASSERT_TRUE(routine.Step());
    EXPECT_EQ(std::get<WaitForSeconds>(routine.Current()).seconds, 2);
    EXPECT_THROW(routine.Step(), InvalidOperationException);
    EXPECT_TRUE(routine.IsDone());
}

TEST(CoroutineTest, EachAdvanceGivesWhatTheRoutinePausedWith) {
    const Coroutine routine = PauseInTurn();
    const Yield* first = routine.Advance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(std::holds_alternative<NextFrame>(*first));
    const Yield* wait = routine.Advance();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(std::get<WaitForSeconds>(*wait).seconds, 1);
    // A bare pause after another kind of wait is a next frame again.
    const Yield* next = routine.Advance();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(std::holds_alternative<NextFrame>(routine.Current()));
    EXPECT_EQ(routine.Advance(), nullptr);
    EXPECT_TRUE(routine.IsDone());
}

TEST(CoroutineTest, AMemberRoutineEndsWithItsObject) {
    auto counter = std::make_unique<Counter>();
    const Coroutine routine = counter->Run();
    EXPECT_TRUE(routine.Step());
    counter.reset();
    EXPECT_FALSE(routine.Step());
}

} // namespace
} // namespace Support
