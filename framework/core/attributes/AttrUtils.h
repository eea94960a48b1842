#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"

namespace Orvane::Attributes::AttrUtils {

inline constexpr std::string_view ErrorKey = "error";
inline constexpr std::string_view ErrorCodeKey = "code";
inline constexpr std::string_view ErrorMessageKey = "message";
inline constexpr std::string_view ErrorClientMessageKey = "client_message";
inline constexpr std::string_view ErrorClientLocalizeKey = "client_localize";

/// The error that a server's reply carries, or nothing when it has no "error" key.
[[nodiscard]] std::optional<Base::Error> GetError(const std::optional<Attr>& reply);

} // namespace Orvane::Attributes::AttrUtils
