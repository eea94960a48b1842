/*
 * Describes the store's catalogue and the player's purchase history as named document fields, and
 * answers lookups over both. After a load, the plain catalogue records are turned into shared
 * read-only items and the layout slots are bound to them, so lookups find nothing until that step
 * has run. On the purchase side, a grant is built from an item, completed by the caller and
 * appended to a history of two lists, where the grants match the tail of the ids. Bought items and
 * the longest possible period are worked out from that history on each call.
 */
#include "game/store/StoreData.h"

#include "framework/core/utils/RandomUtils.h"
#include "game/economy/BoosterModels.h"
#include "host/assets/Fields.h"

#include <ranges>

namespace M3Core {

void StoreItemConfig::Describe(Host::Fields& fields) {
    fields("_id", Id);
    fields("_storeId", StoreId);
    fields("_storeName", StoreName);
    fields("_isBundle", IsBundle);
    fields("_isMostPopular", IsMostPopular);
    fields("_isBestValue", IsBestValue);
    fields("_price", Price);
    fields("_image", Image);
    fields("_coinsReward", CoinsReward);
    fields("_preGameBoostersReward", PreGameBoostersReward);
    fields("_inGameBoostersReward", InGameBoostersReward);
    fields("_semiDurablesReward", SemiDurablesReward);
    fields("_livesReward", LivesReward);
    fields("_isEnabled", IsEnabled);
    fields("_removeAfterFirstIap", RemoveAfterFirstIap);
}

void LayoutShopConfig::Describe(Host::Fields& fields) {
    fields("_itemId", ItemId);
    fields("_isShowMore", IsShowMore);
}

// A linear search, so the first of two items with the same id wins. The result shares ownership
// with the catalogue.
StoreItem StoreListConfig::FindItem(int id) const {
    const auto item = std::ranges::find(m_items, id, &StoreItemConfig::Id);
    return item != m_items.end() ? *item : nullptr;
}

StoreItems StoreListConfig::GetBundles() const {
    StoreItems bundles;
    std::ranges::copy_if(m_items, std::back_inserter(bundles), &StoreItemConfig::IsBundle);
    return bundles;
}

std::vector<std::string> StoreListConfig::ProductIds() const {
    std::vector<std::string> ids;
    for (const StoreItem& item : m_items) {
        if (item->IsEnabled) {
            ids.push_back(item->StoreId);
        }
    }
    return ids;
}

void StoreListConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_layoutBigElements", LayoutBigElements);
    fields("_layoutSmallElements", LayoutSmallElements);
    fields("_storeConfigs", m_storeConfigs);
}

// Starts from an empty list, so a second load replaces the items instead of adding to them. The
// slots are bound last because `FindItem` searches the list that is filled just before.
void StoreListConfig::OnLoaded() {
    m_items.clear();
    for (const StoreItemConfig& item : m_storeConfigs) {
        m_items.push_back(std::make_shared<StoreItemConfig>(item));
    }
    // Pointers, so that the loop binds the members themselves and not copies of them.
    for (auto* layout : {&LayoutBigElements, &LayoutSmallElements}) {
        for (LayoutShopConfig& slot : *layout) {
            slot.Item = FindItem(slot.ItemId);
        }
    }
}

} // namespace M3Core

