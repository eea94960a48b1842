#pragma once

#include "framework/services/purchases/AndroidStoreRecords.h"
#include "framework/services/purchases/IPurchaseStore.h"
#include "host/platform/Bridge.h"

namespace Orvane::Purchase {

/// The calls into the app's own billing class on Android, by name.
class AndroidStoreBinding {
public:
    static constexpr const char* ClassName = "es.orvane.vantor.purchase.QZPurchaseStore";
    static constexpr const char* ListenerInterface = "es.orvane.vantor.purchase.PurchaseStoreListener";

    /// The listener's methods, by name with their one text argument, on the main thread.
    using ListenerDelegate = std::function<void(const std::string& method, const std::string& argument)>;

    /// The billing class reports on its own threads; the listener hands each report to the main one.
    static void Init(bool highDetailLogsEnabled, ListenerDelegate listener);
    static void EnableHighDetailLogs(bool enabled);
    static void RequestProductData(const std::vector<std::string>& productIds);
    static void PurchaseProduct(const std::string& productId);
    static void FinishPendingTransaction(const std::string& productId);
    static void ForceFinishPendingTransactions();
};

/// Turns the billing class's reports into typed events.
class AndroidStoreManager : public Support::Object {
public:
    Support::Event<> BillingSupportedEvent;
    Support::Event<const Base::Error&> BillingNotSupportedEvent, QueryInventoryFailedEvent, PurchaseFailedEvent,
        PurchaseCancelledEvent, ConsumePurchaseFailedEvent;
    Support::Event<const std::vector<AndroidStoreProduct>&> QueryInventorySucceededEvent;
    /// Without a transaction when the report was not a JSON object.
    Support::Event<const std::optional<AndroidStoreTransaction>&> PurchaseSucceededEvent, ConsumePurchaseSucceededEvent;

    void OnListenerCall(const std::string& method, const std::string& argument);
};

/// The billing service of Android. A transaction is finished only once its validation was answered Complete or
/// Duplicated; the billing class then consumes it and reports that.
class AndroidPurchaseStore : public IPurchaseStore {
public:
    /// Throws anywhere but on Android.
    AndroidPurchaseStore();

    std::optional<std::vector<Product>> ProductList() const override { return m_products; }
    void Setup(const Attributes::AttrDic& settings) override;
    void LoadProducts(const std::vector<std::string>& productIds) override;
    bool Purchase(const std::string& productId) override;
    /// Throws when another hook is set; none clears it.
    void SetValidatePurchase(ValidatePurchaseDelegate hook) override;
    void ForceFinishPendingTransactions() override { AndroidStoreBinding::ForceFinishPendingTransactions(); }
    void Dispose() override;

private:
    void OnBillingSupported() { m_isInitialized = true; }
    void OnQueryInventoryFailed(const Base::Error& error);
    void OnProductListReceived(const std::vector<AndroidStoreProduct>& products);
    void OnPurchaseSucceeded(const std::optional<AndroidStoreTransaction>& transaction);
    void OnPurchaseFailed(const Base::Error&);
    void OnPurchaseCancelled(const Base::Error&);
    void OnConsumePurchaseSucceeded(const std::optional<AndroidStoreTransaction>& transaction);
    void OnValidated(const std::string& sku, const std::string& productId, PurchaseResponseType response);

    bool m_isInitialized = false;
    std::optional<std::vector<Product>> m_products;
    /// Of the last request: the billing class's failures do not say which product they are about.
    std::string m_productId;
    std::shared_ptr<AndroidStoreManager> m_storeManager = std::make_shared<AndroidStoreManager>();
    ValidatePurchaseDelegate m_validatePurchase;
};

} // namespace Orvane::Purchase
