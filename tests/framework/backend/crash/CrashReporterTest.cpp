#include "framework/backend/crash/BreadcrumbManager.h"
#include "framework/backend/crash/DeviceCrashReporter.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/storage/PathsManager.h"
#include "host/Console.h"
#include "host/platform/Platform.h"
#include "host/platform/Preferences.h"
#include "host/platform/SavedFiles.h"
#include "support/Files.h"
#include "tests/fixtures/framework_backend/SenderTest.h"
#include "tests/fixtures/support/FailingWrites.h"
#include "tests/fixtures/support/Kills.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <thread>

namespace Orvane::Crash {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Attributes::Attr;
using Base::Error;
using testing::AllOf;
using testing::HasSubstr;

/// A disk that hangs under every write below a folder.
Testing::HangingDisk HangingBelow(const fs::path& folder) {
    return Testing::HangingDisk([folder = fs::weakly_canonical(folder)](const fs::path& name) {
        return std::ranges::mismatch(folder, name).in1 == folder.end();
    });
}

/// The files that a folder holds, without the temporary names of writes cut short.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing)) {
        if (!Support::IsUnfinishedWrite(entry.path())) {
            files.push_back(entry.path());
        }
    }
    return files;
}

class CrashReporterTest : public Testing::SenderTest {
protected:
    /// The run before, if any, ends as if it had been killed. `whileStopped` runs in between.
    void StartRun(const std::string& build = "7", const std::function<void()>& whileStopped = nullptr) {
        reporter = nullptr;
        Restart(whileStopped);
        IO::PathsManager::Init();
        breadcrumbs = std::make_shared<BreadcrumbManager>();
        reporter = std::make_shared<OrvaneCrashReporter>(Resolve<Utils::IUpdateScheduler>(), http,
                                                         Testing::MakeTestDevice(build), breadcrumbs);
        reporter->LoginData = login;
        reporter->TrackEvent = [this](const std::string&, const Attr& data, const Base::ErrorDelegate& done) {
            tracked.push_back(data["error"]);
            if (done) {
                done(trackerError);
            }
        };
        reporter->SetAppEvents(&Events());
        reporter->Enable();
    }

    static std::filesystem::path File(const std::string& name) {
        return IO::PathsManager::AppPersistentDataPath() + "/" + name;
    }

    void StartAfterLeaving(const std::vector<std::pair<std::string, std::string>>& files) {
        IO::PathsManager::Init();
        for (const auto& [name, content] : files) {
            Support::WriteFileAtomically(File(name), content);
        }
        StartRun();
    }

    void TearDown() override {
        reporter->Dispose();
        TakeErrors();
    }

    std::shared_ptr<BreadcrumbManager> breadcrumbs;
    std::shared_ptr<OrvaneCrashReporter> reporter;
    std::vector<Attr> tracked;
    Error trackerError;
};

TEST_F(CrashReporterTest, EachDistinctErrorIsTrackedOnceAndUploadedUntilAccepted) {
    StartRun();
    login->userId = 18'446'744'073'709'551'615u;
    Host::LogError("twice");
    Host::LogError("twice");
    Host::LogWarning("ignored");
    reporter->SetErrorLogActive(false);
    Host::LogError("ignored");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["host_exception"]["type"].ToInt(), 1);

    RunSeconds(20.1f);
    EXPECT_THAT(http->Last().Url(), HasSubstr("/exceptions"));
    EXPECT_EQ(Column(Sent(), "user_id"), "18446744073709551615");
    EXPECT_EQ(Sent()[0]["exception"]["uuid"], tracked[0]["host_exception"]["uuid"]);
    reporter->Update();
    EXPECT_EQ(SentCount(), 1);
    http->Answer(500);
    reporter->Update();
    EXPECT_EQ(Sent(1), Sent(0));
    http->Answer(200);
    EXPECT_FALSE(reporter->HasExceptionLogs());

    Host::LogException(std::runtime_error("thrown"), "Board");
    reporter->ClearUniqueExceptions();
    Host::LogException(std::runtime_error("thrown"), "Board");
    ASSERT_EQ(tracked.size(), 3u);
    EXPECT_EQ(tracked[2]["host_exception"]["type"].ToInt(), 0);
}

