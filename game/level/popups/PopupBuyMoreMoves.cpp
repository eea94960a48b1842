#include "game/level/popups/PopupBuyMoreMoves.h"

#include "engine/level/boosters/BoosterTypeData.h"
#include "engine/level/boosters/BoostersManager.h"
#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/core/data/GameModel.h"
#include "game/core/tracking/TrackManager.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/scene/LevelController.h"
#include "game/widgets/Sounds.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/input/Input.h"
#include "host/scene/Messages.h"
#include "host/ui/Canvas.h"

namespace M3Core {

using Orvane::Dependency::Services;

void HUDExtraMoveItem::Init(const Host::AssetPtr<Host::Sprite>& sprite, int amount) {
    m_itemSprite->SetSprite(sprite);
    m_itemAmount->Owner().SetActive(amount > 1);
    m_itemAmount->SetText("x" + std::to_string(amount));
}

void HUDExtraMoveItem::Describe(Host::Fields& fields) {
    fields("itemSprite", m_itemSprite);
    fields("itemAmount", m_itemAmount);
}

void PopupBuyMoreMoves::Init(const ExtraMoveConfig& offer) {
    m_extraMoveConfig = offer;
    m_foodView->Init(GameResources::ResourcesManager::kCoinsResource);
    m_priceText->SetText(std::to_string(offer.Price));
    m_movesText->SetText("+" + std::to_string(offer.Moves));
    SetupExtraItems();
    SetupGoals(false);
    if (!Services::Resolve<GameManager>()->LivesManager->HadInfiniteLives()) {
        SetupLifeIndicator(false);
    }
}

void PopupBuyMoreMoves::SetupExtraItems() {
    const auto game = Services::Resolve<GameManager>();
    const BoostersManager& inventory = *game->BoostersManager;
    m_crossSeparator->SetActive(!m_extraMoveConfig.Boosters.empty());
    for (const ExtraMoveConfig::BoosterAmount& entry : m_extraMoveConfig.Boosters) {
        BoosterAmount gift{entry.Booster.Get(), entry.Amount};
        const BoosterConfig* config = gift.booster ? inventory.GetBooster(gift.booster->Name()) : nullptr;
        if (config == nullptr) {
            continue;
        }
        if (gift.booster->InGame() && game->LevelManager->CurrentLevelIndex < config->UnlockLevel && !inventory.IsBoosterUnlocked(config->Id())) {
            gift = {BoostersManager::GetRandomSpawnBooster(), 1};
        }
        if (gift.booster) {
            Host::Instantiate(*m_extraItemTemplate, m_extraItemsParent.Get()).Init(gift.booster->SpriteUI(), gift.amount);
            m_extraBoosterList.push_back(std::move(gift));
        }
    }
}

void PopupBuyMoreMoves::OnBuyMoreMovements() {
    const auto game = Services::Resolve<GameManager>();
    game->CoinsManager->ConsumeCoins(m_extraMoveConfig.Price, [this] { OnBuySuccess(); },
                                     {"BuyMoves", std::to_string(game->PlayerModel->Level), std::to_string(m_extraMoveConfig.Moves)});
}

void PopupBuyMoreMoves::OnBuySuccess() {
    const auto game = Services::Resolve<GameManager>();
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    Vesk::Data::Boosters::BoosterTypeList toActivate;
    for (const auto& [booster, amount] : m_extraBoosterList) {
        if (booster->InGame()) {
            game->BoostersManager->AddBooster(booster->Name(), amount, {TrackStrings::kBuyBooster, TrackStrings::kBoosterPopup});
        } else {
            toActivate.insert(toActivate.end(), std::max(amount, 0), booster);
        }
    }
    game->MainLevelController->AddMoves(m_extraMoveConfig.Moves);
    game->MainLevelController->Level().GetBoostersManager()->InitializeActivatedBoosters(toActivate);
    LeaveImmediately();
}

void PopupBuyMoreMoves::SetMinimized(bool minimized) {
    m_minimized = minimized;
    m_canvas->alpha = minimized ? 0 : 1;
    m_canvas->blocksRaycasts = !minimized;
}

void PopupBuyMoreMoves::Update() {
    if (m_minimized && Host::GetInput().WasPointerPressed()) {
        SetMinimized(false);
    }
}

void PopupBuyMoreMoves::Describe(Host::Fields& fields) {
    StakesPopup::Describe(fields);
    fields("canvas", m_canvas);
    fields("priceText", m_priceText);
    fields("movesText", m_movesText);
    fields("crossSeparator", m_crossSeparator);
    fields("extraItemTemplate", m_extraItemTemplate);
    fields("extraItemsParent", m_extraItemsParent);
    fields("foodView", m_foodView);
}

void PopupBuyMoreMoves::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    messages("OnBuyMoreMovements", this, &PopupBuyMoreMoves::OnBuyMoreMovements);
    messages("OnMinimize", this, &PopupBuyMoreMoves::OnMinimize);
}

} // namespace M3Core
