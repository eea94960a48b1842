#include "host/platform/SavedFileWriter.h"

#include "host/platform/Platform.h"
#include "host/platform/Preferences.h"
#include "host/platform/SaveOutcomes.h"
#include "host/platform/SavedFiles.h"
#include "support/Files.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/support/FailingWrites.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace Host {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Optional;

/// Two folders of the player's data, one on a disk whose syncs the test holds.
struct SavedFileWriterTest : Testing::HostTest {
    SavedFileWriterTest() {
        Support::CreateOwnFolders(slow);
        Support::CreateOwnFolders(fast);
    }

    [[nodiscard]] Testing::HeldSyncs HoldTheSlowDisk() const {
        return Testing::HeldSyncs([this](const fs::path& name) { return name.parent_path() == slow; });
    }

    const fs::path slow = fs::weakly_canonical(DataFolder()) / "slow";
    const fs::path fast = fs::weakly_canonical(DataFolder()) / "fast";
};

TEST_F(SavedFileWriterTest, ASaveWritesTheFileBeforeItsCopyAndANewerOneReplacesOneThatWaits) {
    const fs::path file = slow / "a.json";
    std::vector<fs::path> renamed;
    const Testing::FailingWrites watched([&](Testing::FailingWrites::Step step, const fs::path& name) {
        if (step == Testing::FailingWrites::Step::Rename) {
            renamed.push_back(name);
        }
        return false;
    });
    SavedFileWriter& writer = GetSavedFileWriter();
    {
        Testing::HeldSyncs held = HoldTheSlowDisk();
        writer.Save(file, R"({"v":1})");
        ASSERT_TRUE(held.WaitUntilHeld());
        writer.Save(file, R"({"v":2})");
        writer.Save(file, R"({"v":3})");
        EXPECT_TRUE(writer.Holds(file));
        held.Release();
        writer.WaitUntilIdle();
    }
    EXPECT_THAT(renamed, ElementsAre(file, file, LastGoodCopyOf(file)))
        << "the second save is never made, nor the first one's copy, which the third's file overtakes";
    EXPECT_EQ(ReadSavedBytes(file).bytes, R"({"v":3})");
    EXPECT_EQ(ReadSavedBytes(file, LastGoodCopyOf(file)).bytes, R"({"v":3})");
    EXPECT_FALSE(writer.Holds(file));
}

// A hold keeps what is handed on after it waiting, also while the writer is at work on a save handed on before.
TEST_F(SavedFileWriterTest, AHoldKeepsWhatFollowsAJobUnderWayWaiting) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path first = slow / "a.json";
    const fs::path after = fast / "b.json";
    const fs::path hurried = fast / "c.json";
    std::atomic<int> written = 0;
    std::atomic<pid_t> writersThread = 0;
    const Testing::FailingWrites watched([&](Testing::FailingWrites::Step step, const fs::path& name) {
        if (step == Testing::FailingWrites::Step::Rename && name == first) {
            writersThread = gettid();
        }
        if (step == Testing::FailingWrites::Step::Rename && (name == after || name == hurried)) {
            ++written;
        }
        return false;
    });
    {
        Testing::HeldSyncs disk = HoldTheSlowDisk();
        writer.Save(first, R"({"v":1})");
        ASSERT_TRUE(disk.WaitUntilHeld());
        writer.Hold();
        writer.Save(after, R"({"v":1})");
        writer.Save(hurried, R"({"v":1})");
        writer.Hurry(hurried);
        disk.Release();
        const auto start = std::chrono::steady_clock::now();
        const auto inPlace = [&] { return ReadSavedBytes(first).bytes == std::optional<std::string>(R"({"v":1})"); };
        while (!inPlace() && std::chrono::steady_clock::now() - start < 10s) {
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(inPlace()) << "the job under way is finished";
    }
    // The writer's thread ends once nothing more may be made: what it would make after the job under way, it has by
    // then.
    const fs::path thread = "/proc/self/task/" + std::to_string(writersThread.load());
    const auto start = std::chrono::steady_clock::now();
    while (fs::exists(thread) && std::chrono::steady_clock::now() - start < 30s) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(fs::exists(thread)) << "the writer's thread goes on after the job under way";
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(writer.Holds(after));
    EXPECT_EQ(Support::ReadFile(after), std::nullopt);
    writer.LetGo();
    writer.WaitUntilIdle();
    EXPECT_EQ(ReadSavedBytes(after).bytes, R"({"v":1})");
    EXPECT_EQ(ReadSavedBytes(hurried).bytes, R"({"v":1})");
}