// A report leaves the machine: the game's folders are named in it by their own names, not by where they lie.
TEST_F(CrashReporterTest, AReportNamesTheGamesFoldersByTheirNamesAlone) {
    StartRun();
    const Host::Platform& platform = Host::GetPlatform();
    const std::filesystem::path content = platform.dataPath;
    const std::filesystem::path data = platform.persistentDataPath;
    Host::LogError((content / "Levels/001.json").string() + ": maxMoves; " + (data / "model.json").string());
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["host_exception"]["message"].ToString(), (content.filename() / "Levels/001.json").string() +
                                                                      ": maxMoves; " +
                                                                      (data.filename() / "model.json").string());
}

// Each failed save of the preferences throws, while the disk stays full, and the reporter saves at once what it
// notes: one warning says so, and no report, which would be written to the same disk.
TEST_F(CrashReporterTest, PreferencesThatCannotBeSavedAreOneWarningAndNoReport) {
    StartRun();
    TakeWarnings();
    std::filesystem::remove(File("preferences.json"));
    std::filesystem::create_directories(File("preferences.json") / "in the way");
    for (int round = 0; round < 3; ++round) {
        reporter->Disable();
        reporter->Enable();
        GetRuntime().SetPaused(true);
        GetRuntime().SetPaused(false);
    }
    // The failure is the preferences' own, not the reporter's.
    EXPECT_THAT(TakeWarnings(),
                testing::ElementsAre(testing::StartsWith("Cannot write " + File("preferences.json").string())));
    EXPECT_THAT(tracked, testing::IsEmpty());
    EXPECT_FALSE(reporter->HasExceptionLogs());
    std::filesystem::remove_all(File("preferences.json"));
}

// Such as when it stores a record, it may be the first to find the data folder gone: that is told as the folder's.
TEST_F(CrashReporterTest, ADataFolderThatHasGoneIsToldAsTheFolders) {
    StartRun();
    TakeWarnings();
    const std::filesystem::path data = IO::PathsManager::AppPersistentDataPath();
    const Testing::TemporaryFolder elsewhere;
    std::filesystem::rename(data, elsewhere.Path() / "moved");
    reporter->ReportHandledException(std::runtime_error("a failure once the folder has gone"));
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::StartsWith("The data folder " + data.string() + " has")));
    EXPECT_FALSE(exists(data));
    std::filesystem::rename(elsewhere.Path() / "moved", data);
}

// The breadcrumbs are written as the game crashes, once their folder is found in its place; a second game's folder made
// at the data folder's path after that never receives them.
TEST_F(CrashReporterTest, BreadcrumbsDumpedAsTheDataFolderGoesLandInItsOwnFolder) {
    StartRun();
    breadcrumbs->Log("before the crash");
    const std::filesystem::path data = IO::PathsManager::AppPersistentDataPath();
    const Testing::TemporaryFolder elsewhere;
    {
        bool gone = false;
        const Testing::FailingWrites going([&](Testing::FailingWrites::Step step, const std::filesystem::path& name) {
            if (step == Testing::FailingWrites::Step::Create && name.parent_path().filename() == "breadcrumb" &&
                !gone) {
                gone = true;
                std::filesystem::rename(data, elsewhere.Path() / "moved");
                std::filesystem::create_directories(elsewhere.Path() / "second/breadcrumb");
                std::filesystem::rename(elsewhere.Path() / "second", data);
            }
            return false;
        });
        breadcrumbs->DumpToFile();
        ASSERT_TRUE(gone);
    }
    EXPECT_TRUE(std::filesystem::is_empty(data / "breadcrumb")) << "the second game's folder";
    EXPECT_THAT(Support::ReadFile(elsewhere.Path() / "moved/breadcrumb/Breadcrumb.log").value_or(""),
                HasSubstr("before the crash"));
    std::filesystem::remove_all(data);
    std::filesystem::rename(elsewhere.Path() / "moved", data);
}

