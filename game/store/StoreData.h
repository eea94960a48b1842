#pragma once

#include "framework/services/purchases/PurchaseModel.h"
#include "game/core/Forward.h"
#include "game/core/data/BaseConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace M3Core {

/// One offer of the catalogue: a coin pack, or a bundle that is shown with its contents.
struct StoreItemConfig {
    int Id = 0;
    /// The product at the billing service.
    std::string StoreId;
    /// The key of its name.
    std::string StoreName;
    bool IsBundle = false, IsMostPopular = false, IsBestValue = false;
    /// Shown when the billing service has no such product.
    float Price = 0;
    /// A picture in "Packs/".
    std::string Image;
    int CoinsReward = 0;
    /// Of every booster of that sort.
    int PreGameBoostersReward = 0, InGameBoostersReward = 0;
    /// Hours of unlimited use of every semi-durable booster.
    int SemiDurablesReward = 0;
    /// Minutes of infinite lives.
    int LivesReward = 0;
    bool IsEnabled = false;
    bool RemoveAfterFirstIap = false;

    void Describe(Host::Fields& fields);
};

using StoreItem = std::shared_ptr<const StoreItemConfig>;
using StoreItems = std::vector<StoreItem>;

/// One slot of the store's first page.
struct LayoutShopConfig {
    int ItemId = 0;
    /// It holds the button that opens the full list.
    bool IsShowMore = false;
    /// Null when the catalogue has no such item.
    StoreItem Item;

    void Describe(Host::Fields& fields);
};

/// The catalogue, and the slots of the first page.
class StoreListConfig : public GameData::Config::BaseConfig, public Orvane::Purchase::IStoreProductSource {
public:
    std::vector<LayoutShopConfig> LayoutBigElements, LayoutSmallElements;

    /// In the order of display.
    [[nodiscard]] const StoreItems& Items() const { return m_items; }
    [[nodiscard]] StoreItem FindItem(int id) const;
    [[nodiscard]] StoreItems GetBundles() const;
    /// Of the enabled items.
    [[nodiscard]] std::vector<std::string> ProductIds() const override;

    void Describe(Host::Fields& fields) override;
    void OnLoaded() override;

private:
    std::vector<StoreItemConfig> m_storeConfigs;
    /// Shared copies, which stay valid for a view when the server replaces the section.
    StoreItems m_items;
};

} // namespace M3Core

namespace Store {

/// Boosters of one kind that a purchase gave.
struct BoosterGrant {
    std::string BoosterId;
    int Amount = 0;

    void Describe(Host::Fields& fields);
};

/// What one purchase gave, as the catalogue had it then: the seconds of the periods that it started or extended, and
/// the coins and boosters.
struct PurchaseGrant {
    static constexpr char kPurchaseIdKey[] = "_purchaseId";

    int Id = 0;
    std::int64_t InfiniteLives = 0;
    /// To each semi-durable booster.
    std::int64_t Semidurables = 0;
    /// Tells the purchase from every other, on every device and in every run, so that a merge of documents can tell
    /// whether the other holds it. Empty for a purchase recorded before it was kept, and then also the coins and the
    /// boosters are not known.
    std::string PurchaseId;
    int Coins = 0;
    std::vector<BoosterGrant> Boosters;
    /// A server has counted what it gave: the backend took a document that holds it, or it came in the record of a
    /// server's document. No later merge gives it again, whatever the record it meets.
    bool CarriedToServer = false;

    /// Of the catalogue's item, with a new purchase id; the boosters are for the caller to add.
    [[nodiscard]] static PurchaseGrant Of(const M3Core::StoreItemConfig& item);
    /// What the catalogue's item gives, without a purchase id: for counting, where no purchase is made.
    [[nodiscard]] static PurchaseGrant GivenBy(const M3Core::StoreItemConfig& item);
    void Describe(Host::Fields& fields);
};

/// The document's part that remembers what was bought.
struct StoreModel {
    static constexpr char kGrantsKey[] = "_productsBoughtGrants";

    /// In the order of purchase, with repeats.
    std::vector<int> ProductsBoughtIds;
    /// What the latest purchases gave, in the same order. Purchases made before it was kept come first in
    /// `ProductsBoughtIds` and have no entry here.
    std::vector<PurchaseGrant> ProductsBoughtGrants;

    void SetConfig(std::shared_ptr<const M3Core::StoreListConfig> config) { m_config = std::move(config); }
    /// Those that the catalogue still has.
    [[nodiscard]] M3Core::StoreItems GetBoughtProducts() const;
    [[nodiscard]] bool HasDoneAnyPurchase() const { return !GetBoughtProducts().empty(); }
    [[nodiscard]] M3Core::StoreItem GetLastBundleBought() const;
    void MarkProductAsBought(PurchaseGrant grant);
    void ResetProductsBought();
    /// How far past now the game can have put the end of a period of that grant, in seconds: all that the purchases
    /// gave, added up, and never less than the longest single grant of the catalogue, which a reward may give too. A
    /// purchase is counted as it was recorded; one made before that was kept is looked up in the catalogue, and counts
    /// as its longest grant when the catalogue no longer has it.
    [[nodiscard]] std::int64_t LongestPeriod(const M3Core::StoreListConfig& catalogue, Grant grant) const;

    void Describe(Host::Fields& fields);

private:
    std::shared_ptr<const M3Core::StoreListConfig> m_config;
};

} // namespace Store