namespace Store {

void BoosterGrant::Describe(Host::Fields& fields) {
    fields(M3Core::Boosters::BoosterModel::kIdKey, BoosterId);
    fields(M3Core::Boosters::BoosterModel::kAmountKey, Amount);
}

PurchaseGrant PurchaseGrant::Of(const M3Core::StoreItemConfig& item) {
    PurchaseGrant grant = GivenBy(item);
    grant.PurchaseId = Orvane::Utils::RandomUtils::GetUuid("N");
    return grant;
}

// Widens to 64 bits before multiplying, so a large reward cannot overflow an int: 30 minutes of
// lives become 1800 seconds, 2 hours become 7200. A negative period passes through here, and
// `LongestPeriod` clamps it.
PurchaseGrant PurchaseGrant::GivenBy(const M3Core::StoreItemConfig& item) {
    return {.Id = item.Id,
            .InfiniteLives = std::int64_t{item.LivesReward} * 60,
            .Semidurables = std::int64_t{item.SemiDurablesReward} * 3600,
            .Coins = std::max(item.CoinsReward, 0)};
}

void PurchaseGrant::Describe(Host::Fields& fields) {
    fields("_id", Id);
    fields("_infiniteLivesSeconds", InfiniteLives);
    fields("_semidurablesSeconds", Semidurables);
    fields(kPurchaseIdKey, PurchaseId);
    fields("_coins", Coins);
    fields("_boosters", Boosters);
    fields("_carriedToServer", CarriedToServer);
}

// Both lists grow by one here, which keeps the grants aligned with the end of the ids.
void StoreModel::MarkProductAsBought(PurchaseGrant grant) {
    ProductsBoughtIds.push_back(grant.Id);
    ProductsBoughtGrants.push_back(std::move(grant));
}

void StoreModel::ResetProductsBought() {
    ProductsBoughtIds.clear();
    ProductsBoughtGrants.clear();
}

// `grant` is a pointer to the member to add up. With ids 5, 7, 9 and one recorded grant of 1800,
// ids 5 and 7 are looked up. If 5 gives 1800, 7 is gone and the longest is 3600, the total is 1800
// + 3600 + 1800 = 7200.
std::int64_t StoreModel::LongestPeriod(const M3Core::StoreListConfig& catalogue, Grant grant) const {
    // Far beyond any real period, and far enough from the limits that a time plus it cannot overflow.
    static constexpr std::int64_t kLimit = std::int64_t{1} << 60;
    const auto bounded = [](std::int64_t seconds) { return std::clamp<std::int64_t>(seconds, 0, kLimit); };
    std::int64_t longest = 0;
    for (const M3Core::StoreItem& item : catalogue.Items()) {
        longest = std::max(longest, bounded(PurchaseGrant::GivenBy(*item).*grant));
    }
    // The minimum keeps the unsigned subtraction from wrapping when there are more grants than
    // ids.
    const std::size_t unrecorded =
        ProductsBoughtIds.size() - std::min(ProductsBoughtIds.size(), ProductsBoughtGrants.size());
    std::int64_t total = 0;
    for (const int id : ProductsBoughtIds | std::views::take(unrecorded)) {
        const M3Core::StoreItem item = catalogue.FindItem(id);
        // Both terms are at most `kLimit`, so their sum fits in 64 bits before it is cut back.
        total = std::min(kLimit, total + (item ? bounded(PurchaseGrant::GivenBy(*item).*grant) : longest));
    }
    for (const PurchaseGrant& recorded : ProductsBoughtGrants) {
        total = std::min(kLimit, total + bounded(recorded.*grant));
    }
    return std::max(longest, total);
}

// Repeats are kept. Without a catalogue the result is empty, and `HasDoneAnyPurchase` is then
// false whatever the ids hold.
M3Core::StoreItems StoreModel::GetBoughtProducts() const {
    M3Core::StoreItems bought;
    for (const int id : ProductsBoughtIds) {
        if (auto item = m_config ? m_config->FindItem(id) : nullptr) {
            bought.push_back(std::move(item));
        }
    }
    return bought;
}

M3Core::StoreItem StoreModel::GetLastBundleBought() const {
    const M3Core::StoreItems bought = GetBoughtProducts();
    const auto last = std::ranges::find_if(bought.rbegin(), bought.rend(), &M3Core::StoreItemConfig::IsBundle);
    return last != bought.rend() ? *last : nullptr;
}

void StoreModel::Describe(Host::Fields& fields) {
    fields("_productsBoughtIds", ProductsBoughtIds);
    fields(kGrantsKey, ProductsBoughtGrants);
}

} // namespace Store
