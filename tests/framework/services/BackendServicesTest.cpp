/*
 * Runs the installed backend services over real sockets against a loopback server, from login
 * through the command queue to event, error and crash reports. The fixture installs everything,
 * Start adds a live backend with a logged-in player, and Exchange drives the queue through one
 * round; the tests then compare what the backend recorded with what the client saw. The crash
 * tests let a child process die and check in the parent what the next run makes of the files left
 * behind.
 */
#include "framework/backend/commands/IMessageCenter.h"
#include "framework/core/base/BackendEnvironmentsInstaller.h"
#include "framework/core/base/Log.h"
#include "framework/core/dependency/Services.h"
#include "framework/core/storage/StorageInstaller.h"
#include "framework/core/utils/Base64.h"
#include "framework/http/CurlHttpClient.h"
#include "framework/services/BackendServicesInstaller.h"
#include "host/Console.h"
#include "tests/fixtures/framework_backend/SenderTest.h"
#include "tests/fixtures/framework_http/LoopbackBackend.h"
#include "tests/fixtures/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <numeric>
#include <random>
#include <thread>

namespace Orvane::Service {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using Base::Error;
using ServerSync::Command;
using ServerSync::ICommandQueue;
using testing::HasSubstr;
using Testing::Reply;

/// The services as a game installs them, over real sockets.
class BackendServicesTest : public Testing::FrameworkTest {
protected:
    // Installs the services with every environment pointing at the given address. The addresses
    // are changed before the installer is handed over, and Initialize comes last, once all
    // bindings are in place.
    void Install(const std::string& url) {
        Events();
        const auto environments = std::make_shared<Base::BackendEnvironmentsInstaller>();
        for (Base::Environment& environment : environments->Settings.Environments) {
            environment.Url = url;
        }
        Container().Install(environments);
        Container().Install<Base::StorageInstaller>();
        Container().Bind<Hardware::IDeviceInfo>().ToInstance(Testing::MakeTestDevice());
        Container().Bind<Network::IHttpClient>().ToSingle<Network::CurlHttpClient, Utils::ICoroutineRunner>();
        Container().Install<BackendServicesInstaller>();
        Initialize();
    }

    /// Starts the backend, logs in and announces the game as loaded.
    void Start() {
        // The backend has to be running first, because Install needs its address.
        backend.emplace();
        Install(backend->Url());
        std::optional<Error> outcome;
        Resolve<Login::ILogin>()->Login([&](const Error& error) { outcome = error; });
        // Login answers through a callback, so the wait comes before the outcome is read. A failed
        // ASSERT leaves only Start, not the test that called it.
        ASSERT_TRUE(WaitUntil([&] { return outcome.has_value(); }));
        ASSERT_FALSE(outcome->HasError()) << outcome->ToString();
        Events().TriggerGameWasLoaded();
    }

    // Sends what is queued and waits until the round is over. The flag says that an answer came,
    // not that it was a success: the test of special statuses relies on this with statuses that
    // stop the queue.
    void Exchange() {
        bool answered = false;
        Queue().Flush();
        Queue().Send([&] { answered = true; });
        ASSERT_TRUE(WaitUntil([&] { return answered; }));
    }

    ICommandQueue& Queue() { return *Resolve<ICommandQueue>(); }

