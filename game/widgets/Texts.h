#pragma once

#include "support/Format.h"

#include <cstdint>
#include <string>

namespace M3Core {

[[nodiscard]] std::string TranslateList(const std::string& key, std::span<const Support::FormatArgument> parameters);

/// A count as the player's language writes it, its digits grouped ("20,000"; "20.000" in Spanish).
[[nodiscard]] std::string FormatCount(std::int64_t count);

/// The text of a key in the player's language, with its "{0}" and so on filled in.
template <class... Args>
[[nodiscard]] std::string Translate(const std::string& key, const Args&... args) {
    return TranslateList(key, std::array<Support::FormatArgument, sizeof...(Args)>{Support::FormatArgument(args)...});
}

} // namespace M3Core
