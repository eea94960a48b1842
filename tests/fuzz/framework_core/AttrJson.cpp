#include "framework/core/attributes/AltJson.h"
#include "framework/core/attributes/Json.h"

#include <cstdlib>

using namespace Orvane::Attributes;

namespace {

std::optional<Attr> TryParse(const IAttrParser& parser, std::span<const std::uint8_t> text) {
    try {
        return parser.Parse(text);
    } catch (const SerializationException&) {
        return std::nullopt;
    }
}

} // namespace

/// Whatever can be read is written so that both readers take it. Only the first writing may round.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TryParse(AltJsonAttrParser(), {data, size});
    if (const auto tree = TryParse(JsonAttrParser(), {data, size})) {
        const Attr rounded = JsonAttrParser().Parse(JsonAttrSerializer().Serialize(*tree)).value();
        const auto text = JsonAttrSerializer().Serialize(rounded);
        if (JsonAttrParser().Parse(text) != rounded ||
            (!rounded.IsValue() && AltJsonAttrParser().Parse(text) != rounded)) {
            std::abort();
        }
    }
    return 0;
}
