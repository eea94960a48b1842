/*
 * Takes a purchase from the request to the delivery of the goods, and picks the offers and prices
 * that the store shows. A request goes to the billing store, whose state updates put up and take
 * down a blocking screen. Its completion callback credits the goods, records the grant in the
 * model and raises `OnPurchaseFinished`. The recorded purchases then change which offers are
 * chosen. The callbacks are registered in the constructor and are bound to this object, so
 * `Dispose` has to remove them before it goes away.
 */
#include "game/store/StoreManager.h"

#include "framework/core/dependency/Services.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "framework/services/purchases/IPurchaseStore.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/widgets/PopupCreationUtils.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace M3Core {

using namespace Orvane::Purchase;

namespace {

/// What the catalogue's prices are in, while no store has told otherwise.
constexpr std::string_view kCatalogueCurrency = "USD";

/// The language that the player reads, which is also the locale in which prices are written.
std::string PlayersLocale() {
    // A missing service and an empty language both end in "en".
    const auto localization = Orvane::Dependency::Services::Resolve<Orvane::Locale::ILocalizationManager>();
    const std::string language = localization ? localization->CurrentLanguage() : std::string();
    return language.empty() ? "en" : language;
}

} // namespace

StoreManager::StoreManager(std::shared_ptr<IGamePurchaseStore> store, std::shared_ptr<const StoreListConfig> config,
                           std::shared_ptr<Store::StoreModel> model, std::shared_ptr<Coins::CoinsManager> coins,
                           std::shared_ptr<BoostersManager> boosters, std::shared_ptr<Lives::LivesManager> lives,
                           std::shared_ptr<Orvane::AppEvents::IAppEvents> appEvents)
    : m_gamePurchaseStore(std::move(store)), m_storeConfig(std::move(config)), m_model(std::move(model)),
      m_coinsManager(std::move(coins)), m_boostersManager(std::move(boosters)), m_livesManager(std::move(lives)),
      m_appEvents(std::move(appEvents)) {
    // The model resolves its ids through this catalogue. Without it no purchase would be found,
    // and the first-purchase offers would never go away.
    m_model->SetConfig(m_storeConfig);
    if (m_gamePurchaseStore) {
        m_gamePurchaseStore->SetProductMockList(MakeMockProducts());
        m_gamePurchaseStore->RegisterPurchaseCompletedDelegate({this, &StoreManager::OnPurchaseCompleted});
        m_gamePurchaseStore->PurchaseUpdated().Add(this, &StoreManager::OnPurchaseUpdated);
        m_appEvents->GameWasLoaded().Add(1, this, &StoreManager::OnGameWasLoaded);
    }
}

void StoreManager::Dispose() {
    // Emptying the member makes a second call skip the removal, and makes a later `Purchase` fail
    // instead of reaching the store.
    if (const auto store = std::exchange(m_gamePurchaseStore, nullptr)) {
        store->UnregisterPurchaseCompletedDelegate({this, &StoreManager::OnPurchaseCompleted});
        store->PurchaseUpdated().Remove(this, &StoreManager::OnPurchaseUpdated);
        m_appEvents->GameWasLoaded().Remove(this, &StoreManager::OnGameWasLoaded);
    }
    RemoveBlockScreen();
}

void StoreManager::Purchase(const std::string& productId) {
    if (m_gamePurchaseStore) {
        m_gamePurchaseStore->Purchase(productId);
    } else {
        // Raises the event before `Purchase` returns, so a caller has to subscribe first.
        Finish(false);
    }
}

StoreItems StoreManager::GetStoreItems() const {
    StoreItems items = m_storeConfig->Items();
    if (m_model->HasDoneAnyPurchase()) {
        // `erase_if` calls its predicate like a plain function, which a bare member pointer does
        // not allow, hence `mem_fn`. The list is a copy, so the catalogue keeps its items.
        std::erase_if(items, std::mem_fn(&StoreItemConfig::RemoveAfterFirstIap));
    }
    return items;
}

// With bundles A to E and three slots, buying A last gives B, C, D. Buying D last would leave only
// E, so the start is pulled back to `end - 3` and the slots show C, D, E. When no bundle was
// bought, or the last one is filtered out, the slots start at A.
std::vector<LayoutShopConfig> StoreManager::GetBigLayoutElements() const {
    if (!m_model->HasDoneAnyPurchase()) {
        return m_storeConfig->LayoutBigElements;
    }
    StoreItems bundles = m_storeConfig->GetBundles();
    std::erase_if(bundles, [](const StoreItem& item) { return item->RemoveAfterFirstIap || !item->IsEnabled; });
    // Limited by the bundles that are left, so that the range below stays inside the vector.
    const auto count = std::min(std::ssize(m_storeConfig->LayoutBigElements), std::ssize(bundles));
    // Compares pointers, which works because both sides come from the same catalogue's shared
    // items.
    const auto last = std::ranges::find(bundles, m_model->GetLastBundleBought());
    const auto first = last == bundles.end() ? bundles.begin() : std::min(last + 1, bundles.end() - count);

    std::vector<LayoutShopConfig> slots;
    for (const StoreItem& item : std::span(first, first + count)) {
        // `IsShowMore` stays false, so these slots hold offers only, even where the configured
        // layout has the button.
        slots.push_back({.ItemId = item->Id, .Item = item});
    }
    return slots;
}

// Disabled items are searched too, so a receipt for an offer that was switched off still finds its
// goods.
StoreItem StoreManager::GetStoreItemByProductId(const std::string& productId) const {
    const auto item = std::ranges::find(m_storeConfig->Items(), productId, &StoreItemConfig::StoreId);
    return item != m_storeConfig->Items().end() ? *item : nullptr;
}

