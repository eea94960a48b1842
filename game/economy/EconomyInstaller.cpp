/*
 * Starts a product's purchase at the store and translates the store's response into an `Error`,
 * where a default-built one means success.
 */
#include "game/economy/EconomyInstaller.h"

#include "framework/services/purchases/IPurchaseStore.h"

namespace M3Core {

using Orvane::Base::Error;
using namespace Orvane::Purchase;

void EconomyInstaller::Purchase(const std::string& productId, std::function<void(const Error&)> finished,
                                IGamePurchaseStore& store) {
    // Calling an empty `std::function` throws, so the store gets no callback at all then.
    if (!finished) {
        store.Purchase(productId);
        return;
    }
    store.Purchase(productId, [finished = std::move(finished)](PurchaseResponseType response) {
        // A completed purchase gets the name "Error" here too, but the next line drops it.
        const std::string name = response == PurchaseResponseType::Duplicated ? "Duplicated" : "Error";
        finished(response == PurchaseResponseType::Complete ? Error() : Error("Purchase error: " + name));
    });
}

} // namespace M3Core
