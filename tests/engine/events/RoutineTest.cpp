/*
 * Checks how routines advance, nest, wait, stop and fail, by having small coroutines write
 * characters to a log. Start runs a coroutine up to its first pause, and each Update of the
 * fixture returns only what was written during that update, so the strings show both the order and
 * the moment of every step. A missing ')' tells that a surrounding coroutine never went on, and
 * '~' tells when a frame or an owner was destroyed. The wait tests drive a Routine without the
 * runner and count its updates.
 */
#include "engine/events/Routine.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Vesk::Utils {
namespace {

using Support::Coroutine;

// Pauses between letters but not after the last, so "ab" is done after the start and one update.
// The letters are taken by value because the frame outlives the call; the log is a reference and
// has to outlive the frame.
Coroutine Say(std::string& log, std::string letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i > 0) {
            co_yield {};
        }
        log += letters[i];
    }
}

Coroutine Around(std::string& log, Coroutine nested) {
    log += '(';
    co_yield nested;
    log += ')';
}

// For actions that stop the routine they run in: going on after the action is a failure.
Coroutine Later(std::function<void()> action) {
    co_yield {};
    action();
    co_yield {};
    ADD_FAILURE() << "ran on";
}

Coroutine SayWhen(std::string& log, std::function<bool()> condition, char letter) {
    co_yield Support::WaitUntil{std::move(condition)};
    log += letter;
}

// Writes '~' whenever its frame goes, finished or stopped, but ')' only if it is resumed after the
// nested coroutine.
Coroutine Holding(std::string& log, Coroutine nested) {
    const Support::ScopeExit release([&log] { log += '~'; });
    co_yield nested;
    log += ')';
}

// Unlike Later, ends normally right after the action.
Coroutine Then(std::function<void()> action) {
    co_yield {};
    action();
}

Coroutine InTurn(Coroutine first, Coroutine second) {
    co_yield first;
    co_yield second;
}

// Does the same as the free SayWhen, but as a member of an object, so that the wait can end with
// its owner.
struct Owner : Support::Object {
    Coroutine SayWhen(std::string& log, std::function<bool()> condition, char letter) {
        co_yield Support::WaitUntil{std::move(condition)};
        log += letter;
    }
};

struct Shared : Support::Object {
    explicit Shared(std::string& log) : log(log) {}
    ~Shared() override { log += '~'; }

    // Takes the pointer by reference, so that the reset drops the caller's own reference and not a
    // copy. The condition still writes through a member after that, which works only while
    // something else keeps the owner alive. It returns true, yet the coroutine must not be
    // resumed.
    Coroutine DropsItselfWhenAsked(std::shared_ptr<Shared>& self) {
        co_yield Support::WaitUntil{[this, &self] {
            self.reset();
            log += '!';
            return true;
        }};
        ADD_FAILURE() << "ran on after its owner died";
    }

    std::string& log;
};

class RoutineTest : public Testing::HostTest {
protected:
    // The returned pointer lets a test ask for IsDone after the runner has let go of the routine.
    std::shared_ptr<IRoutine> Start(Coroutine coroutine) {
        auto routine = std::make_shared<Routine>(std::move(coroutine));
        runner.RunRoutine(routine);
        return routine;
    }

    std::string Update() {
        // Drops what Start wrote since the last update, so a test that cares about the first step
        // has to read the log before this.
        log.clear();
        runner.Update();
        return log;
    }

    // Lets a frame pass before each update, as the waits depend on time that has gone by. A
    // routine that is done from the outset would give 0.
    int UpdatesToFinish(Coroutine wait) {
        Routine routine(std::move(wait));
        int updates = 0;
        for (; !routine.IsDone(); ++updates) {
            RunFrames();
            routine.Update();
        }
        return updates;
    }

    std::string log;
    // Declared after the log and so destroyed before it: frames that are still held here can write
    // their '~' to a living string.
    RoutineRunner runner;
};

TEST_F(RoutineTest, TheNewestBatchGoesFirstAndAFinishedRoutineCountsOneUpdateLonger) {
    Start(Say(log, "aaa"));
    Start(Say(log, "bbb"));
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(Update(), "ab");
    // Routines started between the same two updates form a batch, which keeps its own order but
    // goes before older batches: "cd", then "ab". All four have now written their last letter, yet
    // they are counted until the next update removes them.
    Start(Say(log, "cc"));
    Start(Say(log, "dd"));
    EXPECT_EQ(Update(), "cdab");
    EXPECT_EQ(runner.Count(), 4);
    EXPECT_EQ(Update(), "");
    EXPECT_EQ(runner.Count(), 0);
}

