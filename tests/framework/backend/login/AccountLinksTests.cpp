/*
 * Checks what happens between an account link and the login: a link connects, the test answers the
 * request this sends, and the events, link states, friends and stored player that follow are
 * compared. The fixture signs the stored player in while it is being constructed, so a test starts
 * with a user and a disconnected link. Conflicts reach the test as recorded questions whose
 * delegate it calls to decide, and the decision is itself a request that needs an answer. Replies
 * therefore have to be given in the order in which the login asks.
 */
#include "tests/framework/backend/login/LoginTest.h"

namespace Orvane::Login {
namespace {

using namespace testing;
using Testing::Json;

class AccountLinksTest : public LoginTest {
protected:
    // Filled straight from the event's arguments after the link, so the fields must keep the order
    // of those arguments.
    struct Question {
        LinkConfirmType type;
        Attr details;
        ConfirmBackLinkDelegate answer;
    };

    // The listeners are attached before LogIn so that nothing raised during the first login is
    // missed.
    AccountLinksTest() {
        Listen(login->ConfirmLinkEvent(), [this](ILink&, auto... question) { questions.push_back({question...}); });
        Listen(login->NewLinkBeforeFriendsEvent(), [this](ILink&) { heard += "before "; });
        Listen(login->NewLinkAfterFriendsEvent(), [this](ILink&) { heard += "after "; });
        Listen(login->RestartEvent(), [this] { heard += "restart "; });
        LogIn();
    }

    // Walks one conflict to its end: connecting sends the link, 265 raises the question, the
    // answer sends the decision, and the reply settles it. The newest question is taken because a
    // test may call this several times.
    void Decide(LinkConfirmDecision decision, std::string_view reply) {
        fb->SetState(LinkState::Connected);
        http->Answer(265, "{'confirm_link_token': 't1'}");
        questions.back().answer(decision);
        http->Answer(200, reply);
    }

    // Replaces the results instead of adding to them as Done does, so results.at(0) belongs to the
    // latest call.
    UsersDelegate Found() {
        return [this](const UserList& list, const Error& error) {
            users = list;
            results = {error};
        };
    }

