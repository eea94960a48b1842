#include "framework/backend/crash/BreadcrumbManager.h"
#include "framework/backend/crash/DeviceCrashReporter.h"
#include "framework/core/storage/PathsManager.h"
#include "host/Console.h"
#include "host/platform/Preferences.h"
#include "host/platform/SavedFiles.h"
#include "support/Files.h"
#include "tests/fixtures/framework_backend/SenderTest.h"
#include "tests/fixtures/support/FailingWrites.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <utime.h>

#include <atomic>

namespace Orvane::Crash {
namespace {

using Attributes::Attr;
using Base::Error;
using testing::HasSubstr;

class CrashReporterTest : public Testing::SenderTest {
protected:
    /// The run before, if any, ends as if it had been killed.
    void StartRun(const std::string& build = "7") {
        reporter = nullptr;
        Restart();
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
