#include "framework/services/purchases/OrvanePurchaseStore.h"

#include "framework/backend/commands/Command.h"
#include "framework/backend/commands/CommandQueue.h"
#include "framework/services/purchases/MockStores.h"
#include "tests/fixtures/framework_backend/SenderTest.h"

#include <gmock/gmock.h>

namespace Orvane::Purchase {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using testing::ElementsAre;
using testing::Pair;

/// A billing service that the test plays: it sells what it lists, and pays when told to.
class ScriptedPlatformStore : public IPurchaseStore {
public:
    std::optional<std::vector<Product>> products;
    std::vector<std::string> purchased;
    ValidatePurchaseDelegate hook;
    std::vector<PurchaseResponseType> answers;

    void List(std::vector<Product> list) {
        products = std::move(list);
        ProductsUpdated.Raise(LoadProductsState::Success, {});
    }
    void Pay(const std::string& product, const std::string& order) {
        hook({.OrderId = order,
              .ProductId = product,
              .State = PurchaseState::ValidateSuccess,
              .OriginalJson = "{}",
              .Store = "google_play",
              .DataSignature = "sig"},
             [this](PurchaseResponseType answer) { answers.push_back(answer); });
    }

    std::optional<std::vector<Product>> ProductList() const override { return products; }
    void Setup(const AttrDic&) override {}
    void LoadProducts(const std::vector<std::string>&) override {}
    bool Purchase(const std::string& productId) override {
        purchased.push_back(productId);
        PurchaseUpdated.Raise(PurchaseState::PurchaseStarted, productId);
        return true;
    }
    void SetValidatePurchase(ValidatePurchaseDelegate validate) override { hook = std::move(validate); }
    void ForceFinishPendingTransactions() override {}
    void Dispose() override {}
};

/// Keeps the commands until the test answers them.
class RecordingQueue : public ServerSync::EmptyCommandQueue {
public:
    std::vector<std::pair<std::shared_ptr<ServerSync::Command>, ServerSync::CommandFinished>> added;
    int sends = 0;

    void Add(std::shared_ptr<ServerSync::Command> command, ServerSync::CommandFinished finished) override {
        added.emplace_back(std::move(command), std::move(finished));
    }
    void Send(std::function<void()>) override { ++sends; }
    void Answer(const Base::Error& error = {}) { added.at(0).second(Attr(), error); }
};

/// The game's side: it delivers whatever it is handed.
struct Shop : Support::Object {
    std::vector<std::pair<std::string, PurchaseResponseType>> outcomes;

    std::optional<PurchaseGameInfo> Deliver(const Receipt& receipt, PurchaseResponseType response) {
        outcomes.emplace_back(receipt.OrderId, response);
        return PurchaseGameInfo{"pile", "coins", 100, AttrDic{{"screen", "store"}}};
    }
};

class OrvanePurchaseStoreTest : public Testing::SenderTest {
protected:
    OrvanePurchaseStoreTest() {
        store.HttpClient = http;
        store.CommandQueue = queue;
        store.TrackEvent = [this](const std::string& name, const AttrDic& data) { tracked.emplace_back(name, data); };
        platform->List({{"coins", "Coins", 1.99f, "EUR", "1,99 €"}, {"gems", "Gems", 4.99f, "EUR", "4,99 €"}});
    }

    void RegisterHook() { store.RegisterPurchaseCompletedDelegate({&shop, &Shop::Deliver}); }

    [[nodiscard]] std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& [name, data] : tracked) {
            if (name == "payment.step") {
                steps.push_back(data["payment"]["step"].ToString() + " " + data["payment"]["result"].ToString());
            }
        }
        return steps;
    }

    std::shared_ptr<ScriptedPlatformStore> platform = std::make_shared<ScriptedPlatformStore>();
    std::shared_ptr<RecordingQueue> queue = std::make_shared<RecordingQueue>();
    OrvanePurchaseStore store{platform, Events()};
    Shop shop;
    std::vector<std::pair<std::string, PurchaseResponseType>>& outcomes = shop.outcomes;
    std::vector<std::pair<std::string, AttrDic>> tracked;
};

