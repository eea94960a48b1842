/*
 * Plays the part of a billing service in memory, with no payment behind it. LoadProducts picks
 * from the list the game supplied, and Purchase then runs a whole purchase inside the one call: it
 * raises the states as events and hands a receipt to the validation hooks. The other store here
 * fails every purchase, yet still answers its callbacks at once.
 */
#include "framework/services/purchases/MockStores.h"

#include "support/Algorithms.h"

#include <thread>

namespace Orvane::Purchase {

// Completes the pending purchase early, for instance from a PurchaseStarted listener; Purchase
// then finds nothing pending and skips its own processing.
void MockPurchaseStore::ProductPurchaseConfirmed(const std::string& transactionIdentifier) {
    if (m_pendingProduct) {
        PurchaseUpdated.Raise(PurchaseState::PurchaseFinished, transactionIdentifier);
        PurchaseUpdated.Raise(PurchaseState::PurchaseConsumed, transactionIdentifier);
        m_pendingProduct.reset();
    }
}

void MockPurchaseStore::LoadProducts(const std::vector<std::string>& productIds) {
    m_productList = m_allProducts;
    // Requested ids missing from the game's list are dropped silently: with A and B on offer, a
    // request for B and C leaves B.
    std::erase_if(*m_productList, [&](const Product& product) { return !Support::Contains(productIds, product.Id); });
    std::ranges::stable_sort(*m_productList, {}, &Product::Price);
    ProductsUpdated.Raise(LoadProductsState::Success, {});
}

bool MockPurchaseStore::Purchase(const std::string& productId) {
    if (m_pendingProduct) {
        return false;
    }
    if (!m_productList || std::ranges::count(*m_productList, productId, &Product::Id) == 0) {
        PurchaseUpdated.Raise(PurchaseState::PurchaseFailed, productId);
        return false;
    }
    m_pendingProduct = productId;
    // Frees the store for the next purchase however the call ends, also when a listener or hook
    // throws.
    const Support::ScopeExit done([this] { m_pendingProduct.reset(); });
    PurchaseUpdated.Raise(PurchaseState::PurchaseStarted, productId);
    if (m_pendingProduct) {
        ProcessPendingPurchase(productId);
    }
    return true;
}

void MockPurchaseStore::ProcessPendingPurchase(const std::string& productId) {
    std::this_thread::sleep_for(std::chrono::milliseconds(DelayUntilProductTransactionSecs));
    if (MakeTransationsFail) {
        PurchaseUpdated.Raise(PurchaseState::PurchaseFailed, productId);
        return;
    }
    PurchaseUpdated.Raise(PurchaseState::PurchaseFinished, productId);
    PurchaseUpdated.Raise(PurchaseState::PurchaseConsumed, productId);
    const Receipt receipt{.OrderId = std::to_string(m_nextOrderId++), .ProductId = productId, .Store = "MockPurchase"};
    // Iterates over a copy, because a hook that registers another one would otherwise invalidate
    // the loop.
    for (const ValidatePurchaseDelegate& hook : std::vector(m_hooks)) {
        hook(receipt, [](PurchaseResponseType) {});
    }
}

void MockPurchaseStore::ForceFinishPendingTransactions() {
    // Emptied before the event, so a listener already sees no purchase pending.
    if (const auto product = std::exchange(m_pendingProduct, std::nullopt)) {
        PurchaseUpdated.Raise(PurchaseState::PurchaseCanceled, *product);
    }
}

void EmptyGamePurchaseStore::LoadProducts(const std::vector<std::string>&) {
    m_productsUpdated.Raise(LoadProductsState::Success, {});
    m_productsLoaded = true;
}

bool EmptyGamePurchaseStore::Purchase(const std::string& productId, ValidatePurchaseResponseDelegate finished) {
    m_purchaseUpdated.Raise(PurchaseState::PurchaseFailed, productId);
    if (m_purchaseCompleted) {
        m_purchaseCompleted({}, PurchaseResponseType::Error);
    }
    if (finished) {
        finished(PurchaseResponseType::Error);
    }
    return true;
}

void EmptyGamePurchaseStore::RegisterProductReadyDelegate(const std::string& productId, ProductReadyDelegate callback,
                                                          float) {
    if (callback) {
        callback(productId);
    }
}

} // namespace Orvane::Purchase