// A disk that hangs holds no frame: an error's record and a crash's are handed on to the writer, counted, read and sent
// from what waits meanwhile, and on the disk once it lets them go. The dump goes only once its record is there.
TEST_F(CrashReporterTest, RecordsAreWrittenOffTheFramesThreadAndReadFromWhatWaits) {
    StartAfterLeaving({{"crashes/12-6.crash", "dump"}, {"crashes/12-6.logcat", "log"}});
    SettleSaves();
    {
        Testing::HangingDisk disk = HangingBelow(IO::PathsManager::AppPersistentDataPath());
        Host::LogError("while the disk hangs");
        Events().TriggerGameWasLoaded();
        EXPECT_TRUE(reporter->HasExceptionLogs());
        EXPECT_TRUE(reporter->HasCrashLogs());
        ASSERT_EQ(SentCount(), 1);
        EXPECT_EQ(Sent()["crash"]["stacktrace"].ToString(), "ZHVtcA==");
        EXPECT_TRUE(exists(File("crashes/12-6.crash"))) << "until its record is on the disk";
        ASSERT_TRUE(disk.Release()) << "the frame's thread waited for the disk";
    }
    SettleSaves();
    EXPECT_FALSE(exists(File("crashes/12-6.crash")));
    EXPECT_FALSE(exists(File("crashes/12-6.logcat")));
    EXPECT_TRUE(exists(File("logs/crashes/12-6.crash")));
    EXPECT_EQ(FilesIn(File("logs/exceptions")).size(), 1u);
    http->Answer(200);
    SettleSaves();
    EXPECT_FALSE(exists(File("logs/crashes/12-6.crash")));
}

// The ending gives a disk that hangs its one time and names the records that it could not write. The error that says
// so is handed on as well, and the runtime's end names that one without waiting again.
TEST_F(CrashReporterTest, AnEndingOnADiskThatHangsEndsInItsTimeAndNamesTheRecordsThatWait) {
    StartRun();
    SettleSaves();
    std::chrono::steady_clock::duration waited{}, again{};
    {
        Testing::HangingDisk disk = HangingBelow(IO::PathsManager::AppPersistentDataPath());
        Host::LogError("before the ending");
        const auto start = std::chrono::steady_clock::now();
        GetRuntime().FinishSaving(300ms);
        waited = std::chrono::steady_clock::now() - start;
        GetRuntime().FinishSaving(300ms);
        again = std::chrono::steady_clock::now() - start - waited;
        ASSERT_TRUE(disk.Release()) << "the frame's thread waited for the disk";
    }
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 3s);
    EXPECT_LT(again, 250ms);
    const std::string records = File("logs/exceptions").string();
    EXPECT_THAT(TakeErrors(),
                testing::ElementsAre("before the ending",
                                     AllOf(HasSubstr(records), testing::ContainsRegex("within [0-9.]+ seconds")),
                                     AllOf(HasSubstr(records), HasSubstr("behind a save that still hangs"))));
    EXPECT_EQ(FilesIn(records).size(), 3u) << "each is written once the disk lets it";
}

