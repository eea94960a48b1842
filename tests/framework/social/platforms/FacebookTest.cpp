/*
 * Drives HostFacebook and EmptyFacebook through logins, friends, app requests, wall posts and
 * graph queries without a network. The fixture hands a scripted SDK to the wrapper and keeps its
 * own pointer to it: a test sets the replies, calls the wrapper, then reads back what the SDK was
 * asked. The script runs each completion inside the call that received it, so results can be
 * checked on the next line, and replies must be in place before the call.
 */
#include "framework/social/platforms/HostFacebook.h"
#include "tests/fixtures/host/HostTest.h"

#include <gtest/gtest.h>

namespace Orvane::Social {
namespace {

using Base::Error;

/// The SDK as a script: logins fail with the queued errors, and the graph answers by path.
struct ScriptedSdk : IFacebookSdk {
    bool initialized = true, loggedIn = false, hasToken = false;
    std::vector<std::string> loginErrors;
    int logins = 0, logouts = 0;
    std::map<std::string, std::string> graph;
    std::vector<std::string> queries;
    std::vector<Form> forms;
    std::string dialogResult;
    std::string shareTarget = "unset";

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> completion) override {
        initialized = true;
        completion();
    }
    bool IsLoggedIn() const override { return loggedIn; }
    std::optional<AccessToken> CurrentAccessToken() const override {
        return hasToken ? std::optional(AccessToken{"secret", {"email", "user_friends"}}) : std::nullopt;
    }
    // Takes one queued error per attempt and succeeds once the queue is empty. "cancel" is a
    // marker of the script: it reports an empty error but leaves the user logged out, so the
    // wrapper has to tell a cancelled login from a good one by the login state.
    void LogInWithReadPermissions(const std::vector<std::string>&,
                                  std::function<void(const std::string&)> completion) override {
        ++logins;
        const std::string error = loginErrors.empty() ? "" : loginErrors.front();
        if (!loginErrors.empty()) {
            loginErrors.erase(loginErrors.begin());
        }
        loggedIn = hasToken = error.empty() && error != "cancel";
        completion(error == "cancel" ? "" : error);
    }
    void LogOut() override {
        ++logouts;
        loggedIn = hasToken = false;
    }
    // Records a request before answering it, so failed ones can be inspected too. The reply is
    // looked up by the part before the question mark: "me?fields=id" finds "me". A path that has
    // no entry gives an error.
    void API(const std::string& query, FacebookGraphQuery::MethodType, std::function<void(const GraphResult&)> done,
             const std::optional<Form>& form) override {
        queries.push_back(query);
        if (form) {
            forms.push_back(*form);
        }
        const std::string path = query.substr(0, query.find('?'));
        const auto found = graph.find(path);
        done(found != graph.end() ? GraphResult{"", found->second, nullptr} : GraphResult{"not found", "", nullptr});
    }
    std::string AppId() const override { return "app"; }
    std::string GraphApiVersion() const override { return "v9"; }
    void SetGraphApiVersion(const std::string&) override {}
    // Counts the filters, with -1 for no list at all, so an absent list differs from an empty one.
    // A cancelled dialog is played through an error code in dialogResult.
    void AppRequest(const std::string&, const std::optional<std::vector<std::string>>&,
                    const std::optional<std::vector<FacebookAppRequestFilter>>& filters,
                    const std::optional<std::vector<std::string>>&, std::optional<int>, const std::string&,
                    const std::string&, std::function<void(const DialogResult&)> completion) override {
        filterCount = filters ? static_cast<int>(filters->size()) : -1;
        completion({"", dialogResult, ""});
    }
    void ShareFeed(const std::string& toId, const std::optional<std::string>&, const std::string&, const std::string&,
                   const std::string&, const std::optional<std::string>&, const std::string&,
                   std::function<void(const DialogResult&)> completion) override {
        shareTarget = toId;
        completion({"", "", "post-1"});
    }

    int filterCount = 0;
};

class FacebookTest : public Testing::HostTest {
protected:
    // Cy, with id 3, stands in both lists, so the merged ids show whether doubles are dropped: 2,3
    // and 3,4 must give 2,3,4.
    FacebookTest() {
        sdk->graph["me"] = R"({"id": "1", "name": "Ann", "installed": true,
                               "picture": {"data": {"is_silhouette": false, "url": "http://pic/1"}}})";
        sdk->graph["/me/friends"] = R"({"data": [{"id": "2", "name": "Bob"}, {"id": "3", "name": "Cy"}]})";
        sdk->graph["/me/invitable_friends"] = R"({"data": [{"id": "3", "name": "Cy"}, {"id": "4", "name": "Di"}]})";
    }

    // Keeps each answer in a list, so comparing it with a single error also proves that the
    // callback ran once.
    std::vector<Error> Login(bool withUi) {
        std::vector<Error> results;
        facebook.Login([&](const Error& error) { results.push_back(error); }, withUi);
        return results;
    }

    std::shared_ptr<ScriptedSdk> sdk = std::make_shared<ScriptedSdk>();
    HostFacebook facebook{sdk, nullptr};
};