// So does a hurry that came before the hold, while a job of its file was under way: once that job ends, the save of
// the file that waits is made by a read that settles it, not beside the rest.
TEST_F(SavedFileWriterTest, AHurryBeforeAHoldWaitsWithTheRest) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path file = slow / "a.json";
    std::mutex guard;
    std::vector<std::thread::id> writers;
    const Testing::FailingWrites watched([&](Testing::FailingWrites::Step step, const fs::path& name) {
        if (step == Testing::FailingWrites::Step::Rename && name == file) {
            const std::scoped_lock lock(guard);
            writers.push_back(std::this_thread::get_id());
        }
        return false;
    });
    {
        Testing::HeldSyncs disk = HoldTheSlowDisk();
        writer.Save(file, R"({"v":1})");
        ASSERT_TRUE(disk.WaitUntilHeld());
        writer.Save(file, R"({"v":2})");
        writer.Hurry(file);
        writer.Hold();
        disk.Release();
        // The read waits for the save under way, and then for the newer one, which it finds waiting and makes itself.
        EXPECT_THAT(ReadSavedBytes(file).bytes, Optional(std::string(R"({"v":2})")));
    }
    {
        const std::scoped_lock lock(guard);
        ASSERT_EQ(writers.size(), 2U);
        EXPECT_EQ(writers[1], std::this_thread::get_id()) << "the hurried save was made during the hold";
    }
    writer.LetGo();
    writer.WaitUntilIdle();
}

// A writer whose thread is given no more memory fails no save half way and ends nothing itself: the file keeps its last
// whole save, and the game ends at its next frame as a failure that says why.
TEST_F(SavedFileWriterTest, MemoryThatTheWritersThreadCannotHaveEndsTheGameAndKeepsTheLastWholeSave) {
    if (!Testing::FailingAllocations::Work()) {
        GTEST_SKIP() << "allocations cannot be made to fail in this build";
    }
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path file = fast / "a.json";
    writer.Save(file, R"({"v":1})");
    writer.WaitUntilIdle();
    {
        const Testing::FailingAllocations failing;
        writer.Save(file, R"({"v":2})");
        EXPECT_THAT(writer.Finish(60s), IsEmpty()) << "the save given up on is under way no longer";
        EXPECT_GT(failing.Failures(), 0);
    }
    EXPECT_TRUE(GetPlatform().outOfMemory);
    EXPECT_TRUE(GetPlatform().quitRequested);
    EXPECT_EQ(ReadSavedBytes(file).bytes, R"({"v":1})");
    // The ending's saves are still made.
    writer.Save(file, R"({"v":3})");
    EXPECT_THAT(writer.Finish(60s), IsEmpty());
    EXPECT_EQ(ReadSavedBytes(file).bytes, R"({"v":3})");
}

// The game's other files, which have no copy, keep their turn with the saves: a read finds at once what a write or
// removal that waits or is under way leaves, and the newest of a file replaces one that waits.
TEST_F(SavedFileWriterTest, WritesAndRemovalsKeepTheirTurnAndAReadFindsWhatTheyLeaveAtOnce) {
    const fs::path held = slow / "a.json";
    const fs::path record = fast / "record";
    const fs::path removed = fast / "removed";
    const fs::path replaced = fast / "replaced";
    Support::WriteFileAtomically(removed, "old");
    std::vector<fs::path> renamed;
    const Testing::FailingWrites watched([&](Testing::FailingWrites::Step step, const fs::path& name) {
        if (step == Testing::FailingWrites::Step::Rename) {
            renamed.push_back(name);
        }
        return false;
    });
    SavedFileWriter& writer = GetSavedFileWriter();
    {
        Testing::HeldSyncs disk = HoldTheSlowDisk();
        writer.Save(held, R"({"v":1})");
        ASSERT_TRUE(disk.WaitUntilHeld());
        writer.Write(record, "bytes");
        writer.Remove(removed);
        writer.Write(replaced, "never written");
        writer.Remove(replaced);

        EXPECT_THAT(writer.Newest(record).value().bytes, Optional(std::string("bytes")));
        EXPECT_EQ(writer.Newest(removed).value().bytes, std::nullopt);
        EXPECT_EQ(writer.Newest(replaced).value().bytes, std::nullopt);
        EXPECT_FALSE(writer.Newest(held)) << "a read of a save settles its file";
        std::vector<fs::path> listed;
        std::ranges::transform(writer.NewestIn(fast.string() + "/"), std::back_inserter(listed), &HeldFile::file);
        EXPECT_THAT(listed, ElementsAre(record, removed, replaced));
        EXPECT_TRUE(writer.HoldsAnyIn(fast));
        EXPECT_FALSE(writer.HoldsAnyIn(slow)) << "a save is no write of a file without a copy";
        EXPECT_TRUE(fs::exists(removed)) << "nothing is made before the save ahead of it";
        disk.Release();
        writer.WaitUntilIdle();
    }
    EXPECT_THAT(renamed, ElementsAre(held, record, LastGoodCopyOf(held)))
        << "the replaced write is never made, and the save's copy follows the files";
    EXPECT_THAT(Support::ReadFile(record), Optional(std::string("bytes")));
    EXPECT_FALSE(fs::exists(removed));
    EXPECT_FALSE(fs::exists(replaced));
    EXPECT_FALSE(writer.Newest(record)) << "the disk tells";
}

