/*
 * Provides the Google account behind IGoogle in two forms: one that drives the Google Play Games
 * library, and one that turns every request down. In the first, a sign-in is split into private
 * steps that pass their outcome on through an error delegate. A step wrapped by OnMainThread is
 * queued when the library calls it, and Update drains that queue once a frame. The user, friends,
 * token and achievements are plain members outside the queue, so they should be touched from the
 * main thread only.
 */
#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/social/platforms/IGoogle.h"
#include "framework/social/platforms/IGooglePlayGames.h"
#include "support/OrderedMap.h"

#include <mutex>
#include <type_traits>

namespace Orvane::Network {
// A forward declaration is enough because this header only holds and passes shared pointers to the
// client; code that calls it needs the full definition.
class IHttpClient;
}

namespace Orvane::Social {

/// The account over the Google Play Games library. What the library reports comes back to the main thread in the next
/// frame before the wrapper touches its state.
class HostGoogle : public IGoogle, public Utils::IUpdateable, public virtual Support::IDisposable {
public:
    static constexpr std::string_view GooglePlayLoginCancelledKey = "google_play_login_cancelled";
    static constexpr std::string_view PlayerStatsEventName = "user.google_player_stats";
    static constexpr std::string_view AttrKeyUser = "user";
    static constexpr std::string_view AttrKeyAvgSessionLength = "avg_session_length";
    static constexpr std::string_view AttrKeyChurnProbability = "churn_probability";
    static constexpr std::string_view AttrKeyDaysSinceLastPlayed = "days_since_last_played";
    static constexpr std::string_view AttrKeyNumberPurchases = "number_purchases";
    static constexpr std::string_view AttrKeyNumberSessions = "number_sessions";
    static constexpr std::string_view AttrKeySessionPercentile = "session_percentile";
    static constexpr std::string_view AttrKeySpendPercentile = "spend_percentile";
    static constexpr std::string_view AttrKeySpendProbability = "spend_probability";

    explicit HostGoogle(std::shared_ptr<IGooglePlayGames> library);
    ~HostGoogle() override;

    // Queued library results wait until Update or DispatchPending runs, so with no scheduler
    // something else has to call one of them.
    void SetScheduler(std::shared_ptr<Utils::IUpdateScheduler> scheduler);
    /// Where the achievement reset goes: the management service's address, and the client that sends it.
    void SetManagementService(std::string baseUrl, std::shared_ptr<Network::IHttpClient> http);

    bool IsConnected() const override;
    bool IsConnecting() const override { return m_connecting; }
    bool HasCancelledLogin() const override;
    // The pointer leads into m_user itself, so it dangles once that optional is reset; copy the
    // user to keep it across a logout.
    const GoogleUser* User() const override { return m_user ? &*m_user : nullptr; }
    // This is the live list, not a copy: a change to m_friends can invalidate iterators and
    // element references taken from it.
    const std::vector<GoogleUser>& Friends() const override { return m_friends; }
    std::string AccessToken() const override { return m_accessToken; }

    void Login(Base::ErrorDelegate callback, bool silent) override;
    void Logout(Base::ErrorDelegate callback) override;
    void UpdateAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) override;
    void ResetAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) override;
    std::vector<GoogleAchievement> Achievements() const override;
    void ShowAchievementsUI() override;
    void LoadLeaderboard(const GoogleLeaderboard& leaderboard, std::uint32_t rowCount,
                         GoogleLeaderboardDelegate callback) override;
    void UpdateLeaderboard(const GoogleLeaderboard& leaderboard, GoogleLeaderboardDelegate callback) override;
    void ShowLeaderboardsUI(const std::string& id) override;
    void IncrementEvent(const std::string& id, std::uint32_t quantity) override;
    std::shared_ptr<Host::Texture> GetUserPhoto(const std::string& userId) const override;

    /// Runs what the library's completions queued.
    void Update() override { DispatchPending(); }
    void DispatchPending();
    void Dispose() override;

private:
    /// Hands a step to the main thread.
    void Dispatch(std::function<void()> action);
    // type_identity_t keeps the argument out of template deduction, so the caller must spell out
    // Args and may then pass a plain lambda. OnMainThread<bool>([](bool ok) { ... }), for example,
    // yields a std::function<void(bool)> that can be given to the library as its completion.
    template <class... Args>
    [[nodiscard]] std::function<void(Args...)> OnMainThread(std::type_identity_t<std::function<void(Args...)>> step);

    void OnAuthenticated(bool success);
    void LoadPlayerData(Base::ErrorDelegate done);
    void TrackPlayerStats(int status, const IGooglePlayGames::PlayerStats& stats);
    void DownloadAchievements(Base::ErrorDelegate done);
    // Returns a value, so editing the result leaves m_achievements untouched; an empty optional
    // means there is no achievement to give.
    [[nodiscard]] std::optional<GoogleAchievement> CopyOf(const std::string& id) const;
    void ChangeAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback);
    void EndLogin(const Base::Error& error);

    // A second owner beside m_platform, so clearing that one at sign-out does not release the
    // library.
    std::shared_ptr<IGooglePlayGames> m_library;
    /// The library while it is active: from the first sign-in until a sign-out.
    std::shared_ptr<IGooglePlayGames> m_platform;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::string m_managementUrl;
    std::shared_ptr<Network::IHttpClient> m_http;
    std::optional<GoogleUser> m_user;
    // The optional separates "no list held" from a list that is held but has no entries; check it
    // before looking up an id.
    std::optional<Support::OrderedMap<std::string, GoogleAchievement>> m_achievements;
    bool m_loginSuccess = false;
    Base::ErrorDelegate m_loginCallback;
    std::vector<GoogleUser> m_friends;
    bool m_connecting = false;
    std::string m_accessToken;
    /// Each sign-in gets a number, so that the steps of one that was restarted are dropped.
    int m_attempt = 0;

    // Goes with m_dispatched, which is filled by completions and emptied by the main thread. Steps
    // must not run while it is held: std::mutex is not recursive, so a step that queued another
    // one would block on itself.
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_dispatched;
};

/// The stand-by account, which answers every request with an error.
class EmptyGoogle : public IGoogle {
public:
    static constexpr std::string_view EmptyError = "Empty Google implementation";

    bool IsConnected() const override { return m_isConnected; }
    // Unlike HostGoogle, this is never null, even while IsConnected is false, so a user returned
    // here does not prove that anyone is signed in.
    const GoogleUser* User() const override { return &m_user; }
    const std::vector<GoogleUser>& Friends() const override { return m_friends; }
    std::string AccessToken() const override { return {}; }

    void Login(Base::ErrorDelegate callback, bool silent) override;
    void Logout(Base::ErrorDelegate callback) override;
    void UpdateAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) override;
    void ResetAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) override;
    void LoadLeaderboard(const GoogleLeaderboard& leaderboard, std::uint32_t rowCount,
                         GoogleLeaderboardDelegate callback) override;
    void UpdateLeaderboard(const GoogleLeaderboard& leaderboard, GoogleLeaderboardDelegate callback) override;
    std::shared_ptr<Host::Texture> GetUserPhoto(const std::string& userId) const override;

private:
    bool m_isConnected = false;
    GoogleUser m_user{"DebugGoogleUserID", "DebugGoogleUserName", "", GoogleUser::AgeGroup::Unknown, nullptr};
    std::vector<GoogleUser> m_friends;
};

} // namespace Orvane::Social
