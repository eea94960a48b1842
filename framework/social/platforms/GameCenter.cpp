/*
 * Renders the Game Center value types as single-line text and supplies EmptyGameCenter, an
 * implementation that contacts no service. Its requests answer inside the call with a
 * default-constructed error, so a callback runs before the method returns. Login is the one
 * request that changes state: it sets the connected flag and raises the state change.
 */
#include "framework/core/utils/Base64.h"
#include "framework/social/platforms/IGameCenter.h"

#include <fmt/format.h>

namespace Orvane::Social {
namespace {

const char* NameOf(GameCenterUser::AgeGroup age) {
    switch (age) {
    case GameCenterUser::AgeGroup::Underage: return "Underage";
    case GameCenterUser::AgeGroup::Adult: return "Adult";
    default: return "Unknown";
    }
}

const char* Flag(bool value) {
    return value ? "True" : "False";
}

} // namespace

std::string GameCenterUserVerification::ToString() const {
    // Signature and Salt are written as Base64 because raw bytes could hold characters that do not
    // print; Url and Time go out as they are.
    return fmt::format("[GameCenterUserVerification: Url={}, Signature={}, Salt={}, Time={}]", Url,
                       Utils::Base64::Encode(Signature), Utils::Base64::Encode(Salt), Time);
}

std::string GameCenterUser::ToString() const {
    return fmt::format("[GameCenterUser: UserId={}, Alias={}, DisplayName={}, Age={}, Verification={}]", UserId, Alias,
                       DisplayName, NameOf(Age), Verification.ToString());
}

std::string GameCenterAchievement::ToString() const {
    return fmt::format(
        "[GameCenterAchievement: Id={}, Percent={}, Points={}, Hidden={}, Title={}, AchievedDescription={}, "
        "IsUnlocked={}]",
        Id, Percent, Points, Flag(Hidden), Title, AchievedDescription, Flag(IsUnlocked()));
}

std::string GameCenterScore::ToString() const {
    return fmt::format("[GameCenterScore: Category={}, Value={}]", Category, Value);
}

void EmptyGameCenter::UpdateScore(const GameCenterScore& score, GameCenterScoreDelegate callback) {
    if (callback) {
        callback(score, {});
    }
}

void EmptyGameCenter::UpdateAchievement(const GameCenterAchievement& achievement,
                                        GameCenterAchievementDelegate callback) {
    if (callback) {
        callback(achievement, {});
    }
}

void EmptyGameCenter::ResetAchievements(Base::ErrorDelegate callback) {
    if (callback) {
        callback({});
    }
}

void EmptyGameCenter::Login(Base::ErrorDelegate callback) {
    // Set before the callback and before RaiseStateChange, so code reached from either finds the
    // flag already on.
    m_isConnected = true;
    if (callback) {
        callback({});
    }
    RaiseStateChange();
}

void EmptyGameCenter::LoadPhoto(const std::string&, std::uint32_t, GameCenterPhotoDelegate callback) {
    // The photo is default-constructed as well, so the lack of an error does not promise a
    // picture.
    if (callback) {
        callback({}, {});
    }
}

} // namespace Orvane::Social