TEST_F(OrvanePurchaseStoreTest, AnAcceptedReceiptIsDeliveredOnceAndFinishedOnlyWhenRecorded) {
    RegisterHook();
    store.Purchase("coins");
    platform->Pay("coins", "GPA.1");
    ASSERT_EQ(http->calls.size(), 1u);
    const auto& request = http->Last();
    EXPECT_EQ(Testing::Json(request.Params()["order_data_base64"].ToString()),
              Testing::Json("{'purchaseData': '{}', 'dataSignature': 'sig'}"));
    http->Answer(200);

    EXPECT_THAT(outcomes, ElementsAre(Pair("GPA.1", PurchaseResponseType::Complete)));
    ASSERT_EQ(queue->added.size(), 1u);
    EXPECT_EQ(queue->added[0].first->Name(), "purchase");
    EXPECT_EQ(*queue->added[0].first->Arguments(), Testing::Json("{'receipt': 'GPA.1', 'gateway': 'google_play'}"));
    EXPECT_EQ(queue->sends, 1);
    EXPECT_TRUE(platform->answers.empty());
    queue->Answer(Base::Error(5, "busy"));
    EXPECT_TRUE(platform->answers.empty());
    queue->Answer();
    EXPECT_THAT(platform->answers, ElementsAre(PurchaseResponseType::Complete));

    const auto& [name, data] = tracked.at(2);
    EXPECT_EQ(name, "monetization.transaction_start");
    EXPECT_EQ(data, AttrDic({{"screen", "store"},
                             {"order", AttrDic{{"transaction_id", "GPA.1"},
                                               {"product_id", "coins"},
                                               {"payment_provider", "google_play"},
                                               {"offer", "pile"},
                                               {"resource_type", "coins"},
                                               {"resource_amount", 100},
                                               {"amount_gross", 1.99f}}}}));
}

TEST_F(OrvanePurchaseStoreTest, OtherRepliesDeliverNothing) {
    using enum PurchaseResponseType;
    RegisterHook();
    const std::pair<int, PurchaseResponseType> replies[] = {{265, Duplicated}, {480, Error}, {500, Error}, {0, Error}};
    for (const auto& [status, outcome] : replies) {
        outcomes.clear();
        platform->answers.clear();
        platform->Pay("coins", "GPA.2");
        http->Answer(status);
        EXPECT_THAT(outcomes, ElementsAre(Pair("GPA.2", outcome))) << status;
        EXPECT_THAT(platform->answers, ElementsAre(outcome)) << status;
    }
    EXPECT_TRUE(queue->added.empty());
}

TEST_F(OrvanePurchaseStoreTest, AReplyWithNobodyToDeliverLeavesTheTransactionOpen) {
    platform->Pay("coins", "GPA.3");
    http->Answer(200);
    EXPECT_TRUE(queue->added.empty());
    EXPECT_TRUE(platform->answers.empty());

    RegisterHook();
    EXPECT_NO_THROW(RegisterHook());
    EXPECT_THROW(store.RegisterPurchaseCompletedDelegate(PurchaseCompletedDelegate(
                     [](const Receipt&, PurchaseResponseType) { return std::optional<PurchaseGameInfo>(); })),
                 Support::InvalidOperationException);
    platform->Pay("coins", "GPA.3");
    http->Answer(264);
    EXPECT_THAT(outcomes, ElementsAre(Pair("GPA.3", PurchaseResponseType::Complete)));
}

TEST_F(OrvanePurchaseStoreTest, AReplyDuringARestartIsDropped) {
    RegisterHook();
    platform->Pay("coins", "GPA.4");
    Events().TriggerGameWillRestart();
    http->Answer(200);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(queue->added.empty());
    EXPECT_FALSE(store.HasProductsLoaded());

    Events().TriggerGameWasLoaded();
    EXPECT_FALSE(store.HasProductsLoaded()) << "the old list counts only after a new one";
    platform->List(*platform->products);
    EXPECT_TRUE(store.HasProductsLoaded());
}

