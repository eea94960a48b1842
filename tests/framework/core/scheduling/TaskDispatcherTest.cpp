/*
 * Runs tasks on worker threads and checks how their work, completions and failures reach the
 * thread that calls Update. Latches hold workers at a known point, so the outcome does not depend
 * on thread timing. Work runs in the background, while completions wait for Update.
 */
#include "framework/core/scheduling/TaskDispatcher.h"

#include "support/Exceptions.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

#include <latch>

namespace Orvane::Threading {
namespace {

using TaskDispatcherTest = Testing::HostTest;

TEST_F(TaskDispatcherTest, TasksRunInOrderAndCancelledOnesNeverComplete) {
    std::string work, completions;
    std::latch gate(1);
    TaskDispatcher dispatcher;
    std::vector<std::shared_ptr<Task>> tasks;
    for (const char name : std::string("abcd")) {
        const auto run = [&, name] {
            gate.wait();
            work += name;
        };
        dispatcher.Dispatch(tasks.emplace_back(std::make_shared<Task>(run, [&, name] { completions += name; })));
    }
    // Task a already counts as running, so its work finishes and its completion is dropped. Task c
    // is still queued and never starts.
    tasks[0]->Cancel();
    tasks[2]->Cancel();
    gate.count_down();

    ASSERT_TRUE(WaitUntil([&] {
        // Completions run inside Update, so the polling has to call it.
        dispatcher.Update();
        return completions.ends_with('d');
    }));
    EXPECT_EQ(work, "abd");
    EXPECT_EQ(completions, "bd");
}

TEST_F(TaskDispatcherTest, AsManyRunSideBySideAsTheBoundAllows) {
    std::latch gate(1);
    std::atomic<int> started = 0;
    {
        TaskDispatcher dispatcher(3);
        for (int i = 0; i < 5; ++i) {
            dispatcher.Dispatch(std::make_shared<Task>([&] {
                ++started;
                gate.wait();
            }));
        }
        EXPECT_TRUE(WaitUntil([&] { return started >= 3; }));
        EXPECT_EQ(started, 3);
        // The gate holds the first three and keeps the other two queued; opening it lets all five
        // start.
        gate.count_down();
        EXPECT_TRUE(WaitUntil([&] { return started == 5; }));
    }
}

TEST_F(TaskDispatcherTest, NeitherKindOfFailureIsLost) {
    std::latch lastStarted(1);
    bool secondCompleted = false;
    TaskDispatcher dispatcher;
    dispatcher.Dispatch(std::make_shared<Task>([] { throw Support::IOException("in the work"); },
                                               [] { throw Support::FormatException("in the completion"); }));
    dispatcher.Dispatch(std::make_shared<Task>([] {}, [&] { secondCompleted = true; }));
    dispatcher.Dispatch(std::make_shared<Task>([&] { lastStarted.count_down(); }));
    // Tasks run one at a time by default, so once the third starts the first two have finished
    // their work.
    lastStarted.wait();

    EXPECT_THROW(dispatcher.Update(), Support::FormatException);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("in the work")));
    // The throwing completion ended the previous Update early, yet the second one was kept and
    // runs now.
    dispatcher.Update();
    EXPECT_TRUE(secondCompleted);
}

} // namespace
} // namespace Orvane::Threading
