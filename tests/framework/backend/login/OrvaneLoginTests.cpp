/*
 * Takes the login from its first start to its failures: which request goes out, how a reply or
 * status becomes a user, an error or a retry, and what the device remembers afterwards. Most tests
 * answer a fake client by hand, while a few send real requests to a loopback server and have to
 * wait for the result. Logins with default settings, without a backend, from a configuration
 * server and with nothing behind them are covered too. Two tables of cases follow an id that the
 * backend replaces, one through the storage and one through the log. The stored player is 255
 * unless a test changes that.
 */
#include "framework/backend/login/AccountlessLogins.h"
#include "framework/backend/login/LoginInstaller.h"
#include "framework/core/base/BackendEnvironmentsInstaller.h"
#include "framework/core/events/BaseAppEvents.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/device/HttpClientInstaller.h"
#include "framework/device/hardware/EmptyDeviceInfo.h"
#include "framework/http/CurlHttpClient.h"
#include "host/Console.h"
#include "support/Text.h"
#include "tests/fixtures/framework_http/LoopbackBackend.h"
#include "tests/framework/backend/login/LoginTest.h"

namespace Orvane::Login {
namespace {

using namespace testing;
using Attributes::IStreamReader;
using Testing::Json;

TEST_F(LoginTest, ANewInstallationLogsInOverTheWireAndKeepsItsIdentity) {
    Testing::LoopbackBackend backend;
    backend.SetGameData("user", Json("{'coins': 5}"));
    // The server's clock is set an hour ahead, which must show as the offset after the login.
    backend.SetGenericData("ts", Utils::TimeUtils::Timestamp() + 3600);
    // With nothing stored, the login has to make up its own id and security token.
    storage->values.Clear();
    Create({.BaseUrl = backend.Url("api")},
           std::make_shared<Network::CurlHttpClient>(Resolve<Utils::ICoroutineRunner>()));
    Attr gameData;
    // The element is parsed inside the listener, which is handed the reader only as a pointer; the
    // tree is what the test keeps.
    Listen(login->NewUserStreamEvent(), [&](IStreamReader* reader, bool&) { gameData = reader->ParseElement(); });

    login->Login(Done());
    ASSERT_TRUE(WaitUntil([&] { return !results.empty(); }));

    EXPECT_EQ(results[0], Error());
    EXPECT_EQ(gameData, Json("{'user': {'coins': 5}}"));
    EXPECT_THAT(tracked, ElementsAre("game.loading", "game.login"));
    EXPECT_NEAR(Utils::TimeUtils::SecondsOffset(), 3600, 60);
    const Testing::ServedRequest seen = backend.Requests().at(0);
    // The 0 after the player's id stands where the device's uid goes when there is one.
    EXPECT_EQ(seen.path, "/api/" + StoredId() + "/0/user/login");
    EXPECT_THAT(seen.Params().Keys(), ElementsAre("security_token", "ts", "link_change", "link_change_code"));

    // A second login over the same storage knows the id, the token and the registration without
    // sending anything.
    Create({.BaseUrl = "game.test"});
    EXPECT_EQ(std::to_string(login->UserId()), StoredId());
    EXPECT_EQ(login->SecurityToken(), seen.Param("security_token"));
    EXPECT_TRUE(login->Identity().UserHasRegistered());
}

TEST_F(LoginTest, TheDefaultSettingsStartTheGameOffline) {
    Events();
    Container().Install<Base::BackendEnvironmentsInstaller>();
    Container().Install<Network::HttpClientInstaller>();
    Container().Install<LoginInstaller>();
    Initialize();
    const auto installed = Resolve<ILogin>();
    std::vector<IStreamReader*> readers;
    Listen(installed->NewUserStreamEvent(), [&](IStreamReader* reader, bool&) { readers.push_back(reader); });

    installed->Login(Done());
    // The result is looked at only after a frame has run.
    RunFrames(1);

    EXPECT_THAT(results, ElementsAre(Error()));
    // The event is raised once even with no data, and with a null reader, so its listeners must
    // check the pointer.
    EXPECT_THAT(readers, ElementsAre(nullptr));
    EXPECT_EQ(Resolve<ILoginData>()->GetUser(), nullptr);
    EXPECT_EQ(installed->Data(), nullptr);
}

TEST_F(LoginTest, SessionRequestsGoToThePlayersAddress) {
    bool changed = false;
    Listen(login->NewUserChangeEvent(), [&](bool value) { changed = value; });
    // This is the largest signed 64-bit number and still a valid id; one more is refused in the
    // table of bad replies.
    LogIn(200, "{'login_data': {'user_id': 9223372036854775807, 'session_id': 'abc'}}");
    Network::HttpRequest request;
    request.SetTimeout(5);

    login->SetupHttpRequest(request, "/packet");

    EXPECT_TRUE(changed);
    EXPECT_EQ(request.Url(), "http://game.test/api/9223372036854775807/0/packet?session_id=abc");
    // The timeout set by the caller is kept, while the method and the activity timeout are filled
    // in.
    EXPECT_EQ(std::tuple(request.MethodName(), request.Timeout(), request.ActivityTimeout()),
              std::tuple("POST", 5, 15));
    // The text of a user ends up in logs, so the session id must not appear in it.
    EXPECT_THAT(login->GetUser()->ToString(), Not(HasSubstr("SessionId=abc")));
    EXPECT_THROW(login->SetBaseUrl("no address"), Support::ArgumentException);
}

TEST_F(LoginTest, TheDeviceShowsInTheRequestAndInSignatures) {
    const auto device = std::make_shared<Hardware::EmptyDeviceInfo>();
    // The slash has to be escaped, or it would split the path of the address in two.
    device->SetUid("xyz-device/1");
    device->SetPlatform("host");
    login->DeviceInfo = device;
    login->SetPrivilegeToken("p");

    LogIn(404);

    EXPECT_EQ(http->Last().Url(), "http://game.test/api/255/xyz-device%2F1/user/login");
    EXPECT_EQ(LastParam("platform"), "host");
    EXPECT_EQ(LastParam("privileged_session_token"), "p");
    // The signature holds the status, the player's id 255 as hexadecimal FF, and the first eight
    // characters of the device's uid.
    EXPECT_EQ(errors.at(0).data["signature"], "2-404:FF:xyz-devi");
}

TEST_F(LoginTest, EachBadReplyHasItsKindAndIsNotifiedOnce) {
    struct Case {
        int status;
        const char* body;
        ErrorType kind;
        Error error;
        const char* signature;
    };
    using enum ErrorType;
    // The signature starts with a number that goes with the kind, such as 2 for Login and 3 for
    // UserParse, and names the status only in some kinds. A body can outweigh its status: 503
    // alone means maintenance, but with an error object it is a login error with that object's
    // code and message. The last reply is 29 characters long and closes the inner object but not
    // the outer one.
    const Case cases[] = {
        {285, "{}", Upgrade, Error("The game needs to be upgraded."), "1-285:FF"},
        {478, "", DeviceNotSupported, Error(478, "The device is not supported."), "24-478:FF"},
        {480, "", InvalidSecurityToken, Error("The user cannot be recovered."), "21-480:FF"},
        {482, "<html>", ErrorType::Login, Error(482, "HTTP Server responded with error code."), "2-482:FF"},
        {486, "", InvalidPrivilegeToken, Error("Privilege token is invalid."), "10-486:FF"},
        {500, "", Connection, Error(500, "There was an error with the connection."), "14:FF"},
        {503, "", ErrorType::MaintenanceMode, Error("Game is under maintenance."), "19-503:FF"},
        {503, "{'error': {'code': 7, 'message': 'x'}}", ErrorType::Login, Error(7, "x"), "2-503:FF"},
        {200, "", UserParse, Error("Empty login response"), "3:FF"},
        {200, "{5}", UserParse, Error("Trying to parse object without property name."), "3:FF"},
        {200, "{'login_data': {'user_id': 0}}", UserParse, Error("Could not load the user."), "3:FF"},
        // Ids go on to the social server as signed 64-bit numbers, and none wraps around into another player's.
        {200, "{'login_data': {'user_id': 9223372036854775808}}", UserParse, Error("Could not load the user."), "3:FF"},
        {200, "{'login_data': {'user_id': '18446744073709551615'}}", UserParse, Error("Could not load the user."),
         "3:FF"},
        {200, "{'login_data': {'user_id': -1}}", UserParse, Error("Could not load the user."), "3:FF"},
        // Either could be the player meant.
        {200, "{'login_data': {'user_id': 7, 'user_id': 8}}", UserParse,
         Error("The login response names the user twice."), "3:FF"},
        {200, "{'login_data': {'user_id': 7}, 'login_data': {'user_id': 8}}", UserParse,
         Error("The login response names the user twice."), "3:FF"},
        // Malformed text is told by the reader's own failure; a reply cut short is refused before it is read.
        {200, "<html>", UserParse, Error("Unexpected character at position 0."), "3:FF"},
        {200, "{'login_data': {'user_id': 7}", UserParse,
         Error("The login response is not whole: it ends inside its document, after 29 bytes"), "3:FF"},
    };
    // The replies go over a real connection, so the statuses and the broken bodies pass through
    // the client that also serves the first test.
    Testing::LoopbackBackend backend;
    Create({.BaseUrl = backend.Url()}, std::make_shared<Network::CurlHttpClient>(Resolve<Utils::ICoroutineRunner>()));
    for (const auto& [status, body, kind, error, signature] : cases) {
        SCOPED_TRACE(signature);
        // Both lists are emptied for each case; otherwise a second notice could not be told from
        // one left by the case before.
        errors.clear();
        results.clear();
        backend.Next("/user/login", Testing::JsonReply(body, status));
        login->Login(Done());
        ASSERT_TRUE(WaitUntil([&] { return !results.empty(); }));

        EXPECT_THAT(results, ElementsAre(error));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].kind, kind);
        EXPECT_EQ(errors[0].data["signature"], signature);
    }
    // No bad reply may touch the stored identity. That includes 480: the player is registered, so
    // the id is not replaced by a new one.
    EXPECT_EQ(StoredId(), "255");
}

