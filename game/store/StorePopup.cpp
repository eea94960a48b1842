/*
 * Shows the store as a popup with two layouts, a first page of big and small slots and a scrolling
 * list, of which the state makes one visible. A refresh rebuilds the visible layout from the
 * current offers. The cells' handlers subscribe to the end of a purchase and then start it; when
 * the event arrives, the popup unsubscribes, refreshes and opens a notice. `Init` has to run
 * first, since refreshing and buying both use the game manager that it stores.
 */
#include "game/store/StorePopup.h"

#include "game/core/GameManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/popups/BoosterPopups.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/store/StoreManager.h"
#include "game/widgets/Sounds.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"

namespace M3Core {

void StorePopup::Init(const GameManager& game) {
    Popups().Push(*this);
    m_gameManager = game;
    m_storeScrollView->InitData(game);
    m_storeScrollView->OnPurchasePressed = Buyer();
    m_foodView->Init(GameResources::ResourcesManager::kCoinsResource);
    RefreshContent();
}

void StorePopup::OnClose() {
    OnCloseStorePopup.Raise();
    Popup::OnClose();
}

// Raises the event itself, so that listeners also hear of a close that takes this shorter way.
void StorePopup::CloseImmediatePopup() {
    OnCloseStorePopup.Raise();
    LeaveImmediately();
}

void StorePopup::ShowDynamicBundles() {
    m_state = State::ShowDynamicLayout;
    RefreshContent();
}

void StorePopup::RefreshContent() {
    m_containerStaticBundles->SetActive(m_state == State::ShowStaticLayout);
    m_containerDynamicBundles->SetActive(m_state == State::ShowDynamicLayout);
    // The static containers are hidden in this state, so their cells are left as they were.
    if (m_state == State::ShowDynamicLayout) {
        m_storeScrollView->RefreshScrollView();
        return;
    }
    const StoreManager& store = *m_gameManager->StoreManager;
    ShowSlots(store.GetBigLayoutElements(), *m_bigBundleTemplate, *m_containerBigBundles);
    ShowSlots(store.GetSmallLayoutElements(), *m_smallBundleTemplate, *m_containerSmallBundles);
}

void StorePopup::ShowSlots(const std::vector<LayoutShopConfig>& slots, const Host::SceneObject& cellTemplate,
                           Host::SceneObject& container) {
    // Old cells are removed first, or each refresh would add a second set.
    DestroyCells(container);
    for (const LayoutShopConfig& slot : slots) {
        // The button wins over any item that the slot names.
        if (slot.IsShowMore) {
            Host::Instantiate(*m_moreOffersTemplate, &container.GetTransform());
        } else if (slot.Item && slot.Item->IsEnabled) {
            StoreItemCell::Create(cellTemplate, container.GetTransform(), *slot.Item, *m_gameManager, Buyer());
        }
    }
}

void StorePopup::OnShowMoreItemsClicked() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    ShowDynamicBundles();
}

PurchaseHandler StorePopup::Buyer() {
    return Support::Weakly(this, [this](const std::string& productId) {
        // Subscribed before the purchase starts, because without a billing store `Purchase` raises
        // the event before it returns.
        m_gameManager->StoreManager->OnPurchaseFinished.Add(this, &StorePopup::OnPurchasedDone);
        m_gameManager->StoreManager->Purchase(productId);
    });
}

void StorePopup::OnPurchasedDone(bool success) {
    // Undoes the subscription made by the handler. If it stayed, the next purchase would be
    // answered twice.
    m_gameManager->StoreManager->OnPurchaseFinished.Remove(this, &StorePopup::OnPurchasedDone);
    // The purchase may have changed the offers: first-purchase items drop out and the big slots
    // move on to other bundles.
    RefreshContent();
    PopupStorePurchase& notice = Match3PopupUtils::CreateStorePurchase(Popups());
    notice.Init(success);
    // Closing the notice through this event closes the store as well.
    notice.OnClosePurchaseSuccessfuly.Add(this, &StorePopup::CloseImmediatePopup);
}

void StorePopup::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("containerStaticBundles", m_containerStaticBundles);
    fields("containerDynamicBundles", m_containerDynamicBundles);
    fields("smallBundleTemplate", m_smallBundleTemplate);
    fields("bigBundleTemplate", m_bigBundleTemplate);
    fields("moreOffersTemplate", m_moreOffersTemplate);
    fields("containerBigBundles", m_containerBigBundles);
    fields("containerSmallBundles", m_containerSmallBundles);
    fields("storeScrollView", m_storeScrollView);
    fields("foodView", m_foodView);
}

void StorePopup::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    messages("OnShowMoreItemsClicked", this, &StorePopup::OnShowMoreItemsClicked);
}

} // namespace M3Core
