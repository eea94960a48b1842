/*
 * Drives a lifecycle controller by hand, one Update per frame, through set-up, start, update,
 * teardown and cleanup. Two actors write their steps to one shared log and RunFrames adds a bar
 * after each frame, so an expected text shows the order of the steps and the frame each fell in.
 * Further tests cover cancelling, which waits for the components' answers, failing steps, cleanup
 * after a partial teardown and running on a scheduler.
 */
#include "framework/core/lifecycle/LifecycleController.h"

#include "support/Exceptions.h"

#include <gmock/gmock.h>

namespace Orvane::Lifecycle {
namespace {

/// Plays every role, and notes each call under its name.
struct Actor : ISetupComponent,
               IStartComponent,
               IUpdateComponent,
               ITeardownComponent,
               ICleanupComponent,
               ICancelComponent,
               IErrorDispatcher {
    Actor(std::string name, std::string& log) : name(std::move(name)), log(log) {}

    Support::Coroutine Setup() override {
        for (int i = 0; i < setupPauses; ++i) {
            Note("pause");
            // The yielded 100 seconds are not waited for: with frames of 0.1 seconds the set-up
            // goes on in the very next one, so each pause costs one frame.
            co_yield Support::WaitForSeconds{100};
        }
        Note("setup");
    }
    Support::Coroutine Teardown() override {
        Note("teardown");
        // Not a coroutine itself: the step is noted during the call, and the controller gets an
        // empty coroutine that it has to accept as finished.
        return {};
    }
    void Start() override { Note("start"); }
    void Update(float) override { Note("update"); }
    void Cleanup() override { Note("cleanup"); }
    // Only keeps the listener, so that a test can decide when and how this actor answers.
    void Cancel(Support::Ref<ICancelListener> listener) override { asker = listener; }

    void Note(const std::string& step) {
        log += name + "." + step + " ";
        // The step is logged before the error is reported, so a failing step still shows up in the
        // log.
        if (step == failsAt) {
            Handler()->OnError(Base::Error("broken"));
        }
    }

    std::string name;
    std::string& log;
    int setupPauses = 0;
    std::string failsAt;
    Support::Ref<ICancelListener> asker;
};

struct Witness : ICancelListener, IErrorHandler {
    MOCK_METHOD(void, OnCancelled, (bool));
    MOCK_METHOD(void, OnError, (const Base::Error&));
};

class LifecycleControllerTest : public testing::Test {
protected:
    LifecycleControllerTest() {
        // Registers the first actor twice and a null as well; both must be ignored, as the
        // expected texts show each of its steps once.
        for (Support::Object* component : std::initializer_list<Support::Object*>{&a, &b, &a, &witness, nullptr}) {
            controller.RegisterComponent(component);
        }
    }

    /// What happened since the last call, with a bar after each frame.
    std::string RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            controller.Update(0.1f);
            log += "| ";
        }
        return std::exchange(log, {});
    }

    std::string log;
    Actor a{"a", log}, b{"b", log};
    testing::StrictMock<Witness> witness;
    // Declared last and so destroyed first, while its registered components still exist.
    LifecycleController controller;
};

TEST_F(LifecycleControllerTest, RunsItsPhasesFrameByFrame) {
    a.setupPauses = 1;
    EXPECT_THROW(controller.Cancel(), Support::InvalidOperationException);
    controller.Start();
    EXPECT_THROW(controller.Start(), Support::InvalidOperationException);
    EXPECT_THROW(controller.Teardown(), Support::InvalidOperationException);
    // Set-ups run one after another, each ending its frame, so the second actor waits for the
    // first one's pause. Start and update reach both actors within a single frame.
    EXPECT_EQ(RunFrames(5), "a.pause | a.setup | b.setup | a.start b.start | a.update b.update | ");

    controller.Teardown();
    // Teardown runs in reverse order, one component per frame; cleanup follows in the order of
    // registration, in the same frame as the last teardown. Dispose then has no cleanup left to do
    // and only detaches the error handler.
    EXPECT_EQ(RunFrames(3), "b.teardown | a.teardown a.cleanup b.cleanup | | ");
    controller.Dispose();
    EXPECT_EQ(log, "");
    EXPECT_EQ(a.Handler(), nullptr);
}

