/*
 * Runs purchases through a Java billing class on Android. Calls go out by method name through the
 * bridge, and reports come back through a proxy that posts them to the main thread, where the
 * store manager turns them into typed events. The store handles these events and raises
 * ProductsUpdated and PurchaseUpdated for its own listeners. The needed order is billing
 * supported, then products loaded, then a purchase, then validation, and only then the finishing
 * of the transaction. Failures carry no product id, so the store fills in the one requested last.
 */
#include "framework/services/purchases/AndroidPurchaseStore.h"

#include "framework/core/base/AndroidContext.h"
#include "host/platform/Platform.h"
#include "support/Text.h"

namespace Orvane::Purchase {
namespace {

using Attributes::AttrDic;
using Base::Error;
using Host::BridgeArguments;
using Host::BridgeValue;

// On any other platform the call is silently skipped, so the static methods below can be called
// anywhere. Nothing is returned; outcomes arrive through the listener.
void CallBillingClass(const std::string& method, const BridgeArguments& arguments = {}) {
    if (Host::GetPlatform().kind == Host::PlatformKind::Android) {
        Base::AndroidContext::Bridge().Class(AndroidStoreBinding::ClassName)->Call(method, arguments);
    }
}

} // namespace

void AndroidStoreBinding::Init(bool highDetailLogsEnabled, ListenerDelegate listener) {
    if (Host::GetPlatform().kind != Host::PlatformKind::Android) {
        return;
    }
    // The proxy implements the Java listener interface. It owns the listener and the main thread's
    // queue, both captured by value, because it goes on being called long after Init has returned.
    const auto proxy = Base::AndroidContext::Bridge().Proxy(
        ListenerInterface, [listener = std::move(listener), queue = Host::GetPlatform().mainThread](
                               const std::string& method, const BridgeArguments& arguments) {
            // The argument is turned into text here, before posting, so the queued task does not
            // depend on the bridge's argument list. A report without arguments gives an empty
            // text.
            std::string argument = arguments.empty() ? std::string() : arguments.front().AsString();
            // The listener is copied into each task, which therefore stays valid by itself until
            // the queue runs it.
            queue->Post([listener, method, argument = std::move(argument)] { listener(method, argument); });
            // The billing class gets an empty value straight away and does not wait for the report
            // to be handled.
            return BridgeValue();
        });
    CallBillingClass("Init", {highDetailLogsEnabled, proxy});
}

void AndroidStoreBinding::EnableHighDetailLogs(bool enabled) {
    CallBillingClass("EnableHighDetailLogs", {enabled});
}

void AndroidStoreBinding::RequestProductData(const std::vector<std::string>& productIds) {
    // The ids travel as one text: gold and gems become "gold,gems". An id must not contain a comma
    // itself.
    CallBillingClass("RequestProductData", {Support::Join(productIds, ",")});
}

void AndroidStoreBinding::PurchaseProduct(const std::string& productId) {
    CallBillingClass("PurchaseProduct", {productId});
}

void AndroidStoreBinding::FinishPendingTransaction(const std::string& productId) {
    CallBillingClass("FinishPendingTransaction", {productId});
}

void AndroidStoreBinding::ForceFinishPendingTransactions() {
    CallBillingClass("ForceFinishPendingTransactions");
}

// Dispatches on the exact, case-sensitive method name; a name not listed here is ignored. The
// argument is JSON for the successes that carry data and the error text for failures.
void AndroidStoreManager::OnListenerCall(const std::string& method, const std::string& argument) {
    const Error error(argument);
    if (method == "onBillingSupported") {
        BillingSupportedEvent.Raise();
    } else if (method == "onBillingNotSupported") {
        BillingNotSupportedEvent.Raise(error);
    } else if (method == "onQueryInventorySucceeded") {
        // A malformed text raises the event with an empty list, so it looks the same as an empty
        // inventory.
        QueryInventorySucceededEvent.Raise(AndroidStoreAttrUtils::ProductsFromJson(argument));
    } else if (method == "onQueryInventoryFailed") {
        QueryInventoryFailedEvent.Raise(error);
    } else if (method == "onPurchaseSucceeded") {
        // A text that is not a JSON object still raises the event, without a transaction, and the
        // store treats that as a failed purchase.
        PurchaseSucceededEvent.Raise(AndroidStoreAttrUtils::TransactionFromJson(argument));
    } else if (method == "onPurchaseFailed") {
        PurchaseFailedEvent.Raise(error);
    } else if (method == "onPurchaseCancelled") {
        PurchaseCancelledEvent.Raise(error);
    } else if (method == "onConsumePurchaseSucceeded") {
        ConsumePurchaseSucceededEvent.Raise(AndroidStoreAttrUtils::TransactionFromJson(argument));
    } else if (method == "onConsumePurchaseFailed") {
        ConsumePurchaseFailedEvent.Raise(error);
    }
}

AndroidPurchaseStore::AndroidPurchaseStore() {
    if (Host::GetPlatform().kind != Host::PlatformKind::Android) {
        throw Support::NotSupportedException("AndroidPurchaseStore only works on Android");
    }
    // The callback holds a bare pointer to the store manager, as a shared one would keep it alive
    // through the proxy. Weakly ties the call to that object instead.
    AndroidStoreBinding::Init(
        false, Support::Weakly(m_storeManager.get(), [manager = m_storeManager.get()](const std::string& method,
                                                                                      const std::string& argument) {
            manager->OnListenerCall(method, argument);
        }));
    AndroidStoreManager& manager = *m_storeManager;
    manager.BillingSupportedEvent.Add(this, &AndroidPurchaseStore::OnBillingSupported);
    manager.QueryInventorySucceededEvent.Add(this, &AndroidPurchaseStore::OnProductListReceived);
    manager.QueryInventoryFailedEvent.Add(this, &AndroidPurchaseStore::OnQueryInventoryFailed);
    manager.PurchaseSucceededEvent.Add(this, &AndroidPurchaseStore::OnPurchaseSucceeded);
    manager.PurchaseFailedEvent.Add(this, &AndroidPurchaseStore::OnPurchaseFailed);
    manager.PurchaseCancelledEvent.Add(this, &AndroidPurchaseStore::OnPurchaseCancelled);
    manager.ConsumePurchaseSucceededEvent.Add(this, &AndroidPurchaseStore::OnConsumePurchaseSucceeded);
    // A failed consumption shares the handler of a failed purchase, so listeners see
    // PurchaseFailed for both.
    manager.ConsumePurchaseFailedEvent.Add(this, &AndroidPurchaseStore::OnPurchaseFailed);
}

// The constructor starts with detailed logs off; this is where the setting can change that.
void AndroidPurchaseStore::Setup(const AttrDic& settings) {
    PlatformPuchaseSettings::SetBoolSetting(settings, PlatformPuchaseSettings::AndroidUseDetailedLogKey,
                                            &AndroidStoreBinding::EnableHighDetailLogs);
}

void AndroidPurchaseStore::LoadProducts(const std::vector<std::string>& productIds) {
    // Becomes true with the first report that billing is supported. Before that the request is not
    // queued but answered at once with an error, and the caller has to ask again.
    if (m_isInitialized) {
        AndroidStoreBinding::RequestProductData(productIds);
    } else {
        ProductsUpdated.Raise(LoadProductsState::Error, Error("Purchase plugin is not ready"));
    }
}

bool AndroidPurchaseStore::Purchase(const std::string& productId) {
    // Stored before the check and before the call, because later failure and cancel reports name
    // the product by this member.
    m_productId = productId;
    // Only a product from the last received list can be bought. Before any list has arrived
    // m_products is empty and every purchase fails here, without reaching the billing class.
    if (m_products && std::ranges::count(*m_products, productId, &Product::Id) > 0) {
        AndroidStoreBinding::PurchaseProduct(productId);
        // Reports are queued for the main thread, so when called from there listeners see the
        // start before any outcome. The returned true means only that the purchase was started.
        PurchaseUpdated.Raise(PurchaseState::PurchaseStarted, productId);
        return true;
    }
    PurchaseUpdated.Raise(PurchaseState::PurchaseFailed, productId);
    return false;
}

void AndroidPurchaseStore::SetValidatePurchase(ValidatePurchaseDelegate hook) {
    // Even setting the same hook twice throws. To replace a hook, pass an empty one first, which
    // always gets through.
    if (hook && m_validatePurchase) {
        throw Support::InvalidOperationException("only one callback allowed!");
    }
    m_validatePurchase = std::move(hook);
}

// Mirrors the subscriptions of the constructor one for one; an event added there needs its removal
// here.
void AndroidPurchaseStore::Dispose() {
    AndroidStoreManager& manager = *m_storeManager;
    manager.BillingSupportedEvent.Remove(this, &AndroidPurchaseStore::OnBillingSupported);
    manager.QueryInventorySucceededEvent.Remove(this, &AndroidPurchaseStore::OnProductListReceived);
    manager.QueryInventoryFailedEvent.Remove(this, &AndroidPurchaseStore::OnQueryInventoryFailed);
    manager.PurchaseSucceededEvent.Remove(this, &AndroidPurchaseStore::OnPurchaseSucceeded);
    manager.PurchaseFailedEvent.Remove(this, &AndroidPurchaseStore::OnPurchaseFailed);
    manager.PurchaseCancelledEvent.Remove(this, &AndroidPurchaseStore::OnPurchaseCancelled);
    manager.ConsumePurchaseSucceededEvent.Remove(this, &AndroidPurchaseStore::OnConsumePurchaseSucceeded);
    manager.ConsumePurchaseFailedEvent.Remove(this, &AndroidPurchaseStore::OnPurchaseFailed);
}

void AndroidPurchaseStore::OnQueryInventoryFailed(const Error& error) {
    ProductsUpdated.Raise(LoadProductsState::Error, error);
}

void AndroidPurchaseStore::OnProductListReceived(const std::vector<AndroidStoreProduct>& products) {
    // Starts a fresh list, so products are replaced by each report and not merged. An empty report
    // gives a present but empty list, unlike the absent one before the first report.
    m_products.emplace();
    for (const AndroidStoreProduct& received : products) {
        auto product = received.ToProduct();
        // One product without a readable price ends the whole load with Error, and Success is not
        // raised. With three products and the second lacking a price, the third is not looked at.
        if (const Error* error = std::get_if<Error>(&product)) {
            ProductsUpdated.Raise(LoadProductsState::Error, *error);
            return;
        }
        m_products->push_back(std::get<Product>(std::move(product)));
    }
    ProductsUpdated.Raise(LoadProductsState::Success, {});
}

void AndroidPurchaseStore::OnPurchaseSucceeded(const std::optional<AndroidStoreTransaction>& transaction) {
    if (!transaction) {
        // Without a transaction there is no SKU to name, so the last requested id stands in.
        PurchaseUpdated.Raise(PurchaseState::PurchaseFailed, m_productId);
        return;
    }
    // Without a hook the transaction stays open at the billing service, which reports it again on a later run.
    if (!m_validatePurchase) {
        return;
    }
    // The original JSON and its signature are passed on unchanged, since a signature can only be
    // checked against the exact text it was made for.
    const Receipt receipt = Receipt::FromAttr(AttrDic{{"OrderId", transaction->OrderId},
                                                      {"ProductId", transaction->Sku},
                                                      {"PurchaseState", 1},
                                                      {"OriginalJson", transaction->OriginalJson},
                                                      {"Store", "google_play"},
                                                      {"DataSignature", transaction->Signature}});
    // The hook may answer later, when the transaction reference is no longer valid, so the SKU and
    // the product id are captured by value. Weakly covers the case that the store is gone by then.
    m_validatePurchase(
        receipt, Support::Weakly(this, [this, sku = transaction->Sku, product = receipt.ProductId](
                                           PurchaseResponseType response) { OnValidated(sku, product, response); }));
}

void AndroidPurchaseStore::OnValidated(const std::string& sku, const std::string& productId,
                                       PurchaseResponseType response) {
    // On Error the transaction stays unfinished and no event is raised. Any other response goes on
    // to finish it.
    if (response == PurchaseResponseType::Error) {
        return;
    }
    // The billing class knows the transaction by its SKU, while listeners are given the receipt's
    // product id.
    AndroidStoreBinding::FinishPendingTransaction(sku);
    PurchaseUpdated.Raise(PurchaseState::PurchaseFinished, productId);
}

// The error text is not passed on; listeners learn only which product was last asked for.
void AndroidPurchaseStore::OnPurchaseFailed(const Error&) {
    PurchaseUpdated.Raise(PurchaseState::PurchaseFailed, m_productId);
}

void AndroidPurchaseStore::OnPurchaseCancelled(const Error&) {
    PurchaseUpdated.Raise(PurchaseState::PurchaseCanceled, m_productId);
}

// The SKU of the transaction is preferred over m_productId, as another product may have been
// requested in the meantime.
void AndroidPurchaseStore::OnConsumePurchaseSucceeded(const std::optional<AndroidStoreTransaction>& transaction) {
    PurchaseUpdated.Raise(transaction ? PurchaseState::PurchaseConsumed : PurchaseState::PurchaseFailed,
                          transaction ? transaction->Sku : m_productId);
}

} // namespace Orvane::Purchase
