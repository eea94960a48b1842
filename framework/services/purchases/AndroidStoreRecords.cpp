/*
 * Converts the billing class's JSON texts into product and transaction records, and products
 * further into the store's own Product. Parsing comes first and gives nothing for malformed text;
 * the result must then be an object or a list before a record is built from it. Missing keys stay
 * visible in a product, as absent fields, but become empty text or zero in a transaction. Prices
 * arrive in millionths and are scaled while the record is built.
 */
#include "framework/services/purchases/AndroidStoreRecords.h"

#include "framework/core/attributes/Json.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace Orvane::Purchase {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;

// Keeps a missing key apart from one with an empty text: the first gives nothing, the second an
// empty string. Values that are not text are converted.
std::optional<std::string> Text(const AttrDic& data, std::string_view key) {
    const std::optional<Attr> value = data.TryGet(key);
    return value ? std::optional(value->ToString()) : std::nullopt;
}

/// The billing class counts in millionths of the currency.
std::string UnitsFromMicros(const std::string& micros) {
    // Blanks around the number are trimmed first. "4990000" becomes 4.99, and a text that is no
    // number becomes an empty string.
    const std::optional<float> value = Support::Parse<float>(Support::Trim(micros));
    return value ? Support::ToText(*value / 1'000'000.0f) : std::string();
}

// Turns the parser's exception into an absent value, so the callers below need only one check for
// bad text.
std::optional<Attr> ParseJson(std::string_view text) {
    try {
        return Attributes::JsonAttrParser().ParseString(text);
    } catch (const Support::Exception&) {
        return std::nullopt;
    }
}

} // namespace

AndroidStoreProduct AndroidStoreProduct::FromAttr(const AttrDic& data) {
    // Filled by position, so the order here must follow the declaration order of the fields in the
    // struct.
    AndroidStoreProduct product{Text(data, "sku"),   Text(data, "type"),        Text(data, "price"),
                                Text(data, "title"), Text(data, "description"), Text(data, "currencyCode")};
    // The JSON key holds millionths but the field holds units. Without the key the field stays
    // absent, and ToProduct then fails.
    if (const auto micros = Text(data, "priceValue")) {
        product.PriceValue = UnitsFromMicros(*micros);
    }
    return product;
}

std::variant<Product, Base::Error> AndroidStoreProduct::ToProduct() const {
    // Uses the numeric PriceValue and not Price, which is handed on as it came. An absent and an
    // unparsable value both lead to the error.
    const std::optional<float> price = PriceValue ? Support::Parse<float>(*PriceValue) : std::optional<float>();
    if (!price) {
        return Base::Error(Support::Format("The product {0} has no price.", Sku.value_or("")));
    }
    // Only a missing price is an error; other missing fields become empty texts.
    return Product{Sku.value_or(""), Title.value_or(""), *price, CurrencyCode.value_or(""), Price.value_or("")};
}

std::string AndroidStoreProduct::ToString() const {
    return Support::Format(
        "[AndroidStoreProduct: SKU = {0}, title = {1}, price = {2}, description = {3}, priceValue={4}, currency={5}]",
        Sku.value_or(""), Title.value_or(""), Price.value_or(""), Description.value_or(""), PriceValue.value_or(""),
        CurrencyCode.value_or(""));
}

AndroidStoreTransaction AndroidStoreTransaction::FromAttr(const AttrDic& data) {
    const auto text = [&](std::string_view key) { return Text(data, key).value_or(""); };
    // A time that is missing or not a plain value becomes 0.
    const Attr time = data.Get("purchaseTime");
    return {text("orderId"), text("packageName"),  text("sku"),      time.IsValue() ? time.ToLong() : 0,
            text("token"),   text("originalJson"), text("signature")};
}

// Everything but the SKU keeps its default: empty texts and a purchase time of 0.
AndroidStoreTransaction AndroidStoreTransaction::FromSku(std::string sku) {
    AndroidStoreTransaction transaction;
    transaction.Sku = std::move(sku);
    return transaction;
}

std::string AndroidStoreTransaction::ToString() const {
    return Support::Format("[AndroidStoreTransaction: SKU = {0}, OriginalJson = {1}", Sku, OriginalJson);
}

namespace AndroidStoreAttrUtils {

template <class T>
std::optional<T> AndroidStoreObjectFromJson(std::string_view text, const std::function<T(const AttrDic&)>& build) {
    const std::optional<Attr> parsed = ParseJson(text);
    // Valid JSON of another kind, such as a list or a number, gives nothing, just like text that
    // does not parse.
    return parsed && parsed->IsDic() ? std::optional(build(parsed->AsDic())) : std::nullopt;
}

template <class T>
std::vector<T> AndroidStoreListFromJson(std::string_view text, const std::function<T(const AttrDic&)>& build) {
    std::vector<T> objects;
    const std::optional<Attr> parsed = ParseJson(text);
    if (parsed && parsed->IsList()) {
        for (const Attr& element : parsed->AsList()) {
            // Elements of another kind are skipped without failing the rest: a list of an object,
            // the number 5 and another object gives two records, in their order.
            if (element.IsDic()) {
                objects.push_back(build(element.AsDic()));
            }
        }
    }
    return objects;
}

std::vector<AndroidStoreProduct> ProductsFromJson(std::string_view text) {
    // The record type is spelled out because it cannot be deduced from a function pointer passed
    // as a std::function.
    return AndroidStoreListFromJson<AndroidStoreProduct>(text, &AndroidStoreProduct::FromAttr);
}

std::optional<AndroidStoreTransaction> TransactionFromJson(std::string_view text) {
    return AndroidStoreObjectFromJson<AndroidStoreTransaction>(text, &AndroidStoreTransaction::FromAttr);
}

std::vector<AndroidStoreTransaction> TransactionsFromJson(std::string_view text) {
    return AndroidStoreListFromJson<AndroidStoreTransaction>(text, &AndroidStoreTransaction::FromAttr);
}

std::optional<AndroidStoreProduct> ProductFromJson(std::string_view text) {
    return AndroidStoreObjectFromJson<AndroidStoreProduct>(text, &AndroidStoreProduct::FromAttr);
}

} // namespace AndroidStoreAttrUtils
} // namespace Orvane::Purchase
