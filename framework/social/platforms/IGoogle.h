/*
 * Defines the account interface for Google Play Games and the plain records that pass through it:
 * users, achievements and leaderboards. An implementation has to supply the connection state,
 * user, friends, access token and login; the remaining operations have defaults that report
 * "Google is not logged in", return nothing or do nothing. Results travel back through callbacks,
 * which may be empty. Implementations announce a change of sign-in state with RaiseStateChange,
 * and listeners subscribe through StateChangeEvent. The analytics target is only stored here, for
 * implementations to call through TrackEvent.
 */
#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "support/Event.h"

#include <cstdint>
#include <vector>

namespace Host {
// Only shared pointers to it are used here, so this declaration is enough and the full type is not
// needed.
class Texture;
}

namespace Orvane::Social {

struct GoogleUser {
    enum class AgeGroup { Unknown, Underage, Adult };

    std::string UserId;
    std::string Name;
    std::string PhotoUrl;
    AgeGroup Age = AgeGroup::Unknown;
    /// Never filled here.
    std::shared_ptr<Host::Texture> Image;
};

struct GoogleAchievement {
    // An id and a step count are enough to name an achievement and its progress. The total, texts
    // and flags start at their defaults, and SetInfo takes values for them.
    GoogleAchievement(std::string id, int currentSteps) : Id(std::move(id)), CurrentSteps(currentSteps) {}

    void SetInfo(std::string name, std::string description, bool unlocked, int totalSteps, bool incremental,
                 std::string imageUrl);

    std::string Id;
    int CurrentSteps = 0;
    int TotalSteps = 0;
    std::string Name;
    std::string Description;
    std::string ImageUrl;
    bool IsIncremental = false;
    bool IsUnlocked = false;
};

struct GoogleLeaderboardScoreEntry {
    std::string Name;
    std::int64_t Rank = 0;
    std::int64_t Score = 0;
};

struct GoogleLeaderboard {
    enum class TimeScope { Today, Week, AllTime };

    // Describes a request: which board, whose scores and over what span. UserScore stays 0 and
    // Scores stays empty.
    GoogleLeaderboard(std::string id, bool friendsOnly, bool playerCentered, TimeScope scope)
        : Id(std::move(id)), FriendsOnly(friendsOnly), PlayerCentered(playerCentered), Scope(scope) {}
    /// To report a score.
    GoogleLeaderboard(std::string id, std::int64_t score) : Id(std::move(id)), UserScore(score) {}
    GoogleLeaderboard(std::string id, std::string title, bool friendsOnly, bool playerCentered, std::int64_t score,
                      TimeScope scope)
        : Id(std::move(id)), Title(std::move(title)), FriendsOnly(friendsOnly), PlayerCentered(playerCentered),
          UserScore(score), Scope(scope) {}

    std::string Id;
    std::string Title;
    bool FriendsOnly = false;
    bool PlayerCentered = false;
    std::int64_t UserScore = 0;
    // The constructor for reporting a score leaves this at AllTime and both flags false.
    TimeScope Scope = TimeScope::AllTime;
    std::vector<GoogleLeaderboardScoreEntry> Scores;
};

using GoogleAchievementDelegate = std::function<void(const GoogleAchievement&, const Base::Error&)>;
/// The leaderboard is null when it could not be loaded.
using GoogleLeaderboardDelegate = std::function<void(const GoogleLeaderboard*, const Base::Error&)>;
/// Where analytics events go: a name, its data and a completion.
using GoogleTrackEvent = std::function<void(const std::string&, const Attributes::AttrDic&, Base::ErrorDelegate)>;

/// The player's Google Play Games account. Any callback may be empty.
class IGoogle : public virtual Support::Object {
public:
    /// Raised when a sign-in ends, and on signing out.
    [[nodiscard]] Support::Event<>& StateChangeEvent() { return m_stateChange; }
    [[nodiscard]] const GoogleTrackEvent& TrackEvent() const { return m_trackEvent; }
    // Replaces the previous target. An empty function is accepted, so test TrackEvent() before
    // calling it.
    void SetTrackEvent(GoogleTrackEvent track) { m_trackEvent = std::move(track); }

    [[nodiscard]] virtual bool IsConnected() const = 0;
    [[nodiscard]] virtual bool IsConnecting() const { return false; }
    /// Whether a sign-in has failed or been cancelled on this device, ever.
    [[nodiscard]] virtual bool HasCancelledLogin() const { return false; }
    /// Null while nobody is signed in.
    [[nodiscard]] virtual const GoogleUser* User() const = 0;
    // Returned by reference, so an implementation has to keep the list as a member; a temporary
    // would dangle.
    [[nodiscard]] virtual const std::vector<GoogleUser>& Friends() const = 0;
    /// The server auth code of the sign-in.
    [[nodiscard]] virtual std::string AccessToken() const = 0;

    virtual void Login(Base::ErrorDelegate callback, bool silent) = 0;
    // There is no session to end here, so the callback gets a default-constructed error before
    // Logout returns, and no state change is raised.
    virtual void Logout(Base::ErrorDelegate callback) { Complete(callback, {}); }
    // Hands the caller's own achievement back unchanged with the error, so that the callback can
    // tell which request failed.
    virtual void UpdateAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) {
        Complete(callback, achievement, Base::Error("Google is not logged in"));
    }
    virtual void ResetAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) {
        Complete(callback, achievement, Base::Error("Google is not logged in"));
    }
    [[nodiscard]] virtual std::vector<GoogleAchievement> Achievements() const { return {}; }
    virtual void ShowAchievementsUI() {}
    // Nothing was loaded, so the callback gets null and has to test the pointer before reading
    // scores.
    virtual void LoadLeaderboard(const GoogleLeaderboard&, std::uint32_t, GoogleLeaderboardDelegate callback) {
        if (callback) {
            callback(nullptr, Base::Error("Google is not logged in"));
        }
    }
    // Unlike LoadLeaderboard, this passes a pointer even with an error: it is the caller's own
    // object, so a callback that keeps the data beyond the call should copy it.
    virtual void UpdateLeaderboard(const GoogleLeaderboard& leaderboard, GoogleLeaderboardDelegate callback) {
        if (callback) {
            callback(&leaderboard, Base::Error("Google is not logged in"));
        }
    }
    virtual void ShowLeaderboardsUI(const std::string&) {}
    virtual void IncrementEvent(const std::string&, std::uint32_t) {}
    /// A friend's picture; null when there is none.
    [[nodiscard]] virtual std::shared_ptr<Host::Texture> GetUserPhoto(const std::string&) const { return nullptr; }

protected:
    // Call it once the new state is in place, because listeners may read IsConnected or User while
    // it runs.
    void RaiseStateChange() { m_stateChange.Raise(); }
    // With an empty callback the error is dropped without notice.
    static void Complete(const Base::ErrorDelegate& callback, const Base::Error& error) {
        if (callback) {
            callback(error);
        }
    }
    static void Complete(const GoogleAchievementDelegate& callback, const GoogleAchievement& achievement,
                         const Base::Error& error) {
        if (callback) {
            callback(achievement, error);
        }
    }

private:
    Support::Event<> m_stateChange;
    GoogleTrackEvent m_trackEvent;
};

[[nodiscard]] inline std::string GetAccessToken(const IGoogle& google) {
    return google.AccessToken();
}

} // namespace Orvane::Social
