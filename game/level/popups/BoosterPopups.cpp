/*
 * Sells boosters for coins in two popups and reports the result of a store purchase in a third.
 * The selling popups take over the booster's data in Init and later hand the chosen offer to Buy,
 * which charges the coins and delivers through a callback; they show success only when it returns
 * true. PopupBuyBoosters and PopupStorePurchase share the notice of PurchaseNoticePopup, with its
 * texts and its tick or cross. Init has to run before a click, since the handlers read the offer
 * stored there.
 */
#include "game/level/popups/BoosterPopups.h"

#include "engine/level/boosters/BoosterTypeData.h"
#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/Clock.h"
#include "host/Console.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"
#include "support/Algorithms.h"

namespace M3Core {
namespace {

using GameResources::ResourcesManager;
using Orvane::Dependency::Services;

/// False, with the store open, when the coins are short.
bool Buy(const std::string& id, BoosterConfig::BuyOffer offer) {
    const auto game = Services::Resolve<GameManager>();
    // Refers to the id and the offer instead of copying them, so it may run only while Buy has not
    // returned.
    const auto deliver = [&] {
        game->BoostersManager->AddBooster(id, offer.quantity, {TrackStrings::kBuyBooster, TrackStrings::kBoosterPopup});
    };
    // The price covers the whole offer: 3 pieces at 900 cost 900 once, and the delivery adds all
    // 3.
    return game->CoinsManager->ConsumeCoins(offer.price, deliver,
                                            {TrackStrings::kBuyBooster, id, std::to_string(offer.quantity)});
}

void ShowIcon(Host::Image& image, const BoosterConfig& booster) {
    // A booster without a type leaves the image with the sprite it has.
    if (const BoosterKind kind = booster.Type()) {
        image.SetSprite(kind->SpriteUI());
    }
}

} // namespace

void PopupBuyInGameBooster::Init(const std::string& boosterId) {
    const BoosterConfig* found = Services::Resolve<GameManager>()->BoostersManager->GetBooster(boosterId);
    // An unknown id stops here, before m_booster is set, and the popup keeps the texts of its
    // template.
    if (found == nullptr) {
        Host::LogError(Support::Format("Booster of type {0} not found", boosterId));
        return;
    }
    const BoosterConfig& booster = *found;
    m_booster = booster;
    m_foodView->Init(ResourcesManager::kCoinsResource);
    m_boosterName->SetText(Translate(booster.NameKey));
    m_boosterDescription->SetText(Translate(booster.DescriptionKey));
    ShowIcon(*m_successImage, booster);
    // The template fixes the number of cells, the config the number of offers. With 3 cells and 2
    // offers the third cell is hidden; with 2 cells and 3 offers the third offer is not shown.
    for (std::size_t i = 0; i < m_offers.size(); ++i) {
        m_offers[i].cell->SetActive(i < booster.BuyOffers.size());
        if (i < booster.BuyOffers.size()) {
            ShowIcon(*m_offers[i].image, booster);
            m_offers[i].amount->SetText(Support::Format("x{0}", booster.BuyOffers[i].quantity));
            m_offers[i].price->SetText(FormatCount(booster.BuyOffers[i].price));
        }
    }
}

// The index comes with the message and counts from 0, in the order in which Init filled the cells.
void PopupBuyInGameBooster::OnBuyClicked(int offerIndex) {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    // Without a booster to sell, the template's cells offer nothing.
    if (offerIndex < 0 || offerIndex >= std::ssize(m_booster.BuyOffers)) {
        return;
    }
    const BoosterConfig::BuyOffer offer = m_booster.BuyOffers[offerIndex];
    // When the purchase fails, the popup stays on its offers and the player can choose again.
    if (Buy(m_booster.Id(), offer)) {
        m_successAmount->SetText(Support::Format("x{0}", offer.quantity));
        m_buyGroup->SetActive(false);
        m_successGroup->SetActive(true);
    }
}

void PopupBuyInGameBooster::OnCloseClicked() {
    Popup::OnClose();
    // Sets normal speed whatever the scale was before, so a game held still behind the popup runs
    // on.
    Host::GetClock().SetTimeScale(1);
}

void PopupBuyInGameBooster::OfferCell::Describe(Host::Fields& fields) {
    fields("cell", cell);
    fields("amount", amount);
    fields("price", price);
    fields("image", image);
}

void PopupBuyInGameBooster::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("boosterName", m_boosterName);
    fields("boosterDescription", m_boosterDescription);
    fields("offers", m_offers);
    fields("successImage", m_successImage);
    fields("successAmount", m_successAmount);
    fields("buyGroup", m_buyGroup);
    fields("successGroup", m_successGroup);
    fields("foodView", m_foodView);
}

