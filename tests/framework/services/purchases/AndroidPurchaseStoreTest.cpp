#include "framework/services/purchases/AndroidPurchaseStore.h"

#include "support/Text.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/host/FakeBridge.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvane::Purchase {
namespace {

using testing::ElementsAre;
using testing::Pair;

/// The store on a phone whose billing class the test plays.
class AndroidPurchaseStoreTest : public Testing::FrameworkTest {
protected:
    AndroidPurchaseStoreTest() {
        store = std::make_shared<AndroidPurchaseStore>();
        onLoad = store->ProductsUpdated.Subscribe(
            [this](LoadProductsState state, const Base::Error& error) { loads.emplace_back(state, error.Msg()); });
        onUpdate = store->PurchaseUpdated.Subscribe(
            [this](PurchaseState state, const std::string& product) { updates.emplace_back(state, product); });
    }

    /// A report of the billing class, made on its own thread and seen on the main one after a frame.
    /// Single quotes stand for double ones.
    void Report(const std::string& method, const std::string& argument = {}) {
        const std::size_t seen = updates.size() + loads.size();
        std::thread([&] {
            bridge.proxies.at(AndroidStoreBinding::ListenerInterface)
                ->Call(method, {Support::ReplaceAll(argument, "'", "\"")});
        }).join();
        EXPECT_EQ(updates.size() + loads.size(), seen) << "reported before it reached the main thread";
        RunFrames(1);
    }

    void LoadTwoProducts() {
        Report("onBillingSupported");
        store->LoadProducts({"coins_small", "coins_big"});
        Report("onQueryInventorySucceeded", "[{'sku': 'coins_small', 'price': '0,99 €', 'title': 'Small',"
                                            " 'currencyCode': 'EUR', 'priceValue': '990000'},"
                                            " {'sku': 'coins_big', 'price': '4,99 €', 'priceValue': '4990000'}]");
        loads.clear();
    }

    [[nodiscard]] std::vector<Host::BridgeArguments> Calls(const std::string& method) const {
        return billing.CallsOf(method);
    }

    /// After the app events, which would be Android's otherwise.
    Testing::FakeBridge& bridge = (Events(), Testing::FakeBridge::Install());
    Testing::FakeBridgeObject& billing = bridge[AndroidStoreBinding::ClassName];
    std::shared_ptr<AndroidPurchaseStore> store;
    std::vector<std::pair<LoadProductsState, std::string>> loads;
    std::vector<std::pair<PurchaseState, std::string>> updates;
    Support::Subscription onLoad, onUpdate;
};

TEST_F(AndroidPurchaseStoreTest, ProductsLoadOnlyOnceBillingIsSupported) {
    EXPECT_THAT(Calls("Init"), ElementsAre(ElementsAre(false, testing::_)));
    store->LoadProducts({"a"});
    Report("onBillingNotSupported", "no billing here");
    store->LoadProducts({"a"});
    EXPECT_THAT(loads, ElementsAre(Pair(LoadProductsState::Error, "Purchase plugin is not ready"),
                                   Pair(LoadProductsState::Error, "Purchase plugin is not ready")));
    EXPECT_TRUE(Calls("RequestProductData").empty());

    LoadTwoProducts();
    EXPECT_THAT(Calls("RequestProductData"), ElementsAre(ElementsAre("coins_small,coins_big")));
    ASSERT_TRUE(store->HasProductsLoaded());
    const Product small = store->ProductList()->at(0);
    EXPECT_EQ(small.ToString(), "[Product details: Id = coins_small, Locale = Small, Price = 0.99, Currency = EUR, "
                                "FormattedPrice = 0,99 €]");
    EXPECT_FLOAT_EQ(store->ProductList()->at(1).Price, 4.99f);

    Report("onQueryInventoryFailed", "offline");
    EXPECT_THAT(loads, ElementsAre(Pair(LoadProductsState::Error, "offline")));
}

TEST_F(AndroidPurchaseStoreTest, AProductWithoutAPriceEndsTheListWithAnError) {
    Report("onBillingSupported");
    for (const char* list : {"[{'sku': 'a', 'priceValue': '10000'}, {'sku': 'b'}, {'sku': 'c', 'priceValue': '1'}]",
                             "[{'sku': 'a', 'priceValue': '10000'}, {'sku': 'b', 'priceValue': 'much'}]"}) {
        Report("onQueryInventorySucceeded", list);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].first, LoadProductsState::Error);
        EXPECT_THAT(loads[0].second, testing::HasSubstr("b"));
        ASSERT_EQ(store->ProductList()->size(), 1u);
        EXPECT_EQ(store->ProductList()->at(0).Id, "a");
        loads.clear();
    }
}