// Whatever step of the start, the announcement and the storing of a crash a kill comes at, nothing is lost: each record
// on the disk is whole, the crash lies in its dump until its record does, and the last run's breadcrumbs are in one of
// their files, whole.
TEST_F(CrashReporterTest, AKillAtAnyStepOfWhatTheReporterWritesLosesNothing) {
    const fs::path data = DataFolder();
    const std::vector<fs::path> folders = {data / "crashes", data / "breadcrumb", data / "logs/exceptions",
                                           data / "logs/crashes"};
    const auto leave = [&] {
        for (const auto& entry : fs::directory_iterator(data)) {
            fs::remove_all(entry);
        }
        for (const fs::path& folder : folders) {
            fs::create_directories(folder);
        }
        Support::WriteFileAtomically(data / "crashes/12-6.crash", "dump");
        Support::WriteFileAtomically(data / "crashes/12-6.logcat", "log");
        Support::WriteFileAtomically(data / "breadcrumb/Breadcrumb.log", "last words");
    };
    const auto wholeRecord = [](const fs::path& file) {
        const std::optional<std::string> text = Support::ReadFile(file);
        return text && Attributes::JsonAttrParser().ParseString(*text).has_value();
    };
    const auto check = [&](const std::string& row) {
        for (const char* folder : {"logs/exceptions", "logs/crashes"}) {
            for (const fs::path& record : FilesIn(data / folder)) {
                EXPECT_TRUE(wholeRecord(record)) << row << ": " << record;
            }
        }
        const fs::path record = data / "logs/crashes/12-6.crash";
        EXPECT_TRUE(exists(data / "crashes/12-6.crash") || wholeRecord(record)) << row;
        if (exists(record)) {
            const Attr crash = Attributes::JsonAttrParser().ParseString(*Support::ReadFile(record)).value()["crash"];
            EXPECT_EQ(crash["stacktrace"].ToString(), "ZHVtcA==") << row;
            EXPECT_EQ(crash["breadcrumb"].ToString(), "last words") << row;
        }
        const std::optional<std::string> old = Support::ReadFile(data / "breadcrumb/Breadcrumb-old.log");
        EXPECT_TRUE(!old || *old == "last words") << row;
        EXPECT_EQ(Support::ReadFile(data / "breadcrumb/Breadcrumb.log"), "last words") << row;
    };
    const pid_t test = getpid();
    bool ended = false;
    int step = 1;
    for (; !ended; ++step) {
        ASSERT_LT(step, 100) << "the writes do not end";
        const std::string row = "killed at step " + std::to_string(step);
        StartRun("7", [&] {
            leave();
            if (const pid_t child = fork(); child == 0) {
                Testing::KillAtTheNthChange(step, folders);
            } else {
                int status = 0;
                waitpid(child, &status, 0);
                // Once the child ends by itself, its writes are over.
                ended = WIFEXITED(status);
                check(row);
            }
        });
        if (getpid() != test) {
            Host::LogError("an error");
            Events().TriggerGameWasLoaded();
            SettleSaves();
            Testing::SettleKills();
            _exit(0);
        }
    }
    EXPECT_GT(step, 8) << "the start copies the breadcrumbs, two records are written, and the dump is removed";
    EXPECT_FALSE(exists(data / "crashes/12-6.crash")) << "once the child has ended by itself";
}

// The kill that a memory warning tells of may come at once, so the warning's time is on the disk before it is heard,
// as the breadcrumbs are. The other marks are saved as any save is, off the frame's thread.
TEST_F(CrashReporterTest, AMemoryWarningIsOnTheDiskBeforeTheKillThatItWarnsOf) {
    StartRun();
    SettleSaves();
    const fs::path preferences = fs::weakly_canonical(File("preferences.json"));
    ASSERT_THAT(Support::ReadFile(preferences), testing::Optional(testing::Not(HasSubstr("last_memory_warning"))));
    // The preferences' own write, and none of the breadcrumbs', which are written at once.
    Testing::HeldSyncs disk([&](const fs::path& name) {
        return name.parent_path() == preferences.parent_path() && Support::IsUnfinishedWrite(name);
    });
    std::thread release([&] {
        std::this_thread::sleep_for(200ms);
        disk.Release();
    });
    Events().TriggerMemoryWarning();
    EXPECT_THAT(Support::ReadFile(preferences), testing::Optional(HasSubstr("last_memory_warning")));
    release.join();
}