// The whole login, with its several requests, must reach listeners as one change; the logout is
// the second.
TEST_F(FacebookTest, ALoginFetchesThePlayerAndBothListsOfFriendsOnce) {
    int changes = 0;
    const auto changed = facebook.StateChangeEvent().Subscribe([&] { ++changes; });
    EXPECT_EQ(Login(true), std::vector<Error>{Error()});
    EXPECT_TRUE(facebook.IsConnected());
    EXPECT_EQ(facebook.User()->Name, "Ann");
    EXPECT_EQ(facebook.User()->AccessToken, "secret");
    EXPECT_EQ(facebook.User()->PhotoUrl, "http://pic/1");
    EXPECT_EQ(facebook.GetFriendsIds(nullptr), "2,3,4");
    EXPECT_EQ(facebook.GetFriendsIds([](const FacebookUser& person) { return person.Name != "Cy"; }), "2,4");
    EXPECT_EQ(sdk->queries[0], "me?fields=id,name,installed,picture.width(100).height(100)");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(facebook.HasPermissions({"email"}));
    EXPECT_FALSE(facebook.HasPermissions({"email", "publish"}));

    facebook.Logout(nullptr);
    EXPECT_FALSE(facebook.IsConnected());
    EXPECT_EQ(facebook.GetFriendsIds(nullptr), "");
    EXPECT_EQ(changes, 2);
}

// A login that may not show a dialog is refused before the SDK is asked. A cancelled one reaches
// the SDK once and stops there, as the user's choice is no failure to try again.
TEST_F(FacebookTest, ALoginWithoutUiOrACancelledOneIsNotRetried) {
    int changes = 0;
    const auto changed = facebook.StateChangeEvent().Subscribe([&] { ++changes; });
    EXPECT_EQ(Login(false).at(0).Code(), FacebookErrors::LoginNeedsUI);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sdk->logins, 0);

    sdk->loginErrors = {"cancel"};
    EXPECT_EQ(Login(true).at(0), Error(FacebookErrors::DialogCancelled, "Login cancelled."));
    EXPECT_EQ(sdk->logins, 1);
    EXPECT_TRUE(facebook.HasPermissions({})) << "an empty list holds before any login";
}

// The first call fails with a, then spends three retries on b, c and d, with one logout per retry:
// 4 logins, 3 logouts, and the last error is reported. The retries are counted per wrapper and not
// per call, so the second call gets a single attempt, takes e and gives up.
TEST_F(FacebookTest, FailingLoginsAreRetriedThreeTimesInTheWrappersLife) {
    sdk->loginErrors = {"a", "b", "c", "d", "e"};
    EXPECT_EQ(Login(true).at(0).Msg(), "d");
    EXPECT_EQ(sdk->logins, 4);
    EXPECT_EQ(sdk->logouts, 3);
    EXPECT_EQ(Login(true).at(0).Msg(), "e");
    EXPECT_EQ(sdk->logins, 5);
}

TEST_F(FacebookTest, AnAppRequestsResultGathersItsRecipientsOnce) {
    Login(true);
    FacebookAppRequest request("come");
    request.Filter = FacebookAppRequest::FilterType::AppUsers;
    // Recipients come in two shapes here. The list gives 5 and 6, to[0] adds 7, and to[1] repeats
    // 5 and is dropped.
    sdk->dialogResult = R"({"request": "r9", "to": ["5", "6"], "to[0]": "7", "to[1]": "5"})";
    std::optional<FacebookAppRequest> got;
    facebook.SendAppRequest(request, [&](const FacebookAppRequest& result, const Error& error) {
        EXPECT_FALSE(error.HasError());
        got = result;
    });
    EXPECT_EQ(got->To, (std::vector<std::string>{"5", "6", "7"}));
    EXPECT_EQ(got->RequestId, "r9");
    EXPECT_EQ(sdk->filterCount, 1);

    sdk->dialogResult = R"({"error_code": 4201})";
    Error cancelled;
    facebook.SendAppRequest(request, [&](const FacebookAppRequest&, const Error& error) { cancelled = error; });
    EXPECT_EQ(cancelled, Error(FacebookErrors::DialogCancelled));

    // AddTo tells whether it added anybody: 5, 6 and 7 are known and the empty piece between the
    // commas is passed over, so nothing changes, while 8 is new.
    EXPECT_FALSE(got->AddTo("5,6,,7"));
    EXPECT_TRUE(got->AddTo("8"));
    got->SetStringTo("");
    EXPECT_FALSE(got->StringTo());
}

