/*
 * Runs a purchase from the game's request to the delivery of the goods. The platform store reports
 * its progress through events, which drive the funnel tracking and end the entry in
 * m_purchasesInProcess; its receipts arrive separately in Validate, go to the backend over HTTP
 * and, when accepted, lead to Deliver. Delivery calls the game's completion hook and queues a
 * purchase command, whose success is answered to the platform store. Callbacks for products that
 * can't be bought yet wait as petitions until a product list arrives or a purchase ends.
 */
#include "framework/services/purchases/OrvanePurchaseStore.h"

#include "framework/backend/commands/Command.h"
#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/login/ILoginData.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/utils/RandomUtils.h"
#include "framework/http/IHttpClient.h"
#include "framework/services/purchases/MockStores.h"
#include "host/Clock.h"

namespace Orvane::Purchase {
namespace {

using Attributes::AttrDic;

// Cancelling reports two steps. TrackFunnel looks at the last one to decide whether the session
// ends, so the order within a list matters.
std::vector<const char*> FunnelSteps(PurchaseState state) {
    switch (state) {
    case PurchaseState::PurchaseStarted: return {"1000"};
    case PurchaseState::ValidateSuccess: return {"1010"};
    case PurchaseState::PurchaseFinished: return {"1011"};
    case PurchaseState::PurchaseCanceled: return {"1001", "1002"};
    default: return {"1002"};
    }
}

} // namespace

OrvanePurchaseStore::OrvanePurchaseStore(std::shared_ptr<IPurchaseStore> platformStore,
                                         AppEvents::IAppEvents& appEvents)
    : m_purchaseStore(std::move(platformStore)) {
    m_purchaseStore->SetValidatePurchase(Support::Weakly(this, std::bind_front(&OrvanePurchaseStore::Validate, this)));
    m_purchaseStore->ProductsUpdated.Add(this, &OrvanePurchaseStore::OnProductsUpdated);
    m_purchaseStore->PurchaseUpdated.Add(this, &OrvanePurchaseStore::OnPurchaseUpdated);
    appEvents.GameWillRestart().Add(0, this, &OrvanePurchaseStore::OnGameWillRestart);
    appEvents.GameWasLoaded().Add(0, this, &OrvanePurchaseStore::OnGameWasLoaded);
}

void OrvanePurchaseStore::SetProductMockList(std::vector<Product> products) {
    if (auto* mock = dynamic_cast<MockPurchaseStore*>(m_purchaseStore.get())) {
        mock->SetProductMockList(std::move(products));
    }
}

bool OrvanePurchaseStore::Purchase(const std::string& productId, ValidatePurchaseResponseDelegate finished) {
    // The entry goes in before the platform is asked, because a store such as the mock raises its
    // final state inside the call and EndPurchase must find the callback then. The callback is
    // copied, not moved, as the duplicate branch still calls it.
    if (m_purchasesInProcess.try_emplace(productId, finished).second) {
        return m_purchaseStore->Purchase(productId);
    }
    m_purchaseStore->PurchaseStateChanged(PurchaseState::AlreadyBeingPurchased, productId);
    if (finished) {
        finished(PurchaseResponseType::Duplicated);
    }
    return false;
}

void OrvanePurchaseStore::RegisterProductReadyDelegate(const std::string& productId, ProductReadyDelegate callback,
                                                       float timeout) {
    if (!callback) {
        return;
    }
    if (FindProduct(productId) && !m_purchasesInProcess.contains(productId)) {
        callback(productId);
        return;
    }
    // No timer runs: an expired petition is dropped unheard when its product next becomes ready. A
    // time-out of 5 at real time 100 gives deadline 105; without one, infinity passes every later
    // comparison.
    const double deadline =
        timeout > 0 ? Host::GetClock().RealTime() + timeout : std::numeric_limits<double>::infinity();
    m_productReadyPetitions[productId].push_back({std::move(callback), deadline});
}

void OrvanePurchaseStore::UnregisterProductReadyDelegate(const ProductReadyDelegate& callback,
                                                         std::optional<std::string> productId) {
    for (auto& [id, petitions] : m_productReadyPetitions) {
        // Without a product id, value_or yields the entry's own id, so every entry matches.
        if (id == productId.value_or(id)) {
            std::erase_if(petitions,
                          [&](const ProductReadyPetition& petition) { return petition.callback == callback; });
        }
    }
}

void OrvanePurchaseStore::Dispose() {
    m_purchaseStore->ProductsUpdated.Remove(this, &OrvanePurchaseStore::OnProductsUpdated);
    m_purchaseStore->PurchaseUpdated.Remove(this, &OrvanePurchaseStore::OnPurchaseUpdated);
    // A backend response handled after this stops at the check in OnBackendResponse, without
    // delivering.
    CommandQueue.reset();
    m_purchaseStore->Dispose();
}

std::optional<Product> OrvanePurchaseStore::FindProduct(const std::string& productId) const {
    const std::vector<Product> products = ProductList();
    const auto product = std::ranges::find(products, productId, &Product::Id);
    return product != products.end() ? std::optional(*product) : std::nullopt;
}

void OrvanePurchaseStore::Validate(const Receipt& receipt, const ValidatePurchaseResponseDelegate& answer) {
    // The mock skips the backend, the command and the answer: it has already raised
    // PurchaseConsumed by the time it calls this hook, and the answer it passes does nothing.
    if (dynamic_cast<MockPurchaseStore*>(m_purchaseStore.get()) != nullptr) {
        const auto info =
            m_purchaseCompleted ? m_purchaseCompleted(receipt, PurchaseResponseType::Complete) : std::nullopt;
        m_purchaseStore->PurchaseStateChanged(PurchaseState::ValidateSuccess, receipt.ProductId);
        TrackTransactionStart(receipt, info);
        return;
    }
    Network::HttpRequest request;
    if (m_purchaseStore->LoginData) {
        m_purchaseStore->LoginData->SetupHttpRequest(request, "purchase/google_play");
    }
    // Plain JSON, whatever the parameter's name says.
    const AttrDic order{{"purchaseData", receipt.OriginalJson}, {"dataSignature", receipt.DataSignature}};
    request.AddParam("order_data_base64", Attributes::JsonAttrSerializer().SerializeString(order));
    HttpClient->Send(std::move(request),
                     Support::Weakly(this, [this, receipt, answer](const Network::HttpResponse& response) {
                         OnBackendResponse(response.StatusCode(), receipt, answer);
                     }));
}

void OrvanePurchaseStore::OnBackendResponse(int status, const Receipt& receipt,
                                            const ValidatePurchaseResponseDelegate& answer) {
    // With nobody to deliver the goods, the transaction stays open for a later run.
    if (!m_purchaseCompleted || !CommandQueue) {
        return;
    }
    // 264 is delivered just like 200. 265 tells the game Duplicated and 480 Error, and any other
    // status also becomes Error.
    if (status == 200 || status == ORDER_NOTSYNC) {
        Deliver(receipt, answer);
    } else if (status == ORDER_SYNCED || status == ORDER_INVALID) {
        const auto outcome = status == ORDER_SYNCED ? PurchaseResponseType::Duplicated : PurchaseResponseType::Error;
        m_purchaseCompleted(receipt, outcome);
        answer(outcome);
    } else {
        answer(PurchaseResponseType::Error);
        m_purchaseCompleted(receipt, PurchaseResponseType::Error);
    }
}

void OrvanePurchaseStore::Deliver(const Receipt& receipt, const ValidatePurchaseResponseDelegate& answer) {
    // During a restart neither the game nor the platform store gets an answer, so the transaction
    // isn't finished from here.
    if (m_isGameUnderRestart) {
        return;
    }
    m_purchaseStore->PurchaseStateChanged(PurchaseState::ValidateSuccess, receipt.ProductId);
    // The platform store gets its answer only when the command succeeds; on an error it hears
    // nothing, so the transaction isn't finished before the backend has recorded it. Send follows
    // the game's hook, so commands the hook queues stand behind this one.
    CommandQueue->Add(std::make_shared<ServerSync::PurchaseCommand>(receipt.OrderId, receipt.Store),
                      [answer](const Attributes::Attr&, const Base::Error& error) {
                          if (!error.HasError()) {
                              answer(PurchaseResponseType::Complete);
                          }
                      });
    TrackTransactionStart(receipt, m_purchaseCompleted(receipt, PurchaseResponseType::Complete));
    CommandQueue->Send();
}

void OrvanePurchaseStore::TrackTransactionStart(const Receipt& receipt,
                                                const std::optional<PurchaseGameInfo>& info) const {
    // The game's hook may return no details, which leaves the transaction untracked.
    if (!info || !TrackEvent) {
        return;
    }
    AttrDic order{{"transaction_id", receipt.OrderId},   {"product_id", receipt.ProductId},
                  {"payment_provider", receipt.Store},   {"offer", info->OfferName},
                  {"resource_type", info->ResourceName}, {"resource_amount", info->ResourceAmount}};
    // The price comes from the loaded list; a product that isn't in it is tracked without
    // amount_gross.
    if (const auto product = FindProduct(receipt.ProductId)) {
        order.Set("amount_gross", product->Price);
    }
    AttrDic data = info->AdditionalData;
    data.Set("order", order);
    TrackEvent("monetization.transaction_start", data);
}

void OrvanePurchaseStore::TrackFunnel(PurchaseState state, const std::string& productId) {
    if (state == PurchaseState::PurchaseStarted) {
        m_purchaseSessionUID = Utils::RandomUtils::GetUuid("N");
    }
    // Copied before the clearing below, so the closing steps still carry the session's id: a
    // cancelled purchase sends 1001 and 1002 with the same uid.
    const std::string session = m_purchaseSessionUID;
    const std::vector<const char*> steps = FunnelSteps(state);
    if (std::string_view(steps.back()) == "1002" && state != PurchaseState::RemovedTransaction) {
        m_purchaseSessionUID.clear();
    }
    for (const char* step : steps) {
        if (TrackEvent) {
            TrackEvent(
                "payment.step",
                {{"payment",
                  AttrDic{{"uid", session}, {"step", step}, {"result", ToString(state)}, {"product", productId}}}});
        }
    }
}

void OrvanePurchaseStore::OnProductsUpdated(LoadProductsState state, const Base::Error&) {
    const auto products = m_purchaseStore->ProductList();
    if (state != LoadProductsState::Success || !products) {
        return;
    }
    if (!products->empty()) {
        Currency = products->front().Currency;
    }
    // Set before the petitions fire, so a callback that asks HasProductsLoaded gets true.
    m_productListReceived = true;
    for (const Product& product : *products) {
        FirePetitions(product.Id);
    }
}

void OrvanePurchaseStore::OnPurchaseUpdated(PurchaseState state, const std::string& productId) {
    TrackFunnel(state, productId);
    // PurchaseFinished doesn't end the purchase; the product stays blocked until PurchaseConsumed.
    if (state == PurchaseState::PurchaseFailed || state == PurchaseState::PurchaseCanceled) {
        EndPurchase(productId, PurchaseResponseType::Error);
    } else if (state == PurchaseState::PurchaseConsumed) {
        EndPurchase(productId, PurchaseResponseType::Complete);
    }
}

void OrvanePurchaseStore::EndPurchase(const std::string& productId, PurchaseResponseType outcome) {
    // Extracted before the call, so the callback may buy the same product again. A product with no
    // entry only fires its petitions.
    if (const auto purchase = m_purchasesInProcess.extract(productId); purchase && purchase.mapped()) {
        purchase.mapped()(outcome);
    }
    FirePetitions(productId);
}

void OrvanePurchaseStore::FirePetitions(const std::string& productId) {
    // Takes the whole list out first, so a callback that registers again lands in a new list and
    // not in the one being walked.
    for (const ProductReadyPetition& petition : std::exchange(m_productReadyPetitions[productId], {})) {
        if (Host::GetClock().RealTime() <= petition.deadline) {
            petition.callback(productId);
        }
    }
}

// Loading the game again lifts only the block on delivery; HasProductsLoaded stays false until
// another product list arrives.
void OrvanePurchaseStore::OnGameWillRestart() {
    m_isGameUnderRestart = true;
    m_productListReceived = false;
}

} // namespace Orvane::Purchase
