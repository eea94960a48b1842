#include "framework/services/purchases/MockStores.h"

#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Purchase {
namespace {

using Attributes::AttrDic;
using testing::ElementsAre;
using testing::Pair;

/// Listens to a store as the game would.
struct Listener {
    std::vector<std::pair<PurchaseState, std::string>> updates;
    std::vector<LoadProductsState> loads;
    Support::Subscription onUpdate, onLoad;

    Listener(PurchaseUpdatedEvent& purchases, ProductsUpdatedEvent& products)
        : onUpdate(purchases.Subscribe(
              [this](PurchaseState state, const std::string& id) { updates.emplace_back(state, id); })),
          onLoad(products.Subscribe([this](LoadProductsState state, const Base::Error&) { loads.push_back(state); })) {}
};

class MockPurchaseStoreTest : public Testing::HostTest {
protected:
    MockPurchaseStoreTest() {
        store.SetProductMockList(
            {{"big", "", 4.99f, "EUR", ""}, {"small", "", 0.99f, "EUR", ""}, {"middle", "", 1.99f, "EUR", ""}});
        store.SetValidatePurchase(
            [this](const Receipt& receipt, const ValidatePurchaseResponseDelegate&) { receipts.push_back(receipt); });
    }

    MockPurchaseStore store;
    Listener listener{store.PurchaseUpdated, store.ProductsUpdated};
    std::vector<Receipt> receipts;
};

TEST_F(MockPurchaseStoreTest, ListsTheCheapestFirstAndOnlyWhatWasAskedFor) {
    store.LoadProducts({"big", "small", "middle"});
    std::vector<std::string> ids;
    const std::vector<Product> products = store.ProductList().value();
    for (const Product& product : products) {
        ids.push_back(product.Id);
    }
    EXPECT_THAT(ids, ElementsAre("small", "middle", "big"));

    store.LoadProducts({"gems"});
    EXPECT_FALSE(store.HasProductsLoaded());
    EXPECT_THAT(listener.loads, ElementsAre(LoadProductsState::Success, LoadProductsState::Success));
}

TEST_F(MockPurchaseStoreTest, EveryPurchaseGetsTheNextOrderAndSucceedsAtOnce) {
    EXPECT_FALSE(store.Purchase("small"));
    store.LoadProducts({"small", "big"});
    EXPECT_TRUE(store.Purchase("small"));
    EXPECT_TRUE(store.Purchase("big"));
    EXPECT_FALSE(store.Purchase("middle"));
    ASSERT_EQ(receipts.size(), 2u);
    EXPECT_EQ(receipts[0].OrderId, "1");
    EXPECT_EQ(receipts[1].OrderId, "2");
    EXPECT_EQ(receipts[1].Store, "MockPurchase");
    EXPECT_EQ(receipts[1].State, PurchaseState::PurchaseStarted);
    EXPECT_THAT(listener.updates,
                ElementsAre(Pair(PurchaseState::PurchaseFailed, "small"), Pair(PurchaseState::PurchaseStarted, "small"),
                            Pair(PurchaseState::PurchaseFinished, "small"),
                            Pair(PurchaseState::PurchaseConsumed, "small"), Pair(PurchaseState::PurchaseStarted, "big"),
                            Pair(PurchaseState::PurchaseFinished, "big"), Pair(PurchaseState::PurchaseConsumed, "big"),
                            Pair(PurchaseState::PurchaseFailed, "middle")));
    EXPECT_FALSE(store.IsPendingTransaction("big"));
}

TEST_F(MockPurchaseStoreTest, FailingTransactionsAreNeverValidated) {
    store.MakeTransationsFail = true;
    store.LoadProducts({"small"});
    EXPECT_TRUE(store.Purchase("small"));
    EXPECT_THAT(listener.updates, ElementsAre(Pair(PurchaseState::PurchaseStarted, "small"),
                                              Pair(PurchaseState::PurchaseFailed, "small")));
    EXPECT_TRUE(receipts.empty());
}

TEST_F(MockPurchaseStoreTest, AListenerCanEndThePurchaseThatHasJustStarted) {
    store.LoadProducts({"small"});
    const auto cancel = store.PurchaseUpdated.Subscribe([this](PurchaseState state, const std::string&) {
        if (state == PurchaseState::PurchaseStarted) {
            EXPECT_TRUE(store.IsPendingTransaction("small"));
            store.ForceFinishPendingTransactions();
        }
    });
    EXPECT_TRUE(store.Purchase("small"));
    EXPECT_TRUE(receipts.empty());
    EXPECT_EQ(listener.updates.back(), std::pair(PurchaseState::PurchaseCanceled, std::string("small")));
}

TEST(EmptyStores, SellNothing) {
    EmptyGamePurchaseStore store;
    Listener listener{store.PurchaseUpdated(), store.ProductsUpdated()};
    std::vector<PurchaseResponseType> hooked, finished;
    store.RegisterPurchaseCompletedDelegate(
        PurchaseCompletedDelegate([&](const Receipt& receipt, PurchaseResponseType response) {
            EXPECT_EQ(receipt.ProductId, "");
            hooked.push_back(response);
            return std::optional<PurchaseGameInfo>();
        }));
    EXPECT_FALSE(store.HasProductsLoaded());
    store.LoadProducts({"coins"});
    EXPECT_TRUE(store.HasProductsLoaded());
    EXPECT_TRUE(store.ProductList().empty());
    EXPECT_TRUE(store.Purchase("coins", [&](PurchaseResponseType outcome) { finished.push_back(outcome); }));
    // A failed purchase is no delivery, whatever the hook is told elsewhere.
    EXPECT_THAT(hooked, ElementsAre(PurchaseResponseType::Error));
    EXPECT_THAT(finished, ElementsAre(PurchaseResponseType::Error));
    EXPECT_THAT(listener.updates, ElementsAre(Pair(PurchaseState::PurchaseFailed, "coins")));

    std::vector<std::string> ready;
    store.RegisterProductReadyDelegate("coins",
                                       ProductReadyDelegate([&](const std::string& id) { ready.push_back(id); }));
    EXPECT_THAT(ready, ElementsAre("coins"));

    EmptyPurchaseStore platform;
    EXPECT_THROW(platform.LoadProducts({}), Support::NotSupportedException);
    EXPECT_THROW((void)platform.Purchase("coins"), Support::NotSupportedException);
    EXPECT_NO_THROW(platform.Setup({}));
}

TEST(PurchaseModel, ReceiptsKeepTheirFieldsThroughAttributes) {
    const Receipt partial = Receipt::FromAttr(AttrDic{{"OrderId", "1"}, {"ProductId", "coins"}});
    EXPECT_EQ(partial.State, PurchaseState::PurchaseStarted);
    EXPECT_EQ(partial.OriginalJson + partial.Store + partial.DataSignature, "");

    const Receipt full{"GPA.1", "coins", PurchaseState::PurchaseConsumed, "{}", "google_play", "sig"};
    const AttrDic written = full.ToAttr();
    EXPECT_EQ(written["PurchaseState"].GetAttrValueType(), Attributes::AttrValueType::INT);
    EXPECT_EQ(Receipt::FromAttr(written).ToString(), full.ToString());
    EXPECT_EQ(full.ToString(),
              "[Receipt details: Id = GPA.1, Product = coins, State = PurchaseConsumed, original = {}, "
              "store = google_play, dataSignature = sig]");
}

TEST(PurchaseModel, ABoolSettingIsAppliedOnlyWhenPresent) {
    std::vector<bool> set;
    const auto setter = [&](bool value) { set.push_back(value); };
    PlatformPuchaseSettings::SetBoolSetting({}, PlatformPuchaseSettings::AndroidUseDetailedLogKey, setter);
    PlatformPuchaseSettings::SetBoolSetting(AttrDic{{"AndroidUseDetailedLogKey", "false"}},
                                            PlatformPuchaseSettings::AndroidUseDetailedLogKey, setter);
    PlatformPuchaseSettings::SetBoolSetting(PlatformPuchaseSettings::GetDebugSettings(),
                                            PlatformPuchaseSettings::AndroidUseDetailedLogKey, setter);
    EXPECT_THAT(set, ElementsAre(false, true));
}

} // namespace
} // namespace Orvane::Purchase
