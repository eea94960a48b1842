/*
 * Connects the game to Google Play Games: login, achievements, leaderboards, events and photos of
 * friends. Most library answers are queued by Dispatch and run later by DispatchPending, so
 * members change on the thread that calls it and not inside the library's callback. A login runs
 * through Authenticate, LoadPlayerData, DownloadAchievements and EndLogin, and an attempt number
 * discards answers meant for an earlier one. m_library stays after a logout, while m_platform is
 * set by Login and cleared by Logout, so many methods test it first. EmptyGoogle contacts no
 * service and answers its requests with an error.
 */
#include "framework/social/platforms/HostGoogle.h"

#include "framework/http/IHttpClient.h"
#include "host/platform/Preferences.h"
#include "support/Exceptions.h"

namespace Orvane::Social {
namespace {

using Base::Error;

const Error NotLoggedIn("Google is not logged in");

} // namespace

void GoogleAchievement::SetInfo(std::string name, std::string description, bool unlocked, int totalSteps,
                                bool incremental, std::string imageUrl) {
    // Id and CurrentSteps are not touched here; CopyOf passes them to the constructor and then
    // fills in the rest through this method.
    Name = std::move(name);
    Description = std::move(description);
    IsUnlocked = unlocked;
    TotalSteps = totalSteps;
    IsIncremental = incremental;
    ImageUrl = std::move(imageUrl);
}

HostGoogle::HostGoogle(std::shared_ptr<IGooglePlayGames> library) : m_library(std::move(library)) {}

HostGoogle::~HostGoogle() {
    // The scheduler was given this object's address, so it has to be taken off the list before the
    // object goes away.
    Dispose();
}

void HostGoogle::SetScheduler(std::shared_ptr<Utils::IUpdateScheduler> scheduler) {
    // Leaving the old scheduler first keeps the object registered with one at a time. Passing null
    // just unregisters it.
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    m_scheduler = std::move(scheduler);
    if (m_scheduler) {
        m_scheduler->Add(this, Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void HostGoogle::SetManagementService(std::string baseUrl, std::shared_ptr<Network::IHttpClient> http) {
    // ResetAchievement needs both values and answers with an error while either is missing. The
    // base is joined to a path that starts with a slash, so a base ending in one would double it.
    m_managementUrl = std::move(baseUrl);
    m_http = std::move(http);
}

void HostGoogle::Dispose() {
    if (m_scheduler) {
        m_scheduler->Remove(this);
        // Dropping the pointer makes a second call do nothing, as when Dispose is called by hand
        // and then again by the destructor.
        m_scheduler.reset();
    }
}

bool HostGoogle::IsConnected() const {
    // Stays false until EndLogin clears m_connecting, although the platform may report the player
    // as authenticated while friends and achievements are still loading.
    return !m_connecting && m_platform && m_platform->IsAuthenticated();
}

bool HostGoogle::HasCancelledLogin() const {
    // The presence of the key counts, not its value; EndLogin writes it when a login ends in an
    // error.
    return Host::GetPreferences().HasKey(GooglePlayLoginCancelledKey);
}

void HostGoogle::Dispatch(std::function<void()> action) {
    // The lock lets callbacks from other threads queue work while DispatchPending takes the list.
    const std::lock_guard lock(m_mutex);
    m_dispatched.push_back(std::move(action));
}

void HostGoogle::DispatchPending() {
    std::vector<std::function<void()>> pending;
    {
        const std::lock_guard lock(m_mutex);
        // The list is taken under the lock but run outside it, because an action may call Dispatch
        // itself, as the end of a login does. That would take the mutex again and grow the list
        // being walked. Work queued by an action waits for the next call.
        pending.swap(m_dispatched);
    }
    for (const auto& action : pending) {
        action();
    }
}

// Wraps a step so that the library's call only queues it and DispatchPending does the work.
// type_identity_t keeps Args out of deduction, so callers name them, as in OnMainThread<bool>, and
// a lambda can convert to the std::function.
template <class... Args>
std::function<void(Args...)> HostGoogle::OnMainThread(std::type_identity_t<std::function<void(Args...)>> step) {
    return [this, life = Watch(), step = std::move(step)](Args... args) {
        // The arguments are copied, since the library may let go of them once it returns.
        Dispatch([life, step, args...] {
            // Tested when the step runs, not when it is queued, since an earlier action of the
            // same batch may have destroyed the object.
            if (life.IsAlive()) {
                step(args...);
            }
        });
    };
}

void HostGoogle::Login(Base::ErrorDelegate callback, bool silent) {
    if (!m_connecting && m_platform && m_platform->IsAuthenticated()) {
        Complete(callback, {});
        return;
    }
    if (!m_library) {
        Complete(callback, Error("Cannot connect to Google Play Games"));
        return;
    }
    m_library->Activate(true, false);
    // Logout clears m_platform but leaves m_library, so a later Login can set it again from here.
    m_platform = m_library;
    m_connecting = true;
    m_loginCallback = std::move(callback);
    // Each login takes a new number. If attempt 1 is still unanswered when attempt 2 starts, its
    // answer finds m_attempt at 2 and is dropped, so it cannot end the newer login.
    const int attempt = ++m_attempt;
    m_platform->Authenticate(silent, [this, life = Watch(), attempt](bool success) {
        Dispatch([this, life, attempt, success] {
            if (life.IsAlive() && attempt == m_attempt) {
                m_loginSuccess = success;
                OnAuthenticated(success);
            }
        });
    });
}

void HostGoogle::OnAuthenticated(bool success) {
    const int attempt = m_attempt;
    // Ends the login through the queue, so EndLogin runs in a later DispatchPending, after the
    // step that asked for it has returned. The number is tested again there, since a new login may
    // have begun in between.
    const auto end = [this, attempt](const Error& error) {
        Dispatch([this, life = Watch(), attempt, error] {
            if (life.IsAlive() && attempt == m_attempt) {
                EndLogin(error);
            }
        });
    };
    if (!success) {
        end(Error("Cannot connect to Google Play Games"));
        return;
    }
    LoadPlayerData([this, end](const Error& error) {
        if (error.HasError()) {
            end(error);
            return;
        }
        DownloadAchievements(end);
    });
}

void HostGoogle::LoadPlayerData(Base::ErrorDelegate done) {
    const IGooglePlayGames::LocalUser local = m_platform->GetLocalUser();
    if (!local.Authenticated) {
        m_user.reset();
        done(Error("Could not login."));
        return;
    }
    m_user = GoogleUser{local.Id, local.UserName, m_platform->UserImageUrl(),
                        local.Underage ? GoogleUser::AgeGroup::Underage : GoogleUser::AgeGroup::Adult, nullptr};
    // Runs beside the login: done does not wait for the stats, and their failure does not affect
    // its result.
    m_platform->GetPlayerStats(OnMainThread<int, IGooglePlayGames::PlayerStats>(
        [this](int status, const IGooglePlayGames::PlayerStats& stats) { TrackPlayerStats(status, stats); }));

    const std::string code = m_platform->GetServerAuthCode();
    // An empty code ends the login with an error before friends and achievements are requested.
    if (code.empty()) {
        done(Error("Error when requesting access token."));
        return;
    }
    m_accessToken = code;
    // The success flag is ignored and the list is rebuilt from what the local user holds, so a
    // failed load of friends does not fail the login.
    m_platform->LoadFriends(OnMainThread<bool>([this, done](bool) {
        m_friends.clear();
        if (m_platform) {
            for (const auto& person : m_platform->GetLocalUser().Friends) {
                m_friends.push_back({person.Id, person.UserName, "", GoogleUser::AgeGroup::Unknown, nullptr});
            }
        }
        done(Error());
    }));
}

void HostGoogle::TrackPlayerStats(int status, const IGooglePlayGames::PlayerStats& stats) {
    // A fresh and a cached answer both count. Without a TrackEvent handler there is nowhere to
    // send the event, so the stats are dropped.
    if ((status != IGooglePlayGames::StatsSuccess && status != IGooglePlayGames::StatsSuccessCached) || !TrackEvent()) {
        return;
    }
    // Seven entries come from the stats, while the spend probability is the constant -1.
    const Attributes::AttrDic user{
        {AttrKeyAvgSessionLength, stats.AvgSessionLength},       {AttrKeyChurnProbability, stats.ChurnProbability},
        {AttrKeyDaysSinceLastPlayed, stats.DaysSinceLastPlayed}, {AttrKeyNumberPurchases, stats.NumberOfPurchases},
        {AttrKeyNumberSessions, stats.NumberOfSessions},         {AttrKeySessionPercentile, stats.SessionPercentile},
        {AttrKeySpendPercentile, stats.SpendPercentile},         {AttrKeySpendProbability, -1.0f},
    };
    TrackEvent()(std::string(PlayerStatsEventName), Attributes::AttrDic{{AttrKeyUser, user}}, nullptr);
}

void HostGoogle::EndLogin(const Error& error) {
    Host::Preferences& preferences = Host::GetPreferences();
    if (error.HasError() || preferences.HasKey(GooglePlayLoginCancelledKey)) {
        preferences.SetInt(GooglePlayLoginCancelledKey, 1);
    }
    // Cleared before the state change is raised, so that listeners who ask IsConnected no longer
    // see a login in progress.
    m_connecting = false;
    RaiseStateChange();
    // The member is emptied before the callback runs, so a callback that starts another login can
    // store a new one without it being wiped afterwards.
    Complete(std::exchange(m_loginCallback, nullptr), error);
}

void HostGoogle::Logout(Base::ErrorDelegate callback) {
    if (m_platform) {
        m_platform->SignOut();
    }
    m_user.reset();
    m_platform.reset();
    // Dropping the stored copies makes the next DownloadAchievements ask the library again;
    // otherwise the next account would be shown this one's progress.
    m_achievements.reset();
    // What belonged to the account that signed out goes with it.
    m_accessToken.clear();
    m_friends.clear();
    RaiseStateChange();
    Complete(callback, {});
}

// Takes a snapshot of the library's current state for one achievement, or none without a platform
// or for an id it does not find. The picture follows the state: the unlocked image once unlocked,
// the revealed one before.
std::optional<GoogleAchievement> HostGoogle::CopyOf(const std::string& id) const {
    const auto found = m_platform ? m_platform->GetAchievement(id) : std::nullopt;
    if (!found) {
        return std::nullopt;
    }
    GoogleAchievement copy(found->Id, found->CurrentSteps);
    copy.SetInfo(found->Name, found->Description, found->Unlocked, found->TotalSteps, found->Incremental,
                 found->Unlocked ? found->UnlockedImageUrl : found->RevealedImageUrl);
    return copy;
}

void HostGoogle::DownloadAchievements(Base::ErrorDelegate done) {
    // Copies already held are reused, and done then runs inside this call instead of through the
    // queue.
    if (m_achievements) {
        done(Error());
        return;
    }
    m_platform->LoadAchievements(OnMainThread<std::optional<std::vector<std::string>>>(
        [this, done](const std::optional<std::vector<std::string>>& ids) {
            // An empty list of ids still creates the container and counts as success. With no list
            // at all the container stays unset and the error below is reported. Ids that CopyOf
            // cannot find are left out.
            if (ids) {
                m_achievements.emplace();
                for (const std::string& id : *ids) {
                    if (auto copy = CopyOf(id)) {
                        m_achievements->Set(id, std::move(*copy));
                    }
                }
            }
            done(m_achievements ? Error() : Error("Could not download achievements."));
        }));
}

void HostGoogle::UpdateAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) {
    if (!IsConnected()) {
        Complete(callback, achievement, NotLoggedIn);
        return;
    }
    // The stored copy decides how the change is sent, so the copies are loaded first if they are
    // not held yet.
    DownloadAchievements([this, achievement, callback](const Error& error) {
        if (error.HasError()) {
            Complete(callback, achievement, error);
            return;
        }
        ChangeAchievement(achievement, callback);
    });
}

void HostGoogle::ChangeAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) {
    if (!m_achievements) {
        Complete(callback, achievement, Error("Failed to download the list of existing achievements"));
        return;
    }
    const GoogleAchievement* current = m_achievements->Find(achievement.Id);
    if (current == nullptr || current->IsUnlocked || achievement.CurrentSteps - current->CurrentSteps < 1) {
        return;
    }
    // The failure names what was asked of the library, which the stored copy decides.
    const bool incremental = current->IsIncremental;
    // Runs after this method has returned, so it captures the flag and not the pointer current,
    // whose container Logout may have dropped by then. The copy is refreshed after a failure too,
    // and the callback receives the achievement that was passed in, not the refreshed copy.
    const auto refreshed = OnMainThread<bool>([this, achievement, callback, incremental](bool success) {
        if (m_achievements) {
            if (auto copy = CopyOf(achievement.Id)) {
                m_achievements->Set(achievement.Id, std::move(*copy));
            }
        }
        const char* failure = incremental ? "Error incrementing achievement steps" : "Error unlocking achievement";
        Complete(callback, achievement, success ? Error() : Error(failure));
    });
    if (incremental) {
        // The library is given a difference, not a total: with 3 steps stored and 5 asked for, it
        // is sent 2.
        m_platform->IncrementAchievement(achievement.Id, achievement.CurrentSteps - current->CurrentSteps, refreshed);
    } else {
        // A non-incremental achievement has no partial progress, so it is reported complete at 100
        // percent.
        m_platform->ReportProgress(achievement.Id, 100.0, refreshed);
    }
}

void HostGoogle::ResetAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) {
    if (!IsConnected()) {
        Complete(callback, achievement, NotLoggedIn);
        return;
    }
    if (m_accessToken.empty()) {
        Complete(callback, achievement, Error("Invalid access token. " + m_accessToken));
        return;
    }
    if (!m_http || m_managementUrl.empty()) {
        Complete(callback, achievement, Error("No management service is set"));
        return;
    }
    // For an id of a1, the text added to the base is "/games/v1management/achievements/a1/reset".
    Network::HttpRequest request(m_managementUrl + "/games/v1management/achievements/" + achievement.Id + "/reset",
                                 Network::HttpRequest::MethodType::POST);
    request.SetBodyParams(Attributes::AttrDic{{"access_token", m_accessToken}});
    // The reply uses no member, so it needs no watch; it is not queued either, and the callback
    // runs wherever the client delivers the response.
    m_http->Send(std::move(request), [achievement, callback](const Network::HttpResponse& response) {
        Complete(callback, achievement, response.HasError() ? response.GetError() : Error());
    });
}

std::vector<GoogleAchievement> HostGoogle::Achievements() const {
    std::vector<GoogleAchievement> list;
    // Before the first download and after a logout there is nothing stored, and the result is an
    // empty list.
    if (m_achievements) {
        for (const auto& [id, achievement] : *m_achievements) {
            list.push_back(achievement);
        }
    }
    return list;
}

void HostGoogle::ShowAchievementsUI() {
    if (m_platform) {
        m_platform->ShowAchievementsUI();
    }
}

void HostGoogle::LoadLeaderboard(const GoogleLeaderboard& leaderboard, std::uint32_t rowCount,
                                 GoogleLeaderboardDelegate callback) {
    if (!IsConnected()) {
        if (callback) {
            callback(&leaderboard, NotLoggedIn);
        }
        return;
    }
    using Library = IGooglePlayGames;
    // A scope other than Today or Week is loaded as all time.
    const Library::TimeSpan span = leaderboard.Scope == GoogleLeaderboard::TimeScope::Today ? Library::TimeSpan::Daily
                                   : leaderboard.Scope == GoogleLeaderboard::TimeScope::Week
                                       ? Library::TimeSpan::Weekly
                                       : Library::TimeSpan::AllTime;
    // The answer comes after this call has returned, when the caller's reference may no longer be
    // valid, so the closure keeps a copy.
    const GoogleLeaderboard asked = leaderboard;
    m_platform->LoadScores(
        leaderboard.Id, leaderboard.PlayerCentered ? Library::Start::PlayerCentered : Library::Start::TopScores,
        static_cast<int>(rowCount), leaderboard.FriendsOnly ? Library::Collection::Social : Library::Collection::Public,
        span, OnMainThread<Library::Scores>([this, asked, callback](const Library::Scores& scores) {
            if (!callback) {
                return;
            }
            if (!scores.Valid) {
                callback(nullptr, Error("Couldn't load leaderboad scores"));
                return;
            }
            auto loaded = std::make_shared<GoogleLeaderboard>(scores.Id, scores.Title, asked.FriendsOnly,
                                                              asked.PlayerCentered, scores.PlayerScore, asked.Scope);
            std::vector<std::string> ids;
            // Scores and ids are filled side by side, so one index means the same row in both. The
            // entries carry user ids and no names, hence the second request for profiles.
            for (const auto& entry : scores.Entries) {
                loaded->Scores.push_back({"", entry.Rank, entry.Value});
                ids.push_back(entry.UserId);
            }
            m_platform->LoadUsers(ids, OnMainThread<std::vector<Library::Profile>>(
                                           [loaded, ids, callback](const std::vector<Library::Profile>& profiles) {
                                               // Matching by id makes the order of the profiles
                                               // irrelevant: a profile with the id in ids[2] names
                                               // Scores[2]. Rows without a profile keep an empty
                                               // name.
                                               for (const auto& profile : profiles) {
                                                   for (std::size_t i = 0; i < ids.size(); ++i) {
                                                       if (ids[i] == profile.Id) {
                                                           loaded->Scores[i].Name = profile.UserName;
                                                       }
                                                   }
                                               }
                                               // The closure owns the leaderboard and the callback
                                               // gets a bare pointer, so a receiver that wants to
                                               // keep the data has to copy it.
                                               callback(loaded.get(), Error());
                                           }));
        }));
}

void HostGoogle::UpdateLeaderboard(const GoogleLeaderboard& leaderboard, GoogleLeaderboardDelegate callback) {
    if (!IsConnected()) {
        if (callback) {
            callback(&leaderboard, NotLoggedIn);
        }
        return;
    }
    // The callback is given a pointer to the closure's own copy of the leaderboard, valid while
    // the callback runs.
    m_platform->ReportScore(leaderboard.UserScore, leaderboard.Id,
                            OnMainThread<bool>([leaderboard, callback](bool success) {
                                if (callback) {
                                    callback(&leaderboard, success ? Error() : Error("Couldn't update leaderboard"));
                                }
                            }));
}

void HostGoogle::ShowLeaderboardsUI(const std::string& id) {
    if (m_platform && !id.empty()) {
        m_platform->ShowLeaderboardUI(id);
    }
}

void HostGoogle::IncrementEvent(const std::string& id, std::uint32_t quantity) {
    // An event sent while not logged in, or without an id, is dropped silently; it is not kept for
    // later.
    if (!m_connecting && m_platform && m_platform->IsAuthenticated() && !id.empty()) {
        m_platform->IncrementEvent(id, quantity);
    }
}

std::shared_ptr<Host::Texture> HostGoogle::GetUserPhoto(const std::string& userId) const {
    if (!m_platform) {
        return nullptr;
    }
    // The search covers the friends held by the library, so an id outside that list gives null, as
    // does having no platform.
    for (const auto& person : m_platform->GetLocalUser().Friends) {
        if (person.Id == userId) {
            return person.Image;
        }
    }
    return nullptr;
}

void EmptyGoogle::Login(Base::ErrorDelegate callback, bool) {
    // Login and Logout still flip the flag and raise the state change, although their callbacks
    // receive EmptyError. The callback runs before the state change here.
    m_isConnected = true;
    Complete(callback, Error(std::string(EmptyError)));
    RaiseStateChange();
}

void EmptyGoogle::Logout(Base::ErrorDelegate callback) {
    m_isConnected = false;
    Complete(callback, Error(std::string(EmptyError)));
    RaiseStateChange();
}

void EmptyGoogle::UpdateAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) {
    Complete(callback, achievement, Error(std::string(EmptyError)));
}

void EmptyGoogle::ResetAchievement(const GoogleAchievement& achievement, GoogleAchievementDelegate callback) {
    Complete(callback, achievement, Error(std::string(EmptyError)));
}

void EmptyGoogle::LoadLeaderboard(const GoogleLeaderboard& leaderboard, std::uint32_t,
                                  GoogleLeaderboardDelegate callback) {
    if (callback) {
        callback(&leaderboard, Error(std::string(EmptyError)));
    }
}

void EmptyGoogle::UpdateLeaderboard(const GoogleLeaderboard& leaderboard, GoogleLeaderboardDelegate callback) {
    if (callback) {
        callback(&leaderboard, Error(std::string(EmptyError)));
    }
}

std::shared_ptr<Host::Texture> EmptyGoogle::GetUserPhoto(const std::string&) const {
    // Throws where HostGoogle would return null, so code that may be given either implementation
    // has to expect both.
    throw Support::NotSupportedException("Empty Google implementation has no photos");
}

} // namespace Orvane::Social