// A slow disk, as a network's, is never kept busy by saves that change nothing, and the newest change of each file is
// put in place as soon as the job under way ends: the copies follow once no file waits.
TEST_F(SavedFileWriterTest, ASaveThatChangesNothingWritesNothingAndEachFileGoesInPlaceBeforeTheCopies) {
    const fs::path held = slow / "a.json";
    const fs::path other = fast / "b.json";
    const fs::path third = fast / "c.json";
    std::vector<fs::path> renamed;
    const Testing::FailingWrites watched([&](Testing::FailingWrites::Step step, const fs::path& name) {
        if (step == Testing::FailingWrites::Step::Rename) {
            renamed.push_back(name);
        }
        return false;
    });
    SavedFileWriter& writer = GetSavedFileWriter();
    std::vector<std::string> heard;
    const auto hear = [&](std::string name) {
        return
            [&heard, name](const SaveOutcome& outcome) { heard.push_back(name + (outcome.Saved() ? "" : " failed")); };
    };
    {
        Testing::HeldSyncs disk = HoldTheSlowDisk();
        writer.Save(held, R"({"v":1})", std::nullopt, hear("a"));
        ASSERT_TRUE(disk.WaitUntilHeld());
        writer.Save(other, R"({"v":1})", std::nullopt, hear("b"));
        writer.Save(third, R"({"v":1})", std::nullopt, hear("c"));
        disk.Release();
        writer.WaitUntilIdle();
    }
    EXPECT_THAT(renamed,
                ElementsAre(held, other, third, LastGoodCopyOf(held), LastGoodCopyOf(other), LastGoodCopyOf(third)));
    EXPECT_THAT(heard, ElementsAre("a", "b", "c"));

    // The same bytes again write nothing, yet are heard as saved; a new copy alone writes the copy alone.
    renamed.clear();
    heard.clear();
    writer.Save(held, R"({"v":1})", std::nullopt, hear("a"));
    writer.Save(other, R"({"v":1})", R"({"v":0})", hear("b"));
    writer.WaitUntilIdle();
    EXPECT_THAT(renamed, ElementsAre(LastGoodCopyOf(other)));
    EXPECT_THAT(heard, ElementsAre("a", "b"));
    EXPECT_EQ(ReadSavedBytes(other, LastGoodCopyOf(other)).bytes, R"({"v":0})");

    // A read finds what the disk holds, which may no longer be what was written there: the next save writes again.
    Support::WriteFileAtomically(held, R"({"v":9})");
    EXPECT_THAT(ReadSavedBytes(held).bytes, Optional(std::string(R"({"v":9})")));
    renamed.clear();
    writer.Save(held, R"({"v":1})");
    writer.WaitUntilIdle();
    EXPECT_THAT(renamed, ElementsAre(held, LastGoodCopyOf(held)));
    EXPECT_EQ(ReadSavedBytes(held).bytes, R"({"v":1})");

    // Nor is a file that another program has removed left missing.
    fs::remove(held);
    writer.Save(held, R"({"v":1})");
    writer.WaitUntilIdle();
    EXPECT_EQ(ReadSavedBytes(held).bytes, R"({"v":1})");
}

