/*
 * Charges and pays the player's coins through ResourcesManager, and keeps a separate total of the
 * coins collected in a level. The collecting methods touch only that total; AddCollectedCoins pays
 * it into the balance. ResetCollectedCoins must run before the next level collects, because paying
 * does not clear the total. When coins are short, ConsumeCoins hides the HUD and asks for the
 * store through StoreWanted.
 */
#include "game/economy/CoinsManager.h"

#include "engine/data/PieceTypeData.h"
#include "framework/core/scripting/IScriptEventProcessor.h"
#include "game/economy/ResourcesManager.h"
#include "game/economy/views/ResourceViews.h"
#include "host/assets/Fields.h"
#include "support/Numbers.h"

namespace M3Core::Coins {

using GameResources::ResourcesManager;
using GameResources::SaturatingAdd;

void CoinsConfig::PieceCoinsValues::Describe(Host::Fields& fields) {
    fields("PieceType", PieceType);
    fields("CoinsValue", CoinsValue);
}

int CoinsConfig::GetCoinsValueByPiece(const Vesk::Data::Piece::PieceTypeData* piece) const {
    for (const PieceCoinsValues& entry : m_pieceCoinsValues) {
        // Compares addresses, so the piece must be the same loaded object that the reference
        // resolves to. The first match wins, and unlisted pieces pay the default.
        if (entry.PieceType.Get().get() == piece) {
            return entry.CoinsValue;
        }
    }
    return DefaultPieceCoinsValue;
}

void CoinsConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_coinsEndLevel", CoinsEndLevel);
    fields("_defaultPieceCoinsValue", DefaultPieceCoinsValue);
    fields("_pieceCoinsValues", m_pieceCoinsValues);
}

// The event processor may be null, and the HUD is then left alone. The other three are used
// without a check and must be given.
CoinsManager::CoinsManager(std::shared_ptr<Orvane::ScriptEvents::IScriptEventProcessor> eventProcessor,
                           std::shared_ptr<const Player::PlayerModel> player, Host::AssetPtr<CoinsConfig> config,
                           std::shared_ptr<ResourcesManager> resources)
    : m_eventProcessor(std::move(eventProcessor)), m_player(std::move(player)), m_config(std::move(config)),
      m_resourcesManager(std::move(resources)) {}

int CoinsManager::CoinsAmount() const {
    return m_resourcesManager->GetResourceAmount(ResourcesManager::kCoinsResource);
}

bool CoinsManager::ConsumeCoins(int amount, const std::function<void()>& actionSuccess, const ChangeReason& reason) {
    if (!HasEnoughCoins(amount)) {
        OpenStore();
        return false;
    }
    // The coins leave before the action runs, so an action that reads the balance sees what
    // remains. A balance equal to the price is enough and leaves 0.
    m_resourcesManager->RemoveResource(ResourcesManager::kCoinsResource, amount, reason);
    if (actionSuccess) {
        actionSuccess();
    }
    return true;
}

void CoinsManager::AddCoins(int amount, const ChangeReason& reason) {
    m_resourcesManager->AddResource(ResourcesManager::kCoinsResource, amount, reason);
}

void CoinsManager::OpenStore() const {
    // Hidden before the event, so a listener that shows the HUD again while handling it has the
    // last word.
    EnableHUD(false);
    StoreWanted.Raise();
}

void CoinsManager::EnableHUD(bool enabled) const {
    if (m_eventProcessor) {
        m_eventProcessor->Process(HUDPlayerResources::kHandlerName,
                                  Orvane::Attributes::AttrDic{{HUDPlayerResources::kParameterHUDBarEnabled, enabled}});
    }
}

void CoinsManager::CollectCoinsFromPiece(const Vesk::Data::Piece::PieceTypeData* pieceData) {
    // The sum stops at the ends of an int instead of wrapping. With a default of 1 and a listed
    // piece worth 5, two unlisted pieces and that one add 7.
    m_coinsCollected = SaturatingAdd(m_coinsCollected, m_config->GetCoinsValueByPiece(pieceData));
}

void CoinsManager::CollectCoinsFromEndLevel() {
    m_coinsCollected = SaturatingAdd(m_coinsCollected, m_config->CoinsEndLevel);
}

void CoinsManager::CollectCoins(int amount) {
    m_coinsCollected = SaturatingAdd(m_coinsCollected, amount);
}

void CoinsManager::RoundCollectedCoins() {
    m_coinsCollected = Support::CeilToInt(static_cast<float>(m_coinsCollected));
}

// The total stays readable through GetCollectedCoins after paying, but a second call without a
// reset pays it again.
void CoinsManager::AddCollectedCoins() {
    AddCoins(m_coinsCollected, GameResources::LevelReason(TrackStrings::kLevelReward, *m_player));
}

} // namespace M3Core::Coins