    // Stays empty in tests that install with a dead address and need no server.
    std::optional<Testing::LoopbackBackend> backend;
};

TEST_F(BackendServicesTest, WhatAGameHasInstalledBeforeIsKept) {
    const auto own = std::make_shared<ServerSync::ServerSyncInstaller>();
    own->Settings.UseEmpty = true;
    Container().Install(own);
    Install(Testing::LoopbackServer::DeadUrl());
    // Install has already added this installer once. The counts of one below show that a repeat
    // adds no second queue or login.
    Container().Install<BackendServicesInstaller>();
    EXPECT_FALSE(Queue().Synced());
    EXPECT_EQ(Container().ResolveList<ICommandQueue>().size(), 1u);
    EXPECT_EQ(Container().ResolveList<Login::ILogin>().size(), 1u);
    EXPECT_TRUE(Resolve<Crash::ICrashReporter>()->IsEnabled());
    EXPECT_TRUE(Container().HasInstalled<CrossPromotion::CrossPromotionInstaller>());
}

TEST_F(BackendServicesTest, DocumentsEventsMessagesAndErrorsReachTheBackend) {
    Start();
    const auto mailbox = Resolve<ServerMessaging::IMessageCenter>();
    const auto tracker = Resolve<ServerEvents::IEventTracker>();
    const std::string pushed = backend->Push("messages.new", Testing::Json("{'msgs': [{'id': 'gift'}]}"));
    // The document comes from this function with each sync and is not a command, so the tracked
    // event is still the first entry in Commands.
    Queue().SetAutoSync([] { return AttrDic{{"coins", 5}}; });
    tracker->TrackEvent("level.start");
    Exchange();
    EXPECT_EQ(backend->Document()["coins"].ToInt(), 5);
    EXPECT_EQ(backend->Commands().at(0)["args"]["type"].ToString(), "level.start");
    EXPECT_EQ(mailbox->Messages().at(0).Id, "gift");
    // The first exchange brings the message to the client, so its acknowledgement is looked for
    // after a second one.
    Exchange();
    EXPECT_TRUE(backend->IsAcknowledged(pushed));

    tracker->TrackSystemEvent("shop.open");
    Host::LogError("Something broke.");
    TakeErrors();
    Events().TriggerWasOnBackground();
    // Tracked events and the exception report travel as separate requests that may arrive in
    // either order. Both have to be there before the lists are read by index.
    ASSERT_TRUE(WaitUntil(
        [&] { return backend->Requests("/track").size() >= 2 && !backend->Requests("/exceptions").empty(); }));
    EXPECT_THAT(backend->Requests("/unauthorized/track").at(0).body, HasSubstr("errors.host_exception"));
    EXPECT_EQ(backend->Requests("/exceptions").at(0).Json()[0]["exception"]["log"].ToString(), "Something broke.");
}

TEST_F(BackendServicesTest, SpecialStatusesStopTheQueue) {
    using enum ServerSync::CommandQueueErrorType;
    Start();
    std::vector<ServerSync::CommandQueueErrorType> errors;
    const auto onError = Queue().GeneralError.Subscribe([&](auto type, auto&) { errors.push_back(type); });
    // Four statuses give three errors: 477 is recoverable, so it raises none and the queue stays
    // scheduled. The other three take the queue off the scheduler, which is why each turn calls
    // Start again.
    for (const int status : {477, 472, 482, 403}) {
        Queue().Start();
        backend->Next("/packet", {.status = status});
        Exchange();
        EXPECT_EQ(Scheduler().Contains(&Queue()), status == 477);
        Queue().Reset();
    }
    EXPECT_THAT(errors, testing::ElementsAre(ClockChange, SessionLost, HttpResponse));
}

TEST_F(BackendServicesTest, AThousandCommandsArriveInOrderAndFinishOnceOverALossyLine) {
    constexpr int kCommands = 1000;
    Start();
    // The line loses requests and answers alike, so the backend sees some packets twice.
    const auto spoilt = std::make_shared<std::atomic<int>>();
    // The fixed seed repeats the same draws in each run. Only packets reach the draw, thanks to
    // the short circuit, so login and the other requests always pass. About one packet in three is
    // spoilt.
    backend->Intercept([spoilt, random = std::mt19937(1)](const auto& request, const auto& serve) mutable -> Reply {
        if (!request.path.ends_with("/packet") || random() % 3 != 0) {
            return serve();
        }
        // Spoilt packets take turns. The 1st gets status 501 and the 5th is dropped, both without
        // being served; the 2nd is served but its answer is lost, the 3rd is served and answered
        // with 503, and the 4th is served 20 ms late. After the 2nd and 3rd the backend has the
        // commands while the client believes they failed and sends them again.
        const int way = ++*spoilt % 5;
        Reply reply = way < 2 ? Reply() : serve();
        if (way == 0 || way == 2) {
            reply.fault = Reply::Fault::Drop;
        } else if (way == 1 || way == 3) {
            reply.status = 500 + way;
        } else {
            reply.delay = std::chrono::milliseconds(20);
        }
        return reply;
    });

    std::vector<int> finished;
    // Lost answers and statuses 501 and 503 are recoverable, so none of them may surface as a
    // general error.
    const auto onError = Queue().GeneralError.Subscribe([](auto, auto& error) { ADD_FAILURE() << error.ToString(); });
    for (int number = 0; number < kCommands; ++number) {
        // Each callback adds one entry, so a command finished twice makes the list too long, one
        // finished early breaks the order, and a failed one shows up as -1.
        Queue().Add(std::make_shared<Command>("count", Attr(number)), [&, number](const Attr&, const Error& error) {
            finished.push_back(error.HasError() ? -1 : number);
        });
        // Sends after numbers 4, 9, 14 and so on, which makes 200 exchanges while commands are
        // still being added.
        if (number % 5 == 4) {
            Exchange();
        }
    }
    // Goes on until nothing is outstanding, since the last packets may have been spoilt as well.
    do {
        Exchange();
    } while (!Queue().Synced());

    std::vector<int> expected(kCommands), arrived;
    std::iota(expected.begin(), expected.end(), 0);
    for (const Attr& command : backend->Commands()) {
        arrived.push_back(command["args"].ToInt());
    }
    EXPECT_EQ(arrived, expected);
    EXPECT_EQ(finished, expected);
    // Guards against passing on a line that lost next to nothing. With one in three spoilt, 200
    // exchanges should give about 67.
    EXPECT_GT(*spoilt, 50);
    RecordProperty("spoilt", *spoilt);
    RecordProperty("requests", static_cast<int>(backend->Requests("/packet").size()));
}

// Crashes with SIGSEGV at a valid address whose page allows no access, so it is not a null pointer
// write. The volatile keeps the compiler from dropping a store that nobody reads.
void WriteToAForbiddenPage() {
    *static_cast<volatile int*>(mmap(nullptr, sizeof(int), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) = 1;
}

// Called with 0, the depth only grows and the stack runs out long before the negative case could
// be met. The addition after the call leaves each level something to come back for.
int Recurse(int depth) {
    return depth < 0 ? 0 : Recurse(depth + 1) + 1;
}

// One way to die and the signal that the report must name. The name also becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct WayToCrash {
    const char* name;
    int signal;
    // A plain function pointer, so only lambdas without captures fit.
    void (*crash)();
};

// GoogleTest runs suites whose names end in DeathTest before the others, which keeps the child
// from being started amid threads that other tests have left running.
class CrashingChildDeathTest : public BackendServicesTest, public testing::WithParamInterface<WayToCrash> {};

TEST_P(CrashingChildDeathTest, TheNextRunReportsIt) {
    const auto crashingRun = [&] {
        // Both limits are zero, so the crash writes no core file. This runs in the child and
        // leaves the parent's limit alone.
        const rlimit noCoreFile{};
        setrlimit(RLIMIT_CORE, &noCoreFile);
        // Nothing answers at this address, so the crash can only be reported by a later run.
        Install(Testing::LoopbackServer::DeadUrl());
        Base::Log::b("Opening the shop");
        GetParam().crash();
    };
    EXPECT_DEATH(crashingRun(), "");

    // The child's memory is gone, and only the files in the data folder connect its run with this
    // one.
    Restart();
    Start();
    ASSERT_TRUE(WaitUntil([&] { return !backend->Requests("/crash").empty(); }));
    EXPECT_THAT(backend->Requests("/unauthorized/track").at(0).body, HasSubstr("errors.mobile_crash_triggered"));
    const Attr crash = backend->Requests("/crash")[0].Json()["crash"];
    const IO::Bytes dump = Utils::Base64::Decode(crash["stacktrace"].ToString());
    EXPECT_THAT(std::string(dump.begin(), dump.end()), HasSubstr("framework_services_tests"));
    // The space after the number makes the match exact: without it, signal 6 would also be found
    // in "Fatal signal 61".
    EXPECT_THAT(crash["logcat"].ToString(), HasSubstr("Fatal signal " + std::to_string(GetParam().signal) + " "));
    EXPECT_THAT(crash["breadcrumb"].ToString(), testing::ContainsRegex("\tOpening the shop\n.*\tOnCrashDumped\n$"));
    EXPECT_EQ(crash["crash_build_id"].ToString(), "7");

    const auto reporter = std::dynamic_pointer_cast<Crash::BaseCrashReporter>(Resolve<Crash::ICrashReporter>());
    // The stored crash may be deleted a little after the request has arrived, hence the wait. Were
    // it kept, the next run would report it again.
    EXPECT_TRUE(WaitUntil([&] { return !reporter->HasCrashLogs(); }));
}

// The folder at the old path may be a second game's, which would send the crash as its own.
TEST_F(CrashingChildDeathTest, ACrashOnceTheDataFolderHasBeenMovedLeavesNoFilesWhereItWas) {
    const Testing::TemporaryFolder elsewhere;
    const std::filesystem::path moved = elsewhere.Path() / "moved";
    const auto crashingRun = [&] {
        const rlimit noCoreFile{};
        setrlimit(RLIMIT_CORE, &noCoreFile);
        Install(Testing::LoopbackServer::DeadUrl());
        Base::Log::b("Opening the shop");
        std::filesystem::rename(DataFolder(), moved);
        // The folders are made anew at the old path, so a crash handler that still writes there
        // would succeed and be noticed. Without them its writes would fail and the test would pass
        // for the wrong reason.
        for (const char* folder : {"crashes", "breadcrumb"}) {
            std::filesystem::create_directories(DataFolder() / folder);
        }
        // This test has no parameter, so it picks its crash itself instead of calling GetParam.
        WriteToAForbiddenPage();
    };
    EXPECT_DEATH(crashingRun(), "");

    for (const char* folder : {"crashes", "breadcrumb"}) {
        EXPECT_TRUE(std::filesystem::is_empty(DataFolder() / folder)) << folder;
    }
    // Back in its place for this process's runtime, which holds it.
    std::filesystem::remove_all(DataFolder());
    std::filesystem::rename(moved, DataFolder());
}

// The overflow leaves the handler no room on the normal stack, and the third way crashes away from
// the main thread. The last one looks up the reporter only when it runs, in the child and after
// Install, since there is none before.
INSTANTIATE_TEST_SUITE_P(
    Ways, CrashingChildDeathTest,
    testing::Values(WayToCrash{"BadAccess", SIGSEGV, WriteToAForbiddenPage},
                    WayToCrash{"StackOverflow", SIGSEGV, [] { Recurse(0); }},
                    WayToCrash{"OtherThread", SIGSEGV, [] { std::thread(WriteToAForbiddenPage).join(); }},
                    WayToCrash{"Forced", SIGABRT,
                               [] { Dependency::Services::Resolve<Crash::ICrashReporter>()->ForceCrash(); }}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Orvane::Service
