/*
 * Sits between the game and a platform store: it passes loading and purchasing down, and turns the
 * platform's events and receipts into validated deliveries, callbacks and tracking. The public
 * members HttpClient, CommandQueue and TrackEvent are filled in after construction; validation
 * over HTTP needs the client, and a response is not acted on without the queue. The state it keeps
 * is the running purchases, the waiting petitions, the funnel session and two flags around a game
 * restart.
 */
#pragma once

#include "framework/services/purchases/IPurchaseStore.h"

#include <map>

namespace Orvane::AppEvents {
class IAppEvents;
}

namespace Orvane::Network {
class IHttpClient;
}

namespace Orvane::ServerSync {
class ICommandQueue;
}

namespace Orvane::Purchase {

/// Has the backend validate each payment before the game delivers it, allows one purchase of a product at a time, and
/// tracks the payment funnel. A transaction is finished only once the backend has recorded it.
class OrvanePurchaseStore : public IGamePurchaseStore {
public:
    // Compared with the HTTP status of the validation response, where 200 counts as well.
    enum BackendResponse { ORDER_NOTSYNC = 264, ORDER_SYNCED = 265, ORDER_INVALID = 480 };

    OrvanePurchaseStore(std::shared_ptr<IPurchaseStore> platformStore, AppEvents::IAppEvents& appEvents);

    std::shared_ptr<Network::IHttpClient> HttpClient;
    std::shared_ptr<ServerSync::ICommandQueue> CommandQueue;
    // May stay empty, in which case nothing is tracked.
    std::function<void(const std::string& name, const Attributes::AttrDic& data)> TrackEvent;

    [[nodiscard]] IPurchaseStore& PlatformStore() const { return *m_purchaseStore; }

    // These are the platform store's own events, so listeners also receive the states added here
    // through PurchaseStateChanged, such as AlreadyBeingPurchased.
    ProductsUpdatedEvent& ProductsUpdated() override { return m_purchaseStore->ProductsUpdated; }
    PurchaseUpdatedEvent& PurchaseUpdated() override { return m_purchaseStore->PurchaseUpdated; }
    void Setup(const Attributes::AttrDic& settings) override { m_purchaseStore->Setup(settings); }
    std::vector<Product> ProductList() const override {
        return m_purchaseStore->ProductList().value_or(std::vector<Product>());
    }
    // A restart clears the flag while the platform store may still hold its old list, so both have
    // to agree.
    bool HasProductsLoaded() const override { return m_productListReceived && m_purchaseStore->HasProductsLoaded(); }
    void LoadProducts(const std::vector<std::string>& productIds) override {
        m_purchaseStore->LoadProducts(productIds);
    }
    void SetProductMockList(std::vector<Product> products) override;
    bool Purchase(const std::string& productId, ValidatePurchaseResponseDelegate finished = {}) override;
    void ForceFinishPendingTransactions() override { m_purchaseStore->ForceFinishPendingTransactions(); }
    void RegisterProductReadyDelegate(const std::string& productId, ProductReadyDelegate callback,
                                      float timeout = 0) override;
    void UnregisterProductReadyDelegate(const ProductReadyDelegate& callback,
                                        std::optional<std::string> productId = {}) override;
    void Dispose() override;

private:
    struct ProductReadyPetition {
        ProductReadyDelegate callback;
        /// In the host's real time.
        double deadline;
    };

    [[nodiscard]] std::optional<Product> FindProduct(const std::string& productId) const;
    void Validate(const Receipt& receipt, const ValidatePurchaseResponseDelegate& answer);
    void OnBackendResponse(int status, const Receipt& receipt, const ValidatePurchaseResponseDelegate& answer);
    void Deliver(const Receipt& receipt, const ValidatePurchaseResponseDelegate& answer);
    void TrackTransactionStart(const Receipt& receipt, const std::optional<PurchaseGameInfo>& info) const;
    void TrackFunnel(PurchaseState state, const std::string& productId);
    void OnProductsUpdated(LoadProductsState state, const Base::Error& error);
    void OnPurchaseUpdated(PurchaseState state, const std::string& productId);
    void EndPurchase(const std::string& productId, PurchaseResponseType outcome);
    void FirePetitions(const std::string& productId);
    void OnGameWillRestart();
    void OnGameWasLoaded() { m_isGameUnderRestart = false; }

    std::shared_ptr<IPurchaseStore> m_purchaseStore;
    // By product id. The presence of a key blocks a second purchase; its callback may be empty.
    std::map<std::string, ValidatePurchaseResponseDelegate> m_purchasesInProcess;
    // By product id; an expired petition may stay here until FirePetitions takes the list out.
    std::map<std::string, std::vector<ProductReadyPetition>> m_productReadyPetitions;
    // Renewed at PurchaseStarted and empty again after a closing step.
    std::string m_purchaseSessionUID;
    bool m_productListReceived = false;
    // While set, Deliver returns without calling the game.
    bool m_isGameUnderRestart = false;
};

} // namespace Orvane::Purchase
