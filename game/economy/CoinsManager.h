#pragma once

#include "game/core/Forward.h"
#include "game/core/data/BaseConfig.h"
#include "game/core/data/HostObjectReference.h"
#include "game/core/tracking/TrackStrings.h"
#include "support/Event.h"

#include <functional>

namespace Orvane::ScriptEvents {
class IScriptEventProcessor;
}

namespace Vesk::Data::Piece {
class PieceTypeData;
}

namespace M3Core::Coins {

using PieceTypeReference = CachedHostObjectReference<Vesk::Data::Piece::PieceTypeData>;

/// What a won level and the pieces of its closing sequence pay.
class CoinsConfig : public GameData::Config::BaseConfig {
public:
    struct PieceCoinsValues {
        PieceTypeReference PieceType;
        int CoinsValue = 0;

        void Describe(Host::Fields& fields);
    };

    int CoinsEndLevel = 0;
    int DefaultPieceCoinsValue = 0;

    [[nodiscard]] int GetCoinsValueByPiece(const Vesk::Data::Piece::PieceTypeData* piece) const;

    void Describe(Host::Fields& fields) override;

private:
    std::vector<PieceCoinsValues> m_pieceCoinsValues;
};

/// The balance, and the coins collected in the level being played, which are paid when it is won.
class CoinsManager : public Support::Object {
public:
    CoinsManager(std::shared_ptr<Orvane::ScriptEvents::IScriptEventProcessor> eventProcessor,
                 std::shared_ptr<const Player::PlayerModel> player, Host::AssetPtr<CoinsConfig> config,
                 std::shared_ptr<GameResources::ResourcesManager> resources);

    /// The hub opens the store on it, and shows the HUD again when that closes.
    Support::Event<> StoreWanted;

    [[nodiscard]] int CoinsAmount() const;
    [[nodiscard]] bool HasEnoughCoins(int amount) const { return CoinsAmount() >= amount; }
    /// Pays and runs `actionSuccess`, or else opens the store; the purchase is then over.
    bool ConsumeCoins(int amount, const std::function<void()>& actionSuccess, const ChangeReason& reason);
    void AddCoins(int amount, const ChangeReason& reason);
    /// Hides the HUD's resources and asks for the store.
    void OpenStore() const;
    /// Shows or hides the HUD's resources.
    void EnableHUD(bool enabled) const;

    void CollectCoinsFromPiece(const Vesk::Data::Piece::PieceTypeData* pieceData);
    void CollectCoinsFromEndLevel();
    void CollectCoins(int amount);
    void RoundCollectedCoins();
    void ResetCollectedCoins() { m_coinsCollected = 0; }
    [[nodiscard]] int GetCollectedCoins() const { return m_coinsCollected; }
    void AddCollectedCoins();

private:
    std::shared_ptr<Orvane::ScriptEvents::IScriptEventProcessor> m_eventProcessor;
    std::shared_ptr<const Player::PlayerModel> m_player;
    Host::AssetPtr<CoinsConfig> m_config;
    std::shared_ptr<GameResources::ResourcesManager> m_resourcesManager;
    int m_coinsCollected = 0;
};

} // namespace M3Core::Coins
