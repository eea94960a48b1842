#pragma once

#include "host/platform/Bridge.h"

#include <optional>

namespace Orvane::Hardware {

/// Tells a null from an empty text.
[[nodiscard]] inline std::optional<std::string> TextOf(const Host::BridgeValue& value) {
    return value.IsNull() ? std::nullopt : std::optional(value.AsString());
}

/// Throws for a null.
[[nodiscard]] inline Host::BridgeObject ObjectOf(const Host::BridgeValue& value) {
    if (Host::BridgeObject object = value.AsObject()) {
        return object;
    }
    throw Support::NullReferenceException("The platform gave no object.");
}

} // namespace Orvane::Hardware
