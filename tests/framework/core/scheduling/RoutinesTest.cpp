/*
 * Steps routines, prioritised actions, timers and downloads by hand and compares the text they
 * leave in a log. Many tests start work on the fixture's own runner and call Passes, which updates
 * it and writes a bar after each pass, so an expected string shows both the order of events and
 * the pass they fell in. Tests about delays, scene loads and frame requests move the host's time
 * or run frames instead.
 */
#include "framework/core/scheduling/ActionDelayer.h"
#include "framework/core/scheduling/CoroutineRunners.h"
#include "framework/core/scheduling/HostCoroutineRunnerExtensions.h"
#include "framework/core/scheduling/PriorityAction.h"
#include "framework/core/scheduling/StepCallback.h"
#include "framework/core/scheduling/Timers.h"
#include "host/Clock.h"
#include "host/render/Sprite.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"

#include <gmock/gmock.h>

namespace Orvane::Utils {
namespace {

using Support::Coroutine;

class RoutinesTest : public Testing::FrameworkTest, public Support::Object {
public:
    /// Writes one letter a step.
    Coroutine Spell(std::string letters) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // Yielding between letters, not after each, ends the routine in the very step that
            // writes its last letter: "abc" takes three steps, not four.
            if (i > 0) {
                co_yield {};
            }
            log += letters[i];
        }
    }

    // Brackets the wait in the log, so whatever the awaited routine writes appears between the two
    // signs.
    Coroutine Around(Support::Yield wait) {
        log += '(';
        co_yield std::move(wait);
        log += ')';
    }

    void Level(int priority) { log += "[" + std::to_string(priority) + "]"; }
    Coroutine LevelRoutine(int priority) { return Spell(std::to_string(priority)); }
    void WriteA() { log += 'a'; }
    void WriteB() { log += 'b'; }

    std::string Passes(int count) {
        for (int i = 0; i < count; ++i) {
            runner.Update();
            log += '|';
        }
        // Hands over the text and leaves the log empty, so a later call reports its own passes
        // alone.
        return std::exchange(log, {});
    }

    UpdateCoroutineRunner runner;
    std::string log;
};

TEST_F(RoutinesTest, TheNewestRunsFirstAndAnOuterRoutineResumesInThePassThatEndsItsInner) {
    runner.StartCoroutine(Spell("abc"));
    runner.StartCoroutine(Around(Spell("12")));
    // Pass 1 starts the newer Around, then writes a. Pass 2 steps the inner routine first, giving
    // 1b. In pass 3 the inner one ends with 2, the outer one closes its bracket at once, and c
    // follows. Pass 4 has nothing left to run.
    EXPECT_EQ(Passes(4), "(a|1b|2)c||");
}

TEST_F(RoutinesTest, StoppingAnOuterRoutineLeavesItsInnerRunning) {
    const Coroutine outer = runner.StartCoroutine(Around(Spell("12")));
    EXPECT_EQ(Passes(1), "(|");
    runner.StopCoroutine(outer);
    // The inner routine still writes 1 and 2, but the closing bracket never comes because the
    // stopped outer routine is not resumed.
    EXPECT_EQ(Passes(3), "1|2||");
}

TEST_F(RoutinesTest, ATimedWaitIsRefusedAndTheRoutineGoesOnAfterIt) {
    runner.StartCoroutine(Around(Support::WaitForSeconds{1}));
    // The opening bracket is written before the wait is refused. The exception leaves Update but
    // not the routine's state, so the next pass resumes behind the wait and closes the bracket.
    EXPECT_THAT([&] { runner.Update(); },
                testing::ThrowsMessage<Support::Exception>(testing::EndsWith(": WaitForSeconds")));
    EXPECT_EQ(Passes(1), "()|");

    // Runs to its end inside StartCoroutine and passes over the yielded routine, so both brackets
    // appear with nothing between them.
    ImmediateCoroutineRunner().StartCoroutine(Around(Spell("never")));
    EXPECT_EQ(log, "()");
}

