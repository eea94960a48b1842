/*
 * Reads, checks and writes version numbers of up to four parts. Both constructors take over parts
 * and text only when the whole input is valid, and otherwise leave the members at their defaults,
 * so no half-read version arises.
 */
#include "framework/core/base/AppVersion.h"

#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <optional>

namespace Orvane::Base {
namespace {

std::optional<std::array<int, 4>> ParseVersionString(std::string_view text) {
    std::array<int, 4> parts{};
    const std::vector<std::string> pieces = Support::Split(text, '.');
    // Rules out signs and blanks, so below only a number too large for an int can still fail.
    if (pieces.size() < 2 || pieces.size() > parts.size() || text.find_first_not_of("0123456789.") != text.npos) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // An empty piece counts as 0: "1..3" gives 1, 0, 3, 0.
        const std::optional<int> number = pieces[i].empty() ? 0 : Support::Parse<int>(pieces[i]);
        if (!number) {
            return std::nullopt;
        }
        parts[i] = *number;
    }
    return parts;
}

} // namespace

const AppVersion AppVersion::Zero;

AppVersion::AppVersion(std::string_view text) {
    if (const auto parts = ParseVersionString(text)) {
        m_parts = *parts;
        m_text = text;
    }
}

AppVersion::AppVersion(int major, int minor, int revision, int build) {
    if (major >= 0 && minor >= 0 && revision >= 0 && build >= 0) {
        m_parts = {major, minor, revision, build};
        m_text = CreateVersionString(major, minor, revision, build);
    }
}

std::string AppVersion::CreateVersionString(int major, int minor, int revision, int build) {
    // A revision or build of 0 is left out at the end, but a 0 before a positive build stays: 1,
    // 2, 0, 0 gives 1.2, and 1, 2, 0, 5 gives 1.2.0.5.
    const char* pattern = build > 0 ? "{0}.{1}.{2}.{3}" : revision > 0 ? "{0}.{1}.{2}" : "{0}.{1}";
    return Support::Format(pattern, major, minor, revision, build);
}

const AppVersion& AppVersion::Parse(std::string_view text) {
    if (*this != Zero) {
        *this = AppVersion(text);
    }
    return *this;
}

} // namespace Orvane::Base
