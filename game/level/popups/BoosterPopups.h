#pragma once

#include "game/economy/BoosterModels.h"
#include "game/economy/views/ResourceViews.h"
#include "game/widgets/Popup.h"

namespace M3Core {

/// Sells an in-level booster in several quantities, while the level is stopped.
class PopupBuyInGameBooster : public Popup {
public:
    /// Game time is stopped while it shows. A booster that the inventory does not sell leaves it as it is, to be
    /// closed.
    void Init(const std::string& boosterId);

    void OnBuyClicked(int offerIndex);
    /// Starts game time again.
    void OnCloseClicked();
    void OnClose() override { OnCloseClicked(); }

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    struct OfferCell {
        Host::Ref<Host::SceneObject> cell;
        Host::Ref<Host::Text> amount, price;
        Host::Ref<Host::Image> image;

        void Describe(Host::Fields& fields);
    };

    Host::Ref<Host::Text> m_boosterName, m_boosterDescription, m_successAmount;
    std::vector<OfferCell> m_offers;
    Host::Ref<Host::Image> m_successImage;
    Host::Ref<Host::SceneObject> m_buyGroup, m_successGroup;
    Host::Ref<PlayerResourceView> m_foodView;
    BoosterConfig m_booster;
};

/// A popup that ends in a tick or a cross.
class PurchaseNoticePopup : public Popup {
public:
    void Describe(Host::Fields& fields) override;

protected:
    void ShowNotice(bool success);

    Host::Ref<Host::Text> m_header, m_description;

private:
    Host::Ref<Host::SceneObject> m_tick, m_cross;
};

/// Sells a pre-level booster's first offer.
class PopupBuyBoosters : public PurchaseNoticePopup {
public:
    /// `buyBoosterAction` is given the id of the booster bought.
    void Init(const BoosterConfig& booster, std::function<void(const std::string&)> buyBoosterAction);

    void OnBoosterClicked();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    void OnBuyBooster();
    void Finish(bool success);

    Host::Ref<Host::Image> m_boosterImg;
    Host::Ref<Host::Text> m_boosterQuantity, m_boosterPrice;
    Host::Ref<Host::SceneObject> m_buyButton, m_continueButton;
    Host::Ref<PlayerResourceView> m_foodView;
    std::string m_boosterId;
    BoosterConfig::BuyOffer m_buyOffer;
    std::function<void(const std::string&)> m_buyBoosterAction;
};

/// Tells how a purchase in the store ended.
class PopupStorePurchase : public PurchaseNoticePopup {
public:
    void Init(bool success);

    /// Raised when the notice of a success has been closed.
    Support::Event<> OnClosePurchaseSuccessfuly;

    void OnClose() override;

private:
    bool m_success = false;
};

} // namespace M3Core
