#include "host/platform/Preferences.h"

#include "host/assets/Fields.h"
#include "host/platform/SavedFiles.h"
#include "support/Numbers.h"

#include <fmt/format.h>

namespace Host {

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) {
    (void)ReadSavedFile(m_file, [this](const std::string& text, const std::string& name) {
        Support::OrderedMap<std::string, std::string> values;
        std::vector<std::string> skipped = ReadFieldJson(values, text, name);
        m_values = std::move(values);
        return skipped;
    });
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = m_values.Find(key);
    return value != nullptr ? *value : std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    return Support::Parse<int>(GetString(key)).value_or(fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    return Support::Parse<float>(GetString(key)).value_or(fallback);
}

void Preferences::SetString(std::string_view key, std::string value) {
    m_changed |= !HasKey(key) || m_values.At(key) != value;
    m_values[key] = std::move(value);
}

void Preferences::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}

void Preferences::SetFloat(std::string_view key, float value) {
    SetString(key, fmt::format("{}", value));
}

void Preferences::DeleteKey(std::string_view key) {
    m_changed |= m_values.Remove(key);
}

void Preferences::DeleteAll() {
    m_changed |= !m_values.empty();
    m_values.Clear();
}

void Preferences::Save() {
    if (m_changed) {
        WriteSavedFile(m_file, ToFieldJson(m_values));
        m_changed = false;
    }
}

} // namespace Host