TEST_F(RoutinesTest, APriorityActionRunsACopyFromTheHighestLevelDown) {
    PriorityAction action;
    action.Add(this, &RoutinesTest::Level);
    action.Add(0, this, &RoutinesTest::WriteA);
    action.Add(-25, this, &RoutinesTest::WriteA);
    // Edits the action from its highest level while it is running. The run under way works on a
    // copy and still calls WriteA at 0 and -25; the next run sees WriteB instead.
    auto remover = action.Subscribe(100, [&] {
        action.Remove(this, &RoutinesTest::WriteA);
        action.Add(0, this, &RoutinesTest::WriteB);
    });

    action.Run();
    EXPECT_EQ(std::exchange(log, {}), "[100][0]a[-25]a");
    remover.Reset();
    action.Run();
    // Levels 100 and -25 have lost their handlers by now, yet Level is still called for them.
    EXPECT_EQ(std::exchange(log, {}), "[100][0]b[-25]");
    // The copy writes a single b and no bracketed levels, so handlers registered for every level
    // are not copied, while those of a fixed level are. The original adds the second b once Level
    // is removed.
    PriorityAction(action).Run();
    action.Remove(this, &RoutinesTest::Level);
    action.Run();
    EXPECT_EQ(log, "bb");
}

TEST_F(RoutinesTest, PriorityRoutinesRunLevelByLevelAndOverlappingRunsKeepTheirOwn) {
    PriorityCoroutineAction action(&runner);
    const auto slow = action.Subscribe(9, [this] { return Spell("abc"); });
    const auto low = action.Subscribe(5, [this] { return Spell("z"); });
    action.Add(this, &RoutinesTest::LevelRoutine);
    action.Add(this, &RoutinesTest::LevelRoutine);

    action.Run();
    // LevelRoutine was added twice but writes 9 once, so a repeated handler counts as one. Level 5
    // has to wait until "abc" is over.
    EXPECT_EQ(Passes(2), "9a|b|");
    action.Run();
    // The second run is newer and goes first: it writes 9a while the first run finishes with c. In
    // the next pass it writes b and the first run moves on to 5z. Neither run waits for the other,
    // and each enters level 5 in the pass after its own c.
    EXPECT_EQ(Passes(5), "9ac|b5z|c|5z||");
    // Without a runner there is nothing to start the routines on, so Run throws.
    EXPECT_THROW(PriorityCoroutineAction().Run(), Support::InvalidOperationException);
}

TEST_F(RoutinesTest, JoinedStepsFireOnceWhicheverComesLast) {
    std::function<void()> late;
    {
        StepCallbackBuilder builder([this] { WriteA(); });
        // Finishing this step at once must not fire the callback, although no other step is
        // pending at that moment; the builder is not ready yet.
        builder.Add()();
        late = builder.Add();
        builder.Ready();
        EXPECT_THROW(std::ignore = builder.Add(), Support::InvalidOperationException);
    }
    EXPECT_EQ(log, "");
    late();
    // A repeated call of the same step is ignored, so the log holds one a.
    late();
    EXPECT_EQ(log, "a");
}

TEST_F(RoutinesTest, OnlyScaledDelaysFollowTheTimeScale) {
    Host::GetClock().SetTimeScale(0.5f);
    ActionDelayer::Instance()->FireActionWithDelay([this] { log += 's'; }, 1, true);
    ActionDelayer::Instance()->FireActionWithDelay([this] { log += 'r'; }, 1);
    ActionDelayer::Instance()->FireActionWithDelay([this] { log += '0'; }, 0);
    const Coroutine wait = Runner().StartCoroutine(CoroutineUtils::WaitForRealSeconds(1));
    // A zero delay fires inside the call itself, before any frame has run.
    EXPECT_EQ(log, "0");
    EXPECT_FALSE(wait.IsDone());

    RunSeconds(1.2f);
    // At time scale 0.5 the scaled second lasts two real ones. After 1.2 seconds just the real
    // delay and the real wait are over; the s follows by 2.2.
    EXPECT_EQ(log, "0r");
    EXPECT_TRUE(wait.IsDone());
    RunSeconds(1);
    EXPECT_EQ(log, "0rs");
}

