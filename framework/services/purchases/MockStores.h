/*
 * Replaces real billing at two levels: two platform stores that a game-facing store can sit on,
 * and one game-facing store that needs no platform store at all. The mock keeps its catalogue, its
 * loaded list and the single pending purchase in memory. It needs SetProductMockList and then
 * LoadProducts before a purchase can succeed, since only loaded products can be bought.
 */
#pragma once

#include "framework/services/purchases/IPurchaseStore.h"

namespace Orvane::Purchase {

/// Sells from a list that the game gives it, at once and for nothing.
class MockPurchaseStore : public IPurchaseStore {
public:
    /// Really milliseconds, for which a purchase blocks.
    int DelayUntilProductTransactionSecs = 0;
    // Read after the delay; when set, the purchase ends in PurchaseFailed and no receipt reaches
    // the hooks.
    bool MakeTransationsFail = false;

    // Takes effect at the next LoadProducts; the list already loaded stays as it is.
    void SetProductMockList(std::vector<Product> products) { m_allProducts = std::move(products); }
    void ProductPurchaseConfirmed(const std::string& transactionIdentifier);
    // False when nothing is pending, since an empty optional equals no string.
    [[nodiscard]] bool IsPendingTransaction(const std::string& productId) const {
        return m_pendingProduct == productId;
    }

    /// The cheapest first.
    std::optional<std::vector<Product>> ProductList() const override { return m_productList; }
    void Setup(const Attributes::AttrDic&) override {}
    void LoadProducts(const std::vector<std::string>& productIds) override;
    bool Purchase(const std::string& productId) override;
    void SetValidatePurchase(ValidatePurchaseDelegate hook) override { m_hooks.push_back(std::move(hook)); }
    void ForceFinishPendingTransactions() override;
    void Dispose() override {}

private:
    void ProcessPendingPurchase(const std::string& productId);

    std::vector<Product> m_allProducts;
    // Without a value until the first LoadProducts; after that, an empty vector means that no
    // requested product was on offer.
    std::optional<std::vector<Product>> m_productList;
    // One slot for the whole store, so a pending purchase blocks those of other products too.
    std::optional<std::string> m_pendingProduct;
    std::vector<ValidatePurchaseDelegate> m_hooks;
    // Counts up per instance, so a new store hands out order id 1 again.
    int m_nextOrderId = 1;
};

/// A billing service that supports nothing: asking it for anything throws.
class EmptyPurchaseStore : public IPurchaseStore {
public:
    std::optional<std::vector<Product>> ProductList() const override { Refuse(); }
    void Setup(const Attributes::AttrDic&) override {}
    void LoadProducts(const std::vector<std::string>&) override { Refuse(); }
    bool Purchase(const std::string&) override { Refuse(); }
    void SetValidatePurchase(ValidatePurchaseDelegate) override { Refuse(); }
    void ForceFinishPendingTransactions() override { Refuse(); }
    void PurchaseStateChanged(PurchaseState, const std::string&) override { Refuse(); }
    void Dispose() override {}

private:
    // Being noreturn, it lets the functions with a result end without a return statement.
    [[noreturn]] static void Refuse() { throw Support::NotSupportedException("This platform has no billing service."); }
};

/// A store that sells nothing: every purchase fails.
class EmptyGamePurchaseStore : public IGamePurchaseStore {
public:
    ProductsUpdatedEvent& ProductsUpdated() override { return m_productsUpdated; }
    PurchaseUpdatedEvent& PurchaseUpdated() override { return m_purchaseUpdated; }
    void Setup(const Attributes::AttrDic&) override {}
    std::vector<Product> ProductList() const override { return {}; }
    bool HasProductsLoaded() const override { return m_productsLoaded; }
    void LoadProducts(const std::vector<std::string>& productIds) override;
    void SetProductMockList(std::vector<Product>) override {}
    bool Purchase(const std::string& productId, ValidatePurchaseResponseDelegate finished = {}) override;
    void ForceFinishPendingTransactions() override {}
    void RegisterProductReadyDelegate(const std::string& productId, ProductReadyDelegate callback,
                                      float timeout = 0) override;
    void UnregisterProductReadyDelegate(const ProductReadyDelegate&, std::optional<std::string> = {}) override {}
    void Dispose() override {}

private:
    ProductsUpdatedEvent m_productsUpdated;
    PurchaseUpdatedEvent m_purchaseUpdated;
    // Turns true with LoadProducts, although ProductList remains empty.
    bool m_productsLoaded = false;
};

} // namespace Orvane::Purchase