TEST_F(RoutineTest, NestingCostsNoUpdate) {
    const auto routine = Start(Around(log, Around(log, Say(log, "ab"))));
    EXPECT_EQ(log, "((a");
    EXPECT_EQ(Update(), "b))");
    EXPECT_TRUE(routine->IsDone());
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndItsParentsAndStartAnother) {
    std::shared_ptr<IRoutine> routine;
    // The action can use the pointer that this very line assigns, because Later pauses first and
    // runs the action only in an update. The new routine takes its first step inside Start, hence
    // the 'x' in the same update.
    routine = Start(Around(log, Later([&] {
                               routine->Stop();
                               Start(Say(log, "xy"));
                           })));
    EXPECT_EQ(Update(), "x");
    EXPECT_TRUE(routine->IsDone());
    EXPECT_EQ(Update(), "y");
}

TEST_F(RoutineTest, StoppingAllFromInsideSparesNoneOfTheSameUpdate) {
    Start(Later([&] { runner.StopAll(); }));
    // Started after the stopping routine and thus due later in the same update, where it would
    // write 'b' if it were spared.
    Start(Say(log, "ab"));
    EXPECT_EQ(Update(), "");
    EXPECT_EQ(Update(), "");
    EXPECT_EQ(runner.Count(), 0);
}

TEST_F(RoutineTest, AConditionIsAskedOnceInEachLaterUpdateAndTheRoutineGoesOnInTheFirstInWhichItHolds) {
    bool ready = false;
    int asked = 0;
    const auto isReady = [&] {
        ++asked;
        return ready;
    };
    const auto routine = Start(Around(log, SayWhen(log, isReady, 'a')));
    EXPECT_EQ(log, "(");
    EXPECT_EQ(Update(), "");
    EXPECT_EQ(Update(), "");
    ready = true;
    EXPECT_EQ(Update(), "a)");
    // Start does not ask the condition; the three updates do, twice in vain and once with success.
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(routine->IsDone());
}

TEST_F(RoutineTest, AConditionMayStopItsRoutine) {
    std::shared_ptr<IRoutine> routine;
    const auto stop = [&] {
        // The stop outweighs the true that follows: neither 'a' nor ')' is written.
        routine->Stop();
        return true;
    };
    routine = Start(Around(log, SayWhen(log, stop, 'a')));
    EXPECT_EQ(Update(), "");
    EXPECT_TRUE(routine->IsDone());
    EXPECT_EQ(Update(), "");
}

// The condition lives in the frame of the coroutine that it stops, and goes on after the stop.
TEST_F(RoutineTest, AConditionMayStopItsCoroutineThroughTheCoroutinesHandle) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested);
        int asked = 0;
        Coroutine wait;
        const auto stop = [this, &wait, &asked] {
            wait.Stop();
            log += '!';
            ++asked;
            return false;
        };
        wait = SayWhen(log, stop, 'a');
        const auto routine = Start(nested ? Around(log, wait) : wait);
        // Stopping the inner wait leaves its parent running, which closes its bracket in the same
        // update. The 'a' is missing in both cases.
        EXPECT_EQ(Update(), nested ? "!)" : "!");
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(routine->IsDone());
    }
}

// The condition lives in the frame of the coroutine that waits, which is gone once the coroutine is stopped, and must
// not be asked once its owner has died.
TEST_F(RoutineTest, AConditionIsNotAskedOnceItsWaitIsEndedFromOutsideAndTheParentGoesOn) {
    enum class End { StopRoutine, StopWait, DestroyOwner };
    for (const End end : {End::StopRoutine, End::StopWait, End::DestroyOwner}) {
        SCOPED_TRACE(static_cast<int>(end));
        int asked = 0;
        auto owner = std::make_unique<Owner>();
        const Coroutine wait = owner->SayWhen(
            log,
            [&asked] {
                ++asked;
                return false;
            },
            'a');
        const auto routine = Start(Around(log, wait));
        EXPECT_EQ(Update(), "");
        switch (end) {
        case End::StopRoutine: routine->Stop(); break;
        case End::StopWait: wait.Stop(); break;
        case End::DestroyOwner: owner.reset(); break;
        }
        // Stopping the routine ends the parent too. The other two end only the wait, so the parent
        // goes on with ')'. The count stays at 1, from the update before the end.
        EXPECT_EQ(Update(), end == End::StopRoutine ? "" : ")");
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(routine->IsDone());
    }
}

