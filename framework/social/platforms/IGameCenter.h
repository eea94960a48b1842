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
    std::vector<std::uint8_t> Signature;
    std::vector<std::uint8_t> Salt;
    std::uint64_t Time = 0;
};

struct GameCenterUser {
    enum class AgeGroup { Unknown, Underage, Adult };

    std::string UserId;
    std::string Alias;
    std::string DisplayName;
    AgeGroup Age = AgeGroup::Unknown;
    GameCenterUserVerification Verification;
};

namespace GameCenterErrors {
inline constexpr int LoginCancelled = 2;
}

using GameCenterPhotoDelegate = std::function<void(const std::string& path, const Base::Error&)>;

/// The player's Game Center account. Any callback may be empty.
class IGameCenter : public virtual Support::Object {
public:
    [[nodiscard]] Support::Event<>& StateChangeEvent() { return m_stateChange; }
    [[nodiscard]] virtual bool IsConnected() const = 0;
    [[nodiscard]] virtual bool IsConnecting() const = 0;
    /// Null while nobody is signed in.
    [[nodiscard]] virtual const GameCenterUser* User() const = 0;
    [[nodiscard]] virtual const std::vector<GameCenterUser>& Friends() const = 0;

    virtual void Login(Base::ErrorDelegate callback) = 0;
    virtual void LoadPhoto(const std::string& playerId, std::uint32_t size, GameCenterPhotoDelegate callback) = 0;

private:
    Support::Event<> m_stateChange;
};

} // namespace Orvane::Social