TEST_F(SavedFileWriterTest, AReadWaitsForTheSaveOfItsOwnFileAndNeverForAnothers) {
    const fs::path held = slow / "a.json";
    const fs::path waiting = fast / "b.json";
    SavedFileWriter& writer = GetSavedFileWriter();
    Testing::HeldSyncs disk = HoldTheSlowDisk();
    writer.Save(held, R"({"v":1})");
    ASSERT_TRUE(disk.WaitUntilHeld());
    writer.Save(waiting, R"({"v":1})");

    // The save of b waits behind a's, which the disk holds: the read makes it at once.
    EXPECT_THAT(ReadSavedBytes(waiting).bytes, Optional(std::string(R"({"v":1})")));
    EXPECT_TRUE(writer.Holds(held)) << "a's save is still under way";
    EXPECT_FALSE(writer.Holds(waiting));

    // A read of a itself waits until its save is made.
    std::thread release([&] {
        std::this_thread::sleep_for(100ms);
        disk.Release();
    });
    EXPECT_THAT(ReadSavedBytes(held).bytes, Optional(std::string(R"({"v":1})")));
    release.join();
    writer.WaitUntilIdle();
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST_F(SavedFileWriterTest, TheEndingWaitsForASaveThatHangsOnlyAsLongAsItsLimitAndNamesWhatIsNotSaved) {
    const fs::path hung = slow / "a.json";
    const fs::path behind = fast / "b.json";
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path later = fast / "c.json";
    {
        Testing::HeldSyncs disk = HoldTheSlowDisk();
        writer.Save(hung, R"({"v":1})");
        ASSERT_TRUE(disk.WaitUntilHeld());
        writer.Save(behind, R"({"v":1})");

        // The window goes on drawing while the ending waits, and is told what it waits for, then what it lost.
        std::vector<std::pair<std::string, bool>> shown;
        GetPlatform().whileSaving = [&](const std::string& files, bool lost) { shown.emplace_back(files, lost); };
        const auto start = std::chrono::steady_clock::now();
        GetRuntime().FinishSaving(300ms);
        const auto waited = std::chrono::steady_clock::now() - start;
        GetPlatform().whileSaving = nullptr;
        EXPECT_GE(waited, 300ms);
        EXPECT_LT(waited, 5s);
        EXPECT_TRUE(GetSaveOutcomes().Failing()) << "the window tells it";
        ASSERT_GE(shown.size(), 3U) << "drawn every few frames' time";
        EXPECT_EQ(shown.front(), std::pair(std::string("a.json, b.json"), false));
        EXPECT_EQ(shown.back(), std::pair(std::string("a.json, b.json"), true));
        EXPECT_THAT(GetPlatform().failure, AllOf(HasSubstr("a.json, b.json"), HasSubstr("may be lost")))
            << "the game ends with status 1, the line where the player sees it";
        GetPlatform().failure.clear();

        // Nor does a second ending wait for it again, or tell it again; it names a save handed on since, which waits
        // behind it. A wait would show in the window.
        writer.Save(later, R"({"v":1})");
        shown.clear();
        GetPlatform().whileSaving = [&](const std::string& files, bool lost) { shown.emplace_back(files, lost); };
        GetRuntime().FinishSaving(300ms);
        GetPlatform().whileSaving = nullptr;
        EXPECT_THAT(shown, testing::Not(testing::Contains(testing::Pair(testing::_, false))))
            << "the second ending waits";

        disk.Release();
        writer.WaitUntilIdle();
        EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr(hung.string()), HasSubstr(behind.string()),
                                                    testing::ContainsRegex("within [0-9.]+ seconds")),
                                              AllOf(HasSubstr(later.string()), testing::Not(HasSubstr(hung.string())),
                                                    HasSubstr("behind a save that still hangs"))));
        EXPECT_EQ(ReadSavedBytes(hung).bytes, R"({"v":1})");
        EXPECT_EQ(ReadSavedBytes(behind).bytes, R"({"v":1})");
    }

    // Once the saves that hung are made, an ending waits its time again, and names what hangs then.
    const fs::path next = slow / "d.json";
    Testing::HeldSyncs stuck = HoldTheSlowDisk();
    writer.Save(next, R"({"v":1})");
    ASSERT_TRUE(stuck.WaitUntilHeld());
    const auto third = std::chrono::steady_clock::now();
    GetRuntime().FinishSaving(300ms);
    EXPECT_GE(std::chrono::steady_clock::now() - third, 300ms);
    stuck.Release();
    writer.WaitUntilIdle();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(next.string())));
    EXPECT_EQ(ReadSavedBytes(next).bytes, R"({"v":1})");
}

// The ending has one time, from the quit on: what the game's parts save as they let go at the runtime's end, as the
// crash reporter does, is waited for only as long as the quit left, never for a time of its own. It takes the ending's
// whole time, 10 seconds.
TEST_F(SavedFileWriterTest, TheRuntimesEndSavesWithinTheTimeThatTheQuitBegan) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const auto start = std::chrono::steady_clock::now();
    const auto onTheSlowDisk = [this](const fs::path& name) { return name.parent_path() == slow; };
    std::optional<Testing::HeldSyncs> disk;
    disk.emplace(onTheSlowDisk);
    writer.Save(slow / "a.json", R"({"v":1})");
    ASSERT_TRUE(disk->WaitUntilHeld());
    // The quit's save is made late in its time; what the end saves then hangs.
    std::thread release([&] {
        std::this_thread::sleep_until(start + Runtime::kLongestEndingSave - 2s);
        disk->Release();
    });
    GetRuntime().Quit();
    release.join();
    EXPECT_THAT(TakeErrors(), IsEmpty());
    disk.reset();
    disk.emplace(onTheSlowDisk);
    writer.Save(slow / "b.json", R"({"v":1})");
    ASSERT_TRUE(disk->WaitUntilHeld());
    GetRuntime().FinishSaving();
    EXPECT_LT(std::chrono::steady_clock::now() - start, Runtime::kLongestEndingSave + 1s);
    disk->Release();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("b.json")));
    GetPlatform().failure.clear();
}