TEST_F(LoginTest, MaintenanceBringsItsNotice) {
    LogIn(503, "{'generic_data': {'maintenance_data': {'title': 'T', 'message': 'M', 'button': 'B'}}}");
    // The settings are kept although the login itself fails, so that the notice can be shown.
    EXPECT_EQ(login->Data()->Maintenance->ToString(), "[MaintentanceData: Title=T, Message=M Button=B]");
}

TEST_F(LoginTest, AnErrorReplyCutShortBringsNoGenericData) {
    LogIn(503, "{'generic_data': {'maintenance_data': {'title': 'T', 'message': 'M'");
    // There may be settings without a notice or none at all; what counts is that half a notice is
    // not used. The status alone still tells that it is maintenance.
    EXPECT_FALSE(login->Data() && login->Data()->Maintenance);
    EXPECT_THAT(errors, ElementsAre(Field(&Notice::kind, ErrorType::MaintenanceMode)));
}

TEST_F(LoginTest, NothingGetsPastAForcedUpgrade) {
    Listen(login->NewUserStreamEvent(), [](auto&&...) { ADD_FAILURE() << "The game got its data."; });
    for (const bool asTree : {false, true}) {
        if (asTree) {
            // From the second pass on, somebody listens for the settings as a tree, which must not
            // open a way past the upgrade.
            Listen(login->NewGenericDataEvent(), [](const Attr&) {});
        }
        // The message may be empty or missing, and a suggested upgrade may stand beside the forced
        // one. In the third reply the game data comes before the settings, so it must not be
        // handed out before the rest has been read.
        for (const char* reply : {"{'generic_data': {'forced_upgrade': {'message': ''}}, 'game_data': {}}",
                                  "{'generic_data': {'forced_upgrade': {}, 'suggested_upgrade': {}}, 'game_data': {}}",
                                  "{'game_data': {}, 'generic_data': {'forced_upgrade': {'message': 'Now'}}}"}) {
            errors.clear();
            EXPECT_TRUE(LogIn(200, reply).HasError()) << reply;
            EXPECT_THAT(errors, ElementsAre(Field(&Notice::kind, ErrorType::Upgrade))) << reply;
        }
    }
}

