/*
 * Defines the Game Center account interface, the value types that pass through it, and an account
 * for builds without the service. Requests answer through a delegate that receives an error, plus
 * the score, achievement or photo path concerned where there is one. Implementations announce
 * changes of state through one shared event, which they raise with a protected helper. The iPhone
 * class adds only a fixed user to the empty account.
 */
#pragma once

#include "framework/core/base/Error.h"
#include "support/Event.h"

#include <cstdint>
#include <vector>

namespace Orvane::Social {

/// What a server needs to check a player's identity.
struct GameCenterUserVerification {
    /// Where the key is fetched.
    std::string Url;
    // Signature and Salt are raw bytes, which may include zeros, so they need an encoding such as
    // base64 before they go into text.
    std::vector<std::uint8_t> Signature;
    std::vector<std::uint8_t> Salt;
    std::uint64_t Time = 0;

    [[nodiscard]] GameCenterUserVerification Clone() const { return *this; }
    [[nodiscard]] std::string ToString() const;
};

// An aggregate that EmptyGameCenter fills by position, so reordering the fields would silently
// move its values, as the first three are all strings.
struct GameCenterUser {
    enum class AgeGroup { Unknown, Underage, Adult };

    std::string UserId;
    std::string Alias;
    std::string DisplayName;
    AgeGroup Age = AgeGroup::Unknown;
    GameCenterUserVerification Verification;

    /// The same player, whatever the rest says.
    bool operator==(const GameCenterUser& other) const { return UserId == other.UserId; }
    [[nodiscard]] GameCenterUser Clone() const { return *this; }
    [[nodiscard]] std::string ToString() const;
};

struct GameCenterAchievement {
    // Leaves the points at 0, the achievement visible and the texts empty, which is enough to
    // report progress by id.
    GameCenterAchievement(std::string id, float percent) : Id(std::move(id)), Percent(percent) {}
    // The unachieved description comes before the achieved one here, while the fields are declared
    // the other way round. Both are strings, so swapped arguments would still compile.
    GameCenterAchievement(std::string id, float percent, int points, bool hidden, std::string title,
                          std::string unachievedDescription, std::string achievedDescription)
        : Id(std::move(id)), Percent(percent), Points(points), Hidden(hidden), Title(std::move(title)),
          AchievedDescription(std::move(achievedDescription)), UnachievedDescription(std::move(unachievedDescription)) {
    }

    std::string Id;
    float Percent = 0;
    int Points = 0;
    bool Hidden = false;
    std::string Title;
    std::string AchievedDescription;
    std::string UnachievedDescription;

    // Percent runs on a scale to 100, not to 1, and is not clamped: 99.5 is still locked, while
    // 100 and 120 both count as unlocked.
    [[nodiscard]] bool IsUnlocked() const { return Percent >= 100; }
    [[nodiscard]] GameCenterAchievement Clone() const { return *this; }
    [[nodiscard]] std::string ToString() const;
};

struct GameCenterScore {
    /// The leaderboard.
    std::string Category;
    std::int64_t Value = 0;

    [[nodiscard]] GameCenterScore Clone() const { return *this; }
    [[nodiscard]] std::string ToString() const;
};

namespace GameCenterErrors {
inline constexpr int LoginCancelled = 2;
}

using GameCenterPhotoDelegate = std::function<void(const std::string& path, const Base::Error&)>;
using GameCenterScoreDelegate = std::function<void(const GameCenterScore&, const Base::Error&)>;
using GameCenterAchievementDelegate = std::function<void(const GameCenterAchievement&, const Base::Error&)>;

/// The player's Game Center account. Any callback may be empty.
class IGameCenter : public virtual Support::Object {
public:
    [[nodiscard]] Support::Event<>& StateChangeEvent() { return m_stateChange; }
    // Returned by value, so the caller's list stays as it was when progress changes later;
    // Friends, in contrast, hands out a reference.
    [[nodiscard]] virtual std::vector<GameCenterAchievement> Achievements() const = 0;
    virtual void UpdateScore(const GameCenterScore& score, GameCenterScoreDelegate callback) = 0;
    virtual void UpdateAchievement(const GameCenterAchievement& achievement,
                                   GameCenterAchievementDelegate callback) = 0;
    virtual void ResetAchievements(Base::ErrorDelegate callback) = 0;
    virtual void Login(Base::ErrorDelegate callback) = 0;
    // The photo arrives as a path rather than a loaded texture, so the caller has to load the
    // image itself.
    virtual void LoadPhoto(const std::string& playerId, std::uint32_t size, GameCenterPhotoDelegate callback) = 0;
    /// Null while nobody is signed in.
    [[nodiscard]] virtual const GameCenterUser* User() const = 0;
    [[nodiscard]] virtual const std::vector<GameCenterUser>& Friends() const = 0;
    [[nodiscard]] virtual bool IsConnected() const = 0;
    [[nodiscard]] virtual bool IsConnecting() const = 0;
    [[nodiscard]] virtual bool IsAchievementUpdating(const std::string& achievementId) const = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI(const std::string& id) = 0;

protected:
    // The event is private to this base, so implementations raise it through here after updating
    // their state, letting listeners read the new values.
    void RaiseStateChange() { m_stateChange.Raise(); }

private:
    Support::Event<> m_stateChange;
};

/// The account where there is no Game Center: every request succeeds without doing anything.
class EmptyGameCenter : public IGameCenter {
public:
    // The given text lands in UserId, the first field, and leaves Alias and DisplayName empty.
    // Since users compare by UserId, two accounts built with the same text hold equal users.
    explicit EmptyGameCenter(const std::string& userName = "test")
        : m_user{userName, "", "", GameCenterUser::AgeGroup::Unknown, {}} {}

    std::vector<GameCenterAchievement> Achievements() const override { return m_achievements; }
    void UpdateScore(const GameCenterScore& score, GameCenterScoreDelegate callback) override;
    void UpdateAchievement(const GameCenterAchievement& achievement, GameCenterAchievementDelegate callback) override;
    void ResetAchievements(Base::ErrorDelegate callback) override;
    void Login(Base::ErrorDelegate callback) override;
    void LoadPhoto(const std::string& playerId, std::uint32_t size, GameCenterPhotoDelegate callback) override;
    // Never null, although IsConnected starts out false; ask IsConnected, not this pointer,
    // whether the player is signed in.
    const GameCenterUser* User() const override { return &m_user; }
    const std::vector<GameCenterUser>& Friends() const override { return m_friends; }
    bool IsConnected() const override { return m_isConnected; }
    bool IsConnecting() const override { return false; }
    // No update is ever reported as pending here, so code that waits for one to finish goes on at
    // once.
    bool IsAchievementUpdating(const std::string&) const override { return false; }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI(const std::string&) override {}

private:
    bool m_isConnected = false;
    GameCenterUser m_user;
    std::vector<GameCenterUser> m_friends;
    std::vector<GameCenterAchievement> m_achievements;
};

/// The iPhone's account, which behaves as the empty one in this build.
class IosGameCenter : public EmptyGameCenter {
public:
    IosGameCenter() : EmptyGameCenter("test") {}
};

} // namespace Orvane::Social
