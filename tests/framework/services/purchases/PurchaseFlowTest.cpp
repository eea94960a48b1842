/*
 * Plays purchases through a fake Android billing class and a loopback HTTP backend, and checks
 * that a paid order is delivered, recorded and consumed exactly once. A payment enters the billing
 * service's open list and is reported through the bridge listener; from there the program
 * validates it over HTTP, calls the delivery delegate, sends a purchase command and asks for
 * consumption. StartRun sets up one run of the app and has to come first; NextRun replaces it. The
 * backend, the billing service and the delivery counts outlast the runs, so a repetition in a
 * later run shows in the totals.
 */
#include "framework/core/attributes/Json.h"
#include "framework/core/base/BackendEnvironmentsInstaller.h"
#include "framework/core/storage/StorageInstaller.h"
#include "framework/http/CurlHttpClient.h"
#include "framework/services/BackendServicesInstaller.h"
#include "framework/services/purchases/AndroidPurchaseStore.h"
#include "framework/services/purchases/PurchaseInstaller.h"
#include "tests/fixtures/framework_backend/SenderTest.h"
#include "tests/fixtures/framework_http/LoopbackBackend.h"
#include "tests/fixtures/host/FakeBridge.h"

#include <gmock/gmock.h>

#include <map>

namespace Orvane::Purchase {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using Testing::Reply;

/// Counts the answers that reach the program, so that a test knows when a reply has been dealt with.
class CountingHttpClient : public Network::CurlHttpClient {
public:
    using CurlHttpClient::CurlHttpClient;

    int answered = 0;

    std::shared_ptr<Network::IHttpConnection> Send(Network::HttpRequest request,
                                                   Network::HttpResponseDelegate callback) override {
        // The count rises only after the program's callback has returned, so a test that sees it
        // rise can rely on the callback's own work being done.
        return CurlHttpClient::Send(std::move(request), [this, callback](const Network::HttpResponse& response) {
            callback(response);
            ++answered;
        });
    }
};

/// Google's billing service, as the billing class shows it: each paid transaction stays open until it is consumed,
/// and is reported again at every start of the app until then.
struct BillingService {
    std::map<std::string, std::string> open;
    bool failConsumption = false;
    int consumed = 0;

    // The purchase data is JSON text nested as a string in the outer JSON. For order GPA.1 the
    // signature is signed:GPA.1, the text that the backend handler in the fixture compares.
    static std::string Transaction(const std::string& order, const std::string& sku) {
        const std::string data = Testing::ToJson(AttrDic{{"orderId", order}, {"productId", sku}});
        return Testing::ToJson(
            AttrDic{{"orderId", order}, {"sku", sku}, {"originalJson", data}, {"signature", "signed:" + order}});
    }
};

/// The whole way of a purchase, from the billing class through the loopback backend's validation to the delivery by
/// the game and the consumption, over as many runs of the app as it takes.
class PurchaseFlowTest : public Testing::FrameworkTest {
public:
    PurchaseFlowTest() {
        // The backend validates an order once, and then knows whether its command has reached it.
        backend.On("/purchase/google_play", [this](const Testing::ServedRequest& request) {
            const auto order = Attributes::JsonAttrParser().ParseString(request.Param("order_data_base64"));
            const auto data = Attributes::JsonAttrParser().ParseString((*order)["purchaseData"].ToString());
            const std::string id = (*data)["orderId"].ToString();
            // The insert tells a first validation from a repeated one. A first one gets 200 if the
            // signature fits the order id and 480 if not. A repeated one gets 265 when a purchase
            // command for the order is among the backend's commands, as after a failed
            // consumption, and 264 when there is none.
            if (!validated.insert(id).second) {
                return Reply{.status = HasCommand(id) ? 265 : 264};
            }
            return Reply{.status = (*order)["dataSignature"].ToString() == "signed:" + id ? 200 : 480};
        });
    }