// The ending's preferences hold the crash reporter's mark that the run ended in order, which the next start reads to
// tell an ending from a crash: a save of another file that the disk holds does not keep them waiting past the ending's
// time.
TEST_F(SavedFileWriterTest, TheEndingsPreferencesAreMadeBesideASaveOfAnotherFileThatTheDiskHolds) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path preferences = GetPreferences().File();
    Testing::HeldSyncs disk = HoldTheSlowDisk();
    writer.Save(slow / "a.json", R"({"v":1})");
    ASSERT_TRUE(disk.WaitUntilHeld());
    GetPreferences().SetInt("mark", 1);
    // The disk lets a's save go once the preferences are on it, or after as long as a test may wait.
    std::atomic<bool> madeWhileHeld = false;
    std::thread watch([&] {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!madeWhileHeld && std::chrono::steady_clock::now() < until) {
            const std::optional<std::string> text = Support::ReadFile(preferences);
            madeWhileHeld = text && text->find(R"("mark":"1")") != std::string::npos;
            std::this_thread::sleep_for(10ms);
        }
        disk.Release();
    });
    GetRuntime().Quit();
    watch.join();
    EXPECT_TRUE(madeWhileHeld) << "the preferences waited behind a.json";
    EXPECT_EQ(ReadSavedBytes(slow / "a.json").bytes, R"({"v":1})");
    // The quit waits for the files alone: the copies follow within what is left of the ending's time.
    EXPECT_THAT(writer.Finish(Runtime::kLongestEndingSave), IsEmpty());
    EXPECT_FALSE(writer.Busy());
    EXPECT_THAT(ReadSavedBytes(preferences, LastGoodCopyOf(preferences)).bytes, Optional(HasSubstr(R"("mark":"1")")))
        << "its copy follows";
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

// A save of the preferences under way as the ending hurries their newer one holds that one back only until it ends:
// then it goes beside the save of another file handed on before it, not behind it.
TEST_F(SavedFileWriterTest, TheEndingsPreferencesBehindTheirOwnSaveUnderWayDoNotWaitForAnotherFile) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path preferences = GetPreferences().File();
    Testing::HeldSyncs disk([&](const fs::path& name) { return name.parent_path() == preferences.parent_path(); });
    GetPreferences().SetInt("mark", 1);
    GetPreferences().Save();
    ASSERT_TRUE(disk.WaitUntilHeld());
    // The other file's job ends once the newer preferences are on the disk, or after as long as a test may wait.
    std::atomic<bool> madeBeside = false;
    writer.Do(fast / "a.json", [&] {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!madeBeside && std::chrono::steady_clock::now() < until) {
            const std::optional<std::string> text = Support::ReadFile(preferences);
            madeBeside = text && text->find(R"("mark":"2")") != std::string::npos;
            std::this_thread::sleep_for(10ms);
        }
    });
    GetPreferences().SetInt("mark", 2);
    GetPreferences().Save();
    writer.Hurry(preferences);
    disk.Release();
    EXPECT_THAT(writer.Finish(std::chrono::steady_clock::duration::max()), IsEmpty());
    EXPECT_TRUE(madeBeside) << "the preferences waited behind a.json";
    EXPECT_THAT(ReadSavedBytes(preferences, LastGoodCopyOf(preferences)).bytes, Optional(HasSubstr(R"("mark":"2")")))
        << "its copy follows";
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

