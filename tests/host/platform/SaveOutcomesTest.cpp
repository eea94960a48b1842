/*
 * Tests how save results, reported by name, become spells of failure. A spell starts with the
 * first failure and ends once the names that failed have saved again; listeners hear only those
 * two changes. Reports from another thread go through SaveReporter and take effect when the next
 * frame runs.
 */
#include "host/platform/SaveOutcomes.h"

#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

#include <thread>

namespace Host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct SaveOutcomesTest : Testing::HostTest {
    SaveOutcomesTest() {
        // The event carries no value, so the handler asks for the state, which has already changed
        // by then.
        m_changes = GetSaveOutcomes().FailingChanged.Subscribe([this] { told.push_back(GetSaveOutcomes().Failing()); });
    }

    /// What `FailingChanged` told, in order: true for a spell of failures that starts, false for one that ends.
    std::vector<bool> told;

private:
    // Declared after told, so it is destroyed first and its handler cannot reach a vector that is
    // gone.
    Support::Subscription m_changes;
};

TEST_F(SaveOutcomesTest, ASpellOfFailuresIsToldOnceAndEndsOnlyWhenEverySaveWorksAgain) {
    SaveOutcomes& outcomes = GetSaveOutcomes();
    outcomes.Saved("progress");
    outcomes.Failed("progress", "Progress cannot be saved.");
    outcomes.Failed("progress", "Progress cannot be saved.");
    // A second name joins the spell under way, so nothing new is told.
    outcomes.Failed("settings", "");
    EXPECT_THAT(told, ElementsAre(true));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Progress cannot be saved.")));

    outcomes.Saved("progress");
    EXPECT_TRUE(outcomes.Failing()) << "the settings still fail";
    outcomes.Saved("settings");
    // A repeated success changes no state and must not be told as another end.
    outcomes.Saved("settings");
    EXPECT_THAT(told, ElementsAre(true, false));

    outcomes.Failed("progress", "Progress cannot be saved.");
    EXPECT_THAT(told, ElementsAre(true, false, true));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Progress cannot be saved."))) << "a new spell is told again";
}

TEST_F(SaveOutcomesTest, ASaveOnAnotherThreadIsToldOnTheFramesThread) {
    const SaveReporter reporter;
    const std::thread::id frames = std::this_thread::get_id();
    // Joining first means the report has been made, so the empty list below shows that it waits
    // for a frame, not that the thread was slow.
    std::thread([&] { reporter.Failed("progress", "Progress cannot be saved."); }).join();
    EXPECT_THAT(told, IsEmpty()) << "nothing happens before the next frame";
    std::vector<std::thread::id> where;
    const Support::Subscription heard =
        GetSaveOutcomes().FailingChanged.Subscribe([&] { where.push_back(std::this_thread::get_id()); });
    RunFrames();
    EXPECT_THAT(told, ElementsAre(true));
    EXPECT_THAT(where, ElementsAre(frames));
    std::thread([&] { reporter.Saved("progress"); }).join();
    RunFrames();
    EXPECT_THAT(told, ElementsAre(true, false));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Progress cannot be saved.")));
}

} // namespace
} // namespace Host
