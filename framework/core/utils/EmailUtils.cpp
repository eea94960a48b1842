/*
 * Opens a "mailto:" link through the platform. Subject and body are escaped so that an "&" or "#"
 * inside them stays text and does not split the link.
 */
#include "framework/core/utils/EmailUtils.h"

#include "framework/core/utils/StringUtils.h"
#include "host/platform/Platform.h"

#include <fmt/format.h>

namespace Orvane::Utils::EmailUtils {

void SendEmail(std::string_view address, std::string_view subject, std::string_view body) {
    Host::GetPlatform().OpenUrl(
        fmt::format("mailto:{}?subject={}&body={}", address, EscapeUrl(subject), EscapeUrl(body)));
}

std::string EscapeUrl(std::string_view text) {
    return StringUtils::EscapeDataString(text);
}

} // namespace Orvane::Utils::EmailUtils
