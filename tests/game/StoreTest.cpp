/*
 * Plays the store as a player would, by pressing its buttons, and then checks the coins, boosters,
 * lives and texts that come of it. Each test starts from a loaded player with 500 coins.
 * LoadProducts tells the game's managers that the game was loaded, and a test that needs the store
 * before that point leaves it out or calls it late. Widgets are looked up only after some time or
 * frames have run, since popups and lists need them to appear. The last test builds a StoreManager
 * of its own over a billing store that it completes by hand.
 */
#include "framework/core/events/IAppEvents.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "framework/services/purchases/MockStores.h"
#include "game/core/data/GameDataLoader.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/store/StoreManager.h"
#include "game/store/StorePopup.h"
#include "host/assets/Fields.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

namespace M3Core {
namespace {

using namespace Orvane::Purchase;
using namespace Testing;

struct StoreTest : GameTest {
    StoreTest() { LoadPlayer(); }

    // Nothing is asked of the store directly: it hears the same event that the game raises once it
    // has loaded.
    static void LoadProducts() { Resolve<Orvane::AppEvents::IAppEvents>()->TriggerGameWasLoaded(); }

    void OpenStore() {
        Game().CoinsManager->OpenStore();
        RunSeconds(1);
    }

    void Press(std::string_view path) {
        ClickUI(*this, path);
        RunSeconds(1);
    }

    // The item ids in the order in which the store gives its big slots, so comparing them checks
    // the order as well.
    static std::vector<int> BigSlots() {
        std::vector<int> ids;
        for (const LayoutShopConfig& slot : Game().StoreManager->GetBigLayoutElements()) {
            ids.push_back(slot.ItemId);
        }
        return ids;
    }
};

TEST_F(StoreTest, BuyingABundleDeliversItAndLeavesTheStore) {
    LoadProducts();
    // The player has 500 coins, so 501 is one too many: the call is refused and opens the store by
    // itself, with no OpenStore here.
    EXPECT_FALSE(Game().CoinsManager->ConsumeCoins(501, {}, {}));
    RunSeconds(1);
    Screenshot("store");
    EXPECT_EQ(TextOf("bundle_harvest/Buy"), "$9.99");
    // The 120 minutes on the label are the 7200 seconds of endless lives checked below.
    EXPECT_EQ(TextOf("bundle_harvest/Lives"), "120" + Orvane::Utils::TimeUtils::Labels().MinLocalized);

    Press("bundle_harvest/Buy");
    Screenshot("store-bought");
    // 500 at the start and 4500 from the bundle.
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), 5000);
    EXPECT_EQ(Game().BoostersManager->GetBoosterAmount("Hammer"), 4);
    EXPECT_EQ(Game().BoostersManager->GetBoosterAmount("SwapMulticolor"), 7);
    EXPECT_TRUE(Game().BoostersManager->IsBoosterUnlocked("SwapMulticolor"));
    // The three seconds of tolerance cover the time that has run since the purchase, as Press
    // alone lets one second pass.
    EXPECT_NEAR(Game().BoostersManager->GetSemidurableRemainingTime("SwapMulticolor"), 3600, 3);
    EXPECT_NEAR(Game().LivesManager->CooldownInfiniteLives(), 7200, 3);

    // After a purchase that went through, closing its popup takes the store along; after a failed
    // one the store has to be closed separately.
    Press("StorePurchasePopup/Close");
    EXPECT_EQ(Popups().Count(), 0);

    // The save must be finished before the restart, or the new game would load a player without
    // the purchase.
    Game().GameDataLoader->SaveModelLocally();
    SettleSaves();
    RestartGame();
    // The constructor loaded the player only for the first game, so the restarted one needs it
    // again.
    LoadPlayer();
    EXPECT_EQ(Game().StoreManager->GetBoughtProducts().size(), 1u);
    OpenStore();
    EXPECT_FALSE(TryFindUI("bundle_starter"));
    EXPECT_EQ(TextOf("Balance/Amount"), "5,000");
}

TEST_F(StoreTest, AFailedPurchaseLeavesTheStoreOpen) {
    OpenStore();
    // With no LoadProducts the price can already be read, yet the purchase fails and the balance
    // stays at 500.
    EXPECT_EQ(TextOf("coins_500/Buy"), "$0.99");
    Press("coins_500/Buy");
    EXPECT_TRUE(TryFindUI("StorePurchasePopup/Cross"));
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), 500);
    Press("StorePurchasePopup/Close");
    Press("StorePopup/Close");
    EXPECT_EQ(Popups().Count(), 0);
}

// Prices are written as the player's language writes them, before the store has told its own and after.
TEST_F(StoreTest, PricesAreWrittenInThePlayersLanguage) {
    Resolve<Orvane::Locale::ILocalizationManager>()->SetCurrentLanguage("es");
    OpenStore();
    EXPECT_EQ(TextOf("coins_500/Buy"), "0,99\u00a0US$");
    Press("StorePopup/Close");
    LoadProducts();
    OpenStore();
    EXPECT_EQ(TextOf("bundle_harvest/Buy"), "9,99\u00a0US$");
    EXPECT_EQ(TextOf("coins_500/Buy"), "0,99\u00a0US$");
}