// The billing store's own text wins. The catalogue's price is used only for a product that the
// store does not list, and a product unknown to both gives an empty string.
std::string StoreManager::GetFormattedPriceByProductId(const std::string& productId) const {
    const auto products = m_gamePurchaseStore ? m_gamePurchaseStore->ProductList() : std::vector<Product>();
    if (const auto product = std::ranges::find(products, productId, &Product::Id); product != products.end()) {
        return product->FormattedPrice;
    }
    const StoreItem item = GetStoreItemByProductId(productId);
    return item ? Support::FormatCurrency(item->Price, kCatalogueCurrency, PlayersLocale()) : "";
}

std::vector<Product> StoreManager::MakeMockProducts() const {
    const std::string locale = PlayersLocale();
    std::vector<Product> products;
    for (const StoreItem& item : m_storeConfig->Items()) {
        products.push_back({item->StoreId, "LID_BUNDLE_ID_1", item->Price, std::string(kCatalogueCurrency),
                            Support::FormatCurrency(item->Price, kCatalogueCurrency, locale)});
    }
    return products;
}

// Subscribed only when there is a store, hence no null check.
void StoreManager::OnGameWasLoaded() {
    // The player's language is settled by now, and the mock store's prices are written in it.
    m_gamePurchaseStore->SetProductMockList(MakeMockProducts());
    // Only the enabled items are requested, while the mock list also holds the disabled ones.
    m_gamePurchaseStore->LoadProducts(m_storeConfig->ProductIds());
}

void StoreManager::OnPurchaseUpdated(PurchaseState state, const std::string&) {
    switch (state) {
    case PurchaseState::PurchaseStarted:
        // Clears a screen left from an earlier start, which would otherwise lose its only
        // reference here and stay up.
        RemoveBlockScreen();
        m_blockScreenPurchase = PopupCreationUtils::CreateBlockPurchase();
        break;
    // Raises no event: the result is reported by `OnPurchaseCompleted`.
    case PurchaseState::PurchaseConsumed: RemoveBlockScreen(); break;
    case PurchaseState::ValidateFailed:
    case PurchaseState::ValidateFailedMissingNetwork:
    case PurchaseState::PurchaseFailed:
    case PurchaseState::PurchaseCanceled:
    case PurchaseState::AlreadyBeingPurchased: Finish(false); break;
    // Nothing ends here, since the goods are delivered in the completion callback. Calling
    // `Finish` here would raise the event an extra time.
    case PurchaseState::ValidateSuccess:
    case PurchaseState::PurchaseFinished:
    case PurchaseState::RemovedTransaction: break;
    }
}

std::optional<PurchaseGameInfo> StoreManager::OnPurchaseCompleted(const Receipt& receipt,
                                                                  PurchaseResponseType response) {
    const StoreItem item = GetStoreItemByProductId(receipt.ProductId);
    if (item && response == PurchaseResponseType::Complete) {
        // Delivered before `Finish`, so a listener that refreshes on the event already sees the
        // purchase in the model.
        Deliver(*item);
    }
    // The screen is freed now, since the transaction is never consumed when the server does not confirm it.
    Finish(response != PurchaseResponseType::Error);
    return PurchaseGameInfo{};
}

// Gives the goods and fills in the record of them side by side, so a new sort of reward has to be
// added both here and to the grant.
void StoreManager::Deliver(const StoreItemConfig& item) {
    Store::PurchaseGrant grant = Store::PurchaseGrant::Of(item);
    if (item.CoinsReward > 0) {
        m_coinsManager->AddCoins(item.CoinsReward, {TrackStrings::kBuyCoins, TrackStrings::kShop});
    }
    const auto giveEach = [this, &grant](const std::vector<BoosterConfig>& boosters, int amount) {
        if (amount <= 0) {
            return;
        }
        for (const BoosterConfig& booster : boosters) {
            // The grant gets one entry for each booster, with the same amount that the manager is
            // given.
            grant.Boosters.push_back({booster.Id(), amount});
            m_boostersManager->AddBooster(booster.Id(), amount, {TrackStrings::kBuyBundle});
            m_boostersManager->UnlockBoosterByStore(booster.Id());
        }
    };
    giveEach(m_boostersManager->GetPreGameBoosters(), item.PreGameBoostersReward);
    giveEach(m_boostersManager->GetInGameBoosters(), item.InGameBoostersReward);
    if (item.SemiDurablesReward > 0) {
        for (const BoosterConfig* booster : m_boostersManager->GetSemidurableBoosters()) {
            // Multiplied as a double, so the product cannot overflow an int. 2 hours give 7200
            // seconds, the figure that the grant already holds from `GivenBy`.
            m_boostersManager->AddSemiDurableTime(booster->Id(), Support::Truncate(item.SemiDurablesReward * 3600.0));
            m_boostersManager->UnlockBoosterByStore(booster->Id());
        }
    }
    if (item.LivesReward > 0) {
        m_livesManager->AddInfiniteLives(std::int64_t{item.LivesReward} * 60);
    }
    // Comes last, because the boosters are added to the grant above and it is moved away here.
    m_model->MarkProductAsBought(std::move(grant));
}

void StoreManager::Finish(bool success) {
    // The screen goes first, so that whatever a listener opens is not met by it.
    RemoveBlockScreen();
    OnPurchaseFinished.Raise(success);
}

void StoreManager::RemoveBlockScreen() {
    // The reference is emptied in the same step, so a later call does not destroy the same screen
    // twice.
    Host::Destroy(std::exchange(m_blockScreenPurchase, {}).Get());
}

} // namespace M3Core
