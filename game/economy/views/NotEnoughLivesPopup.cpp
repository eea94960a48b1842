/*
 * Fills the popup that offers a refill of lives for coins and carries out the purchase. Labels and
 * button are derived afresh from the lives manager on each update, so the popup keeps no copy of
 * the lives and needs no event to stay current.
 */
#include "game/economy/views/NotEnoughLivesPopup.h"

#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/Texts.h"
#include "game/widgets/TimeFormatUtils.h"
#include "host/assets/Fields.h"
#include "host/scene/Messages.h"

namespace M3Core {

using Orvane::Dependency::Services;

void NotEnoughLivesPopup::Init() {
    Popups().Push(*this);
    // Fills the labels at once rather than leaving the template's texts until the first update.
    Refresh();
}

void NotEnoughLivesPopup::BuyLives() {
    const auto game = Services::Resolve<GameManager>();
    const ChangeReason reason{TrackStrings::kBuyLifes, TrackStrings::kLivesPopup};
    // Payment comes first: lives are refilled and the popup closes only if the coins were
    // consumed. Otherwise it stays open with nothing changed here.
    if (game->CoinsManager->ConsumeCoins(game->LivesManager->LivesPrice(), {}, reason)) {
        game->LivesManager->RecoverAllLives(reason);
        OnClose();
    }
}

void NotEnoughLivesPopup::Refresh() {
    const Lives::LivesManager& lives = *Services::Resolve<GameManager>()->LivesManager;
    const bool infinite = lives.HasInfiniteLives();
    m_priceLives->SetText(FormatCount(lives.LivesPrice()));
    m_containerInfiniteLives->SetActive(infinite);
    m_currentLives->Owner().SetActive(!infinite);
    m_currentLives->SetText(std::to_string(lives.LivesAmount()));
    // A refill is on offer only while it would add something, so the button goes away with
    // infinite or full lives.
    m_buyButton->SetActive(!infinite && !lives.HasMaxLives());
    const std::string wait = TimeFormatUtils::DigitalFormatTime(static_cast<double>(lives.CooldownNextLife()));
    m_nextLifeCooldown->SetText(lives.HasMaxLives() ? Translate(LocalizationKeys::kHUDFullLivesKey)
                                                    : Translate(LocalizationKeys::kNextLifeInKey, wait));
}

void NotEnoughLivesPopup::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("priceLives", m_priceLives);
    fields("currentLives", m_currentLives);
    fields("nextLifeCooldown", m_nextLifeCooldown);
    fields("containerInfiniteLives", m_containerInfiniteLives);
    fields("buyButton", m_buyButton);
}

void NotEnoughLivesPopup::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    messages("BuyLives", this, &NotEnoughLivesPopup::BuyLives);
}

} // namespace M3Core