TEST_F(StoreTest, CoinsAreCountedAsThePlayersLanguageGroupsDigits) {
    const struct {
        const char* language;
        const char* balance;
        const char* pack;
    } looks[] = {{"en", "20,500", "38,000"}, {"es", "20.500", "38.000"}};
    // 500 + 20000 gives the 20500 that both languages write.
    Game().CoinsManager->AddCoins(20000, {});
    LoadProducts();
    for (const auto& [language, balance, pack] : looks) {
        Resolve<Orvane::Locale::ILocalizationManager>()->SetCurrentLanguage(language);
        OpenStore();
        Press("MoreOffers");
        // The largest pack is looked for only after the scroll and two frames, which bring its row
        // into the list.
        FindUI<StoreScrollView>("List").ScrollTo(99);
        RunFrames(2);
        EXPECT_EQ(TextOf("Balance/Amount"), balance) << language;
        // Only the end of the text is compared, whatever stands before the amount.
        EXPECT_THAT(TextOf("List/coins_38000/Coins"), testing::EndsWith(pack)) << language;
        Press("StorePopup/Close");
        // A store left open would spoil the next language's turn, so the test stops here.
        ASSERT_EQ(Popups().Count(), 0);
    }
}

TEST_F(StoreTest, TheFullListScrollsAndSells) {
    LoadProducts();
    OpenStore();
    Press("MoreOffers");
    Screenshot("store-list");
    EXPECT_TRUE(TryFindUI("List/bundle_starter"));
    FindUI<StoreScrollView>("List").ScrollTo(99);
    RunFrames(2);
    Screenshot("store-list-end");
    Press("List/coins_38000/Buy");
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), 38500);
}

TEST_F(StoreTest, TheBigSlotsFollowTheLastBundleBought) {
    LoadProducts();
    // The purchases add up on one player, so the order of the steps matters. The starter bundle
    // comes last and takes the slots from {4, 5} back to {2, 3}: the latest purchase decides, not
    // the furthest one reached.
    const std::pair<const char*, std::vector<int>> steps[] = {
        {"coins_500", {2, 3}}, {"bundle_picnic", {3, 4}}, {"bundle_royal", {4, 5}}, {"bundle_starter", {2, 3}}};
    for (const auto& [product, slots] : steps) {
        Game().StoreManager->Purchase(product);
        EXPECT_EQ(BigSlots(), slots) << product;
    }
}

TEST_F(StoreTest, ASparseCatalogueShowsWhatItCan) {
    // The entry "off" lacks _isEnabled and must stay out of the store, although it is a bundle
    // with the lowest id.
    Host::OverwriteFromFieldJson(*Game().GameDataLoader->GetGameConfig()->StoreListConfig, R"({"_storeConfigs": [
        {"_id": 11, "_storeId": "a", "_isEnabled": true},
        {"_id": 3, "_storeId": "b", "_isEnabled": true, "_isBundle": true},
        {"_id": 1, "_storeId": "off", "_isBundle": true},
        {"_id": 8, "_storeId": "c", "_isEnabled": true}, {"_id": 9, "_storeId": "d", "_isEnabled": true}]})");
    // The managers are built again over the changed list, and only then told that the game was
    // loaded.
    Game().InitManagers();
    LoadProducts();
    OpenStore();
    EXPECT_TRUE(TryFindUI("Big/b"));
    EXPECT_FALSE(TryFindUI("Big/off"));
    EXPECT_FALSE(TryFindUI("Big/b/Lives"));

    std::vector<std::size_t> sizes;
    for (const auto& row : StoreScrollView::MakeRows(Game().StoreManager->GetStoreItems())) {
        sizes.push_back(row.Items.size());
    }
    // 1 + 1 + 2 makes four items, which are the enabled ones.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1, 2}));

    Game().StoreManager->Purchase("a");
    // Two slots are usual, but this list has a single enabled bundle, so one slot is filled and
    // the other is left out.
    EXPECT_EQ(BigSlots(), std::vector{3});
}

TEST_F(StoreTest, AStoreBuiltAgainPaysOnce) {
    // The fixture's game already had a store, so this makes a second one. If both answered the
    // purchase, the balance would be 1500 and not 500 + 500.
    Game().InitManagers();
    LoadProducts();
    Game().StoreManager->Purchase("coins_500");
    RunFrames();
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), 1000);
}

/// Starts every purchase, and completes it only when the test says so.
struct SlowStore : EmptyGamePurchaseStore {
    // Reports the start and returns true with the purchase still open; the validation delegate is
    // not used.
    bool Purchase(const std::string& productId, ValidatePurchaseResponseDelegate) override {
        PurchaseUpdated().Raise(PurchaseState::PurchaseStarted, productId);
        return true;
    }
    // The product is fixed, so a test has to buy coins_500 for the answer to match its purchase.
    void Complete(PurchaseResponseType response) { m_purchaseCompleted({.ProductId = "coins_500"}, response); }
};

TEST_F(StoreTest, EveryOutcomeFreesTheScreenAndOnlyACompleteOnePays) {
    const auto billing = std::make_shared<SlowStore>();
    // This store has its own billing and model but shares the game's managers, so what it pays
    // shows in the game's balance.
    StoreManager store(billing, Game().GameDataLoader->GetGameConfig()->StoreListConfig,
                       std::make_shared<Store::StoreModel>(), Game().CoinsManager, Game().BoostersManager,
                       Game().LivesManager, Resolve<Orvane::AppEvents::IAppEvents>());
    std::vector<bool> results;
    const auto listener = store.OnPurchaseFinished.Subscribe([&](bool success) { results.push_back(success); });
    using enum PurchaseResponseType;
    // The coins are a running balance: the first two outcomes leave it at 500, and the complete
    // one adds 500.
    for (const auto& [response, coins] : {std::pair(Error, 500), {Duplicated, 500}, {Complete, 1000}}) {
        store.Purchase("coins_500");
        RunFrames();
        EXPECT_TRUE(TryFindUI("BlockPurchaseScreen"));
        billing->Complete(response);
        RunFrames();
        EXPECT_FALSE(TryFindUI("BlockPurchaseScreen"));
        EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins);
    }
    // A duplicated purchase is reported as a success even though it pays nothing.
    EXPECT_EQ(results, (std::vector{false, true, true}));
}

} // namespace
} // namespace M3Core
