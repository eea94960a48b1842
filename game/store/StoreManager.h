/*
 * Declares the class between the store's views and the billing service: views ask it for offers
 * and prices, start a purchase by product id and learn of its end from an event. The catalogue is
 * read-only here, while the purchase model, coins, boosters and lives are changed by a delivery.
 * Subscribe before calling `Purchase`, since the event can be raised inside that call, and call
 * `Dispose` before letting the object go.
 */
#pragma once

#include "game/core/Forward.h"
#include "game/store/StoreData.h"
#include "host/scene/SceneObject.h"
#include "support/Event.h"

namespace Orvane::AppEvents {
class IAppEvents;
}

namespace Orvane::Purchase {
class IGamePurchaseStore;
}

namespace M3Core {

/// Chooses the offers, sells them through the billing service and delivers the goods.
class StoreManager : public Support::IDisposable {
public:
    /// Without a `store`, every purchase fails.
    StoreManager(std::shared_ptr<Orvane::Purchase::IGamePurchaseStore> store,
                 std::shared_ptr<const StoreListConfig> config, std::shared_ptr<Store::StoreModel> model,
                 std::shared_ptr<Coins::CoinsManager> coins, std::shared_ptr<BoostersManager> boosters,
                 std::shared_ptr<Lives::LivesManager> lives, std::shared_ptr<Orvane::AppEvents::IAppEvents> appEvents);

    // Carries no product id, so a listener cannot tell from it which purchase ended.
    Support::Event<bool /*success*/> OnPurchaseFinished;

    // Takes the item's `StoreId`, not its numeric `Id`.
    void Purchase(const std::string& productId);

    /// The catalogue, less the first-purchase offers once anything was bought.
    [[nodiscard]] StoreItems GetStoreItems() const;
    /// As configured until anything was bought; then the bundles that follow the last one bought.
    [[nodiscard]] std::vector<LayoutShopConfig> GetBigLayoutElements() const;
    // A reference into the catalogue. Unlike the big slots, these do not change after a purchase.
    [[nodiscard]] const std::vector<LayoutShopConfig>& GetSmallLayoutElements() const {
        return m_storeConfig->LayoutSmallElements;
    }
    [[nodiscard]] StoreItem GetStoreItemByProductId(const std::string& productId) const;
    [[nodiscard]] StoreItem GetItemById(int id) const { return m_storeConfig->FindItem(id); }
    [[nodiscard]] std::string GetFormattedPriceByProductId(const std::string& productId) const;
    [[nodiscard]] StoreItems GetBoughtProducts() const { return m_model->GetBoughtProducts(); }

    void Dispose() override;

private:
    [[nodiscard]] std::vector<Orvane::Purchase::Product> MakeMockProducts() const;
    void OnGameWasLoaded();
    void OnPurchaseUpdated(Orvane::Purchase::PurchaseState state, const std::string& productId);
    std::optional<Orvane::Purchase::PurchaseGameInfo>
    OnPurchaseCompleted(const Orvane::Purchase::Receipt& receipt, Orvane::Purchase::PurchaseResponseType response);
    void Deliver(const StoreItemConfig& item);
    void Finish(bool success);
    void RemoveBlockScreen();

    // Null when none was given and after `Dispose`.
    std::shared_ptr<Orvane::Purchase::IGamePurchaseStore> m_gamePurchaseStore;
    std::shared_ptr<const StoreListConfig> m_storeConfig;
    std::shared_ptr<Store::StoreModel> m_model;
    std::shared_ptr<Coins::CoinsManager> m_coinsManager;
    std::shared_ptr<BoostersManager> m_boostersManager;
    std::shared_ptr<Lives::LivesManager> m_livesManager;
    std::shared_ptr<Orvane::AppEvents::IAppEvents> m_appEvents;
    // Empty while no purchase blocks the screen.
    Host::Ref<Host::SceneObject> m_blockScreenPurchase;
};

} // namespace M3Core
