#pragma once

#include "framework/social/connection/IConnectionManager.h"
#include "framework/social/players/SocialManager.h"

namespace Orvane::Social {

/// A ranking of players, with the local player placed at its own rank.
class PlayersRanking {
public:
    virtual ~PlayersRanking() = default;

    /// -1 until the local player is placed.
    int PlayerPosition = -1;
    /// The local player as the ranking describes it, or null.
    std::shared_ptr<SocialPlayer> LocalPlayer;

    void Add(std::shared_ptr<SocialPlayer> player) { m_players.push_back(std::move(player)); }
    /// A position past the end, or below 0, appends.
    void InsertLocalPlayerInRanking(std::shared_ptr<SocialPlayer> localPlayer, int position);

    [[nodiscard]] int Count() const { return static_cast<int>(m_players.size()); }
    [[nodiscard]] const std::vector<std::shared_ptr<SocialPlayer>>& Players() const { return m_players; }
    auto begin() const { return m_players.begin(); }
    auto end() const { return m_players.end(); }

private:
    std::vector<std::shared_ptr<SocialPlayer>> m_players;
};

/// Reads the replies about players. A game derives from it to rank its own way or read further keys.
class PlayersDataFactory : public virtual Support::Object {
public:
    /// The social manager's, once the players manager has this factory.
    SocialPlayerFactory* PlayerFactory = nullptr;

    [[nodiscard]] virtual std::shared_ptr<PlayersRanking> CreateCustomRanking() {
        return std::make_shared<PlayersRanking>();
    }
    virtual void ParseCustomRanking(PlayersRanking&, const Attributes::AttrDic&) {}

    [[nodiscard]] std::shared_ptr<PlayersRanking> CreateRankingData(const Attributes::AttrDic& dic);

private:
    void ParseRankingData(PlayersRanking& ranking, const Attributes::AttrDic& dic) const;
};

/// Asks the social server for one player's profile and for the players' ranking.
class PlayersManager : public virtual Support::Object {
public:
    using PlayerCallback = std::function<void(const Base::Error&, std::shared_ptr<SocialPlayer>)>;
    using RankingCallback = std::function<void(const Base::Error&, std::shared_ptr<PlayersRanking>)>;

    PlayersManager(std::shared_ptr<Connection::IConnectionManager> connection,
                   std::shared_ptr<ISocialManager> socialManager);

    [[nodiscard]] const std::shared_ptr<PlayersDataFactory>& Factory() const { return m_factory; }
    /// Gives the data factory the social manager's player factory.
    void SetFactory(std::shared_ptr<PlayersDataFactory> factory);

    std::shared_ptr<WAMP::CallRequest>
    LoadUserInfo(const std::string& userId, std::optional<Attributes::AttrDic> extraData, PlayerCallback callback);
    /// Needs the local player.
    std::shared_ptr<WAMP::CallRequest> LoadPlayersRanking(std::optional<Attributes::AttrDic> extraData,
                                                          RankingCallback callback);

private:
    std::shared_ptr<Connection::IConnectionManager> m_connection;
    std::shared_ptr<ISocialManager> m_socialManager;
    std::shared_ptr<PlayersDataFactory> m_factory;
};

} // namespace Orvane::Social
