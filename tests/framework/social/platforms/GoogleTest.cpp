/*
 * Runs HostGoogle against a scripted Play Games library, covering sign-in, achievements,
 * statistics and leaderboards. The script answers authentication from another thread, and the
 * wrapper holds answers back until DispatchPending is called, so a test makes a request, pumps the
 * queue and then checks. The library object is shared with the fixture, which changes its flags
 * between calls to play failures. One flag of the wrapper lives in the preferences and outlasts a
 * single object.
 */
#include "framework/social/platforms/HostGoogle.h"
#include "host/platform/Preferences.h"
#include "tests/fixtures/host/HostTest.h"

#include <gtest/gtest.h>

#include <thread>

namespace Orvane::Social {
namespace {

using Base::Error;

/// The library as a script. Authentication answers from another thread, as the real one may.
struct ScriptedLibrary : IGooglePlayGames {
    bool authenticated = false, authSucceeds = true, achievementsLoad = true, changesSucceed = true;
    int authentications = 0, increments = 0, reports = 0;
    std::map<std::string, Achievement> achievements;
    int statsStatus = StatsSuccess;
    std::optional<TimeSpan> askedSpan;

    void Activate(bool, bool) override {}
    // The completion runs on a second thread, but the join makes it finish before this call
    // returns. That tests the crossing between threads while keeping the order of steps fixed.
    void Authenticate(bool, std::function<void(bool)> completion) override {
        ++authentications;
        authenticated = authSucceeds;
        std::thread([completion, success = authSucceeds] { completion(success); }).join();
    }
    bool IsAuthenticated() const override { return authenticated; }
    LocalUser GetLocalUser() const override { return {authenticated, "g1", "Ann", false, {{"g2", "Bob", nullptr}}}; }
    std::string UserImageUrl() const override { return "http://img"; }
    void GetPlayerStats(std::function<void(int, const PlayerStats&)> completion) override {
        completion(statsStatus, PlayerStats{1.5f, 0.1f, 2, 3, 4, 0.5f, 0.6f});
    }
    std::string GetServerAuthCode() const override { return "code"; }
    void LoadFriends(std::function<void(bool)> completion) override { completion(false); }
    void SignOut() override { authenticated = false; }
    // An empty optional means that the download failed, which differs from an empty list for a
    // player with no achievements.
    void LoadAchievements(std::function<void(std::optional<std::vector<std::string>>)> completion) override {
        if (!achievementsLoad) {
            completion(std::nullopt);
            return;
        }
        std::vector<std::string> ids;
        for (const auto& [id, achievement] : achievements) {
            ids.push_back(id);
        }
        completion(ids);
    }
    std::optional<Achievement> GetAchievement(const std::string& id) const override {
        const auto found = achievements.find(id);
        return found != achievements.end() ? std::optional(found->second) : std::nullopt;
    }
    // Steps are an amount to add, not a new total. They are added even when the change is set to
    // fail; just the answer turns false.
    void IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> completion) override {
        ++increments;
        achievements[id].CurrentSteps += steps;
        completion(changesSucceed);
    }
    void ReportProgress(const std::string& id, double, std::function<void(bool)> completion) override {
        ++reports;
        achievements[id].Unlocked = changesSucceed;
        completion(changesSucceed);
    }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI(const std::string&) override {}
    // Keeps the requested span for the test to check. The one score carries the id g2 without a
    // name, so the name has to come from LoadUsers.
    void LoadScores(const std::string& id, Start, int, Collection, TimeSpan span,
                    std::function<void(const Scores&)> completion) override {
        askedSpan = span;
        completion({true, id, "Best", 10, {{50, 1, "g2"}}});
    }
    void LoadUsers(const std::vector<std::string>&, std::function<void(const std::vector<Profile>&)> done) override {
        done({{"g2", "Bob"}});
    }
    void ReportScore(std::int64_t, const std::string&, std::function<void(bool)> completion) override {
        completion(false);
    }
    void IncrementEvent(const std::string&, std::uint32_t) override {}
};

class GoogleTest : public Testing::HostTest {
protected:
    // The two entries take different paths: "steps" stands at 2 of 10 and grows by increments,
    // while "once" has a single step and is unlocked through ReportProgress.
    GoogleTest() {
        library->achievements["steps"] = {"steps", 2, "Steps", "", false, 10, true, "", ""};
        library->achievements["once"] = {"once", 0, "Once", "", false, 1, false, "", ""};
    }