TEST_F(LoginTest, ListenersThatRefuseOrThrowStillEndTheLogin) {
    const char* reply = "{'login_data': {'user_id': 255, 'session_id': 'abc'}, 'game_data': 1}";
    bool throws = false;
    // A listener can refuse the data through its second argument or by throwing. The first gives a
    // fixed message, the second the text of the exception.
    Listen(login->NewUserStreamEvent(),
           [&](IStreamReader*, bool& accepted) { accepted = throws ? throw Support::Exception("bad") : false; });
    EXPECT_EQ(LogIn(200, reply), Error("Could not load Game Data"));

    throws = true;
    // A listener of the error event that throws as well must not hide the first failure or keep
    // the login from ending.
    Listen(login->ErrorEvent(), [](auto&&...) { throw Support::Exception("worse"); });
    EXPECT_EQ(LogIn(200, reply), Error("bad"));
    // The reply is attached to the error for diagnosis, with the session id masked.
    EXPECT_EQ(errors.back().data["data"]["login_data"]["session_id"], "***");
    EXPECT_EQ(LogIn(475), Error("bad"));
    EXPECT_THAT(TakeErrors(), SizeIs(3));
}

TEST_F(LoginTest, ARejectedNewIdIsReplacedFiveTimes) {
    // Without a stored player the id is one made on the device, so a refusal can be met with
    // another id instead of an error.
    login->ClearStoredUser();
    login->Login(Done());
    std::set<std::string> urls;
    while (http->OpenCount() > 0) {
        urls.insert(http->Last().Url());
        EXPECT_EQ(LastParam("security_token"), "token");
        http->Answer(480);
    }
    // The first id and five replacements make six addresses, and the set proves that they all
    // differ. The security token is kept throughout.
    EXPECT_EQ(urls.size(), 6u);
    EXPECT_THAT(results, ElementsAre(Error(480, "Max amount of login retries reached.")));
}

