#pragma once

#include "framework/social/players/SocialPlayer.h"
#include "support/Event.h"

namespace Orvane::Social {

/// The local player's identity, as the game supplies it.
class IPlayerData : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::string Id() const = 0;
    [[nodiscard]] virtual std::string Name() const = 0;
    [[nodiscard]] virtual int Level() const = 0;
};

/// The root of the social features: the one player factory, and the local player.
class ISocialManager : public virtual Support::Object {
public:
    Support::Event<const Attributes::AttrDic&> OnLocalPlayerLoaded;

    [[nodiscard]] virtual SocialPlayerFactory& PlayerFactory() = 0;
    /// Null until it is set.
    [[nodiscard]] virtual std::shared_ptr<SocialPlayer> LocalPlayer() const = 0;
    /// `basicData`, when given, replaces what the dictionary says of the player's identity.
    virtual void SetLocalPlayerData(const Attributes::AttrDic& data, const IPlayerData* basicData = nullptr) = 0;
};

class SocialManager : public ISocialManager {
public:
    SocialPlayerFactory& PlayerFactory() override { return m_playerFactory; }
    std::shared_ptr<SocialPlayer> LocalPlayer() const override { return m_localPlayer; }
    void SetLocalPlayerData(const Attributes::AttrDic& data, const IPlayerData* basicData = nullptr) override;

private:
    SocialPlayerFactory m_playerFactory;
    std::shared_ptr<SocialPlayer> m_localPlayer;
};

} // namespace Orvane::Social
