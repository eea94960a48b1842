#pragma once

#include <string>
#include <string_view>

namespace Orvane::Utils::EmailUtils {

/// Opens the device's mail composer.
void SendEmail(std::string_view address, std::string_view subject, std::string_view body);

/// A blank becomes "%20", since mail programs do not take "+" for one.
[[nodiscard]] std::string EscapeUrl(std::string_view text);

} // namespace Orvane::Utils::EmailUtils