/// How the logins of one start answer the stored player 255, and which id the device is left remembering as given up.
struct GivenUp {
    const char* name;
    bool registered = false;
    std::vector<std::pair<int, const char*>> replies;
    // Zero means that no id is remembered.
    std::uint64_t remembered = 255;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const GivenUp& story, std::ostream* out) {
    *out << story.name;
}

constexpr const char* kAnotherId = "{'login_data': {'user_id': 9, 'session_id': 'abc'}}";

// What is remembered is the first id of the chain: when 255 is refused and its replacement is
// refused too, it is still 255 and not the one in between.
const GivenUp kGivenUp[] = {
    {.name = "ARefusedToken", .replies = {{480, "{}"}, {200, "{}"}}},
    {.name = "TwoRefusedTokens", .replies = {{480, "{}"}, {480, "{}"}, {200, "{}"}}},
    {.name = "AnotherIdAnswered", .replies = {{200, kAnotherId}}},
    // The first stays: its progress has not moved yet, and the one made for the refused token has none.
    {.name = "ARefusedTokenThenAnotherIdAnswered", .replies = {{480, "{}"}, {200, kAnotherId}}},
    {.name = "TheSameIdAnswered", .replies = {{200, "{'login_data': {'user_id': 255}}"}}, .remembered = 0},
    // A player whom the backend knows already is another player under another id.
    {.name = "AnotherIdAnsweredToARegisteredId", .registered = true, .replies = {{200, kAnotherId}}, .remembered = 0},
};

class GivenUpTest : public LoginTest, public WithParamInterface<GivenUp> {};

// What the device kept for an id that the backend never accepted goes on under the id that replaces it, whether a
// refused token or the backend's answer replaced it; until the game says so, a kill must not lose which id that was.
TEST_P(GivenUpTest, AnIdThatTheBackendNeverAcceptedIsRememberedOnTheDeviceUntilItsProgressMoves) {
    login->Identity().SetUserHasRegistered(GetParam().registered);
    login->Login(Done());
    for (const auto& [status, reply] : GetParam().replies) {
        http->Answer(status, reply);
    }
    ASSERT_THAT(results, ElementsAre(Error()));
    // A fresh identity over the same storage sees only what was written, as the next start would
    // after a kill.
    const auto remembered = [&] {
        LoginIdentity atTheNextStart;
        atTheNextStart.Storage = storage;
        return atTheNextStart.ReplacedUserId();
    };
    EXPECT_EQ(remembered(), GetParam().remembered);
    EXPECT_EQ(login->ReplacedUserId(), GetParam().remembered);

    // Forgetting takes the id whose progress has moved and acts only if that is the remembered
    // one. The current player's id therefore changes nothing, while 255 clears it in memory and on
    // the device.
    login->ForgetReplacedUser(login->UserId());
    EXPECT_EQ(remembered(), GetParam().remembered);
    login->ForgetReplacedUser(255);
    EXPECT_EQ(login->ReplacedUserId(), 0u);
    EXPECT_EQ(remembered(), 0u);
}

