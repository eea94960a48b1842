#include "framework/core/attributes/Json.h"
#include "framework/services/crosspromotion/CrossPromotionData.h"
#include "framework/services/purchases/AndroidPurchaseStore.h"
#include "host/platform/Platform.h"
#include "tests/fixtures/host/FakeBridge.h"
#include "tests/fixtures/host/HostTest.h"

using namespace Orvane;

namespace {

/// As the game reads a reply of its server, and the store a report: malformed text holds no configuration.
std::optional<Attributes::Attr> ParseJson(std::string_view text) {
    try {
        return Attributes::JsonAttrParser().ParseString(text);
    } catch (const Support::Exception&) {
        return std::nullopt;
    }
}

} // namespace

/// Whatever the billing class reports and whatever promotion the server configures, the store and the promotion read
/// it into values or errors, and nothing escapes. The first byte chooses the report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto& host = *new Testing::HostSession();
    static Testing::FakeBridge& bridge = Testing::FakeBridge::Install();
    if (size == 0) {
        return 0;
    }
    constexpr std::array kReports{"onQueryInventorySucceeded", "onPurchaseSucceeded", "onConsumePurchaseSucceeded",
                                  "onPurchaseFailed"};
    const std::string text(data + 1, data + size);

    Purchase::AndroidPurchaseStore store;
    int validations = 0;
    store.SetValidatePurchase(
        [&](const Purchase::Receipt& receipt, const Purchase::ValidatePurchaseResponseDelegate& answer) {
            ++validations;
            answer(receipt.OrderId.empty() ? Purchase::PurchaseResponseType::Error
                                           : Purchase::PurchaseResponseType::Complete);
        });
    const auto listener = bridge.proxies.at(Purchase::AndroidStoreBinding::ListenerInterface);
    listener->Call("onBillingSupported");
    listener->Call("onQueryInventorySucceeded", {text});
    listener->Call(kReports[data[0] % kReports.size()], {text});
    host.RunFrames(1);
    (void)store.Purchase(text);
    store.Dispose();

    if (const auto config = ParseJson(text); config && config->IsDic()) {
        (void)CrossPromotion::CrossPromotionData::Parse(config->AsDic());
    }
    return 0;
}
