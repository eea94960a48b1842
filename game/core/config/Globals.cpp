/*
 * Looks settings up by key, either raw in one configuration or through the manager, which passes
 * over blank values and can fall back to the game's own.
 */
#include "game/core/config/Globals.h"

#include "host/assets/Fields.h"

namespace Globals {

void GlobalsConfig::Global::Describe(Host::Fields& fields) {
    fields("Key", Key);
    fields("Value", Value);
}

std::optional<std::string> GlobalsConfig::Get(std::string_view key) const {
    const auto global = std::ranges::find(m_globals, key, &Global::Key);
    return global != m_globals.end() ? std::optional(global->Value) : std::nullopt;
}

std::optional<std::string> GlobalsManager::Get(std::string_view key) const {
    // The text is wrapped because Setting takes an empty optional to mean that there is no value.
    return Setting(key, [](const std::string& text) { return std::optional(text); });
}

void GlobalsConfig::Describe(Host::Fields& fields) {
    BaseConfig::Describe(fields);
    fields("_globals", m_globals);
}

} // namespace Globals
