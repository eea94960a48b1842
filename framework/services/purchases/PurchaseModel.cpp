/*
 * Converts purchase data to readable text, and receipts to and from attribute dictionaries.
 * Receipt's two conversions share their keys, so a receipt written by ToAttr can be read back by
 * FromAttr.
 */
#include "framework/services/purchases/PurchaseModel.h"

#include "support/Format.h"

namespace Orvane::Purchase {

using Attributes::AttrDic;

std::string ToString(PurchaseState state) {
    // In the order of the enum's values, as the value is the index; a new state needs its name at
    // the same place.
    constexpr const char* kNames[] = {
        "PurchaseStarted",       "ValidateSuccess",   "ValidateFailed",   "ValidateFailedMissingNetwork",
        "PurchaseFailed",        "PurchaseCanceled",  "PurchaseFinished", "PurchaseConsumed",
        "AlreadyBeingPurchased", "RemovedTransaction"};
    const auto index = static_cast<std::size_t>(state);
    // A value beyond the table comes out as its number, 12 as "12"; a negative one turns into a
    // huge index and takes the same way.
    return index < std::size(kNames) ? kNames[index] : std::to_string(static_cast<int>(state));
}

std::string Product::ToString() const {
    return Support::Format(
        "[Product details: Id = {0}, Locale = {1}, Price = {2}, Currency = {3}, FormattedPrice = {4}]", Id, Locale,
        Price, Currency, FormattedPrice);
}

Receipt Receipt::FromAttr(const Attributes::Attr& data) {
    const auto text = [&](std::string_view key) { return data[key].ToValue<std::string>(); };
    // Positional, so the order must follow the fields of Receipt.
    return {text("OrderId"),      text("ProductId"), static_cast<PurchaseState>(data["PurchaseState"].ToInt()),
            text("OriginalJson"), text("Store"),     text("DataSignature")};
}

AttrDic Receipt::ToAttr() const {
    return {{"OrderId", OrderId},           {"ProductId", ProductId}, {"PurchaseState", static_cast<int>(State)},
            {"OriginalJson", OriginalJson}, {"Store", Store},         {"DataSignature", DataSignature}};
}

std::string Receipt::ToString() const {
    // The free ToString is qualified because the member of the same name hides it here.
    return Support::Format(
        "[Receipt details: Id = {0}, Product = {1}, State = {2}, original = {3}, store = {4}, dataSignature = {5}]",
        OrderId, ProductId, Purchase::ToString(State), OriginalJson, Store, DataSignature);
}

void PlatformPuchaseSettings::SetBoolSetting(const AttrDic& settings, std::string_view key,
                                             const std::function<void(bool)>& setter) {
    if (settings.ContainsKey(key)) {
        setter(settings[key].ToBool());
    }
}

AttrDic PlatformPuchaseSettings::GetDebugSettings() {
    return {{AndroidUseDetailedLogKey, true}};
}

} // namespace Orvane::Purchase