    /// One run of the app: log in, load the products and hear of the transactions left open.
    void StartRun() {
        Events();
        const auto environments = std::make_shared<Base::BackendEnvironmentsInstaller>();
        for (Base::Environment& environment : environments->Settings.Environments) {
            environment.Url = backend.Url();
        }
        Container().Install(environments);
        Container().Install<Base::StorageInstaller>();
        Container().Bind<Hardware::IDeviceInfo>().ToInstance(Testing::MakeTestDevice());
        http = std::make_shared<CountingHttpClient>(Resolve<Utils::ICoroutineRunner>());
        Container().Bind<Network::IHttpClient>().ToInstance(http);
        Container().Install<Service::BackendServicesInstaller>();
        Container().Install<PurchaseInstaller>();
        Initialize();
        bool loggedIn = false;
        Resolve<Login::ILogin>()->Login([&](const Base::Error&) { loggedIn = true; });
        ASSERT_TRUE(WaitUntil([&] { return loggedIn; }));
        Events().TriggerGameWasLoaded();

        // Each run has its own bridge, and the billing method is in place before the store is
        // resolved below. A listener proxy must be registered by the first Report, since Listener
        // looks it up with at().
        bridge = &Testing::FakeBridge::Install();
        Testing::FakeBridgeObject& billingClass = (*bridge)[AndroidStoreBinding::ClassName];
        // The program names only the product, so the first open transaction with that sku is the
        // one consumed.
        billingClass.methods["FinishPendingTransaction"] = [this](const Host::BridgeArguments& arguments) {
            const std::string sku = arguments.at(0).AsString();
            const auto transaction =
                std::ranges::find(billing.open, sku, [&](auto& entry) { return Json(entry.second)["sku"].ToString(); });
            // The report comes later, on the billing class's thread.
            if (billing.failConsumption || transaction == billing.open.end()) {
                Listener()->Call("onConsumePurchaseFailed", {"could not consume"});
            } else {
                // The report reads the text through the iterator, so it has to come before the
                // erase, which invalidates it.
                Listener()->Call("onConsumePurchaseSucceeded", {transaction->second});
                billing.open.erase(transaction);
                ++billing.consumed;
            }
            return Host::BridgeValue();
        };
        store = Resolve<IGamePurchaseStore>();
        // Deliveries are counted per order and only on Complete, so a second delivery in a later
        // run would make the count 2.
        store->RegisterPurchaseCompletedDelegate(PurchaseCompletedDelegate([this](const Receipt& receipt,
                                                                                  PurchaseResponseType response) {
            outcomes.push_back(response);
            if (response == PurchaseResponseType::Complete) {
                ++delivered[receipt.OrderId];
            }
            return std::optional(PurchaseGameInfo{.OfferName = "pile", .ResourceName = "coins", .ResourceAmount = 10});
        }));

        Report("onBillingSupported");
        store->LoadProducts({"coins"});
        Report("onQueryInventorySucceeded", "[{\"sku\": \"coins\", \"price\": \"1 EUR\", \"priceValue\": \"990000\"}]");
        // The loop walks a copy, because validating a transaction can end in its consumption,
        // which erases the entry from billing.open and would invalidate the iterator.
        for (const auto& [order, transaction] : std::map(billing.open)) {
            ValidateReport(transaction);
        }
    }

    // Only announces the restart. The run stays in place, so the answer to a validation can still
    // arrive after the announcement.
    void Restarting() { Events().TriggerGameWillRestart(); }

    void NextRun() {
        store.reset();
        Restart();
        StartRun();
    }

    /// The player pays for the coins.
    void Pay(const std::string& order) {
        ASSERT_TRUE(store->Purchase("coins"));
        // ValidateReport receives a reference to the map's own entry, which a consumption may
        // erase, so it must not use the text after the report.
        ValidateReport(billing.open[order] = BillingService::Transaction(order, "coins"));
    }

    /// The billing class reports the transaction and the backend answers its validation.
    void ValidateReport(const std::string& transaction) {
        // Taken before the report, since an answer may already arrive in the frame that Report
        // runs. Any answered request ends the wait, whatever its status.
        const int before = http->answered;
        Report("onPurchaseSucceeded", transaction);
        ASSERT_TRUE(WaitUntil([&] { return http->answered > before; }));
        Exchange();
    }

    /// Until every command has been answered.
    void Exchange() {
        const auto queue = Resolve<ServerSync::ICommandQueue>();
        // The second round sends what was queued while the first round's answer and the two frames
        // after it were handled.
        for (int round = 0; round < 2; ++round) {
            bool answered = false;
            queue->Flush();
            queue->Send([&] { answered = true; });
            ASSERT_TRUE(WaitUntil([&] { return answered; }));
            RunFrames(2);
        }
    }

    [[nodiscard]] Host::BridgeObject Listener() const {
        return bridge->proxies.at(AndroidStoreBinding::ListenerInterface);
    }

    void Report(const std::string& method, const std::string& argument = {}) {
        Listener()->Call(method, {argument});
        RunFrames(1);
    }

