#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/services/purchases/PurchaseModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Purchase {

/// A product as Android's billing class describes it. An absent key leaves its field absent.
struct AndroidStoreProduct {
    std::optional<std::string> Sku, Type, Price, Title, Description, CurrencyCode;
    /// In currency units, as text; empty when the micro-units did not parse.
    std::optional<std::string> PriceValue;

    [[nodiscard]] static AndroidStoreProduct FromAttr(const Attributes::AttrDic& data);
    /// Fails, with the reason, when the product has no price.
    [[nodiscard]] std::variant<Product, Base::Error> ToProduct() const;
    [[nodiscard]] std::string ToString() const;
};

/// A payment as Android's billing class reports it.
struct AndroidStoreTransaction {
    std::string OrderId, PackageName, Sku;
    std::int64_t PurchaseTime = 0;
    std::string Token, OriginalJson, Signature;

    [[nodiscard]] static AndroidStoreTransaction FromAttr(const Attributes::AttrDic& data);
    [[nodiscard]] static AndroidStoreTransaction FromSku(std::string sku);
    [[nodiscard]] std::string ToString() const;
};

/// Reads the JSON texts that the billing class sends. Anything malformed gives nothing, never an exception.
namespace AndroidStoreAttrUtils {

/// Nothing unless the text is a JSON object.
template <class T>
[[nodiscard]] std::optional<T> AndroidStoreObjectFromJson(std::string_view text,
                                                          const std::function<T(const Attributes::AttrDic&)>& build);
/// One object for each element of a JSON array that is an object; empty for any other text.
template <class T>
[[nodiscard]] std::vector<T> AndroidStoreListFromJson(std::string_view text,
                                                      const std::function<T(const Attributes::AttrDic&)>& build);

[[nodiscard]] std::vector<AndroidStoreProduct> ProductsFromJson(std::string_view text);
[[nodiscard]] std::optional<AndroidStoreTransaction> TransactionFromJson(std::string_view text);
[[nodiscard]] std::vector<AndroidStoreTransaction> TransactionsFromJson(std::string_view text);
[[nodiscard]] std::optional<AndroidStoreProduct> ProductFromJson(std::string_view text);

} // namespace AndroidStoreAttrUtils
} // namespace Orvane::Purchase
