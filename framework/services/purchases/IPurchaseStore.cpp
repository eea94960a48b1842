/*
 * Holds at most one purchase-completed hook, which must be unregistered before another can take
 * its place.
 */
#include "framework/services/purchases/IPurchaseStore.h"

namespace Orvane::Purchase {

void IGamePurchaseStore::RegisterPurchaseCompletedDelegate(PurchaseCompletedDelegate hook) {
    // Registering the same hook again is allowed and changes nothing.
    if (m_purchaseCompleted && m_purchaseCompleted != hook) {
        throw Support::InvalidOperationException("Only one delegate allowed!");
    }
    m_purchaseCompleted = std::move(hook);
}

void IGamePurchaseStore::UnregisterPurchaseCompletedDelegate(const PurchaseCompletedDelegate& hook) {
    // A hook that is not the registered one is ignored, so nobody removes another's by mistake.
    if (m_purchaseCompleted == hook) {
        m_purchaseCompleted = nullptr;
    }
}

} // namespace Orvane::Purchase