// A nested coroutine runs for those around it, which it may stop through their handles. The frame of one that it
// stops goes once the step or the condition has ended, not while it runs on.
TEST_F(RoutineTest, ACoroutineMayStopTheOneAroundItFromItsStepOrItsCondition) {
    for (const bool inCondition : {false, true}) {
        SCOPED_TRACE(inCondition);
        Coroutine outer;
        const auto stop = [this, &outer] {
            outer.Stop();
            log += '!';
        };
        const auto stopThenHold = [&stop] {
            stop();
            return true;
        };
        outer = Holding(log, inCondition ? SayWhen(log, stopThenHold, 'a') : Then(stop));
        const auto routine = Start(outer);
        // The '!' comes first because the outer frame outlasts the code that stops it. The nested
        // coroutine was not stopped itself, so after a condition that holds it still writes 'a',
        // by which time the outer frame is gone. The ')' never appears.
        EXPECT_EQ(Update(), inCondition ? "!~a" : "!~");
        EXPECT_TRUE(routine->IsDone());
    }
}

// An exception ends its routine and is logged, whether a step or a condition throws it, and the other routines of the
// runner go on, among them one that ended in the same update.
TEST_F(RoutineTest, ARoutineThatThrowsEndsAndTheOthersGoOn) {
    const auto broken = []() -> bool { throw Support::InvalidOperationException("broken"); };
    for (const bool inCondition : {false, true}) {
        SCOPED_TRACE(inCondition);
        // Finished as soon as it starts, but still held by the runner when the next routine
        // throws.
        Start(Say(log, "b"));
        const auto thrower = Start(Around(log, inCondition ? SayWhen(log, broken, 'a') : Then([broken] { broken(); })));
        Start(Say(log, "cde"));
        // Only the third routine writes: the thrower loses both its 'a' and its ')'.
        EXPECT_EQ(Update(), "d");
        EXPECT_TRUE(thrower->IsDone());
        EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("broken")));
        EXPECT_EQ(Update(), "e");
        EXPECT_EQ(Update(), "");
        EXPECT_EQ(runner.Count(), 0);
    }
}

// As during a step, the owner of a member coroutine stays alive while its condition is asked.
TEST_F(RoutineTest, AConditionMayDropTheLastReferenceToItsOwner) {
    auto owner = std::make_shared<Shared>(log);
    const auto routine = Start(owner->DropsItselfWhenAsked(owner));
    // Although the reset comes before the '!', the owner's '~' follows it, since the owner dies
    // only once the condition has returned.
    EXPECT_EQ(Update(), "!~");
    EXPECT_TRUE(routine->IsDone());
}

TEST_F(RoutineTest, WaitsCountTheUpdateThatStartsThemButLastAtLeastOne) {
    EXPECT_EQ(UpdatesToFinish(WaitForLogicTime(0.5f)), 9);
    EXPECT_EQ(UpdatesToFinish(WaitForLogicTime(0.05f)), 1);
    EXPECT_EQ(UpdatesToFinish(WaitForLogicTime(-1.0f)), 1);
    // The second starts in the update in which the first ends, and counts it.
    EXPECT_EQ(UpdatesToFinish(InTurn(WaitForLogicTime(0.5f), WaitForLogicTime(0.5f))), 18);
    SetFrameTime(0.03f);
    // Puts a frame of the new length behind the wait, which counts the frame it starts in. For 0.1
    // seconds, 3 frames give 0.09 and 4 give 0.12; with the first already counted, 3 updates
    // remain. Two such waits take 3 + 3 = 6, as the second also counts the frame in which the
    // first ended.
    RunFrames();
    EXPECT_EQ(UpdatesToFinish(WaitForTime(0.1f)), 3);
    EXPECT_EQ(UpdatesToFinish(WaitForTime(0.0f)), 1);
    EXPECT_EQ(UpdatesToFinish(InTurn(WaitForTime(0.1f), WaitForTime(0.1f))), 6);
}

} // namespace
} // namespace Vesk::Utils