// A disk that is full fails every record alike: one warning for each kind of record tells the spell, a crash whose
// record could not be written keeps its dump, and the records after it are written once there is room again.
TEST_F(CrashReporterTest, RecordsThatCannotBeWrittenAreOneWarningForASpellAndLoseNoCrash) {
    StartAfterLeaving({{"crashes/12-6.crash", "dump"}, {"crashes/12-6.logcat", "log"}});
    TakeWarnings();
    {
        const Testing::FailingWrites full(
            [](auto step, const fs::path& name) {
                return step == Testing::FailingWrites::Step::Create &&
                       name.parent_path().parent_path().filename() == "logs";
            },
            ENOSPC, -1);
        for (const char* text : {"a", "b", "c"}) {
            Host::LogError(text);
        }
        Events().TriggerGameWasLoaded();
        EXPECT_THAT(TakeWarnings(), testing::UnorderedElementsAre(
                                        AllOf(HasSubstr(File("logs/exceptions").string()), HasSubstr("No space left")),
                                        AllOf(HasSubstr(File("logs/crashes").string()), HasSubstr("No space left"))));
        EXPECT_TRUE(exists(File("crashes/12-6.crash")));
    }
    Host::LogError("d");
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
    EXPECT_EQ(FilesIn(File("logs/exceptions")).size(), 1u);
    EXPECT_TRUE(exists(File("crashes/12-6.crash"))) << "for the next start";
}

TEST_F(CrashReporterTest, StorageAndBatchesAreLimitedAndWaitForALogin) {
    StartAfterLeaving({{"logs/exceptions/damaged", "{\"platform"}});
    reporter->MaxStoredExceptions = 4;
    reporter->ExceptionsBatchSize = 3;
    reporter->LoginData = nullptr;
    for (const char* text : {"a", "b", "c", "d"}) {
        reporter->ReportHandledException(std::runtime_error(text));
    }
    breadcrumbs->LogException = std::make_exception_ptr(std::runtime_error("left"));
    reporter->Update();
    EXPECT_EQ(tracked.size(), 5u);

    reporter->LoginData = login;
    for (int batch = 0; batch < 2; ++batch) {
        reporter->Update();
        http->Answer(200);
    }
    EXPECT_EQ(Sent(0).AsList().Count() + Sent(1).AsList().Count(), 3);
    EXPECT_FALSE(reporter->HasExceptionLogs());
}

TEST_F(CrashReporterTest, ADumpIsAnnouncedOnceAndItsRecordSurvivesAFailedUpload) {
    StartAfterLeaving({{"crashes/0stray.crash", ""},
                       {"crashes/12-6.crash", "dump"},
                       {"crashes/12-6.logcat", "log"},
                       {"logs/crashes/damaged", "{\"platform"},
                       {"breadcrumb/Breadcrumb.log", "last words"}});
    trackerError = Error(475);
    Events().TriggerGameWasLoaded();
    EXPECT_TRUE(exists(File("crashes/12-6.crash")));
    EXPECT_EQ(SentCount(), 0);

    trackerError = {};
    Events().TriggerGameWasLoaded();
    EXPECT_THAT(http->Last().Url(), testing::EndsWith("/crash?session_id=session-1&platform=host"));
    EXPECT_EQ(Sent()["crash"],
              Testing::Json("{'uuid': '12-6.crash', 'stacktrace': 'ZHVtcA==', 'logcat': 'log', "
                            "'breadcrumb': 'last words', 'real_crash_time': 12, 'crash_build_id': '6'}"));
    // The dump goes once its record is on the disk.
    SettleSaves();
    EXPECT_FALSE(exists(File("crashes/12-6.crash")));
    http->Answer(500);

    Events().TriggerGameWasLoaded();
    EXPECT_EQ(tracked.size(), 2u);
    ASSERT_EQ(SentCount(), 2);
    EXPECT_EQ(Sent(1), Sent(0));
    http->Answer(200);
    EXPECT_FALSE(reporter->HasCrashLogs());
}