// The names of the cases become parts of test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(, GivenUpTest, ValuesIn(kGivenUp),
                         [](const TestParamInfo<GivenUp>& info) { return std::string(info.param.name); });

/// A login of the stored player 255 that the backend answers, and the line that the log then holds.
struct ToldChange {
    const char* name;
    bool registered;
    std::vector<std::pair<int, const char*>> replies;
    /// What the line says, with "{}" for the id made in place of a refused one; none for no line.
    const char* told;
    // Only the change of a registered player is a warning; giving up or registering an id made on
    // the device is ordinary.
    Host::LogType type = Host::LogType::Log;
};

void PrintTo(const ToldChange& change, std::ostream* out) {
    *out << change.name;
}

const ToldChange kToldChanges[] = {
    {.name = "TheSameId", .registered = true, .replies = {{200, "{'login_data': {'user_id': 255}}"}}, .told = nullptr},
    {.name = "AnotherIdForARegisteredOne",
     .registered = true,
     .replies = {{200, kAnotherId}},
     .told = "The backend answers the registered user 255 as the user 9, as whom the device goes on",
     .type = Host::LogType::Warning},
    {.name = "TheFirstRegistration",
     .registered = false,
     .replies = {{200, kAnotherId}},
     .told = "The backend registers the user 255 made on this device as the user 9"},
    {.name = "ARefusedToken",
     .registered = false,
     .replies = {{480, "{}"}, {200, "{}"}},
     .told = "The user 255, whom the backend never accepted, is given up for the user {}"},
};

class ToldChangeTest : public LoginTest, public WithParamInterface<ToldChange> {};