TEST_F(AndroidPurchaseStoreTest, MalformedListsGiveEmptyListsAndMalformedReportsFailThePurchase) {
    Report("onBillingSupported");
    for (const char* list : {"{'sku': 'a', 'priceValue': '1'}", "", "[1, 'x', [", "[[{'sku': 'a'}], 7]", "null"}) {
        Report("onQueryInventorySucceeded", list);
        EXPECT_THAT(loads, ElementsAre(Pair(LoadProductsState::Success, ""))) << list;
        EXPECT_FALSE(store->HasProductsLoaded());
        loads.clear();
    }

    LoadTwoProducts();
    store->SetValidatePurchase([](const Receipt&, const ValidatePurchaseResponseDelegate&) {
        ADD_FAILURE() << "validated a malformed report";
    });
    ASSERT_TRUE(store->Purchase("coins_big"));
    for (const char* report : {"[]", "'text'", "", "12"}) {
        Report("onPurchaseSucceeded", report);
        Report("onConsumePurchaseSucceeded", report);
    }
    EXPECT_EQ(std::ranges::count(updates, std::pair(PurchaseState::PurchaseFailed, std::string("coins_big"))), 8);
    EXPECT_TRUE(Calls("FinishPendingTransaction").empty());
}

TEST_F(AndroidPurchaseStoreTest, OnlyAListedProductCanBeBought) {
    EXPECT_FALSE(store->Purchase("coins_small"));
    LoadTwoProducts();
    EXPECT_FALSE(store->Purchase("gems"));
    EXPECT_TRUE(Calls("PurchaseProduct").empty());
    EXPECT_TRUE(store->Purchase("coins_small"));
    EXPECT_THAT(Calls("PurchaseProduct"), ElementsAre(ElementsAre("coins_small")));
    EXPECT_THAT(updates, ElementsAre(Pair(PurchaseState::PurchaseFailed, "coins_small"),
                                     Pair(PurchaseState::PurchaseFailed, "gems"),
                                     Pair(PurchaseState::PurchaseStarted, "coins_small")));
}

TEST_F(AndroidPurchaseStoreTest, FailuresAreReportedForTheProductLastAskedFor) {
    LoadTwoProducts();
    store->Purchase("coins_big");
    updates.clear();
    Report("onPurchaseCancelled", "the player said coins_small");
    Report("onPurchaseFailed", "declined");
    Report("onConsumePurchaseFailed", "busy");
    EXPECT_THAT(updates, ElementsAre(Pair(PurchaseState::PurchaseCanceled, "coins_big"),
                                     Pair(PurchaseState::PurchaseFailed, "coins_big"),
                                     Pair(PurchaseState::PurchaseFailed, "coins_big")));
}