TEST_F(FacebookTest, PostsAndQueriesCarryWhatTheCallerGave) {
    FacebookWallPost post("name", "message");
    EXPECT_EQ(post.GetActionsJson(), "");
    Error refused;
    facebook.PostOnWallWithDialog(post, [&](const FacebookWallPost&, const Error& error) { refused = error; });
    EXPECT_EQ(refused.Msg(), "Facebook is not logged in");

    Login(true);
    // "me" becomes an empty target on its way to the SDK. The initial "unset" in the script proves
    // that ShareFeed was really called.
    post.To = "me";
    std::string postId;
    facebook.PostOnWallWithDialog(post, [&](const FacebookWallPost& result, const Error&) { postId = *result.PostId; });
    EXPECT_EQ(sdk->shareTarget, "");
    EXPECT_EQ(postId, "post-1");

    sdk->graph["search"] = R"({"ok": 1})";
    FacebookGraphQuery query("search", FacebookGraphQuery::MethodType::GET);
    query.AddParam("q", "two words");
    query.AddParam("type", "page");
    facebook.QueryGraph(query, [](const FacebookGraphQuery& reply, const Error& error) {
        EXPECT_FALSE(error.HasError());
        EXPECT_EQ(reply.Response["ok"].ToInt(), 1);
    });
    ASSERT_FALSE(sdk->forms.empty());
    EXPECT_EQ(sdk->forms.back().size(), 2u);
    EXPECT_EQ(*sdk->forms.back().Find("q"), "two words");
}

// Tries each garbled text as the player, as the friends and as a plain query. Besides text that is
// no JSON, it covers valid JSON that is not a dictionary, and brackets nested 100000 deep, which
// must end in an ordinary error and not exhaust the stack.
TEST_F(FacebookTest, GarbledGraphRepliesAreErrors) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& garbled :
         {std::string(), std::string("<html>busy</html>"), std::string("[1, 2]"), std::string("\"text\""), deep}) {
        SCOPED_TRACE(garbled.substr(0, 20));
        facebook.Logout(nullptr);
        sdk->graph["me"] = garbled;
        sdk->graph["/me/friends"] = R"({"data": []})";
        EXPECT_EQ(Login(true).at(0).Msg(), "Could not read the user json");
        // The player object exists even after the failed read, with an empty id.
        EXPECT_EQ(facebook.User()->UserId, "");

        sdk->graph["me"] = R"({"id": "1", "name": "Ann"})";
        sdk->graph["/me/friends"] = garbled;
        facebook.Logout(nullptr);
        EXPECT_EQ(Login(true).at(0).Msg(), "Could not read the graph reply");
        EXPECT_FALSE(facebook.InitializedFriends());

        sdk->graph["search"] = garbled;
        std::optional<Error> queried;
        facebook.QueryGraph(FacebookGraphQuery("search", FacebookGraphQuery::MethodType::GET),
                            [&](const FacebookGraphQuery& reply, const Error& error) {
                                EXPECT_FALSE(reply.HasResponse());
                                queried = error;
                            });
        EXPECT_EQ(queried, Error("Could not read the graph reply"));
    }

    // Entries of the wrong kind are passed over.
    sdk->graph["/me/friends"] = R"({"data": [1, "x", [], {"id": "9", "name": "Ed"}]})";
    facebook.Logout(nullptr);
    EXPECT_FALSE(Login(true).at(0).HasError());
    // The one good entry, 9, comes first, then 3 and 4 from the invitable friends, which still
    // hold the fixture's reply.
    EXPECT_EQ(facebook.GetFriendsIds(nullptr), "9,3,4");
}

// Unlike HostFacebook, the empty one logs in without a dialog and denies even an empty list of
// permissions. Login and logout still announce their changes.
TEST(EmptyFacebookTest, EverythingSucceedsWithoutDoingAnything) {
    EmptyFacebook facebook;
    int changes = 0;
    const auto changed = facebook.StateChangeEvent().Subscribe([&] { ++changes; });
    facebook.Login([](const Error& error) { EXPECT_FALSE(error.HasError()); }, false);
    EXPECT_TRUE(facebook.IsConnected());
    EXPECT_FALSE(facebook.HasPermissions({}));
    facebook.Logout(nullptr);
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace Orvane::Social