// A player who plays on under another id is told of in the log with both ids.
TEST_P(ToldChangeTest, AChangeOfIdentityIsToldWithBothIds) {
    std::vector<Host::LogEntry> lines;
    Listen(Host::GetConsole().MessageReceived, [&](const Host::LogEntry& entry) {
        // Keeps other log lines out. Every expected line contains these words, so a new wording
        // must keep them or change the filter as well.
        if (entry.text.find("user 255") != std::string::npos) {
            lines.push_back(entry);
        }
    });
    login->Identity().SetUserHasRegistered(GetParam().registered);
    login->Login(Done());
    for (const auto& [status, reply] : GetParam().replies) {
        http->Answer(status, reply);
    }
    // The login has to succeed in each case: a change of id is told in the log and not as an
    // error.
    ASSERT_THAT(results, ElementsAre(Error()));
    (void)TakeWarnings();
    if (GetParam().told == nullptr) {
        EXPECT_THAT(lines, IsEmpty());
        return;
    }
    ASSERT_THAT(lines, SizeIs(1));
    // The id made for a refused one is not known beforehand, so it is filled in from the login
    // after the fact. Texts without the placeholder stay as they are.
    EXPECT_EQ(lines[0].text, Support::ReplaceAll(GetParam().told, "{}", std::to_string(login->UserId())));
    EXPECT_EQ(lines[0].type, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(, ToldChangeTest, ValuesIn(kToldChanges),
                         [](const TestParamInfo<ToldChange>& info) { return std::string(info.param.name); });

// A player who chooses to go on as another is not the same player under a new id.
TEST_F(LoginTest, MovingToAnotherPlayerForgetsAnIdGivenUp) {
    // Only an id that was never registered can be given up, so the flag is cleared to reach that
    // state.
    login->Identity().SetUserHasRegistered(false);
    login->Login(Done());
    http->Answer(480);
    http->Answer(200, "{}");
    ASSERT_EQ(login->ReplacedUserId(), 255u);
    // The remembered id would otherwise carry the progress of 255 over to player 77. The player
    // moved to counts as registered, since it exists already.
    login->Identity().MoveToPlayer(77);
    EXPECT_EQ(login->UserId(), 77u);
    EXPECT_EQ(login->ReplacedUserId(), 0u);
    EXPECT_TRUE(login->Identity().UserHasRegistered());
}

TEST_F(LoginTest, EachLoginHasItsOwnConnectivityBudget) {
    // Two errors are forgiven, so a login sends three requests before it gives up. The calls add
    // up over both logins, from 3 to 6; a budget shared between them would leave the second with
    // fewer.
    Create({.BaseUrl = "game.test", .ConnectivityErrors = 2});
    for (const std::size_t total : {3, 6}) {
        login->Login(Done());
        while (http->OpenCount() > 0) {
            http->Answer(408);
        }
        EXPECT_EQ(http->calls.size(), total);
    }
}

TEST_F(LoginTest, ASecondLoginDropsTheFirstAndADeadLoginHearsNothing) {
    // The delegate of a login that is replaced must not be called, not even with an error.
    login->Login([](const Error&) { ADD_FAILURE(); });
    EXPECT_EQ(LogIn(), Error());

    login->Login([](const Error&) { ADD_FAILURE(); });
    // The reply arrives when the login is gone, so the pending request must neither keep using it
    // nor call the delegate.
    login.reset();
    http->Answer(200, "{}");
}

TEST_F(LoginTest, TracksAnErrorCodeOnceAMinute) {
    SetFrameTime(1);
    // With frames of one second the errors fall at 0, 20 and 65 seconds. The second is within a
    // minute of the first and is not tracked; the third is past it.
    for (const auto& [wait, count] : {std::pair(0, 1), {20, 1}, {45, 2}}) {
        RunFrames(wait);
        LogIn(404);
        EXPECT_EQ(std::ranges::count(tracked, "errors.login_error"), count);
    }
}

TEST_F(LoginTest, AStorageThatCannotBeReadKeepsTheRealIdentity) {
    // A deep copy, since the storage's own values are what a login would change.
    const Attr before = storage->values.Clone();
    storage->unreadable = true;
    // The login goes on with an identity that lives in memory only. Even the answered id 9 is not
    // written, because it would overwrite a real identity that merely could not be read.
    login->Login(Done());
    http->Answer(480);
    http->Answer(200, "{'login_data': {'user_id': 9}}");
    EXPECT_EQ(login->UserId(), 9u);
    EXPECT_EQ(storage->values, before);

    storage->unreadable = false;
    // Once the storage can be read, the next login returns to the stored player and token. The
    // delegate may be null.
    login->Login(nullptr);
    EXPECT_THAT(http->Last().Url(), HasSubstr("/255/"));
    EXPECT_EQ(LastParam("security_token"), "token");
}

TEST_F(LoginTest, ALaunchLinkLeadsOnlyToConfiguredServers) {
    // The link is put together at each call, so changing the server between logins is enough to
    // launch with another one.
    struct Launch : AppEvents::BaseAppEvents {
        std::string server;
        AppEvents::AppSource Source() const override {
            return AppEvents::AppSource("game://load-external-user?userId=7&privilegedToken=p&envurl=" + server);
        }
    };
    const auto launch = std::make_shared<Launch>();
    Create({.BaseUrl = "https://game.test", .TrustedUrls = {"https://qa.test/v3"}});
    login->AppEvents = launch;
    // An unknown host, a trusted host as the start of a longer one, a trusted host as the user
    // name before an @, and an address without a scheme. Each launch must be ignored as a whole:
    // neither the server nor player 7 is used.
    for (const char* server :
         {"https://evil.test", "https://qa.test.evil.test", "https://qa.test@evil.test", "qa.test"}) {
        launch->server = server;
        LogIn();
        EXPECT_EQ(http->Last().Url(), "https://game.test/255/0/user/login") << server;
    }

    // The host is the configured one and only the path differs, v4 for v3, which is accepted.
    launch->server = "https://qa.test/v4";
    const auto link = AddLink("fb", LinkMode::Auto);
    LogIn(200, "{'login_data': {'user_id': 7}}");
    EXPECT_EQ(http->Last().Url(), "https://qa.test/v4/7/0/user/login");
    // A visit as another player must leave no trace: links are not connected to that player, and
    // the stored id stays 255.
    EXPECT_EQ(link->State(), LinkState::Disconnected);
    EXPECT_EQ(StoredId(), "255");

    // A refused privilege token ends the visit, and the login is back at its own player without
    // the token.
    LogIn(486);
    EXPECT_EQ(login->UserId(), 255u);
    EXPECT_EQ(login->PrivilegeToken(), "");
}

TEST_F(LoginTest, WithoutABackendNothingIsSent) {
    Create({});
    const auto link = AddLink("fb", LinkMode::Auto);
    int readers = 0;
    // Counts a reader that has nothing to read. Unlike the login with default settings, this one
    // hands over a reader and not null.
    Listen(login->NewUserStreamEvent(), [&](IStreamReader* reader, bool&) { readers += !reader->Read(); });

    login->Login(Done());
    login->Requests().SendAppRequest({}, Done());

    // Logging in works without a server, but app requests need one and say so to their delegate.
    EXPECT_THAT(results, ElementsAre(Error(), Error("Not supported")));
    EXPECT_EQ(readers, 1);
    EXPECT_TRUE(login->GetUser()->HasLink("fb", "me"));
    EXPECT_THAT(http->calls, IsEmpty());
}

TEST_F(LoginTest, AConfigLoginHandsOverItsDocumentAsGameData) {
    const auto prototype = std::make_shared<PrototypeInstaller>();
    prototype->Settings = {.GameId = "m3", .Environment = "dev", .Server = "http://config.test"};
    const auto installer = std::make_shared<LoginInstaller>();
    installer->Settings.TypeLogin = TypeLogin::Config;
    // The fake client takes the place of the one the login would resolve, so the replies can be
    // given by hand.
    Container().Bind<Network::IHttpClient>().ToInstance(http);
    Container().Install(prototype);
    Container().Install(installer);
    const auto config = Resolve<ILogin>();
    Attr gameData, errorData;
    Listen(config->NewUserEvent(), [&](const Attr& data, bool) { gameData = data; });
    Listen(config->ErrorEvent(), [&](ErrorType, const Error&, const Attr& data) { errorData = data; });

    // The second is cut short, and hands over nothing.
    for (const auto& [status, body] :
         {std::pair(200, "{'lives': 5}"), {200, "{'lives': 6, 'levels': [1, 2"}, {404, "'gone'"}}) {
        config->Login(Done());
        http->Answer(status, body);
    }

    EXPECT_EQ(http->Last().Url(), "http://config.test/products/m3/envs/dev/download/");
    // The document is wrapped under config, and it is still the first one: neither the reply cut
    // short nor the 404 may hand over data.
    EXPECT_EQ(gameData, Json("{'config': {'lives': 5}}"));
    EXPECT_EQ(errorData["signature"], "gone");
    EXPECT_THAT(results,
                ElementsAre(Error(), Property(&Error::Msg, HasSubstr("not whole")), Property(&Error::Code, 404)));
}

TEST_F(LoginTest, AnEmptyLoginSucceedsAtOnce) {
    EmptyLogin empty;
    int users = 0;
    Listen(empty.NewUserEvent(), [&](const Attr&, bool) { ++users; });
    empty.Login(Done());
    // The event and the result have both come by the time Login returns, with no frame in between.
    EXPECT_EQ(users, 1);
    EXPECT_THAT(results, ElementsAre(Error()));
}

TEST_F(LoginTest, UsersAreEqualByIdOrByASharedAccount) {
    const User five(5, {{"42", "fb"}});
    User blank;
    // Different ids are no obstacle when an account is shared, but the account must match in
    // provider as well as in number.
    EXPECT_TRUE(five.Equals(User(7, {{"42", "fb"}})));
    EXPECT_FALSE(five.Equals(User(7, {{"42", "gc"}})));
    // A user with neither an id nor an account equals nobody, not even itself, so two unknown
    // users are never taken for one.
    EXPECT_FALSE(blank.Equals(blank));
    EXPECT_TRUE(blank.Combine(five));
    EXPECT_EQ(blank.TempId(), five.TempId());
}

TEST_F(LoginTest, PrivacyValuesFollowAnonymityUnlessGiven) {
    const auto privacy = [](std::string_view json) {
        const LocalUser user(1, {}, Json(json).AsDic());
        return std::tuple(user.IsFacebookEnabled(), user.IsVideoAdsAnonymous(), user.AttributionAnonymizeData());
    };
    // Being anonymous turns all three values round. In the last case the player is not anonymous:
    // consent given as true makes the video ads anonymous on its own, a null for enable_facebook
    // counts as given and reads as false, and the attribution, which is not given, stays at its
    // default.
    EXPECT_EQ(privacy("{}"), std::tuple(true, false, "never"));
    EXPECT_EQ(privacy("{'is_anonymous': true}"), std::tuple(false, true, "before_install"));
    EXPECT_EQ(privacy("{'videoads_gdpr_consent': true, 'enable_facebook': null}"), std::tuple(false, true, "never"));
}

} // namespace
} // namespace Orvane::Login