// A stored record that the system cannot give now says nothing of what it holds: it is neither sent nor removed, and
// the next start that can read it sends it. A damaged one beside it is removed as ever.
TEST_F(CrashReporterTest, ARecordThatCannotBeReadNowIsKeptForALaterStart) {
    StartAfterLeaving({{"logs/crashes/unreadable", R"({"crash": {"uuid": "u"}})"},
                       {"logs/exceptions/unreadable", R"({"message": "kept"})"},
                       {"logs/exceptions/readable", R"({"message": "sent"})"},
                       {"logs/exceptions/damaged", "{\"platform"}});
    {
        const Testing::FailingWrites refused(
            [](auto step, const std::filesystem::path& name) {
                return step == Testing::FailingWrites::Step::Open && name.filename() == "unreadable";
            },
            EACCES, -1);
        Events().TriggerGameWasLoaded();
        for (int frame = 0; frame < 3; ++frame) {
            reporter->Update();
            if (http->OpenCount() > 0) {
                http->Answer(200);
            }
        }
        TakeWarnings();
    }
    ASSERT_EQ(SentCount(), 1);
    EXPECT_EQ(Sent(0), Testing::Json("[{'message': 'sent'}]"));
    EXPECT_TRUE(exists(File("logs/crashes/unreadable")));
    EXPECT_TRUE(exists(File("logs/exceptions/unreadable")));
    EXPECT_FALSE(exists(File("logs/exceptions/readable")));
    EXPECT_FALSE(exists(File("logs/exceptions/damaged")));

    StartRun();
    Events().TriggerGameWasLoaded();
    reporter->Update();
    ASSERT_EQ(SentCount(), 3);
    EXPECT_EQ(Sent(1)["crash"]["uuid"].ToString(), "u");
    EXPECT_EQ(Sent(2), Testing::Json("[{'message': 'kept'}]"));
}

// Which records are the oldest is not known while one of their times cannot be told: none goes at that start, whichever
// call on the newest record fails.
TEST_F(CrashReporterTest, ARecordWhoseTimeCannotBeToldNowIsNotTakenForTheOldest) {
    const auto leave = [&] {
        IO::PathsManager::Init();
        for (int time = 101; time <= 111; ++time) {
            const fs::path record = File(fmt::format("logs/crashes/{}", time));
            Support::WriteFileAtomically(record, fmt::format(R"({{"crash": {{"uuid": "u{}"}}}})", time));
            const utimbuf at{.actime = time, .modtime = time};
            ASSERT_EQ(utime(record.c_str(), &at), 0);
        }
    };
    bool hit = true;
    int n = 1;
    for (; hit; ++n) {
        ASSERT_LT(n, 100);
        leave();
        {
            const Testing::NthCallFails newest(File("logs/crashes/111"), n, EIO);
            StartRun();
            Events().TriggerGameWasLoaded();
            SettleSaves();
            hit = newest.Hit();
        }
        TakeWarnings();
        ASSERT_TRUE(exists(File("logs/crashes/111"))) << "the newest record is removed when call " << n << " fails";
    }
    EXPECT_GT(n, 2);
    EXPECT_FALSE(exists(File("logs/crashes/101")));
}

TEST_F(CrashReporterTest, ACrashThatThreeStartsHaveNotSentGoesBeforeTheLogin) {
    StartAfterLeaving({{"crashes/12.crash", "dump"}});
    int passes = 0;
    for (int start = 2; start <= 3; ++start) {
        StartRun();
        reporter->EnableSendingCrashesBeforeLogin = true;
        reporter->SendCrashesBeforeLogin([&] { ++passes; });
        EXPECT_EQ(SentCount(), start - 2);
        EXPECT_EQ(passes, 1);
    }
    EXPECT_FALSE(Sent()["crash"].AsDic().ContainsKey("crash_build_id"));
    http->Answer(200);
    EXPECT_EQ(passes, 2);
}

