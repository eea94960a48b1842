#pragma once

#include "framework/services/purchases/PurchaseModel.h"
#include "support/Event.h"

namespace Orvane::Login {
class ILoginData;
}

namespace Orvane::Purchase {

using ProductsUpdatedEvent = Support::Event<LoadProductsState, const Base::Error&>;
using PurchaseUpdatedEvent = Support::Event<PurchaseState, const std::string& /*productId*/>;

/// A billing service. It hands every paid transaction to its validation hook.
class IPurchaseStore : public virtual Support::IDisposable {
public:
    ProductsUpdatedEvent ProductsUpdated;
    PurchaseUpdatedEvent PurchaseUpdated;
    std::shared_ptr<Login::ILoginData> LoginData;

    /// Nothing before a list has been received.
    [[nodiscard]] virtual std::optional<std::vector<Product>> ProductList() const = 0;
    [[nodiscard]] bool HasProductsLoaded() const { return !ProductList().value_or(std::vector<Product>()).empty(); }

    virtual void Setup(const Attributes::AttrDic& settings) = 0;
    virtual void LoadProducts(const std::vector<std::string>& productIds) = 0;
    /// True when the request went to the billing service.
    virtual bool Purchase(const std::string& productId) = 0;
    virtual void SetValidatePurchase(ValidatePurchaseDelegate hook) = 0;
    virtual void ForceFinishPendingTransactions() = 0;
    /// Lets the store above report its own states in the same stream.
    virtual void PurchaseStateChanged(PurchaseState state, const std::string& productId) {
        PurchaseUpdated.Raise(state, productId);
    }
};

/// The store as the game sees it. Register the completion hook, load the products, then purchase.
class IGamePurchaseStore : public virtual Support::IDisposable {
public:
    /// Of the loaded products.
    std::string Currency;

    [[nodiscard]] virtual ProductsUpdatedEvent& ProductsUpdated() = 0;
    [[nodiscard]] virtual PurchaseUpdatedEvent& PurchaseUpdated() = 0;

    virtual void Setup(const Attributes::AttrDic& settings) = 0;
    [[nodiscard]] virtual std::vector<Product> ProductList() const = 0;
    [[nodiscard]] virtual bool HasProductsLoaded() const = 0;
    virtual void LoadProducts(const std::vector<std::string>& productIds) = 0;
    /// What a mock billing service offers; others ignore it.
    virtual void SetProductMockList(std::vector<Product> products) = 0;

    /// `finished` gets the final outcome.
    virtual bool Purchase(const std::string& productId, ValidatePurchaseResponseDelegate finished = {}) = 0;
    virtual void ForceFinishPendingTransactions() = 0;

    /// Throws when another hook is registered.
    void RegisterPurchaseCompletedDelegate(PurchaseCompletedDelegate hook);
    void UnregisterPurchaseCompletedDelegate(const PurchaseCompletedDelegate& hook);

    /// Calls back when the product can be bought, unless that takes longer than a positive time-out in seconds.
    virtual void RegisterProductReadyDelegate(const std::string& productId, ProductReadyDelegate callback,
                                              float timeout = 0) = 0;
    /// Without a product, for all of them.
    virtual void UnregisterProductReadyDelegate(const ProductReadyDelegate& callback,
                                                std::optional<std::string> productId = {}) = 0;

protected:
    PurchaseCompletedDelegate m_purchaseCompleted;
};

} // namespace Orvane::Purchase
