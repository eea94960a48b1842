/*
 * Holds the plain data and callback types that pass between the billing service, the purchase
 * store and the game. A Product describes what is on sale, a Receipt carries a payment to
 * validation, and a PurchaseGameInfo comes back from the game's completion hook for tracking.
 */
#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "support/Delegate.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Purchase {

// The numeric values index the name table in ToString and are what Receipt::ToAttr writes, so
// inserting or reordering states changes the meaning of receipts already written.
enum class PurchaseState {
    PurchaseStarted,
    ValidateSuccess,
    ValidateFailed,
    ValidateFailedMissingNetwork,
    PurchaseFailed,
    PurchaseCanceled,
    PurchaseFinished,
    PurchaseConsumed,
    AlreadyBeingPurchased,
    RemovedTransaction
};

// Gives the enumerator's name, which the funnel tracking sends as its result.
[[nodiscard]] std::string ToString(PurchaseState state);

// Error is -1, so Complete is 0 and Duplicated 1.
enum class PurchaseResponseType { Error = -1, Complete, Duplicated };
enum class LoadProductsState { Success, Error };

/// Something that the billing service sells.
struct Product {
    std::string Id, Locale;
    /// In currency units.
    float Price = 0;
    std::string Currency, FormattedPrice;

    [[nodiscard]] std::string ToString() const;
};

/// The billing service's proof of a payment.
struct Receipt {
    std::string OrderId, ProductId;
    PurchaseState State = PurchaseState::PurchaseStarted;
    // OriginalJson and DataSignature are what the backend gets for validation; Store goes into the
    // purchase command and the tracking.
    std::string OriginalJson, Store, DataSignature;

    [[nodiscard]] static Receipt FromAttr(const Attributes::Attr& data);
    [[nodiscard]] Attributes::AttrDic ToAttr() const;
    [[nodiscard]] std::string ToString() const;
};

/// What a purchase gave, for analytics.
struct PurchaseGameInfo {
    std::string OfferName, ResourceName;
    int ResourceAmount = 0;
    // Becomes the base of the tracked event, to which the order is added.
    Attributes::AttrDic AdditionalData;
};

/// The game's hook that delivers the goods.
using PurchaseCompletedDelegate =
    Support::Delegate<std::optional<PurchaseGameInfo>(const Receipt&, PurchaseResponseType)>;
using ProductReadyDelegate = Support::Delegate<void(const std::string& productId)>;
using ValidatePurchaseResponseDelegate = std::function<void(PurchaseResponseType)>;
using ValidatePurchaseDelegate = std::function<void(const Receipt&, ValidatePurchaseResponseDelegate)>;

/// Says which products to load.
class IStoreProductSource : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::vector<std::string> ProductIds() const = 0;
};

namespace PlatformPuchaseSettings {

inline constexpr std::string_view IOSUseDetailedLogKey = "IOSUseDetailedLogKey";
inline constexpr std::string_view IOSSendTransactionUpdateEventsKey = "IOSSendTransactionUpdateEventsKey";
inline constexpr std::string_view AndroidUseDetailedLogKey = "AndroidUseDetailedLogKey";

/// Calls the setter only when the key is present.
void SetBoolSetting(const Attributes::AttrDic& settings, std::string_view key, const std::function<void(bool)>& setter);
// Contains the Android key alone, set to true.
[[nodiscard]] Attributes::AttrDic GetDebugSettings();

} // namespace PlatformPuchaseSettings
} // namespace Orvane::Purchase