TEST_F(RoutinesTest, TimersReadTheirClockAndUpdatersCarryTheirRemainder) {
    const auto time = std::make_shared<GameTime>();
    time->SetScale(0.5f);
    Timer timer(time);
    timer.Wait(2);
    time->Update(2);
    EXPECT_TRUE(timer.IsWaiting());
    // Scale 0.5 turns the 2 given to the clock into 1 of the 2 waited for. Once the wait is over
    // the ratio stays at 1, and cancelling leaves the timer neither waiting nor finished.
    EXPECT_EQ(timer.DeltaNormalized(), 0.5f);
    time->Update(4);
    EXPECT_TRUE(timer.IsFinished());
    EXPECT_EQ(timer.DeltaNormalized(), 1);
    timer.Cancel();
    EXPECT_FALSE(timer.IsFinished() || timer.IsWaiting());

    ActionUpdater updater([this](float) { WriteA(); }, 1, 0);
    for (const float elapsed : {0.0f, 1.5f, 0.0f, 0.5f, 0.25f}) {
        updater.Update(elapsed);
        log += '|';
    }
    // Calls fall due at 0, 1 and 2, and an update makes at most one, when the total is past the
    // due time. The totals 0, 1.5, 1.5, 2 and 2.25 therefore give none, one, one, none and one.
    EXPECT_EQ(log, "|a|a||a|");
}

TEST_F(RoutinesTest, WhatWaitsOnTheHostsFramesAsksForAFrameByItsTime) {
    Host::Clock& clock = Host::GetClock();
    clock.SetTimeScale(0.5f);
    Timer timer;
    timer.Wait(0.1f);
    clock.Advance(0);
    EXPECT_FALSE(clock.FrameAskedWithin().has_value());
    // Asking an unfinished timer is what places the request. The 0.1 left is scaled time, which at
    // scale 0.5 takes 0.2 of the host's.
    ASSERT_FALSE(timer.IsFinished());
    ASSERT_TRUE(clock.FrameAskedWithin().has_value());
    EXPECT_NEAR(*clock.FrameAskedWithin(), 0.2, 1e-5);

    // A timer no one asks about, or one that is over, asks for nothing.
    clock.Advance(0.3f);
    EXPECT_TRUE(timer.IsFinished());
    EXPECT_FALSE(clock.FrameAskedWithin().has_value());

    // A routine of a runner that its owner updates waits for the next update.
    UpdateCoroutineRunner runner;
    runner.StartCoroutine(Spell("ab"));
    clock.Advance(0);
    runner.Update();
    EXPECT_EQ(clock.FrameAskedWithin(), 0.0);
    // A request does not outlast its frame: the routine ends in this update, so nothing asks
    // again.
    clock.Advance(0);
    runner.Update();
    EXPECT_EQ(log, "ab");
    EXPECT_FALSE(clock.FrameAskedWithin().has_value());
}

TEST_F(RoutinesTest, SceneLoadsReportTheirEndAndOnRequestTheirProgress) {
    WriteContent("Scenes/Only", R"({"$type": "Scene"})");
    const auto report = [this](Host::AsyncOperation& load) { log += load.isDone ? '!' : '.'; };

    LoadSceneAsync(Runner(), 0, report);
    RunFrames(20);
    // The plain load reports once, when done; the progress variant below reports at least twice
    // before that.
    EXPECT_EQ(std::exchange(log, {}), "!");
    LoadSceneAsyncProgress(Runner(), "Only", report);
    RunFrames(20);
    EXPECT_THAT(log, testing::MatchesRegex(R"(\.\.+!)"));
    // The content holds a single scene, so index 0 is valid and 1 is out of range.
    EXPECT_THROW(LoadSceneAsync(Runner(), 1, report), Support::ArgumentOutOfRangeException);
}

