/*
 * Declares the client-library calls behind the Google account, with plain structs for their
 * results so that callers need none of the library's own types. Activate prepares the shared
 * instance, Authenticate signs in, and the queries and reports follow. Slow calls answer through
 * completions, while the getters return what is known at that moment. GoogleInstaller builds a
 * HostGoogle over this interface, or an EmptyGoogle when it cannot be resolved.
 */
#pragma once

#include "support/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class Texture;
}

namespace Orvane::Social {

/// The calls of the Google Play Games client library that the wrapper makes. Completions may come on any thread.
class IGooglePlayGames : public virtual Support::Object {
public:
    struct Friend {
        std::string Id;
        std::string UserName;
        std::shared_ptr<Host::Texture> Image;
    };
    struct LocalUser {
        bool Authenticated = false;
        std::string Id;
        std::string UserName;
        bool Underage = false;
        std::vector<Friend> Friends;
    };
    /// Success 0, SuccessCached -1, anything else a failure.
    struct PlayerStats {
        float AvgSessionLength = 0;
        float ChurnProbability = 0;
        int DaysSinceLastPlayed = 0;
        int NumberOfPurchases = 0;
        int NumberOfSessions = 0;
        float SessionPercentile = 0;
        float SpendPercentile = 0;
    };
    struct Achievement {
        std::string Id;
        int CurrentSteps = 0;
        std::string Name;
        std::string Description;
        bool Unlocked = false;
        int TotalSteps = 0;
        bool Incremental = false;
        // GoogleAchievement has a single ImageUrl, so one of these two has to be picked for it.
        std::string UnlockedImageUrl;
        std::string RevealedImageUrl;
    };
    struct ScoreEntry {
        std::int64_t Value = 0;
        std::int64_t Rank = 0;
        // An entry names its player by id alone; LoadUsers turns ids into display names.
        std::string UserId;
    };
    struct Scores {
        // LoadScores passes no separate error, so test this before reading the rest.
        bool Valid = false;
        std::string Id;
        std::string Title;
        std::int64_t PlayerScore = 0;
        std::vector<ScoreEntry> Entries;
    };
    struct Profile {
        std::string Id;
        std::string UserName;
    };
    enum class Start { TopScores = 1, PlayerCentered = 2 };
    enum class Collection { Public = 1, Social = 2 };
    // Numbered from 1, while GoogleLeaderboard::TimeScope starts at 0: Week is 1 there and Weekly
    // is 2 here. Convert by name, not by cast.
    enum class TimeSpan { Daily = 1, Weekly = 2, AllTime = 3 };

    static constexpr int StatsSuccess = 0;
    static constexpr int StatsSuccessCached = -1;

    /// Builds the configuration, initialises the shared instance and activates it.
    virtual void Activate(bool requestServerAuthCode, bool forceRefresh) = 0;
    virtual void Authenticate(bool silent, std::function<void(bool success)> completion) = 0;
    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    // Returned by value, so a copy taken earlier does not follow later changes; ask again after a
    // sign-in or a friends load.
    [[nodiscard]] virtual LocalUser GetLocalUser() const = 0;
    [[nodiscard]] virtual std::string UserImageUrl() const = 0;
    virtual void GetPlayerStats(std::function<void(int status, const PlayerStats&)> completion) = 0;
    /// Empty when there is none.
    [[nodiscard]] virtual std::string GetServerAuthCode() const = 0;
    // Reports only success or failure; the friends are then read from GetLocalUser().Friends.
    virtual void LoadFriends(std::function<void(bool success)> completion) = 0;
    virtual void SignOut() = 0;
    /// The ids, or none on failure.
    virtual void LoadAchievements(std::function<void(std::optional<std::vector<std::string>>)> completion) = 0;
    [[nodiscard]] virtual std::optional<Achievement> GetAchievement(const std::string& id) const = 0;
    virtual void IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> completion) = 0;
    // Progress is a percentage here, where IncrementAchievement takes whole steps: 5 of 20 steps
    // is 25. Check for a total of 0 before dividing.
    virtual void ReportProgress(const std::string& id, double percent, std::function<void(bool)> completion) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI(const std::string& id) = 0;
    virtual void LoadScores(const std::string& id, Start start, int rowCount, Collection collection, TimeSpan span,
                            std::function<void(const Scores&)> completion) = 0;
    // Match the profiles to the request by Id, since the signature promises neither their order
    // nor one for each id.
    virtual void LoadUsers(const std::vector<std::string>& ids,
                           std::function<void(const std::vector<Profile>&)> completion) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> completion) = 0;
    virtual void IncrementEvent(const std::string& id, std::uint32_t quantity) = 0;
};

} // namespace Orvane::Social
