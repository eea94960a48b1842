/*
 * Writes an error as "code: message: detail" and reads it back by cutting fields off the front.
 */
#include "framework/core/base/Error.h"

#include "support/Numbers.h"

#include <fmt/format.h>

#include <algorithm>

namespace Orvane::Base {
namespace {

/// Takes the text up to the next separator, and drops the separator and the blank after it.
std::string_view TakeField(std::string_view& text) {
    const std::string_view field = text.substr(0, text.find(Error::Separator));
    // For "404: Not found" the first call removes five characters. The second would remove eleven,
    // but only nine are left, hence the limit.
    text.remove_prefix(std::min(field.size() + 2, text.size()));
    return field;
}

} // namespace

Error Error::FromString(std::string_view text) {
    if (text.find(Separator) == std::string_view::npos) {
        return Error(std::string(text));
    }
    const int code = Support::Parse<int>(TakeField(text)).value_or(0);
    const std::string_view msg = TakeField(text);
    // Whatever follows the second field is the detail, separators included: "404: Not found: page:
    // 2" gives "page: 2".
    return Error(code, std::string(msg), std::string(text));
}

std::string Error::ToString() const {
    return m_detail.empty() ? fmt::format("{}: {}", m_code, m_msg) : fmt::format("{}: {}: {}", m_code, m_msg, m_detail);
}

void Error::SetData(int code, std::string msg, std::string detail) {
    m_code = code;
    m_msg = std::move(msg);
    m_detail = std::move(detail);
}

} // namespace Orvane::Base