struct FakeDownloads : IDownloader, IAssetBundle {
    std::shared_ptr<WebDownload> Download(const std::string&) override { return download; }
    bool IsBundleCacheReady() const override { return true; }
    std::shared_ptr<WebDownload> LoadFromCacheOrDownload(const std::string&, int) override { return download; }

    std::shared_ptr<AssetLoad> LoadAllAssetsAsync() override { return Load("all"); }
    std::shared_ptr<AssetLoad> LoadAssetAsync(const std::string& name) override { return Load(name); }
    std::shared_ptr<AssetLoad> LoadAssetWithSubAssetsAsync(const std::string& name) override {
        return Load(name + "+");
    }
    void Unload() override { calls += " unload"; }

    std::shared_ptr<AssetLoad> Load(const std::string& what) {
        // Replaces the earlier text where Unload appends, so "gem unload" means one load followed
        // by its release.
        calls = what;
        auto load = std::make_shared<AssetLoad>();
        load->isDone = true;
        // The second asset is no Sprite, which lets the bundle test tell a single result from a
        // whole list.
        load->assets = {std::make_shared<Host::Sprite>(), std::make_shared<Host::Asset>()};
        return load;
    }

    std::shared_ptr<WebDownload> download = std::make_shared<WebDownload>();
    std::string calls;
};

TEST_F(RoutinesTest, ATextureDownloadGivesAPictureOrAnError) {
    const struct {
        std::string bytes, error, expected;
    } cases[] = {{R"(<svg width="4" height="2"></svg>)", "", "picture|"},
                 {"not a picture", "", "Could not load texture.|"},
                 {"", "refused", "refused|"}};
    for (const auto& [bytes, error, expected] : cases) {
        const auto downloads = std::make_shared<FakeDownloads>();
        DownloadTexture(runner, downloads, "url", [this](auto texture, const Base::Error& failure) {
            log += texture ? "picture" : failure.Msg();
        });
        // The download is not done, so this pass reports nothing. Bytes and error are then filled
        // in before the next pass reads them.
        EXPECT_EQ(Passes(1), "|");
        downloads->download->bytes = bytes;
        downloads->download->error = error;
        downloads->download->isDone = true;
        EXPECT_EQ(Passes(1), expected);
    }
}

TEST_F(RoutinesTest, ABundleDownloadLoadsWhatItsDefinitionNames) {
    // An empty name loads all assets, a name with the flag adds its sub-assets, and a name alone
    // gives one result. Assets that are not sprites stay in the list as null, shown as a dash. A
    // failed download neither loads from the bundle nor unloads it.
    const struct {
        std::string name;
        bool all;
        std::string error, calls, expected;
    } cases[] = {{"", true, "", "all unload", "S-|"},
                 {"gem", true, "", "gem+ unload", "S-|"},
                 {"gem", false, "", "gem unload", "S|"},
                 {"gem", false, "refused", "", "refused|"}};
    for (const auto& [name, all, error, calls, expected] : cases) {
        const auto downloads = std::make_shared<FakeDownloads>();
        const auto bundle = std::make_shared<FakeDownloads>();
        downloads->download->bundle = bundle;
        downloads->download->error = error;
        downloads->download->isDone = true;
        DownloadBundle<Host::Sprite>(runner, downloads, {"url", 1, name, all},
                                     [this](const auto& sprites, const Base::Error& failure) {
                                         log += failure.Msg();
                                         for (const auto& sprite : sprites) {
                                             log += sprite ? 'S' : '-';
                                         }
                                     });
        EXPECT_EQ(Passes(1), expected);
        EXPECT_EQ(bundle->calls, calls);
    }
}

} // namespace
} // namespace Orvane::Utils