TEST_F(AndroidPurchaseStoreTest, OnlyAnAcceptedReceiptFinishesTheTransaction) {
    LoadTwoProducts();
    std::vector<Receipt> receipts;
    std::vector<ValidatePurchaseResponseDelegate> answers;
    store->SetValidatePurchase([&](const Receipt& receipt, ValidatePurchaseResponseDelegate answer) {
        receipts.push_back(receipt);
        answers.push_back(std::move(answer));
    });
    EXPECT_THROW(store->SetValidatePurchase([](auto&, auto) {}), Support::InvalidOperationException);

    store->Purchase("coins_small");
    const std::string transaction = "{'orderId': 'GPA.1', 'packageName': 'games.orchardtales', 'sku': 'coins_small',"
                                    " 'purchaseTime': 1700000000000, 'token': 't', 'originalJson': '{\\'x\\': 1}',"
                                    " 'signature': 'sig'}";
    Report("onPurchaseSucceeded", transaction);
    Report("onPurchaseSucceeded", transaction);
    ASSERT_EQ(receipts.size(), 2u);
    EXPECT_EQ(receipts[0].ToString(), "[Receipt details: Id = GPA.1, Product = coins_small, State = ValidateSuccess, "
                                      "original = {\"x\": 1}, store = google_play, dataSignature = sig]");

    answers[0](PurchaseResponseType::Error);
    EXPECT_TRUE(Calls("FinishPendingTransaction").empty());
    answers[1](PurchaseResponseType::Duplicated);
    EXPECT_THAT(Calls("FinishPendingTransaction"), ElementsAre(ElementsAre("coins_small")));
    Report("onConsumePurchaseSucceeded", transaction);
    EXPECT_THAT(updates, ElementsAre(Pair(PurchaseState::PurchaseStarted, "coins_small"),
                                     Pair(PurchaseState::PurchaseFinished, "coins_small"),
                                     Pair(PurchaseState::PurchaseConsumed, "coins_small")));
}

TEST_F(AndroidPurchaseStoreTest, WithoutAHookOrOnceDisposedNothingIsFinished) {
    LoadTwoProducts();
    store->Purchase("coins_small");
    Report("onPurchaseSucceeded", "{'orderId': 'GPA.1', 'sku': 'coins_small'}");
    ValidatePurchaseResponseDelegate answer;
    store->SetValidatePurchase([&](const Receipt&, ValidatePurchaseResponseDelegate given) { answer = given; });
    Report("onPurchaseSucceeded", "{'orderId': 'GPA.1', 'sku': 'coins_small'}");
    store->Dispose();
    Report("onConsumePurchaseSucceeded", "{'sku': 'coins_small'}");
    EXPECT_EQ(updates.size(), 1u);

    store.reset();
    answer(PurchaseResponseType::Complete);
    EXPECT_TRUE(Calls("FinishPendingTransaction").empty());
}

TEST_F(AndroidPurchaseStoreTest, SettingsTurnOnDetailedLogsOnlyWhenNamed) {
    store->Setup({});
    store->Setup(PlatformPuchaseSettings::GetDebugSettings());
    store->ForceFinishPendingTransactions();
    EXPECT_THAT(Calls("EnableHighDetailLogs"), ElementsAre(ElementsAre(true)));
    EXPECT_EQ(Calls("ForceFinishPendingTransactions").size(), 1u);
}

TEST(AndroidPurchaseStore, IsRefusedElsewhere) {
    Testing::HostSession session;
    EXPECT_THROW(AndroidPurchaseStore(), Support::NotSupportedException);
}

TEST(AndroidStoreRecords, ReadWhatIsThereAndLeaveTheRestAbsent) {
    const auto product = AndroidStoreAttrUtils::ProductFromJson(R"({"sku": "a", "priceValue": "990000"})");
    ASSERT_TRUE(product);
    EXPECT_EQ(product->PriceValue, "0.99");
    EXPECT_FALSE(product->Title.has_value());
    EXPECT_EQ(product->ToString(),
              "[AndroidStoreProduct: SKU = a, title = , price = , description = , priceValue=0.99, currency=]");

    const auto transaction = AndroidStoreAttrUtils::TransactionFromJson(R"({"sku": "a", "purchaseTime": {"t": 1}})");
    ASSERT_TRUE(transaction);
    EXPECT_EQ(transaction->PurchaseTime, 0);
    EXPECT_EQ(transaction->ToString(), "[AndroidStoreTransaction: SKU = a, OriginalJson = ");
    EXPECT_EQ(AndroidStoreAttrUtils::TransactionsFromJson(R"([{"sku": "a"}, 3, {"sku": "b"}])").size(), 2u);
    EXPECT_EQ(AndroidStoreTransaction::FromSku("c").Sku, "c");
}

} // namespace
} // namespace Orvane::Purchase