    // Initialized after the base class has made the login and before this constructor's body runs,
    // so the link is already added at the first login.
    std::shared_ptr<Testing::FakeLink> fb = AddLink("fb");
    std::vector<Question> questions;
    UserList users;
    std::string heard;
};

TEST_F(AccountLinksTest, ANewAccountIsReportedAndItsFriendsAreFound) {
    fb->friends = {"10", "11"};
    login->LoginLink(*fb, nullptr);
    EXPECT_EQ(http->Last().BodyText(), "security_token=token&provider_type=fb&external_id=me&access_token=hush");
    http->Answer(266);
    EXPECT_EQ(heard, "before ");
    EXPECT_EQ(Json(LastParam("ids")), Json("{'fb': ['10', '11']}"));
    // User 8 comes twice, as a number without links and as a string with one, around an empty
    // entry. Only one friend may come of it.
    http->Answer(200, "[{'user_id': 8}, {}, {'user_id': '8', 'linked_accounts': {'fb': '10'}}]");

    EXPECT_EQ(heard, "before after ");
    EXPECT_TRUE(login->GetUser()->HasLink("fb", "me"));
    EXPECT_THAT(login->Friends(), ElementsAre(Pointee(Property(&User::Name, "Friend 10"))));

    // Friends hang on the connected link: they go when it disconnects, and the mapping is asked
    // for again when it returns.
    fb->SetState(LinkState::Disconnected);
    EXPECT_THAT(login->Friends(), IsEmpty());
    fb->SetState(LinkState::Connected);
    EXPECT_THAT(http->Last().Url(), HasSubstr("user/link/mapping"));
}

TEST_F(AccountLinksTest, AFailedSignInIsALinkErrorAndTheNextLinkFollows) {
    // The link that fails is added first, so the second is reached only if the failure does not
    // end the round. The fixture's own link is Manual and is left alone.
    const auto failing = AddLink("gp", LinkMode::Normal), working = AddLink("gc", LinkMode::Normal);
    failing->failure = Error("No");

    login->LoginLinks(Done());
    http->Answer(483);

    // Neither gp's own failure nor the 483 for gc is expected as an error of the whole call. The
    // first is a link error, the second a general one, and gc stays connected.
    EXPECT_EQ(results.back(), Error());
    EXPECT_EQ(linkErrors.at(0).data["provider_type"], "gp");
    EXPECT_EQ(working->State(), LinkState::Connected);
    EXPECT_EQ(fb->State(), LinkState::Disconnected);
    EXPECT_THAT(errors, ElementsAre(Field(&Notice::kind, ErrorType::InvalidLinkData)));
    EXPECT_EQ(heard, "");
}

TEST_F(AccountLinksTest, ConflictsAreShownOneAtATimeWithTheServersDetails) {
    const auto gp = AddLink("gp");
    fb->SetState(LinkState::Connected);
    gp->SetState(LinkState::Connected);
    http->Answer(264, "{'confirm_link_token': 't1'}");
    http->Answer(267, "{'confirm_link_token': 't2', 'level': 9}");
    // Both conflicts are answered by now, yet only the first is shown; the second waits for the
    // decision on it.
    ASSERT_THAT(questions, ElementsAre(Field(&Question::type, LinkConfirmType::LooseToLinked)));

    questions[0].answer(LinkConfirmDecision::Cancel);
    EXPECT_THAT(http->Last().BodyText(), EndsWith("confirm_link_token=t1&decision=cancel"));
    http->Answer(200);

    EXPECT_EQ(fb->State(), LinkState::Disconnected);
    EXPECT_EQ(questions.at(1).type, LinkConfirmType::LinkedToLinked);
    // The whole reply is passed on, including a field such as level that the login has no need to
    // know.
    EXPECT_EQ(questions.at(1).details, Json("{'confirm_link_token': 't2', 'level': 9}"));
}

TEST_F(AccountLinksTest, AnUnreadableConflictShowsNoCredentials) {
    fb->SetState(LinkState::Connected);
    http->Answer(267, "<html>");
    EXPECT_THAT(questions, IsEmpty());
    EXPECT_EQ(linkErrors.at(0).kind, ErrorType::LinkParse);
    // The link's access token is "hush", which must not travel along in the error's data.
    EXPECT_THAT(linkErrors.at(0).data.ToString(), Not(HasSubstr("hush")));
}

TEST_F(AccountLinksTest, ChangingPlayerRestartsTheLoginWhichReportsItOnce) {
    // The reply to the decision is the bare id of the player to go on as.
    Decide(LinkConfirmDecision::Change, "77");
    EXPECT_EQ(heard, "before after restart ");
    EXPECT_EQ(StoredId(), "77");
    EXPECT_THAT(http->Last().BodyText(), EndsWith("link_change=1&link_change_code=265"));

    // This ends the restarted login. The one after it is an ordinary login, so the change and its
    // code are back at 0.
    http->Answer(200, "{'login_data': {'user_id': 77}}");
    LogIn();
    EXPECT_THAT(http->Last().BodyText(), EndsWith("link_change=0&link_change_code=0"));
}

TEST_F(AccountLinksTest, OnlyARealZeroStartsANewPlayer) {
    // Five of these cannot be read as an id and give an error each. The sixth, 255, is the current
    // player, so it gives neither an error nor a restart.
    for (const char* reply : {"'oops'", "{}", "", "<html>", "-5", "255"}) {
        login->ClearUser();
        Decide(LinkConfirmDecision::Change, reply);
        EXPECT_EQ(StoredId(), "255") << reply;
    }
    EXPECT_THAT(linkErrors, AllOf(SizeIs(5), Each(Field(&Notice::kind, ErrorType::LinkConfirmParse))));
    EXPECT_THAT(heard, Not(HasSubstr("restart")));

    login->ClearUser();
    // Zero asks for a new player: the stored id changes, while the security token that is sent
    // stays the same.
    Decide(LinkConfirmDecision::Change, "0");
    EXPECT_NE(StoredId(), "255");
    EXPECT_EQ(LastParam("security_token"), "token");
}

TEST_F(AccountLinksTest, FriendsAreAskedForInBlocksAndAFailureKeepsTheEarlierOnes) {
    // With blocks of two, three accounts take two requests: 1 and 2 first, then 3 once the first
    // reply is in.
    login->UserMappingsBlock = 2;
    login->AutoUpdateFriendsPhotosSize = 64;
    login->Users().UpdateFriends({{"1", "fb"}, {"2", "gc"}, {"3", "fb"}}, Found());
    EXPECT_EQ(Json(LastParam("ids")), Json("{'fb': ['1'], 'gc': ['2']}"));
    // Here the links are a list of objects, while the first test has them as an object keyed by
    // provider. Both forms are read.
    http->Answer(200, "[{'user_id': 8, 'linked_accounts': [{'provider_type': 'gc', 'external_id': '2'}]}]");
    EXPECT_EQ(Json(LastParam("ids")), Json("{'fb': ['3']}"));
    http->Answer(482);

    // The delegate runs once, with the error of the second block and the user found by the first.
    EXPECT_THAT(results, ElementsAre(Error("Session is invalid.")));
    EXPECT_THAT(users, ElementsAre(Pointee(Property(&User::PhotoPath, "64.png"))));
    EXPECT_EQ(errors.at(0).data["signature"], "8-482:FF");
}

TEST_F(AccountLinksTest, LookUpsAskOnlyForUsersWhoAreNotCached) {
    const std::vector<std::uint64_t> ids{255, 8};
    login->Users().GetUsersById(ids, Found());
    // Player 255 is the signed-in user and known already, so only 8 is asked for.
    EXPECT_EQ(Json(LastParam("ids")), Json("{'qz': ['8']}"));
    http->Answer(500);
    EXPECT_EQ(results.at(0).Code(), 500);
    // A failed look-up is told to its delegate alone and does not raise the error event.
    EXPECT_THAT(errors, IsEmpty());

    // Cut short inside the second user's links.
    login->Users().GetUsersById(ids, Found());
    http->Answer(200, "[{'user_id': 9}, {'user_id': 8, 'linked_accounts': [{'provider_type': 'gc'");
    EXPECT_THAT(results.at(0).Msg(), HasSubstr("not whole"));
    EXPECT_THAT(users, Not(Contains(Pointee(Property(&User::Id, 8u)))));

    // Neither failure has left 8 in the cache, so it is asked for again. Once this reply is in,
    // the fourth call fills the cleared list without a further answer, in the order of the ids.
    login->Users().GetUsersById(ids, Found());
    http->Answer(200, "[{'user_id': 8}]");
    users.clear();
    login->Users().GetUsersById(ids, Found());
    EXPECT_THAT(users, ElementsAre(Pointee(Property(&User::Id, 255u)), Pointee(Property(&User::Id, 8u))));
}

TEST_F(AccountLinksTest, AppRequestsAreSentReadAndDeleted) {
    AppRequest gift("gift", {});
    // One recipient has an id, one only a linked account, and one neither. The last cannot be
    // addressed and is left out of the request.
    gift.Recipients = {std::make_shared<User>(42), std::make_shared<User>(0, std::vector<UserMapping>{{"99", "fb"}}),
                       std::make_shared<User>()};
    const auto later = AddLink("gp");
    fb->failure = Error("No");
    login->Requests().SendAppRequest(gift, Done());
    EXPECT_EQ(Json(http->Last().BodyText()), Json("{'type': 'gift', 'to': {'qz': ['42'], 'fb': ['99']}}"));
    http->Answer(200);
    // The links get their turn after the server has accepted the request; the first to fail ends
    // it, so gp is never reached.
    EXPECT_EQ(results.back(), Error("No"));
    EXPECT_EQ(later->appRequests, 0);

    std::vector<AppRequest> received;
    login->Requests().GetReceivedAppRequests([&](const auto& requests, const Error&) { received = requests; });
    http->Answer(200, "{'r1': {'type': 'T'}}");
    // Requests arrive keyed by id, and the key is added to each one's data as its id.
    EXPECT_EQ(received.at(0).Data, Json("{'type': 'T', 'id': 'r1'}"));

    login->Requests().DeleteAppRequest(std::vector<std::string>{"a", "b"}, Done());
    EXPECT_EQ(http->Last().MethodName(), "DELETE");
    EXPECT_EQ(LastParam("request_ids"), "a,b");
}

} // namespace
} // namespace Orvane::Login