// A save that hangs goes on after the game has ended, with the saves behind it. Until they are made the data folder
// stays this game's, and they reach it through its handle: a second game that takes its path meanwhile gets nothing.
TEST_F(SavedFileWriterTest, ASaveThatHangsPastTheEndKeepsTheDataFolderThisGamesUntilItIsMade) {
    const fs::path hung = slow / "a.json";
    const fs::path behind = fast / "b.json";
    Testing::HeldSyncs disk = HoldTheSlowDisk();
    GetSavedFileWriter().Save(hung, R"({"v":1})");
    ASSERT_TRUE(disk.WaitUntilHeld());
    GetSavedFileWriter().Save(behind, R"({"v":1})");
    GetRuntime().FinishSaving(100ms);
    EndRuntime();
    EXPECT_FALSE(Support::FolderLock::TryTake(DataFolder())) << "the folder is let go of while its save hangs";

    const fs::path moved = DataFolder().string() + "-moved";
    fs::rename(DataFolder(), moved);
    // A second game's folder, which this process cannot make through the held one.
    fs::create_directories(slow);
    fs::create_directories(fast);
    disk.Release();
    const auto start = std::chrono::steady_clock::now();
    while (!Support::FolderLock::TryTake(moved)) {
        ASSERT_LT(std::chrono::steady_clock::now() - start, 30s) << "the folder is never let go of";
        std::this_thread::sleep_for(10ms);
    }
    // The folder is let go of only as the last of the writer's threads ends, so nothing more is on its way.
    EXPECT_FALSE(fs::exists(LastGoodCopyOf(hung)));
    EXPECT_FALSE(fs::exists(behind));
    EXPECT_THAT(ReadSavedBytes(moved / "slow" / "a.json").bytes, Optional(std::string(R"({"v":1})")));
    EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(HasSubstr(hung.string()), HasSubstr(behind.string()))));
    fs::remove_all(moved);
}

TEST_F(SavedFileWriterTest, WhatASaveMeetsIsHeardOnTheFramesThreadAtTheNextFrame) {
    const fs::path file = DataFolder() / "preferences.json";
    (void)GetPreferences();
    std::optional<Testing::FailingWrites> full;
    full.emplace(
        [&](Testing::FailingWrites::Step step, const fs::path& name) {
            return step == Testing::FailingWrites::Step::Rename && name.filename() == file.filename();
        },
        ENOSPC, -1);
    std::vector<std::thread::id> heardOn;
    const Support::Subscription heard =
        GetSaveOutcomes().FailingChanged.Subscribe([&] { heardOn.push_back(std::this_thread::get_id()); });
    GetPreferences().SetInt("volume", 3);
    GetPreferences().Save();
    EXPECT_TRUE(WaitUntil([] { return GetSaveOutcomes().Failing(); }));
    EXPECT_THAT(heardOn, ElementsAre(std::this_thread::get_id()));
    EXPECT_THAT(TakeWarnings(), ElementsAre(AllOf(HasSubstr(file.string()), HasSubstr("No space left"))));

    GetPreferences().SetInt("music", 1);
    GetPreferences().Save();
    GetSavedFileWriter().WaitUntilIdle();
    EXPECT_THAT(TakeWarnings(), IsEmpty()) << "the spell is told once";

    // The changes wait for the next save that works, which ends the spell.
    full.reset();
    GetPreferences().Save();
    GetSavedFileWriter().WaitUntilIdle();
    EXPECT_FALSE(GetSaveOutcomes().Failing());
    EXPECT_THAT(Support::ReadFile(file), Optional(AllOf(HasSubstr("volume"), HasSubstr("music"))));
}

TEST_F(SavedFileWriterTest, ThePreferencesThatFailedAreSavedWithTheNextSaveOfAnotherFileThatWorks) {
    const fs::path file = DataFolder() / "preferences.json";
    const fs::path progress = fast / "model.json";
    (void)GetPreferences();
    using Step = Testing::FailingWrites::Step;
    std::optional<Testing::FailingWrites> full;
    full.emplace([](Step step, const fs::path&) { return step == Step::Rename; }, ENOSPC, -1);
    GetPreferences().SetInt("volume", 3);
    GetPreferences().Save();
    GetSavedFileWriter().WaitUntilIdle();
    ASSERT_TRUE(GetSaveOutcomes().Failing());
    (void)TakeWarnings();

    // The disk takes writes again, and the player's progress is saved; nothing changes the preferences.
    full.reset();
    GetSavedFileWriter().Save(progress, R"({"coins":550})", std::nullopt,
                              [](const SaveOutcome& outcome) { ASSERT_TRUE(outcome.Saved()); });
    GetSavedFileWriter().WaitUntilIdle();
    GetSaveOutcomes().Saved("progress");
    GetSavedFileWriter().WaitUntilIdle();
    EXPECT_FALSE(GetSaveOutcomes().Failing()) << "the window would go on telling a failure that is over";
    EXPECT_THAT(Support::ReadFile(file), Optional(HasSubstr("volume")));
}