TEST_F(OrvanePurchaseStoreTest, AProductIsBoughtOnceAtATimeAndTheFunnelFollowsIt) {
    RegisterHook();
    std::vector<PurchaseResponseType> first, second;
    EXPECT_TRUE(store.Purchase("coins", [&](auto outcome) { first.push_back(outcome); }));
    EXPECT_FALSE(store.Purchase("coins", [&](auto outcome) { second.push_back(outcome); }));
    EXPECT_THAT(second, ElementsAre(PurchaseResponseType::Duplicated));
    EXPECT_EQ(tracked.at(1).second["payment"]["uid"].ToString().size(), 32u);

    EXPECT_TRUE(store.Purchase("gems"));
    platform->Pay("coins", "GPA.5");
    http->Answer(200);
    queue->Answer();
    platform->PurchaseStateChanged(PurchaseState::PurchaseFinished, "coins");
    platform->PurchaseStateChanged(PurchaseState::PurchaseConsumed, "coins");
    EXPECT_THAT(first, ElementsAre(PurchaseResponseType::Complete));
    EXPECT_THAT(Steps(), ElementsAre("1000 PurchaseStarted", "1002 AlreadyBeingPurchased", "1000 PurchaseStarted",
                                     "1010 ValidateSuccess", "1011 PurchaseFinished", "1002 PurchaseConsumed"));
    const std::string uid = tracked.at(2).second["payment"]["uid"].ToString();
    EXPECT_EQ(tracked.back().second["payment"]["uid"].ToString(), uid);

    tracked.clear();
    platform->PurchaseStateChanged(PurchaseState::PurchaseCanceled, "gems");
    EXPECT_THAT(Steps(), ElementsAre("1001 PurchaseCanceled", "1002 PurchaseCanceled"));
    EXPECT_TRUE(store.Purchase("gems"));
}

TEST_F(OrvanePurchaseStoreTest, ReadyRequestsWaitForThePurchaseToEnd) {
    std::vector<std::string> ready;
    const ProductReadyDelegate note([&](const std::string& product) { ready.push_back(product); });
    store.RegisterProductReadyDelegate("coins", note);
    EXPECT_THAT(ready, ElementsAre("coins"));

    store.Purchase("coins");
    store.Purchase("gems");
    store.RegisterProductReadyDelegate("coins", note);
    store.RegisterProductReadyDelegate("gems", note, 5);
    store.RegisterProductReadyDelegate("unknown", note);
    RunSeconds(6);
    platform->PurchaseStateChanged(PurchaseState::PurchaseFailed, "gems");
    platform->PurchaseStateChanged(PurchaseState::PurchaseConsumed, "coins");
    EXPECT_THAT(ready, ElementsAre("coins", "coins"));

    store.UnregisterProductReadyDelegate(note);
    platform->List(*platform->products);
    EXPECT_EQ(ready.size(), 2u);
}

TEST_F(OrvanePurchaseStoreTest, AMockServiceNeedsNoBackend) {
    const auto mock = std::make_shared<MockPurchaseStore>();
    OrvanePurchaseStore mocked(mock, Events());
    mocked.TrackEvent = store.TrackEvent;
    mocked.RegisterPurchaseCompletedDelegate({&shop, &Shop::Deliver});
    mocked.SetProductMockList({{"coins", "", 0.99f, "EUR", ""}});
    mocked.LoadProducts({"coins"});
    EXPECT_TRUE(mocked.Purchase("coins"));
    EXPECT_THAT(outcomes, ElementsAre(Pair("1", PurchaseResponseType::Complete)));
    EXPECT_TRUE(http->calls.empty());
    EXPECT_EQ(mocked.Currency, "EUR");
    EXPECT_TRUE(mocked.Purchase("coins")) << "the consumed purchase is over";
}

} // namespace
} // namespace Orvane::Purchase