TEST_F(CrashReporterTest, OnlyAKillInTheForegroundOfTheSameVersionCountsAsOutOfMemory) {
    const struct {
        const char* name;
        std::function<void()> end;
        const char* nextBuild;
        bool reported;
    } cases[] = {
        {"in the background", [&] { Events().TriggerWillGoBackground(); }, "7", false},
        {"quit", [&] { Events().TriggerApplicationQuit(); }, "7", false},
        {"disabled", [&] { reporter->Disable(); }, "7", false},
        {"updated", [] {}, "8", false},
        {"killed", [] {}, "7", true},
    };
    for (const auto& [name, end, nextBuild, reported] : cases) {
        SCOPED_TRACE(name);
        StartRun();
        Events().TriggerMemoryWarning();
        end();
        StartRun(nextBuild);
        Events().TriggerGameWasLoaded();
        EXPECT_EQ(tracked.size(), reported ? 1u : 0u);
    }
    EXPECT_EQ(tracked.at(0)["mobile"]["type"].ToInt(), 1);
    EXPECT_THAT(Sent()["crash"]["stacktrace"].ToString(), HasSubstr("LOW MEMORY. RECEIVED MEMORY WARNING AT "));
    EXPECT_THAT(Sent()["crash"]["breadcrumb"].ToString(),
                testing::MatchesRegex("[0-9/]{10} [0-9:]{8} \tBreadcrumb Log\n.*App Version: 7\n.*\tMemory Warning\n"));
}

// Whether a run killed in the foreground left its breadcrumbs cannot be told while the system cannot look at them: no
// kill is reported on a guess, and the start goes on as ever.
TEST_F(CrashReporterTest, BreadcrumbsThatCannotBeLookedAtNowReportNoKillAndStopNothing) {
    StartRun();
    Support::WriteFileAtomically(File("breadcrumb/Breadcrumb-old.log"), "2026/01/01 00:00:00 \tMemory Warning\n");
    {
        const Testing::NthCallFails old(File("breadcrumb/Breadcrumb-old.log"), 1, EIO, true, "stat");
        StartRun();
        Events().TriggerGameWasLoaded();
        SettleSaves();
        EXPECT_TRUE(old.Hit());
    }
    EXPECT_TRUE(tracked.empty());
    EXPECT_THAT(TakeWarnings(),
                testing::Contains(AllOf(HasSubstr("Breadcrumb-old.log"), HasSubstr("no kill is reported"))));
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    EXPECT_TRUE(exists(File("breadcrumb/Breadcrumb-old.log")));
}

// However many reports earlier runs left, the newest are kept, and a start saves the preferences for their retries
// once: with fifteen of them, a start and its after-login pass save as often as with none, but for that once.
TEST_F(CrashReporterTest, OnlyTheNewestCrashReportsAreKeptAndTheirRetriesCostOneSaveAStart) {
    const auto savesOfAStart = [&](const std::vector<std::pair<std::string, std::string>>& files) {
        // Counted on the writer's thread, which makes the saves.
        std::atomic<int> saves = 0;
        const Testing::FailingWrites counter([&](auto step, const std::filesystem::path& name) {
            saves += step == Testing::FailingWrites::Step::Rename && name.filename() == "preferences.json";
            return false;
        });
        StartAfterLeaving(files);
        trackerError = Error(475);
        Events().TriggerGameWasLoaded();
        SettleSaves();
        return saves.load();
    };
    const int withNone = savesOfAStart({});

    StartRun();
    Host::GetPreferences().SetInt("gone_crash_retries", 3);
    Host::GetPreferences().Save();
    // A record stored long before the newest dumps crashed, which goes first.
    Support::WriteFileAtomically(File("logs/crashes/stored"), "{}");
    const utimbuf storedAt{.actime = 50, .modtime = 50};
    ASSERT_EQ(utime(File("logs/crashes/stored").c_str(), &storedAt), 0);
    std::vector<std::pair<std::string, std::string>> files;
    for (int time = 101; time <= 114; ++time) {
        files.emplace_back(fmt::format("crashes/{}-7.crash", time), "dump");
        files.emplace_back(fmt::format("crashes/{}-7.logcat", time), "log");
    }
    EXPECT_LE(savesOfAStart(files), withNone + 1);

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(File("crashes"))) {
        left.push_back(entry.path().filename());
    }
    std::ranges::sort(left);
    EXPECT_EQ(left.size(), 20u);
    EXPECT_EQ(left.front(), "105-7.crash");
    EXPECT_FALSE(reporter->HasCrashLogs());
    std::vector<std::string> counters;
    for (const std::string& key : Host::GetPreferences().Keys()) {
        if (key.ends_with("_crash_retries")) {
            counters.push_back(key);
            // The start counted, and the refused announcement took it back.
            EXPECT_EQ(Host::GetPreferences().GetInt(key), 0) << key;
        }
    }
    EXPECT_EQ(counters.size(), 10u);
}