// A save that fails outright at the ending, or earlier with no save of its file since, has left the last whole save in
// place and lost the change: the ending tells it as it tells one that the disk still holds, once, with status 1.
TEST_F(SavedFileWriterTest, TheEndingTellsEachFileWhoseNewestSaveFailed) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path early = fast / "model.json";
    const fs::path mended = fast / "other.json";
    (void)GetPreferences();
    using Step = Testing::FailingWrites::Step;
    {
        const Testing::FailingWrites full(
            [&](Step step, const fs::path& name) { return step == Step::Rename && name != LastGoodCopyOf(mended); },
            ENOSPC, -1);
        writer.Save(early, R"({"v":1})");
        writer.Save(mended, R"({"v":1})");
        writer.WaitUntilIdle();
    }
    writer.Save(mended, R"({"v":2})");
    writer.WaitUntilIdle();
    (void)TakeErrors();
    (void)TakeWarnings();
    ASSERT_TRUE(writer.FailedSaves().size() == 1 && writer.FailedSaves().front().first == early)
        << "a save of the file that works since mends its failure";

    std::vector<std::pair<std::string, bool>> shown;
    GetPlatform().whileSaving = [&](const std::string& files, bool lost) { shown.emplace_back(files, lost); };
    {
        const Testing::FailingWrites full([&](Step step, const fs::path&) { return step == Step::Rename; }, ENOSPC, -1);
        GetPreferences().SetInt("volume", 3);
        GetRuntime().Quit();
        GetRuntime().FinishSaving();
    }
    GetPlatform().whileSaving = nullptr;
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), std::pair(std::string("model.json, preferences.json"), true)) << "the band turns red";
    EXPECT_THAT(GetPlatform().failure, AllOf(HasSubstr("could not save model.json, preferences.json"),
                                             HasSubstr("is lost"), testing::Not(HasSubstr("other.json"))));
    GetPlatform().failure.clear();
    EXPECT_THAT(TakeErrors(),
                testing::Contains(AllOf(HasSubstr("fast/model.json, preferences.json failed"), HasSubstr("is lost"))))
        << "named below the data folder, once";
    (void)TakeWarnings();
}

// The quit finds one save failed, and the runtime's own end, later, another: the last line names both.
TEST_F(SavedFileWriterTest, TheLastLineNamesASaveThatFailsAfterTheQuitToo) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path model = fast / "model.json";
    (void)GetPreferences();
    using Step = Testing::FailingWrites::Step;
    const auto failingOnly = [](const std::string& file) {
        return [file](Step step, const fs::path& name) { return step == Step::Rename && name.filename() == file; };
    };
    {
        const Testing::FailingWrites full(failingOnly("model.json"), ENOSPC, -1);
        writer.Save(model, R"({"v":1})");
        GetRuntime().Quit();
    }
    EXPECT_THAT(GetPlatform().failure,
                AllOf(HasSubstr("could not save model.json"), testing::Not(HasSubstr("preferences.json"))));
    {
        const Testing::FailingWrites full(failingOnly("preferences.json"), ENOSPC, -1);
        // As the crash reporter's last setting is saved when the runtime ends.
        GetPreferences().SetInt("volume", 3);
        GetPreferences().Save();
        GetRuntime().FinishSaving();
    }
    EXPECT_THAT(GetPlatform().failure,
                AllOf(HasSubstr("could not save model.json"), HasSubstr("could not save preferences.json")));
    GetPlatform().failure.clear();
    (void)TakeErrors();
    (void)TakeWarnings();
}

// An owner may hand on another save as it hears that one was made, as the preferences that failed do once a save of
// another file works: the ending waits for it in the same time, and tells nothing of a disk that has not finished.
TEST_F(SavedFileWriterTest, TheEndingWaitsForASaveHandedOnAsItsOutcomesAreHeard) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path model = fast / "model.json";
    const fs::path again = slow / "again.json";
    // The model's copy, which the quit does not wait for, is still under way as the model's save is heard: the
    // second write in its folder, after the model's own.
    std::atomic<int> writesBesideTheModel = 0;
    Testing::HeldSyncs disk([&](const fs::path& name) {
        return name.parent_path() == slow || (name.parent_path() == fast && ++writesBesideTheModel >= 2);
    });
    writer.Save(model, R"({"v":1})", R"({"v":0})",
                [&](const SaveOutcome&) { GetSavedFileWriter().Save(again, R"({"v":1})"); });
    const auto start = std::chrono::steady_clock::now();
    std::thread release([&] {
        std::this_thread::sleep_until(start + 300ms);
        disk.Release();
    });
    GetRuntime().Quit();
    release.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "it waited for the save handed on";
    EXPECT_THAT(TakeErrors(), IsEmpty());
    EXPECT_THAT(GetPlatform().failure, IsEmpty());
    EXPECT_EQ(ReadSavedBytes(again).bytes, R"({"v":1})");
    writer.WaitUntilIdle();
}