    // Starts a sign-in and pumps the queue four times, because a step that runs in one pass can
    // queue the next. The lambda refers to a local, so the sign-in has to be finished before this
    // returns.
    std::vector<Error> SignIn() {
        std::vector<Error> results;
        google.Login([&](const Error& error) { results.push_back(error); }, false);
        google.DispatchPending();
        google.DispatchPending();
        google.DispatchPending();
        google.DispatchPending();
        return results;
    }

    std::shared_ptr<ScriptedLibrary> library = std::make_shared<ScriptedLibrary>();
    HostGoogle google{library};
};

TEST_F(GoogleTest, ASignInBringsThePlayerTheCodeTheFriendsAndTheStatistics) {
    std::vector<std::string> tracked;
    google.SetTrackEvent([&](const std::string& name, const Attributes::AttrDic& data, Base::ErrorDelegate) {
        // The fifth value of the scripted statistics, 4, is the one expected under
        // number_sessions.
        tracked.push_back(name + " " + data["user"]["number_sessions"].ToString());
    });
    EXPECT_EQ(SignIn(), std::vector<Error>{Error()});
    EXPECT_TRUE(google.IsConnected());
    EXPECT_EQ(google.User()->Name, "Ann");
    EXPECT_EQ(google.AccessToken(), "code");
    ASSERT_EQ(google.Friends().size(), 1u);
    EXPECT_EQ(tracked, std::vector<std::string>{"user.google_player_stats 4"});
    EXPECT_EQ(google.Achievements().size(), 2u);
    EXPECT_FALSE(google.HasCancelledLogin());

    // A player who is already signed in gets the answer inside the call, with no pass of the queue
    // and no second authentication.
    std::vector<Error> again;
    google.Login([&](const Error& error) { again.push_back(error); }, true);
    EXPECT_EQ(again, std::vector<Error>{Error()}) << "already signed in";
    EXPECT_EQ(library->authentications, 1);

    google.Logout(nullptr);
    EXPECT_FALSE(google.User());
    EXPECT_EQ(google.AccessToken(), "") << "the token does not outlive the sign-out";
    EXPECT_TRUE(google.Friends().empty());
}

// The first caller never hears back: the later request takes over the one callback, which runs
// once even though there were two logins.
TEST_F(GoogleTest, ASecondSignInReplacesTheFirstsCallback) {
    std::vector<std::string> calls;
    google.Login([&](const Error&) { calls.push_back("first"); }, false);
    google.Login([&](const Error&) { calls.push_back("second"); }, false);
    for (int i = 0; i < 6; ++i) {
        google.DispatchPending();
    }
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

// After the failure a later sign-in succeeds, yet the cancelled flag stays set. The logout in
// between is needed, because a signed-in player would be answered at once without a new download.
TEST_F(GoogleTest, AFailedDownloadFailsTheSignInAndIsRememberedForGood) {
    library->achievementsLoad = false;
    EXPECT_EQ(SignIn().at(0).Msg(), "Could not download achievements.");
    EXPECT_TRUE(google.HasCancelledLogin());
    library->achievementsLoad = true;
    google.Logout(nullptr);
    EXPECT_FALSE(SignIn().at(0).HasError());
    EXPECT_TRUE(google.HasCancelledLogin());
    // The flag is stored in the preferences and would otherwise be found by other tests, such as
    // the one that expects no cancelled login.
    Host::GetPreferences().DeleteKey(HostGoogle::GooglePlayLoginCancelledKey);
}

TEST_F(GoogleTest, AchievementsOnlyMoveForward) {
    SignIn();
    int answers = 0;
    const auto counted = [&](const GoogleAchievement&, const Error& error) {
        EXPECT_FALSE(error.HasError());
        ++answers;
    };
    // The library already stands at 2, so neither 1 nor 2 is progress. Such updates are dropped
    // without an answer, so a caller must not wait for one.
    google.UpdateAchievement(GoogleAchievement("steps", 1), counted);
    google.UpdateAchievement(GoogleAchievement("steps", 2), counted);
    google.DispatchPending();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(library->increments, 0);

    // Going from 2 to 5 must ask the library for 3 more steps, as it adds what it is given;
    // passing 5 would end at 7. "once" goes through ReportProgress instead.
    google.UpdateAchievement(GoogleAchievement("steps", 5), counted);
    google.UpdateAchievement(GoogleAchievement("once", 1), counted);
    google.DispatchPending();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(library->achievements["steps"].CurrentSteps, 5);
    EXPECT_EQ(library->reports, 1);
    google.UpdateAchievement(GoogleAchievement("once", 2), counted);
    google.DispatchPending();
    EXPECT_EQ(answers, 2) << "an unlocked achievement stays as it is";
}

// The messages differ by the kind of achievement, and that kind has to come from the library's
// data, since the records passed in don't carry it.
TEST_F(GoogleTest, AFailedChangeSaysWhatTheLibraryWasAskedToDo) {
    SignIn();
    library->changesSucceed = false;
    std::vector<std::string> failures;
    const auto failed = [&](const GoogleAchievement&, const Error& error) { failures.push_back(error.Msg()); };
    // The caller's records know only the id and the steps.
    google.UpdateAchievement(GoogleAchievement("steps", 4), failed);
    google.UpdateAchievement(GoogleAchievement("once", 1), failed);
    google.DispatchPending();
    EXPECT_EQ(failures,
              (std::vector<std::string>{"Error incrementing achievement steps", "Error unlocking achievement"}));
}

TEST_F(GoogleTest, StatisticsFromTheCacheCountAndFailuresDoNot) {
    // Status -1 still yields one tracked event, while 3 yields none. The sign-in must succeed in
    // both rounds, because SignIn is repeated after a logout each time.
    for (const auto& [status, expected] : std::vector<std::pair<int, int>>{{-1, 1}, {3, 0}}) {
        library->statsStatus = status;
        int tracked = 0;
        google.SetTrackEvent([&](const std::string&, const Attributes::AttrDic&, Base::ErrorDelegate) { ++tracked; });
        google.Logout(nullptr);
        SignIn();
        EXPECT_EQ(tracked, expected) << status;
    }
}

TEST_F(GoogleTest, LeaderboardsAskForTheirTimeSpanAndNameTheirPlayers) {
    SignIn();
    std::optional<GoogleLeaderboard> loaded;
    google.LoadLeaderboard(GoogleLeaderboard("board", true, false, GoogleLeaderboard::TimeScope::Week), 10,
                           [&](const GoogleLeaderboard* board, const Error& error) {
                               EXPECT_FALSE(error.HasError());
                               // Copies the board, so the checks below don't depend on the pointer
                               // after the callback has ended.
                               loaded = *board;
                           });
    for (int i = 0; i < 3; ++i) {
        google.DispatchPending();
    }
    EXPECT_EQ(library->askedSpan, IGooglePlayGames::TimeSpan::Weekly);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Scores.at(0).Name, "Bob");
    // The script's reply has no such field: the flag is carried over from the caller's request.
    EXPECT_TRUE(loaded->FriendsOnly);

    Error failed;
    google.UpdateLeaderboard(GoogleLeaderboard("board", 5),
                             [&](const GoogleLeaderboard*, const Error& error) { failed = error; });
    google.DispatchPending();
    EXPECT_EQ(failed.Msg(), "Couldn't update leaderboard");
}

// Login answers with an error and the account still counts as connected, so callers can't take one
// for the other.
TEST(EmptyGoogleTest, EveryRequestIsAnswered) {
    EmptyGoogle google;
    Error error;
    google.Login([&](const Error& result) { error = result; }, false);
    EXPECT_EQ(error.Msg(), "Empty Google implementation");
    EXPECT_TRUE(google.IsConnected());
    EXPECT_EQ(google.User()->UserId, "DebugGoogleUserID");
}

} // namespace
} // namespace Orvane::Social