// Nothing of the diagnostics is read past the limit of the player's files, nor copied: what holds more is set aside.
TEST_F(CrashReporterTest, ADiagnosticsFileLargerThanAPlayersFileMayBeIsSetAsideUnread) {
    const struct {
        const char* large;
        const char* setAside;
        const char* removed;
    } cases[] = {
        {"breadcrumb/Breadcrumb.log", "breadcrumb/Breadcrumb.log.unreadable", "breadcrumb/Breadcrumb-old.log"},
        {"breadcrumb/Breadcrumb-old.log", "breadcrumb/Breadcrumb-old.log.unreadable", nullptr},
        {"crashes/12-7.crash", "crashes/12-7.crash.unreadable", "crashes/12-7.logcat"},
        {"crashes/12-7.logcat", "crashes/12-7.logcat.unreadable", nullptr},
        {"logs/crashes/big", nullptr, "logs/crashes/big"},
    };
    for (const auto& [large, setAside, removed] : cases) {
        SCOPED_TRACE(large);
        IO::PathsManager::Init();
        for (const char* folder : {"breadcrumb", "crashes", "logs"}) {
            std::filesystem::remove_all(File(folder));
        }
        for (const char* name : {"breadcrumb/Breadcrumb.log", "breadcrumb/Breadcrumb-old.log", "crashes/12-7.crash",
                                 "crashes/12-7.logcat"}) {
            Support::WriteFileAtomically(File(name), "small");
        }
        Support::WriteFileAtomically(File(large), "");
        std::filesystem::resize_file(File(large), Host::kLargestSavedFile + 1);
        StartRun();
        Events().TriggerGameWasLoaded();
        const std::vector<std::string> warnings = TakeWarnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(File(large).string() + (setAside ? " holds " : ": it holds ")));
        if (setAside) {
            EXPECT_EQ(std::filesystem::file_size(File(setAside)), Host::kLargestSavedFile + 1);
        }
        if (removed) {
            EXPECT_FALSE(exists(File(removed)));
        }
    }
}

TEST_F(CrashReporterTest, OnlyTheLatestBreadcrumbsAreKeptAndOnlyOneReporterLives) {
    StartRun();
    for (int i = 0; i < 1000; ++i) {
        Base::Log::IBreadcrumbLogger& sink = *breadcrumbs;
        sink.Leave("{" + std::to_string(i) + "}" + std::string(i, '.'));
    }
    breadcrumbs->DumpToFile();
    const std::string text = breadcrumbs->CurrentBreadcrumb().value();
    EXPECT_EQ(std::ranges::count(text, '\n'), 100);
    EXPECT_THAT(text, HasSubstr("\t{999}..."));
    EXPECT_THROW(DeviceCrashReporter(nullptr, http, device), Support::InvalidOperationException);
}

} // namespace
} // namespace Orvane::Crash
