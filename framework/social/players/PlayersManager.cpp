/*
 * Fetches player profiles and rankings from the social server and turns the replies into objects.
 * Each load method sends a call with keyword arguments; its reply handler passes on an error with
 * null, or parses the "result" dictionary and passes the object. Profiles go straight to the
 * social manager's player factory, while rankings go through the PlayersDataFactory, which borrows
 * that same player factory.
 */
#include "framework/social/players/PlayersManager.h"

#include "framework/social/players/SocialCalls.h"

namespace Orvane::Social {

using Attributes::AttrDic;

// The position is a zero-based index. Among 3 players, 1 makes the local player second, while 3 or
// -1 puts it last; PlayerPosition keeps the number given in each case.
void PlayersRanking::InsertLocalPlayerInRanking(std::shared_ptr<SocialPlayer> localPlayer, int position) {
    PlayerPosition = position;
    // Copied before the pointer is moved below, so LocalPlayer and the list share one object.
    LocalPlayer = localPlayer;
    if (position >= 0 && position < Count()) {
        m_players.insert(m_players.begin() + position, std::move(localPlayer));
    } else {
        m_players.push_back(std::move(localPlayer));
    }
}

std::shared_ptr<PlayersRanking> PlayersDataFactory::CreateRankingData(const AttrDic& dic) {
    auto ranking = CreateCustomRanking();
    ParseRankingData(*ranking, dic);
    // Runs last, so a derived factory finds the players and the local player already in place.
    ParseCustomRanking(*ranking, dic);
    return ranking;
}

void PlayersDataFactory::ParseRankingData(PlayersRanking& ranking, const AttrDic& dic) const {
    for (const auto& [key, player] : dic["ranking"].AsDic()) {
        ranking.Add(PlayerFactory->CreateSocialPlayer(player.AsDic()));
    }
    // Has to follow the loop, since the insertion compares the rank with Count(): with my_rank 1
    // and an empty list, the local player would be appended and end up first. Both keys are
    // needed, or no local player is placed.
    if (dic.ContainsKey("me") && dic.ContainsKey("my_rank")) {
        ranking.InsertLocalPlayerInRanking(PlayerFactory->CreateSocialPlayer(dic["me"].AsDic()),
                                           dic["my_rank"].ToInt());
    }
}

PlayersManager::PlayersManager(std::shared_ptr<Connection::IConnectionManager> connection,
                               std::shared_ptr<ISocialManager> socialManager)
    : m_connection(std::move(connection)), m_socialManager(std::move(socialManager)) {}

void PlayersManager::SetFactory(std::shared_ptr<PlayersDataFactory> factory) {
    m_factory = std::move(factory);
    if (m_factory) {
        // A borrowed pointer into the social manager: the factory must not parse players after
        // that manager is gone.
        m_factory->PlayerFactory = &m_socialManager->PlayerFactory();
    }
}

std::shared_ptr<WAMP::CallRequest>
PlayersManager::LoadUserInfo(const std::string& userId, std::optional<AttrDic> extraData, PlayerCallback callback) {
    AttrDic kwargs{{"player_id", userId}};
    if (extraData) {
        kwargs.Set("extra_data", *extraData);
    }
    return m_connection->Call(
        "alliance.member.info", Attributes::AttrList{}, kwargs,
        Support::Weakly(this, [this, callback = std::move(callback)](const Base::Error& error, const auto&,
                                                                     const WAMP::OptionalDic& reply) {
            if (error.HasError()) {
                Notify(callback, error, nullptr);
                return;
            }
            Notify(callback, error, m_socialManager->PlayerFactory().CreateSocialPlayer(Result(reply)));
        }));
}

// Needs a factory given through SetFactory, and a local player with basic data, whose Uid goes
// into the request.
std::shared_ptr<WAMP::CallRequest> PlayersManager::LoadPlayersRanking(std::optional<AttrDic> extraData,
                                                                      RankingCallback callback) {
    AttrDic kwargs{{"user_id", m_socialManager->LocalPlayer()->Uid()}};
    if (extraData) {
        kwargs.Set("extra_data", *extraData);
    }
    return m_connection->Call(
        "players.ranking", Attributes::AttrList{}, kwargs,
        Support::Weakly(this, [this, callback = std::move(callback)](const Base::Error& error, const auto&,
                                                                     const WAMP::OptionalDic& reply) {
            if (error.HasError()) {
                Notify(callback, error, nullptr);
                return;
            }
            Notify(callback, error, m_factory->CreateRankingData(Result(reply)));
        }));
}

} // namespace Orvane::Social
