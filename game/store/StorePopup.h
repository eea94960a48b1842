#pragma once

#include "game/store/StoreScrollView.h"
#include "game/widgets/Popup.h"

namespace M3Core {

/// The store: a first page of chosen offers, and the list of all of them.
class StorePopup : public Popup {
public:
    enum class State { ShowStaticLayout, ShowDynamicLayout };

    /// Pushes itself over the popups.
    void Init(const GameManager& game);

    /// Raised when the player leaves, in whichever way.
    Support::Event<> OnCloseStorePopup;

    void OnClose() override;
    void CloseImmediatePopup();
    void ShowDynamicBundles();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    void RefreshContent();
    void ShowSlots(const std::vector<LayoutShopConfig>& slots, const Host::SceneObject& cellTemplate,
                   Host::SceneObject& container);
    void OnShowMoreItemsClicked();
    [[nodiscard]] PurchaseHandler Buyer();
    void OnPurchasedDone(bool success);

    Host::Ref<Host::SceneObject> m_containerStaticBundles, m_containerDynamicBundles;
    Host::Ref<Host::SceneObject> m_smallBundleTemplate, m_bigBundleTemplate, m_moreOffersTemplate;
    Host::Ref<Host::SceneObject> m_containerBigBundles, m_containerSmallBundles;
    Host::Ref<StoreScrollView> m_storeScrollView;
    Host::Ref<PlayerResourceView> m_foodView;
    Host::Ref<const GameManager> m_gameManager;
    State m_state = State::ShowStaticLayout;
};

} // namespace M3Core