void PopupBuyInGameBooster::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    messages("OnBuyClicked", this, &PopupBuyInGameBooster::OnBuyClicked);
}

// One flag picks both texts and both marks, so they cannot contradict each other.
void PurchaseNoticePopup::ShowNotice(bool success) {
    using namespace LocalizationKeys;
    m_header->SetText(Translate(success ? kSuccess : kFailed));
    m_description->SetText(Translate(success ? kPurchaseSuccessKey : kPurchaseFailedKey));
    m_tick->SetActive(success);
    m_cross->SetActive(!success);
}

void PurchaseNoticePopup::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("header", m_header);
    fields("description", m_description);
    fields("tick", m_tick);
    fields("cross", m_cross);
}

void PopupBuyBoosters::Init(const BoosterConfig& booster, std::function<void(const std::string&)> buyBoosterAction) {
    m_buyBoosterAction = std::move(buyBoosterAction);
    m_boosterId = booster.Id();
    // Only the first offer is sold here, unlike in PopupBuyInGameBooster, which shows one per
    // cell. The copy spares the click handler from going back to the config, and an empty list is
    // replaced by a default offer because front() on it would be undefined.
    m_buyOffer = booster.BuyOffers.empty() ? BoosterConfig::BuyOffer() : booster.BuyOffers.front();
    m_header->SetText(Translate(booster.NameKey));
    m_description->SetText(Translate(booster.DescriptionKey));
    m_boosterQuantity->SetText(Support::Format("x{0}", m_buyOffer.quantity));
    m_boosterPrice->SetText(FormatCount(m_buyOffer.price));
    ShowIcon(*m_boosterImg, booster);
    m_foodView->Init(ResourcesManager::kCoinsResource);
}

void PopupBuyBoosters::OnBoosterClicked() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    // An offer of less than one piece ends in the failure notice without asking for coins. Short
    // coins are a different case: Buy returns false, no notice appears, and the buy button stays
    // for another try.
    if (m_buyOffer.quantity < 1) {
        Finish(false);
    } else if (Buy(m_boosterId, m_buyOffer)) {
        OnBuyBooster();
    }
}

// Reached only after Buy has succeeded. The action is optional, and it runs before the notice is
// shown.
void PopupBuyBoosters::OnBuyBooster() {
    if (m_buyBoosterAction) {
        m_buyBoosterAction(m_boosterId);
    }
    Finish(true);
}

// Success and failure both swap the buy button for the one to continue, so a shown result ends the
// selling.
void PopupBuyBoosters::Finish(bool success) {
    ShowNotice(success);
    m_buyButton->SetActive(false);
    m_continueButton->SetActive(true);
}

void PopupBuyBoosters::Describe(Host::Fields& fields) {
    PurchaseNoticePopup::Describe(fields);
    fields("boosterImg", m_boosterImg);
    fields("boosterQuantity", m_boosterQuantity);
    fields("boosterPrice", m_boosterPrice);
    fields("buyButton", m_buyButton);
    fields("continueButton", m_continueButton);
    fields("foodView", m_foodView);
}

void PopupBuyBoosters::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    messages("OnBoosterClicked", this, &PopupBuyBoosters::OnBoosterClicked);
}

void PopupStorePurchase::Init(bool success) {
    // Kept for OnClose, which runs later and has no other way to know the result.
    m_success = success;
    ShowNotice(success);
}

void PopupStorePurchase::OnClose() {
    if (m_success) {
        // Raised before the base class closes the popup, and only for a success; a failed purchase
        // just closes.
        OnClosePurchaseSuccessfuly.Raise();
    }
    Popup::OnClose();
}

} // namespace M3Core