    bool HasCommand(const std::string& order) const {
        return std::ranges::any_of(backend.Commands(), [&](const Attr& command) {
            return command["cmd"].ToString() == "purchase" && command["args"]["receipt"].ToString() == order;
        });
    }

    [[nodiscard]] int PurchaseCommands() const {
        return static_cast<int>(std::ranges::count(backend.Commands(), std::string("purchase"),
                                                   [](const Attr& command) { return command["cmd"].ToString(); }));
    }

    static Attr Json(const std::string& text) { return *Attributes::JsonAttrParser().ParseString(text); }

    // The members are public because the functions in the Mishap rows reach into the fixture from
    // outside. The backend, the validated orders and the billing service play the outside world
    // and outlast the runs, while StartRun sets bridge, http and store anew.
    Testing::LoopbackBackend backend;
    std::set<std::string> validated;
    BillingService billing;
    Testing::FakeBridge* bridge = nullptr;
    std::shared_ptr<CountingHttpClient> http;
    std::shared_ptr<IGamePurchaseStore> store;
    std::map<std::string, int> delivered;
    std::vector<PurchaseResponseType> outcomes;
};

TEST_F(PurchaseFlowTest, APaidOrderIsDeliveredRecordedFinishedAndConsumed) {
    StartRun();
    std::vector<PurchaseResponseType> finished;
    // Called directly instead of through Pay, in order to pass a callback for this one purchase.
    // The single entry in finished shows that it ran once.
    ASSERT_TRUE(store->Purchase("coins", [&](PurchaseResponseType outcome) { finished.push_back(outcome); }));
    ValidateReport(billing.open["GPA.1"] = BillingService::Transaction("GPA.1", "coins"));

    EXPECT_EQ(delivered, (std::map<std::string, int>{{"GPA.1", 1}}));
    EXPECT_TRUE(billing.open.empty());
    EXPECT_THAT(finished, testing::ElementsAre(PurchaseResponseType::Complete));
    const Attr command = backend.Commands().back();
    EXPECT_EQ(command["args"]["gateway"].ToString(), "google_play");
    EXPECT_EQ(PurchaseCommands(), 1);
    EXPECT_TRUE(store->HasProductsLoaded());
}

/// What goes wrong on the way, and the run in which the order is finally consumed.
struct Mishap {
    const char* name;
    std::function<void(PurchaseFlowTest&)> before;
    // Runs after Pay and before the next run, to take away a fault that would otherwise last.
    std::function<void(PurchaseFlowTest&)> after;
};

class PurchaseMishapTest : public PurchaseFlowTest, public testing::WithParamInterface<Mishap> {};

TEST_P(PurchaseMishapTest, TheOrderIsNeitherLostNorDeliveredTwice) {
    StartRun();
    GetParam().before(*this);
    Pay("GPA.7");
    GetParam().after(*this);
    // The order must still be open in every row, because StartRun reports only open transactions
    // again.
    EXPECT_EQ(billing.open.size(), 1u) << "finished before the backend recorded it";

    billing.failConsumption = false;
    // The first new run reports the open order again so that it can be finished, and the second
    // would reveal a repeated delivery, command or consumption.
    NextRun();
    NextRun();
    EXPECT_EQ(delivered, (std::map<std::string, int>{{"GPA.7", 1}}));
    EXPECT_TRUE(billing.open.empty());
    EXPECT_EQ(billing.consumed, 1);
    EXPECT_EQ(PurchaseCommands(), 1);
}

const auto nothing = [](PurchaseFlowTest&) {};

INSTANTIATE_TEST_SUITE_P(
    Steps, PurchaseMishapTest,
    testing::Values(
        Mishap{"ValidationFails", [](auto& test) { test.backend.Next("/purchase/google_play", {.status = 503}); },
               nothing},
        Mishap{"ValidationIsCutOff",
               [](auto& test) { test.backend.Next("/purchase/google_play", {.fault = Reply::Fault::Drop}); }, nothing},
        Mishap{"TheGameRestartsDuringValidation", [](auto& test) { test.Restarting(); }, nothing},
        Mishap{"TheCommandFails",
               [](auto& test) {
                   // This answer stays set through both rounds of the exchange in Pay, until the
                   // row's second function puts an empty one in its place.
                   test.backend.SetCommandResponse("purchase", Testing::Json("{'error': {'code': 9, 'msg': 'busy'}}"));
               },
               [](auto& test) { test.backend.SetCommandResponse("purchase", AttrDic()); }},
        Mishap{"ConsumptionFails", [](auto& test) { test.billing.failConsumption = true; }, nothing}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Orvane::Purchase