TEST_F(LifecycleControllerTest, OneRefusalToCancelSkipsTheRestOfTheSetUp) {
    controller.Start();
    controller.Cancel();
    a.asker->OnCancelled(false);
    // With one answer still missing nothing is decided, and the set-up stands still in the
    // meantime.
    EXPECT_EQ(RunFrames(1), "| ");
    EXPECT_CALL(witness, OnCancelled(false));
    // The last answer settles it: a single refusal outweighs this yes, and the next frame goes
    // straight to start with no set-up step logged.
    b.asker->OnCancelled(true);
    EXPECT_EQ(RunFrames(1), "a.start b.start | ");
}

TEST_F(LifecycleControllerTest, ACancelledControllerIsDisposedOfUnlessItIsToStartAgain) {
    a.setupPauses = 5;
    for (const bool dispose : {false, true}) {
        controller.DisposeAfterCancel = dispose;
        // The second round can start the same controller only because the first one left it in
        // Stopped and not in Cleanup.
        controller.Start();
        EXPECT_EQ(RunFrames(1), "a.pause | ");
        controller.Cancel();
        EXPECT_CALL(witness, OnCancelled(true));
        a.asker->OnCancelled(true);
        b.asker->OnCancelled(true);
        EXPECT_EQ(controller.Phase(), dispose ? PhaseType::Cleanup : PhaseType::Stopped);
    }
    b.asker->OnCancelled(false);
    EXPECT_EQ(controller.Phase(), PhaseType::Cleanup) << "a late answer must not revive it";
}

class LifecycleErrorTest : public LifecycleControllerTest, public testing::WithParamInterface<const char*> {};

TEST_P(LifecycleErrorTest, EndsInCleanupForGood) {
    a.failsAt = GetParam();
    EXPECT_CALL(witness, OnError(Base::Error("broken")));
    controller.Start();
    // After the failing step only the two cleanups may follow, so the other actor gets no further
    // start or update. Without pauses the update comes in the fourth frame, which leaves idle
    // frames to show that nothing more happens.
    EXPECT_THAT(RunFrames(6), testing::MatchesRegex(".*a." + a.failsAt + " a.cleanup b.cleanup [| ]*"));
    EXPECT_EQ(controller.Phase(), PhaseType::Cleanup);
}

INSTANTIATE_TEST_SUITE_P(, LifecycleErrorTest, testing::Values("setup", "start", "update"));

TEST(LifecycleCleanupTest, AnExecutionCleanupNeedsItsComponentToHaveRun) {
    struct Lazy : ITeardownComponent, IExecutionCleanupComponent {
        Support::Coroutine Teardown() override { co_return; }
        void Cleanup() override { cleaned = true; }
        bool cleaned = false;
    } notReached, tornDown;
    LifecycleController controller;
    controller.RegisterComponent(&notReached);
    controller.RegisterComponent(&tornDown);
    controller.Start();
    controller.Update(0);
    controller.Update(0);
    controller.Teardown();
    // Teardown goes backwards and gets one frame, so it reaches only tornDown, which was
    // registered last. Dispose then cleans up that one and passes over notReached.
    controller.Update(0);
    controller.Dispose();
    EXPECT_TRUE(tornDown.cleaned);
    EXPECT_FALSE(notReached.cleaned);
}

TEST(LifecycleSchedulingTest, RunsOnScaledTimeUntilItIsDisposedOf) {
    using namespace Utils;
    struct Scheduler : IUpdateScheduler {
        MOCK_METHOD(void, Add, (IUpdateable*, UpdateableTimeMode, float));
        MOCK_METHOD(void, Add, (IDeltaUpdateable*, UpdateableTimeMode, float));
        MOCK_METHOD(void, Add, (IIntDeltaUpdateable*, UpdateableTimeIntMode, int));
        MOCK_METHOD(void, Remove, (const Support::Object*));
        MOCK_METHOD(bool, Contains, (const Support::Object*), (const));
    } scheduler;
    // Declared after the scheduler and so destroyed before it, which keeps the scheduler valid for
    // as long as the controller may call it.
    LifecycleController controller(&scheduler);
    EXPECT_CALL(scheduler,
                Add(testing::TypedEq<IDeltaUpdateable*>(&controller), UpdateableTimeMode::GameTimeScaled, 0));
    controller.Start();
    EXPECT_CALL(scheduler, Remove(&controller));
    controller.Cancel();
}

} // namespace
} // namespace Orvane::Lifecycle