// A save may be made between the ending's look at what is unmade and its look at whether the writer is busy, as a
// loaded machine lets the writer's thread run there: here it is made while the ending hears of an earlier save.
// Nothing is told of a disk that has not finished.
TEST_F(SavedFileWriterTest, ASaveMadeAsTheEndingLooksIsNotToldAsUnfinished) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path held = slow / "held.json";
    Testing::HeldSyncs disk = HoldTheSlowDisk();
    writer.Save(fast / "first.json", R"({"v":1})", std::nullopt, [&](const SaveOutcome&) {
        disk.Release();
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (writer.Busy() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_FALSE(writer.Busy()) << "the held save is made once the disk lets it go";
    });
    writer.Save(held, R"({"v":1})");
    ASSERT_TRUE(disk.WaitUntilHeld());
    GetRuntime().FinishSaving();
    EXPECT_THAT(TakeErrors(), IsEmpty());
    EXPECT_THAT(GetPlatform().failure, IsEmpty());
    EXPECT_EQ(ReadSavedBytes(held).bytes, R"({"v":1})");
}

// What the ending says it waited is what it waited, in tenths of a second that never round up.
TEST_F(SavedFileWriterTest, TheEndingSaysTheTimeItWaited) {
    SavedFileWriter& writer = GetSavedFileWriter();
    Testing::HeldSyncs disk = HoldTheSlowDisk();
    writer.Save(slow / "a.json", R"({"v":1})");
    ASSERT_TRUE(disk.WaitUntilHeld());
    const auto start = std::chrono::steady_clock::now();
    GetRuntime().FinishSaving(250ms);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    disk.Release();
    writer.WaitUntilIdle();
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1U);
    double said = 0;
    ASSERT_EQ(std::sscanf(errors.front().c_str() + errors.front().find(" within "), " within %lf seconds", &said), 1)
        << errors.front();
    EXPECT_GE(said, 0.2);
    EXPECT_LE(said, waited);
    GetPlatform().failure.clear();
}

// A save that its reader would refuse for its size is refused as it is made, as on a full disk, and the last whole save
// stays in place for the next start.
TEST_F(SavedFileWriterTest, ASaveLargerThanAReadTakesFailsAndKeepsTheLastWholeSave) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const fs::path file = fast / "model.json";
    writer.Save(file, R"({"v":1})");
    std::optional<SaveOutcome> heard;
    writer.Save(file, R"({"v":")" + std::string(kLargestSavedFile, 'x') + R"("})", std::nullopt,
                [&](const SaveOutcome& outcome) { heard = outcome; });
    writer.WaitUntilIdle();
    ASSERT_TRUE(heard.has_value());
    EXPECT_THAT(heard->failure, AllOf(HasSubstr(file.string()), HasSubstr("more than the 16777216")));
    EXPECT_EQ(ReadSavedBytes(file).bytes, R"({"v":1})");
    EXPECT_EQ(ReadSavedBytes(file, LastGoodCopyOf(file)).bytes, R"({"v":1})");
    EXPECT_THAT(writer.FailedSaves(), ElementsAre(testing::Pair(file, heard->failure)));
    writer.Save(file, R"({"v":2})");
    writer.WaitUntilIdle();
    EXPECT_THAT(writer.FailedSaves(), IsEmpty());
}

// Every save below a data folder that the system cannot tell is in its place fails alike: the first says so, and the
// others are told already, until the folder is found in its place again.
TEST_F(SavedFileWriterTest, AFolderThatCannotBeToldInItsPlaceIsToldOnceForAllItsSaves) {
    SavedFileWriter& writer = GetSavedFileWriter();
    const std::vector<fs::path> files = {fast / "model.json", slow / "other.json", DataFolder() / "third.json"};
    const auto saveAll = [&](const std::string& bytes) {
        std::vector<SaveOutcome> heard;
        for (const fs::path& file : files) {
            writer.Save(file, bytes, std::nullopt, [&](const SaveOutcome& outcome) { heard.push_back(outcome); });
        }
        writer.WaitUntilIdle();
        return heard;
    };
    for (int spell = 0; spell < 2; ++spell) {
        std::vector<SaveOutcome> heard;
        {
            const Testing::NthCallFails unknown(DataFolder(), 1, EIO, true, "stat");
            heard = saveAll(R"({"v":1})");
        }
        ASSERT_EQ(heard.size(), files.size());
        EXPECT_EQ(std::ranges::count_if(heard, [](const SaveOutcome& outcome) { return !outcome.told; }), 1)
            << "spell " << spell;
        EXPECT_TRUE(std::ranges::all_of(heard, [](const SaveOutcome& outcome) {
            return outcome.failure.find("Cannot tell whether the folder") != std::string::npos;
        }));
        EXPECT_TRUE(std::ranges::all_of(saveAll(R"({"v":2})"), &SaveOutcome::Saved)) << "the folder is in its place";
    }
}

} // namespace
} // namespace Host
